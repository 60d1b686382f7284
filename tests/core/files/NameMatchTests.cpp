// Which entry a chosen name stands for where names may differ only in letter case.
#include "core/files/NameMatch.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace Vantorel::Core {
namespace {

TEST(NameMatch, TheExactNameFirstAnotherCaseOnlyAloneAndWhereTheFolderCannotTellCaseApart) {
    const std::vector<std::wstring_view> sideBySide{L"Data.bin", L"data.bin", L"other.txt"};
    const std::vector<std::wstring_view> alone{L"Data.bin", L"other.txt"};
    const struct {
        const wchar_t* wanted;
        const std::vector<std::wstring_view>* names;
        FolderCase folder;
        std::optional<size_t> picked;
    } cases[] = {
        {L"data.bin", &sideBySide, FolderCase::Unknown, 1},      // the exact one, never the first of either case
        {L"Data.bin", &sideBySide, FolderCase::Sensitive, 0},
        {L"DATA.BIN", &sideBySide, FolderCase::Unknown, std::nullopt},      // two stand-ins: the folder tells case apart
        {L"DATA.BIN", &sideBySide, FolderCase::Insensitive, std::nullopt},  // whatever it was said to be
        {L"data.bin", &alone, FolderCase::Insensitive, 0},
        {L"data.bin", &alone, FolderCase::Unknown, 0},           // as Windows' and Wine's own lookups find it
        {L"data.bin", &alone, FolderCase::Sensitive, std::nullopt},
        {L"missing", &alone, FolderCase::Insensitive, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PickName(c.wanted, *c.names, c.folder), c.picked)
            << std::string(c.wanted, c.wanted + std::wcslen(c.wanted)) << " " << static_cast<int>(c.folder);
}

}  // namespace
}  // namespace Vantorel::Core
