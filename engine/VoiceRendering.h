#pragma once

#include "VoiceLanes.h"
#include "VoiceSteps.h"

/** The ways a channel can render its voices. All give the same samples, bit for bit. */
enum class VoiceRendering : int
{
    eachVoice = 0,     ///< every voice through its own renderVoice, one after the other
    lanesSse2 = 1,     ///< all voices together, step by step, with the x86-64 baseline's vector unit (SSE2)
    lanesAvx2 = 2,     ///< the same with AVX2, on processors that have it
    lanesAvx2Fma = 3,  ///< with AVX2, and the sines four at a time with FMA (VectorSine)
};

/** Whether this processor can run a way of rendering; lanesAvx2Fma also needs VectorSine to match
    the library here. */
bool isAvailable (VoiceRendering rendering) noexcept;

/** The fastest way this processor can run. */
VoiceRendering fastestVoiceRendering() noexcept;

/**
    Runs VoiceSteps from lfo to filter over lanes 0 .. count - 1 and `frames` frames (up to
    VoiceLanes::maxFrames), each step over all lanes and frames before the next, once the lanes hold
    the frames' envelope levels and noise values. inputs holds each frame's parameters; the banks are
    the six "Wave B" and six "Wave A" tables; windowIndex is the window position the lanes wrote
    last. Null for eachVoice, which needs no lanes.
*/
using LaneRenderer = void (*) (VoiceLanes& lanes, int count, int frames, const InstrumentFrame* inputs,
                               const float* bBank, const float* aBank, const float* grainSamples,
                               int32_t windowIndex) noexcept;

LaneRenderer laneRendererFor (VoiceRendering rendering) noexcept;
