// The file map's reads: the kind of every cell of a file, found in the background on the
// block reader's threads while the loop goes on answering keys. The map reads a copy of
// the file's descriptor of its own, so nothing it does touches the document; finished
// cells wait here until the loop takes them (take_finished), and each time some are
// ready the wake call given at the start is made, from whichever thread finished them.
//
// Up to map_sample_above bytes every byte is read, in blocks of 1 MiB; beyond, each cell
// from its sample reads. A read that fails or comes up short is read again cell by cell,
// so that only a cell whose own bytes can't be read is unreadable; nothing here ever
// shows the device-error box.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "document/map_model.h"

struct FinishedCell {
    int cell = 0;
    MapKind kind = MapKind::pending;
};

class FileMapper {
public:
    FileMapper();
    ~FileMapper();
    FileMapper(const FileMapper&) = delete;
    FileMapper& operator=(const FileMapper&) = delete;

    // Stops any map under way and maps the file open on handle as layout cuts it, on
    // threads threads in all. false, with nothing started, when the descriptor can't be
    // copied or no thread can be had.
    bool start(int handle, const MapLayout& layout, std::size_t threads, void (*wake)() = nullptr);
    // Stops the reads and drops what they found; safe when nothing runs. It waits for
    // the reads under way; request_stop only asks, and ended() tells when they are over.
    void stop();
    void request_stop() { stopping_ = true; }
    bool ended() const { return ended_.load(); }
    // The cells finished since the last call, in no particular order.
    std::vector<FinishedCell> take_finished();
    // Whether every used cell of the map started last has its kind.
    bool done() const { return cells_left_.load() == 0; }
    // Waits until done() or the map is stopped (tests and benchmarks).
    void wait();

    // What a cell's reads gathered so far, shared by the reading threads.
    struct Tally;
    // Block number's bytes counted into the cells they belong to, unless they were
    // counted before (any thread).
    void count_block(std::uint64_t number, std::uint64_t base, const std::uint8_t* bytes, std::size_t length);

private:
    void run();
    void map_blocks();
    void map_samples();
    void read_cells_again(std::uint64_t base, std::size_t length, const std::uint8_t* bytes, std::size_t good);
    void count_piece(int cell, const std::uint8_t* bytes, std::size_t length);
    void fail_piece(int cell, std::size_t length);
    void settle(int cell, std::uint64_t counted);
    bool claim_block(std::uint64_t block);

    MapLayout layout_;
    int handle_ = -1;
    std::size_t threads_ = 1;
    void (*wake_)() = nullptr;
    std::unique_ptr<Tally[]> tallies_;
    std::unique_ptr<std::atomic<bool>[]> blocks_counted_;  // each block is counted once
    std::uint64_t block_count_ = 0;
    std::atomic<int> cells_left_{0};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> ended_{true};  // no thread of the map runs, or it is about to return
    std::mutex mutex_;
    std::vector<FinishedCell> finished_;
    std::thread thread_;
};
