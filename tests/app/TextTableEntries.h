#pragma once
// The text table's pairs in their written order, for tests that check the table as data.

#include <string_view>

namespace Vantorel::TextTableTest {

struct Entry {
    std::wstring_view english;
    std::wstring_view vietnamese;
};

inline constexpr Entry kEntries[] = {
#include "app/LTable.inc"
};

}  // namespace Vantorel::TextTableTest
