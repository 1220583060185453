#include "HeapUse.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' runtimes provide it; g++ ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

long long heapInUse()
{
    // A sanitizer's allocator serves every allocation: the C library's arenas see none of them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return static_cast<long long> (__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long long> (mallinfo2().uordblks);
#endif
}
