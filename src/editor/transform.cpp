/*
 * Runs the transform command on the selection: checks that editing may happen, asks for the kind
 * and its parameter on the bar, and hands write_run_shown a callback that fills each block of the
 * result. Kinds that work on a byte by itself read the document block by block as the run goes;
 * reverse and swap work from a copy of the selection taken beforehand. Positions passed to the
 * callbacks and to the byte functions count from the selection's first byte, not from the file's.
 */
#include "editor/transform.h"

#include <algorithm>
#include <optional>
#include <string>

#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "document/document.h"
#include "editor/compare.h"
#include "editor/paste.h"
#include "editor/run_edit.h"
#include "search/pattern_prompt.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/geometry.h"
#include "window/selection.h"

namespace {

// Reverse and swap take the selection's bytes into memory first: the run writes its
// blocks in order, and these read bytes the run may have written already. At most this
// many.
constexpr std::uint64_t held_selection_limit = 64 * 1024 * 1024;

// Adding 8 turns a right rotation into the equal left one: -1 becomes 7. With n at 0 the second
// remainder makes the right shift 0 instead of 8. The cast drops what moved above bit 7: 0x81 by 1
// gives 0x102 | 0x01, kept as 0x03.
std::uint8_t rotate_left(std::uint8_t byte, int bits)
{
    unsigned n = static_cast<unsigned>(bits + 8) % 8;
    return static_cast<std::uint8_t>(byte << n | byte >> ((8 - n) % 8));
}

// The question's answer, or none after Esc; every other key is ignored.
template <std::size_t count>
std::optional<char> ask_letter(const char* question, const char (&letters)[count])
{
    put_bar_line(question, bar_upper_row());
    // The cap puts the cursor in column 80 at the furthest, however long the question is.
    go_to(static_cast<int>(std::min<std::size_t>(std::char_traits<char>::length(question), 79)) + 1, bar_upper_row());
    for (;;) {
        KeyWord key = read_key();
        if (key == key_esc)
            return std::nullopt;
        char c = static_cast<char>(key_char_upper(key));
        // count includes the literal's closing zero, so the search ends one short of it, and a key
        // without a character is never taken for an answer.
        if (c != 0 && std::find(letters, letters + count - 1, c) != letters + count - 1)
            return c;
    }
}

// The rotate's field on the bar's upper row: Enter takes what it holds, Esc gives none.
std::optional<std::string> ask_bits()
{
    const std::string prompt = " Rotate each byte left by (bits, negative: right): ";
    LineEditor line(4);
    for (;;) {
        put_bar_line((prompt + line.text).c_str(), bar_upper_row());
        go_to(static_cast<int>(prompt.size() + line.pos) + 1, bar_upper_row());
        KeyWord key = read_key();
        if (key == key_esc)
            return std::nullopt;
        if (key == key_enter)
            return line.text;
        if (apply_edit_key(line, key) != LineEdit::not_an_edit)
            continue;
        // Any printable character may be typed; whether the text is a bit count is judged only
        // after Enter, by bit_count.
        std::uint8_t c = key_char(key);
        if (c >= 0x20 && c != 0x7F)
            type_char(line, static_cast<char>(c));
    }
}

// The text must match exactly: "3" gives 3 and "-3" gives -3, while "0", "8", "+3", "03" and an
// empty field give none.
std::optional<int> bit_count(const std::string& text)
{
    static constexpr const char* counts[] = {"1", "2", "3", "4", "5", "6", "7"};
    bool right = !text.empty() && text[0] == '-';
    std::string digits = right ? text.substr(1) : text;
    for (int n = 1; n <= 7; ++n)
        if (digits == counts[n - 1])
            return right ? -n : n;
    return std::nullopt;
}

// The transform the user chose, or none: Esc, or a note already shown.
std::optional<Transform> ask_transform(FileOffset length)
{
    std::optional<char> letter =
        ask_letter(" Transform: (X)or (A)dd (S)ubtract (N)ot (R)otate (B)yte swap re(V)erse? ", "XASNRBV");
    // The bar is drawn again before the answer is looked at, so Esc leaves no question behind. A
    // note shares that row and has to be shown after this, or it would be wiped.
    draw_command_bar();
    if (!letter)
        return std::nullopt;
    Transform transform;
    switch (*letter) {
    case 'X':
    case 'A':
    case 'S': {
        transform.kind = *letter == 'X' ? TransformKind::xor_key
                         : *letter == 'A' ? TransformKind::add_key
                                          : TransformKind::subtract_key;
        const char* title = *letter == 'X' ? "Xor" : *letter == 'A' ? "Add" : "Sub";
        std::optional<Pattern> key = ask_pattern({.title = title, .case_question = false, .masks_taken = false});
        draw_command_bar();
        if (!key)
            return std::nullopt;
        // Only the first length bytes of the pattern are the key; its size is what transform_byte
        // repeats by.
        transform.key.assign(key->bytes.begin(), key->bytes.begin() + static_cast<long>(key->length));
        return transform;
    }
    case 'N': transform.kind = TransformKind::invert; return transform;
    case 'V': transform.kind = TransformKind::reverse; return transform;
    case 'R': {
        std::optional<std::string> text = ask_bits();
        draw_command_bar();
        if (!text)
            return std::nullopt;
        std::optional<int> bits = bit_count(*text);
        if (!bits) {
            show_bar_note(" The bit count is 1 to 7, or -1 to -7 to rotate right.");
            return std::nullopt;
        }
        transform.kind = TransformKind::rotate;
        transform.bits = *bits;
        return transform;
    }
    default: break;  // 'B'
    }
    std::optional<char> group = ask_letter(" Swap the byte order of each (2), (4) or (8) bytes? ", "248");
    draw_command_bar();
    if (!group)
        return std::nullopt;
    transform.kind = TransformKind::swap;
    transform.group = static_cast<std::size_t>(*group - '0');
    // A last group that isn't full has no bytes to swap with: with 10 bytes in groups of 4, byte 8
    // would be read from index 11, past the selection's end.
    if (length % transform.group != 0) {
        std::string note = " The selection's " + std::to_string(length) + " bytes are not a multiple of " +
                           std::to_string(transform.group) + ": nothing swapped.";
        show_bar_note(note.c_str());
        return std::nullopt;
    }
    return transform;
}

bool takes_bytes_from_elsewhere(const Transform& transform)
{
    return transform.kind == TransformKind::reverse || transform.kind == TransformKind::swap;
}

// The note for a transform the document refused.
void show_refusal(const RunResult& result) { say_if_refused(result, "The transform"); }

}  // namespace

// The key repeats by k, so it stays in step across blocks: with a key of 2 bytes, byte 5 takes
// key[1]. The key must not be empty for the three kinds that use it, as its size is the divisor.
// Sums and differences wrap at 256. Reverse and swap come back unchanged, since one byte isn't
// enough to work them out.
std::uint8_t transform_byte(const Transform& transform, std::uint8_t byte, std::uint64_t k)
{
    switch (transform.kind) {
    case TransformKind::xor_key: return byte ^ transform.key[k % transform.key.size()];
    case TransformKind::add_key: return static_cast<std::uint8_t>(byte + transform.key[k % transform.key.size()]);
    case TransformKind::subtract_key: return static_cast<std::uint8_t>(byte - transform.key[k % transform.key.size()]);
    case TransformKind::invert: return static_cast<std::uint8_t>(~byte);
    case TransformKind::rotate: return rotate_left(byte, transform.bits);
    default: return byte;
    }
}

// Fills one block of the result, where selected is the whole selection and at is the block's place
// in it; at plus the size of out must not go past the selection's end.
void transform_bytes(const Transform& transform, std::span<const std::uint8_t> selected, std::uint64_t at,
                     std::span<std::uint8_t> out)
{
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::uint64_t k = at + i;
        std::uint64_t group = transform.group;
        if (transform.kind == TransformKind::reverse)
            out[i] = selected[selected.size() - 1 - k];
        else if (transform.kind == TransformKind::swap)
            out[i] = selected[k / group * group + group - 1 - k % group];
        else
            out[i] = transform_byte(transform, selected[k], k);
    }
}

void transform_selection()
{
    if (refused_while_other_shows() || !editing_on_or_say_so())
        return;
    std::optional<ByteRange> range = selection_range();
    if (!range) {
        show_bar_note(" Nothing selected: Alt+K starts a selection.");
        return;
    }
    std::optional<Transform> transform = ask_transform(range->length());
    if (!transform)
        return;
    RunResult result;
    if (takes_bytes_from_elsewhere(*transform)) {
        // Checked before the vector is made, so a huge selection is turned down without asking for
        // its memory.
        if (range->length() > held_selection_limit) {
            show_bar_note(" Reversing or swapping takes at most 64 MiB: nothing done.");
            return;
        }
        std::vector<std::uint8_t> selected(static_cast<std::size_t>(range->length()));
        // A short read stops here, before the run starts, so nothing is written from a partly
        // filled copy.
        if (read_span(range->first, selected.data(), selected.size()) != selected.size()) {
            show_refusal({RunOutcome::past_end});
            return;
        }
        result = write_run_shown(range->first, range->length(), [&](FileOffset at, std::span<std::uint8_t> out) {
            transform_bytes(*transform, selected, at, out);
        });
    } else {
        // Each byte from the byte itself: read as the run reaches it, never all at once.
        result = write_run_shown(range->first, range->length(), [&](FileOffset at, std::span<std::uint8_t> out) {
            // out serves as source and result at once, which works because each of these results
            // depends on its own byte alone. What the read doesn't deliver counts as zero.
            std::size_t given = read_span(range->first + at, out.data(), out.size());
            std::fill(out.begin() + static_cast<long>(given), out.end(), 0);
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] = transform_byte(*transform, out[i], at + i);
        });
    }
    // Reached after a successful run too; say_if_refused tells from the outcome whether there is a
    // refusal to show.
    show_refusal(result);
}
