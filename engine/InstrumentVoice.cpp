#include "InstrumentVoice.h"

#include "InstrumentChannel.h"

#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793;
constexpr int tableLength = WavetableOscillator::tableSize;
} // namespace

InstrumentVoice::InstrumentVoice(InstrumentChannel* owner, const float* bTables, const float* aTables,
                                 const float* envelopeDefaults, const float* grainSamples) noexcept
    : SynthBase::Voice(owner),
      instrument(owner),
      bBank(bTables),
      aBank(aTables),
      bOscillator(owner->getSampleRate()),
      aOscillator(owner->getSampleRate()),
      filter(owner->getSampleRate()),
      grainPlayer(grainSamples, owner->getSampleRate())
{
    for (size_t i = 0; i < envelopeTimes.size(); ++i)
        envelopeTimes[i] = envelopeDefaults[i];
    envelope.prepare(envelopeTimes.data(), static_cast<float>(owner->getSampleRate()));
    setSampleRate(owner->getSampleRate());
}

void InstrumentVoice::setVoiceParameter(int index, float value) noexcept
{
    if (index == 0)
        noteFrequency = value;
    else if (index == 1)
        velocity = value;
}

float InstrumentVoice::getVoiceParameter(int index) const noexcept
{
    if (index == 0)
        return noteFrequency;
    if (index == 1)
        return velocity;
    return 0.0f;
}

void InstrumentVoice::setSampleRate(double rate) noexcept
{
    SynthBase::Voice::setSampleRate(rate);
    grainPlayer.setSampleRate(rate);
    bOscillator.setSampleRate(rate);
    aOscillator.setSampleRate(rate);
    filter.setSampleRate(rate);
}

bool InstrumentVoice::isSustained() const noexcept
{
    return instrument->getSustain() >= 0.5f;
}

float InstrumentVoice::parameter(int index) const noexcept
{
    return instrument->parameters().plain(index).f;
}

int InstrumentVoice::tableIndex(float plainValue) noexcept
{
    const float rounded = plainValue + 0.5f;
    if (!(rounded >= 1.0f)) // below 1, or not a number
        return 0;
    if (rounded >= static_cast<float>(tablesPerBank))
        return tablesPerBank - 1;
    return static_cast<int>(rounded);
}

void InstrumentVoice::startVoice() noexcept
{
    held = true;
    lfoPhase = 0.0;

    const float ta = std::pow(parameter(InstrumentParameter::attack), 3.0f) * 4.0f;
    const float releaseValue = parameter(InstrumentParameter::release);
    const float tr = releaseValue * releaseValue * 6.0f;

    if (parameter(InstrumentParameter::attackVelMod) > 0.5f)
        envelopeTimes[0] = std::pow(1.0f - velocity, 3.0f) * ta + 0.0001f;
    else
        envelopeTimes[0] = ta + 0.0001f;
    envelopeTimes[3] = tr + 0.001f;

    envelope.prepare(envelopeTimes.data(), static_cast<float>(instrument->getSampleRate()));
    envelope.trigger();
    filter.reset();

    lfoIncrement = static_cast<float>((1.0 / sampleRate) * pi * 2.0);
    velocitySquared = velocity * velocity;

    if (parameter(InstrumentParameter::highCutVelMod) > 0.5f)
        cutoffVelocityFactor = static_cast<float>(static_cast<double>(velocitySquared) * 0.8 + 0.2);
    else
        cutoffVelocityFactor = 1.0f;

    if (parameter(InstrumentParameter::volumeVelMod) > 0.5f)
        volumeVelocityFactor = static_cast<float>(static_cast<double>(velocitySquared * 0.7f) + 0.3);
    else
        volumeVelocityFactor = 0.7f;
}

void InstrumentVoice::stopVoice() noexcept
{
    held = false;
    envelope.release();
}

bool InstrumentVoice::renderVoice(int, float* frame) noexcept
{
    const SineArguments a = beginSample();
    const double tangentArgument =
        shapeSample(instrument->frameInputs(), std::sin(a.vibrato), std::sin(a.level), std::sin(a.cutoff));
    return endSample(std::tan(tangentArgument), frame);
}

InstrumentVoice::SineArguments InstrumentVoice::beginSample() noexcept
{
    float e = envelope.next();
    const EnvelopeStage stage = envelope.getStage();
    if (stage == EnvelopeStage::attack || stage == EnvelopeStage::release)
        e = e * e;
    envelopeLevel = e;

    lfoPhase += static_cast<double>(lfoIncrement);
    return {static_cast<float>(lfoPhase * 0.5), static_cast<float>(lfoPhase * static_cast<double>(0.2f)),
            static_cast<float>(lfoPhase * 0.74)};
}

double InstrumentVoice::shapeSample(const InstrumentFrame& in, float vibSine, float amSine, float wobSine) noexcept
{
    // Pitch: two semitones of bend each way.
    const float f = in.pitchFactor * noteFrequency;
    const double fWide = static_cast<double>(f);

    const float vib = static_cast<float>(static_cast<double>(vibSine) * 0.006 * static_cast<double>(in.wobble));
    const float am = amSine * 0.09f * in.wobble;

    const float sb = bOscillator.tick(in.bTable, static_cast<double>(1.0f + vib) * fWide) * (1.0f - am);
    const float sa = aOscillator.tick(in.aTable, static_cast<double>(1.0f - vib) * fWide) * (1.0f + am);

    const float m = (sa - sb) * in.morph + sb;

    const uint32_t q = instrument->nextNoise();
    const float w = static_cast<float>(q % 64000u) / 32000.0f - 1.0f;
    const float s = (w - m) * in.noiseAmount + m;

    const float g1 = std::fabs(grainPlayer.next());
    const float g2 = std::fabs(grainPlayer.sampleAhead(90.0));

    filterInput = s * envelopeLevel;

    // Running sums of the last 180 grain magnitudes, carried from sample to sample.
    leftIndex = leftIndex + 1 == grainWindowLength ? 0 : leftIndex + 1;
    leftSum = (leftSum + g1) - leftWindow[static_cast<size_t>(leftIndex)];
    leftWindow[static_cast<size_t>(leftIndex)] = g1;
    rightIndex = rightIndex + 1 == grainWindowLength ? 0 : rightIndex + 1;
    rightSum = (rightSum + g2) - rightWindow[static_cast<size_t>(rightIndex)];
    rightWindow[static_cast<size_t>(rightIndex)] = g2;

    leftGain = 1.0f - (leftSum / 180.0f) * in.grain;
    rightGain = 1.0f - (rightSum / 180.0f) * in.grain;

    float k = (3.0f - in.resonance) * cutoffVelocityFactor;
    if (static_cast<double>(k) < 0.04)
        k = 0.04f;
    filter.setDamping(static_cast<double>(k));

    const float wob = static_cast<float>(static_cast<double>(wobSine) * fWide * 2.4 * static_cast<double>(in.wobble)
                                         * static_cast<double>(in.highcut));
    const float base = static_cast<float>((static_cast<double>(in.highcutSquared) * (20000.0 - fWide) + fWide)
                                          * static_cast<double>(cutoffVelocityFactor));
    return filter.prepare(wob + base);
}
