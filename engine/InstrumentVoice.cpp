/*
 * Plays one note on a lane of the arrays that the channel shares among its voices. The constructor
 * claims and fills the lane, and startVoice turns the velocity and the present parameter values
 * into envelope times and modulation factors that stay fixed for that note, so the velocity has to
 * be set before it runs. renderVoice then passes one frame through the steps in order, each
 * leaving its result in the lane for later ones. stopVoice only starts the release, and rendering
 * goes on until the envelope is idle.
 */
#include "InstrumentVoice.h"

#include "InstrumentChannel.h"

#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793;
}  // namespace

// Members are initialised in the order they are declared, so `lanes` must stay declared before
// `lane`, whose value comes from lanes.add.
InstrumentVoice::InstrumentVoice (InstrumentChannel* owner, const float* bTables, const float* aTables,
                                  const float* envelopeDefaults, const float* grain) noexcept
    : SynthBase::Voice (owner),
      instrument (owner),
      lanes (owner->getVoiceLanes()),
      lane (lanes.add (this)),
      bBank (bTables),
      aBank (aTables),
      grainSamples (grain)
{
    VoiceLanes& v = lanes;
    v.noteFrequency[lane] = 400.0f;
    v.cutoffVelocityFactor[lane] = 1.0f;
    v.volumeVelocityFactor[lane] = 1.0f;
    v.lfoIncrement[lane] = 0.0f;
    v.lfoPhase[lane] = 0.0;
    v.bPhase[lane] = 0.0;
    v.aPhase[lane] = 0.0;
    v.grainPosition[lane] = 0.0;
    // Widening the float gives about 0.1000000015, so a plain double 0.1 here would change the low
    // bits.
    v.damping[lane] = static_cast<double> (0.1f);
    v.cutoff[lane] = -1.0;
    v.x1[lane] = v.x2[lane] = v.y1[lane] = v.y2[lane] = 0.0;
    v.leftSum[lane] = v.rightSum[lane] = 0.0f;
    v.windowIndex[lane] = 0;
    for (int i = 0; i < VoiceLanes::windowLength; ++i)
        v.leftWindow[i][lane] = v.rightWindow[i][lane] = 0.0f;

    for (size_t i = 0; i < envelopeTimes.size(); ++i)
        envelopeTimes[i] = envelopeDefaults[i];
    envelope.prepare (envelopeTimes.data(), static_cast<float> (owner->getSampleRate()));
    // Comes after the cutoff is set above, because it reads that value back to fit it below the
    // highest cutoff.
    setSampleRate (owner->getSampleRate());
}

void InstrumentVoice::setVoiceParameter (int index, float value) noexcept
{
    if (index == 0)
        lanes.noteFrequency[lane] = value;
    else if (index == 1)
        velocity = value;
}

float InstrumentVoice::getVoiceParameter (int index) const noexcept
{
    if (index == 0)
        return lanes.noteFrequency[lane];
    if (index == 1)
        return velocity;
    return 0.0f;
}

void InstrumentVoice::setSampleRate (double rate) noexcept
{
    SynthBase::Voice::setSampleRate (rate);
    VoiceLanes& v = lanes;
    v.grainRate[lane] = rate;
    v.grainStep[lane] = GrainPlayer::stepFor (rate);
    v.oscillatorIncrement[lane] = WavetableOscillator::incrementFor (rate);
    v.filterRate[lane] = rate;
    v.highestCutoff[lane] = ResonantLowPass::highestCutoffFor (rate);
    v.cutoff[lane] = ResonantLowPass::startBelowHighest (v.cutoff[lane], v.highestCutoff[lane]);
}

bool InstrumentVoice::isSustained() const noexcept
{
    return instrument->getSustain() >= 0.5f;
}

// Reads the `f` member, which holds the value because the table gives its parameters the linear
// curve; an integer entry would keep it in `i`.
float InstrumentVoice::parameter (int index) const noexcept
{
    return instrument->parameters().plain (index).f;
}

// Limits the value before the cast, since converting a float outside the int range is undefined.
// For example 2.5 becomes 3.0 and selects table 3, while 7 becomes 7.5 and is held at 5.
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
    VoiceLanes& v = lanes;
    v.lfoPhase[lane] = 0.0;

    // Cubing gives short attacks most of the control's travel: 0.2 gives 0.008 * 4 = 0.032, and 1
    // gives 4.
    const float ta = std::pow (parameter (InstrumentParameter::attack), 3.0f) * 4.0f;
    const float releaseValue = parameter (InstrumentParameter::release);
    const float tr = releaseValue * releaseValue * 6.0f;

    // Harder notes attack faster: with ta = 0.032, velocity 0.5 gives 0.125 * 0.032 + 0.0001 =
    // 0.0041, and velocity 1 leaves just the 0.0001 that keeps the time above zero.
    if (parameter (InstrumentParameter::attackVelMod) > 0.5f)
        envelopeTimes[EnvelopeTime::attack] = std::pow (1.0f - velocity, 3.0f) * ta + 0.0001f;
    else
        envelopeTimes[EnvelopeTime::attack] = ta + 0.0001f;
    envelopeTimes[EnvelopeTime::release] = tr + 0.001f;

    envelope.prepare (envelopeTimes.data(), static_cast<float> (instrument->getSampleRate()));
    envelope.trigger();

    // The filter starts afresh: cleared memory, and the first target taken at once.
    v.x1[lane] = v.x2[lane] = v.y1[lane] = v.y2[lane] = 0.0;
    v.cutoff[lane] = -1.0;

    // Radians per sample that add up to one full turn in a second.
    v.lfoIncrement[lane] = static_cast<float> ((1.0 / sampleRate) * pi * 2.0);
    velocitySquared = velocity * velocity;

    // Velocity 0.5 gives 0.25 * 0.8 + 0.2 = 0.4; velocity 0 still keeps 0.2.
    if (parameter (InstrumentParameter::highCutVelMod) > 0.5f)
        v.cutoffVelocityFactor[lane] = static_cast<float> (static_cast<double> (velocitySquared) * 0.8 + 0.2);
    else
        v.cutoffVelocityFactor[lane] = 1.0f;

    // Runs from 0.3 at velocity 0 to 1.0 at full velocity, so hard notes exceed the fixed 0.7 used
    // when the modulation is off.
    if (parameter (InstrumentParameter::volumeVelMod) > 0.5f)
        v.volumeVelocityFactor[lane] = static_cast<float> (static_cast<double> (velocitySquared * 0.7f) + 0.3);
    else
        v.volumeVelocityFactor[lane] = 0.7f;
}

void InstrumentVoice::stopVoice() noexcept
{
    held = false;
    envelope.release();
}

bool InstrumentVoice::renderVoice (int, float* frame) noexcept
{
    const InstrumentFrame in = instrument->frameInputs();
    VoiceLanes& v = lanes;
    const int l = lane;

    v.envelope[0][l] = stepEnvelope();
    VoiceSteps::lfo<1> (v, l, 1);
    VoiceSteps::sines (v, 0, l);
    VoiceSteps::advance<1> (v, l, 1, &in);
    // Each call draws one number from the channel's shared sequence, so changing the order in
    // which voices draw changes the noise each one gets.
    v.noise[0][l] = static_cast<int32_t> (instrument->nextNoise() % 64000u);
    VoiceSteps::read (v, 0, l, bBank + WavetableOscillator::tableSize * in.bTable,
                      aBank + WavetableOscillator::tableSize * in.aTable, grainSamples);
    VoiceSteps::shape<1> (v, l, 1, &in, v.windowIndex[l]);
    VoiceSteps::tangent (v, 0, l);
    VoiceSteps::filter<1> (v, l, 1);

    frame[0] = v.left[0][l];
    frame[1] = v.right[0][l];
    // The stage is the one stepEnvelope left above, so the frame that ends the note has already
    // been written when this returns true.
    return hasFinished();
}
