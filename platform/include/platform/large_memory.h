#pragma once
// Advice to the operating system about large buffers. [thread-safe]

#include <cstddef>

namespace platform {

// Asks that the whole large pages inside [begin, begin + size) be backed by large pages when first touched (Linux
// transparent huge pages), so that filling a buffer of many megabytes (a long project's state) takes a few page
// faults instead of one per 4 KB. Only advice: nothing changes where the system does not offer it, and buffers below
// 32 MB are left alone (the allocator may hand their memory on to other allocations once they are freed).
void PreferLargePages(void* begin, std::size_t size) noexcept;

}  // namespace platform
