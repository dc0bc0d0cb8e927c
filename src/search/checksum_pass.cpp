#include "search/checksum_pass.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>
#include <vector>

#include "document/file_access.h"
#include "platform/file.h"
#include "platform/thread_signals.h"
#include "search/block_reader.h"
#include "search/file_scan.h"

namespace {

// Blocks of 1 MiB: few enough that handing each on (a lock, a wake-up) costs little
// beside its read and its values; a quarter of that took a fifth longer for CRC-32 alone.
constexpr std::size_t pass_block = 1024 * 1024;
// The blocks the streams may lag behind the reads: a value slower for a block or two
// than the others catches up without holding them up.
constexpr std::size_t held_blocks = 16;

// The figures a block's reader works out: CRC-32, Adler-32, the byte sum.
enum Figure : std::size_t { crc_figure, adler_figure, sum_figure };

struct Span {
    const std::uint8_t* bytes = nullptr;
    std::size_t count = 0;
};

// The range's part of a block of length bytes at base.
Span clip(FileOffset first, FileOffset end, FileOffset base, const std::uint8_t* bytes, std::size_t length)
{
    FileOffset from = std::max(first, base);
    FileOffset to = std::min(end, base + length);
    if (to <= from)
        return {bytes, 0};
    return {bytes ? bytes + (from - base) : nullptr, static_cast<std::size_t>(to - from)};
}

std::array<std::uint64_t, 3> figures_of(Span span, ChecksumSet wanted)
{
    std::array<std::uint64_t, 3> figures{0, 1, 0};
    auto n = static_cast<uInt>(span.count);
    if (wanted[static_cast<std::size_t>(ChecksumKind::crc32)])
        figures[crc_figure] = crc32(0, span.bytes, n);
    if (wanted[static_cast<std::size_t>(ChecksumKind::adler32)])
        figures[adler_figure] = adler32(1, span.bytes, n);
    if (wanted[static_cast<std::size_t>(ChecksumKind::sum8)] || wanted[static_cast<std::size_t>(ChecksumKind::sum16)] ||
        wanted[static_cast<std::size_t>(ChecksumKind::sum32)])
        figures[sum_figure] = std::accumulate(span.bytes, span.bytes + span.count, std::uint64_t{0});
    return figures;
}

// A value fed the range's bytes in order.
class Stream {
public:
    virtual ~Stream() = default;
    virtual void update(Span span) = 0;
    virtual ChecksumValue finish() = 0;
};

class DigestStream final : public Stream {
public:
    explicit DigestStream(const EVP_MD* md) : context_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(context_.get(), md, nullptr); }
    void update(Span span) override { EVP_DigestUpdate(context_.get(), span.bytes, span.count); }
    ChecksumValue finish() override
    {
        ChecksumValue value(EVP_MAX_MD_SIZE);
        unsigned length = 0;
        EVP_DigestFinal_ex(context_.get(), value.data(), &length);
        value.resize(length);
        return value;
    }

private:
    struct Free {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> context_;
};

class Crc32cStream final : public Stream {
public:
    void update(Span span) override { crc_ = crc32c_update(crc_, span.bytes, span.count); }
    ChecksumValue finish() override { return big_endian(crc_, 4); }

private:
    std::uint32_t crc_ = 0;
};

class Crc16Stream final : public Stream {
public:
    void update(Span span) override { crc_ = crc16_update(crc_, span.bytes, span.count); }
    ChecksumValue finish() override { return big_endian(crc_, 2); }

private:
    std::uint16_t crc_ = crc16_start;
};

std::unique_ptr<Stream> make_stream(ChecksumKind kind)
{
    switch (kind) {
    case ChecksumKind::crc32c: return std::make_unique<Crc32cStream>();
    case ChecksumKind::crc16: return std::make_unique<Crc16Stream>();
    case ChecksumKind::md5: return std::make_unique<DigestStream>(EVP_md5());
    case ChecksumKind::sha1: return std::make_unique<DigestStream>(EVP_sha1());
    case ChecksumKind::sha256: return std::make_unique<DigestStream>(EVP_sha256());
    case ChecksumKind::sha512: return std::make_unique<DigestStream>(EVP_sha512());
    default: return nullptr;
    }
}

// The spans handed from the caller to the streams' threads: the last held_blocks of
// them, each stream taking them in order and saying how far it got, so that the caller
// gives a block's buffer back only once every stream is done with it.
class Feed {
public:
    explicit Feed(std::size_t streams) : done_count_(streams, 0) {}

    void publish(Span span)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ring_[published_ % held_blocks] = span;
            ++published_;
        }
        more_.notify_all();
    }
    // No more spans: end after the last one, or (cancelled) at once.
    void close(bool cancelled)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closed_ = true;
            cancelled_ = cancelled;
        }
        more_.notify_all();
    }
    // Until every stream is done with the first count spans.
    void wait_done(std::uint64_t count)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        done_cv_.wait(lock, [&] {
            return std::all_of(done_count_.begin(), done_count_.end(), [&](std::uint64_t d) { return d >= count; });
        });
    }
    // A stream fed elsewhere, which nobody waits for.
    void retire(std::size_t stream)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_count_[stream] = UINT64_MAX;
    }
    // The stream's span of the index given, once there is one; false at the end.
    bool take(std::size_t stream, std::uint64_t index, Span& span)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (index > 0) {
            done_count_[stream] = index;
            done_cv_.notify_one();
        }
        more_.wait(lock, [&] { return cancelled_ || published_ > index || closed_; });
        if (cancelled_ || published_ <= index)
            return false;
        span = ring_[index % held_blocks];
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable more_;
    std::condition_variable done_cv_;
    std::array<Span, held_blocks> ring_{};
    std::uint64_t published_ = 0;
    bool closed_ = false;
    bool cancelled_ = false;
    std::vector<std::uint64_t> done_count_;  // each stream's spans done with
};

struct Pass {
    FileOffset first = 0;
    FileOffset end = 0;
    ChecksumSet wanted;
    std::vector<ChecksumKind> stream_kinds;
    std::vector<std::unique_ptr<Stream>> streams;
    std::vector<std::thread> threads;
    std::vector<Stream*> inline_streams;  // fed on the caller's thread: no thread to be had
    // Whether the caller wants the blocks' bytes: only the streams read them. Without, a
    // block's reader gives its buffer back at once and hands on its figures alone, so the
    // reads run on however long the caller's thread waits to be scheduled.
    bool bytes_wanted = false;
    std::unique_ptr<Feed> feed;
};

// On the thread that read a whole block: the changes laid over it, and its figures.
bool prepare_block(void* context, ReadBlock& block)
{
    const Pass& pass = *static_cast<const Pass*>(context);
    lay_changes_over(block.base, block.bytes, block.length);
    block.figures = figures_of(clip(pass.first, pass.end, block.base, block.bytes, block.length), pass.wanted);
    return pass.bytes_wanted;
}

void feed_stream(Feed& feed, std::size_t index, Stream& stream)
{
    platform::block_signals_in_this_thread();
    Span span;
    for (std::uint64_t k = 0; feed.take(index, k, span); ++k)
        stream.update(span);
}

void start_streams(Pass& pass)
{
    for (const ChecksumInfo& info : checksum_infos)
        if (pass.wanted[static_cast<std::size_t>(info.kind)])
            if (std::unique_ptr<Stream> stream = make_stream(info.kind)) {
                pass.stream_kinds.push_back(info.kind);
                pass.streams.push_back(std::move(stream));
            }
    pass.feed = std::make_unique<Feed>(pass.streams.size());
    std::size_t threaded = 0;
    try {
        for (; threaded < pass.streams.size(); ++threaded)
            pass.threads.emplace_back(feed_stream, std::ref(*pass.feed), threaded, std::ref(*pass.streams[threaded]));
    } catch (const std::system_error&) {
        // No more threads: the rest are fed here.
    }
    pass.bytes_wanted = !pass.streams.empty();
    for (std::size_t i = threaded; i < pass.streams.size(); ++i) {
        pass.feed->retire(i);
        pass.inline_streams.push_back(pass.streams[i].get());
    }
}

void join_streams(Pass& pass, bool cancelled)
{
    pass.feed->close(cancelled);
    for (std::thread& thread : pass.threads)
        thread.join();
    pass.threads.clear();
}

// The block's bytes with the changes and its figures, read here when the reader could
// not read it whole (the end of the file, a failed read), where a failed read meets the
// device-error box. False when the range's bytes in it can't all be had.
bool read_here(Pass& pass, BlockReader& reader, ReadBlock& block)
{
    reader.stop();
    if (block.err != 0 && !platform::retry_after_device_error(block.err, platform::FileCall::read))
        return false;
    std::size_t needed = static_cast<std::size_t>(std::min<FileOffset>(pass.end, block.base + pass_block) - block.base);
    std::size_t n = read_span(block.base, block.bytes, pass_block);
    if (n < needed)
        return false;
    block.length = n;
    block.figures = figures_of(clip(pass.first, pass.end, block.base, block.bytes, n), pass.wanted);
    if (block.base + pass_block < pass.end)
        reader.start(block.base + pass_block, pass.end);
    return true;
}

struct Joined {
    std::uint32_t crc = 0;
    std::uint32_t adler = 1;
    std::uint64_t sum = 0;
    // The operator that moves a CRC past a whole block, worked out once: most blocks are.
    uLong whole_block = crc32_combine_gen(pass_block);
};

void join_figures(Joined& joined, const std::array<std::uint64_t, 3>& figures, std::size_t count)
{
    auto length = static_cast<z_off_t>(count);
    auto crc = static_cast<uLong>(figures[crc_figure]);
    joined.crc = static_cast<std::uint32_t>(count == pass_block ? crc32_combine_op(joined.crc, crc, joined.whole_block)
                                                                : crc32_combine(joined.crc, crc, length));
    joined.adler =
        static_cast<std::uint32_t>(adler32_combine(joined.adler, static_cast<uLong>(figures[adler_figure]), length));
    joined.sum += figures[sum_figure];
}

std::array<ChecksumValue, checksum_kinds> values_of(Pass& pass, const Joined& joined)
{
    std::array<ChecksumValue, checksum_kinds> values;
    auto put = [&](ChecksumKind kind, std::uint64_t value) {
        if (pass.wanted[static_cast<std::size_t>(kind)])
            values[static_cast<std::size_t>(kind)] = big_endian(value, checksum_info(kind).bytes);
    };
    put(ChecksumKind::crc32, joined.crc);
    put(ChecksumKind::adler32, joined.adler);
    put(ChecksumKind::sum8, joined.sum & 0xFF);
    put(ChecksumKind::sum16, joined.sum & 0xFFFF);
    put(ChecksumKind::sum32, joined.sum & 0xFFFFFFFF);
    for (std::size_t i = 0; i < pass.streams.size(); ++i)
        values[static_cast<std::size_t>(pass.stream_kinds[i])] = pass.streams[i]->finish();
    return values;
}

}  // namespace

ChecksumResult checksum_range(FileOffset first, FileOffset length, ChecksumSet wanted, ChecksumReport& report)
{
    Pass pass;
    pass.first = first;
    pass.end = first + length;
    pass.wanted = wanted;
    start_streams(pass);
    Joined joined;
    if (length == 0) {
        join_streams(pass, false);
        return {PassOutcome::done, values_of(pass, joined)};
    }
    BlockReader reader(pass_block, pass_block, scan_helpers(), BlockPrepare{prepare_block, &pass}, false,
                       ReaderFlow{true, pass.bytes_wanted ? held_blocks : 1});
    FileOffset base = first / pass_block * pass_block;
    advise_reading_from(base);
    reader.start(base, pass.end);
    for (std::uint64_t k = 0; base < pass.end; base += pass_block, ++k) {
        // The next call gives back the block held longest: every stream must be done with it.
        if (k >= held_blocks)
            pass.feed->wait_done(k - held_blocks + 1);
        ReadBlock& block = reader.next();
        if ((block.length != pass_block || block.err != 0) && !read_here(pass, reader, block)) {
            reader.stop();
            join_streams(pass, true);
            return {PassOutcome::failed, {}, base};
        }
        std::size_t count = clip(pass.first, pass.end, block.base, nullptr, block.length).count;
        join_figures(joined, block.figures, count);
        if (pass.bytes_wanted) {
            Span span = clip(pass.first, pass.end, block.base, block.bytes, block.length);
            pass.feed->publish(span);
            for (Stream* stream : pass.inline_streams)
                stream->update(span);
        }
        report.progress(std::min(pass.end, base + pass_block) - first);
        if (report.stop()) {
            reader.stop();
            join_streams(pass, true);
            return {PassOutcome::stopped, {}, 0};
        }
    }
    join_streams(pass, false);
    reader.stop();
    return {PassOutcome::done, values_of(pass, joined)};
}
