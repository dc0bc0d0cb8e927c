// The reads of the search's scan: a file's blocks in order, forward or backward, each
// read whole into a buffer. Helper threads of the helper pool read blocks ahead and each
// prepares the block it read (the scan lays the changes over it and looks for its match),
// so the copies out of the page cache and the matching run on several cores at once; the
// caller takes the blocks in order. A block whose prepare step finds nothing to keep
// gives its buffer back at once and comes to the caller as its outcome alone: the buffers
// are only as many as the reads at once and the blocks kept, and a helper that isn't
// scheduled holds up no other, which read on far ahead of it meanwhile. A block nobody
// has taken yet the caller reads itself: a helper that isn't scheduled never holds the
// scan up for long.
//
// The reads never call the device-error handler: a failed block carries its error to the
// caller, which answers it on its own thread. A reader made with_other reads the compared
// file's bytes that the block's bytes meet (read_other_met) into a buffer beside the
// block's, in the same pass.
//
// A scan stops at a kept block and starts again past it, so nothing is read ahead past
// the first kept block. A pass that wants every block (the checksums of a range) says so
// with ReaderFlow: every block is handed on in order, and the caller may hold the last
// few at once, each staying its own until it has taken that many more.
#pragma once
#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "search/helper_pool.h"

struct ReadBlock {
    std::uint8_t* bytes = nullptr;  // the read's bytes, as the file gave them; null if not kept
    std::uint64_t base = 0;         // file offset of bytes[0]
    std::uint64_t number = 0;       // the block's number (base / block_size, or as placed)
    std::size_t length = 0;         // bytes read; 0 when the read failed with err
    int err = 0;
    std::size_t found = 0;  // what the prepare step found in a whole block
    std::array<std::uint64_t, 3> figures{};  // what else it worked out of it, for the caller
    // With the compared file: the bytes it gave, other_bytes[other_from, other_length),
    // and its error.
    std::uint8_t* other_bytes = nullptr;
    std::size_t other_length = 0;
    std::size_t other_from = 0;
    int other_err = 0;
};

// The step each whole block goes through on the thread that read it, before the caller
// gets it: true when the caller wants its bytes, false when its outcome says all. The
// first block after a start is always kept.
struct BlockPrepare {
    bool (*step)(void* context, ReadBlock& block) = nullptr;
    void* context = nullptr;
};

// How the caller takes the blocks: by default it stops at a kept block and holds one.
struct ReaderFlow {
    bool every_block = false;  // every block is wanted: kept ones don't end the read-ahead
    std::size_t held = 1;      // the blocks the caller holds at once, the last ones given
};

// Where block n begins, for reads that are not one block after another (a sample of a
// few reads spread over a file): the blocks are then counted by number, block n from
// places(context, n), and start's offsets are block numbers.
struct BlockPlaces {
    std::uint64_t (*base)(void* context, std::uint64_t block) = nullptr;
    void* context = nullptr;
};

class BlockReader {
public:
    // Blocks begin at multiples of block_size; each read takes read_size bytes from there,
    // helpers threads reading ahead (none: the caller reads every block).
    BlockReader(std::size_t block_size, std::size_t read_size, std::size_t helpers = 1,
                BlockPrepare prepare = {}, bool with_other = false, ReaderFlow flow = {});
    // The most blocks read ahead of the one the caller wants next: far enough that the
    // helpers read on for some milliseconds while the caller's thread isn't scheduled.
    static constexpr std::size_t orders_ahead = 512;
    ~BlockReader();
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    // Reads on from the block at first_base; the helpers read ahead only blocks that begin
    // below ahead_end (beyond, the caller reads each block when it asks for it). The block
    // the caller holds stays its own, as long as the direction stays.
    void start(std::uint64_t first_base, std::uint64_t ahead_end);
    // The same toward the start of the file: the block at first_base, then the one before
    // it, down to the first block; the helpers read ahead only blocks that end above
    // ahead_floor.
    void start_backward(std::uint64_t first_base, std::uint64_t ahead_floor = 0);
    // The next block in order, the first being the one at first_base. It stays the
    // caller's until the next call (the flow's held-th call after it), which gives it back.
    ReadBlock& next();
    // Stops the helpers and drops every block read ahead: the file is not read again until
    // the next start.
    void stop();
    // Before the first start: read the file open on handle (a descriptor the caller keeps
    // open until the reader is stopped) instead of the document's, and place the blocks
    // as places says (BlockPlaces); block_size is then 1.
    void read_from(int handle, BlockPlaces places = {});

private:
    enum class Stage { free, reading, ready };
    struct Entry {
        std::uint64_t order = 0;
        Stage stage = Stage::free;
        ReadBlock block;
    };
    struct AlignedDelete {
        void operator()(std::uint8_t* p) const;
    };

    // The ring counts blocks in the order they are read: forward by their number,
    // backward down from the last number a block can have.
    static constexpr std::uint64_t top_order = UINT64_MAX / 2;
    std::uint64_t block_at(std::uint64_t order) const { return backward_ ? top_order - order : order; }
    void start_at(std::uint64_t first_order, std::uint64_t ahead_limit);
    Entry& entry_of(std::uint64_t order) { return entries_[order % orders_ahead]; }
    bool may_claim_ahead() const;
    void make_room();
    // Reads the block of the order claimed into buffer, unlocking meanwhile, and files it
    // ready in its entry; its buffer goes back to the pool unless the block is kept.
    void fill(std::unique_lock<std::mutex>& lock, std::uint64_t order, std::uint8_t* buffer);
    void help();

    std::size_t block_size_;
    std::size_t read_size_;
    std::size_t helper_count_;
    BlockPrepare prepare_;
    int handle_ = -1;  // -1: the document's file
    BlockPlaces places_;
    bool with_other_;
    ReaderFlow flow_;
    std::size_t other_at_ = 0;  // where the compared file's bytes stand in a buffer
    // A buffer for each helper's read, one for the caller's, the blocks the caller holds,
    // and one kept block more.
    std::size_t buffer_count_;
    std::unique_ptr<std::uint8_t[], AlignedDelete> memory_;
    std::mutex mutex_;
    std::condition_variable ready_;  // for the caller: a block became ready
    std::condition_variable room_;   // for the helpers: an entry or a buffer is free, or the stop
    bool caller_waits_ = false;
    std::size_t helpers_waiting_ = 0;
    std::array<Entry, orders_ahead> entries_{};
    std::vector<std::uint8_t*> free_;  // the buffers no read and no block holds
    std::deque<std::uint8_t*> held_;   // the buffers of the blocks the caller holds, oldest first
    std::deque<ReadBlock> given_;      // the blocks next() gave last, as held_
    bool backward_ = false;
    bool stopping_ = false;
    // The counters below are orders, not block numbers.
    std::uint64_t first_ = 0;        // the first block after the start, always kept
    std::uint64_t wanted_ = 0;       // the block the next call of next() returns (or the
                                     // current one is waiting for)
    std::uint64_t ahead_limit_ = 0;  // the first block the helpers leave alone
    std::uint64_t claimed_ = 0;      // blocks below it are read or being read
    std::uint64_t horizon_ = 0;      // no block past the first kept one is read ahead
    HelperCrew crew_;  // the helpers reading since the last start
};
