#pragma once

#include "VoiceLanes.h"
#include "VoiceSteps.h"

/** The ways a channel can render its voices. All give the same samples, bit for bit. */
enum class VoiceRendering : int
{
    eachVoice = 0,  ///< every voice through its own renderVoice, one after the other
    lanesSse2 = 1,  ///< all voices together, step by step, with the x86-64 baseline's vector unit (SSE2)
    lanesAvx2 = 2   ///< the same with AVX2, on processors that have it
};

/** Whether this processor can run a way of rendering. */
bool isAvailable (VoiceRendering rendering) noexcept;

/** The fastest way this processor can run. */
VoiceRendering fastestVoiceRendering() noexcept;

/**
    Runs VoiceSteps from lfo to filter over lanes 0 .. count - 1, each step over all lanes before the
    next, once the lanes hold this sample's envelope levels and noise values. The tables are the
    frame's "Wave B" and "Wave A" tables; all the lanes write their grain windows at windowIndex.
    Null for eachVoice, which needs no lanes.
*/
using LaneRenderer = void (*) (VoiceLanes& lanes, int count, const InstrumentFrame& inputs, const float* bTable,
                               const float* aTable, const float* grainSamples, int32_t windowIndex) noexcept;

LaneRenderer laneRendererFor (VoiceRendering rendering) noexcept;
