#include "window/byte_look.h"

#include <gtest/gtest.h>

#include "support/fixture.h"

namespace qob_test {
namespace {

// The precedence of the looks, each row a meeting of states and the look that wins.
struct LookCase {
    const char* name;
    ByteStates states;
    TextAttr look;
};

const LookCase look_cases[] = {
    {"plain", state_none, attr_byte},
    {"changed", state_changed, attr_changed},
    {"differs", state_differs, attr_differs},
    {"changed_and_differs", state_changed | state_differs, attr_changed_differs},
    {"found", state_found, attr_changed},
    {"found_over_a_difference", state_found | state_differs, attr_changed},
    {"found_over_a_changed_difference", state_found | state_changed | state_differs, attr_changed},
    {"selected", state_selected, attr_selection},
    {"selected_over_a_difference", state_selected | state_differs, attr_selection},
    {"selected_and_changed", state_selected | state_changed, attr_selection_changed},
    {"selected_and_changed_over_a_difference", state_selected | state_changed | state_differs, attr_selection_changed},
    {"selected_and_found", state_selected | state_found, attr_selection_changed},
    {"cursor", state_cursor, attr_highlight},
    {"cursor_over_a_selected_change", state_cursor | state_selected | state_changed, attr_highlight},
    {"cursor_over_a_changed_difference", state_cursor | state_changed | state_differs, attr_highlight},
    {"marked", state_marked, attr_marked},
    {"changed_over_a_mark", state_marked | state_changed, attr_changed},
    {"found_over_a_mark", state_marked | state_found, attr_changed},
    {"selected_over_a_mark", state_marked | state_selected, attr_selection},
    {"difference_over_a_mark", state_marked | state_differs, attr_differs},
    {"cursor_over_a_mark", state_marked | state_cursor, attr_highlight},
    {"a_mark_over_its_class", state_marked | state_class_text, attr_marked},
};

class ByteLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(ByteLook, TheLookThatWins)
{
    EXPECT_EQ(byte_look(GetParam().states), GetParam().look);
}

INSTANTIATE_TEST_SUITE_P(ByteLookTest, ByteLook, ::testing::ValuesIn(look_cases), case_name<LookCase>);

// The cursor's cell shows the highlight whatever else the byte is; below it, a state no
// row names (one a later look will use) changes nothing.
TEST(ByteLookTest, TheCursorOverEveryMeetingOfStatesAndUnknownStatesAreIgnored)
{
    constexpr ByteStates all = state_changed | state_differs | state_found | state_selected | state_marked;
    constexpr ByteStates unnamed = 1U << 31;
    for (ByteStates states = 0; states <= all; ++states) {
        if ((states & ~all) != 0)
            continue;
        EXPECT_EQ(byte_look(states | state_cursor), attr_highlight) << "states " << states;
        EXPECT_EQ(byte_look(states | unnamed), byte_look(states)) << "states " << states;
    }
}

}  // namespace
}  // namespace qob_test
