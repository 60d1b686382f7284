// Windows Installer product codes in their written forms, and the Installer's own records of
// installed products, which complete the inventory and list products without an uninstall entry.
#include "core/uninstall/ProgramInventory.h"

#include "core/registry/Reg.h"
#include "core/uninstall/UninstallValues.h"

#include <algorithm>
#include <unordered_set>

namespace Vantorel::Core {
namespace {

constexpr std::wstring_view kUserData = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData";
constexpr std::wstring_view kUserData32 = L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData";
constexpr std::wstring_view kMachineProducts = L"SOFTWARE\\Classes\\Installer\\Products";
constexpr std::wstring_view kUserProducts = L"\\Software\\Microsoft\\Installer\\Products";
constexpr std::wstring_view kLocalSystem = L"S-1-5-18";

bool IsBlank(const std::optional<std::wstring>& text) { return !text || Text::IsBlank(*text); }

std::wstring Trimmed(const std::wstring& text) { return std::wstring(Text::Trim(text)); }

std::wstring UninstallCommandFor(const std::wstring& code) { return L"msiexec.exe /X" + code; }

using SeenSet = std::unordered_set<std::wstring, Text::IHasher, Text::IEqual>;

// The installation a record or a listed entry stands for: empty for the machine's, else the
// user's SID. Two users may each install the same product; each keeps a row of their own.
std::wstring InstallationOfSid(std::wstring_view sid) {
    return sid.empty() || Text::IEquals(sid, kLocalSystem) ? std::wstring() : Text::ToUpper(sid);
}

std::wstring InstallationOf(const ProgramEntry& entry) {
    return entry.Scope == ProgramScope::User ? InstallationOfSid(entry.UserSid) : std::wstring();
}

// The listed entries that a record of one installation completes. A user's record completes
// that user's entries; when only other users list the product, the record is this user's own
// installation and completes none. Any other record completes every entry of its code, as a
// product may be listed in one place and registered in another.
std::vector<ProgramEntry*> EntriesCompleted(const ProgramInventory::ProductIndex& index, const std::wstring& packed,
                                            const std::wstring& installation) {
    const auto known = index.find(packed);
    if (known == index.end()) return {};
    const auto& entries = known->second;
    std::vector<ProgramEntry*> same;
    for (ProgramEntry* entry : entries)
        if (InstallationOf(*entry) == installation) same.push_back(entry);
    if (!same.empty()) return same;
    const bool otherUsersOnly = !installation.empty() && std::all_of(entries.begin(), entries.end(), [](const ProgramEntry* e) {
        return e->Scope == ProgramScope::User;
    });
    return otherUsersOnly ? std::vector<ProgramEntry*>() : entries;
}

// Key of the set of products already listed from the records: the installation and the code.
std::wstring SeenKey(const std::wstring& installation, const std::wstring& packed) { return installation + L"|" + packed; }

// One product of an Installer "UserData" root.
void ReadUserDataProduct(ProgramList& list, const ProgramInventory::ProductIndex& index, SeenSet& seen,
                         const RegLoc& products, const std::wstring& sid, const std::wstring& packed) {
    const auto code = ProductCode::Unpack(packed);
    if (!code) return;
    const RegLoc productKey = products.Child(packed);
    const auto properties = productKey.Child(L"InstallProperties").Open(false);
    if (!properties) return;
    const std::wstring local = ProgramInventory::S(properties.get(), L"LocalPackage").value_or(L"");
    const bool missing = !Text::IsBlank(local) && !ProgramInventory::SafeFileExists(local);

    const std::wstring installation = InstallationOfSid(sid);
    if (const auto completed = EntriesCompleted(index, packed, installation); !completed.empty()) {
        for (ProgramEntry* entry : completed) {
            if (entry->LocalPackage.empty() && !local.empty()) {
                entry->LocalPackage = local;
                entry->MsiPackageMissing = missing;
            }
            if (!entry->IsMsi) {
                entry->IsMsi = true;
                entry->ProductCode = *code;
            }
        }
        return;
    }
    if (!seen.insert(SeenKey(installation, packed)).second) return;
    if (IsBlank(ProgramInventory::S(properties.get(), L"DisplayName"))) return;
    const bool machine = installation.empty();
    auto entry = ProgramInventory::FromKey(properties.get(), productKey, *code,
                                           machine ? ProgramScope::Machine64 : ProgramScope::User,
                                           machine ? std::wstring_view() : std::wstring_view(sid));
    if (!entry) return;
    entry->IsMsi = true;
    entry->ProductCode = *code;
    entry->IsOrphanMsi = true;
    entry->LocalPackage = local;
    entry->MsiPackageMissing = missing;
    if (entry->UninstallString.empty()) entry->UninstallString = UninstallCommandFor(*code);
    list.push_back(std::move(entry));
}

// One product registration (Classes\Installer\Products or a user's Installer\Products).
void ReadRegisteredProduct(ProgramList& list, const ProgramInventory::ProductIndex& index, SeenSet& seen,
                           const RegLoc& root, ProgramScope scope, const std::wstring& sid,
                           const std::wstring& packed) {
    const std::wstring installation = InstallationOfSid(sid);
    if (!EntriesCompleted(index, packed, installation).empty() || !seen.insert(SeenKey(installation, packed)).second)
        return;
    const auto code = ProductCode::Unpack(packed);
    if (!code) return;
    const RegLoc productKey = root.Child(packed);
    const auto key = productKey.Open(false);
    if (!key) return;
    const auto name = ProgramInventory::S(key.get(), L"ProductName");
    if (IsBlank(name)) return;
    auto entry = std::make_shared<ProgramEntry>();
    entry->Location = productKey;
    entry->KeyName = *code;
    entry->Scope = scope;
    entry->UserSid = sid;
    entry->DisplayName = Trimmed(*name);
    entry->Publisher = L"Windows Installer";
    entry->UninstallString = UninstallCommandFor(*code);
    entry->IsMsi = true;
    entry->ProductCode = *code;
    entry->IsOrphanMsi = true;
    entry->MsiPackageMissing = true;
    list.push_back(std::move(entry));
}

}  // namespace

ProgramInventory::MsiMetadata ProgramInventory::LookupMsiMetadata(std::wstring_view text) {
    const auto parsed = ProductCode::Parse(text);
    if (!parsed) return {};
    const RegLoc userData(RegHive::LocalMachine, kUserData);
    for (const auto& sid : Reg::SubKeys(userData)) {
        const auto properties = userData.Child(sid).Child(L"Products").Child(parsed->Packed).Child(L"InstallProperties").Open(false);
        if (!properties) continue;
        auto name = S(properties.get(), L"DisplayName");
        if (IsBlank(name)) continue;
        return {std::move(name), S(properties.get(), L"Publisher"), S(properties.get(), L"InstallLocation"),
                S(properties.get(), L"LocalPackage")};
    }
    const auto machineName =
        Reg::GetString(RegLoc(RegHive::LocalMachine, kMachineProducts).Child(parsed->Packed), L"ProductName");
    if (!IsBlank(machineName)) return {Trimmed(*machineName), std::nullopt, std::nullopt, std::nullopt};
    for (const auto& sid : Reg::LoadedUserSids()) {
        const auto userName =
            Reg::GetString(RegLoc(RegHive::Users, sid + std::wstring(kUserProducts)).Child(parsed->Packed), L"ProductName");
        if (!IsBlank(userName)) return {Trimmed(*userName), std::nullopt, std::nullopt, std::nullopt};
    }
    return {};
}

void ProgramInventory::ScanOrphanMsiRecords(ProgramList& list, const ProductIndex& index) {
    SeenSet seen;
    for (std::wstring_view rootPath : {kUserData, kUserData32}) {
        const RegLoc root(RegHive::LocalMachine, rootPath);
        for (const auto& sid : Reg::SubKeys(root)) {
            const RegLoc products = root.Child(sid).Child(L"Products");
            for (const auto& packed : Reg::SubKeys(products)) {
                try {
                    ReadUserDataProduct(list, index, seen, products, sid, packed);
                } catch (...) {
                    // One broken product record never stops the scan.
                }
            }
        }
    }
    struct Root {
        RegLoc Location;
        ProgramScope Scope;
        std::wstring Sid;
    };
    std::vector<Root> roots{{RegLoc(RegHive::LocalMachine, kMachineProducts), ProgramScope::Machine64, {}}};
    for (const auto& sid : Reg::LoadedUserSids())
        roots.push_back({RegLoc(RegHive::Users, sid + std::wstring(kUserProducts)), ProgramScope::User, sid});
    for (const auto& root : roots) {
        for (const auto& packed : Reg::SubKeys(root.Location)) {
            try {
                ReadRegisteredProduct(list, index, seen, root.Location, root.Scope, root.Sid, packed);
            } catch (...) {
                // One broken product record never stops the scan.
            }
        }
    }
}

}  // namespace Vantorel::Core
