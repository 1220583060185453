/*
 * Turns time-stamped events into sound, one frame after another. MIDI bytes are decoded into calls
 * on the concrete channel; queueEvent collects events under the lock, beginBlock sorts them into a
 * second array, and renderFrames passes each to handleEvent at the frame whose offset equals its
 * time. Note allocation, stealing and the pedal share the note map and the pool's active list: a
 * held voice whose note has no map entry is one whose key is already up. initialise has to run
 * before parameters are used or blocks rendered, and beginBlock before the frames of its block.
 */
#include "SynthBase.h"

#include <algorithm>

namespace SynthBase
{

namespace
{

// Runs this short are insertion-sorted before merging.
constexpr int sortRunLength = 16;

// Shifts later events right until the slot is found. The strict comparison stops at an equal time,
// so simultaneous events keep their order.
void insertionSortByTime (SynthEvent* events, int count) noexcept
{
    for (int i = 1; i < count; ++i)
    {
        const SynthEvent event = events[i];
        int j = i;
        while (j > 0 && events[j - 1].time > event.time)
        {
            events[j] = events[j - 1];
            --j;
        }
        events[j] = event;
    }
}

void mergeRunsByTime (const SynthEvent* from, SynthEvent* to, int count, int width) noexcept
{
    for (int low = 0; low < count; low += 2 * width)
    {
        // Both ends are clamped to count: with 40 events and width 16, the run 32..39 meets an
        // empty right run and is simply copied across.
        const int middle = std::min (low + width, count);
        const int high = std::min (low + 2 * width, count);
        int a = low;
        int b = middle;
        int out = low;
        // Ties take the left run first, which keeps events of equal time in queue order.
        while (a < middle && b < high)
            to[out++] = from[b].time < from[a].time ? from[b++] : from[a++];
        while (a < middle)
            to[out++] = from[a++];
        while (b < high)
            to[out++] = from[b++];
    }
}

// Stable sort on time that uses `events` as scratch and leaves the result in `destination`;
// a host's order of simultaneous events (a key's note-off before its note-on) matters.
void sortEventsByTime (SynthEvent* events, SynthEvent* destination, int count) noexcept
{
    for (int low = 0; low < count; low += sortRunLength)
        insertionSortByTime (events + low, std::min (sortRunLength, count - low));

    // The two arrays swap roles after each pass. 20 events need one pass and end in destination;
    // 40 need two (widths 16 and 32) and end back in events, as do 16 or fewer with no pass, hence
    // the final copy.
    SynthEvent* from = events;
    SynthEvent* to = destination;
    for (int width = sortRunLength; width < count; width *= 2)
    {
        mergeRunsByTime (from, to, count, width);
        std::swap (from, to);
    }
    if (from != destination)
        std::copy (from, from + count, destination);
}

}  // namespace

Channel::Channel (LockFunction queueLock, void* queueLockContext, double rate) noexcept
    : sampleRate (rate), lockContext (queueLockContext), lockFunction (queueLock)
{
}

Channel::~Channel()
{
    // The bank goes before the voices, so a voice's destructor must not read parameters through
    // its channel.
    parameterBank.reset();
    voicePool.deleteVoices();
}

// Calls virtual functions of the concrete channel, so it belongs in the derived constructor's
// body, where they resolve to that class. The bank is still null when setSampleRate runs, so an
// override must not read parameters there.
void Channel::initialise (const std::vector<Voice*>& voices)
{
    sustainValue = 0.0f;
    parameterBank.reset();
    voiceForNote.fill (nullptr);
    queuedCount.store (0, std::memory_order_relaxed);
    processCount = 0;
    processIndex = 0;
    blockStart = 0;
    nextEventOffset = noEventDue;

    // The base ignores the unchanged rate; an override still prepares its own state.
    setSampleRate (sampleRate);

    numOutputChannels = maxOutputChannels;
    for (Voice* v : voices)
        voicePool.addVoice (v);

    const int numParameters = getNumParameters();
    // A negative parameter count gives an empty bank instead of wrapping to a huge unsigned size.
    parameterBank = std::make_unique<ParameterBank> (static_cast<uint32_t> (std::max (numParameters, 0)),
                                                     static_cast<float> (sampleRate));
    for (int i = 0; i < getNumParameters(); ++i)
    {
        // Each notice goes out while higher indexes are still undefined, so parameterChanged must
        // not read those here.
        parameterBank->define (i, getParameterInfo (i));
        parameterChanged (i, parameterBank->plain (i));
    }
}

// ---- Note allocation ----

Voice* Channel::voiceForNoteOn (int note) noexcept
{
    if (!isValidNote (note))
        return nullptr;

    Voice* head = voicePool.getActiveHead();
    // In mode 1 a held newest voice is moved rather than a second one taken: after 60 then 64,
    // slot 60 is empty and slot 64 has the voice, so the later note-off for 60 finds nothing to
    // release.
    if (getVoiceMode() == 1 && head != nullptr && head->isHeld())
    {
        if (isValidNote (head->note))
            slotForNote (head->note) = nullptr;
        head->note = note;
        slotForNote (note) = head;
        return head;
    }

    // A note released under the pedal is no longer mapped, so striking it again passes this test
    // and takes a further voice; setSustain later stops the older one.
    if (Voice* mapped = slotForNote (note))
        return mapped;

    // Has to be read before takeVoice, which may use up the last free voice.
    const bool stealing = voicePool.getFreeHead() == nullptr;
    Voice* v = voicePool.takeVoice();
    if (v == nullptr)
        return nullptr;
    slotForNote (note) = v;

    // v->note still names the stolen voice's old note. If that equals the new note, the clean-up
    // is skipped, since it would erase the map entry just written.
    if (stealing && v->note != note && v->isHeld())
    {
        Voice* previousOwner = getVoiceForNote (v->note);
        if (previousOwner != nullptr && previousOwner->isHeld())
            previousOwner->stopVoice();
        if (v->isSustained())
            v->stopVoice();
        if (isValidNote (v->note))
            slotForNote (v->note) = nullptr;
    }

    v->note = note;
    return v;
}

Voice* Channel::voiceForNoteOff (int note) noexcept
{
    if (!isValidNote (note))
        return nullptr;

    Voice* v = slotForNote (note);
    // Cleared even when the pedal keeps the voice: the empty slot is how setSustain recognises a
    // key that has gone up.
    slotForNote (note) = nullptr;
    // Under the pedal the voice keeps sounding, still held but no longer mapped.
    if (v != nullptr && v->isSustained())
        return nullptr;
    return v;
}

// Counts from 0; a negative n, or one past the last held voice, walks the whole list and gives
// null.
Voice* Channel::getHeldVoice (int n) noexcept
{
    int count = 0;
    for (Voice* v = voicePool.getActiveHead(); v != nullptr; v = v->next)
    {
        if (!v->isHeld())
            continue;
        if (count == n)
            return v;
        ++count;
    }
    return nullptr;
}

void Channel::setSustain (float value) noexcept
{
    sustainValue = value;
    // NaN counts as pedal down, like any value above 0.5.
    if (!(value <= 0.5f))
        return;

    // Every pass, not only when the pedal goes up; each voice is tested when the walk reaches it.
    for (Voice* v = voicePool.getActiveHead(); v != nullptr; v = v->next)
    {
        // The walk runs from newest to oldest, so of two held voices on one note the newer stops
        // the older, which is then skipped here instead of stopping the newer in turn.
        if (!v->isHeld())
            continue;
        if (getVoiceForNote (v->note) == nullptr)
        {
            // Its key went up while the pedal was down.
            v->stopVoice();
        }
        else
        {
            // Older voices of a note struck again under the pedal.
            for (Voice* w = voicePool.getActiveHead(); w != nullptr; w = w->next)
                if (w != v && w->note == v->note)
                    w->stopVoice();
        }
    }
}

// ---- MIDI ----

void Channel::handleMidi (uint8_t status, uint8_t data1, uint8_t data2, int time, bool alreadyLocked)
{
    // Status 0x91 splits into kind 9 and channel 1; a data2 of 127 scales to exactly 1.
    const int kind = status >> 4;
    const int midiChannel = status & 0x0F;
    const float value = static_cast<float> (data2) / 127.0f;

    switch (kind)
    {
        case 0x8:
        case 0x9:
            // Data bytes arrive unmasked; a note above 127 has no slot anywhere in the engine.
            if (!isValidNote (data1))
                return;
            // By MIDI convention a note-on with velocity 0 is a note-off. It carries no release
            // velocity, so 1.0 is passed.
            if (kind == 0x8)
                noteOff (midiChannel, data1, value, time, alreadyLocked);
            else if (data2 == 0)
                noteOff (midiChannel, data1, 1.0f, time, alreadyLocked);
            else
                noteOn (midiChannel, data1, value, time, alreadyLocked);
            break;
        case 0xB:
            controlChange (midiChannel, data1, value, time, alreadyLocked);
            break;
        // data2 supplies the upper seven bits: 0x7F, 0x7F makes 16383 and so +1, while two zero
        // bytes make -1. Bytes above 127 would go beyond +1.
        case 0xE:
            // The centre (0x00, 0x40) lands at +0.000061, not 0.
            pitchBend (midiChannel, static_cast<float> ((data2 << 7) + data1) / 16383.0f * 2.0f - 1.0f, time,
                       alreadyLocked);
            break;
        default:
            break;
    }
}

// ---- Parameters ----

void Channel::setParameterRamped (int index, float normalized, double seconds) noexcept
{
    parameterBank->setRamped (index, normalized, static_cast<float> (seconds));
}

void Channel::setParameterImmediate (int index, float normalized) noexcept
{
    parameterBank->setImmediate (index, normalized);
}

void Channel::setPlainParameterRamped (int index, ParameterValue plain, double seconds) noexcept
{
    // Goes through the virtual normalized setter, so an override of that one also sees plain
    // values.
    setParameterRamped (index, parameterBank->entry (index).normalize (plain), seconds);
}

void Channel::setPlainParameterImmediate (int index, ParameterValue plain) noexcept
{
    setParameterImmediate (index, parameterBank->entry (index).normalize (plain));
}

float Channel::getParameterNormalized (int index, bool smoothed) const noexcept
{
    if (smoothed)
        return parameterBank->entry (index).normalize (getParameterPlain (index));
    return getParameterTarget (index);
}

float Channel::getParameterTarget (int index) const noexcept
{
    return parameterBank->target (index);
}

ParameterValue Channel::getParameterPlain (int index) const noexcept
{
    return parameterBank->plain (index);
}

// ---- Queue and rendering ----

void Channel::acquireQueueLock() noexcept
{
    // Without a lock function nothing guards the queue, and the owner must keep queueing and
    // beginBlock from overlapping.
    if (lockFunction != nullptr)
        lockFunction (true, lockContext);
}

void Channel::releaseQueueLock() noexcept
{
    if (lockFunction != nullptr)
        lockFunction (false, lockContext);
}

void Channel::queueEvent (const SynthEvent& event, bool alreadyLocked)
{
    if (!alreadyLocked)
        acquireQueueLock();
    // Relaxed order is enough because the lock, taken here or already held by the caller, covers
    // both the count and the slot written.
    const int32_t count = queuedCount.load (std::memory_order_relaxed);
    if (count < queueCapacity)
    {
        queue[static_cast<size_t> (count)] = event;
        queuedCount.store (count + 1, std::memory_order_relaxed);
    }
    if (!alreadyLocked)
        releaseQueueLock();
}

void Channel::queueEvent (const SynthEvent& event)
{
    queueEvent (event, false);
}

// Runs once per frame, so the next beginBlock finds only the changes marked after the last
// rendered frame.
void Channel::postProcess (float*) noexcept
{
    parameterBank->clearChanged();
}

void Channel::setSampleRate (double rate) noexcept
{
    // An unchanged rate leaves running ramps alone. The voices hold their own rate, which this
    // base does not update.
    if (rate == sampleRate)
        return;
    sampleRate = rate;
    if (parameterBank != nullptr)
        parameterBank->setSampleRate (static_cast<float> (rate));
}

void Channel::beginBlock (int newBlockStart) noexcept
{
    const ParameterBank::IndexList changed = parameterBank->takeChanged();
    for (uint32_t n = 0; n < changed.count; ++n)
        parameterChanged (changed.indexes[n], parameterBank->plain (changed.indexes[n]));

    blockStart = newBlockStart;

    // An event added just after this unlocked look stays queued for the next beginBlock, and its
    // time then counts from that block's start.
    if (queuedCount.load (std::memory_order_relaxed) > 0)
    {
        acquireQueueLock();
        const int32_t count = queuedCount.load (std::memory_order_relaxed);
        // Sorting stays inside the lock because it uses the queue itself as scratch space.
        sortEventsByTime (queue.data(), processing.data(), count);
        processCount = count;
        queuedCount.store (0, std::memory_order_relaxed);
        releaseQueueLock();
    }
    else
    {
        processCount = 0;
    }
    processIndex = 0;
    updateNextEventOffset();
}

void Channel::renderFrames (int time, int count, float* left, float* right) noexcept
{
    for (int i = 0; i < count;)
    {
        parameterBank->advanceRamps();
        const int64_t offset = static_cast<int64_t> (time) + i - blockStart;
        // Dispatch needs an exact match, so the frames of a block must be rendered in order and
        // without gaps.
        if (offset == nextEventOffset)
            dispatchDueEvents (offset);

        // The frames up to the next due event render together; an event that can no longer fall
        // due (before this frame) holds nothing up.
        int run = count - i;
        // With 64 frames from offset 0 and events at 10 and 30, the runs are 10, 20 and 34 frames
        // long.
        if (nextEventOffset != noEventDue && nextEventOffset > offset && nextEventOffset - offset < run)
            run = static_cast<int> (nextEventOffset - offset);
        renderRun (run, left + i, right + i);
        i += run;
    }
}

void Channel::renderRun (int count, float* left, float* right) noexcept
{
    for (int n = 0; n < count; ++n)
    {
        // The caller has already advanced the ramps for the first frame; doing it again would make
        // them run ahead by one sample per run.
        if (n > 0)
            parameterBank->advanceRamps();
        // Zeroed for each frame, because the voices add into it.
        float frame[maxOutputChannels] = {};
        renderVoices (frame);
        postProcess (frame);
        left[n] = frame[0];
        right[n] = frame[1];
    }
}

void Channel::updateNextEventOffset() noexcept
{
    nextEventOffset = processIndex < processCount ? processing[static_cast<size_t> (processIndex)].time : noEventDue;
}

void Channel::dispatchDueEvents (int64_t offset) noexcept
{
    // Sends out everything due at this offset before the frame is rendered: with times 10, 10 and
    // 25, offset 10 handles two events and leaves 25 as the next.
    while (processIndex < processCount && processing[static_cast<size_t> (processIndex)].time == offset)
    {
        handleEvent (processing[static_cast<size_t> (processIndex)]);
        ++processIndex;
    }
    updateNextEventOffset();
}

}  // namespace SynthBase
