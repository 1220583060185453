// The steps on packs of lanes are instantiated here only, and always inlined (see LaneMath.h).
#pragma GCC diagnostic ignored "-Wpsabi"

#include "VoiceRendering.h"

#include "InstrumentVoice.h"

namespace
{
// The lanes four at a time, then the rest one by one. Written out rather than through a helper
// taking a lambda: a lambda's body would be compiled for the baseline instruction set even inside
// the AVX2 function, unless inlined.
#define VELN_OVER_LANES(count, step, ...)          \
    do                                             \
    {                                              \
        int l = 0;                                 \
        for (; l + Width <= (count); l += Width)   \
            VoiceSteps::step<Width> (__VA_ARGS__); \
        for (; l < (count); ++l)                   \
            VoiceSteps::step<1> (__VA_ARGS__);     \
    } while (false)

// The body is compiled once per instruction set below, in packs of lanes as wide as its registers.
template <int Width>
[[gnu::always_inline]] inline void renderLanes (VoiceLanes& v, int count, int frames, const InstrumentFrame* in,
                                                const float* bBank, const float* aBank,
                                                const float* __restrict grainSamples, int32_t windowIndex) noexcept
{
    constexpr int tableSize = WavetableOscillator::tableSize;

    VELN_OVER_LANES (count, lfo, v, l, frames);
    for (int n = 0; n < frames; ++n)
        for (int l = 0; l < count; ++l)
            VoiceSteps::sines (v, n, l);
    VELN_OVER_LANES (count, advance, v, l, frames, in);
    for (int n = 0; n < frames; ++n)
    {
        const float* bTable = bBank + tableSize * in[n].bTable;
        const float* aTable = aBank + tableSize * in[n].aTable;
        for (int l = 0; l < count; ++l)
            VoiceSteps::read (v, n, l, bTable, aTable, grainSamples);
    }
    VELN_OVER_LANES (count, shape, v, l, frames, in, windowIndex);
    for (int n = 0; n < frames; ++n)
        for (int l = 0; l < count; ++l)
            VoiceSteps::tangent (v, n, l);
    VELN_OVER_LANES (count, filter, v, l, frames);
}
#undef VELN_OVER_LANES

void renderLanesSse2 (VoiceLanes& v, int count, int frames, const InstrumentFrame* in, const float* bBank,
                      const float* aBank, const float* grainSamples, int32_t windowIndex) noexcept
{
    renderLanes<2> (v, count, frames, in, bBank, aBank, grainSamples, windowIndex);
}

#if defined(__x86_64__)
__attribute__ ((target ("avx2"))) void renderLanesAvx2 (VoiceLanes& v, int count, int frames, const InstrumentFrame* in,
                                                        const float* bBank, const float* aBank,
                                                        const float* grainSamples, int32_t windowIndex) noexcept
{
    renderLanes<4> (v, count, frames, in, bBank, aBank, grainSamples, windowIndex);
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
