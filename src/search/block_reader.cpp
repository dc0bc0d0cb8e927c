#include "search/block_reader.h"

#include <algorithm>
#include <system_error>

#include "document/file_access.h"
#include "platform/thread_signals.h"

namespace {

// Buffers begin on a page: the kernel copies out of the page cache into a page-aligned
// buffer several times faster than into one that is not.
constexpr std::size_t buffer_alignment = 4096;

}  // namespace

void BlockReader::AlignedDelete::operator()(std::uint8_t* p) const
{
    ::operator delete[](p, std::align_val_t{buffer_alignment});
}

BlockReader::BlockReader(std::size_t block_size, std::size_t read_size, std::size_t helpers, BlockPrepare prepare)
    : block_size_(block_size), read_size_(read_size), helper_count_(helpers), prepare_(prepare),
      slot_count_(3 * helpers + 2), slots_(std::make_unique<Slot[]>(slot_count_))
{
    std::size_t stride = (read_size + buffer_alignment - 1) / buffer_alignment * buffer_alignment;
    memory_.reset(static_cast<std::uint8_t*>(::operator new[](stride * slot_count_, std::align_val_t{buffer_alignment})));
    for (std::size_t i = 0; i < slot_count_; ++i)
        slots_[i].block.bytes = memory_.get() + i * stride;
}

BlockReader::~BlockReader() { stop(); }

void BlockReader::start(std::uint64_t first_base, std::uint64_t ahead_end)
{
    stop();
    backward_ = false;
    start_at(first_base / block_size_, (ahead_end + block_size_ - 1) / block_size_);
}

void BlockReader::start_backward(std::uint64_t first_base)
{
    stop();
    backward_ = true;
    start_at(top_order - first_base / block_size_, top_order + 1);
}

void BlockReader::start_at(std::uint64_t first_order, std::uint64_t ahead_limit)
{
    wanted_ = first_order;
    ahead_limit_ = ahead_limit;
    claimed_.store(wanted_);
    released_.store(wanted_);
    stopping_.store(false);
    if (ahead_limit_ <= wanted_ + 1)
        return;  // nothing to read ahead
    std::uint64_t helpers = std::min<std::uint64_t>(helper_count_, ahead_limit_ - wanted_ - 1);
    try {
        for (std::uint64_t i = 0; i < helpers; ++i)
            helpers_.emplace_back([this] { help(); });
    } catch (const std::system_error&) {
        // No more threads to be had: the caller reads what the others don't.
    }
}

void BlockReader::stop()
{
    if (!helpers_.empty()) {
        stopping_.store(true);
        signal_.fetch_add(1);
        signal_.notify_all();
        for (std::thread& helper : helpers_)
            helper.join();
        helpers_.clear();
    }
    for (std::size_t i = 0; i < slot_count_; ++i)
        slots_[i].ready.store(0);
}

// Takes the next block to read ahead, if its buffer is free and it lies below the limit.
// Of the slots one stays with the block the caller holds (the one below released_).
bool BlockReader::claim_ahead(std::uint64_t& block)
{
    block = claimed_.load();
    for (;;) {
        std::uint64_t released = released_.load(std::memory_order_acquire);
        if (block >= ahead_limit_ || block >= released + slot_count_ - 1)
            return false;
        if (claimed_.compare_exchange_weak(block, block + 1))
            return true;
    }
}

void BlockReader::fill(std::uint64_t block)
{
    Slot& slot = slot_of(block);
    slot.block.base = block_at(block) * block_size_;
    platform::Result<std::size_t> read = read_file_quietly(slot.block.base, slot.block.bytes, read_size_);
    slot.block.length = read.value;
    slot.block.err = read.err;
    if (prepare_.step && slot.block.length == read_size_)
        prepare_.step(prepare_.context, slot.block);
    slot.ready.store(block + 1, std::memory_order_release);
    slot.ready.notify_one();
}

void BlockReader::help()
{
    platform::block_signals_in_this_thread();
    for (;;) {
        std::uint32_t seen = signal_.load(std::memory_order_acquire);
        if (stopping_.load())
            return;
        std::uint64_t block = 0;
        if (claim_ahead(block)) {
            fill(block);
            continue;
        }
        if (block >= ahead_limit_)
            return;
        signal_.wait(seen, std::memory_order_acquire);  // until the caller frees a buffer
    }
}

ReadBlock& BlockReader::next()
{
    std::uint64_t wanted = wanted_++;
    released_.store(wanted, std::memory_order_release);
    signal_.fetch_add(1, std::memory_order_release);
    signal_.notify_all();
    Slot& slot = slot_of(wanted);
    for (;;) {
        std::uint64_t ready = slot.ready.load(std::memory_order_acquire);
        if (ready == wanted + 1)
            return slot.block;
        std::uint64_t block = wanted;
        if (claimed_.compare_exchange_strong(block, wanted + 1)) {
            fill(wanted);  // nobody has taken it yet
            continue;
        }
        // The helper is reading it: read a later one meanwhile, or wait.
        if (claim_ahead(block))
            fill(block);
        else
            slot.ready.wait(ready, std::memory_order_acquire);
    }
}
