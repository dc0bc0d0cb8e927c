/*
 * Takes buffers from the heap or an anonymous mapping by size alone, and gives them back by the
 * same test.
 */
#include "platform/large_memory.h"

#include <sys/mman.h>

#include <cstdlib>

namespace platform {

namespace {

constexpr std::size_t mapped_from = 1 << 20;

}  // namespace

void* take_memory(std::size_t bytes)
{
    // malloc(0) may return nullptr, which would read as failure.
    if (bytes < mapped_from)
        return std::malloc(bytes == 0 ? 1 : bytes);
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return nullptr;
    ::madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

void give_back_memory(void* block, std::size_t bytes)
{
    // Needs the size given to take_memory: a different one could hand a mapping to free.
    if (bytes < mapped_from)
        std::free(block);
    else
        ::munmap(block, bytes);
}

}  // namespace platform
