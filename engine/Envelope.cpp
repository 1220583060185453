#include "Envelope.h"

#include <cmath>
#include <limits>

namespace
{
// A NaN time value counts as the shortest time, like any value below it.
float floorTime (float timeValue) noexcept
{
    return timeValue >= Envelope::minimumTime ? timeValue : Envelope::minimumTime;
}
}  // namespace

void Envelope::prepare (float* timeValues, float newSampleRate) noexcept
{
    times = timeValues;
    sampleRate = newSampleRate;
    pendingDecayLength = -1;
    pendingSustainLevel = -1.0f;
    sustainLevel = times[EnvelopeTime::sustain];
    stage = EnvelopeStage::idle;
    level = 0.0f;
    sampleCounter = 0;
    releaseStep = 0.0;
}

void Envelope::trigger() noexcept
{
    stage = EnvelopeStage::idle;
    pendingDecayLength = -1;
    pendingSustainLevel = -1.0f;

    times[EnvelopeTime::attack] = floorTime (times[EnvelopeTime::attack]);
    attackLength = lengthFor (times[EnvelopeTime::attack]);
    // The attack ends on exact equality with its length, which a length of 0 would never reach.
    if (attackLength < 1)
        attackLength = 1;
    attackStep = 1.0 / static_cast<double> (attackLength);

    setDecay (times[EnvelopeTime::decay]);
    setSustain (times[EnvelopeTime::sustain]);

    times[EnvelopeTime::release] = floorTime (times[EnvelopeTime::release]);
    releaseLength = lengthFor (times[EnvelopeTime::release]);

    level = 0.0f;
    stage = EnvelopeStage::attack;
    sampleCounter = 0;
}

void Envelope::release() noexcept
{
    if (stage == EnvelopeStage::idle || stage == EnvelopeStage::release)
        return;

    stage = EnvelopeStage::release;
    sampleCounter = 0;
    if (releaseLength > 0)
        releaseStep = static_cast<double> (-(1.0f / static_cast<float> (releaseLength) * level));
    else
        releaseStep = -static_cast<double> (level);
}

void Envelope::setDecay (float timeValue) noexcept
{
    const float t = floorTime (timeValue);
    times[EnvelopeTime::decay] = t;
    const int32_t n = lengthFor (t);

    if (stage == EnvelopeStage::decay)
    {
        pendingDecayLength = n;
        return;
    }
    decayLength = n;
    decayStep = decayStepFor (sustainLevel, n);
}

void Envelope::setSustain (float sustainValue) noexcept
{
    times[EnvelopeTime::sustain] = sustainValue;
    const float s = std::sqrt (sustainValue);

    if (stage == EnvelopeStage::decay)
    {
        // The running decay bends toward the new level at once; the level itself waits for the next attack.
        pendingSustainLevel = s;
        decayLength = lengthFor (times[EnvelopeTime::decay]);
        pendingDecayLength = -1;
        if (decayLength > 0)
            decayStep = static_cast<double> (-(1.0f - s) / static_cast<float> (decayLength));
        else
            decayStep = -static_cast<double> (s);
        return;
    }
    sustainLevel = s;
    pendingSustainLevel = -1.0f;
    decayStep = decayStepFor (s, decayLength);
}

int32_t Envelope::lengthFor (float timeValue) const noexcept
{
    // A rate that is no rate at all gives the shortest segments rather than an undefined conversion.
    if (!(sampleRate > 0.0f) || !std::isfinite (sampleRate))
        return 0;

    const float samples = std::sqrt (timeValue) * sampleRate;
    if (!(samples < 2147483648.0f))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t> (samples);
}
