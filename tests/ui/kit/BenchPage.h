#pragma once
// What the UI benchmarks share: a page of about 200 kit elements as the program's pages build
// theirs (header, toolbar with an edit, two combo boxes and a check box, twelve cards with a
// button each, a 5,000-row list, footer buttons), the start-up the program does before its
// first window, and showing a tree in a window up to its first paint. Without controls,
// every focusable element of the page is a painted stand-in of the same look and size: the
// page as it would cost without native windows.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ui/layout/Node.h"
#include "ui/windows/Window.h"

namespace Vantorel::Fixture {

struct BenchPage {
    Ui::NodePtr root;
    Ui::Node* list = nullptr;
    int nodes = 0, controls = 0;  // all nodes, and those that are native windows
};

inline constexpr int BenchListRows = 5000;
inline constexpr float BenchRowHeight = 36;

[[nodiscard]] BenchPage BuildBenchPage(bool withControls, const std::wstring& title);

// GDI+, the common controls, the dispatcher and the dark theme (saving into the temp
// folder under `name`); false, with a line saying so, when there is no display.
[[nodiscard]] bool StartBenchUi(const std::wstring& name);
// A 1160 × 760 window with the tree, shown and painted once.
[[nodiscard]] std::shared_ptr<Ui::Window> ShowInBenchWindow(Ui::NodePtr root);
// Runs every message waiting.
void PumpBench();
[[nodiscard]] double Milliseconds(std::chrono::steady_clock::duration duration);
[[nodiscard]] double Median(std::vector<double> values);

}  // namespace Vantorel::Fixture
