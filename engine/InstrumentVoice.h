#pragma once

#include "Envelope.h"
#include "SynthBase.h"
#include "VoiceLanes.h"
#include "VoiceSteps.h"

#include <array>
#include <cmath>
#include <cstdint>

class InstrumentChannel;

/**
    One note of the instrument: two wavetable oscillators wobbled against each other, a morph
    between them, a crossfade to noise, the envelope, a resonant low-pass that follows pitch,
    "Highcut Frequency", "Wobble" and velocity, and left and right gains shaped by the grain
    recording. Renders one stereo frame per call on the audio thread.

    The state of its oscillators, grain player, filter and LFO lives in a lane of the channel's
    VoiceLanes, so that the channel can also render all its voices together, step by step.
*/
class InstrumentVoice final : public SynthBase::Voice
{
public:
    static constexpr int tablesPerBank = 6;

    /** Banks of 6 x 256 samples, the four envelope defaults and the grain samples belong to the channel. */
    InstrumentVoice (InstrumentChannel* owner, const float* bBank, const float* aBank, const float* envelopeDefaults,
                     const float* grainSamples) noexcept;

    void setParameter (int index, float value) noexcept override { setVoiceParameter (index, value); }
    /** Index 0: the note frequency in Hz; index 1: the velocity 0..1; other indexes are ignored. */
    void setVoiceParameter (int index, float value) noexcept override;
    float getVoiceParameter (int index) const noexcept override;
    /** Re-rates the oscillators, the filter and the grain reader at once; the envelope and the LFO
        take the new rate (Hz) at the next note start. */
    void setSampleRate (double rate) noexcept override;
    bool isSustained() const noexcept override;
    void startVoice() noexcept override;
    void stopVoice() noexcept override;
    bool isHeld() const noexcept override { return held; }
    /** Writes frame[0] (left) and frame[1] (right); true when the envelope has gone idle.
        Runs the steps of VoiceSteps in order on the voice's own lane for one frame: the reference
        that the channel's rendering of all voices together must match sample for sample. */
    bool renderVoice (int numChannels, float* frame) noexcept override;

    // The parts of the signal path that stay with the voice object, for the channel's rendering of
    // all voices step by step.
    /** One sample of the envelope: its level, squared during attack and release. */
    float stepEnvelope() noexcept
    {
        const float e = envelope.next();
        const EnvelopeStage stage = envelope.getStage();
        return stage == EnvelopeStage::attack || stage == EnvelopeStage::release ? e * e : e;
    }
    /** Whether the last sample ended the note: the envelope has gone idle. */
    bool hasFinished() const noexcept { return envelope.getStage() == EnvelopeStage::idle; }

    /** The lane that holds this voice's state now. */
    int getLane() const noexcept { return lane; }

    const Envelope& getEnvelope() const noexcept { return envelope; }
    float getCutoffVelocityFactor() const noexcept { return lanes.cutoffVelocityFactor[lane]; }
    float getVolumeVelocityFactor() const noexcept { return lanes.volumeVelocityFactor[lane]; }
    const float* getEnvelopeTimes() const noexcept { return envelopeTimes.data(); }
    /** The filter's sample rate (Hz). */
    double getFilterSampleRate() const noexcept { return lanes.filterRate[lane]; }

    /** The table (0..5) that a plain "Wave A" or "Wave B" value selects: rounded to the nearest
        whole number, limited to the bank; a value that is not a number selects table 0. */
    static int tableIndex (float plainValue) noexcept;

private:
    friend struct VoiceLanes;

    float parameter (int index) const noexcept;

    InstrumentChannel* instrument;
    VoiceLanes& lanes;  // the channel's; the oscillators, the grain player, the filter and the LFO live there
    int lane;
    float velocity = 0.0f;  // 0..1
    bool held = false;
    const float* bBank;
    const float* aBank;
    const float* grainSamples;
    std::array<float, EnvelopeTime::count> envelopeTimes{};
    Envelope envelope;
    float velocitySquared = 0.0f;
};
