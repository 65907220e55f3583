#pragma once

namespace brevane {

// Settings of the process's memory allocator, made once at the very start of the process, before
// anything is allocated in numbers (the host program's main, the test programs' main).
//
// glibc serves a block of 128 KiB or more from a mapping of its own, given back to the system
// when the block is freed; but each time it frees such a block it raises that threshold to the
// block's size (up to 32 MiB). After the first pictures are freed (a window's backing store, a
// receipt being rendered, a decoded picture), every later block below their size is carved out
// of the heap, and the heap keeps what was freed below its top: over a day the process held about
// twice the heap it used. Fixing the threshold at its starting value keeps such blocks in their
// own mappings. A threshold given in the environment (MALLOC_MMAP_THRESHOLD_, GLIBC_TUNABLES) is
// left as it is.
void applyAllocatorSettings();

} // namespace brevane
