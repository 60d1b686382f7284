// Reading, writing and deleting registry values as stored, in the 64-bit view.
#include "core/registry/Reg.h"

#include <cstring>

namespace Vantorel::Core {

RegValue RegValue::Dword(uint32_t number) {
    RegValue value{REG_DWORD, std::vector<uint8_t>(4)};
    std::memcpy(value.Data.data(), &number, 4);
    return value;
}

RegValue RegValue::String(std::wstring_view text, DWORD type) {
    RegValue value{type, std::vector<uint8_t>((text.size() + 1) * sizeof(wchar_t), 0)};
    std::memcpy(value.Data.data(), text.data(), text.size() * sizeof(wchar_t));
    return value;
}

std::optional<uint32_t> RegValue::AsDword() const {
    if (Type != REG_DWORD || Data.size() != 4) return std::nullopt;
    uint32_t number = 0;
    std::memcpy(&number, Data.data(), 4);
    return number;
}

std::optional<std::wstring> RegValue::AsString() const {
    if (Type != REG_SZ && Type != REG_EXPAND_SZ) return std::nullopt;
    std::wstring text(Data.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::memcpy(text.data(), Data.data(), text.size() * sizeof(wchar_t));
    // Registry strings may lack their terminator or carry data after it.
    if (const size_t nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
    return text;
}

std::optional<RegValue> Reg::GetValue(HKEY key, std::wstring_view name) {
    const std::wstring valueName(name);
    RegValue value;
    LONG rc = ERROR_MORE_DATA;
    // The value may grow between the size query and the read.
    for (int attempt = 0; attempt < 3 && rc == ERROR_MORE_DATA; ++attempt) {
        DWORD size = 0;
        if (::RegQueryValueExW(key, valueName.c_str(), nullptr, &value.Type, nullptr, &size) != ERROR_SUCCESS)
            return std::nullopt;
        value.Data.assign(size, 0);
        rc = ::RegQueryValueExW(key, valueName.c_str(), nullptr, &value.Type, value.Data.data(), &size);
        if (rc == ERROR_SUCCESS) value.Data.resize(size);
    }
    if (rc != ERROR_SUCCESS) return std::nullopt;
    return value;
}

std::optional<RegValue> Reg::GetValue(const RegLoc& location, std::wstring_view name) {
    const auto key = location.Open(false);
    return key ? GetValue(key.get(), name) : std::nullopt;
}

LONG Reg::SetValue(const RegLoc& location, std::wstring_view name, const RegValue& value) {
    if (location.Path.empty()) return ERROR_ACCESS_DENIED;
    UniqueKey key;
    LONG rc = ::RegCreateKeyExW(location.HiveKey(), location.Path.c_str(), 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY,
                                nullptr, key.put(), nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    const std::wstring valueName(name);
    return ::RegSetValueExW(key.get(), valueName.c_str(), 0, value.Type, value.Data.data(),
                            static_cast<DWORD>(value.Data.size()));
}

LONG Reg::DeleteValue(const RegLoc& location, std::wstring_view name) {
    if (location.Path.empty()) return ERROR_ACCESS_DENIED;
    UniqueKey key;
    LONG rc = ::RegOpenKeyExW(location.HiveKey(), location.Path.c_str(), 0, KEY_SET_VALUE | KEY_WOW64_64KEY, key.put());
    if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (rc != ERROR_SUCCESS) return rc;
    const std::wstring valueName(name);
    rc = ::RegDeleteValueW(key.get(), valueName.c_str());
    return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
}

}  // namespace Vantorel::Core
