#pragma once
// What Space ticks in a list of rows: the selected rows, or the focused row when it is not
// selected. A search that leaves one row has it focused and nothing selected, and the focus
// can move off the selection (Ctrl with an arrow key, Ctrl+click): Space then acts where the
// keyboard is, as a list's own check boxes do. Portable.

#include <vector>

namespace Vantorel::Ui {

// `focused` is -1 when no row has the focus; nothing to tick without a selection or a focus.
[[nodiscard]] std::vector<int> RowsSpaceTicks(const std::vector<int>& selected, int focused);

}  // namespace Vantorel::Ui
