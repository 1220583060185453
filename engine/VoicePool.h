#pragma once

#include <cstdint>
#include <vector>

namespace SynthBase
{

class Voice;

/**
    All voices of a channel on two intrusive doubly linked lists: free, and active (newest first).
    Owns the voices. Audio thread only; moving voices between the lists allocates nothing.
*/
class VoicePool
{
public:
    VoicePool() = default;
    ~VoicePool();

    VoicePool (const VoicePool&) = delete;
    VoicePool& operator= (const VoicePool&) = delete;

    /** Takes ownership and pushes the voice on the head of the free list: the last added is taken first. */
    void addVoice (Voice* voice);

    /**
        Moves a voice to the head of the active list and returns it: the free head, or when none is free
        the oldest released voice, or failing that the oldest voice. A stolen voice is neither stopped
        nor reset. Null only for a pool without voices.
    */
    Voice* takeVoice() noexcept;

    /** Moves an active voice to the head of the free list. */
    void releaseVoice (Voice* voice) noexcept;

    /** Deletes every voice and empties both lists. */
    void deleteVoices() noexcept;

    Voice* getFreeHead() const noexcept { return freeHead; }
    Voice* getActiveHead() const noexcept { return activeHead; }

    /** Every voice in the order added, on either list. */
    const std::vector<Voice*>& getVoices() const noexcept { return voices; }

    /** Counts every change of either list, so that a user can tell when its copy of them is stale. */
    uint32_t getChangeCount() const noexcept { return changeCount; }

private:
    static void pushFront (Voice*& head, Voice* voice) noexcept;
    static void unlink (Voice*& head, Voice* voice) noexcept;

    std::vector<Voice*> voices;
    Voice* freeHead = nullptr;
    Voice* activeHead = nullptr;
    uint32_t changeCount = 0;
};

}  // namespace SynthBase
