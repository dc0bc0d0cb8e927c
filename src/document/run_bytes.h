// The bytes a pending run and its step hold.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "platform/large_memory.h"

// The bytes of runs: in memory of their own for the large ones, and not cleared when
// made, as every byte is written before it is read.
template <class T>
struct RunAllocator {
    using value_type = T;
    RunAllocator() = default;
    template <class U>
    RunAllocator(const RunAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        void* block = platform::take_memory(n * sizeof(T));
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t n) noexcept { platform::give_back_memory(block, n * sizeof(T)); }
    template <class U>
    void construct(U* at) noexcept
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const RunAllocator<U>&) const noexcept
    {
        return true;
    }
};
using RunBytes = std::vector<std::uint8_t, RunAllocator<std::uint8_t>>;

