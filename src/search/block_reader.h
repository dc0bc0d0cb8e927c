// The reads of the search's scan: a file's blocks in order, each read whole into a buffer
// of its own. A helper thread reads a few blocks ahead into a small ring while the caller
// tests the block it holds, so the copy out of the page cache runs beside the matching,
// and the caller, when the block it wants is still being read, reads the next free one
// itself, so two copies run at once. A block nobody has taken yet the caller reads
// itself: a helper that isn't scheduled never holds the scan up.
//
// The reads never call the device-error handler: a failed block carries its error to the
// caller, which answers it on its own thread.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <thread>

struct ReadBlock {
    std::uint8_t* bytes = nullptr;  // the read's bytes, as the file gave them
    std::uint64_t base = 0;         // file offset of bytes[0]
    long length = 0;                // bytes read, or -1 when the read failed with err
    int err = 0;
};

class BlockReader {
public:
    // Blocks begin at multiples of block_size; each read takes read_size bytes from there.
    BlockReader(int fd, std::size_t block_size, std::size_t read_size);
    ~BlockReader();
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    // Reads on from the block at first_base; the helper reads ahead only blocks that begin
    // below ahead_end (beyond, the caller reads each block when it asks for it). The block
    // the caller holds stays its own.
    void start(std::uint64_t first_base, std::uint64_t ahead_end);
    // The next block in order, the first being the one at first_base. It stays the
    // caller's until the next call, which gives it back.
    ReadBlock& next();
    // Stops the helper and drops every block read ahead: the file is not read again until
    // the next start.
    void stop();

private:
    // Five buffers: the one the caller holds and up to four read ahead.
    static constexpr std::size_t slot_count = 5;
    struct Slot {
        std::atomic<std::uint64_t> ready{0};  // 1 + the number of the block it holds, or 0
        ReadBlock block;
    };
    struct AlignedDelete {
        void operator()(std::uint8_t* p) const;
    };

    Slot& slot_of(std::uint64_t block) { return slots_[block % slot_count]; }
    bool claim_ahead(std::uint64_t& block);
    void fill(std::uint64_t block);
    void help();

    int fd_;
    std::size_t block_size_;
    std::size_t read_size_;
    std::unique_ptr<std::uint8_t[], AlignedDelete> memory_;
    std::array<Slot, slot_count> slots_;
    std::uint64_t wanted_ = 0;                  // the block the next call of next() returns
    std::uint64_t ahead_limit_ = 0;             // the first block the helper leaves alone
    std::atomic<std::uint64_t> claimed_{0};     // blocks below it are read or being read
    std::atomic<std::uint64_t> released_{0};    // the caller is done with the blocks below it
    std::atomic<std::uint32_t> signal_{0};      // moves on each release and at the stop
    std::atomic<bool> stopping_{false};
    std::thread helper_;
};
