#include "core/uninstall/UninstallValues.h"

#include "core/support/Invariant.h"
#include "core/support/Text.h"

#include <cstring>

namespace Vantorel::Core {
namespace {

constexpr std::array<std::wstring_view, static_cast<size_t>(UninstallValue::Count)> kNames{
    L"DisplayName", L"Publisher",       L"DisplayVersion",  L"InstallLocation", L"InstallSource",
    L"UninstallString", L"QuietUninstallString", L"ModifyPath", L"DisplayIcon", L"HelpLink",
    L"URLInfoAbout", L"Comments",      L"SystemComponent", L"NoRemove",        L"ParentKeyName",
    L"ReleaseType",  L"WindowsInstaller", L"EstimatedSize", L"InstallDate"};

// More values than any real registration carries; beyond this the key is read by name.
constexpr DWORD kMaxEnumeratedValues = 512;
constexpr DWORD kMaxValueBytes = (UninstallValues::MaxTextChars + 1) * sizeof(wchar_t);
// A text may be followed by NULs or leftovers that Windows never reads (it stops at the first
// NUL). A value longer than the buffer is read whole up to this size, so that such a text
// still counts; anything longer is treated as missing.
constexpr DWORD kMaxLongValueBytes = 1u << 20;

// Reused per thread: the inventory reads thousands of keys and a key read must not allocate
// 100 KB each time.
struct Buffers {
    std::vector<wchar_t> Name = std::vector<wchar_t>(16384);
    std::vector<unsigned char> Data = std::vector<unsigned char>(kMaxValueBytes + 2 * sizeof(wchar_t));
};
Buffers& ThreadBuffers() {
    thread_local Buffers buffers;
    return buffers;
}

std::optional<size_t> SlotOf(std::wstring_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (name.size() == kNames[i].size() && Text::IEquals(name, kNames[i])) return i;
    }
    return std::nullopt;
}

bool IsBlankOrNul(wchar_t c) { return c == L'\0' || Text::IsWhiteSpace(c); }

std::optional<std::wstring> CleanString(std::wstring_view raw) {
    // Some installers store the terminating NUL (or several) inside the value.
    while (!raw.empty() && IsBlankOrNul(raw.front())) raw.remove_prefix(1);
    while (!raw.empty() && IsBlankOrNul(raw.back())) raw.remove_suffix(1);
    // Windows itself reads a string only up to its first NUL; what follows is not part of it.
    if (const size_t nul = raw.find(L'\0'); nul != std::wstring_view::npos) raw = Text::TrimEnd(raw.substr(0, nul));
    if (raw.size() > UninstallValues::MaxTextChars) return std::nullopt;
    return std::wstring(raw);
}

}  // namespace

std::optional<std::wstring> UninstallValues::TextOf(DWORD type, const void* data, size_t bytes) {
    const auto* chars = static_cast<const wchar_t*>(data);
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
            return CleanString(std::wstring_view(chars, bytes / sizeof(wchar_t)));
        case REG_MULTI_SZ: {
            std::wstring_view all(chars, bytes / sizeof(wchar_t));
            std::wstring joined;
            while (!all.empty()) {
                const size_t end = std::min(all.find(L'\0'), all.size());
                if (end == 0) break;  // the empty string that ends the list
                if (!joined.empty()) joined.push_back(L'\n');
                joined.append(all.substr(0, end));
                all.remove_prefix(std::min(end + 1, all.size()));
            }
            return CleanString(joined);
        }
        case REG_DWORD: {
            if (bytes < sizeof(uint32_t)) return std::nullopt;
            uint32_t value = 0;
            std::memcpy(&value, data, sizeof value);
            return Invariant::Integer(value);
        }
        case REG_QWORD: {
            if (bytes < sizeof(int64_t)) return std::nullopt;
            int64_t value = 0;
            std::memcpy(&value, data, sizeof value);
            return Invariant::Integer(value);
        }
        default:
            return std::nullopt;  // binary data is never a name, a path or a command
    }
}

namespace {

// A value too long for the shared buffer, into a buffer of its own.
bool QueryLong(HKEY key, const std::wstring& name, DWORD& type, std::vector<unsigned char>& data) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD bytes = 0;
        if (::RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS || bytes > kMaxLongValueBytes)
            return false;
        data.resize(bytes);
        const LONG rc = ::RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &bytes);
        if (rc == ERROR_SUCCESS) {
            data.resize(bytes);
            return true;
        }
        if (rc != ERROR_MORE_DATA) return false;  // else it grew in between
    }
    return false;
}

}  // namespace

std::optional<std::wstring> UninstallValues::Read(HKEY key, std::wstring_view name) {
    Buffers& buffers = ThreadBuffers();
    const std::wstring valueName(name);
    DWORD type = REG_NONE, bytes = kMaxValueBytes;
    const LONG rc = ::RegQueryValueExW(key, valueName.c_str(), nullptr, &type, buffers.Data.data(), &bytes);
    if (rc == ERROR_MORE_DATA) {
        std::vector<unsigned char> data;
        if (!QueryLong(key, valueName, type, data)) return std::nullopt;
        return TextOf(type, data.data(), data.size());
    }
    if (rc != ERROR_SUCCESS) return std::nullopt;
    return TextOf(type, buffers.Data.data(), bytes);
}

UninstallValues::UninstallValues(HKEY key) {
    Buffers& buffers = ThreadBuffers();
    for (DWORD index = 0;; ++index) {
        if (index == kMaxEnumeratedValues) {
            QueryEach(key);
            return;
        }
        DWORD nameLength = static_cast<DWORD>(buffers.Name.size());
        DWORD type = REG_NONE, bytes = kMaxValueBytes;
        const LONG rc = ::RegEnumValueW(key, index, buffers.Name.data(), &nameLength, nullptr, &type,
                                        buffers.Data.data(), &bytes);
        if (rc == ERROR_MORE_DATA) {
            StoreLong(key, index);
            continue;
        }
        if (rc != ERROR_SUCCESS) return;  // ERROR_NO_MORE_ITEMS, or the key went away
        if (auto slot = SlotOf(std::wstring_view(buffers.Name.data(), nameLength)))
            Store(*slot, type, buffers.Data.data(), bytes);
    }
}

void UninstallValues::QueryEach(HKEY key) {
    Buffers& buffers = ThreadBuffers();
    for (size_t slot = 0; slot < kNames.size(); ++slot) {
        const std::wstring name(kNames[slot]);
        DWORD type = REG_NONE, bytes = kMaxValueBytes;
        const LONG rc = ::RegQueryValueExW(key, name.c_str(), nullptr, &type, buffers.Data.data(), &bytes);
        std::vector<unsigned char> data;
        if (rc == ERROR_SUCCESS)
            Store(slot, type, buffers.Data.data(), bytes);
        else if (rc == ERROR_MORE_DATA && QueryLong(key, name, type, data))
            Store(slot, type, data.data(), static_cast<DWORD>(data.size()));
        else
            values_[slot] = Value();
    }
}

void UninstallValues::StoreLong(HKEY key, DWORD index) {
    Buffers& buffers = ThreadBuffers();
    DWORD nameLength = static_cast<DWORD>(buffers.Name.size());
    if (::RegEnumValueW(key, index, buffers.Name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return;
    const auto slot = SlotOf(std::wstring_view(buffers.Name.data(), nameLength));
    DWORD type = REG_NONE;
    std::vector<unsigned char> data;
    if (slot && QueryLong(key, std::wstring(buffers.Name.data(), nameLength), type, data))
        Store(*slot, type, data.data(), static_cast<DWORD>(data.size()));
}

void UninstallValues::Store(size_t slot, DWORD type, const unsigned char* data, DWORD bytes) {
    Value& value = values_[slot];
    value.Present = true;
    value.Type = type;
    value.Data.assign(data, data + bytes);
}

std::optional<std::wstring> UninstallValues::Text(UninstallValue which) const {
    const Value& value = values_[static_cast<size_t>(which)];
    if (!value.Present) return std::nullopt;
    return TextOf(value.Type, value.Data.data(), value.Data.size());
}

std::optional<uint32_t> UninstallValues::Dword(UninstallValue which) const {
    const Value& value = values_[static_cast<size_t>(which)];
    if (!value.Present || value.Type != REG_DWORD || value.Data.size() < sizeof(uint32_t)) return std::nullopt;
    uint32_t number = 0;
    std::memcpy(&number, value.Data.data(), sizeof number);
    return number;
}

}  // namespace Vantorel::Core
