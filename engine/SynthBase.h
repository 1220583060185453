#pragma once

#include "ParameterBank.h"
#include "ParameterTable.h"
#include "SynthEvent.h"
#include "VoicePool.h"

#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace SynthBase
{

/**
    The engine's queue lock: `lock` true acquires, false releases; `context` is the owner's.
    Must be re-entrant for the thread holding it: pitch bend, sustain and beginBlock re-enter it
    while the host's callback lock is already held.
*/
using LockFunction = void (*) (bool lock, void* context);

class Channel;

/** One sounding note. Built by the concrete channel, owned by its pool, run on the audio thread. */
class Voice
{
public:
    /** Starts at 44100 Hz; `owner` is not owned. */
    explicit Voice (Channel* owner) noexcept : channel (owner) {}
    virtual ~Voice() = default;

    Voice (const Voice&) = delete;
    Voice& operator= (const Voice&) = delete;

    virtual void setParameter (int index, float value) noexcept = 0;
    /** Index 0: the note's frequency in Hz; index 1: the velocity 0..1. */
    virtual void setVoiceParameter (int index, float value) noexcept = 0;
    virtual float getVoiceParameter (int index) const noexcept = 0;
    /** Rate in Hz. */
    virtual void setSampleRate (double rate) noexcept { sampleRate = rate; }
    /** Whether the channel's sustain pedal holds the voice. */
    virtual bool isSustained() const noexcept = 0;
    /** Starts the note; the key counts as down from now on. */
    virtual void startVoice() noexcept = 0;
    /** Releases the note; the key counts as up. */
    virtual void stopVoice() noexcept = 0;
    virtual bool isHeld() const noexcept = 0;
    /** Writes numChannels samples into frame; true once the voice has gone silent for good. */
    virtual bool renderVoice (int numChannels, float* frame) noexcept = 0;

    double getSampleRate() const noexcept { return sampleRate; }
    Channel* getChannel() const noexcept { return channel; }
    /** The MIDI note the voice plays or last played. */
    int getNote() const noexcept { return note; }
    bool isInFreeList() const noexcept { return inFreeList != 0; }
    Voice* getNext() const noexcept { return next; }
    Voice* getPrevious() const noexcept { return previous; }

protected:
    double sampleRate = 44100.0;
    Channel* channel;
    int32_t note = 0;

private:
    friend class VoicePool;
    friend class Channel;

    int32_t inFreeList = 0;
    Voice* next = nullptr;
    Voice* previous = nullptr;
};

/**
    Abstract driver of the engine: a time-stamped event queue filled from any thread, a pool of voices,
    the note map, the sustain pedal and the parameter bank, rendered one frame at a time on the audio
    thread. The concrete channel turns calls into events, carries them out and finishes each frame.
*/
class Channel
{
public:
    static constexpr int queueCapacity = 4096;
    static constexpr int noteCount = 128;
    static constexpr int maxOutputChannels = 2;

    virtual ~Channel();

    Channel (const Channel&) = delete;
    Channel& operator= (const Channel&) = delete;

    /**
        The voice for a note-on: the one already mapped to the note, else a free one, else a stolen one
        (whose previous note is released and unmapped). Null for a note outside 0..127, which has no slot.
    */
    virtual Voice* voiceForNoteOn (int note) noexcept;
    /** Unmaps the note and returns its voice to release, or null if none or if the pedal holds it. */
    virtual Voice* voiceForNoteOff (int note) noexcept;
    /** The n-th held voice of the active list counted from the newest, or null. */
    virtual Voice* getHeldVoice (int n) noexcept;
    /** Stores the pedal value 0..1; at 0.5 or below releases the notes whose keys are up. */
    virtual void setSustain (float value) noexcept;
    virtual float getSustain() const noexcept { return sustainValue; }
    /** 0: polyphonic. */
    virtual int getVoiceMode() const noexcept { return 0; }
    /** Bend -1..+1. */
    virtual double getPitchBend() const noexcept { return 0.0; }

    virtual void noteOn (int midiChannel, int note, float velocity, int time, bool alreadyLocked) = 0;
    virtual void noteOff (int midiChannel, int note, float velocity, int time, bool alreadyLocked) = 0;
    /** value -1..+1; queues through the locking queueEvent. */
    virtual void pitchBend (int midiChannel, float value, int time, bool alreadyLocked) = 0;
    /** value 0..1; queues through the locking queueEvent. */
    virtual void controlChange (int midiChannel, int controller, float value, int time, bool alreadyLocked) = 0;

    /**
        Parses one raw MIDI message at sample offset `time` into noteOn, noteOff, controlChange or
        pitchBend. Note messages for notes 128 to 255 are dropped; other kinds are ignored.
    */
    virtual void handleMidi (uint8_t status, uint8_t data1, uint8_t data2, int time, bool alreadyLocked);

    /** Glides to `normalized` over `seconds`. */
    virtual void setParameterRamped (int index, float normalized, double seconds) noexcept;
    virtual void setParameterImmediate (int index, float normalized) noexcept;
    virtual void setPlainParameterRamped (int index, ParameterValue plain, double seconds) noexcept;
    virtual void setPlainParameterImmediate (int index, ParameterValue plain) noexcept;
    /** The smoothed value when `smoothed`, else the target; normalized. */
    virtual float getParameterNormalized (int index, bool smoothed) const noexcept;
    virtual float getParameterTarget (int index) const noexcept;
    /** The smoothed plain value; hot loops read parameters().plain(index) instead. */
    virtual ParameterValue getParameterPlain (int index) const noexcept;

    virtual int getNumParameters() const noexcept = 0;
    virtual ParameterInfo getParameterInfo (int index) const noexcept = 0;
    /** Change notice with the plain current value; sent from initialise and at each beginBlock. */
    virtual void parameterChanged (int index, ParameterValue plain) noexcept = 0;
    /** Carries out one event at the frame where it is due. */
    virtual void handleEvent (const SynthEvent& event) noexcept = 0;

    /** Appends to the next block's queue; a full queue drops the event. Takes the lock unless alreadyLocked. */
    virtual void queueEvent (const SynthEvent& event, bool alreadyLocked);
    /** Appends under the lock. */
    virtual void queueEvent (const SynthEvent& event);

    /** Finishes the summed frame in place; the base empties the bank's changed list, which overrides must also do. */
    virtual void postProcess (float* frame) noexcept;

    /** Rate in Hz; a new rate puts every parameter on its target at once. Takes no lock. */
    virtual void setSampleRate (double rate) noexcept;

    /**
        Starts an audio block whose first frame has time `blockStart`: sends the change notices and
        takes the queued events, sorted by time with ties in queue order. Undispatched events of the
        previous block are dropped.
    */
    void beginBlock (int blockStart) noexcept;

    /**
        Renders the frame at `time` (blockStart + frame index): ramps, the events due, every active
        voice added into `frame` (which the caller zeroes), then postProcess.
    */
    void renderFrame (int time, float* frame) noexcept
    {
        parameterBank->advanceRamps();
        const int64_t offset = static_cast<int64_t> (time) - blockStart;
        if (offset == nextEventOffset)
            dispatchDueEvents (offset);

        renderVoices (frame);
        postProcess (frame);
    }

    /**
        Renders `count` frames from `time` on (blockStart + frame index) exactly as `count` calls of
        renderFrame would, each on a zeroed frame, writing each frame's two samples to left[i] and
        right[i]. Between two due events a concrete channel may render the frames together.
    */
    void renderFrames (int time, int count, float* left, float* right) noexcept;

    double getSampleRate() const noexcept { return sampleRate; }
    int getNumOutputChannels() const noexcept { return numOutputChannels; }

    /** The bank, for cheap reads of the smoothed values. Valid once initialise has run. */
    const ParameterBank& parameters() const noexcept { return *parameterBank; }

    const VoicePool& getVoicePool() const noexcept { return voicePool; }

    /** The voice mapped to a note, or null (also for a note outside 0..127). */
    Voice* getVoiceForNote (int note) const noexcept
    {
        return isValidNote (note) ? voiceForNote[static_cast<size_t> (note)] : nullptr;
    }

    /** Events waiting for the next beginBlock. */
    int getQueuedCount() const noexcept { return queuedCount.load (std::memory_order_relaxed); }

    static bool isValidNote (int note) noexcept { return note >= 0 && note < noteCount; }

protected:
    /** Stores the rate (Hz) and the lock; the derived constructor then builds its voices and calls initialise. */
    Channel (LockFunction queueLock, void* queueLockContext, double rate) noexcept;

    /**
        Adds every active voice's frame into `frame`, from the newest voice to the oldest, and returns
        the voices that finished to the free list. A concrete channel may render its voices in stages
        as long as it adds them in this order.
    */
    virtual void renderVoices (float* frame) noexcept
    {
        for (Voice* v = voicePool.getActiveHead(); v != nullptr;)
        {
            Voice* const following = v->next;
            float scratch[maxOutputChannels] = {};
            const bool finished = v->renderVoice (numOutputChannels, scratch);
            for (int c = 0; c < numOutputChannels; ++c)
                frame[c] += scratch[c];
            if (finished)
                voicePool.releaseVoice (v);
            v = following;
        }
    }

    /**
        Renders `count` frames of renderFrames in which no event falls due after the first: that
        frame's ramps are advanced and its events dispatched already, and each further frame
        advances the ramps itself (advanceRamps). The default renders them one by one, as
        renderFrame does.
    */
    virtual void renderRun (int count, float* left, float* right) noexcept;

    /** One sample of every running parameter ramp; false when no value could have changed. */
    bool advanceRamps() noexcept { return parameterBank->advanceRamps(); }

    /** Moves a voice that finished from the active list to the head of the free list. */
    void releaseFinishedVoice (Voice* voice) noexcept { voicePool.releaseVoice (voice); }

    /** Takes ownership of the voices and builds the bank from the parameter table. Called once. */
    void initialise (const std::vector<Voice*>& voices);

private:
    Voice*& slotForNote (int note) noexcept { return voiceForNote[static_cast<size_t> (note)]; }
    void acquireQueueLock() noexcept;
    void releaseQueueLock() noexcept;
    void dispatchDueEvents (int64_t offset) noexcept;
    void updateNextEventOffset() noexcept;

    // Outside the range of any event time: the dispatch check fails without looking at the count.
    static constexpr int64_t noEventDue = INT64_MIN;

    std::array<SynthEvent, queueCapacity> queue{};
    std::array<SynthEvent, queueCapacity> processing{};
    // Written under the lock; also read without it in beginBlock to skip the lock for an empty queue.
    std::atomic<int32_t> queuedCount{ 0 };
    int32_t processCount = 0;
    int32_t processIndex = 0;
    int32_t blockStart = 0;
    int64_t nextEventOffset = noEventDue;
    VoicePool voicePool;
    double sampleRate;
    int32_t numOutputChannels = maxOutputChannels;
    std::array<Voice*, noteCount> voiceForNote{};
    std::unique_ptr<ParameterBank> parameterBank;
    float sustainValue = 0.0f;
    void* lockContext;
    LockFunction lockFunction;
};

}  // namespace SynthBase
