// The steps on packs of four are instantiated here only, and always inlined (see LaneMath.h).
#pragma GCC diagnostic ignored "-Wpsabi"

#include "VoiceRendering.h"

#include "InstrumentVoice.h"

#include <type_traits>

namespace
{
using Four = std::integral_constant<int, 4>;
using One = std::integral_constant<int, 1>;

/** Runs step (lane, width) over lanes 0 .. count - 1: four at a time, then the rest one by one. */
template <typename Step>
[[gnu::always_inline]] inline void overLanes (int count, Step step) noexcept
{
    int l = 0;
    for (; l + Four::value <= count; l += Four::value)
        step (l, Four{});
    for (; l < count; ++l)
        step (l, One{});
}

// The body is compiled once per instruction set below, so that LaneMath's packs of four map onto
// each one's vector registers.
[[gnu::always_inline]] inline void renderLanes (VoiceLanes& v, int count, const InstrumentFrame& frameInputs,
                                                const float* __restrict bTable, const float* __restrict aTable,
                                                const float* __restrict grainSamples, int32_t windowIndex) noexcept
{
    const InstrumentFrame in = frameInputs;

    overLanes (count, [&v] (int l, auto w) { VoiceSteps::lfo<decltype (w)::value> (v, l); });
    for (int l = 0; l < count; ++l)
        VoiceSteps::sines (v, l);

    bool unsettled = false;
    overLanes (count, [&] (int l, auto w) { unsettled |= VoiceSteps::advance<decltype (w)::value> (v, l, in); });
    if (unsettled)
        for (int l = 0; l < count; ++l)
            VoiceSteps::settle (v, l);

    for (int l = 0; l < count; ++l)
        VoiceSteps::read (v, l, bTable, aTable, grainSamples);
    overLanes (count, [&] (int l, auto w) { VoiceSteps::shape<decltype (w)::value> (v, l, in); });
    overLanes (count, [&] (int l, auto w) { VoiceSteps::windows<decltype (w)::value> (v, l, windowIndex); });
    overLanes (count, [&] (int l, auto w) { VoiceSteps::cutoff<decltype (w)::value> (v, l, in); });
    for (int l = 0; l < count; ++l)
        VoiceSteps::tangent (v, l);
    overLanes (count, [&v] (int l, auto w) { VoiceSteps::filter<decltype (w)::value> (v, l); });
}

void renderLanesSse2 (VoiceLanes& v, int count, const InstrumentFrame& in, const float* bTable, const float* aTable,
                      const float* grainSamples, int32_t windowIndex) noexcept
{
    renderLanes (v, count, in, bTable, aTable, grainSamples, windowIndex);
}

#if defined(__x86_64__)
__attribute__ ((target ("avx2"))) void renderLanesAvx2 (VoiceLanes& v, int count, const InstrumentFrame& in,
                                                        const float* bTable, const float* aTable,
                                                        const float* grainSamples, int32_t windowIndex) noexcept
{
    renderLanes (v, count, in, bTable, aTable, grainSamples, windowIndex);
}
#endif
}  // namespace

bool isAvailable (VoiceRendering rendering) noexcept
{
    switch (rendering)
    {
        case VoiceRendering::eachVoice:
        case VoiceRendering::lanesSse2:
            return true;
        case VoiceRendering::lanesAvx2:
#if defined(__x86_64__)
            return __builtin_cpu_supports ("avx2") != 0;
#else
            return false;
#endif
    }
    return false;
}

VoiceRendering fastestVoiceRendering() noexcept
{
    return isAvailable (VoiceRendering::lanesAvx2) ? VoiceRendering::lanesAvx2 : VoiceRendering::lanesSse2;
}

LaneRenderer laneRendererFor (VoiceRendering rendering) noexcept
{
    if (!isAvailable (rendering))
        return nullptr;
    switch (rendering)
    {
        case VoiceRendering::eachVoice:
            return nullptr;
        case VoiceRendering::lanesSse2:
            return &renderLanesSse2;
        case VoiceRendering::lanesAvx2:
#if defined(__x86_64__)
            return &renderLanesAvx2;
#else
            return nullptr;
#endif
    }
    return nullptr;
}
