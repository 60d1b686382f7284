#pragma once
// Helpers shared by the leftover scanner's tests: planted folders and keys anywhere in the
// test prefix, programs that stay installed beside the target, and looking up found items.

#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "core/uninstall/Leftover.h"
#include "core/uninstall/LeftoverScanner.h"
#include "core/uninstall/ProgramInventory.h"
#include "support/Fixtures.h"

#include <aclapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Core::ScanTest {

inline void MakeFolders(const std::wstring& folder) {
    for (size_t i = 3; i <= folder.size(); ++i)
        if (i == folder.size() || folder[i] == L'\\') ::CreateDirectoryW(folder.substr(0, i).c_str(), nullptr);
}

// A folder (with its parents) at a fixed place, removed with its contents at the end.
class PlantedFolder {
public:
    explicit PlantedFolder(std::wstring path) : path_(std::move(path)) { MakeFolders(path_); }
    ~PlantedFolder() { Fixture::RemoveTree(path_); }
    PlantedFolder(const PlantedFolder&) = delete;
    PlantedFolder& operator=(const PlantedFolder&) = delete;

    [[nodiscard]] const std::wstring& Path() const { return path_; }
    [[nodiscard]] std::wstring operator/(std::wstring_view relative) const { return PathUtil::Combine(path_, relative); }
    std::wstring Write(std::wstring_view relative, std::string_view bytes = "x") const {
        const std::wstring file = *this / relative;
        MakeFolders(file.substr(0, file.find_last_of(L'\\')));
        Fixture::WriteBytes(file, bytes);
        return file;
    }
    std::wstring MakeFolder(std::wstring_view relative) const {
        MakeFolders(*this / relative);
        return *this / relative;
    }

private:
    std::wstring path_;
};

// A name of letters only, different in every call: digits would change which name keys a
// program gets (a version is cut from its clean name).
inline std::wstring UniqueWord(std::wstring_view prefix) {
    static std::atomic<unsigned> counter{0};
    unsigned value = (::GetTickCount() * 31u) ^ (::GetCurrentProcessId() << 10) ^ (++counter * 2654435761u);
    std::wstring word(prefix);
    for (int i = 0; i < 6; ++i, value /= 26) word.push_back(static_cast<wchar_t>(L'a' + value % 26));
    return word;
}

// A braced GUID of its own for each call (a product code, a class).
inline std::wstring NewGuid() {
    static std::atomic<unsigned> counter{0};
    wchar_t text[40];
    swprintf(text, std::size(text), L"{%08X-5CA1-4E0F-8A1B-%012X}", ::GetTickCount() ^ ::GetCurrentProcessId(), ++counter);
    return text;
}

inline ProductCode::MsiCode NewProductCode() { return *ProductCode::Parse(NewGuid()); }

inline std::wstring CurrentSid() { return Reg::CurrentSid().value_or(L""); }
inline std::wstring Profile() { return Reg::UserProfiles().back().Folder; }
inline std::wstring ProgramFilesFolder(std::wstring_view name) { return PathUtil::Combine(PathUtil::ProgramFiles(), name); }
inline std::wstring ProgramDataFolder(std::wstring_view name) { return PathUtil::Combine(PathUtil::ProgramData(), name); }
inline std::wstring ProfileFolder(std::wstring_view sub) { return PathUtil::Combine(Profile(), sub); }
inline RegLoc Machine(std::wstring_view path) { return RegLoc(RegHive::LocalMachine, path); }
inline RegLoc UserKey(std::wstring_view path) { return RegLoc(RegHive::Users, CurrentSid() + L"\\" + std::wstring(path)); }

// A task definition as Windows stores it: UTF-16 with a byte-order mark.
inline void WriteTask(const std::wstring& file, const std::wstring& command, const std::wstring& arguments) {
    const std::wstring xml = L"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
                             L"<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\r\n"
                             L"  <Actions Context=\"Author\">\r\n    <Exec>\r\n      <Command>" +
                             command + L"</Command>\r\n      <Arguments>" + arguments +
                             L"</Arguments>\r\n    </Exec>\r\n  </Actions>\r\n</Task>\r\n";
    MakeFolders(file.substr(0, file.find_last_of(L'\\')));
    Fixture::WriteBytes(file, Text::ToUtf16Le(xml));
}

// One value in a key that others share (Run, SharedDLLs): only the value is removed at the end.
class PlantedValue {
public:
    PlantedValue(RegLoc key, std::wstring name, std::wstring_view text, DWORD type = REG_SZ)
        : key_(std::move(key)), name_(std::move(name)) {
        Fixture::SetRegistryString(key_, name_, text, type);
    }
    PlantedValue(RegLoc key, std::wstring name, DWORD number) : key_(std::move(key)), name_(std::move(name)) {
        Fixture::SetRegistryValue(key_, name_, REG_DWORD, &number, sizeof number);
    }
    ~PlantedValue() {
        if (const UniqueKey key = key_.Open(true)) ::RegDeleteValueW(key.get(), name_.c_str());
    }
    PlantedValue(const PlantedValue&) = delete;
    PlantedValue& operator=(const PlantedValue&) = delete;

    [[nodiscard]] const RegLoc& Key() const { return key_; }
    [[nodiscard]] const std::wstring& Name() const { return name_; }

private:
    RegLoc key_;
    std::wstring name_;
};

// Gives a key shut by Fixture::ShutKey an open access list again, so that it can be removed.
inline void OpenAgain(const RegLoc& key) {
    std::wstring name = (key.Hive == RegHive::LocalMachine ? L"MACHINE\\" : L"USERS\\") + key.Path;
    ::SetNamedSecurityInfoW(name.data(), SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION,
                            nullptr, nullptr, nullptr, nullptr);
}

// A program that stays installed: its registration key exists, its folder is its install folder.
struct StayingProgram {
    Fixture::TempKey Registration;
    std::shared_ptr<ProgramEntry> Entry = std::make_shared<ProgramEntry>();

    StayingProgram(std::wstring name, std::wstring installFolder, std::wstring publisher = {}) {
        Entry->DisplayName = std::move(name);
        Entry->KeyName = Registration.Loc().Leaf();
        Entry->InstallLocation = std::move(installFolder);
        Entry->Publisher = std::move(publisher);
        Entry->Location = Registration.Loc();
    }
};

inline std::vector<Leftover> Scan(ScanMode mode, const std::vector<ScanTarget>& targets, const ProgramList& others = {}) {
    LeftoverScanner scanner(mode);
    return scanner.Scan(targets, others);
}

inline ScanTarget Target(std::wstring name, std::vector<std::wstring> installDirs = {}, std::wstring publisher = {}) {
    ScanTarget target;
    target.Name = std::move(name);
    target.InstallDirs = std::move(installDirs);
    target.Publisher = std::move(publisher);
    return target;
}

// A removed program's folder in Program Files with its app.exe, and a neighbour whose folder
// name begins like the program's ("<name> Bar").
class RemovedProgramTest : public testing::Test {
protected:
    explicit RemovedProgramTest(std::wstring_view prefix)
        : word_(UniqueWord(prefix)),
          install_(PathUtil::Combine(PathUtil::ProgramFiles(), word_)),
          neighbour_(PathUtil::Combine(PathUtil::ProgramFiles(), word_ + L" Bar")) {
        install_.Write(L"app.exe", "MZ");
        neighbour_.Write(L"bar.exe", "MZ");
    }

    [[nodiscard]] ScanTarget Program() const { return Target(word_, {install_.Path()}); }
    [[nodiscard]] std::wstring App() const { return install_ / L"app.exe"; }

    std::wstring word_;
    PlantedFolder install_, neighbour_;
};

// The found item with this kind and display text (case ignored), or null.
inline const Leftover* Find(const std::vector<Leftover>& items, LeftoverKind kind, std::wstring_view display) {
    const auto it = std::find_if(items.begin(), items.end(), [&](const Leftover& item) {
        return item.Kind == kind && Text::IEquals(item.Display(), display);
    });
    return it == items.end() ? nullptr : &*it;
}

inline const Leftover* FindFolder(const std::vector<Leftover>& items, std::wstring_view path) {
    return Find(items, LeftoverKind::Folder, path);
}
inline const Leftover* FindFile(const std::vector<Leftover>& items, std::wstring_view path) {
    return Find(items, LeftoverKind::File, path);
}
inline const Leftover* FindKey(const std::vector<Leftover>& items, const RegLoc& key) {
    return Find(items, LeftoverKind::RegistryKey, key.Display());
}
inline const Leftover* FindValue(const std::vector<Leftover>& items, const RegLoc& key, std::wstring_view name) {
    const auto it = std::find_if(items.begin(), items.end(), [&](const Leftover& item) {
        return item.Kind == LeftoverKind::RegistryValue && item.Key == key && Text::IEquals(item.ValueName, name);
    });
    return it == items.end() ? nullptr : &*it;
}

// How the review list shows a place: "ticked", "listed" (not ticked) or "not listed".
inline std::wstring Verdict(const Leftover* item) {
    if (!item) return L"not listed";
    return item->Selected ? L"ticked" : L"listed";
}

// No found item lies at or below this folder.
inline bool NothingUnder(const std::vector<Leftover>& items, std::wstring_view folder) {
    return std::none_of(items.begin(), items.end(), [&](const Leftover& item) {
        return (item.Kind == LeftoverKind::Folder || item.Kind == LeftoverKind::File) &&
               PathUtil::IsSameOrUnder(item.Path, folder);
    });
}

inline bool NothingUnder(const std::vector<Leftover>& items, const RegLoc& key) {
    return std::none_of(items.begin(), items.end(),
                        [&](const Leftover& item) { return item.IsRegistry() && item.Key.IsSameOrUnder(key); });
}

inline std::string Listed(const std::vector<Leftover>& items) {
    std::string text;
    for (const auto& item : items)
        text += Text::ToUtf8(std::wstring(LeftoverKindName(item.Kind)) + L" " + item.Display() + L" [" + item.Reason +
                             (item.Certain ? L", certain" : L"") + L"]\n");
    return text;
}

}  // namespace Vantorel::Core::ScanTest
