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
    namespace P = InstrumentParameter;

    // Pitch: two semitones of bend each way.
    const float exponent = static_cast<float> (instrument->getPitchBend() * 2.0 / 12.0);
    const float f = std::pow (2.0f, exponent) * noteFrequency;
    const double fWide = static_cast<double> (f);

    const float noiseValue = parameter (P::noise);
    const float n = noiseValue * noiseValue;

    float e = envelope.next();
    if (envelope.getStage() == EnvelopeStage::attack || envelope.getStage() == EnvelopeStage::release)
        e = e * e;

    lfoPhase += static_cast<double> (lfoIncrement);
    const float wobble = parameter (P::wobble);
    const float vib = static_cast<float> (static_cast<double> (std::sin (static_cast<float> (lfoPhase * 0.5))) * 0.006 *
                                          static_cast<double> (wobble));
    const float am = std::sin (static_cast<float> (lfoPhase * static_cast<double> (0.2f))) * 0.09f * wobble;

    const float* bTable = bBank + WavetableOscillator::tableSize * tableIndex (parameter (P::waveB));
    const float* aTable = aBank + WavetableOscillator::tableSize * tableIndex (parameter (P::waveA));
    const float sb = bOscillator.tick (bTable, static_cast<double> (1.0f + vib) * fWide) * (1.0f - am);
    const float sa = aOscillator.tick (aTable, static_cast<double> (1.0f - vib) * fWide) * (1.0f + am);

    const float m = (sa - sb) * parameter (P::waveMorph) + sb;

    const uint32_t q = instrument->nextNoise();
    const float s = (static_cast<float> (q % 64000u) / 32000.0f - 1.0f - m) * n + m;

    const float g1 = std::fabs (grainPlayer.next());
    const float g2 = std::fabs (grainPlayer.sampleAhead (90.0));

    const float x = s * e;

    leftIndex = (leftIndex + 1) % grainWindowLength;
    leftSum = (leftSum + g1) - leftWindow[static_cast<size_t> (leftIndex)];
    leftWindow[static_cast<size_t> (leftIndex)] = g1;
    rightIndex = (rightIndex + 1) % grainWindowLength;
    rightSum = (rightSum + g2) - rightWindow[static_cast<size_t> (rightIndex)];
    rightWindow[static_cast<size_t> (rightIndex)] = g2;

    const float grain = parameter (P::grain);
    const float left = 1.0f - (leftSum / 180.0f) * grain;
    const float right = 1.0f - (rightSum / 180.0f) * grain;

    float k = (3.0f - parameter (P::highcutResonance)) * cutoffVelocityFactor;
    if (static_cast<double> (k) < 0.04)
        k = 0.04f;
    filter.setDamping (static_cast<double> (k));

    const float highcut = parameter (P::highcutFrequency);
    const float wob = static_cast<float> (static_cast<double> (std::sin (static_cast<float> (lfoPhase * 0.74))) *
                                          fWide * 2.4 * static_cast<double> (wobble) * static_cast<double> (highcut));
    const float base = static_cast<float> ((static_cast<double> (highcut * highcut) * (20000.0 - fWide) + fWide) *
                                           static_cast<double> (cutoffVelocityFactor));

    float y = 0.0f;
    filter.process (x, wob + base, y);

    const float out = y * volumeVelocityFactor;
    frame[0] = left * out;
    frame[1] = right * out;
    return envelope.getStage() == EnvelopeStage::idle;
}
