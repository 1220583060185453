#pragma once

#include "ChorusLine.h"
#include "InstrumentVoice.h"
#include "NoiseSource.h"
#include "SynthBase.h"
#include "VoiceLanes.h"
#include "VoiceRendering.h"

#include <array>
#include <cmath>
#include <memory>

/** The equal-tempered frequency of every MIDI note in Hz (note 69 is 440 Hz). */
extern const std::array<double, 128> noteFrequencyTable;

/**
    The instrument's engine: converts the embedded wavetables and the grain recording, builds 32
    voices, turns notes, pitch bend and the sustain pedal into queued events, carries them out at
    their frames and finishes every summed frame with the stereo chorus and "Main Volume".
    Everything is allocated at construction; the audio path allocates nothing. Not final: a test
    derives from it to render the voices through their own renderVoice, its reference.
*/
class InstrumentChannel : public SynthBase::Channel
{
public:
    using SynthEvent = SynthBase::SynthEvent;
    using SynthEventType = SynthBase::SynthEventType;

    static constexpr int voiceCount = 32;
    static constexpr int tableLength = WavetableOscillator::tableSize;
    static constexpr int bankSize = InstrumentVoice::tablesPerBank * tableLength;

    /** queueLock guards the event queue, called with queueLockContext; rate in Hz. */
    InstrumentChannel (SynthBase::LockFunction queueLock, void* queueLockContext, float rate);
    ~InstrumentChannel() override;

    double getPitchBend() const noexcept override { return pitchBendValue; }

    /** Queues the note at `time` (sample offset in the next block); notes outside 0..127 are dropped. */
    void noteOn (int midiChannel, int note, float velocity, int time, bool alreadyLocked) override;
    void noteOff (int midiChannel, int note, float velocity, int time, bool alreadyLocked) override;
    /** Bend -1..+1, queued under the lock whatever alreadyLocked says. */
    void pitchBend (int midiChannel, float value, int time, bool alreadyLocked) override;
    /** Only controller 64, the sustain pedal (0..1), is queued, under the lock. */
    void controlChange (int midiChannel, int controller, float value, int time, bool alreadyLocked) override;

    int getNumParameters() const noexcept override { return parameterCount; }
    ParameterInfo getParameterInfo (int index) const noexcept override { return makeParameterInfo (index); }
    void parameterChanged (int, ParameterValue) noexcept override {}
    void handleEvent (const SynthEvent& event) noexcept override;

    /** Chorus and master volume on the summed frame, then the changed list is emptied. */
    void postProcess (float* frame) noexcept override;
    /** Rate in Hz: restarts the chorus lines and re-rates every voice, even for the current rate. */
    void setSampleRate (double rate) noexcept override;

    /** 2^(bend x 2 / 12): the pitch factor of the current bend, shared by every voice. */
    float getBendFactor() const noexcept { return bendFactor; }
    /** This frame's parameters and bend as the voices read them. */
    InstrumentFrame frameInputs() const noexcept;
    /** The next noise value for a voice, 0 to 2^31 - 1. */
    uint32_t nextNoise() noexcept { return noise.next(); }

    const float* getBBank() const noexcept { return bBank.data(); }
    const float* getABank() const noexcept { return aBank.data(); }
    const float* getGrainSamples() const noexcept { return grainSamples.get(); }
    const ChorusLine& getLeftChorus() const noexcept { return leftChorus; }
    const ChorusLine& getRightChorus() const noexcept { return rightChorus; }

    /** Where the voices keep their state side by side. */
    VoiceLanes& getVoiceLanes() noexcept { return *lanes; }

    /** Chooses how the voices are rendered (the fastest this processor can run, from construction);
        false, changing nothing, for one it cannot run. Every way gives the same samples. */
    bool setVoiceRendering (VoiceRendering rendering) noexcept;
    VoiceRendering getVoiceRendering() const noexcept { return rendering; }

private:
    using EventHandler = void (*) (InstrumentChannel&, const SynthEvent&) noexcept;

    static void handleNoteOnEvent (InstrumentChannel& channel, const SynthEvent& event) noexcept;
    static void handleNoteOffEvent (InstrumentChannel& channel, const SynthEvent& event) noexcept;
    static void handleSustainEvent (InstrumentChannel& channel, const SynthEvent& event) noexcept;
    static void handlePitchBendEvent (InstrumentChannel& channel, const SynthEvent& event) noexcept;

    void renderVoices (float* frame) noexcept override;
    void renderRun (int count, float* left, float* right) noexcept override;

    // Rendering in the lanes, up to VoiceLanes::maxFrames frames at a time.
    /** After any change of the voice lists: the active voices in list order, in lanes 0 .. count - 1,
        with their windows at the shared position. */
    void gatherActiveLanes() noexcept;
    /** Steps the active voices' envelopes for up to `frames` frames, but not past the frame in
        which the first of them finishes (the voices then change); returns how many frames. */
    int stepEnvelopes (int frames) noexcept;
    /** The frames' noise values, voice by voice in list order within each frame. */
    void drawNoise (int frames) noexcept;
    /** Runs the lane renderer over the active lanes and the frames whose inputs are in frameRun. */
    void renderLaneFrames (int frames) noexcept;
    /** Adds frame n of every active voice into `frame`, in list order. */
    void addVoices (int n, float* frame) const noexcept;
    /** Frees the voices whose envelopes went idle, in list order. */
    void releaseFinishedVoices() noexcept;
    /** The chorus and "Main Volume" on one summed frame. */
    void finishFrame (float* frame) noexcept;
    /** The chorus lines' depth in seconds, from the target of "Chorus". */
    float chorusDepth() const noexcept;
    void queueNote (SynthEventType type, int note, float velocity, int time, bool alreadyLocked);

    VoiceLanesInPlace lanes;  // before the voices, which take their lanes as they are built
    VoiceRendering rendering = fastestVoiceRendering();
    LaneRenderer laneRenderer = laneRendererFor (rendering);
    std::array<InstrumentVoice*, voiceCount> activeVoices{};  // the active list, newest first
    int activeCount = 0;
    uint32_t gatheredAtChange = 0;  // the pool's change count when activeVoices was taken
    bool gathered = false;
    std::array<InstrumentFrame, VoiceLanes::maxFrames> frameRun{};  // each frame's inputs
    std::array<float, bankSize> bBank{};
    std::array<float, bankSize> aBank{};
    std::unique_ptr<float[]> grainSamples;
    ChorusLine leftChorus;
    ChorusLine rightChorus;
    double pitchBendValue = 0.0;  // -1..+1
    float bendFactor = 1.0f;
    std::array<float, EnvelopeTime::count> envelopeDefaults;  // what every voice's envelope starts from
    std::array<EventHandler, 4> eventHandlers{};
    NoiseSource noise;
};
