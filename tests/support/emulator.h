// A real terminal emulator in-process (libvterm): bytes a terminal would get go in,
// cells, the cursor and the screen modes come out.
#pragma once
#include <vterm.h>

#include <cstddef>
#include <string>
#include <utility>

#include "platform/cp437.h"

namespace qob_test {

class Emulator {
public:
    explicit Emulator(int rows = 30, int cols = 100) : vt_(vterm_new(rows, cols))
    {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        callbacks_.settermprop = &Emulator::on_prop;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
    }
    ~Emulator() { vterm_free(vt_); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    // Takes bytes as a terminal gets them, in pieces that may end anywhere, even inside
    // a UTF-8 character. libvterm 0.1 doesn't always join such a character: when the
    // text it ends began with an ASCII character, it draws replacement characters for
    // it and one more at the start of the next text, which then stands a cell to the
    // right. So a character cut off at the end of a piece waits for the rest of it.
    void feed(const std::string& bytes)
    {
        std::string whole = pending_ + bytes;
        std::size_t complete = whole.size() - incomplete_utf8_tail(whole);
        pending_.assign(whole, complete, std::string::npos);
        vterm_input_write(vt_, whole.data(), complete);
    }
    // Turns an indexed colour into the components this emulator draws it with.
    void to_rgb(VTermColor& colour) const { vterm_screen_convert_color_to_rgb(screen_, &colour); }

    VTermScreenCell cell(int column, int row) const
    {
        VTermScreenCell c;
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
        return c;
    }
    char32_t glyph(int column, int row) const
    {
        char32_t ch = cell(column, row).chars[0];
        return ch == 0 ? U' ' : ch;
    }
    std::pair<int, int> cursor() const
    {
        VTermPos pos;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return {pos.col + 1, pos.row + 1};
    }
    // The glyphs of columns from..to of a row, in UTF-8.
    std::string text(int row, int from = 1, int to = 80) const
    {
        std::string out;
        for (int column = from; column <= to; ++column)
            platform::append_utf8(out, glyph(column, row));
        return out;
    }
    bool cursor_visible = true;
    int cursor_shape = 0;
    bool alt_screen = false;
    std::string title;  // the window title, as OSC 2 set it

private:
    // How many bytes at the end start a UTF-8 character that isn't complete yet.
    static std::size_t incomplete_utf8_tail(const std::string& bytes)
    {
        for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
            auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
            if ((byte & 0xC0) == 0x80)
                continue;  // a continuation byte: its lead comes before
            std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return length > back ? back : 0;
        }
        return 0;
    }
    static int on_prop(VTermProp prop, VTermValue* value, void* user)
    {
        auto* self = static_cast<Emulator*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE)
            self->cursor_visible = value->boolean;
        if (prop == VTERM_PROP_CURSORSHAPE)
            self->cursor_shape = value->number;
        if (prop == VTERM_PROP_ALTSCREEN)
            self->alt_screen = value->boolean;
        if (prop == VTERM_PROP_TITLE)
            self->title = value->string;
        return 1;
    }
    VTerm* vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
    std::string pending_;  // the start of a character whose rest has not come yet
};

}  // namespace qob_test
