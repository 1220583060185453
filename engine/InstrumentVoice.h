#pragma once

#include "Envelope.h"
#include "GrainPlayer.h"
#include "ResonantLowPass.h"
#include "SynthBase.h"
#include "WavetableOscillator.h"

#include <array>
#include <cmath>
#include <cstdint>

class InstrumentChannel;

/** What every voice reads in one frame, read once for all of them: the smoothed plain parameters,
    the bend's pitch factor and the two table numbers. */
struct InstrumentFrame
{
    float pitchFactor;  // 2^(bend x 2 / 12)
    float noiseAmount;  // "Noise" squared
    float wobble;
    float highcut;
    float highcutSquared;
    float morph;
    float grain;
    float resonance;
    int bTable;  // 0..5, from "Wave B"
    int aTable;  // 0..5, from "Wave A"
};

/**
    One note of the instrument: two wavetable oscillators wobbled against each other, a morph
    between them, a crossfade to noise, the envelope, a resonant low-pass that follows pitch,
    "Highcut Frequency", "Wobble" and velocity, and left and right gains shaped by the grain
    recording. Renders one stereo frame per call on the audio thread.
*/
class InstrumentVoice final : public SynthBase::Voice
{
public:
    static constexpr int tablesPerBank = 6;
    static constexpr int grainWindowLength = 180;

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
        The signal path written out step by step and reading everything through the channel: the
        reference that the channel's staged rendering below must match sample for sample. */
    bool renderVoice (int numChannels, float* frame) noexcept override;

    // The same signal path in stages, so that the channel can run each stage over all its voices in
    // turn and take the sines and tangents of all voices in tight loops: the voices' independent
    // work then overlaps, and no call sits in the middle of the long stages.
    /** The LFO's three sine arguments (radians, vibrato, level and cutoff) of the next sample;
        also steps the envelope. */
    struct SineArguments
    {
        float vibrato, level, cutoff;
    };
    SineArguments beginSample() noexcept;
    /** Everything up to the filter, given the sines of beginSample's arguments and the voice's
        noise value (0 to 2^31 - 1) for this sample; returns the argument whose tangent the filter needs. */
    double shapeSample (const InstrumentFrame& inputs, float vibratoSine, float levelSine, float cutoffSine,
                        uint32_t noiseValue) noexcept;
    /** Filters with the tangent of shapeSample's result and writes the stereo frame; true when the
        envelope has gone idle. */
    bool endSample (double tangent, float* frame) noexcept
    {
        const float out = filter.finish (filterInput, tangent) * volumeVelocityFactor;
        frame[0] = leftGain * out;
        frame[1] = rightGain * out;
        return envelope.getStage() == EnvelopeStage::idle;
    }

    const Envelope& getEnvelope() const noexcept { return envelope; }
    float getCutoffVelocityFactor() const noexcept { return cutoffVelocityFactor; }
    float getVolumeVelocityFactor() const noexcept { return volumeVelocityFactor; }
    const float* getEnvelopeTimes() const noexcept { return envelopeTimes.data(); }
    const ResonantLowPass& getFilter() const noexcept { return filter; }

    /** The table (0..5) that a plain "Wave A" or "Wave B" value selects: rounded to the nearest
        whole number, limited to the bank; a value that is not a number selects table 0. */
    static int tableIndex (float plainValue) noexcept;

private:
    float parameter (int index) const noexcept;

    InstrumentChannel* instrument;
    float noteFrequency = 400.0f;  // Hz
    float velocity = 0.0f;         // 0..1
    bool held = false;
    const float* bBank;
    const float* aBank;
    WavetableOscillator bOscillator;
    WavetableOscillator aOscillator;
    ResonantLowPass filter;
    double lfoPhase = 0.0;  // radians, never wrapped
    std::array<float, EnvelopeTime::count> envelopeTimes{};
    Envelope envelope;
    GrainPlayer grainPlayer;
    std::array<float, grainWindowLength> leftWindow{};
    int32_t leftIndex = 0;
    float leftSum = 0.0f;
    std::array<float, grainWindowLength> rightWindow{};
    int32_t rightIndex = 0;
    float rightSum = 0.0f;
    float velocitySquared = 0.0f;
    float lfoIncrement = 0.0f;  // radians per sample
    float cutoffVelocityFactor = 1.0f;
    float volumeVelocityFactor = 1.0f;

    // One sample between the stages.
    float envelopeLevel = 0.0f;
    float filterInput = 0.0f;
    float leftGain = 1.0f;
    float rightGain = 1.0f;
};

// The stages run 32 times a frame: defined here so that the channel's loops inline them.

inline InstrumentVoice::SineArguments InstrumentVoice::beginSample() noexcept
{
    float e = envelope.next();
    const EnvelopeStage stage = envelope.getStage();
    if (stage == EnvelopeStage::attack || stage == EnvelopeStage::release)
        e = e * e;
    envelopeLevel = e;

    lfoPhase += static_cast<double> (lfoIncrement);
    return { static_cast<float> (lfoPhase * 0.5), static_cast<float> (lfoPhase * static_cast<double> (0.2f)),
             static_cast<float> (lfoPhase * 0.74) };
}

inline double InstrumentVoice::shapeSample (const InstrumentFrame& inputs, float vibratoSine, float levelSine,
                                            float cutoffSine, uint32_t noiseValue) noexcept
{
    // Pitch: two semitones of bend each way.
    const float f = inputs.pitchFactor * noteFrequency;
    const double fWide = static_cast<double> (f);

    const float vib =
        static_cast<float> (static_cast<double> (vibratoSine) * 0.006 * static_cast<double> (inputs.wobble));
    const float am = levelSine * 0.09f * inputs.wobble;

    const float sb = bOscillator.tick (bBank + WavetableOscillator::tableSize * inputs.bTable,
                                       static_cast<double> (1.0f + vib) * fWide) *
                     (1.0f - am);
    const float sa = aOscillator.tick (aBank + WavetableOscillator::tableSize * inputs.aTable,
                                       static_cast<double> (1.0f - vib) * fWide) *
                     (1.0f + am);

    const float m = (sa - sb) * inputs.morph + sb;

    const float w = static_cast<float> (noiseValue % 64000u) / 32000.0f - 1.0f;
    const float s = (w - m) * inputs.noiseAmount + m;

    const float g1 = std::fabs (grainPlayer.next());
    const float g2 = std::fabs (grainPlayer.sampleAhead (90.0));

    filterInput = s * envelopeLevel;

    // Running sums of the last 180 grain magnitudes, carried from sample to sample.
    leftIndex = leftIndex + 1 == grainWindowLength ? 0 : leftIndex + 1;
    leftSum = (leftSum + g1) - leftWindow[static_cast<size_t> (leftIndex)];
    leftWindow[static_cast<size_t> (leftIndex)] = g1;
    rightIndex = rightIndex + 1 == grainWindowLength ? 0 : rightIndex + 1;
    rightSum = (rightSum + g2) - rightWindow[static_cast<size_t> (rightIndex)];
    rightWindow[static_cast<size_t> (rightIndex)] = g2;

    leftGain = 1.0f - (leftSum / 180.0f) * inputs.grain;
    rightGain = 1.0f - (rightSum / 180.0f) * inputs.grain;

    float k = (3.0f - inputs.resonance) * cutoffVelocityFactor;
    if (static_cast<double> (k) < 0.04)
        k = 0.04f;
    filter.setDamping (static_cast<double> (k));

    const float wob = static_cast<float> (static_cast<double> (cutoffSine) * fWide * 2.4 *
                                          static_cast<double> (inputs.wobble) * static_cast<double> (inputs.highcut));
    const float base = static_cast<float> ((static_cast<double> (inputs.highcutSquared) * (20000.0 - fWide) + fWide) *
                                           static_cast<double> (cutoffVelocityFactor));
    return filter.prepare (wob + base);
}
