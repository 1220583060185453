#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/**
    Counts, on the one thread that has armed it, every heap call (the global operator new and delete
    in all their forms, malloc, calloc, realloc, free, posix_memalign, aligned_alloc) and every lock
    call (pthread mutex lock, trylock and unlock, read-write locks, condition waits, semaphore waits),
    and records the address of each mutex locked.

    The C library calls are counted through the linker's --wrap for every call from our code and the
    statically linked JUCE and engine (see tests/CMakeLists.txt); operator new and delete are replaced
    for the whole process. Other threads and the unarmed thread are not counted.
*/
class AudioThreadProbe
{
public:
    static constexpr size_t maximumRecordedLocks = 4096;

    struct Counts
    {
        int64_t allocations = 0;
        int64_t releases = 0;
        int64_t mutexLocks = 0;
        int64_t mutexUnlocks = 0;
        int64_t otherWaits = 0;
    };

    /** Counts from now on, on the calling thread, starting from zero. */
    static void arm() noexcept;
    /** Stops counting; the counts stay readable. */
    static void disarm() noexcept;
    static bool isArmed() noexcept;

    static Counts counts() noexcept;

    /** The mutexes locked while armed, in order (the first maximumRecordedLocks of them). */
    static size_t recordedLockCount() noexcept;
    static const void* recordedLock (size_t index) noexcept;

    // Called by the replaced and wrapped functions.
    static void countAllocation() noexcept;
    static void countRelease() noexcept;
    static void countMutexLock (const void* mutex) noexcept;
    static void countMutexUnlock() noexcept;
    static void countOtherWait() noexcept;
};

/** Arms the probe for its scope. */
class ScopedAudioThreadProbe
{
public:
    ScopedAudioThreadProbe() noexcept { AudioThreadProbe::arm(); }
    ~ScopedAudioThreadProbe() { AudioThreadProbe::disarm(); }
    ScopedAudioThreadProbe (const ScopedAudioThreadProbe&) = delete;
    ScopedAudioThreadProbe& operator= (const ScopedAudioThreadProbe&) = delete;
};
