// The scan run: the other installed programs, the preparation and order of one target's
// search, the bookkeeping every area adds through, and the final filter and order.
#include "core/uninstall/LeftoverScanner.h"

#include "core/base/AppLog.h"
#include "core/files/FolderWalk.h"
#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/safety/Safety.h"
#include "core/support/Cancel.h"
#include "core/uninstall/CommandTargets.h"
#include "core/uninstall/ProgramInventory.h"

#include <algorithm>

namespace Vantorel::Core {
namespace {

// The folders where people keep their own files. Nothing found in them is ever preselected:
// a folder named like a program in Documents may hold the user's work.
std::vector<std::wstring> UserDataFolders() {
    std::vector<std::wstring> folders;
    auto add = [&](std::wstring_view folder) {
        if (auto normal = PathUtil::Normalize(folder)) folders.push_back(std::move(*normal));
    };
    for (const auto& profile : Reg::UserProfiles()) {
        for (const wchar_t* sub : {L"Desktop", L"Documents", L"Downloads"}) add(PathUtil::Combine(profile.Folder, sub));
    }
    // The running account's folders may be redirected elsewhere, and Public's are everyone's.
    const ShellUserFolders shell = PathUtil::UserFolders();
    for (const auto* folder : {&shell.Desktop, &shell.Documents, &shell.Downloads, &shell.PublicDesktop,
                               &shell.PublicDocuments, &shell.PublicDownloads})
        add(*folder);
    return folders;
}

// The installation a product code row stands for: "" for the machine, else the user's SID.
std::wstring InstallationOf(const ProgramEntry& entry) {
    return entry.Scope == ProgramScope::User ? Text::ToUpper(entry.UserSid) : std::wstring();
}

std::optional<std::wstring> ProductCodeOf(const ScanTarget& target) {
    std::wstring_view code = target.ProductCode;
    if (Text::IsBlank(code) && target.Entry) code = target.Entry->ProductCode;
    const auto parsed = ProductCode::Parse(code);
    return parsed ? std::optional(parsed->Code) : std::nullopt;
}

}  // namespace

LeftoverScanner::LeftoverScanner(ScanMode mode, ProgressSink progress, std::stop_token token)
    : mode_(mode),
      progress_(std::move(progress)),
      token_(token),
      clock_([] { return std::chrono::steady_clock::now(); }),
      sources_(mode, token),
      userDataFolders_(UserDataFolders()) {}

const LeftoverScanner::ISet& LeftoverScanner::ProtectedRegistryNames() {
    static const ISet names{L"Microsoft", L"Classes",    L"Policies", L"Clients", L"RegisteredApplications",
                            L"WOW6432Node", L"ODBC",     L"Intel",    L"Windows", L"Partner"};
    return names;
}

std::vector<Leftover> LeftoverScanner::Scan(const std::vector<ScanTarget>& targets, const ProgramList& others) {
    // One run per scanner is the rule; a second call starts from nothing rather than from
    // the first run's leftovers.
    found_.clear();
    foundIndex_.clear();
    otherDirs_.clear();
    otherKeys_.clear();
    machineOtherKeys_.clear();
    userOtherKeys_.clear();
    otherNames_.clear();
    longSpellings_.clear();
    otherVendors_.clear();
    otherFamilies_.clear();
    otherLocations_.clear();
    otherInstallations_.clear();
    CollectOthers(targets, others);
    for (const auto& target : targets) {
        ThrowIfStopped(token_);
        ScanOne(target);
    }
    current_ = nullptr;
    // An uninstaller may still have been removing things while the scan read them (one that
    // deletes its own folder as it ends): what is gone now is no leftover.
    std::erase_if(found_, [](const Leftover& item) { return item.Gone(); });
    return Finish(std::move(found_));
}

void LeftoverScanner::CollectOthers(const std::vector<ScanTarget>& targets, const ProgramList& others) {
    std::unordered_set<RegLoc> targetLocations;
    // Product code → the targets' installations of it; an empty set when a target names the
    // code without a registration (then every row of that code is the target's).
    std::unordered_map<std::wstring, std::optional<ISet>, Text::IHasher, Text::IEqual> targetCodes;
    for (const auto& target : targets) {
        if (target.Entry && !target.Entry->Location.Path.empty()) targetLocations.insert(target.Entry->Location);
        const auto code = ProductCodeOf(target);
        if (!code) continue;
        auto& installations = targetCodes.try_emplace(*code, ISet()).first->second;
        if (!target.Entry) installations.reset();
        else if (installations) installations->insert(InstallationOf(*target.Entry));
    }
    for (const auto& other : others) {
        if (!other || targetLocations.contains(other->Location)) continue;
        // The target's own Installer records, listed apart, are no other program; the same
        // product installed for another user or for the machine is.
        const auto code = other->IsMsi ? targetCodes.find(other->ProductCode) : targetCodes.end();
        if (code != targetCodes.end() && (!code->second || code->second->contains(InstallationOf(*other)))) continue;
        if (!other->Location.Exists()) continue;
        if (code != targetCodes.end()) otherInstallations_[other->ProductCode].insert(InstallationOf(*other));
        const auto dirs = ProgramInventory::InstallDirs(*other);
        otherDirs_.insert(otherDirs_.end(), dirs.begin(), dirs.end());
        KeySet weak;
        KeySet strong = LeftoverMatch::StrongKeys(other->DisplayName, other->KeyName, dirs, weak);
        // Its shorter names too, for recognising its data: "Foo Sync 2.0" keeps "Foo\Sync".
        otherNames_.insert(strong.begin(), strong.end());
        otherNames_.merge(weak);
        KeySet& where = other->Scope == ProgramScope::User && !other->UserSid.empty()
                            ? userOtherKeys_[Text::ToUpper(other->UserSid)]
                            : machineOtherKeys_;
        where.insert(strong.begin(), strong.end());
        otherKeys_.merge(strong);
        if (auto vendor = LeftoverMatch::PublisherKey(other->Publisher); !vendor.empty()) otherVendors_.insert(vendor);
        // The folder its own folder lies in names its maker as well as a publisher does.
        for (const auto& dir : dirs) {
            const auto parent = ProgramInventory::SafeDirName(dir);
            const std::wstring maker = parent ? PathUtil::Key(LeftoverMatch::Leaf(*parent)) : std::wstring();
            if (!LeftoverMatch::IsVendorFolderName(maker)) continue;
            otherVendors_.insert(maker);
            otherFamilies_.insert(maker);
        }
        otherLocations_.push_back(other->Location);
    }
}

void LeftoverScanner::Prepare(const ScanTarget& target) {
    current_ = &target;
    clsids_.clear();
    const ProgramEntry* entry = target.Entry.get();
    ownerSid_ = entry && entry->Scope == ProgramScope::User ? Text::ToUpper(entry->UserSid) : std::wstring();
    machineTarget_ = entry && entry->Scope != ProgramScope::User;

    match_.Mode = mode_;
    match_.OtherKeys = &otherKeys_;
    match_.OtherNames = &otherNames_;
    // Whose an install folder is looks at what in it is named after the program: by its names
    // alone at first, then by its own folders' names as well.
    ownDirs_.clear();
    SetNameKeys(target);
    std::vector<std::wstring> dirs;
    SortInstallDirs(target, dirs);
    SetNameKeys(target);
    std::vector<std::wstring> markers;
    for (const auto& marker : target.PathMarkers) {
        // A fragment without three letters or digits ("\", "a") would be found in every path.
        if (PathUtil::Key(marker).size() >= 3) markers.push_back(marker);
    }
    match_.SetPaths(std::move(dirs), std::move(markers), &otherDirs_);

    match_.Vendors.clear();
    if (auto vendor = LeftoverMatch::PublisherKey(target.Publisher); !vendor.empty()) match_.Vendors.insert(vendor);
    for (const auto& dir : ownDirs_) {
        const auto parent = ProgramInventory::SafeDirName(dir);
        if (!parent || Safety::CheckPath(*parent)) continue;
        const std::wstring key = PathUtil::Key(LeftoverMatch::Leaf(*parent));
        if (LeftoverMatch::IsVendorFolderName(key)) match_.Vendors.insert(key);
    }
    // A vendor named like an installed program is that program's name, never a mere vendor.
    for (const auto& key : match_.Strong) match_.Vendors.erase(key);
    for (const auto& key : otherKeys_) match_.Vendors.erase(key);

    match_.ExeNames.clear();
    std::vector<FolderWalk::Entry> entries;
    for (const auto& dir : ownDirs_) {
        if (!FolderWalk::List(dir, entries)) continue;
        for (const auto& entry : entries) {
            if (entry.IsFolder() || !Text::IEndsWith(entry.Name, L".exe")) continue;
            const std::wstring key = PathUtil::Key(entry.Name.substr(0, entry.Name.size() - 4));
            if (key.size() < 4 || LeftoverMatch::StopWords().contains(key) || key.starts_with(L"unins") ||
                key.find(L"update") != std::wstring::npos || key.find(L"helper") != std::wstring::npos)
                continue;
            if (!otherKeys_.contains(key)) match_.ExeNames.insert(key);
        }
    }
}

void LeftoverScanner::SetNameKeys(const ScanTarget& target) {
    ownWeak_.clear();
    // A folder skipped as shared gives no name: its name is as much the other program's.
    ownStrong_ = LeftoverMatch::StrongKeys(target.Name, target.Entry ? target.Entry->KeyName : std::wstring(), ownDirs_,
                                           ownWeak_);
    for (const auto& name : target.ExtraNames) LeftoverMatch::AddKey(ownStrong_, PathUtil::Key(name), 3);
    match_.Strong = ownStrong_;
    match_.Weak = ownWeak_;
    userNames_.clear();
    for (const auto& key : otherKeys_) {
        match_.Strong.erase(key);
        match_.Weak.erase(key);
    }
}

void LeftoverScanner::ScanOne(const ScanTarget& target) {
    Prepare(target);
    Report(L"");

    if (const auto& entry = target.Entry; entry && !entry->Location.Path.empty() && entry->Location.Exists())
        AddKey(entry->Location, entry->IsOrphanMsi ? LeftoverReason::InstallerRegistration : LeftoverReason::UninstallEntry,
               true);
    AddKnownKeys();
    for (const auto& shared : sharedDirs_)
        AppLog::Write(L"Skip install folder shared with another program: " + Text::OneLine(shared));
    for (const auto& dir : ownDirs_) AddInstallDir(dir);
    for (const auto& dir : mixedDirs_) AddFolder(dir, LeftoverReason::InstallFolder, false);
    AddKnownFolders();

    Report(L" \u2022 folders");
    for (const auto& root : sources_.FolderRoots()) ScanNamedFolders(root);
    Report(L" \u2022 registry");
    for (const auto& root : sources_.SoftwareRoots()) ScanNamedKeys(root);

    std::wstring code = target.ProductCode;
    if (Text::IsBlank(code) && target.Entry && target.Entry->IsMsi) code = target.Entry->ProductCode;
    if (!Text::IsBlank(code)) ScanMsi(code);

    const bool hasPaths = !match_.TargetDirs().empty() || !match_.Markers().empty();
    if (mode_ > ScanMode::Safe || !match_.Markers().empty()) {
        Report(L" \u2022 shortcuts");
        ScanShortcuts();
        if (hasPaths || !target.KnownServices.empty()) {
            Report(L" \u2022 services");
            ScanServices();
            Report(L" \u2022 scheduled tasks");
            ScanTasks();
            Report(L" \u2022 startup / firewall / shared DLLs");
            ScanPathValues();
            Report(L" \u2022 COM classes / file types");
            ScanClasses();
        }
    }
    if (mode_ == ScanMode::Advanced && (hasPaths || !match_.Strong.empty())) {
        Report(L" \u2022 deep registry scan");
        DeepRegistryScan();
    }
}

void LeftoverScanner::Report(std::wstring_view suffix) const {
    if (progress_) progress_(current_->Name + std::wstring(suffix));
}

void LeftoverScanner::Add(Leftover item) {
    // A user's own installation left nothing in another user's profile or hive: what is named
    // like it there is that user's (their own copy, hive loaded or not).
    if (InAnotherUsersPlace(item)) return;
    item.Program = current_->Name;
    const std::wstring identity = item.Identity();
    if (const auto it = foundIndex_.find(identity); it != foundIndex_.end()) {
        Leftover& kept = found_[it->second];
        if (item.Certain && !kept.Certain) {
            kept.Certain = kept.Selected = true;
            kept.Reason = std::move(item.Reason);
        }
        return;
    }
    item.Selected = item.Certain;
    foundIndex_.emplace(identity, found_.size());
    found_.push_back(std::move(item));
}

void LeftoverScanner::AddKey(const RegLoc& key, const wchar_t* reason, bool certain) {
    if (Safety::CheckKey(key)) return;
    Leftover item;
    item.Kind = LeftoverKind::RegistryKey;
    item.Key = key;
    item.Reason = reason;
    item.Certain = certain;
    Add(std::move(item));
}

void LeftoverScanner::AddValue(const RegLoc& key, const std::wstring& name, const wchar_t* reason, bool certain) {
    if (Safety::CheckValue(key, name)) return;
    Leftover item;
    item.Kind = LeftoverKind::RegistryValue;
    item.Key = key;
    item.ValueName = name;
    item.Reason = reason;
    item.Certain = certain;
    Add(std::move(item));
}

void LeftoverScanner::AddFolder(const std::wstring& path, const wchar_t* reason, bool certain) {
    AddPath(LeftoverKind::Folder, path, reason, certain, false);
}

void LeftoverScanner::AddFile(const std::wstring& path, const wchar_t* reason, bool certain, bool allowDrivers) {
    AddPath(LeftoverKind::File, path, reason, certain, allowDrivers);
}

void LeftoverScanner::AddPath(LeftoverKind kind, const std::wstring& path, const wchar_t* reason, bool certain,
                              bool allowDrivers) {
    auto normal = PathUtil::Normalize(path);
    if (normal) normal = PathUtil::LongForm(*normal);
    if (!normal || Safety::CheckPath(*normal, allowDrivers, false) || BelongsToOther(*normal)) return;
    Leftover item;
    item.Kind = kind;
    item.Path = *normal;
    item.Reason = reason;
    // Nothing among the user's own files is ticked, except a shortcut that starts the program:
    // that is the program's own wherever it lies.
    const bool programShortcut = kind == LeftoverKind::File && std::wstring_view(reason) == LeftoverReason::Shortcut;
    item.Certain = certain && (programShortcut || !IsUserData(*normal));
    Add(std::move(item));
}

bool LeftoverScanner::BelongsToOther(std::wstring_view path) const {
    return std::any_of(otherDirs_.begin(), otherDirs_.end(), [&](const std::wstring& other) {
        return PathUtil::IsSameOrUnder(path, other) || PathUtil::IsSameOrUnder(other, path);
    });
}

bool LeftoverScanner::InAnotherUsersPlace(const Leftover& item) {
    if (ownerSid_.empty()) return false;
    if (item.IsRegistry()) {
        if (item.Key.Hive != RegHive::Users) return false;
        // HKU\<SID>\... and HKU\<SID>_Classes\...
        std::wstring_view sid = std::wstring_view(item.Key.Path).substr(0, item.Key.Path.find(L'\\'));
        if (Text::IEndsWith(sid, L"_Classes")) sid.remove_suffix(8);
        return !Text::IEquals(sid, ownerSid_);
    }
    if (item.Kind != LeftoverKind::Folder && item.Kind != LeftoverKind::File) return false;
    // The innermost profile the path lies in is whose it is.
    const ProfileRecord* in = nullptr;
    for (const auto& profile : sources_.Profiles()) {
        if (PathUtil::IsSameOrUnder(item.Path, profile.Folder) && (!in || profile.Folder.size() > in->Folder.size()))
            in = &profile;
    }
    return in && in->UserSid != ownerSid_;
}

std::optional<bool> LeftoverScanner::UsersRecordIsTargets(const std::wstring& sid, bool staying) const {
    if (staying || (!ownerSid_.empty() && !Text::IEquals(sid, ownerSid_))) return std::nullopt;
    return !machineTarget_;
}

bool LeftoverScanner::IsUserData(std::wstring_view path) const {
    return std::any_of(userDataFolders_.begin(), userDataFolders_.end(),
                       [&](const std::wstring& folder) { return PathUtil::IsSameOrUnder(path, folder); });
}

bool LeftoverScanner::PathHit(std::wstring_view text) const {
    if (text.empty()) return false;
    std::wstring expanded;
    if (text.find(L'%') != std::wstring_view::npos) {
        expanded = PathUtil::Expand(text, true);
        text = expanded;
    }
    if (match_.PathHitExpanded(text)) return true;
    // A file named in short (8.3) spelling is tested in its long one, as the folders are.
    if (text.find(L'~') == std::wstring_view::npos) return false;
    auto [it, added] = longSpellings_.try_emplace(std::wstring(text));
    if (added) {
        const auto file = PathUtil::Normalize(CommandTargets::ProgramOf(text));
        if (file) it->second = PathUtil::LongForm(*file);
    }
    return !it->second.empty() && match_.PathHitExpanded(it->second);
}

int LeftoverScanner::Order(LeftoverKind kind) noexcept {
    switch (kind) {
        case LeftoverKind::Service: return 0;
        case LeftoverKind::Task: return 1;
        case LeftoverKind::RegistryKey: return 2;
        case LeftoverKind::RegistryValue: return 3;
        case LeftoverKind::Folder: return 4;
        case LeftoverKind::File: return 5;
    }
    return 6;
}

std::vector<Leftover> LeftoverScanner::Finish(std::vector<Leftover> found) {
    // For every listed key and folder: whether a selected item stands there. A parent hides a
    // child only when the parent is selected or the child is not: an unticked parent never
    // takes a ticked child out of the list.
    std::unordered_map<RegLoc, bool> keys;
    std::unordered_map<std::wstring, bool, Text::IHasher, Text::IEqual> folders;
    for (const auto& item : found) {
        if (item.Kind == LeftoverKind::RegistryKey) keys[item.Key] |= item.Selected;
        else if (item.Kind == LeftoverKind::Folder) folders[item.Path] |= item.Selected;
    }
    auto hides = [](bool parentSelected, const Leftover& child) { return parentSelected || !child.Selected; };
    auto hiddenByKey = [&](const Leftover& item, RegLoc at) {
        for (; !at.Path.empty(); at = at.Parent()) {
            if (const auto it = keys.find(at); it != keys.end() && hides(it->second, item)) return true;
        }
        return false;
    };
    auto hiddenByFolder = [&](const Leftover& item) {
        std::wstring_view path = item.Path;
        for (size_t slash = path.rfind(L'\\'); slash != std::wstring_view::npos && slash >= 2;
             slash = path.rfind(L'\\', slash - 1)) {
            // "C:\x" has the drive root "C:\" as its parent, which keeps its backslash.
            const std::wstring parent(path.substr(0, slash == 2 ? 3 : slash));
            if (const auto it = folders.find(parent); it != folders.end() && hides(it->second, item)) return true;
            if (slash == 2) break;
        }
        return false;
    };
    std::erase_if(found, [&](const Leftover& item) {
        switch (item.Kind) {
            case LeftoverKind::RegistryValue: return hiddenByKey(item, item.Key);
            case LeftoverKind::RegistryKey: return hiddenByKey(item, item.Key.Parent());
            case LeftoverKind::Folder:
            case LeftoverKind::File: return hiddenByFolder(item);
            case LeftoverKind::Service:
            case LeftoverKind::Task: return false;
        }
        return false;
    });
    std::stable_sort(found.begin(), found.end(), [](const Leftover& a, const Leftover& b) {
        if (Order(a.Kind) != Order(b.Kind)) return Order(a.Kind) < Order(b.Kind);
        return Text::ICompare(a.Display(), b.Display()) < 0;
    });
    return found;
}

}  // namespace Vantorel::Core
