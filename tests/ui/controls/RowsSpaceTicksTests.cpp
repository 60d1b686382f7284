#include <gtest/gtest.h>

#include <vector>

#include "ui/controls/RowsSpaceTicks.h"

namespace Vantorel::Ui {
namespace {

using Rows = std::vector<int>;

TEST(RowsSpaceTicks, TheSelectionOrElseTheFocusedRow) {
    const struct {
        const char* what;
        Rows selected;
        int focused;
        Rows ticked;
    } cases[] = {
        {"a selection with the focus in it", {2, 3, 4}, 4, {2, 3, 4}},
        {"a selection without a focused row", {2, 3}, -1, {2, 3}},
        {"a search left its one row focused, nothing selected", {}, 0, {0}},
        {"the focus moved off the selection", {2, 3}, 7, {7}},
        {"neither", {}, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RowsSpaceTicks(c.selected, c.focused), c.ticked);
    }
}

}  // namespace
}  // namespace Vantorel::Ui
