#pragma once
// The line of advice at the top of each tab of the Windows optimizer: an info icon and the
// text, wrapped, on a card. UI thread only.

#include <string_view>

#include "ui/layout/Node.h"

namespace Vantorel::Ui {

[[nodiscard]] NodePtr OptimizerBanner(std::wstring_view text);

}  // namespace Vantorel::Ui
