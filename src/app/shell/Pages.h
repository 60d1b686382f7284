#pragma once
// The page at each index of the main window (PageTable.h), made for that window.

#include <memory>

#include "app/shell/IPage.h"

namespace Vantorel {

class MainWindow;

[[nodiscard]] std::shared_ptr<IPage> MakePage(int index, MainWindow& owner);

}  // namespace Vantorel
