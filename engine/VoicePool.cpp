/*
 * Keeps each voice on the free or the active list, linked through the voice's own pointers, with
 * inFreeList and the change count updated on each move. Voices start free, become active through
 * takeVoice and return through releaseVoice, while the vector keeps owning them throughout.
 */
#include "VoicePool.h"

#include "SynthBase.h"

namespace SynthBase
{

VoicePool::~VoicePool()
{
    deleteVoices();
}

void VoicePool::pushFront (Voice*& head, Voice* voice) noexcept
{
    voice->previous = nullptr;
    voice->next = head;
    if (head != nullptr)
        head->previous = voice;
    head = voice;
}

// The voice must be on the list that `head` starts: without a predecessor it is taken for the
// first, and `head` is overwritten.
void VoicePool::unlink (Voice*& head, Voice* voice) noexcept
{
    if (voice->previous != nullptr)
        voice->previous->next = voice->next;
    else
        head = voice->next;
    if (voice->next != nullptr)
        voice->next->previous = voice->previous;
    voice->next = nullptr;
    voice->previous = nullptr;
}

void VoicePool::addVoice (Voice* voice)
{
    voices.push_back (voice);
    voice->inFreeList = 1;
    pushFront (freeHead, voice);
    ++changeCount;
}

Voice* VoicePool::takeVoice() noexcept
{
    if (freeHead == nullptr)
    {
        Voice* victim = nullptr;
        Voice* tail = nullptr;
        // The list runs newest first, so the last match is the oldest. With C held, B released and
        // A held, B is taken; were B held too, A.
        for (Voice* v = activeHead; v != nullptr; v = v->next)
        {
            if (!v->isHeld())
                victim = v;
            tail = v;
        }
        if (victim == nullptr)
            victim = tail;
        if (victim == nullptr)
            return nullptr;
        unlink (activeHead, victim);
        // Passing through the free list lets the shared path below activate a stolen voice like a
        // free one.
        victim->inFreeList = 1;
        pushFront (freeHead, victim);
    }

    Voice* voice = freeHead;
    unlink (freeHead, voice);
    voice->inFreeList = 0;
    pushFront (activeHead, voice);
    ++changeCount;
    return voice;
}

void VoicePool::releaseVoice (Voice* voice) noexcept
{
    unlink (activeHead, voice);
    voice->inFreeList = 1;
    pushFront (freeHead, voice);
    ++changeCount;
}

void VoicePool::deleteVoices() noexcept
{
    for (Voice* v : voices)
        delete v;
    voices.clear();
    freeHead = nullptr;
    activeHead = nullptr;
    ++changeCount;
}

}  // namespace SynthBase
