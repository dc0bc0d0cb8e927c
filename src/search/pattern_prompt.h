// The pattern prompt on the command bar's rows: a title and the pattern field, then, when asked for,
// the case question. It hands back the pattern given and keeps none: the caller decides
// what becomes of it. The cursor is put back where it was, and the bar is redrawn after
// Esc.
//
// The search asks with the defaults. Another command can ask for a pattern its own way:
// another title in place of "Search" (at most 6 characters, before " Byte :"), no case
// question (the pattern comes back with the exact rule), no `?` on the Byte line (every
// byte comes back known whole), no refusal of a pattern longer than the file.
#pragma once
#include <optional>

#include "search/pattern.h"

struct PatternPrompt {
    const char* title = "Search";
    bool case_question = true;
    bool masks_taken = true;
    bool longer_than_file_refused = false;
};

// What the case question was answered with.
enum class CaseAnswer {
    case_matters,  // Y
    either_case,   // N
    escape,
};

// Y, N or Esc; every other key is ignored.
CaseAnswer ask_case_rule();

// The field and the question; nothing after Esc at either, or Enter on an empty field,
// or (when refused) a pattern longer than the file.
std::optional<Pattern> ask_pattern(const PatternPrompt& prompt = {});
