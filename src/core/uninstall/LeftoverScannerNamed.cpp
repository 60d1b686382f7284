// The areas searched in every mode: install folders, known keys and folders, folders and keys
// named after the program, and its Windows Installer records.
#include "core/uninstall/LeftoverScanner.h"

#include "core/files/FolderWalk.h"
#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/safety/Safety.h"
#include "core/support/Cancel.h"
#include "core/uninstall/ProgramInventory.h"
#include "core/uninstall/ScanRegistry.h"

#include <algorithm>
#include <iterator>

namespace Vantorel::Core {
namespace {

constexpr std::wstring_view kMachineInstallation = L"";
constexpr std::wstring_view kMachineSid = L"S-1-5-18";

// True when the folder holds nothing but `entry` (or nothing at all); false on any error.
bool OnlyContains(const std::wstring& folder, const std::wstring& entry) {
    std::vector<FolderWalk::Entry> entries;
    if (!FolderWalk::List(folder, entries)) return false;
    return std::all_of(entries.begin(), entries.end(), [&](const FolderWalk::Entry& e) {
        const auto normal = PathUtil::Normalize(PathUtil::Combine(folder, e.Name));
        return normal && Text::IEquals(*normal, entry);
    });
}

struct Scored {
    std::wstring Name;
    int Score;
};

bool AllStrong(const std::vector<Scored>& matches) {
    return std::all_of(matches.begin(), matches.end(), [](const Scored& m) { return m.Score == 2; });
}

}  // namespace

void LeftoverScanner::AddInstallDir(const std::wstring& folder) {
    AddFolder(folder, LeftoverReason::InstallFolder, true);
    const auto parent = ProgramInventory::SafeDirName(folder);
    if (parent && !Safety::CheckPath(*parent) && OnlyContains(*parent, folder) && !BelongsToOther(*parent))
        AddFolder(*parent, LeftoverReason::VendorFolderEmpty, true);
}

void LeftoverScanner::AddKnownKeys() {
    for (const auto& key : current_->KnownKeys) {
        if (key.Exists() && !Safety::CheckKey(key))
            AddKey(key, LeftoverReason::KnownLocation, !OthersKeepDataUnder(key));
    }
}

void LeftoverScanner::AddKnownFolders() {
    for (const auto& folder : current_->KnownFolders) {
        const auto normal = PathUtil::Normalize(PathUtil::Expand(folder, true));
        if (normal && FolderWalk::IsPlainFolder(*normal))
            AddFolder(*normal, LeftoverReason::KnownLocation, !OthersKeepDataUnder(*normal));
    }
}

// Its install folder inside is refused outright; its data is recognised by its name.
bool LeftoverScanner::OthersNamedDataUnder(const std::wstring& folder) const {
    const std::wstring_view name = LeftoverMatch::Leaf(folder);
    for (const auto& child : FolderWalk::Subfolders(folder)) {
        const std::wstring_view childName = LeftoverMatch::Leaf(child);
        if (LeftoverMatch::NamedAfterOneOf(otherNames_, name, childName)) return true;
        for (const auto& grandchild : FolderWalk::Subfolders(child))
            if (LeftoverMatch::NamedAfterOneOf(otherNames_, childName, LeftoverMatch::Leaf(grandchild))) return true;
    }
    return false;
}

// Another program's data below a folder taken whole: named after it, or, in a folder named like
// a staying program's family, any subfolder not named after the program.
bool LeftoverScanner::OthersKeepDataUnder(const std::wstring& folder) const {
    if (OthersNamedDataUnder(folder)) return true;
    if (!otherFamilies_.contains(PathUtil::Key(LeftoverMatch::Leaf(folder)))) return false;
    const auto children = FolderWalk::Subfolders(folder);
    return std::any_of(children.begin(), children.end(),
                       [&](const std::wstring& child) { return match_.NameMatch(LeftoverMatch::Leaf(child)) == 0; });
}

bool LeftoverScanner::OthersKeepDataUnder(const RegLoc& key) const {
    if (std::any_of(otherLocations_.begin(), otherLocations_.end(),
                    [&](const RegLoc& other) { return other.IsSameOrUnder(key); }))
        return true;
    const std::wstring name = key.Leaf();
    const bool family = otherFamilies_.contains(PathUtil::Key(name));
    for (const auto& child : Reg::SubKeys(key)) {
        if (family && match_.NameMatch(child) == 0) return true;
        if (LeftoverMatch::NamedAfterOneOf(otherNames_, name, child)) return true;
        for (const auto& grandchild : Reg::SubKeys(key.Child(child)))
            if (LeftoverMatch::NamedAfterOneOf(otherNames_, child, grandchild)) return true;
    }
    return false;
}

const LeftoverMatch& LeftoverScanner::NamesIn(const std::wstring& userSid) {
    if (userSid.empty() || userOtherKeys_.empty()) return match_;
    auto [it, added] = userNames_.try_emplace(userSid);
    LeftoverMatch& names = it->second;
    if (!added) return names;
    // A program that a user installed for themselves alone keeps its names out of that user's
    // profile and hive, not out of another user's; the machine's programs keep theirs out of all.
    const auto own = userOtherKeys_.find(userSid);
    auto free = [&](const std::wstring& key) {
        return !machineOtherKeys_.contains(key) && (own == userOtherKeys_.end() || !own->second.contains(key));
    };
    names.Mode = mode_;
    names.OtherKeys = &otherKeys_;
    names.OtherNames = &otherNames_;
    std::copy_if(ownStrong_.begin(), ownStrong_.end(), std::inserter(names.Strong, names.Strong.end()), free);
    std::copy_if(ownWeak_.begin(), ownWeak_.end(), std::inserter(names.Weak, names.Weak.end()), free);
    return names;
}

// Named after the program, yet never ticked where a staying program keeps its data inside, nor
// on its name alone when that name is a generic word that many vendors' programs use.
void LeftoverScanner::AddNamedFolder(const std::wstring& folder, int score, bool byNameAlone) {
    const bool generic = byNameAlone && LeftoverMatch::IsGenericKey(PathUtil::Key(LeftoverMatch::Leaf(folder)));
    AddFolder(folder, score == 2 ? LeftoverReason::FolderNamed : LeftoverReason::FolderSimilar,
              score == 2 && !generic && !OthersKeepDataUnder(folder));
}

void LeftoverScanner::AddNamedKey(const RegLoc& key, int score, bool byNameAlone) {
    const bool generic = byNameAlone && LeftoverMatch::IsGenericKey(PathUtil::Key(key.Leaf()));
    AddKey(key, score == 2 ? LeftoverReason::KeyNamed : LeftoverReason::KeySimilar,
           score == 2 && !generic && !OthersKeepDataUnder(key));
}

void LeftoverScanner::ScanNamedFolders(const FolderRoot& root) {
    const LeftoverMatch& names = NamesIn(root.UserSid);
    std::vector<FolderWalk::Entry> entries;
    for (const auto& name : root.Subfolders) {
        ThrowIfStopped(token_);
        const std::wstring path = PathUtil::Combine(root.Path, name);
        const std::wstring vendor = PathUtil::Key(name);
        const int score = names.NameMatch(name);
        const bool stayingMakers = otherVendors_.contains(vendor);
        if (score > 0 && !stayingMakers) {
            AddNamedFolder(path, score, true);
            continue;
        }
        if (score == 0 && !match_.Vendors.contains(vendor)) continue;
        // A folder that cannot be listed counts as holding other files.
        const bool listed = FolderWalk::List(path, entries);
        bool holdsOther = !listed;
        std::vector<Scored> matches;
        for (const auto& entry : entries) {
            const int subScore = entry.IsFolder() && !entry.IsLink() ? names.NameMatch(entry.Name) : 0;
            if (subScore > 0) matches.push_back({entry.Name, subScore});
            else holdsOther = true;
        }
        // The program's own name that is also a staying program's maker's: a maker's folder
        // when the program's part lies in it under its name, else the program's own folder.
        if (score > 0 && matches.empty()) {
            AddNamedFolder(path, score, true);
            continue;
        }
        // Claimed whole only when nothing else lies inside, no other installed program's
        // folder is in it and no other installed program has the same vendor.
        if (!matches.empty() && !holdsOther && !BelongsToOther(path) && !stayingMakers) {
            AddFolder(path, LeftoverReason::VendorFolderOnly, AllStrong(matches) && !OthersKeepDataUnder(path));
            continue;
        }
        // A maker's folder tells whose a part is, unless staying programs share that maker or its
        // name is a generic word itself ("Games").
        const bool byNameAlone = stayingMakers || LeftoverMatch::IsGenericKey(vendor);
        for (const auto& match : matches) AddNamedFolder(PathUtil::Combine(path, match.Name), match.Score, byNameAlone);
    }
}

void LeftoverScanner::ScanNamedKeys(const KeyRoot& root) {
    const LeftoverMatch& names = NamesIn(root.UserSid);
    for (const auto& name : root.SubKeys) {
        ThrowIfStopped(token_);
        if (ProtectedRegistryNames().contains(name)) continue;
        const RegLoc child = root.Location.Child(name);
        const std::wstring vendor = PathUtil::Key(name);
        const int score = names.NameMatch(name);
        const bool stayingMakers = otherVendors_.contains(vendor);
        if (score > 0 && !stayingMakers) {
            AddNamedKey(child, score, true);
            continue;
        }
        if (score == 0 && !match_.Vendors.contains(vendor)) continue;
        // A vendor key that cannot be read counts as holding other programs' data.
        const UniqueKey key = child.Open(false);
        if (!key) continue;
        DWORD subKeyCount = 0, valueCount = 0;
        if (::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subKeyCount, nullptr, nullptr, &valueCount,
                               nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            continue;
        const auto subKeys = Reg::SubKeys(key.get());
        bool holdsOther = valueCount > 0 || subKeys.size() != subKeyCount;
        std::vector<Scored> matches;
        for (const auto& sub : subKeys) {
            if (const int subScore = names.NameMatch(sub); subScore > 0) matches.push_back({sub, subScore});
            else holdsOther = true;
        }
        if (score > 0 && matches.empty()) {
            AddNamedKey(child, score, true);
            continue;
        }
        if (!matches.empty() && !holdsOther && !stayingMakers) {
            AddKey(child, LeftoverReason::VendorKeyOnly, AllStrong(matches) && !OthersKeepDataUnder(child));
            continue;
        }
        const bool byNameAlone = stayingMakers || LeftoverMatch::IsGenericKey(vendor);
        for (const auto& match : matches) AddNamedKey(child.Child(match.Name), match.Score, byNameAlone);
    }
}

void LeftoverScanner::ScanMsi(const std::wstring& text) {
    const auto code = ProductCode::Parse(text);
    if (!code) return;
    const std::wstring& g = code->Code;
    const std::wstring& p = code->Packed;
    // Records of an installation of the same product that stays (the machine's or another
    // user's) belong to it, not to the target; and a user's records belong to that user's own
    // installation, never to another user's.
    static const ISet none;
    const auto staying = otherInstallations_.find(g);
    const ISet& stays = staying == otherInstallations_.end() ? none : staying->second;
    const bool machine = !stays.contains(kMachineInstallation);
    auto user = [&](const std::wstring& sid) { return UsersRecordIsTargets(sid, stays.contains(Text::ToUpper(sid))); };
    auto addExisting = [&](const RegLoc& key, const wchar_t* reason, bool certain) {
        if (key.Exists()) AddKey(key, reason, certain);
    };
    const auto& sids = sources_.UserSids();

    for (const wchar_t* view : {L"SOFTWARE\\Microsoft", L"SOFTWARE\\WOW6432Node\\Microsoft"}) {
        const std::wstring uninstall = std::wstring(view) + L"\\Windows\\CurrentVersion\\Uninstall\\" + g;
        if (machine) addExisting(RegLoc(RegHive::LocalMachine, uninstall), LeftoverReason::UninstallEntry, true);
        for (const auto& sid : sids)
            if (const auto certain = user(sid))
                addExisting(RegLoc(RegHive::Users, sid + L"\\" + uninstall), LeftoverReason::UninstallEntry, *certain);
    }
    if (machine) {
        addExisting(RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Classes\\Installer\\Products\\" + p),
                    LeftoverReason::InstallerRegistration, true);
        addExisting(RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Classes\\Installer\\Features\\" + p),
                    LeftoverReason::InstallerRegistration, true);
    }
    for (const wchar_t* view : {L"SOFTWARE\\Microsoft", L"SOFTWARE\\WOW6432Node\\Microsoft"}) {
        const RegLoc userData(RegHive::LocalMachine, std::wstring(view) + L"\\Windows\\CurrentVersion\\Installer\\UserData");
        for (const auto& sid : Reg::SubKeys(userData)) {
            const auto certain = Text::IEquals(sid, kMachineSid) ? (machine ? std::optional(true) : std::nullopt) : user(sid);
            if (certain)
                addExisting(userData.Child(sid + L"\\Products\\" + p), LeftoverReason::InstallerRegistration, *certain);
        }
    }
    for (const auto& sid : sids) {
        const auto certain = user(sid);
        if (!certain) continue;
        addExisting(RegLoc(RegHive::Users, sid + L"\\Software\\Microsoft\\Installer\\Products\\" + p),
                    LeftoverReason::InstallerRegistrationUser, *certain);
        addExisting(RegLoc(RegHive::Users, sid + L"\\Software\\Microsoft\\Installer\\Features\\" + p),
                    LeftoverReason::InstallerRegistrationUser, *certain);
    }

    std::vector<std::pair<RegLoc, bool>> upgradeRoots;  // and whether what is found there is certain
    if (machine) {
        upgradeRoots.emplace_back(RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Classes\\Installer\\UpgradeCodes"), true);
        upgradeRoots.emplace_back(
            RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UpgradeCodes"), true);
    }
    for (const auto& sid : sids)
        if (const auto certain = user(sid))
            upgradeRoots.emplace_back(RegLoc(RegHive::Users, sid + L"\\Software\\Microsoft\\Installer\\UpgradeCodes"),
                                      *certain);
    for (const auto& [root, certain] : upgradeRoots) {
        for (const auto& upgrade : Reg::SubKeys(root)) {
            const RegLoc key = root.Child(upgrade);
            // The upgrade-code key stays: other products of the family may be listed in it.
            for (const auto& name : Reg::ValueNames(key))
                if (Text::IEquals(name, p)) AddValue(key, name, LeftoverReason::InstallerUpgradeCode, certain);
        }
    }
}

}  // namespace Vantorel::Core
