// The inventory load: uninstall roots, entry reading, filters, duplicates and order.
#include "core/uninstall/ProgramInventory.h"

#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/uninstall/Bundleware.h"
#include "core/uninstall/InstallDate.h"
#include "core/uninstall/UninstallValues.h"

#include <algorithm>
#include <unordered_set>

namespace Vantorel::Core {
namespace {

constexpr std::wstring_view kUninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr std::wstring_view kUninstall32 = L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The creation day of the install folder, for registrations that carry no install date.
std::optional<Invariant::DateTime> FolderCreationDay(const ProgramEntry& entry) {
    const auto folder = PathUtil::Normalize(PathUtil::Expand(entry.InstallLocation, entry.Is64()));
    if (!folder) return std::nullopt;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(folder->c_str(), GetFileExInfoStandard, &data) ||
        !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    SYSTEMTIME utc, local;
    if (!::FileTimeToSystemTime(&data.ftCreationTime, &utc) || !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return std::nullopt;
    Invariant::DateTime day;
    day.Year = local.wYear;
    day.Month = local.wMonth;
    day.Day = local.wDay;
    return day;
}

std::optional<std::wstring> PackedCodeOf(const ProgramEntry& entry) {
    if (entry.IsMsi) return ProductCode::Pack(entry.ProductCode);
    if (ProductCode::GuidInBraces().IsMatch(entry.KeyName)) return ProductCode::Pack(entry.KeyName);
    return std::nullopt;
}

bool IsFilteredOut(const ProgramEntry& entry, bool showSystem, bool showUpdates) {
    if (!showSystem && (entry.SystemComponent || (entry.UninstallString.empty() && !entry.IsMsi))) return true;
    return !showUpdates && entry.IsUpdate;
}

// One row per registration; the same program installed by two users is two registrations, and
// removing one user's copy must leave the other's alone.
void RemoveDuplicates(ProgramList& list) {
    std::unordered_set<std::wstring, Text::IHasher, Text::IEqual> seen;
    std::erase_if(list, [&](const std::shared_ptr<ProgramEntry>& entry) {
        return !seen.insert(std::wstring(ScopeName(entry->Scope)) + L"|" + entry->UserSid + L"|" + entry->KeyName + L"|" +
                            entry->DisplayName)
                    .second;
    });
}

}  // namespace

ProgramList ProgramInventory::Load(bool showSystem, bool showUpdates) {
    ProgramList list;
    Read(list, RegLoc(RegHive::LocalMachine, kUninstall), ProgramScope::Machine64, {});
    Read(list, RegLoc(RegHive::LocalMachine, kUninstall32), ProgramScope::Machine32, {});
    for (const auto& sid : Reg::LoadedUserSids()) {
        Read(list, RegLoc(RegHive::Users, sid + L"\\" + std::wstring(kUninstall)), ProgramScope::User, sid);
        Read(list, RegLoc(RegHive::Users, sid + L"\\" + std::wstring(kUninstall32)), ProgramScope::User, sid);
    }

    ProductIndex index;
    for (const auto& entry : list) {
        if (auto packed = PackedCodeOf(*entry)) index[*packed].push_back(entry.get());
    }
    ScanOrphanMsiRecords(list, index);

    std::erase_if(list, [&](const auto& entry) { return IsFilteredOut(*entry, showSystem, showUpdates); });
    RemoveDuplicates(list);
    for (auto& entry : list) entry->Bundle = Bundleware::Match(*entry);
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return Text::ICompare(a->DisplayName, b->DisplayName) < 0;
    });
    return list;
}

void ProgramInventory::Read(ProgramList& list, const RegLoc& root, ProgramScope scope, std::wstring_view sid) {
    const auto rootKey = root.Open(false);
    if (!rootKey) return;
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(std::size(name));
        const LONG rc = ::RegEnumKeyExW(rootKey.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_MORE_DATA) continue;
        // A root whose names cannot be listed further gives what was read so far; the other
        // roots still load.
        if (rc != ERROR_SUCCESS) break;
        try {
            UniqueKey subkey;
            if (::RegOpenKeyExW(rootKey.get(), name, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, subkey.put()) != ERROR_SUCCESS)
                continue;
            const std::wstring_view keyName(name, length);
            if (auto entry = FromKey(subkey.get(), root.Child(keyName), keyName, scope, sid))
                list.push_back(std::move(entry));
        } catch (...) {
            // One broken registration never stops the list.
        }
    }
}

std::optional<std::wstring> ProgramInventory::S(HKEY key, std::wstring_view valueName) {
    return UninstallValues::Read(key, valueName);
}

std::shared_ptr<ProgramEntry> ProgramInventory::FromKey(HKEY key, const RegLoc& location, std::wstring_view keyName,
                                                        ProgramScope scope, std::wstring_view sid) {
    using V = UninstallValue;
    const UninstallValues values(key);
    auto name = values.Text(V::DisplayName);
    if (!name || name->empty()) return nullptr;  // a registration without a name is not a program

    auto entry = std::make_shared<ProgramEntry>();
    entry->Location = location;
    entry->KeyName = keyName;
    entry->Scope = scope;
    entry->UserSid = sid;
    entry->DisplayName = std::move(*name);
    auto text = [&](V which) { return values.Text(which).value_or(std::wstring()); };
    entry->Publisher = text(V::Publisher);
    entry->DisplayVersion = text(V::DisplayVersion);
    entry->InstallLocation = text(V::InstallLocation);
    entry->InstallSource = text(V::InstallSource);
    entry->UninstallString = text(V::UninstallString);
    entry->QuietUninstallString = text(V::QuietUninstallString);
    entry->ModifyPath = text(V::ModifyPath);
    entry->DisplayIcon = text(V::DisplayIcon);
    entry->HelpLink = text(V::HelpLink);
    entry->URLInfoAbout = text(V::URLInfoAbout);
    entry->Comments = text(V::Comments);
    entry->SystemComponent = values.Dword(V::SystemComponent) == 1u;
    entry->NoRemove = values.Dword(V::NoRemove) == 1u;
    const std::wstring releaseType = text(V::ReleaseType);
    entry->IsUpdate = !text(V::ParentKeyName).empty() || Text::IContains(releaseType, L"Update") ||
                      Text::IContains(releaseType, L"Hotfix");

    if (values.Dword(V::WindowsInstaller) == 1u || Text::IContains(entry->UninstallString, L"msiexec")) {
        auto code = ProductCode::GuidInBraces().Match(entry->KeyName);
        if (!code) code = ProductCode::GuidInBraces().Match(entry->UninstallString);
        if (code) {
            entry->IsMsi = true;
            entry->ProductCode = Text::ToUpper(code->Group(0));
        }
    }
    if (const auto size = values.Dword(V::EstimatedSize); size && static_cast<int32_t>(*size) > 0)
        entry->EstimatedSizeBytes = static_cast<int64_t>(static_cast<int32_t>(*size)) * 1024;

    if (const auto date = values.Text(V::InstallDate); date && !date->empty()) entry->InstallDate = InstallDate::Parse(*date);
    if (!entry->InstallDate) entry->InstallDate = FolderCreationDay(*entry);
    return entry;
}

}  // namespace Vantorel::Core
