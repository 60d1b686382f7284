#pragma once
// What the recorder, standing in for Windows PowerShell, answers a Store package listing with:
// where powershell.exe lives, one tab-separated package line in the form the listing script
// prints, and the line that ends a listing that succeeded.

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/base/PathUtil.h"
#include "core/support/Text.h"
#include "core/uninstall/StoreApps.h"

namespace Vantorel::Fixture {

inline const std::wstring& PowerShellFolder() {
    static const std::wstring folder =
        Core::PathUtil::Combine(Core::PathUtil::System32(), L"WindowsPowerShell\\v1.0");
    return folder;
}

inline std::string StoreListingLine(std::initializer_list<std::wstring_view> fields) {
    std::wstring line;
    for (const auto field : fields) {
        if (!line.empty()) line += L'\t';
        line += field;
    }
    return Core::Text::ToUtf8(line) + "\r\n";
}

// The line the listing script prints last, only after Get-AppxPackage succeeded.
inline std::string StoreListingEnd() { return Core::Text::ToUtf8(Core::StoreApps::ListedMarker) + "\r\n"; }

}  // namespace Vantorel::Fixture
