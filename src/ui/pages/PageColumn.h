#pragma once
// The body of a page that reads top to bottom: its header over a scroll viewer holding a
// left-aligned column of cards no wider than `maxWidth`.

#include <memory>

#include "ui/layout/Panels.h"

namespace Vantorel::Ui {

[[nodiscard]] std::unique_ptr<GridNode> PageColumn(NodePtr header, std::unique_ptr<StackNode> column, float maxWidth);

}  // namespace Vantorel::Ui
