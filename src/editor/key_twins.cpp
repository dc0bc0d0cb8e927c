#include "editor/key_twins.h"

namespace {

struct KeyTwin {
    KeyWord f_key;
    KeyWord command;
};

constexpr KeyTwin key_twins[] = {
    {key_f2, key_alt_s},        // save
    {key_f3, key_alt_n},        // next match
    {key_shift_f3, key_alt_p},  // previous match
    {key_f4, key_alt_u},        // undo
    {key_shift_f4, key_alt_y},  // redo
    {key_f5, key_alt_g},        // go to
    {key_f6, key_alt_m},        // mode of edit
    {key_f7, key_alt_f},        // search
    {key_shift_f7, key_alt_r},  // continue the search
    {key_f8, key_alt_e},        // editing on or off
    {key_shift_f8, key_alt_a},  // discard
    {key_f9, key_alt_c},        // calculator
    {key_shift_f9, key_alt_b},  // browser
    {key_f10, key_esc},         // leave
    {key_shift_f5, key_alt_k},  // start or end a selection
};

}  // namespace

KeyWord command_word(KeyWord key)
{
    for (const KeyTwin& twin : key_twins)
        if (twin.f_key == key)
            return twin.command;
    return key;
}
