#include "ui/controls/RowsSpaceTicks.h"

#include <algorithm>

namespace Vantorel::Ui {

std::vector<int> RowsSpaceTicks(const std::vector<int>& selected, int focused) {
    if (focused < 0 || std::ranges::find(selected, focused) != selected.end()) return selected;
    return {focused};
}

}  // namespace Vantorel::Ui
