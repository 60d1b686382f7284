#pragma once
// The shared areas of one leftover scan run, each read once on first use and then matched
// against every target of the run: a batch of several programs walks the services, tasks,
// classes and shortcuts of the machine once, not once per program. Reading is read-only,
// in the 64-bit registry view, without expanding environment references; what cannot be
// read counts as absent.

#include "core/registry/RegLoc.h"
#include "core/uninstall/ScanMode.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace Vantorel::Core {

struct FolderRoot {
    std::wstring Path;
    std::vector<std::wstring> Subfolders;  // names, links left out
    std::wstring UserSid;                  // the profile's owner; empty for the machine's folders
};

struct KeyRoot {
    RegLoc Location;
    std::vector<std::wstring> SubKeys;
    std::wstring UserSid;  // the hive's user; empty for the machine's roots
};

// A user's profile folder and its owner's SID (upper case).
struct ProfileRecord {
    std::wstring Folder;
    std::wstring UserSid;
};

struct ShortcutRecord {
    std::wstring Path;
    std::vector<std::wstring> Programs;  // the files it starts
};

struct ServiceRecord {
    std::wstring Name;
    std::wstring ImagePath;   // as stored; empty when missing
    std::wstring ServiceDll;  // Parameters\ServiceDll; empty when missing
    std::wstring Program;     // the file the image path starts, in Win32 form
    uint32_t Type = 0;
};

struct TaskRecord {
    std::wstring TaskPath;  // "\Folder\Name"
    std::wstring File;
    std::wstring FileName;
    std::vector<std::wstring> Programs;
};

// One value of a list that names paths: startup, compatibility, shared DLLs, firewall rules.
struct PathValueRecord {
    RegLoc Key;
    std::wstring Name;
    std::wstring Tested;  // the value's name or the file its text starts, per source
    const wchar_t* Reason = nullptr;
};

struct AppPathRecord {
    RegLoc Key;
    std::wstring Program;  // default value
    std::wstring Folders;  // "Path" value
};

struct ClsidRecord {
    RegLoc Key;
    std::wstring Name;
    std::wstring Server;  // the file its first server subkey names
};

// A ProgID, a file type or an "Applications" entry of a class root.
struct ClassRecord {
    RegLoc Key;
    std::wstring Name;
    std::wstring Command;  // the file its open command starts
    std::wstring Icon;     // its DefaultIcon file, used only without an open command
    bool IsApplication = false;
};

// An Explorer extension entry: a handler subkey, an overlay identifier or an approved value.
struct HandlerRecord {
    RegLoc Key;
    std::wstring ValueName;  // approved values only
    std::wstring Clsid;
    bool IsValue = false;  // an approved value of Key rather than Key itself
};

class ScanSources {
public:
    ScanSources(ScanMode mode, std::stop_token token) : mode_(mode), token_(std::move(token)) {}

    // Loaded user SIDs, read once for the run.
    const std::vector<std::wstring>& UserSids();
    // Every user's profile, loaded hive or not; the running account's is its own even where
    // the profile list does not name it.
    const std::vector<ProfileRecord>& Profiles();
    // Folders whose subfolders are matched by name (the profiles' Documents only in Advanced mode).
    const std::vector<FolderRoot>& FolderRoots();
    // Software roots with the users' roots, with their subkey names.
    const std::vector<KeyRoot>& SoftwareRoots();
    const std::vector<ShortcutRecord>& Shortcuts();
    const std::vector<ServiceRecord>& Services();
    const std::vector<TaskRecord>& Tasks();
    const std::vector<PathValueRecord>& PathValues();
    const std::vector<AppPathRecord>& AppPaths();
    const std::vector<RegLoc>& ClassRoots();
    const std::vector<ClsidRecord>& Clsids();
    const std::vector<ClassRecord>& Classes();
    const std::vector<HandlerRecord>& ShellHandlers();

    // The class roots of the shell's own classes whose handlers Explorer loads.
    static constexpr std::array<const wchar_t*, 8> ShellClasses{
        L"*", L"AllFilesystemObjects", L"Directory", L"Directory\\Background", L"Folder", L"Drive", L"lnkfile", L"exefile"};
    static constexpr std::array<const wchar_t*, 5> ShellexHandlerTypes{
        L"ContextMenuHandlers", L"DragDropHandlers", L"PropertySheetHandlers", L"CopyHookHandlers", L"IconOverlayHandlers"};
    static constexpr uint64_t MaxTaskFileBytes = 512 * 1024;

private:
    void ReadPathValues();
    void ReadClasses(const RegLoc& root, HKEY rootKey);
    void ReadShellHandlers();

    ScanMode mode_;
    std::stop_token token_;
    std::optional<std::vector<std::wstring>> sids_;
    std::optional<std::vector<ProfileRecord>> profiles_;
    std::optional<std::vector<FolderRoot>> folderRoots_;
    std::optional<std::vector<KeyRoot>> softwareRoots_;
    std::optional<std::vector<ShortcutRecord>> shortcuts_;
    std::optional<std::vector<ServiceRecord>> services_;
    std::optional<std::vector<TaskRecord>> tasks_;
    std::optional<std::vector<PathValueRecord>> pathValues_;
    std::optional<std::vector<AppPathRecord>> appPaths_;
    std::optional<std::vector<RegLoc>> classRoots_;
    std::optional<std::vector<ClsidRecord>> clsids_;
    std::optional<std::vector<ClassRecord>> classes_;
    std::optional<std::vector<HandlerRecord>> shellHandlers_;
};

}  // namespace Vantorel::Core
