#include "core/files/FileVersion.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace Vantorel::Core {
namespace {

std::wstring Field(const std::vector<uint8_t>& data, WORD language, WORD codePage, const wchar_t* name) {
    wchar_t query[96];
    ::swprintf(query, 96, L"\\StringFileInfo\\%04x%04x\\%ls", language, codePage, name);
    void* value = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(data.data(), query, &value, &length) || !value || length == 0) return {};
    const auto* text = static_cast<const wchar_t*>(value);
    std::wstring field(text, length);
    field.resize(wcsnlen(field.c_str(), field.size()));  // the length may count the closing NUL
    return field;
}

}  // namespace

FileVersion FileVersion::Read(std::wstring_view path) {
    const std::wstring file(path);
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<uint8_t> data(size);
    if (!::GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return {};
    struct Translation {
        WORD language, codePage;
    };
    void* value = nullptr;
    UINT length = 0;
    Translation first{0x0409, 0x04B0};  // US English, Unicode: what most resources hold without a list
    if (::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &value, &length) && value &&
        length >= sizeof(Translation))
        first = *static_cast<const Translation*>(value);
    return {Field(data, first.language, first.codePage, L"ProductName"),
            Field(data, first.language, first.codePage, L"CompanyName")};
}

}  // namespace Vantorel::Core
