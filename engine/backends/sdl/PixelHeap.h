// Where a software rasteriser keeps its textures: in this process's heap
// (private to the SDL backend). On a phone they live in the GPU driver's memory
// and none of this applies; with glibc (a desktop with Mesa) a picture let go
// must also leave the process, or the heap keeps its pages for good.
#pragma once

namespace lum::sdl {

// Large blocks (a picture's pixels) are mapped apart, each handed back to the
// system whole when freed. Called once, before the first texture.
void mapLargeBlocksApart();
// Hands the free pages in the heap back to the system: after textures went.
void returnFreePages();

}  // namespace lum::sdl
