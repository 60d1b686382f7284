#include "core/registry/RegLoc.h"

#include "core/registry/Reg.h"
#include "core/support/Text.h"

namespace Vantorel::Core {

RegLoc::RegLoc(RegHive hive, std::wstring_view path) : Hive(hive) {
    while (!path.empty() && path.front() == L'\\') path.remove_prefix(1);
    while (!path.empty() && path.back() == L'\\') path.remove_suffix(1);
    Path.assign(path);
}

std::wstring RegLoc::HiveShort() const { return Hive == RegHive::LocalMachine ? L"HKLM" : L"HKU"; }

std::wstring RegLoc::Display() const { return HiveShort() + L"\\" + Path; }

std::wstring RegLoc::Leaf() const {
    const size_t slash = Path.rfind(L'\\');
    return slash == std::wstring::npos ? Path : Path.substr(slash + 1);
}

RegLoc RegLoc::Parent() const {
    const size_t slash = Path.rfind(L'\\');
    return RegLoc(Hive, slash == std::wstring::npos ? std::wstring_view() : std::wstring_view(Path).substr(0, slash));
}

RegLoc RegLoc::Child(std::wstring_view name) const {
    return RegLoc(Hive, Path.empty() ? std::wstring(name) : Path + L"\\" + std::wstring(name));
}

HKEY RegLoc::HiveKey() const noexcept { return Hive == RegHive::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_USERS; }

UniqueKey RegLoc::Open(bool writable) const {
    if (Path.empty()) return {};
    UniqueKey key;
    const REGSAM access = (writable ? KEY_READ | KEY_WRITE : KEY_READ) | KEY_WOW64_64KEY;
    if (::RegOpenKeyExW(HiveKey(), Path.c_str(), 0, access, key.put()) != ERROR_SUCCESS) return {};
    return key;
}

bool RegLoc::Exists() const { return static_cast<bool>(Open(false)); }

bool RegLoc::Gone() const {
    UniqueKey handle;
    return ::RegOpenKeyExW(HiveKey(), Path.c_str(), REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE | KEY_WOW64_64KEY,
                           handle.put()) == ERROR_FILE_NOT_FOUND;
}

bool RegLoc::IsSameOrUnder(const RegLoc& root) const {
    if (Hive != root.Hive) return false;
    if (root.Path.empty()) return true;
    if (!Text::IStartsWith(Path, root.Path)) return false;
    return Path.size() == root.Path.size() || Path[root.Path.size()] == L'\\';
}

bool operator==(const RegLoc& a, const RegLoc& b) noexcept {
    return a.Hive == b.Hive && Text::IEquals(a.Path, b.Path);
}

size_t RegLoc::Hash() const noexcept { return Text::IHash(Path) * 31 + static_cast<size_t>(Hive); }

std::optional<RegLoc> RegLoc::TryParse(std::wstring_view text) {
    if (Text::IsBlank(text)) return std::nullopt;
    std::wstring_view t = Text::Trim(text);
    while (!t.empty() && t.front() == L'\\') t.remove_prefix(1);
    if (t.size() > 8 && Text::IStartsWith(t, L"Computer\\")) t.remove_prefix(9);
    const size_t slash = t.find(L'\\');
    const std::wstring root = Text::ToUpper(t.substr(0, slash));
    const std::wstring_view rest = slash == std::wstring_view::npos ? std::wstring_view() : t.substr(slash + 1);
    auto joined = [&](std::wstring_view base) {
        std::wstring p(base);
        if (!rest.empty()) p.append(L"\\").append(rest);
        return p;
    };
    if (root == L"HKLM" || root == L"HKEY_LOCAL_MACHINE") return RegLoc(RegHive::LocalMachine, rest);
    if (root == L"HKU" || root == L"HKEY_USERS") return RegLoc(RegHive::Users, rest);
    if (root == L"HKCR" || root == L"HKEY_CLASSES_ROOT") return RegLoc(RegHive::LocalMachine, joined(L"SOFTWARE\\Classes"));
    if (root == L"HKCU" || root == L"HKEY_CURRENT_USER") {
        const auto& sid = Reg::CurrentSid();
        if (!sid) return std::nullopt;
        return RegLoc(RegHive::Users, joined(*sid));
    }
    return std::nullopt;
}

}  // namespace Vantorel::Core
