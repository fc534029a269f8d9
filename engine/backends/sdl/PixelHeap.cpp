#include "engine/backends/sdl/PixelHeap.h"

#include <cstdlib>  // says whether this is glibc
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace lum::sdl {

// glibc raises its threshold for mapping a block apart to the size of the
// last such block freed, so after the first picture let go every later one
// (3 MB for a full-screen background) comes from the heap's top and stays
// there. A fixed threshold keeps them mapped apart.
constexpr int kMappedBlockBytes = 128 * 1024;

void mapLargeBlocksApart()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
#endif
}

void returnFreePages()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace lum::sdl
