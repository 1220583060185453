#pragma once

/** Bytes the allocator has handed out and not had back, in every arena.
    Freed small blocks that a thread's cache keeps count as in use, so two readings differ by
    some kilobytes with nothing leaked: compare a growth with what a leak would hold, never
    with zero. */
long long heapInUse();
