#include "InstrumentVoice.h"

#include "InstrumentChannel.h"

#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793;
}  // namespace

InstrumentVoice::InstrumentVoice (InstrumentChannel* owner, const float* bTables, const float* aTables,
                                  const float* envelopeDefaults, const float* grainSamples) noexcept
    : SynthBase::Voice (owner),
      instrument (owner),
      bBank (bTables),
      aBank (aTables),
      bOscillator (owner->getSampleRate()),
      aOscillator (owner->getSampleRate()),
      filter (owner->getSampleRate()),
      grainPlayer (grainSamples, owner->getSampleRate())
{
    for (size_t i = 0; i < envelopeTimes.size(); ++i)
        envelopeTimes[i] = envelopeDefaults[i];
    envelope.prepare (envelopeTimes.data(), static_cast<float> (owner->getSampleRate()));
    setSampleRate (owner->getSampleRate());
}

void InstrumentVoice::setVoiceParameter (int index, float value) noexcept
{
    if (index == 0)
        noteFrequency = value;
    else if (index == 1)
        velocity = value;
}

float InstrumentVoice::getVoiceParameter (int index) const noexcept
{
    if (index == 0)
        return noteFrequency;
    if (index == 1)
        return velocity;
    return 0.0f;
}

void InstrumentVoice::setSampleRate (double rate) noexcept
{
    SynthBase::Voice::setSampleRate (rate);
    grainPlayer.setSampleRate (rate);
    bOscillator.setSampleRate (rate);
    aOscillator.setSampleRate (rate);
    filter.setSampleRate (rate);
}

bool InstrumentVoice::isSustained() const noexcept
{
    return instrument->getSustain() >= 0.5f;
}

float InstrumentVoice::parameter (int index) const noexcept
{
    return instrument->parameters().plain (index).f;
}

int InstrumentVoice::tableIndex (float plainValue) noexcept
{
    const float rounded = plainValue + 0.5f;
    if (!(rounded >= 1.0f))  // below 1, or not a number
        return 0;
    if (rounded >= static_cast<float> (tablesPerBank))
        return tablesPerBank - 1;
    return static_cast<int> (rounded);
}

void InstrumentVoice::startVoice() noexcept
{
    held = true;
    lfoPhase = 0.0;

    const float ta = std::pow (parameter (InstrumentParameter::attack), 3.0f) * 4.0f;
    const float releaseValue = parameter (InstrumentParameter::release);
    const float tr = releaseValue * releaseValue * 6.0f;

    if (parameter (InstrumentParameter::attackVelMod) > 0.5f)
        envelopeTimes[EnvelopeTime::attack] = std::pow (1.0f - velocity, 3.0f) * ta + 0.0001f;
    else
        envelopeTimes[EnvelopeTime::attack] = ta + 0.0001f;
    envelopeTimes[EnvelopeTime::release] = tr + 0.001f;

    envelope.prepare (envelopeTimes.data(), static_cast<float> (instrument->getSampleRate()));
    envelope.trigger();
    filter.reset();

    lfoIncrement = static_cast<float> ((1.0 / sampleRate) * pi * 2.0);
    velocitySquared = velocity * velocity;

    if (parameter (InstrumentParameter::highCutVelMod) > 0.5f)
        cutoffVelocityFactor = static_cast<float> (static_cast<double> (velocitySquared) * 0.8 + 0.2);
    else
        cutoffVelocityFactor = 1.0f;

    if (parameter (InstrumentParameter::volumeVelMod) > 0.5f)
        volumeVelocityFactor = static_cast<float> (static_cast<double> (velocitySquared * 0.7f) + 0.3);
    else
        volumeVelocityFactor = 0.7f;
}

void InstrumentVoice::stopVoice() noexcept
{
    held = false;
    envelope.release();
}

bool InstrumentVoice::renderVoice (int, float* frame) noexcept
{
    const SineArguments a = beginSample();
    const double tangentArgument = shapeSample (instrument->frameInputs(), std::sin (a.vibrato), std::sin (a.level),
                                                std::sin (a.cutoff), instrument->nextNoise());
    return endSample (std::tan (tangentArgument), frame);
}
