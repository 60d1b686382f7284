#pragma once
// The product and company names a program file's version resource states (the first language
// it lists); empty texts when it has none or it cannot be read.

#include <string>
#include <string_view>

namespace Vantorel::Core {

struct FileVersion {
    std::wstring ProductName;
    std::wstring CompanyName;

    [[nodiscard]] static FileVersion Read(std::wstring_view path);
};

}  // namespace Vantorel::Core
