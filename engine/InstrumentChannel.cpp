/*
 * Turns notes, bend and pedal moves into queued events, and active voices into finished stereo
 * frames. Input methods only queue; handleEvent later carries each event out through a table of
 * handlers. Rendering packs the active voices into the lowest lanes, steps their envelopes,
 * gathers inputs and noise, runs the lane renderer, sums the lanes and frees finished voices, in
 * that order. renderVoices does this for one frame and renderRun for a whole run, including the
 * chorus and volume that postProcess otherwise applies. Both share the lanes, the active voice
 * array and the noise source, and regather when the pool's change count has moved.
 */
#include "InstrumentChannel.h"

#include "EmbeddedResources.h"
#include "VectorSine.h"

#include <algorithm>
#include <cstring>

namespace
{
// Twelve notes double the frequency: note 69 gives 440 Hz, note 81 gives 880 Hz and note 57 gives
// 220 Hz.
std::array<double, 128> makeNoteFrequencyTable() noexcept
{
    std::array<double, 128> table{};
    for (size_t n = 0; n < table.size(); ++n)
        table[n] = 440.0 * std::pow (2.0, (static_cast<double> (n) - 69.0) / 12.0);
    return table;
}

constexpr double pi = 3.141592653589793;
constexpr int wavSampleOffset = 44;  // the samples' fixed place in every embedded WAV file

// Joins two bytes, low byte first, so neither the host's byte order nor the data's alignment
// matters. Index 3 reads bytes 50 and 51; the bytes FF FF make 65535, which becomes -1 as a signed
// value.
int16_t sampleAt (const char* wav, int index) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (wav) + wavSampleOffset + 2 * index;
    return static_cast<int16_t> (static_cast<uint16_t> (bytes[0] | (bytes[1] << 8)));
}

// Writes tableLength values, with 32767 becoming exactly 1. The lowest input, -32768, lands just
// below -1, so readers must not assume a strict -1 to 1 range.
void convertTable (const char* wav, float* destination) noexcept
{
    for (int i = 0; i < InstrumentChannel::tableLength; ++i)
        destination[i] = static_cast<float> (sampleAt (wav, i)) / 32767.0f;
}

// Time values are squared seconds: 0.1 lasts about 0.32 s and 0.9 about 0.95 s.
std::array<float, EnvelopeTime::count> makeEnvelopeDefaults() noexcept
{
    std::array<float, EnvelopeTime::count> times{};
    times[EnvelopeTime::attack] = 0.1f;  // each note start sets its own attack and release
    times[EnvelopeTime::decay] = 0.1f;
    times[EnvelopeTime::sustain] = 1.0f;  // a full sustain: the decay holds the attack's last level
    times[EnvelopeTime::release] = 0.9f;
    return times;
}
}  // namespace

const std::array<double, 128> noteFrequencyTable = makeNoteFrequencyTable();

// The voices receive raw pointers into the banks, the envelope defaults and the grain samples, so
// these must stay in place for as long as the voices are used. The tables are filled before any
// voice is built.
InstrumentChannel::InstrumentChannel (SynthBase::LockFunction queueLock, void* queueLockContext, float rate)
    : SynthBase::Channel (queueLock, queueLockContext, static_cast<double> (rate)),
      grainSamples (std::make_unique<float[]> (GrainPlayer::length)),
      leftChorus (0.001f, rate, 1.2f),
      rightChorus (0.001f, rate, 1.2f),
      envelopeDefaults (makeEnvelopeDefaults())
{
    const char* const bTables[] = { EmbeddedResources::wtu1_wav, EmbeddedResources::wtu2_wav,
                                    EmbeddedResources::wtu3_wav, EmbeddedResources::wtu4_wav,
                                    EmbeddedResources::wtu5_wav, EmbeddedResources::wtu6_wav };
    const char* const aTables[] = { EmbeddedResources::wtd1_wav, EmbeddedResources::wtd2_wav,
                                    EmbeddedResources::wtd3_wav, EmbeddedResources::wtd4_wav,
                                    EmbeddedResources::wtd5_wav, EmbeddedResources::wtd6_wav };
    // Table k fills the stretch from k x tableLength in its bank, so the order of the names above
    // decides which table an index selects.
    for (int k = 0; k < InstrumentVoice::tablesPerBank; ++k)
    {
        convertTable (bTables[k], bBank.data() + k * tableLength);
        convertTable (aTables[k], aBank.data() + k * tableLength);
    }

    // The grain gain of 8 makes the recording's magnitudes move the voices' stereo gains.
    for (int i = 0; i < GrainPlayer::length; ++i)
        grainSamples[static_cast<size_t> (i)] =
            static_cast<float> (sampleAt (EmbeddedResources::grain_wav, i)) / 32767.0f * 8.0f;

    std::vector<SynthBase::Voice*> voices;
    voices.reserve (voiceCount);
    for (int i = 0; i < voiceCount; ++i)
        voices.push_back (
            new InstrumentVoice (this, bBank.data(), aBank.data(), envelopeDefaults.data(), grainSamples.get()));

    // handleEvent uses the event type's number as the index here, so this order must match the
    // values of SynthEventType.
    eventHandlers = { &InstrumentChannel::handleNoteOnEvent, &InstrumentChannel::handleNoteOffEvent,
                      &InstrumentChannel::handleSustainEvent, &InstrumentChannel::handlePitchBendEvent };

    // Both lines are built with the same arguments; this phase is what sets the right one apart
    // from the left.
    rightChorus.setPhase (pi);
    VectorSine::libraryMatch();  // checked here, once, so that the audio thread never waits for it
    pitchBendValue = 0.0;
    initialise (voices);
}

InstrumentChannel::~InstrumentChannel() = default;

// The note's frequency is looked up when it is queued, so the event carries Hz in valueA and the
// velocity in valueB, and the handler needs no table.
void InstrumentChannel::queueNote (SynthEventType type, int note, float velocity, int time, bool alreadyLocked)
{
    // The note map and the frequency table have 128 slots; a whole MIDI byte can say 255.
    if (!isValidNote (note))
        return;
    queueEvent ({ type, time, note, noteFrequencyTable[static_cast<size_t> (note)], static_cast<double> (velocity) },
                alreadyLocked);
}

void InstrumentChannel::noteOn (int, int note, float velocity, int time, bool alreadyLocked)
{
    queueNote (SynthEventType::noteOn, note, velocity, time, alreadyLocked);
}

void InstrumentChannel::noteOff (int, int note, float velocity, int time, bool alreadyLocked)
{
    queueNote (SynthEventType::noteOff, note, velocity, time, alreadyLocked);
}

void InstrumentChannel::pitchBend (int, float value, int time, bool)
{
    queueEvent ({ SynthEventType::pitchBend, time, 0, static_cast<double> (value), 0.0 });
}

void InstrumentChannel::controlChange (int, int controller, float value, int time, bool)
{
    if (controller == 64)
        queueEvent ({ SynthEventType::sustain, time, 0, static_cast<double> (value), 0.0 });
}

// A type without a handler is ignored; the unsigned cast turns a negative number into a huge one,
// which fails the same test.
void InstrumentChannel::handleEvent (const SynthEvent& event) noexcept
{
    const auto type = static_cast<size_t> (event.type);
    if (type < eventHandlers.size())
        eventHandlers[type](*this, event);
}

// The note is dropped when the channel offers no voice or the offered one is still held. Parameter
// 0 takes the frequency in Hz and parameter 1 the velocity, both set before the voice starts.
void InstrumentChannel::handleNoteOnEvent (InstrumentChannel& channel, const SynthEvent& event) noexcept
{
    SynthBase::Voice* voice = channel.voiceForNoteOn (event.note);
    if (voice == nullptr || voice->isHeld())
        return;
    voice->setVoiceParameter (0, static_cast<float> (event.valueA));
    voice->setVoiceParameter (1, static_cast<float> (event.valueB));
    voice->startVoice();
}

void InstrumentChannel::handleNoteOffEvent (InstrumentChannel& channel, const SynthEvent& event) noexcept
{
    if (SynthBase::Voice* voice = channel.voiceForNoteOff (event.note))
        voice->stopVoice();
}

void InstrumentChannel::handleSustainEvent (InstrumentChannel& channel, const SynthEvent& event) noexcept
{
    channel.setSustain (static_cast<float> (event.valueA));
}

// The factor is worked out once per event, which spares the voices a power per frame. A bend of 1
// gives 2^(2/12), about 1.122, or two semitones up; -1 gives about 0.891.
void InstrumentChannel::handlePitchBendEvent (InstrumentChannel& channel, const SynthEvent& event) noexcept
{
    channel.pitchBendValue = event.valueA;
    channel.bendFactor = std::pow (2.0f, static_cast<float> (event.valueA * 2.0 / 12.0));
}

// The values are listed in the member order of InstrumentFrame, so a change there must be repeated
// here. Noise is squared, which makes low settings finer: 0.5 becomes 0.25. These are the current,
// ramped values, unlike the targets that the chorus and volume read.
InstrumentFrame InstrumentChannel::frameInputs() const noexcept
{
    const ParameterBank& p = parameters();
    const float noiseValue = p.plain (InstrumentParameter::noise).f;
    const float highcut = p.plain (InstrumentParameter::highcutFrequency).f;
    return { bendFactor,
             noiseValue * noiseValue,
             p.plain (InstrumentParameter::wobble).f,
             highcut,
             highcut * highcut,
             p.plain (InstrumentParameter::waveMorph).f,
             p.plain (InstrumentParameter::grain).f,
             p.plain (InstrumentParameter::highcutResonance).f,
             InstrumentVoice::tableIndex (p.plain (InstrumentParameter::waveB).f),
             InstrumentVoice::tableIndex (p.plain (InstrumentParameter::waveA).f) };
}

bool InstrumentChannel::setVoiceRendering (VoiceRendering newRendering) noexcept
{
    if (!isAvailable (newRendering))
        return false;
    rendering = newRendering;
    laneRenderer = laneRendererFor (newRendering);
    // Forces a fresh gathering before the next lane rendering, even if the pool's change count has
    // not moved meanwhile.
    gathered = false;
    return true;
}

// Copies the active list, then swaps voices until the active ones fill the lanes from 0 without
// gaps. With three active voices in lanes 0, 5 and 2, only lane 5 is too high: the candidate
// passes 0, stops at the free voice in lane 1, and the two change places. List order stays in
// activeVoices, whatever the lanes are.
void InstrumentChannel::gatherActiveLanes() noexcept
{
    activeCount = 0;
    for (SynthBase::Voice* v = getVoicePool().getActiveHead(); v != nullptr && activeCount < voiceCount;
         v = v->getNext())
        activeVoices[static_cast<size_t> (activeCount++)] = static_cast<InstrumentVoice*> (v);

    VoiceLanes& v = *lanes;
    int candidate = 0;  // lanes below it hold active voices
    for (int i = 0; i < activeCount; ++i)
    {
        const int lane = activeVoices[static_cast<size_t> (i)]->getLane();
        if (lane < activeCount)
            continue;
        // As many free voices sit below activeCount as active ones above it.
        while (!v.voice[candidate]->isInFreeList())
            ++candidate;
        v.swap (candidate, lane);
    }
    // The renderer takes one window index for all lanes, so voices that have just joined must be
    // brought to it first.
    for (int lane = 0; lane < activeCount; ++lane)
        v.moveWindowIndex (lane, v.sharedWindowIndex);

    gatheredAtChange = getVoicePool().getChangeCount();
    gathered = true;
}

// All voices are stepped in the finishing frame too, so their envelopes stay level with each
// other. If one finishes at n = 2, the result is 3: frames 0 to 2 are rendered with it, and it is
// freed before frame 3. Without active voices the full count comes back.
int InstrumentChannel::stepEnvelopes (int frames) noexcept
{
    // Frame by frame across the voices, so that their envelopes' steps overlap.
    VoiceLanes& v = *lanes;
    for (int n = 0; n < frames; ++n)
    {
        bool finished = false;
        for (int i = 0; i < activeCount; ++i)
        {
            InstrumentVoice* const voice = activeVoices[static_cast<size_t> (i)];
            v.envelope[n][voice->getLane()] = voice->stepEnvelope();
            finished = finished || voice->hasFinished();
        }
        if (finished)
            return n + 1;
    }
    return frames;
}

// The voices share one generator, so the order of the draws decides which voice gets which value;
// swapping the loops would change the sound. Values are stored by lane and run from 0 to 63999.
void InstrumentChannel::drawNoise (int frames) noexcept
{
    VoiceLanes& v = *lanes;
    for (int n = 0; n < frames; ++n)
        for (int i = 0; i < activeCount; ++i)
            v.noise[n][activeVoices[static_cast<size_t> (i)]->getLane()] = static_cast<int32_t> (noise.next() % 64000u);
}

// The envelopes, noise and frameRun entries for these frames must be ready beforehand. The shared
// window index then moves one step per frame, so the next call carries on where this one ended.
void InstrumentChannel::renderLaneFrames (int frames) noexcept
{
    VoiceLanes& v = *lanes;
    laneRenderer (v, activeCount, frames, frameRun.data(), bBank.data(), aBank.data(), grainSamples.get(),
                  v.sharedWindowIndex);
    for (int n = 0; n < frames; ++n)
        v.sharedWindowIndex = VoiceSteps::nextWindowIndex (v.sharedWindowIndex);
}

// Adds to what the frame already holds, so the caller clears it. Float sums depend on their order,
// which is why the list is followed rather than the lanes.
void InstrumentChannel::addVoices (int n, float* frame) const noexcept
{
    const VoiceLanes& v = *lanes;
    for (int i = 0; i < activeCount; ++i)
    {
        const int lane = activeVoices[static_cast<size_t> (i)]->getLane();
        frame[0] += v.left[n][lane];
        frame[1] += v.right[n][lane];
    }
}

// Walks the copied array, not the linked list, so freeing a voice cannot disturb the loop.
void InstrumentChannel::releaseFinishedVoices() noexcept
{
    for (int i = 0; i < activeCount; ++i)
    {
        InstrumentVoice* const voice = activeVoices[static_cast<size_t> (i)];
        if (voice->hasFinished())
            releaseFinishedVoice (voice);
    }
}

// All voices step by step in their lanes, which the active ones fill from lane 0. What depends on
// the voices' order keeps the active list's, newest first: the noise values are drawn and the
// frames added in that order, and finished voices are freed in it.

void InstrumentChannel::renderVoices (float* frame) noexcept
{
    // Without a lane renderer the base class renders the voices.
    if (laneRenderer == nullptr)
    {
        SynthBase::Channel::renderVoices (frame);
        return;
    }
    if (!gathered || gatheredAtChange != getVoicePool().getChangeCount())
        gatherActiveLanes();
    // The frame is left as it was, and neither the noise source nor the shared window index moves.
    if (activeCount == 0)
        return;

    stepEnvelopes (1);
    frameRun[0] = frameInputs();
    drawNoise (1);
    renderLaneFrames (1);
    addVoices (0, frame);
    releaseFinishedVoices();
}

// Works in passes that end at maxFrames, at the end of the run or at the frame in which a voice
// finishes. If 10 frames fit one pass and a voice finishes in the fourth, the first pass covers 4,
// the lanes are gathered again and 6 remain.
void InstrumentChannel::renderRun (int count, float* left, float* right) noexcept
{
    if (laneRenderer == nullptr)
    {
        SynthBase::Channel::renderRun (count, left, right);
        return;
    }

    InstrumentFrame frameInputsNow{};
    for (int done = 0; done < count;)
    {
        if (!gathered || gatheredAtChange != getVoicePool().getChangeCount())
            gatherActiveLanes();

        // The envelopes first: they say how many frames go together before the voices change.
        const int frames = stepEnvelopes (std::min (count - done, VoiceLanes::maxFrames));
        // Ramps advance once per later frame, even while no voice sounds. When none moves, the
        // previous inputs are reused, also across passes.
        for (int n = 0; n < frames; ++n)
        {
            // The first frame's ramps were advanced before its events: its inputs are read afresh.
            if (done + n == 0 || advanceRamps())
                frameInputsNow = frameInputs();
            frameRun[static_cast<size_t> (n)] = frameInputsNow;
        }
        if (activeCount > 0)
        {
            drawNoise (frames);
            renderLaneFrames (frames);
        }
        // With no active voices this writes zeros, and the chorus still runs over them.
        for (int n = 0; n < frames; ++n)
        {
            float frame[2] = { 0.0f, 0.0f };
            addVoices (n, frame);
            left[done + n] = frame[0];
            right[done + n] = frame[1];
        }
        releaseFinishedVoices();
        done += frames;
    }

    // The chorus and "Main Volume" (their targets hold through the block), each line over all the
    // frames in turn: the lines do not meet.
    const float vol = parameters().target (InstrumentParameter::mainVolume) * 0.5f;
    const float depth = chorusDepth();
    leftChorus.processRun (left, count, depth);
    rightChorus.processRun (right, count, depth);
    for (int n = 0; n < count; ++n)
    {
        left[n] = left[n] * vol;
        right[n] = right[n] * vol;
    }

    // The qualified call bypasses this class's own postProcess, which would run the chorus a
    // second time; the frame is a throwaway.
    float frame[2] = { 0.0f, 0.0f };
    SynthBase::Channel::postProcess (frame);  // empties the list of changed parameters
}

// The single-frame counterpart of the end of renderRun: both must use the same depth, gain and
// order, or the two paths would sound different. A volume of 1 gives a gain of 0.5.
void InstrumentChannel::finishFrame (float* frame) noexcept
{
    const float vol = parameters().target (InstrumentParameter::mainVolume) * 0.5f;
    const float depth = chorusDepth();

    leftChorus.setDepth (depth);
    rightChorus.setDepth (depth);
    frame[0] = leftChorus.process (frame[0]);
    frame[1] = rightChorus.process (frame[1]);
    frame[0] = frame[0] * vol;
    frame[1] = frame[1] * vol;
}

float InstrumentChannel::chorusDepth() const noexcept
{
    // "Chorus" at 1 swings the lines by 2 ms, in 64-bit and then rounded.
    return static_cast<float> (static_cast<double> (parameters().target (InstrumentParameter::chorus)) * 0.002);
}

void InstrumentChannel::postProcess (float* frame) noexcept
{
    finishFrame (frame);
    SynthBase::Channel::postProcess (frame);
}

void InstrumentChannel::setSampleRate (double rate) noexcept
{
    leftChorus.setSampleRate (static_cast<float> (rate));
    rightChorus.setSampleRate (static_cast<float> (rate));
    SynthBase::Channel::setSampleRate (rate);
    // Idle voices are included, so one started later already runs at the new rate.
    for (SynthBase::Voice* voice : getVoicePool().getVoices())
        voice->setSampleRate (rate);
}
