#pragma once
// The programs Windows starts at sign-in from the Run keys and the Startup folders: listed,
// switched on and off the way Task Manager does it (through the StartupApproved values,
// leaving the Run value or shortcut in place), and removed after a backup.

#include "core/registry/RegLoc.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Core {

class UnlockerSystem;

enum class StartupSource : int32_t {
    HkcuRun = 0,
    HklmRun64 = 1,
    HklmRun32 = 2,
    UserStartupFolder = 3,
    CommonStartupFolder = 4,
};

struct StartupEntry {
    std::wstring Name;     // the Run value's name, or the file name without its extension
    std::wstring Command;  // the Run value's data trimmed, or the resolved target of a file
    std::optional<std::wstring> TargetPath;  // the executable, or a file's resolved target
    std::optional<std::wstring> FilePath;    // the file in the Startup folder; none for Run values
    std::wstring ApprovedValueName;          // the Run value's name, or the file name with its extension
    StartupSource Source = StartupSource::HkcuRun;
    bool Enabled = true;
    bool Broken = false;  // its target is a full path to a file that does not exist
    RegLoc RunKey;        // the Run key; no path for a file
    RegLoc ApprovedKey;   // the StartupApproved key of the source

    // "HKCU Run", "HKLM Run (x64)", "HKLM Run (x86)", "Startup (User)", "Startup (All Users)";
    // the same in every language.
    [[nodiscard]] std::wstring SourceLabel() const;
};

class StartupManager {
public:
    // Every entry of the five sources, sorted by name (ordinal, ignoring case). Unreadable values
    // count as missing; missing keys and folders give no entries.
    [[nodiscard]] static std::vector<StartupEntry> Load();
    // Writes the entry's StartupApproved value; nothing on success, else why not. Nothing is
    // backed up, and the Run value or file is never touched.
    [[nodiscard]] static std::optional<std::wstring> SetEnabled(StartupEntry& entry, bool enable);
    // Saves the entry (its values in registry.reg, a file as a copy in the backup folder) and then
    // deletes it with its StartupApproved value; nothing on success, else why not. Nothing is
    // deleted when the backup could not be made.
    [[nodiscard]] static std::optional<std::wstring> Remove(const StartupEntry& entry);
    // The same, reaching a Startup-folder file through the given file-system calls.
    [[nodiscard]] static std::optional<std::wstring> Remove(const StartupEntry& entry, UnlockerSystem& files);

    static void ReadRegRun(std::vector<StartupEntry>& list, const RegLoc& runKey, const RegLoc& approvedKey,
                           StartupSource source, bool prefer64);
    static void ReadFolder(std::vector<StartupEntry>& list, const std::wstring& folder, const RegLoc& approvedKey,
                           StartupSource source);

    // The keys under HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion (and the user's own
    // Software\...\CurrentVersion) that the sources use.
    static constexpr const wchar_t* RunPath = L"Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr const wchar_t* ApprovedPath = L"Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved";
};

}  // namespace Vantorel::Core
