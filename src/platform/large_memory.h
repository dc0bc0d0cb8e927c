// Memory for large buffers of bytes: blocks of a mebibyte and more are mapped from the
// system on their own, in huge pages where it gives them, so that filling one faults a
// page every 2 MiB rather than every 4 KiB, and giving it back is one unmap. Smaller
// ones come from the heap. The bytes are not cleared.
#pragma once
#include <cstddef>

namespace platform {

// nullptr when the memory can't be had.
void* take_memory(std::size_t bytes);
void give_back_memory(void* block, std::size_t bytes);

}  // namespace platform
