#include "search/block_reader.h"

#include <algorithm>
#include <system_error>

#include "document/file_access.h"
#include "document/other_file.h"
#include "platform/file.h"
#include "search/helper_pool.h"

namespace {

// Buffers begin on a page: the kernel copies out of the page cache into a page-aligned
// buffer several times faster than into one that is not.
constexpr std::size_t buffer_alignment = 4096;

}  // namespace

void BlockReader::AlignedDelete::operator()(std::uint8_t* p) const
{
    ::operator delete[](p, std::align_val_t{buffer_alignment});
}

BlockReader::BlockReader(std::size_t block_size, std::size_t read_size, std::size_t helpers, BlockPrepare prepare,
                         bool with_other, ReaderFlow flow)
    : block_size_(block_size), read_size_(read_size), helper_count_(helpers), prepare_(prepare),
      with_other_(with_other), flow_(flow), buffer_count_(helpers + 2 + std::max<std::size_t>(flow.held, 1))
{
    std::size_t stride = (read_size + buffer_alignment - 1) / buffer_alignment * buffer_alignment;
    other_at_ = stride;
    if (with_other)
        stride *= 2;
    memory_.reset(static_cast<std::uint8_t*>(::operator new[](stride * buffer_count_, std::align_val_t{buffer_alignment})));
    for (std::size_t i = 0; i < buffer_count_; ++i)
        free_.push_back(memory_.get() + i * stride);
}

BlockReader::~BlockReader() { stop(); }

void BlockReader::read_from(int handle, BlockPlaces places)
{
    handle_ = handle;
    places_ = places;
}

void BlockReader::start(std::uint64_t first_base, std::uint64_t ahead_end)
{
    stop();
    backward_ = false;
    start_at(first_base / block_size_, (ahead_end + block_size_ - 1) / block_size_);
}

void BlockReader::start_backward(std::uint64_t first_base, std::uint64_t ahead_floor)
{
    stop();
    backward_ = true;
    start_at(top_order - first_base / block_size_, top_order - ahead_floor / block_size_ + 1);
}

void BlockReader::start_at(std::uint64_t first_order, std::uint64_t ahead_limit)
{
    first_ = first_order;
    wanted_ = first_order;
    ahead_limit_ = ahead_limit;
    claimed_ = first_order;
    horizon_ = UINT64_MAX;
    stopping_ = false;
    if (ahead_limit_ <= wanted_ + 1)
        return;  // nothing to read ahead
    std::uint64_t helpers = std::min<std::uint64_t>(helper_count_, ahead_limit_ - wanted_ - 1);
    try {
        for (std::uint64_t i = 0; i < helpers; ++i)
            launch_helper(crew_, [this] { help(); });
    } catch (const std::system_error&) {
        // No more threads to be had: the caller reads what the others don't.
    }
}

void BlockReader::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    room_.notify_all();
    join_helpers(crew_);
    // Every buffer but the held blocks' is free again.
    for (Entry& entry : entries_) {
        if (entry.stage == Stage::ready && entry.block.bytes != nullptr &&
            std::find(held_.begin(), held_.end(), entry.block.bytes) == held_.end())
            free_.push_back(entry.block.bytes);
        entry = {};
    }
}

// Whether a block may be read ahead now: it lies below the limit and the horizon, its
// entry is free, and a buffer is.
bool BlockReader::may_claim_ahead() const
{
    return claimed_ < ahead_limit_ && claimed_ <= horizon_ && claimed_ < wanted_ + orders_ahead && !free_.empty();
}

// Wakes the helpers that wait for room, if any do.
void BlockReader::make_room()
{
    if (helpers_waiting_ > 0)
        room_.notify_all();
}

void BlockReader::fill(std::unique_lock<std::mutex>& lock, std::uint64_t order, std::uint8_t* buffer)
{
    entry_of(order) = {order, Stage::reading, {}};
    lock.unlock();
    ReadBlock block;
    block.bytes = buffer;
    block.number = block_at(order);
    block.base = places_.base ? places_.base(places_.context, block_at(order)) : block_at(order) * block_size_;
    platform::Result<std::size_t> read = handle_ >= 0 ? platform::read_at_quietly(handle_, block.base, block.bytes, read_size_)
                                                      : read_file_quietly(block.base, block.bytes, read_size_);
    block.length = read.value;
    block.err = read.err;
    if (with_other_) {
        block.other_bytes = buffer + other_at_;
        OtherMet other = read_other_met_quietly(block.base, block.other_bytes, read_size_);
        block.other_from = other.from;
        block.other_length = other.to;
        block.other_err = other.err;
    }
    bool kept = true;
    if (prepare_.step && block.length == read_size_)
        kept = prepare_.step(prepare_.context, block) || order == first_;
    lock.lock();
    if (!kept) {
        free_.push_back(buffer);
        block.bytes = nullptr;
        block.other_bytes = nullptr;
        make_room();
    } else if (order != first_ && !flow_.every_block) {
        // The caller stops at a kept block (a match, the end, a failed read) and starts the
        // reads again after it: blocks read past it would be read again then.
        horizon_ = std::min(horizon_, order);
    }
    entry_of(order) = {order, Stage::ready, block};
    if (caller_waits_)
        ready_.notify_one();
}

void BlockReader::help()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (stopping_ || claimed_ >= ahead_limit_ || claimed_ > horizon_)
            return;
        if (!may_claim_ahead()) {
            ++helpers_waiting_;
            room_.wait(lock);  // until the caller moves on or a buffer is free
            --helpers_waiting_;
            continue;
        }
        std::uint64_t order = claimed_++;
        std::uint8_t* buffer = free_.back();
        free_.pop_back();
        fill(lock, order, buffer);
    }
}

ReadBlock& BlockReader::next()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (held_.size() >= std::max<std::size_t>(flow_.held, 1)) {
        if (held_.front() != nullptr)
            free_.push_back(held_.front());
        held_.pop_front();
        given_.pop_front();
    }
    const std::uint64_t wanted = wanted_;
    for (;;) {
        Entry& entry = entry_of(wanted);
        if (entry.stage == Stage::ready && entry.order == wanted) {
            given_.push_back(entry.block);
            held_.push_back(entry.block.bytes);
            entry = {};
            ++wanted_;
            make_room();
            return given_.back();
        }
        if (claimed_ == wanted) {
            // Nobody has taken it yet: every block before it is done with, so a buffer is free.
            ++claimed_;
            std::uint8_t* buffer = free_.back();
            free_.pop_back();
            fill(lock, wanted, buffer);
            continue;
        }
        // A helper is reading it: read a later one meanwhile, or wait.
        if (may_claim_ahead()) {
            std::uint64_t order = claimed_++;
            std::uint8_t* buffer = free_.back();
            free_.pop_back();
            fill(lock, order, buffer);
        } else if (entry.stage != Stage::ready) {
            caller_waits_ = true;
            ready_.wait(lock);
            caller_waits_ = false;
        }
    }
}
