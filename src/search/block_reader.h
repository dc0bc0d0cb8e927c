// The reads of the search's scan: the document's file's blocks in order, forward or backward, each
// read whole into a buffer of its own. Helper threads read blocks ahead into a small ring
// while the caller tests the block it holds, and each prepares the block it read (the
// scan lays the changes over it and looks for its match), so the copies out of the page
// cache and the matching run on several cores at once; the caller takes the blocks in
// order. When the block it wants is still being read, the caller reads the next free one
// itself. A block nobody has taken yet the caller reads itself: a helper that isn't
// scheduled never holds the scan up.
//
// The reads never call the device-error handler: a failed block carries its error to the
// caller, which answers it on its own thread.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <thread>
#include <vector>

struct ReadBlock {
    std::uint8_t* bytes = nullptr;  // the read's bytes, as the file gave them
    std::uint64_t base = 0;         // file offset of bytes[0]
    std::size_t length = 0;         // bytes read; 0 when the read failed with err
    int err = 0;
    std::size_t found = 0;  // what the prepare step found in a whole block
};

// The step each whole block goes through on the thread that read it, before the caller
// gets it.
struct BlockPrepare {
    void (*step)(void* context, ReadBlock& block) = nullptr;
    void* context = nullptr;
};

class BlockReader {
public:
    // Blocks begin at multiples of block_size; each read takes read_size bytes from there,
    // helpers threads reading ahead (none: the caller reads every block).
    BlockReader(std::size_t block_size, std::size_t read_size, std::size_t helpers = 1,
                BlockPrepare prepare = {});
    ~BlockReader();
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    // Reads on from the block at first_base; the helpers read ahead only blocks that begin
    // below ahead_end (beyond, the caller reads each block when it asks for it). The block
    // the caller holds stays its own, as long as the direction stays.
    void start(std::uint64_t first_base, std::uint64_t ahead_end);
    // The same toward the start of the file: the block at first_base, then the one before
    // it, down to the first block.
    void start_backward(std::uint64_t first_base);
    // The next block in order, the first being the one at first_base. It stays the
    // caller's until the next call, which gives it back.
    ReadBlock& next();
    // Stops the helpers and drops every block read ahead: the file is not read again until
    // the next start.
    void stop();

private:
    struct Slot {
        std::atomic<std::uint64_t> ready{0};  // 1 + the number of the block it holds, or 0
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
    Slot& slot_of(std::uint64_t order) { return slots_[order % slot_count_]; }
    bool claim_ahead(std::uint64_t& block);
    void fill(std::uint64_t block);
    void help();

    std::size_t block_size_;
    std::size_t read_size_;
    std::size_t helper_count_;
    BlockPrepare prepare_;
    // The buffer the caller holds, and for each helper two read ahead and one being read,
    // and one more: five with one helper.
    std::size_t slot_count_;
    std::unique_ptr<Slot[]> slots_;
    std::unique_ptr<std::uint8_t[], AlignedDelete> memory_;
    bool backward_ = false;
    // The counters below are orders, not block numbers.
    std::uint64_t wanted_ = 0;                  // the block the next call of next() returns
    std::uint64_t ahead_limit_ = 0;             // the first block the helpers leave alone
    std::atomic<std::uint64_t> claimed_{0};     // blocks below it are read or being read
    std::atomic<std::uint64_t> released_{0};    // the caller is done with the blocks below it
    std::atomic<std::uint32_t> signal_{0};      // moves on each release and at the stop
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> helpers_;
};
