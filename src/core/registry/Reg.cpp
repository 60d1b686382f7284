#include "core/registry/Reg.h"

#include "core/support/Invariant.h"
#include "core/support/Text.h"

#include <algorithm>

#include <sddl.h>

namespace Vantorel::Core {
namespace {

std::optional<std::wstring> ReadCurrentSid() {
    UniqueHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put())) return std::nullopt;
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return std::nullopt;
    std::vector<unsigned char> buffer(size);
    if (!::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return std::nullopt;
    wchar_t* text = nullptr;
    if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) return std::nullopt;
    UniqueLocal owner(text);
    return Text::ToUpper(text);
}

bool IsUserHiveName(std::wstring_view name) {
    return name.size() > 8 && (name.starts_with(L"S-1-5-21-") || name.starts_with(L"S-1-12-1-")) &&
           !Text::IEndsWith(name, L"_Classes");
}

template <class Enumerate>
std::vector<std::wstring> ListNames(HKEY key, Enumerate enumerate) {
    std::vector<std::wstring> names;
    std::wstring buffer(256, L'\0');
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(buffer.size());
        LONG rc = enumerate(key, index, buffer.data(), &length);
        if (rc == ERROR_MORE_DATA) {
            // Value names may reach 16,383 characters, key names 255.
            buffer.assign(32768, L'\0');
            length = static_cast<DWORD>(buffer.size());
            rc = enumerate(key, index, buffer.data(), &length);
        }
        if (rc != ERROR_SUCCESS) break;
        names.emplace_back(buffer.data(), length);
    }
    return names;
}

LONG EnumKey(HKEY key, DWORD index, wchar_t* name, DWORD* length) {
    return ::RegEnumKeyExW(key, index, name, length, nullptr, nullptr, nullptr, nullptr);
}

LONG EnumValue(HKEY key, DWORD index, wchar_t* name, DWORD* length) {
    return ::RegEnumValueW(key, index, name, length, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

const std::optional<std::wstring>& Reg::CurrentSid() {
    static const std::optional<std::wstring> sid = ReadCurrentSid();
    return sid;
}

std::vector<std::wstring> Reg::LoadedUserSids() {
    std::vector<std::wstring> sids;
    UniqueKey users;
    if (::RegOpenKeyExW(HKEY_USERS, nullptr, 0, KEY_READ | KEY_WOW64_64KEY, users.put()) == ERROR_SUCCESS) {
        for (auto& name : ListNames(users.get(), EnumKey))
            if (IsUserHiveName(name)) sids.push_back(std::move(name));
    }
    const auto& current = CurrentSid();
    if (current && std::find(sids.begin(), sids.end(), *current) == sids.end()) sids.push_back(*current);
    return sids;
}

std::vector<RegLoc> Reg::SoftwareRoots(bool includeUsers) {
    std::vector<RegLoc> roots{RegLoc(RegHive::LocalMachine, L"SOFTWARE"),
                              RegLoc(RegHive::LocalMachine, L"SOFTWARE\\WOW6432Node")};
    if (includeUsers) {
        for (const auto& sid : LoadedUserSids()) {
            roots.emplace_back(RegHive::Users, sid + L"\\Software");
            roots.emplace_back(RegHive::Users, sid + L"\\Software\\WOW6432Node");
        }
    }
    return roots;
}

std::vector<std::wstring> Reg::SubKeys(const RegLoc& location) {
    auto key = location.Open(false);
    return key ? SubKeys(key.get()) : std::vector<std::wstring>();
}

std::vector<std::wstring> Reg::ValueNames(const RegLoc& location) {
    auto key = location.Open(false);
    return key ? ValueNames(key.get()) : std::vector<std::wstring>();
}

std::vector<std::wstring> Reg::SubKeys(HKEY key) { return ListNames(key, EnumKey); }

std::vector<std::wstring> Reg::ValueNames(HKEY key) { return ListNames(key, EnumValue); }

std::optional<std::wstring> Reg::GetString(const RegLoc& location, std::wstring_view name) {
    auto key = location.Open(false);
    return key ? GetString(key.get(), name) : std::nullopt;
}

std::optional<std::wstring> Reg::GetString(HKEY key, std::wstring_view name) {
    const std::wstring valueName(name);
    DWORD type = 0, read = 0;
    std::vector<unsigned char> data;
    LONG rc = ERROR_MORE_DATA;
    // The value may grow between the size query and the read.
    for (int attempt = 0; attempt < 3 && rc == ERROR_MORE_DATA; ++attempt) {
        DWORD size = 0;
        if (::RegQueryValueExW(key, valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return std::nullopt;
        data.assign(size + 2 * sizeof(wchar_t), 0);
        read = size;
        rc = ::RegQueryValueExW(key, valueName.c_str(), nullptr, &type, data.data(), &read);
    }
    if (rc != ERROR_SUCCESS) return std::nullopt;
    auto asText = [&](size_t bytes) {
        return std::wstring(reinterpret_cast<const wchar_t*>(data.data()), bytes / sizeof(wchar_t));
    };
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ: {
            std::wstring text = asText(read);
            // Registry strings may lack their terminator or carry data after it.
            if (auto nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
            return text;
        }
        case REG_MULTI_SZ: {
            std::wstring text = asText(read), joined;
            size_t start = 0;
            bool first = true;
            while (start < text.size()) {
                size_t end = text.find(L'\0', start);
                if (end == std::wstring::npos) end = text.size();
                if (end == start) break;  // the empty string that ends the list
                if (!first) joined.push_back(L'\n');
                joined.append(text, start, end - start);
                first = false;
                start = end + 1;
            }
            return joined;
        }
        case REG_DWORD:
            if (read < 4) return std::nullopt;
            return Invariant::Integer(*reinterpret_cast<const DWORD*>(data.data()));
        case REG_QWORD:
            if (read < 8) return std::nullopt;
            return Invariant::Integer(static_cast<int64_t>(*reinterpret_cast<const unsigned long long*>(data.data())));
        default:
            return std::nullopt;  // binary data is never a name or a path
    }
}

}  // namespace Vantorel::Core
