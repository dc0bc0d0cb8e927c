/*
 * Asks for a pattern on the command bar's two rows and hands it back with its compare rule.
 * ask_pattern notes the cursor's place, runs the field, and lets the case answer replace the exact
 * rule the field returns. Giving up at either step goes through end_prompt, which redraws the bar;
 * success restores only the bar attribute and the cursor.
 */
#include "search/pattern_prompt.h"

#include <string>

#include "console/attr.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/text.h"
#include "document/document.h"
#include "search/pattern_field.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/geometry.h"

namespace {

// Whether the file holds count bytes: its length says so, or the bytes End reaches do (a
// file that grew, a /proc file of length 0).
bool holds_bytes(FileOffset count)
{
    // content_end is asked only when the recorded length falls short of count.
    return count <= document.file_length || content_end(document.file_length, count) >= count;
}

void end_prompt(const CursorPlace& place)
{
    draw_command_bar();
    put_cursor_back(place);
}

// The first line: the title, and the Byte line's label from column 9 on.
std::string first_line(const char* title)
{
    // Padded or cut to 7 characters, so "Search" gets one blank and the label lands where the
    // field draws its own, at column 8.
    std::string line = title;
    line.resize(7, ' ');
    return line + " Byte :";
}

}  // namespace

CaseAnswer ask_case_rule()
{
    for (;;) {
        std::uint8_t c = key_char_upper(read_key());
        if (c == 'Y')
            return CaseAnswer::case_matters;
        if (c == 'N')
            return CaseAnswer::either_case;
        if (c == key_char(key_esc))
            return CaseAnswer::escape;
    }
}

std::optional<Pattern> ask_pattern(const PatternPrompt& prompt)
{
    CursorPlace place = cursor_place();
    put_bar_line(first_line(prompt.title).c_str(), bar_upper_row());
    put_bar_line("        Text :", bar_lower_row());
    std::optional<Pattern> pattern = enter_pattern(prompt.masks_taken);
    // A pattern too long is refused here, before the case question is put.
    if (!pattern || (prompt.longer_than_file_refused && !holds_bytes(static_cast<FileOffset>(pattern->length)))) {
        end_prompt(place);
        return std::nullopt;
    }
    if (prompt.case_question) {
        put_bar_line(" Case-Sensitive [Y/N] :", bar_upper_row());
        put_bar_line(" Press <ESC> To Abort.", bar_lower_row());
        // The question is 23 characters long, so column 25 leaves one blank after its colon.
        go_to(25, bar_upper_row());
        CaseAnswer answer = ask_case_rule();
        if (answer == CaseAnswer::escape) {
            end_prompt(place);
            return std::nullopt;
        }
        pattern->case_rule = answer == CaseAnswer::either_case ? CaseRule::either_case : CaseRule::exact;
    }
    set_attr(attr_bar);
    put_cursor_back(place);
    return pattern;
}
