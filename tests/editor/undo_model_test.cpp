// Undo and redo checked against a plain model: random sequences of edits in both panes
// (characters of several UTF-8 bytes among them), cursor moves, undo, redo, discard and
// save run through the command loop, and after each the screen's bytes, colours and
// change status, the bar, the cursor, the change list in its order, and the file after
// a save are what the model says.
#include <random>
#include <string>

#include "console/attr.h"
#include "console/hex.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "editor/loop.h"
#include "support/fixture.h"
#include "window/edit_state.h"
#include "window/geometry.h"
#include "window/page.h"

namespace qob_test {
namespace {

// The file, the change list in its order and the steps, as a user would describe them.
struct Model {
    // One pending change. An offset has at most one entry, and old_value is what the disk holds
    // there, because put creates the entry from the disk byte and save empties the list.
    struct Entry {
        FileOffset offset;
        std::uint8_t old_value;
        std::uint8_t new_value;
    };
    // One byte of a step, as shown before and after it. The values do not refer to the disk, so a
    // step can still be replayed after a save has changed what is there.
    struct Record {
        FileOffset offset;
        std::uint8_t before;
        std::uint8_t after;
    };
    // What one undo takes back. whole_list marks a discard, whose replay leaves the cursor where
    // it is; other steps take it to their first record.
    struct Step {
        std::vector<Record> records;
        bool whole_list = false;
    };

    std::vector<std::uint8_t> disk;
    std::vector<Entry> list;
    std::vector<Step> steps;
    std::size_t done = 0;
    FileOffset cursor = 0;
    std::string note;  // the note over row 23, until the next key; empty: none
    std::size_t refusals = 0;  // full-list messages shown

    Entry* entry(FileOffset offset)
    {
        for (Entry& e : list)
            if (e.offset == offset)
                return &e;
        return nullptr;
    }
    std::uint8_t shown(FileOffset offset)
    {
        Entry* e = entry(offset);
        return e != nullptr ? e->new_value : disk[offset];
    }
    // A new byte with the list full: each key typed on it shows the message.
    bool refuses(FileOffset offset, std::size_t keys)
    {
        bool full = entry(offset) == nullptr && list.size() >= change_limit;
        refusals += full ? keys : 0;
        return full;
    }
    void drop_entry_if_old(FileOffset offset)
    {
        std::erase_if(list, [&](const Entry& e) { return e.offset == offset && e.new_value == e.old_value; });
    }
    // The byte takes value; an entry is made for it when it has none and the value
    // differs, and goes when the value is its old one again.
    void put(FileOffset offset, std::uint8_t value)
    {
        std::uint8_t before = shown(offset);
        if (entry(offset) == nullptr) {
            if (value == before)
                return;
            list.push_back({offset, before, before});
        }
        entry(offset)->new_value = value;
        drop_entry_if_old(offset);
    }
    void new_step(Step step)
    {
        steps.resize(done);
        steps.push_back(std::move(step));
        done = steps.size();
    }
    void advance() { cursor = std::min<FileOffset>(cursor + 1, disk.size() - 1); }

    void type_byte(std::uint8_t value, std::size_t keys)
    {
        if (refuses(cursor, keys))
            return;
        std::uint8_t before = shown(cursor);
        steps.resize(done);
        put(cursor, value);
        if (value != before)
            new_step({{{cursor, before, value}}});
        advance();
    }
    // A character typed as several UTF-8 bytes: whole or not at all, one step.
    void type_character(const std::vector<std::uint8_t>& bytes)
    {
        std::size_t needed = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            needed += entry(cursor + i) == nullptr ? 1 : 0;
        if (list.size() + needed > change_limit) {
            ++refusals;
            return;
        }
        steps.resize(done);
        Step step;
        for (std::uint8_t value : bytes) {
            std::uint8_t before = shown(cursor);
            put(cursor, value);
            if (value != before)
                step.records.push_back({cursor, before, value});
            advance();
        }
        if (!step.records.empty())
            new_step(step);
    }
    void type_high_digit(std::uint8_t digit)
    {
        if (refuses(cursor, 1))
            return;
        // Judged at once: a digit that leaves the byte as it was is no change.
        std::uint8_t before = shown(cursor);
        auto half = static_cast<std::uint8_t>(digit << 4 | (before & 0x0F));
        steps.resize(done);
        put(cursor, half);
        if (half != before)
            new_step({{{cursor, before, half}}});
    }
    void discard()
    {
        if (list.empty())
            return;
        Step step{{}, true};
        for (const Entry& e : list)
            step.records.push_back({e.offset, e.new_value, e.old_value});
        new_step(step);
        list.clear();
    }
    void save()
    {
        for (const Entry& e : list)
            disk[e.offset] = e.new_value;
        list.clear();
    }
    // Undo (backward) or redo; false when the list has no room for the entries it needs.
    bool replay(bool backward)
    {
        const Step& step = steps[backward ? done - 1 : done];
        std::size_t needed = 0;
        for (const Record& r : step.records)
            if (entry(r.offset) == nullptr && (backward ? r.before : r.after) != shown(r.offset))
                ++needed;
        if (list.size() + needed > change_limit) {
            ++refusals;
            return false;
        }
        for (const Record& r : step.records)
            put(r.offset, backward ? r.before : r.after);
        done = backward ? done - 1 : done + 1;
        if (!step.whole_list)
            cursor = step.records.front().offset;
        return true;
    }
};

class UndoModelTest : public QobTest {
protected:
    static constexpr std::size_t lead_first = 7;
    static constexpr std::size_t lead_every = 53;

    void start(std::uint32_t seed, bool near_full)
    {
        random.seed(seed);
        model = {};
        model.disk.resize(near_full ? 6000 : 1500);
        for (std::uint8_t& b : model.disk)
            b = static_cast<std::uint8_t>(0x20 + random() % 95);  // typeable in both panes
        // Lead bytes of é and € here and there, so that characters are typed over bytes
        // that begin as they do: their first byte keeps its value and is no part of the step.
        for (std::size_t at = lead_first; at < model.disk.size(); at += lead_every)
            model.disk[at] = at % 2 == 0 ? 0xC3 : 0xE2;
        open_editor(model.disk);
        user = {};
        user.when_out = char_key(' ');
        user.take_keyboard();
        keys({key_alt_e});
        for (int mode = 0; mode < 2; ++mode) {
            bars[editing.mode] = {screen_text(23), screen_text(24)};
            keys({key_alt_m});
        }
        // A full list, far from the bytes edited, made by typing and then discarded, and
        // one byte typed and saved: taking that byte back makes it pending again, so
        // taking the discard back after it needs one entry more than the list holds.
        for (FileOffset at = 3000; near_full && model.list.size() < change_limit; at += 2) {
            move_to(at);
            auto value = static_cast<std::uint8_t>(model.disk[at] ^ 0x80);
            keys({hex_key(value >> 4), hex_key(value)});
            model.type_byte(value, 2);
        }
        if (near_full) {
            keys({key_alt_a});
            model.discard();
            move_to(10);
            keys({hex_key(0), hex_key(0)});
            model.type_byte(0, 2);
            user.answer({char_key('y')});
            keys({key_alt_s});
            std::size_t count = model.list.size();
            model.note = " Saved " + std::to_string(count) + (count == 1 ? " byte" : " bytes") + " to " +
                         (dir / "data.bin").string() + ".";
            model.save();
        }
        move_to(0);
    }

    void move_to(FileOffset offset)
    {
        // Moves model and editor together. The note is kept, because this does not go through
        // keys.
        model.cursor = offset;
        place_cursor_on(static_cast<std::uint32_t>(offset));
    }

    // Three of the four draws aim at edge cases: the disk value, which removes an entry; the shown
    // value, which changes nothing; and a fixed letter, which tends to repeat. For the character
    // pane a value outside 20 to 7E, such as a saved C3, becomes the letter.
    std::uint8_t pick_value(bool typeable)
    {
        std::uint8_t value = 'A';
        switch (random() % 4) {
        case 0: value = model.disk[model.cursor]; break;
        case 1: value = model.shown(model.cursor); break;
        case 2: break;
        default: value = static_cast<std::uint8_t>(typeable ? 0x20 + random() % 95 : random() % 256); break;
        }
        return !typeable || (value >= 0x20 && value < 0x7F) ? value : 'A';
    }

    // The mask lets callers pass the whole byte for the low digit: 3A gives 3 from value >> 4 and
    // A from value.
    KeyWord hex_key(int digit) { return char_key("0123456789ABCDEF"[digit & 15]); }

    // Keys through the command loop; the first puts back a bar that a note stood over.
    void keys(std::initializer_list<KeyWord> typed)
    {
        model.note.clear();
        press(typed);
    }

    void step_once()
    {
        int roll = static_cast<int>(random() % 100);
        if (roll < 15) {
            move_to(random() % 1200);
            return;
        }
        if (roll < 40 && editing.mode == char_mode && random() % 4 == 0) {
            // é or €, as the terminal sends them: a lead byte and its follow bytes; half
            // the time onto a planted lead byte, the character that begins with it.
            if (random() % 2 == 0)
                move_to(lead_first + lead_every * (random() % (1200 / lead_every)));
            std::uint8_t shown = model.shown(model.cursor);
            bool euro = shown == 0xE2 || (shown != 0xC3 && random() % 2 == 0);
            std::vector<std::uint8_t> bytes = euro ? std::vector<std::uint8_t>{0xE2, 0x82, 0xAC}
                                                   : std::vector<std::uint8_t>{0xC3, 0xA9};
            model.note.clear();
            for (std::size_t i = 1; i < bytes.size(); ++i)
                push_key(utf8_follow_key(bytes[i]));
            press(bytes[0]);
            model.type_character(bytes);
            return;
        }
        if (roll < 40) {
            std::uint8_t value = pick_value(editing.mode == char_mode);
            if (editing.mode == char_mode) {
                keys({char_key(static_cast<char>(value))});
            } else {
                keys({hex_key(value >> 4), hex_key(value)});
            }
            model.type_byte(value, editing.mode == char_mode ? 1 : 2);
            return;
        }
        if (roll < 44 && editing.mode == hex_mode) {
            auto digit = static_cast<std::uint8_t>(random() % 16);
            keys({hex_key(digit)});
            model.type_high_digit(digit);
            move_to(random() % 1200);
            return;
        }
        if (roll < 48) {
            keys({key_alt_m});
            return;
        }
        if (roll < 70) {
            keys({random() % 2 == 0 ? key_alt_u : key_f4});
            if (model.done == 0)
                model.note = " Nothing to undo.";
            else
                model.replay(true);
            return;
        }
        if (roll < 88) {
            keys({random() % 2 == 0 ? key_alt_y : key_shift_f4});
            if (model.done == model.steps.size())
                model.note = " Nothing to redo.";
            else
                model.replay(false);
            return;
        }
        if (roll < 94) {
            keys({key_alt_a});
            model.discard();
            return;
        }
        if (!model.list.empty()) {
            user.answer({char_key('y')});
            keys({key_alt_s});
            std::size_t count = model.list.size();
            model.note = " Saved " + std::to_string(count) + (count == 1 ? " byte" : " bytes") + " to " +
                         (dir / "data.bin").string() + ".";
            model.save();
            EXPECT_EQ(read_file(dir / "data.bin"), model.disk);
        }
    }

    void expect_as_modelled(const std::string& where)
    {
        SCOPED_TRACE(where);
        ASSERT_EQ(change_count(), model.list.size());
        auto entries = changes_in_order();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            ASSERT_EQ(entries[i].offset, model.list[i].offset) << "entry " << i;
            ASSERT_EQ(entries[i].old_value, model.list[i].old_value) << "entry " << i;
            ASSERT_EQ(entries[i].new_value, model.list[i].new_value) << "entry " << i;
        }
        ASSERT_EQ(page.page_base + static_cast<FileOffset>(page.cursor_index), model.cursor);
        for (int i = 0; i < page.page_length; ++i) {
            FileOffset offset = page.page_base + static_cast<FileOffset>(i);
            std::uint8_t value = model.shown(offset);
            TextAttr colour = model.entry(offset) != nullptr ? attr_changed : attr_byte;
            bool cursor = offset == model.cursor;
            TextAttr digits = cursor && editing.mode == char_mode ? attr_highlight : colour;
            TextAttr glyph = cursor && editing.mode == hex_mode ? attr_highlight : colour;
            std::array<char, 3> hex = hex_byte_text(value);
            ASSERT_EQ(screen_text(pane_row(i), digit_column(i), digit_column(i) + 1), std::string(hex.data(), 2))
                << "offset " << offset;
            ASSERT_EQ(attr_at(digit_column(i), pane_row(i)), digits) << "offset " << offset;
            ASSERT_EQ(attr_at(digit_column(i) + 1, pane_row(i)), digits) << "offset " << offset;
            ASSERT_EQ(code_at(char_column(i), pane_row(i)), value) << "offset " << offset;
            ASSERT_EQ(attr_at(char_column(i), pane_row(i)), glyph) << "offset " << offset;
        }
        const Model::Entry* status = model.entry(model.cursor);
        char line[16] = "";
        if (status != nullptr)
            std::snprintf(line, sizeof line, "%02X ---> %02X", status->old_value, status->new_value);
        ASSERT_EQ(screen_text(1, 65, 75), status != nullptr ? "Byte Change" : std::string(11, ' '));
        ASSERT_EQ(screen_text(2, 65, 74), status != nullptr ? std::string(line) : std::string(10, ' '));
        const auto& bar = bars[editing.mode];
        std::string row_23 = !model.note.empty() ? (model.note + std::string(80, ' ')).substr(0, 80) : bar.first;
        ASSERT_EQ(screen_text(23), row_23);
        ASSERT_EQ(screen_attrs(23), std::vector<std::uint8_t>(80, attr_bar));
        ASSERT_EQ(screen_text(24), bar.second);
        auto full_list = std::count_if(user.waits.begin(), user.waits.end(), [](const Wait& wait) {
            return wait.text(23).starts_with(" The change list is full");
        });
        ASSERT_EQ(static_cast<std::size_t>(full_list), model.refusals);
    }

    void run(std::uint32_t seed, bool near_full, int steps)
    {
        start(seed, near_full);
        expect_as_modelled("after the start");
        // Stops at the first mismatch, since later steps would only repeat it. The trace names the
        // seed and step, which are enough to run the same sequence again.
        for (int i = 0; i < steps && !HasFatalFailure(); ++i) {
            step_once();
            expect_as_modelled("seed " + std::to_string(seed) + ", step " + std::to_string(i));
        }
    }

    std::mt19937 random;
    Model model;
    std::pair<std::string, std::string> bars[2];
};

TEST_F(UndoModelTest, RandomEditsUndoRedoDiscardAndSaveMatchThePlainModel)
{
    for (std::uint32_t seed = 1; seed <= 12 && !HasFatalFailure(); ++seed) {
        // All seeds share one fixture object, so the state below the test is reset by hand between
        // runs.
        reset_all_state();
        run(seed, false, 400);
    }
}

TEST_F(UndoModelTest, WithTheListNearlyFullUndoAndRedoAreRefusedWhereTheyNeedAnEntry)
{
    for (std::uint32_t seed = 1; seed <= 8 && !HasFatalFailure(); ++seed) {
        reset_all_state();
        run(seed, true, 400);
    }
}

}  // namespace
}  // namespace qob_test
