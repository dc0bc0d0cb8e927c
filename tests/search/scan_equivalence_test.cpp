// The block scan against the window walk it stands for. The walk here is the plain one:
// load each window at 0, 304, 608, ..., poll before every start, test the starts 0-303 of
// a window that does not reach the end and the starts that fit in the last one, and
// compare byte by byte, looking past index 319 into the bytes the page read beyond it.
// Both run over the same real files and pending changes; every match (window, index,
// count), every stop and its continue position, and the end must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "console/hex.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/clock.h"
#include "search/file_scan.h"
#include "search/find_from_cursor.h"
#include "search/matcher.h"
#include "search/search.h"
#include "support/fixture.h"
#include "window/page.h"
#include "window/render.h"

namespace qob_test {
namespace {

struct Event {
    char kind;  // 'm' match shown, 's' stopped, 'e' end of the file
    FileOffset window;
    std::uint32_t index;
    std::uint64_t count;
    bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Event& e)
{
    return out << e.kind << "(" << e.window << "+" << e.index << " #" << e.count << ")";
}

// ---- The window walk, as plain as it is described.

struct WalkState {
    FileOffset window = 0;
    std::uint32_t index = 0;
    std::uint64_t count = 0;
};

bool walk_match_at(std::uint32_t index, const std::vector<std::uint8_t>& pattern, bool fold)
{
    for (std::size_t j = 0; j < pattern.size(); ++j) {
        std::size_t at = index + j;
        auto bytes = static_cast<std::size_t>(page_bytes());
        if (at >= bytes && static_cast<int>(at - bytes) >= page.lookahead_length)
            return false;
        std::uint8_t a = pattern[j];
        std::uint8_t b = page.buffer[at];
        if (fold ? upper_case(a) != upper_case(b) : a != b)
            return false;
    }
    return true;
}

// One run from the state given. It stops at a poll whose state is the next expected
// event's stop state, as Esc typed just then would; so it stops where the scan stopped
// only if the scan stopped at a state the walk passes through.
void walk_run(WalkState& st, const std::vector<std::uint8_t>& pattern, bool fold, const std::vector<Event>& expected,
              std::size_t& next, std::vector<Event>& events)
{
    auto stop_here = [&] {
        return next < expected.size() && expected[next].kind == 's' && expected[next].window == st.window &&
               expected[next].index == st.index;
    };
    for (;;) {
        load_page(st.window);
        for (;;) {
            if (stop_here()) {
                events.push_back({'s', st.window, st.index, st.count});
                ++next;
                return;
            }
            if (!page.at_eof && st.index == 304) {
                st.index = 0;
                break;
            }
            if (page.at_eof && st.index + pattern.size() > static_cast<std::size_t>(page.page_length)) {
                st.index = 0;
                break;
            }
            if (walk_match_at(st.index, pattern, fold)) {
                ++st.count;
                events.push_back({'m', st.window, st.index, st.count});
                ++next;
                if (events.size() > expected.size() + 2)
                    return;  // ran away from the scan: the comparison shows where
            }
            ++st.index;
        }
        if (page.at_eof)
            break;
        st.window += 304;
    }
    events.push_back({'e', 0, 0, st.count});
    ++next;
    st = {};
}

std::vector<Event> walk_all(const std::vector<std::uint8_t>& pattern, bool fold, const std::vector<Event>& expected,
                            FileOffset from_window)
{
    WalkState st;
    st.window = from_window;
    std::vector<Event> events;
    std::size_t next = 0;
    do {
        walk_run(st, pattern, fold, expected, next, events);
    } while (events.back().kind == 's' && events.size() <= expected.size());
    return events;
}

// ---- The real run, with a scripted keyboard and a clock that moves 11 ms a look.

struct Script {
    std::mt19937 random;
    double esc_at_match = 0;
    double esc_on_poll = 0;
    std::vector<Event> events;
    FileOffset expected_page = 0;
    int expected_cursor = 0;
    std::uint64_t now = 0;
};

Script* script = nullptr;

bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(script->random) < p; }

// The first key a poll finds counts; an Esc typed right behind it is dropped with the rest.
void queue_pair()
{
    push_key(char_key('x'));
    push_key(key_esc);
}

// A poll of the scan: now and then Esc, or another key that hides an Esc behind it.
void type_now_and_then()
{
    if (chance(script->esc_on_poll))
        push_key(key_esc);
    else if (chance(script->esc_on_poll))
        queue_pair();
}

// The answer to a wait: the match shown, or the end message.
KeyWord answer_shown()
{
    std::string line = screen_text(23);
    if (line.starts_with(" Press Enter To Continue.")) {
        script->events.push_back({'m', search.search_window_offset, search.search_index, search.found_count});
        EXPECT_EQ(page.page_base, search.search_window_offset);
        EXPECT_EQ(static_cast<std::uint32_t>(page.cursor_index), search.search_index);
        script->expected_page = page.page_base;
        script->expected_cursor = page.cursor_index;
        return chance(script->esc_at_match) ? key_esc : key_enter;
    }
    if (line.starts_with(" Press Any Key To Continue.")) {
        script->events.push_back({'e', 0, 0, search.found_count});
        return char_key('x');
    }
    ADD_FAILURE() << "unexpected wait with row 23: " << line;
    return key_esc;
}

std::uint64_t scripted_clock() { return script->now += 11; }

class ScanEquivalenceTest : public QobTest {
protected:
    void SetUp() override
    {
        QobTest::SetUp();
        script_ = Script{};
        script = &script_;
    }
    void TearDown() override
    {
        script = nullptr;
        QobTest::TearDown();
    }

    // Runs the search to its end message through the command loop's Alt+R, and the walk
    // over the same file; the two event lists must be the same.
    // bytes start at offset at of the file, after a hole of zeros, and the first run
    // begins with the window from_window, as a run continued there would.
    void compare(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& pattern, bool fold,
                 const std::vector<std::pair<FileOffset, std::uint8_t>>& pending = {}, FileOffset at = 0,
                 FileOffset from_window = 0)
    {
        reset_all_state();
        script_.events.clear();
        auto path = make_file(at == 0 ? bytes : std::vector<std::uint8_t>{}, "case.bin");
        if (at != 0) {
            std::filesystem::resize_file(path, at);
            std::ofstream(path, std::ios::binary | std::ios::app)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        ASSERT_EQ(open_file(path.c_str()), 0);
        for (const auto& [offset, value] : pending)
            add_change(offset, 0, value);
        user = {};
        user.on_poll = type_now_and_then;
        user.on_wait = [this] { user.answers.push_back(answer_shown()); };
        user.take_keyboard();
        platform::set_clock_seam({scripted_clock, nullptr});
        search.search_pattern = exact_pattern(pattern.data(), pattern.size(), fold ? CaseRule::either_case : CaseRule::exact);
        search.search_window_offset = from_window;
        for (int runs = 0; runs < 100000; ++runs) {
            script_.expected_page = page.page_base;
            script_.expected_cursor = page.cursor_index;
            run_search();
            ASSERT_EQ(page.page_base, script_.expected_page);
            ASSERT_EQ(page.cursor_index, script_.expected_cursor);
            if (!script_.events.empty() && script_.events.back().kind == 'e')
                break;
            script_.events.push_back({'s', search.search_window_offset, search.search_index, search.found_count});
        }
        keyboard.pump = nullptr;
        platform::set_clock_seam({});
        auto walked = walk_all(pattern, fold, script_.events, from_window);
        ASSERT_EQ(walked, script_.events) << "file of " << bytes.size() << " bytes, pattern of " << pattern.size()
                                          << (fold ? ", either case" : ", case matters");
    }

    Script script_;
};

// Bytes from a small alphabet, so that matches are many, overlap and cross windows; the
// letters come in both cases and with their high-bit twins.
std::vector<std::uint8_t> alphabet_bytes(std::mt19937& random, std::size_t size, int letters)
{
    static constexpr std::uint8_t alphabet[] = {'a', 'A', 'b', 'B', 0xE1, 0xC1, '@', '`'};
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes)
        b = alphabet[random() % letters];
    return bytes;
}

std::size_t edge_size(std::mt19937& random)
{
    // Around the window edges: k * 304 + 320 is where a window stops being the last.
    static constexpr int around[] = {0, 16, 17, 300, 303, 304, 305, 319, 320, 321, 322, 323, 324, 340};
    std::size_t k = random() % 5;
    int delta = static_cast<int>(random() % 7) - 3;
    long size = static_cast<long>(k * 304 + around[random() % std::size(around)]) + delta;
    return static_cast<std::size_t>(size < 0 ? 0 : size);
}

TEST_F(ScanEquivalenceTest, RandomFilesAroundTheWindowEdges)
{
    std::mt19937 random(20261222);
    script_.random.seed(7);
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(round);
        std::size_t size = edge_size(random);
        int letters = 2 + static_cast<int>(random() % 7);
        auto bytes = alphabet_bytes(random, size, letters);
        std::size_t length = 1 + random() % 20;
        if (length > size && size > 0)
            length = 1 + random() % size;
        std::vector<std::uint8_t> pattern = alphabet_bytes(random, length, letters);
        // Now and then the pattern itself at a spot where it crosses a window's 320 bytes.
        if (size >= length + 310 && random() % 2 == 0) {
            std::size_t window = 304 * (random() % ((size - length) / 304 + 1));
            std::size_t at = window + 298 + random() % 8;
            if (at + length <= size)
                std::copy(pattern.begin(), pattern.end(), bytes.begin() + static_cast<long>(at));
        }
        std::vector<std::pair<FileOffset, std::uint8_t>> pending;
        for (int c = 0; size > 0 && c < static_cast<int>(random() % 6); ++c)
            pending.emplace_back(static_cast<FileOffset>(random() % size), alphabet_bytes(random, 1, letters)[0]);
        script_.esc_at_match = (random() % 3) * 0.15;
        script_.esc_on_poll = (random() % 3) * 0.1;
        compare(bytes, pattern, random() % 2 == 1, pending);
        if (HasFatalFailure())
            return;
    }
}

TEST_F(ScanEquivalenceTest, LongPatternsEndingPastTheWindowAtTheLastThreeStarts)
{
    std::mt19937 random(5);
    for (std::size_t length : {18u, 19u, 20u}) {
        for (std::size_t index : {300u, 301u, 302u, 303u}) {
            for (std::size_t size : {608u + 4u, 912u, 321u, 322u, 323u, 624u, 625u}) {
                SCOPED_TRACE(testing::Message() << length << " bytes at " << index << " in " << size);
                auto bytes = pattern_bytes(size, static_cast<std::uint32_t>(size));
                auto pattern = pattern_bytes(length, 99);
                if (index + length <= size)
                    std::copy(pattern.begin(), pattern.end(), bytes.begin() + static_cast<long>(index));
                compare(bytes, pattern, false);
                compare(bytes, pattern, true);
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

TEST_F(ScanEquivalenceTest, MatchesAcrossTheScansBlockEdges)
{
    // Larger files, random bytes, the pattern planted where the scan's blocks meet and
    // where windows meet; pending changes make and break matches there too.
    constexpr std::size_t block = scan_block_starts;
    std::mt19937 random(11);
    script_.random.seed(3);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        std::size_t size = block * (1 + random() % 3) + random() % 700;
        auto bytes = pattern_bytes(size, static_cast<std::uint32_t>(round));
        std::size_t length = 1 + random() % 20;
        auto pattern = pattern_bytes(length, 1000u + static_cast<std::uint32_t>(round));
        bool fold = round % 2 == 1;
        std::vector<std::pair<FileOffset, std::uint8_t>> pending;
        for (std::size_t edge = block; edge < size; edge += block)
            for (long delta : {-21L, 1L - static_cast<long>(length), -1L, 0L, 13L}) {
                std::size_t at = edge + static_cast<std::size_t>(delta);
                if (at + length <= size)
                    std::copy(pattern.begin(), pattern.end(), bytes.begin() + static_cast<long>(at));
            }
        for (std::size_t at = size - length; at + length <= size && at > size - 330; at -= 37)
            std::copy(pattern.begin(), pattern.end(), bytes.begin() + static_cast<long>(at));
        pending.emplace_back(block + 3u, static_cast<std::uint8_t>(pattern[0] ^ 1));
        pending.emplace_back(block - 21u, static_cast<std::uint8_t>(pattern[0] ^ 1));
        script_.esc_at_match = 0.2;
        script_.esc_on_poll = 0.05 * (round % 3);
        // Threads 1 to 8: the matches come in file order whoever read their blocks.
        scan_settings.threads = 1 + static_cast<std::size_t>(round) % 8;
        compare(bytes, pattern, fold, pending);
        if (HasFatalFailure())
            return;
    }
}

TEST_F(ScanEquivalenceTest, WindowsOnBothSidesOf4GiB)
{
    // Sparse files that end a little past 4 GiB, their bytes from a little below it; the
    // runs begin a few windows before the bytes, so the holes' zeros (never in the
    // patterns) are scanned as well.
    constexpr FileOffset four_gib = FileOffset{1} << 32;
    std::mt19937 random(42);
    script_.random.seed(9);
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        FileOffset at = four_gib - 2000 + random() % 1700;
        std::size_t size = 300 + random() % 4000;
        int letters = 2 + static_cast<int>(random() % 4);
        auto bytes = alphabet_bytes(random, size, letters);
        auto pattern = alphabet_bytes(random, 1 + random() % 20, letters);
        // The pattern across 4 GiB itself, in every round.
        FileOffset across = four_gib - 1 - random() % pattern.size();
        if (across >= at && across - at + pattern.size() <= size)
            std::copy(pattern.begin(), pattern.end(), bytes.begin() + static_cast<long>(across - at));
        std::vector<std::pair<FileOffset, std::uint8_t>> pending = {{four_gib, pattern[0]}, {four_gib + 1, 'a'}};
        script_.esc_at_match = 0.2;
        script_.esc_on_poll = 0.1 * (round % 3);
        FileOffset from_window = (at - 1000) / window_step() * window_step();
        compare(bytes, pattern, round % 2 == 1, pending, at, from_window);
        if (HasFatalFailure())
            return;
    }
}

TEST_F(ScanEquivalenceTest, LongPatternsStartingAtTheLastThreeStartsOfABlock)
{
    // A block holds scan_block_starts starts; a pattern of 18 to 20 bytes from one of its last
    // three runs into the bytes read past the block, in a file that goes on and in one
    // that ends with the pattern.
    for (std::size_t length : {18u, 19u, 20u})
        for (std::size_t from_end : {1u, 2u, 3u})
            for (bool ends_file : {false, true}) {
                std::size_t at = scan_block_starts - from_end;
                std::size_t size = ends_file ? at + length : 2 * scan_block_starts;
                SCOPED_TRACE(testing::Message() << length << " bytes at " << at << " in " << size);
                auto bytes = pattern_bytes(size, static_cast<std::uint32_t>(length * 7 + from_end));
                auto pattern = pattern_bytes(length, 77);
                std::copy(pattern.begin(), pattern.end(), bytes.begin() + static_cast<long>(at));
                compare(bytes, pattern, false);
                ASSERT_FALSE(HasFatalFailure());
                ASSERT_GE(script_.events.size(), 2u);
                EXPECT_EQ(script_.events.front().kind, 'm');
                EXPECT_EQ(script_.events.front().window + script_.events.front().index, at);
            }
}

TEST_F(ScanEquivalenceTest, AStopBetweenBlocksLeavesOffAtAMatch)
{
    // A few matches right after where the scan's blocks meet (a block on from where a
    // run began), so that a stop there leaves off right at a match: skipping it or showing
    // it twice would show.
    script_.esc_on_poll = 0.5;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        script_.random.seed(seed);
        std::vector<std::uint8_t> bytes(3 * scan_block_starts + 4000, 'b');
        for (std::size_t edge = scan_block_starts; edge < bytes.size(); edge += scan_block_starts)
            for (std::size_t at = edge; at <= edge + 3; ++at)
                bytes[at] = 'a';
        compare(bytes, {'a'}, seed % 2 == 1);
        compare(bytes, {'a', 'a'}, seed % 2 == 0);
        if (HasFatalFailure())
            return;
    }
}

// ---- Scans with every thread count, forward and backward, against a plain byte loop.

// Every match a scan reports, going on at each one.
class AllMatches final : public ScanReport {
public:
    void progress(std::uint64_t, std::uint64_t) override {}
    bool stop() override { return false; }
    MatchAnswer match(std::uint64_t start, std::uint64_t) override
    {
        starts.push_back(start);
        return MatchAnswer::go_on;
    }
    std::vector<std::uint64_t> starts;
};

struct ScanCase {
    std::vector<std::uint8_t> shown;  // the file's bytes with the changes laid over them
    std::vector<std::uint8_t> pattern;
    std::vector<std::uint8_t> known;  // the bits of each pattern byte that must match
    bool fold = false;

    Pattern value() const
    {
        Pattern p = exact_pattern(pattern.data(), pattern.size(), fold ? CaseRule::either_case : CaseRule::exact);
        for (std::size_t j = 0; j < known.size(); ++j) {
            p.known[j] = known[j];
            p.bytes[j] &= known[j];
        }
        return p;
    }
};

// A byte with a digit unknown is compared on its known digit as it stands; one known
// whole as the rule says.
bool plain_byte_matches(std::uint8_t b, std::uint8_t p, std::uint8_t known, bool fold)
{
    if (known != 0xFF)
        return (b & known) == (p & known);
    return fold ? upper_case(b) == upper_case(p) : b == p;
}

// The starts of every match in the bytes as shown, in increasing order.
std::vector<std::uint64_t> plain_matches(const ScanCase& c)
{
    std::vector<std::uint64_t> starts;
    for (std::size_t at = 0; at + c.pattern.size() <= c.shown.size(); ++at) {
        bool all = true;
        for (std::size_t j = 0; all && j < c.pattern.size(); ++j)
            all = plain_byte_matches(c.shown[at + j], c.pattern[j], c.known[j], c.fold);
        if (all)
            starts.push_back(at);
    }
    return starts;
}

// A file of a few blocks, the pattern planted on both sides of every block edge (where
// the threads' shares meet) and at the end, changes laid over the edges that make and
// break matches there. In every third round some pattern bytes inside have a digit
// or both unknown.
ScanCase make_scan_case(std::mt19937& random, int round, const std::filesystem::path& dir)
{
    constexpr std::size_t block = scan_block_starts;
    ScanCase c;
    std::size_t size = block * (1 + random() % 5) + random() % 700;
    auto bytes = pattern_bytes(size, static_cast<std::uint32_t>(round));
    c.pattern = alphabet_bytes(random, 1 + static_cast<std::size_t>(round) % 20, 4);
    c.fold = round % 2 == 1;
    c.known.assign(c.pattern.size(), 0xFF);
    // The first and last bytes stay known whole, so that matches stay few in random bytes.
    if (round % 3 == 2)
        for (std::size_t j = 1; j + 1 < c.known.size(); ++j)
            c.known[j] = std::array<std::uint8_t, 4>{0xFF, 0xF0, 0x0F, 0x00}[random() % 4];
    // Under the folding rule every other copy has its letters' case turned.
    std::vector<std::uint8_t> turned = c.pattern;
    for (auto& b : turned)
        b = c.fold && b >= 'A' && (b | 0x20) <= 'z' ? b ^ 0x20 : b;
    int copies = 0;
    for (std::size_t edge = block; edge < size; edge += block)
        for (long delta : {-21L, 1L - static_cast<long>(c.pattern.size()), -1L, 0L, 13L}) {
            std::size_t at = edge + static_cast<std::size_t>(delta);
            const auto& copy = ++copies % 2 == 0 ? turned : c.pattern;
            if (at + c.pattern.size() <= size)
                std::copy(copy.begin(), copy.end(), bytes.begin() + static_cast<long>(at));
        }
    std::copy(c.pattern.begin(), c.pattern.end(), bytes.end() - static_cast<long>(c.pattern.size()));
    std::ofstream(dir / "scan.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(open_file((dir / "scan.bin").c_str()), 0);
    c.shown = bytes;
    for (std::size_t edge = block; edge < size; edge += block)
        for (std::size_t at : {edge - 1, edge, edge + 1 + c.pattern.size() / 2}) {
            if (at >= size || random() % 2 == 0)
                continue;
            std::uint8_t value = random() % 2 == 0 ? c.pattern[0] : static_cast<std::uint8_t>(c.pattern[0] ^ 1);
            add_change(at, bytes[at], value);
            c.shown[at] = value;
        }
    return c;
}

TEST_F(ScanEquivalenceTest, ScansOnEveryThreadCountForwardAndBackwardFindEveryMatchInOrder)
{
    std::mt19937 random(19);
    for (int round = 0; round < 40; ++round) {
        for (std::size_t threads = 1; threads <= 8; ++threads) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", " << threads << " threads");
            reset_all_state();
            scan_settings.threads = threads;
            ScanCase c = make_scan_case(random, round, dir);
            auto expected = plain_matches(c);
            PatternMatcher matcher = make_matcher(c.value());
            // From a start on either side of a block edge, or 0.
            std::uint64_t edge = scan_block_starts * (random() % (c.shown.size() / scan_block_starts + 1));
            std::uint64_t from = std::min<std::uint64_t>(random() % 3 == 0 ? 0 : edge + random() % 41 - 20, c.shown.size());

            AllMatches forward;
            EXPECT_EQ(scan_file(matcher, from, forward), ScanResult::finished);
            std::vector<std::uint64_t> after(std::lower_bound(expected.begin(), expected.end(), from), expected.end());
            EXPECT_EQ(forward.starts, after);

            AllMatches backward;
            EXPECT_EQ(scan_file_backward(matcher, from, backward), ScanResult::finished);
            std::vector<std::uint64_t> before(expected.begin(), std::lower_bound(expected.begin(), expected.end(), from));
            std::reverse(before.begin(), before.end());
            EXPECT_EQ(backward.starts, before);
            close_file();
            if (HasFailure())
                return;
        }
    }
}

TEST_F(ScanEquivalenceTest, NextAndPreviousFromTheCursorAgreeWithThePlainLoop)
{
    // Alt+N and Alt+P from cursors on both sides of block edges and matches: the first
    // match after the cursor, else the first from the start (the cursor's own last);
    // the last before it, else the last from the end.
    std::mt19937 random(23);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        reset_all_state();
        scan_settings.threads = 1 + static_cast<std::size_t>(round) % 8;
        ScanCase c = make_scan_case(random, round, dir);
        auto expected = plain_matches(c);
        if (expected.empty())
            continue;  // a change broke the planted ones
        search.last_pattern = c.value();
        for (int k = 0; k < 6; ++k) {
            std::uint64_t cursor = k % 2 == 0 ? expected[random() % expected.size()] + random() % 3 - 1
                                              : scan_block_starts * (random() % 3) + random() % 40;
            cursor = std::min<std::uint64_t>(cursor, c.shown.size() - 1);
            SCOPED_TRACE(cursor);
            place_cursor_on(static_cast<std::uint32_t>(cursor));
            auto after = std::upper_bound(expected.begin(), expected.end(), cursor);
            FindResult next = find_from_cursor(SearchDirection::forward);
            EXPECT_EQ(next.outcome, after != expected.end() ? FindOutcome::found : FindOutcome::wrapped);
            EXPECT_EQ(next.offset, after != expected.end() ? *after : expected.front());
            auto before = std::lower_bound(expected.begin(), expected.end(), cursor);
            FindResult previous = find_from_cursor(SearchDirection::backward);
            EXPECT_EQ(previous.outcome, before != expected.begin() ? FindOutcome::found : FindOutcome::wrapped);
            EXPECT_EQ(previous.offset, before != expected.begin() ? *(before - 1) : expected.back());
        }
        close_file();
        if (HasFailure())
            return;
    }
}

TEST_F(ScanEquivalenceTest, PreviousReachesAMatchAtTheStartAndTheOnlyMatchUnderTheCursor)
{
    // The edges of Alt+P's two legs: down to offset 0 itself, and, wrapped round, from the
    // end down to the cursor itself. Alt+N's wrap ends on the cursor too.
    struct Case {
        std::uint64_t match;
        std::uint64_t cursor;
        SearchDirection direction;
        FindOutcome outcome;
    } const cases[] = {
        {0, 10, SearchDirection::backward, FindOutcome::found},
        {0, 1, SearchDirection::backward, FindOutcome::found},
        {0, 0, SearchDirection::backward, FindOutcome::wrapped},
        {500, 500, SearchDirection::backward, FindOutcome::wrapped},
        {500, 500, SearchDirection::forward, FindOutcome::wrapped},
        {1997, 1997, SearchDirection::backward, FindOutcome::wrapped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "match " << c.match << ", cursor " << c.cursor << ", "
                                        << (c.direction == SearchDirection::forward ? "next" : "previous"));
        reset_all_state();
        ScanCase scan;
        scan.pattern = {'Q', 'Z', 'X'};
        scan.known.assign(3, 0xFF);
        scan.shown.assign(2000, '.');
        std::copy(scan.pattern.begin(), scan.pattern.end(), scan.shown.begin() + static_cast<long>(c.match));
        ASSERT_EQ(plain_matches(scan), std::vector<std::uint64_t>{c.match});
        write_file(dir / "edges.bin", scan.shown);
        ASSERT_EQ(open_file((dir / "edges.bin").c_str()), 0);
        search.last_pattern = scan.value();
        show_page(0);
        place_cursor_on(static_cast<std::uint32_t>(c.cursor));
        ASSERT_EQ(cursor_file_offset(), c.cursor);
        FindResult result = find_from_cursor(c.direction);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.offset, c.match);
        close_file();
    }
}

}  // namespace
}  // namespace qob_test
