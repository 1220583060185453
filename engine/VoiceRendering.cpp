// The steps on packs of lanes are instantiated here only, and always inlined (see LaneMath.h).
#pragma GCC diagnostic ignored "-Wpsabi"

#include "VoiceRendering.h"

#include "VectorSine.h"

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

// The body is compiled once per instruction set below, in packs of lanes as wide as its registers;
// with vectorSines, four sines at a time by VectorSine, which gives the library's bits.
template <int Width, bool vectorSines = false>
[[gnu::always_inline]] inline void renderLanes (VoiceLanes& v, int count, int frames, const InstrumentFrame* in,
                                                const float* bBank, const float* aBank,
                                                const float* __restrict grainSamples, int32_t windowIndex) noexcept
{
    constexpr int tableSize = WavetableOscillator::tableSize;

    VELN_OVER_LANES (count, lfo, v, l, frames);
    if constexpr (vectorSines)
    {
        VectorSine::sinesInPlace (v.lfoSines[0][0], 3 * frames, count, VoiceLanes::size);
    }
    else
    {
        for (int n = 0; n < frames; ++n)
            for (int l = 0; l < count; ++l)
                VoiceSteps::sines (v, n, l);
    }
    VELN_OVER_LANES (count, advance, v, l, frames, in);
    // Lane by lane, so that each lane's grain reads, which move on by about a sample per frame,
    // follow one another in memory.
    const float* bTables[VoiceLanes::maxFrames];
    const float* aTables[VoiceLanes::maxFrames];
    for (int n = 0; n < frames; ++n)
    {
        bTables[n] = bBank + tableSize * in[n].bTable;
        aTables[n] = aBank + tableSize * in[n].aTable;
    }
    for (int l = 0; l < count; ++l)
        for (int n = 0; n < frames; ++n)
            VoiceSteps::read (v, n, l, bTables[n], aTables[n], grainSamples);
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

// The same with the sines four at a time, where VectorSine runs and matches the library.
__attribute__ ((target ("avx2,fma"))) void renderLanesAvx2VectorSines (VoiceLanes& v, int count, int frames,
                                                                       const InstrumentFrame* in, const float* bBank,
                                                                       const float* aBank, const float* grainSamples,
                                                                       int32_t windowIndex) noexcept
{
    renderLanes<4, true> (v, count, frames, in, bBank, aBank, grainSamples, windowIndex);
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
        case VoiceRendering::lanesAvx2Fma:
            return VectorSine::isAvailable() && VectorSine::libraryMatch();
    }
    return false;
}

VoiceRendering fastestVoiceRendering() noexcept
{
    for (const VoiceRendering rendering : { VoiceRendering::lanesAvx2Fma, VoiceRendering::lanesAvx2 })
        if (isAvailable (rendering))
            return rendering;
    return VoiceRendering::lanesSse2;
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
        case VoiceRendering::lanesAvx2Fma:
#if defined(__x86_64__)
            return &renderLanesAvx2VectorSines;
#else
            return nullptr;
#endif
    }
    return nullptr;
}
