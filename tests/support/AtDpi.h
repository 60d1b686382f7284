#pragma once
// Window tests at another system scale: Wine reads the DPI once per process, so a test sets
// LogPixels in its own (throw-away) prefix and runs some of this test program's tests again
// in a child process, which starts at that scale.

#include <windows.h>

#include <string_view>

namespace Vantorel::Fixture {

// Runs this executable with --gtest_filter=`filter` at `dpi` (96 = 100 %) and returns the
// child's exit code (0 when its tests passed); the child sees VANTOREL_TEST_DPI set to it.
[[nodiscard]] DWORD RunSelfAtDpi(DWORD dpi, std::wstring_view filter);

}  // namespace Vantorel::Fixture
