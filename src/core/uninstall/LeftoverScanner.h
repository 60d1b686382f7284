#pragma once
// Finds what removed programs left behind: registrations, folders and keys named after them,
// and, from Moderate on, whatever still points at their files. One scanner serves one run on
// one worker thread: constructed, Scan called once, discarded. What it finds is what the
// cleaner deletes as administrator, so every item passes the safety guard, nothing of another
// installed program is claimed, and what is not surely the program's is never preselected.

#include "core/registry/RegLoc.h"
#include "core/support/Text.h"
#include "core/uninstall/Leftover.h"
#include "core/uninstall/LeftoverMatch.h"
#include "core/uninstall/ProgramEntry.h"
#include "core/uninstall/ScanMode.h"
#include "core/uninstall/ScanSources.h"
#include "core/uninstall/ScanTarget.h"

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Vantorel::Core {

class InstallFolderFiles;

class LeftoverScanner {
public:
    using ProgressSink = std::function<void(const std::wstring&)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using ISet = std::unordered_set<std::wstring, Text::IHasher, Text::IEqual>;

    static constexpr int DeepWalkMaxDepth = 9;
    static constexpr std::chrono::seconds DeepWalkTimeLimit{90};
    static constexpr int DeepWalkProgressEvery = 4000;

    // Progress texts come on the scanning thread; the caller marshals them.
    LeftoverScanner(ScanMode mode, ProgressSink progress = {}, std::stop_token token = {});
    // The deep walk's clock (steady time; the default is the real one).
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // The leftovers of the targets, filtered and in display order. `others` is a fresh
    // inventory; its entries that are not the targets' own registrations are protected.
    // Throws Cancelled when the token is stopped.
    [[nodiscard]] std::vector<Leftover> Scan(const std::vector<ScanTarget>& targets, const ProgramList& others = {});

    // Subkey names of a software root that are never matched by name.
    [[nodiscard]] static const ISet& ProtectedRegistryNames();
    // Display rank of a kind: services, tasks, keys, values, folders, files.
    [[nodiscard]] static int Order(LeftoverKind kind) noexcept;
    // Items hidden by a listed parent dropped; the rest sorted by kind, then by Display.
    [[nodiscard]] static std::vector<Leftover> Finish(std::vector<Leftover> found);

private:
    // ---- the run (LeftoverScanner.cpp) ----
    void CollectOthers(const std::vector<ScanTarget>& targets, const ProgramList& others);
    void ScanOne(const ScanTarget& target);
    void Prepare(const ScanTarget& target);
    // The target's name keys from its names and the install folders that are its own so far.
    void SetNameKeys(const ScanTarget& target);
    void Report(std::wstring_view suffix) const;
    void Add(Leftover item);
    void AddKey(const RegLoc& key, const wchar_t* reason, bool certain);
    void AddValue(const RegLoc& key, const std::wstring& name, const wchar_t* reason, bool certain);
    void AddFolder(const std::wstring& path, const wchar_t* reason, bool certain);
    void AddFile(const std::wstring& path, const wchar_t* reason, bool certain, bool allowDrivers);
    void AddPath(LeftoverKind kind, const std::wstring& path, const wchar_t* reason, bool certain, bool allowDrivers);
    [[nodiscard]] bool BelongsToOther(std::wstring_view path) const;
    // A place of a user other than the one whose own installation the target is.
    [[nodiscard]] bool InAnotherUsersPlace(const Leftover& item);
    // Whether a record in a user's places is the target's: none when the user keeps an
    // installation of the product (`staying`) or is not the target's user; not surely when the
    // target is the machine's; surely otherwise.
    [[nodiscard]] std::optional<bool> UsersRecordIsTargets(const std::wstring& sid, bool staying) const;
    [[nodiscard]] bool IsUserData(std::wstring_view path) const;
    [[nodiscard]] bool PathHit(std::wstring_view text) const;

    // ---- whose an install folder is (LeftoverScannerInstallDirs.cpp) ----
    void SortInstallDirs(const ScanTarget& target, std::vector<std::wstring>& pathsOfProgram);
    // Whether an install folder is the program's alone: it is named after the program and no
    // staying program keeps something inside, or nothing in it is plainly another program's.
    // `ownFiles` gets the program's own files in it: those `referred` to by its registration,
    // and those directly in it named after it; `referred` is null for a target without
    // registration.
    [[nodiscard]] bool IsProgramsAlone(const std::wstring& folder, const InstallFolderFiles& files,
                                       const std::vector<std::wstring>* referred,
                                       std::vector<std::wstring>& ownFiles) const;

    // ---- the Safe-mode areas (LeftoverScannerNamed.cpp) ----
    void AddInstallDir(const std::wstring& folder);
    void AddKnownKeys();
    void AddKnownFolders();
    void ScanNamedFolders(const FolderRoot& root);
    void ScanNamedKeys(const KeyRoot& root);
    // The name test for the folders and keys of one user (empty: the machine's).
    [[nodiscard]] const LeftoverMatch& NamesIn(const std::wstring& userSid);
    // `byNameAlone`: nothing but the name tells that it is the program's (not a folder of its
    // own maker's): then a generic name is never ticked.
    void AddNamedFolder(const std::wstring& folder, int score, bool byNameAlone);
    void AddNamedKey(const RegLoc& key, int score, bool byNameAlone);
    void ScanMsi(const std::wstring& code);
    // A subfolder, one or two levels down, named after another installed program.
    [[nodiscard]] bool OthersNamedDataUnder(const std::wstring& folder) const;
    [[nodiscard]] bool OthersKeepDataUnder(const std::wstring& folder) const;
    [[nodiscard]] bool OthersKeepDataUnder(const RegLoc& key) const;

    // ---- the Moderate areas (LeftoverScannerReferences.cpp) ----
    void ScanShortcuts();
    void ScanServices();
    void ScanTasks();
    void ScanPathValues();
    void ScanClasses();
    void ScanShellHandlers();

    // ---- the Advanced deep walk (LeftoverScannerDeep.cpp) ----
    void DeepRegistryScan();
    void Walk(HKEY parent, const std::wstring& name, const RegLoc& location, int depth, int64_t& visits,
              std::chrono::steady_clock::time_point deadline);

    ScanMode mode_;
    ProgressSink progress_;
    std::stop_token token_;
    Clock clock_;
    ScanSources sources_;

    std::vector<Leftover> found_;
    std::unordered_map<std::wstring, size_t, Text::IHasher, Text::IEqual> foundIndex_;  // identity → found_

    // The target being scanned and its prepared keys.
    const ScanTarget* current_ = nullptr;
    LeftoverMatch match_;
    KeySet ownStrong_, ownWeak_;  // its name keys before the other programs' are taken out
    std::unordered_map<std::wstring, LeftoverMatch> userNames_;  // NamesIn, by user SID
    ISet clsids_;
    // Install folders that are the program's alone, and those that hold or lie in another
    // program's folder: those are never listed, and what lies in the other's part is not claimed.
    std::vector<std::wstring> ownDirs_, sharedDirs_;
    // Install folders not named after the program that hold what is plainly another program's
    // (its executables, its data): listed unticked, and only the program's own files in them
    // count as the program's.
    std::vector<std::wstring> mixedDirs_;
    // The user whose own installation the target is (upper case); empty for the machine's and
    // for a target without a registration.
    std::wstring ownerSid_;
    bool machineTarget_ = false;

    // The other installed programs, for the whole run.
    std::vector<std::wstring> otherDirs_;
    KeySet otherKeys_;
    // The same keys split by where they count: a program that a user installed for themselves
    // alone keeps its names in the machine's places and in that user's, not in another user's.
    KeySet machineOtherKeys_;
    std::unordered_map<std::wstring, KeySet> userOtherKeys_;  // by the user's SID, upper case
    KeySet otherNames_;  // their strong and weak keys: what their own data may be named
    KeySet otherVendors_;
    // Name keys of the folders that a staying program's install folder lies in: a folder of that
    // name elsewhere is its family's too, and what in it is not named after the removed program
    // may be that program's.
    KeySet otherFamilies_;
    std::vector<RegLoc> otherLocations_;
    // Product code → the installations of it that stay: "" for the machine, else the user's SID.
    std::unordered_map<std::wstring, ISet, Text::IHasher, Text::IEqual> otherInstallations_;

    std::vector<std::wstring> userDataFolders_;
    // Texts with a short (8.3) name → the long spelling of the file they name; empty when none.
    mutable std::unordered_map<std::wstring, std::wstring, Text::IHasher, Text::IEqual> longSpellings_;
};

}  // namespace Vantorel::Core
