#pragma once
// A machine held in memory for the quick cleanup: a file tree with attributes, sizes, times,
// locked entries and links, Recycle Bins per drive, storage-area actions that answer as told,
// and a record of what the cleanup asked and removed.

#include "tools/cleanup/QuickCleanerSystem.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Testing {

class QuickCleanerMemory final : public Core::QuickCleanerSystem {
public:
    static constexpr uint32_t Folder = 0x10, ReadOnly = 0x1, Hidden = 0x2, Link = 0x400;
    static constexpr int64_t Day = int64_t{24} * 3600 * 10'000'000;
    static constexpr int64_t Today = int64_t{134000000000000000};  // the clock's "now"
    static constexpr int64_t LastYear = Today - 365 * Day;

    struct Node {
        uint32_t Attributes = 0;
        int64_t Size = 0;
        int64_t Created = LastYear, Modified = LastYear;
        bool Locked = false;       // deleting it fails
        bool Unlistable = false;   // listing it fails
        std::vector<std::wstring> Children;  // names, in listing order
    };

    // Adds an entry (and the folders above it) and returns it for more settings.
    Node& File(const std::wstring& path, int64_t size, uint32_t attributes = 0);
    Node& Dir(const std::wstring& path, uint32_t attributes = 0);
    [[nodiscard]] bool Has(const std::wstring& path) const { return nodes_.contains(path); }

    std::optional<std::wstring> LocalAppDataFolder = L"C:\\Users\\Ann\\AppData\\Local";
    std::optional<std::wstring> WindowsFolder = L"C:\\Windows";
    std::optional<std::wstring> ProgramDataFolder = L"C:\\ProgramData";
    std::vector<std::wstring> Installers;
    std::map<wchar_t, RecycleBinContent> Bins;  // by drive letter
    int32_t EmptyResult = 0;
    // Per action: what it does to the tree (may be empty) and the text it returns.
    std::map<Core::SpaceAction, std::function<std::optional<std::wstring>(const std::wstring&)>> Actions;

    // What the cleanup did.
    std::vector<std::wstring> Touched;  // every path asked about, listed or removed
    std::vector<std::wstring> Removed;
    std::vector<std::pair<Core::SpaceAction, std::wstring>> ActionsRun;
    std::vector<std::wstring> LogLines;

    std::optional<std::wstring> LocalAppData() override { return LocalAppDataFolder; }
    std::optional<std::wstring> Windows() override { return WindowsFolder; }
    std::optional<std::wstring> ProgramData() override { return ProgramDataFolder; }
    std::optional<uint32_t> Attributes(const std::wstring& path) override;
    std::optional<int64_t> FileLength(const std::wstring& path) override;
    bool List(const std::wstring& folder, std::vector<Core::CleanupEntry>& entries) override;
    bool RemoveFile(const std::wstring& path, uint32_t attributes, bool clearAll) override;
    bool RemoveFolder(const std::wstring& path) override;
    std::vector<std::wstring> InstallerFolders() override { return Installers; }
    int64_t Now() override { return Today; }
    RecycleBinContent QueryRecycleBin() override;
    int32_t EmptyRecycleBins() override;
    std::optional<std::wstring> RunSpaceAction(Core::SpaceAction action, const std::wstring& path) override;
    void Log(const std::wstring& line) override { LogLines.push_back(line); }

    // Deletes the entry and everything below it, as an action would.
    void Erase(const std::wstring& path);

private:
    Node& Put(const std::wstring& path, uint32_t attributes);
    std::map<std::wstring, Node> nodes_;
};

}  // namespace Vantorel::Testing
