#include "search/file_map.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <system_error>

#include "platform/file.h"
#include "platform/thread_signals.h"
#include "search/block_reader.h"

namespace {

// The blocks of a map that reads every byte: aligned, as the search's are.
constexpr std::size_t map_block = std::size_t{1} << 20;

// Whether every byte of a piece is value: compared against a block of them, which the
// library's memcmp does many bytes at a time.
bool all_bytes_are(const std::uint8_t* bytes, std::size_t length, std::uint8_t value)
{
    static const auto zeros = [] { std::array<std::uint8_t, 4096> a{}; return a; }();
    static const auto ones = [] { std::array<std::uint8_t, 4096> a{}; a.fill(0xFF); return a; }();
    const std::uint8_t* same = value == 0 ? zeros.data() : ones.data();
    for (std::size_t at = 0; at < length; at += zeros.size()) {
        std::size_t n = std::min(zeros.size(), length - at);
        if (std::memcmp(bytes + at, same, n) != 0)
            return false;
    }
    return true;
}

bool count_on_reader_thread(void* mapper, ReadBlock& block)
{
    static_cast<FileMapper*>(mapper)->count_block(block.number, block.base, block.bytes, block.length);
    return false;
}

}  // namespace

struct FileMapper::Tally {
    std::array<std::atomic<std::uint64_t>, 256> counts{};
    std::atomic<bool> failed{false};
    std::atomic<bool> not_zeros{false};
    std::atomic<bool> not_ones{false};
    std::atomic<std::uint64_t> left{0};  // bytes of its reads not yet counted
};

FileMapper::FileMapper() = default;
FileMapper::~FileMapper() { stop(); }

bool FileMapper::start(int handle, const MapLayout& layout, std::size_t threads, void (*wake)())
{
    stop();
    layout_ = layout;
    threads_ = std::max<std::size_t>(threads, 1);
    wake_ = wake;
    int used = layout.used_cells();
    tallies_ = std::make_unique<Tally[]>(static_cast<std::size_t>(used));
    for (int cell = 0; cell < used; ++cell) {
        std::uint64_t bytes = layout.sampled ? std::uint64_t{sample_reads} * sample_length(layout, cell)
                                             : layout.cell_end(cell) - layout.cell_start(cell);
        tallies_[static_cast<std::size_t>(cell)].left = bytes;
    }
    block_count_ = layout.sampled ? std::uint64_t{sample_reads} * static_cast<std::uint64_t>(used)
                                  : (layout.length + map_block - 1) / map_block;
    blocks_counted_ = std::make_unique<std::atomic<bool>[]>(block_count_);
    finished_.clear();
    cells_left_ = used;
    stopping_ = false;
    ended_ = used == 0;
    if (used == 0)
        return true;
    platform::Result<int> copy = platform::duplicate_fd(handle);
    if (!copy.ok()) {
        cells_left_ = 0;
        return false;
    }
    handle_ = copy.value;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        platform::close_fd(handle_);
        handle_ = -1;
        cells_left_ = 0;
        ended_ = true;
        return false;
    }
    return true;
}

void FileMapper::stop()
{
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    platform::close_fd(handle_);
    handle_ = -1;
}

std::vector<FinishedCell> FileMapper::take_finished()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<FinishedCell> cells;
    cells.swap(finished_);
    return cells;
}

void FileMapper::wait()
{
    while (!done() && thread_.joinable() && !stopping_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void FileMapper::run()
{
    platform::block_signals_in_this_thread();
    if (layout_.sampled)
        map_samples();
    else
        map_blocks();
    ended_ = true;  // the block reader and its helpers are gone
}

bool FileMapper::claim_block(std::uint64_t block) { return !blocks_counted_[block].exchange(true); }

// Every byte, in order, 1 MiB at a time. A block the helpers read whole they counted
// themselves; the rest (the last, short one, and one whose read failed or came up
// short) is counted here, cell by cell, and the helpers start again past it.
void FileMapper::map_blocks()
{
    BlockReader reader(map_block, map_block, threads_ - 1, BlockPrepare{count_on_reader_thread, this});
    reader.read_from(handle_);
    reader.start(0, layout_.length);
    for (std::uint64_t n = 0; n < block_count_ && !stopping_; ++n) {
        ReadBlock& block = reader.next();
        if (block.length == map_block)
            continue;  // counted by count_block on the thread that read it
        std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(map_block, layout_.length - block.base));
        if (block.err == 0 && block.length >= wanted) {
            count_block(n, block.base, block.bytes, wanted);
            continue;
        }
        if (claim_block(n))
            read_cells_again(block.base, wanted, block.bytes, block.err == 0 ? block.length : 0);
        if (n + 1 < block_count_)
            reader.start(block.base + map_block, layout_.length);
    }
}

// Each cell's sample reads, block n being read n % 16 of cell n / 16.
void FileMapper::map_samples()
{
    BlockReader reader(1, sample_read, threads_ - 1, BlockPrepare{count_on_reader_thread, this});
    reader.read_from(handle_, BlockPlaces{[](void* mapper, std::uint64_t n) {
                                              const MapLayout& layout = static_cast<FileMapper*>(mapper)->layout_;
                                              return sample_offset(layout, static_cast<int>(n / sample_reads),
                                                                   static_cast<int>(n % sample_reads));
                                          },
                                          this});
    reader.start(0, block_count_);
    for (std::uint64_t n = 0; n < block_count_ && !stopping_; ++n) {
        ReadBlock& block = reader.next();
        if (block.length == sample_read)
            continue;
        int cell = static_cast<int>(n / sample_reads);
        std::size_t wanted = sample_length(layout_, cell);
        if (block.err == 0 && block.length >= wanted) {
            count_block(n, block.base, block.bytes, wanted);
            continue;
        }
        if (claim_block(n)) {
            std::size_t good = block.err == 0 ? block.length : 0;
            read_cells_again(block.base, wanted, block.bytes, good);
        }
        if (n + 1 < block_count_)
            reader.start(n + 1, block_count_);
    }
}

void FileMapper::count_block(std::uint64_t number, std::uint64_t base, const std::uint8_t* bytes, std::size_t length)
{
    if (stopping_ || number >= block_count_ || !claim_block(number))
        return;
    if (layout_.sampled) {
        int cell = static_cast<int>(number / sample_reads);
        count_piece(cell, bytes, std::min(length, sample_length(layout_, cell)));
        return;
    }
    std::uint64_t end = std::min<std::uint64_t>(base + length, layout_.length);
    for (std::uint64_t at = base; at < end;) {
        int cell = layout_.cell_of(at);
        std::uint64_t piece_end = std::min(end, layout_.cell_end(cell));
        count_piece(cell, bytes + (at - base), static_cast<std::size_t>(piece_end - at));
        at = piece_end;
    }
}

// The bytes the first read gave (good of them) are counted; each cell's part past them
// is read again on its own, and a part that still can't be read makes its cell
// unreadable.
void FileMapper::read_cells_again(std::uint64_t base, std::size_t length, const std::uint8_t* bytes, std::size_t good)
{
    std::vector<std::uint8_t> again;
    std::uint64_t end = std::min<std::uint64_t>(base + length, layout_.length);
    for (std::uint64_t at = base; at < end;) {
        int cell = layout_.cell_of(at);
        std::uint64_t piece_end = layout_.sampled ? end : std::min(end, layout_.cell_end(cell));
        auto piece = static_cast<std::size_t>(piece_end - at);
        if (at + piece <= base + good) {
            count_piece(cell, bytes + (at - base), piece);
        } else {
            again.resize(piece);
            platform::Result<std::size_t> read = platform::read_at_quietly(handle_, at, again.data(), piece);
            if (read.ok() && read.value >= piece)
                count_piece(cell, again.data(), piece);
            else
                fail_piece(cell, piece);
        }
        at = piece_end;
    }
}

void FileMapper::count_piece(int cell, const std::uint8_t* bytes, std::size_t length)
{
    Tally& tally = tallies_[static_cast<std::size_t>(cell)];
    if (!tally.not_zeros.load(std::memory_order_relaxed) && !all_bytes_are(bytes, length, 0))
        tally.not_zeros = true;
    if (!tally.not_ones.load(std::memory_order_relaxed) && !all_bytes_are(bytes, length, 0xFF))
        tally.not_ones = true;
    // Four tables, so that a run of one byte value doesn't wait on each count before it.
    std::array<std::array<std::uint32_t, 256>, 4> counts{};
    std::size_t counted = count_sample_of(layout_.cell_end(cell) - layout_.cell_start(cell), length);
    std::size_t i = 0;
    for (; i + 4 <= counted; i += 4) {
        ++counts[0][bytes[i]];
        ++counts[1][bytes[i + 1]];
        ++counts[2][bytes[i + 2]];
        ++counts[3][bytes[i + 3]];
    }
    for (; i < counted; ++i)
        ++counts[0][bytes[i]];
    for (std::size_t b = 0; b < 256; ++b) {
        std::uint64_t n = std::uint64_t{counts[0][b]} + counts[1][b] + counts[2][b] + counts[3][b];
        if (n != 0)
            tally.counts[b].fetch_add(n, std::memory_order_relaxed);
    }
    settle(cell, length);
}

void FileMapper::fail_piece(int cell, std::size_t length)
{
    tallies_[static_cast<std::size_t>(cell)].failed = true;
    settle(cell, length);
}

// The cell's kind, once the last of its bytes is counted.
void FileMapper::settle(int cell, std::uint64_t counted)
{
    Tally& tally = tallies_[static_cast<std::size_t>(cell)];
    if (tally.left.fetch_sub(counted) != counted)
        return;
    CellCounts counts;
    counts.failed = tally.failed;
    counts.all_zeros = !tally.not_zeros;
    counts.all_ones = !tally.not_ones;
    for (std::size_t b = 0; b < counts.counts.size(); ++b)
        counts.counts[b] = tally.counts[b].load();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.push_back({cell, kind_of(counts)});
    }
    // The wake before the count: once done() holds, no call of this thread's is left.
    if (wake_)
        wake_();
    --cells_left_;
}
