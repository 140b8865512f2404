#pragma once

// Hands the allocator's free heap back to the system. Large short-lived blocks (a log index
// being built, a device's state report parsed on one thread and dropped on another) leave free
// memory that glibc keeps in its arenas for good; a no-op elsewhere. Called on a worker thread
// after its work, it also gives back the free top of that thread's arena.
class FreeHeap
{
public:
    static void release();
};
