// The file-system areas of a scan run: the folder roots, the shortcuts and the task definitions.
#include "core/uninstall/ScanSources.h"

#include "core/files/FolderWalk.h"
#include "core/shell/LnkReader.h"
#include "core/base/LocalFile.h"
#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/support/Cancel.h"
#include "core/support/Text.h"
#include "core/uninstall/CommandTargets.h"

#include <unordered_set>

namespace Vantorel::Core {
namespace {

// Each folder once (case ignored), only when it normalises and is a plain existing folder:
// a junction is never entered.
class FolderList {
public:
    struct Folder {
        std::wstring Path;
        std::wstring UserSid;  // whose profile it lies in; empty for the machine's folders
    };
    void Add(std::wstring_view candidate, std::wstring_view userSid = {}) {
        const auto normal = PathUtil::Normalize(candidate);
        if (!normal || !seen_.insert(Text::ToUpper(*normal)).second) return;
        if (FolderWalk::IsPlainFolder(*normal)) folders_.push_back({*normal, std::wstring(userSid)});
    }
    [[nodiscard]] const std::vector<Folder>& Folders() const { return folders_; }

private:
    std::unordered_set<std::wstring> seen_;
    std::vector<Folder> folders_;
};

}  // namespace

const std::vector<ProfileRecord>& ScanSources::Profiles() {
    if (profiles_) return *profiles_;
    std::vector<ProfileRecord> profiles;
    for (auto& profile : Reg::UserProfiles()) {
        // The owner of a profile: the running account's when the profile list does not name it.
        std::wstring owner = Text::ToUpper(profile.Sid ? *profile.Sid : Reg::CurrentSid().value_or(L""));
        profiles.push_back({std::move(profile.Folder), std::move(owner)});
    }
    profiles_ = std::move(profiles);
    return *profiles_;
}

const std::vector<FolderRoot>& ScanSources::FolderRoots() {
    if (folderRoots_) return *folderRoots_;
    FolderList list;
    list.Add(PathUtil::ProgramFiles());
    list.Add(PathUtil::ProgramFilesX86());
    list.Add(PathUtil::CommonProgramFiles());
    if (const auto& common32 = PathUtil::CommonProgramFilesX86()) list.Add(*common32);
    list.Add(PathUtil::ProgramData());
    list.Add(PathUtil::Combine(PathUtil::ProgramData(), L"Microsoft\\Windows\\Start Menu\\Programs"));
    for (const auto& profile : Profiles()) {
        for (const wchar_t* sub : {L"AppData\\Roaming", L"AppData\\Local", L"AppData\\LocalLow", L"AppData\\Local\\Programs",
                                   L"AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"})
            list.Add(PathUtil::Combine(profile.Folder, sub), profile.UserSid);
        if (mode_ == ScanMode::Advanced) list.Add(PathUtil::Combine(profile.Folder, L"Documents"), profile.UserSid);
    }
    std::vector<FolderRoot> roots;
    for (const auto& folder : list.Folders()) {
        ThrowIfStopped(token_);
        FolderRoot root{folder.Path, {}, folder.UserSid};
        std::vector<FolderWalk::Entry> entries;
        if (FolderWalk::List(folder.Path, entries)) {
            for (const auto& entry : entries)
                if (entry.IsFolder() && !entry.IsLink()) root.Subfolders.push_back(entry.Name);
        }
        roots.push_back(std::move(root));
    }
    folderRoots_ = std::move(roots);
    return *folderRoots_;
}

const std::vector<ShortcutRecord>& ScanSources::Shortcuts() {
    if (shortcuts_) return *shortcuts_;
    FolderList list;
    list.Add(PathUtil::Combine(PathUtil::ProgramData(), L"Microsoft\\Windows\\Start Menu"));
    list.Add(PathUtil::UserFolders().PublicDesktop);
    for (const auto& profile : Profiles()) {
        for (const wchar_t* sub : {L"Desktop", L"AppData\\Roaming\\Microsoft\\Windows\\Start Menu",
                                   L"AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch"})
            list.Add(PathUtil::Combine(profile.Folder, sub));
    }
    std::vector<ShortcutRecord> shortcuts;
    std::unordered_set<std::wstring> seen;  // a Start Menu nested in another listed folder
    for (const auto& listed : list.Folders()) {
        const std::wstring& folder = listed.Path;
        // Never read over the network; checked once per folder, the walk follows no link.
        if (!LocalFile::IsLocal(folder)) continue;
        FolderWalk::Files(
            folder,
            [&](const std::wstring& path, const FolderWalk::Entry& entry) {
                ThrowIfStopped(token_);
                if (!Text::IEndsWith(entry.Name, L".lnk") || entry.Size > LnkReader::MaxFileBytes ||
                    !seen.insert(Text::ToUpper(path)).second)
                    return;
                const auto bytes = LocalFile::ReadWholeOnLocalDrive(path, LnkReader::MaxFileBytes);
                if (!bytes) return;
                const LnkLaunch launch = LnkReader::Launch(path, *bytes);
                ShortcutRecord record{path, {}};
                for (const auto& target : launch.Targets) {
                    std::wstring program = CommandTargets::ProgramOf(target, launch.Arguments);
                    if (!program.empty()) record.Programs.push_back(std::move(program));
                }
                if (!record.Programs.empty()) shortcuts.push_back(std::move(record));
            },
            token_);
    }
    shortcuts_ = std::move(shortcuts);
    return *shortcuts_;
}

const std::vector<TaskRecord>& ScanSources::Tasks() {
    if (tasks_) return *tasks_;
    std::vector<TaskRecord> tasks;
    const std::wstring folder = PathUtil::Combine(PathUtil::System32(), L"Tasks");
    if (FolderWalk::IsPlainFolder(folder) && LocalFile::IsLocal(folder)) {
        FolderWalk::Files(
            folder,
            [&](const std::wstring& path, const FolderWalk::Entry& entry) {
                ThrowIfStopped(token_);
                const std::wstring taskPath = path.substr(folder.size());
                // Windows' own tasks are never a program's leftovers.
                if (Text::IStartsWith(taskPath, L"\\Microsoft\\") || entry.Size > MaxTaskFileBytes) return;
                const auto bytes = LocalFile::ReadWholeOnLocalDrive(path, MaxTaskFileBytes);
                if (!bytes) return;
                const std::wstring text = CommandTargets::DecodeTaskFile(
                    std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
                tasks.push_back({taskPath, path, entry.Name, CommandTargets::TaskPrograms(text)});
            },
            token_);
    }
    tasks_ = std::move(tasks);
    return *tasks_;
}

}  // namespace Vantorel::Core
