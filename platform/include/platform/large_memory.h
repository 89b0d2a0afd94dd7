#pragma once
// Large buffers: advice to the operating system, and blocks of memory of their own. [thread-safe]

#include <cstddef>

namespace platform {

// Asks that the whole large pages inside [begin, begin + size) be backed by large pages when first touched (Linux
// transparent huge pages), so that filling a buffer of many megabytes (a long project's state) takes a few page
// faults instead of one per 4 KB. Only advice: nothing changes where the system does not offer it, and buffers below
// 32 MB are left alone (the allocator may hand their memory on to other allocations once they are freed).
void PreferLargePages(void* begin, std::size_t size) noexcept;

// A block of memory of its own for a large array (a long project's work log), resized from `oldSize` to `newSize`
// bytes: a new block when `block` is null, freed when `newSize` is 0 (the result is then null). On Linux it is a
// mapping of its own, which grows and shrinks by moving its pages, never by copying them, and whose memory goes back
// to the system as soon as it is freed or shrunk, whatever the allocator keeps for itself; elsewhere it is the C
// library's realloc. Null when memory is exhausted; the block then stays as it was.
void* ResizeOwnBlock(void* block, std::size_t oldSize, std::size_t newSize) noexcept;

}  // namespace platform
