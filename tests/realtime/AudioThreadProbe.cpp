/*
 * Counts the memory and locking calls that one thread makes between arm and disarm. Linker
 * wrappers around C library functions and replacements for the global new and delete report to the
 * counters, then go on to the real function. Both are in force for the whole process, but a
 * thread-local flag makes them count only on the thread that armed the probe. The counters
 * themselves are shared, so one thread at a time may be armed, and the results stay readable after
 * disarm.
 */
#include "AudioThreadProbe.h"

#include <pthread.h>
#include <semaphore.h>

#include <cstdlib>
#include <new>

namespace
{
// Touched only by the armed thread while armed: the counting itself must neither allocate nor lock.
thread_local bool armedHere = false;
AudioThreadProbe::Counts current;
// Fixed storage, since a container that grows would allocate in the middle of counting.
std::array<const void*, AudioThreadProbe::maximumRecordedLocks> locks{};
size_t lockCount = 0;
}  // namespace

void AudioThreadProbe::arm() noexcept
{
    // The counters are reset before the flag is set. Old addresses stay in the array, but a lock
    // count of zero puts them out of reach.
    current = {};
    lockCount = 0;
    armedHere = true;
}

void AudioThreadProbe::disarm() noexcept
{
    // Only the flag changes, so counts and recorded locks can be read until the next arm.
    armedHere = false;
}
bool AudioThreadProbe::isArmed() noexcept
{
    return armedHere;
}
AudioThreadProbe::Counts AudioThreadProbe::counts() noexcept
{
    return current;
}
size_t AudioThreadProbe::recordedLockCount() noexcept
{
    return lockCount;
}
const void* AudioThreadProbe::recordedLock (size_t index) noexcept
{
    // An index at or past the count gives null, even where the array still holds an address from
    // an earlier run.
    return index < lockCount ? locks[index] : nullptr;
}

void AudioThreadProbe::countAllocation() noexcept
{
    if (armedHere)
        ++current.allocations;
}

void AudioThreadProbe::countRelease() noexcept
{
    if (armedHere)
        ++current.releases;
}

void AudioThreadProbe::countMutexLock (const void* mutex) noexcept
{
    if (!armedHere)
        return;
    // Every lock is counted, but addresses are recorded only while there is room. With a full
    // array the count goes on rising and the recorded number stays put.
    ++current.mutexLocks;
    if (lockCount < locks.size())
        locks[lockCount++] = mutex;
}

void AudioThreadProbe::countMutexUnlock() noexcept
{
    if (armedHere)
        ++current.mutexUnlocks;
}

void AudioThreadProbe::countOtherWait() noexcept
{
    // Covers the waits that are not plain mutex locks: read-write locks, condition variables and
    // semaphores.
    if (armedHere)
        ++current.otherWaits;
}

// ---- The C library, through -Wl,--wrap=<name> ----

extern "C"
{
    // With --wrap=malloc the linker sends calls to malloc to __wrap_malloc and resolves
    // __real_malloc to the library's own function. Each name here needs its own option, or its
    // __real_ symbol stays unresolved. C linkage keeps the names as the linker expects them.
    void* __real_malloc (size_t size);
    void* __real_calloc (size_t count, size_t size);
    void* __real_realloc (void* pointer, size_t size);
    void __real_free (void* pointer);
    int __real_posix_memalign (void** pointer, size_t alignment, size_t size);
    void* __real_aligned_alloc (size_t alignment, size_t size);
    int __real_pthread_mutex_lock (pthread_mutex_t* mutex);
    int __real_pthread_mutex_trylock (pthread_mutex_t* mutex);
    int __real_pthread_mutex_unlock (pthread_mutex_t* mutex);
    int __real_pthread_rwlock_rdlock (pthread_rwlock_t* lock);
    int __real_pthread_rwlock_wrlock (pthread_rwlock_t* lock);
    int __real_pthread_cond_wait (pthread_cond_t* condition, pthread_mutex_t* mutex);
    int __real_pthread_cond_timedwait (pthread_cond_t* condition, pthread_mutex_t* mutex, const struct timespec* until);
    int __real_sem_wait (sem_t* semaphore);

    void* __wrap_malloc (size_t size);
    void* __wrap_calloc (size_t count, size_t size);
    void* __wrap_realloc (void* pointer, size_t size);
    void __wrap_free (void* pointer);
    int __wrap_posix_memalign (void** pointer, size_t alignment, size_t size);
    void* __wrap_aligned_alloc (size_t alignment, size_t size);
    int __wrap_pthread_mutex_lock (pthread_mutex_t* mutex);
    int __wrap_pthread_mutex_trylock (pthread_mutex_t* mutex);
    int __wrap_pthread_mutex_unlock (pthread_mutex_t* mutex);
    int __wrap_pthread_rwlock_rdlock (pthread_rwlock_t* lock);
    int __wrap_pthread_rwlock_wrlock (pthread_rwlock_t* lock);
    int __wrap_pthread_cond_wait (pthread_cond_t* condition, pthread_mutex_t* mutex);
    int __wrap_pthread_cond_timedwait (pthread_cond_t* condition, pthread_mutex_t* mutex, const struct timespec* until);
    int __wrap_sem_wait (sem_t* semaphore);

    void* __wrap_malloc (size_t size)
    {
        AudioThreadProbe::countAllocation();
        return __real_malloc (size);
    }

    void* __wrap_calloc (size_t count, size_t size)
    {
        AudioThreadProbe::countAllocation();
        return __real_calloc (count, size);
    }

    void* __wrap_realloc (void* pointer, size_t size)
    {
        // Counted as one allocation whatever happens to the block, whether it grows, shrinks or
        // moves; no release is counted for the old one.
        AudioThreadProbe::countAllocation();
        return __real_realloc (pointer, size);
    }

    void __wrap_free (void* pointer)
    {
        // Freeing null releases nothing, so it is passed on without being counted.
        if (pointer != nullptr)
            AudioThreadProbe::countRelease();
        __real_free (pointer);
    }

    int __wrap_posix_memalign (void** pointer, size_t alignment, size_t size)
    {
        // Counted before the outcome is known, so a failed request counts as well.
        AudioThreadProbe::countAllocation();
        return __real_posix_memalign (pointer, alignment, size);
    }

    void* __wrap_aligned_alloc (size_t alignment, size_t size)
    {
        AudioThreadProbe::countAllocation();
        return __real_aligned_alloc (alignment, size);
    }

    int __wrap_pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        // Counted before the call, so the address is on record even while the thread is still
        // waiting for the mutex.
        AudioThreadProbe::countMutexLock (mutex);
        return __real_pthread_mutex_lock (mutex);
    }

    int __wrap_pthread_mutex_trylock (pthread_mutex_t* mutex)
    {
        // An attempt counts as a lock even if the mutex turns out to be taken. Locks can therefore
        // outnumber unlocks without a mutex being left locked.
        AudioThreadProbe::countMutexLock (mutex);
        return __real_pthread_mutex_trylock (mutex);
    }

    int __wrap_pthread_mutex_unlock (pthread_mutex_t* mutex)
    {
        AudioThreadProbe::countMutexUnlock();
        return __real_pthread_mutex_unlock (mutex);
    }

    int __wrap_pthread_rwlock_rdlock (pthread_rwlock_t* lock)
    {
        AudioThreadProbe::countOtherWait();
        return __real_pthread_rwlock_rdlock (lock);
    }

    int __wrap_pthread_rwlock_wrlock (pthread_rwlock_t* lock)
    {
        AudioThreadProbe::countOtherWait();
        return __real_pthread_rwlock_wrlock (lock);
    }

    int __wrap_pthread_cond_wait (pthread_cond_t* condition, pthread_mutex_t* mutex)
    {
        // The mutex that the wait gives up and takes back is not counted here; the call adds one
        // wait only.
        AudioThreadProbe::countOtherWait();
        return __real_pthread_cond_wait (condition, mutex);
    }

    int __wrap_pthread_cond_timedwait (pthread_cond_t* condition, pthread_mutex_t* mutex, const struct timespec* until)
    {
        AudioThreadProbe::countOtherWait();
        return __real_pthread_cond_timedwait (condition, mutex, until);
    }

    int __wrap_sem_wait (sem_t* semaphore)
    {
        AudioThreadProbe::countOtherWait();
        return __real_sem_wait (semaphore);
    }
}  // extern "C"

// ---- The global operator new and delete, replaced for the whole process ----

namespace
{
// Shared by the ordinary forms of new. It calls __real_malloc, because plain malloc would lead to
// the wrapper and count the allocation twice.
void* allocate (size_t size)
{
    AudioThreadProbe::countAllocation();
    // malloc may return null for zero bytes, which would look like a failure here, while new must
    // return a usable pointer. One byte is requested instead.
    if (void* p = __real_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (size_t size, std::align_val_t alignment)
{
    AudioThreadProbe::countAllocation();
    void* p = nullptr;
    // posix_memalign reports failure through its result. Its memory is given back with free, so
    // release serves aligned and ordinary blocks alike.
    if (__real_posix_memalign (&p, static_cast<size_t> (alignment), size == 0 ? 1 : size) == 0)
        return p;
    throw std::bad_alloc();
}

// The counterpart for every form of delete. Null is neither counted nor passed on, and __real_free
// avoids a second count in the free wrapper.
void release (void* pointer) noexcept
{
    if (pointer == nullptr)
        return;
    AudioThreadProbe::countRelease();
    __real_free (pointer);
}
}  // namespace

// All forms of new and delete are replaced together, so that each block comes from and returns to
// the same C allocator and is counted once.
void* operator new (size_t size)
{
    return allocate (size);
}
void* operator new[] (size_t size)
{
    return allocate (size);
}
void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    // The exception must be caught here: leaving a noexcept function, it would end the program
    // instead of giving the caller null.
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new (size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}
void* operator new[] (size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}
void* operator new (size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    // As in the ordinary form, a failed aligned request becomes null.
    try
    {
        return allocateAligned (size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try
    {
        return allocateAligned (size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}

void operator delete (void* pointer) noexcept
{
    release (pointer);
}
void operator delete[] (void* pointer) noexcept
{
    release (pointer);
}
// The size is not needed, as free finds the extent of the block itself.
void operator delete (void* pointer, size_t) noexcept
{
    release (pointer);
}
void operator delete[] (void* pointer, size_t) noexcept
{
    release (pointer);
}
// The language calls this form when a constructor throws after a nothrow new, so that memory is
// counted as released too.
void operator delete (void* pointer, const std::nothrow_t&) noexcept
{
    release (pointer);
}
void operator delete[] (void* pointer, const std::nothrow_t&) noexcept
{
    release (pointer);
}
// The alignment can be ignored, because posix_memalign blocks go back through free like any
// others.
void operator delete (void* pointer, std::align_val_t) noexcept
{
    release (pointer);
}
void operator delete[] (void* pointer, std::align_val_t) noexcept
{
    release (pointer);
}
void operator delete (void* pointer, size_t, std::align_val_t) noexcept
{
    release (pointer);
}
void operator delete[] (void* pointer, size_t, std::align_val_t) noexcept
{
    release (pointer);
}
void operator delete (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    release (pointer);
}
void operator delete[] (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    release (pointer);
}
