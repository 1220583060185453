#pragma once

#include <cstddef>
#include <cstdint>

/** Positions in an Envelope's times array. */
namespace EnvelopeTime
{
enum : size_t
{
    attack = 0,   ///< attack time value (seconds squared)
    decay = 1,    ///< decay time value (seconds squared)
    sustain = 2,  ///< sustain value, 0 to 1 (the level is its square root)
    release = 3,  ///< release time value (seconds squared)
    count = 4
};
}  // namespace EnvelopeTime

/** The stage an Envelope is in. */
enum class EnvelopeStage : int32_t
{
    idle = 0,
    attack = 1,
    decay = 2,
    sustain = 3,
    release = 4
};

/**
    One voice's amplitude envelope: linear attack, decay, sustain and release, stepped once per
    output sample on the audio thread.

    Segment lengths come from time values: a time value t (seconds squared) lasts sqrt(t) seconds.
    The caller's times array holds the four EnvelopeTime values; it is not owned, and the envelope
    writes floored time values back into it.
*/
class Envelope
{
public:
    /** Shortest time value: 0.01 s. */
    static constexpr float minimumTime = 0.0001f;

    /** Binds the times array and the sample rate (Hz) and goes idle at level 0. */
    void prepare (float* timeValues, float newSampleRate) noexcept;

    /** Restarts the attack from level 0, taking all four segment settings from the times array. */
    void trigger() noexcept;

    /** Starts the release from the current level; does nothing when idle or already releasing. */
    void release() noexcept;

    /** Sets the decay time value; during the decay stage the new length waits for the next attack's end. */
    void setDecay (float timeValue) noexcept;

    /** Sets the sustain value (0 to 1; the level is its square root); deferred during the decay stage. */
    void setSustain (float sustainValue) noexcept;

    /** Advances one sample and returns the level. */
    float next() noexcept
    {
        for (;;)
        {
            // The counter runs in every stage, also through a note held for hours: wrap instead of overflowing.
            sampleCounter = static_cast<int32_t> (static_cast<uint32_t> (sampleCounter) + 1u);

            switch (stage)
            {
                case EnvelopeStage::attack:
                    if (sampleCounter != attackLength)
                    {
                        level = static_cast<float> (static_cast<double> (level) + attackStep);
                        return level;
                    }
                    if (pendingDecayLength >= 0)
                    {
                        decayLength = pendingDecayLength;
                        pendingDecayLength = -1;
                        decayStep = decayStepFor (sustainLevel, decayLength);
                    }
                    if (pendingSustainLevel > -0.5f)
                    {
                        sustainLevel = pendingSustainLevel;
                        pendingSustainLevel = -1.0f;
                    }
                    stage = EnvelopeStage::decay;
                    sampleCounter = 0;
                    break;

                case EnvelopeStage::decay:
                    if (sampleCounter < decayLength)
                    {
                        level = static_cast<float> (static_cast<double> (level) + decayStep);
                        return level;
                    }
                    stage = EnvelopeStage::sustain;
                    sampleCounter = 0;
                    break;

                case EnvelopeStage::sustain:
                    if (sustainLevel > 0.0f)
                        return level;
                    stage = EnvelopeStage::idle;
                    sampleCounter = 0;
                    return 0.0f;

                case EnvelopeStage::release:
                    if (sampleCounter < releaseLength)
                    {
                        level = static_cast<float> (static_cast<double> (level) + releaseStep);
                        return level;
                    }
                    stage = EnvelopeStage::idle;
                    sampleCounter = 0;
                    level = 0.0f;
                    return 0.0f;

                case EnvelopeStage::idle:
                default:
                    return level;
            }
        }
    }

    EnvelopeStage getStage() const noexcept { return stage; }
    float getLevel() const noexcept { return level; }

    /** Segment lengths in samples, as set by the last trigger. */
    int32_t getAttackLength() const noexcept { return attackLength; }
    int32_t getDecayLength() const noexcept { return decayLength; }
    int32_t getReleaseLength() const noexcept { return releaseLength; }

private:
    /** Samples of a segment of time value t at the current rate (t is already floored). */
    int32_t lengthFor (float timeValue) const noexcept;

    /** Level per sample of a decay from the end of the attack to the sustain level. */
    static double decayStepFor (float sustain, int32_t length) noexcept
    {
        if (length > 0)
            return -static_cast<double> (1.0f - sustain) * (1.0 / static_cast<double> (length));
        return -static_cast<double> (sustain);
    }

    float sampleRate = 44100.0f;
    int32_t attackLength = 1;
    double attackStep = 0.0;
    int32_t decayLength = 0;
    int32_t pendingDecayLength = -1;  // -1: none
    double decayStep = 0.0;
    float sustainLevel = 0.0f;
    float pendingSustainLevel = -1.0f;  // present when above -0.5
    int32_t releaseLength = 0;
    double releaseStep = 0.0;
    int32_t sampleCounter = 0;  // samples since the current stage began
    EnvelopeStage stage = EnvelopeStage::idle;
    float* times = nullptr;
    float level = 0.0f;
};
