#include "core/uninstall/ScanRegistry.h"

#include <vector>

namespace Vantorel::Core::ScanRegistry {
namespace {

std::wstring TextOf(const std::vector<unsigned char>& data, DWORD bytes) {
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), bytes / sizeof(wchar_t));
    // Registry strings may lack their terminator or carry data after it.
    if (const size_t nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
    return text;
}

bool IsString(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

}  // namespace

UniqueKey OpenSub(HKEY parent, std::wstring_view name) {
    UniqueKey key;
    const std::wstring path(name);
    if (::RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, key.put()) != ERROR_SUCCESS) return {};
    return key;
}

UniqueKey OpenSubUnlessLink(HKEY parent, std::wstring_view name) {
    UniqueKey key;
    const std::wstring path(name);
    if (::RegOpenKeyExW(parent, path.c_str(), REG_OPTION_OPEN_LINK, KEY_READ | KEY_WOW64_64KEY, key.put()) !=
        ERROR_SUCCESS)
        return {};
    // A link opened as itself holds its target in this value; a plain key never has it as a link.
    DWORD type = REG_NONE;
    if (::RegQueryValueExW(key.get(), L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
        type == REG_LINK)
        return {};
    return key;
}

std::optional<std::wstring> String(HKEY key, std::wstring_view name) {
    const std::wstring valueName(name);
    std::vector<unsigned char> data(512);
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD type = 0, size = static_cast<DWORD>(data.size() - sizeof(wchar_t));
        const LONG rc = ::RegQueryValueExW(key, valueName.c_str(), nullptr, &type, data.data(), &size);
        if (rc == ERROR_MORE_DATA) {
            data.assign(size + 2 * sizeof(wchar_t), 0);
            continue;  // the value may grow between the two calls
        }
        if (rc != ERROR_SUCCESS || !IsString(type)) return std::nullopt;
        return TextOf(data, size);
    }
    return std::nullopt;
}

std::optional<std::wstring> SubKeyDefault(HKEY parent, std::wstring_view subKey) {
    const UniqueKey key = OpenSub(parent, subKey);
    return key ? String(key.get(), L"") : std::nullopt;
}

void ForEachValue(HKEY key, const std::function<bool(const std::wstring&, const std::optional<std::wstring>&)>& visit) {
    std::vector<wchar_t> name(256);
    std::vector<unsigned char> data(1024);
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD type = 0, size = static_cast<DWORD>(data.size() - sizeof(wchar_t));
        LONG rc = ::RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, data.data(), &size);
        if (rc == ERROR_MORE_DATA) {
            // Value names may reach 16,383 characters; data has no fixed limit.
            ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nameLength, &size,
                               nullptr, nullptr);
            name.assign(static_cast<size_t>(nameLength) + 2, L'\0');
            data.assign(static_cast<size_t>(size) + 2 * sizeof(wchar_t), 0);
            nameLength = static_cast<DWORD>(name.size());
            size = static_cast<DWORD>(data.size() - sizeof(wchar_t));
            rc = ::RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, data.data(), &size);
        }
        if (rc != ERROR_SUCCESS) return;  // the end, or a key that changed under the walk
        const std::wstring valueName(name.data(), nameLength);
        const std::optional<std::wstring> text = IsString(type) ? std::optional(TextOf(data, size)) : std::nullopt;
        if (!visit(valueName, text)) return;
    }
}

std::optional<uint32_t> ValueCount(HKEY key) {
    DWORD values = 0;
    if (::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                           nullptr, nullptr) != ERROR_SUCCESS)
        return std::nullopt;
    return values;
}

}  // namespace Vantorel::Core::ScanRegistry
