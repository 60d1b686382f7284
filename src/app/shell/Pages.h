#pragma once
// The page at each index of the main window (PageTable.h), made for that window.

#include <memory>

#include "ui/pages/Page.h"

namespace Vantorel {

class MainWindow;

[[nodiscard]] std::shared_ptr<Ui::Page> MakePage(int index, MainWindow& owner);

}  // namespace Vantorel
