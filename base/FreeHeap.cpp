#include "FreeHeap.h"

#include <cstdlib> // defines __GLIBC__ where glibc is the C library

#ifdef __GLIBC__
#include <malloc.h>
#endif

void FreeHeap::release()
{
#ifdef __GLIBC__
    malloc_trim(0);
    // malloc_trim gives back the free pages inside every arena but not the free top of a
    // thread's own arena: that goes back only at a free of 64 kB or more that leaves more there
    // than the trim threshold, which glibc raises to twice the largest mapped block freed so far
    // (up to 64 MB; a log index's read of 100,000 series kept 14 MB so). With glibc's default
    // threshold from now on, such a free hands it back: one here for the calling thread's arena.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    void *volatile block = std::malloc(96 * 1024); // below the mapping threshold: from the arena
    std::free(block);
#endif
}
