// The safety guard on this machine's own folders, keys and spellings, under Wine.
#include "core/AppPaths.h"
#include "core/PathUtil.h"
#include "core/Safety.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <thread>

namespace Vantorel::Core {
namespace {

using Fixture::TempFolder;
using Fixture::TempKey;

std::wstring Normal(const std::wstring& path) { return PathUtil::Normalize(path).value(); }

std::wstring ContainerReason(const std::wstring& folder) {
    return L"system / user container folder (" + Normal(folder) + L")";
}

TEST(SafetyCheckPath, MachineFolders) {
    const std::wstring windows = Normal(PathUtil::Windows());
    EXPECT_EQ(Safety::CheckPath(windows), L"protected Windows folder (" + windows + L")");
    EXPECT_EQ(Safety::CheckPath(L"C:\\"), L"drive root");
    EXPECT_EQ(Safety::CheckPath(L"relative\\x"), L"not an absolute path");
    EXPECT_EQ(Safety::CheckPath(PathUtil::ProgramFiles()), ContainerReason(PathUtil::ProgramFiles()));
    EXPECT_EQ(Safety::CheckPath(PathUtil::Combine(PathUtil::ProgramFiles(), L"Vendor\\App")), std::nullopt);
    const std::wstring exeFolder = Normal(AppPaths::ExecutableFolder());
    EXPECT_EQ(Safety::CheckPath(PathUtil::Combine(exeFolder, L"any.dll")),
              L"protected Windows folder (" + exeFolder + L")");
    const std::wstring data = Normal(AppPaths::Data());
    EXPECT_EQ(Safety::CheckPath(PathUtil::Combine(data, L"Backups")), L"protected Windows folder (" + data + L")");
    for (const auto& profile : PathUtil::UserProfiles())
        EXPECT_EQ(Safety::CheckPath(profile.Folder), ContainerReason(profile.Folder));
    const TempFolder folder;
    EXPECT_EQ(Safety::CheckPath(folder.Write(L"App\\app.exe")), std::nullopt);
}

TEST(SafetyCheckPath, OtherSpellingsOfProtectedFolders) {
    const std::wstring pf = Normal(PathUtil::ProgramFiles());
    const std::wstring refused = ContainerReason(pf);
    std::wstring shortName(MAX_PATH, L'\0');
    shortName.resize(::GetShortPathNameW(pf.c_str(), shortName.data(), MAX_PATH));
    ASSERT_FALSE(shortName.empty());
    ASSERT_FALSE(Text::IEquals(shortName, pf)) << L"Wine gives every long name a short form";
    const std::wstring spellings[] = {
        pf + L".",
        pf + L". .",
        Text::ToUpper(pf),
        L"\\\\?\\" + pf,
        pf + L"\\Vendor\\..",
        shortName,
        shortName + L"\\",
    };
    for (const auto& spelling : spellings) EXPECT_EQ(Safety::CheckPath(spelling), refused) << spelling;
    const std::wstring windows = Normal(PathUtil::Windows());
    EXPECT_EQ(Safety::CheckPath(windows + L".\\System32"), L"protected Windows folder (" + windows + L")");
    EXPECT_EQ(Safety::CheckPath(L"\\\\.\\" + pf), L"not an absolute path");
}

TEST(SafetyCheckPath, ShortSpellingOfAFileInsideProtectedFolder) {
    // The file exists under its long name; only the resolved long form shows where it lies.
    const std::wstring system32 = Normal(PathUtil::System32());
    std::wstring shortName(MAX_PATH, L'\0');
    const std::wstring kernel = PathUtil::Combine(system32, L"kernel32.dll");
    shortName.resize(::GetShortPathNameW(kernel.c_str(), shortName.data(), MAX_PATH));
    ASSERT_FALSE(shortName.empty());
    EXPECT_TRUE(Safety::CheckPath(shortName, true, true).has_value());
}

TEST(SafetyCheckPath, TrailingDotsOnAnOrdinaryFolderStillAllowed) {
    const TempFolder folder;
    folder.MakeFolder(L"App");
    EXPECT_EQ(Safety::CheckPath(folder / L"App."), std::nullopt);
    EXPECT_EQ(Safety::CheckPath(folder / L"Missing\\Deeper\\x.txt"), std::nullopt);
}

TEST(SafetyCheckPath, PathsThroughLinksAreRefused) {
    const std::wstring root = Fixture::TestBinFolder().substr(0, 3) + L"fixtures\\reparse";
    const std::wstring link = root + L"\\link";
    const DWORD attributes = ::GetFileAttributesW(link.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << L"fixture link missing: " << link;
    ASSERT_TRUE(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    const std::wstring reason = L"path through a junction or symbolic link (" + link + L")";
    EXPECT_EQ(Safety::CheckPath(link + L"\\file.txt"), reason);
    EXPECT_EQ(Safety::CheckPath(link + L"\\missing\\x"), reason);
    EXPECT_TRUE(Safety::CheckPath(link + L".\\file.txt").value_or(L"").starts_with(L"path through a junction"));
    // The link itself goes as a link; the same file reached directly is an ordinary file.
    EXPECT_EQ(Safety::CheckPath(link), std::nullopt);
    EXPECT_EQ(Safety::CheckPath(root + L"\\target\\file.txt"), std::nullopt);
}

TEST(SafetyCheckPath, NetworkPathsAreRefused) {
    for (const wchar_t* path : {L"\\\\server\\share\\App", L"\\\\?\\UNC\\server\\share\\App", L"//server/share/App"})
        EXPECT_EQ(Safety::CheckPath(path), L"not an absolute path") << path;
}

TEST(SafetyCheckPath, AnswersAgreeAcrossThreads) {
    const std::wstring pf = PathUtil::ProgramFiles();
    std::vector<std::optional<std::wstring>> answers(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < answers.size(); ++i)
        threads.emplace_back([&, i] { answers[i] = Safety::CheckPath(pf); });
    for (auto& t : threads) t.join();
    for (const auto& answer : answers) EXPECT_EQ(answer, ContainerReason(pf));
}

TEST(SafetyCheckKey, MachineAndUserKeys) {
    const std::wstring sid = *Reg::CurrentSid();
    const RegLoc hklm(RegHive::LocalMachine, L"");
    const RegLoc hku(RegHive::Users, L"");
    EXPECT_EQ(Safety::CheckKey(hklm.Child(L"SOFTWARE")), L"top-level key");
    EXPECT_EQ(Safety::CheckKey(hklm.Child(L"SOFTWARE\\Classes\\CLSID")), L"container key (SOFTWARE\\Classes\\CLSID)");
    EXPECT_EQ(Safety::CheckKey(hklm.Child(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App")), std::nullopt);
    EXPECT_EQ(Safety::CheckKey(hku.Child(sid)), L"hive root");
    EXPECT_EQ(Safety::CheckKey(hku.Child(sid + L"\\Environment")), L"user hive outside Software");
    EXPECT_EQ(Safety::CheckKey(hku.Child(sid + L"\\Software\\Vendor")), std::nullopt);
    EXPECT_EQ(Safety::CheckKey(hklm.Child(L"SYSTEM\\CurrentControlSet\\Services\\VendorSvc")), std::nullopt);
    EXPECT_EQ(Safety::CheckKey(hklm.Child(L"SYSTEM\\CurrentControlSet\\Services\\EventLog")), L"critical Windows service");
    EXPECT_EQ(Safety::CheckValue(hklm.Child(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"), L"Vendor"), std::nullopt);
    EXPECT_EQ(Safety::CheckValue(hklm.Child(L"SOFTWARE\\Vendor"), L""), L"default value");
    EXPECT_TRUE(Safety::IsCriticalService(L"msiserver"));
    EXPECT_FALSE(Safety::IsCriticalService(L"VendorSvc"));
}

TEST(SafetyCheckKey, DoubledSeparatorsNameTheKeyTheyReach) {
    // Windows opens SOFTWARE\\Microsoft as SOFTWARE\Microsoft; so does a delete by parent and leaf.
    const RegLoc doubled(RegHive::LocalMachine, L"SOFTWARE\\\\Microsoft\\\\Cryptography");
    ASSERT_TRUE(doubled.Exists());
    EXPECT_EQ(Safety::CheckKey(doubled), L"protected system key (SOFTWARE\\Microsoft)");
    EXPECT_EQ(Safety::CheckValue(doubled, L"MachineGuid"), L"protected system key (SOFTWARE\\Microsoft)");
    EXPECT_EQ(Safety::CheckKey(RegLoc(RegHive::LocalMachine, L"SOFTWARE\\\\\\Vendor\\\\App")), std::nullopt);
}

// A registry link: opening it (and so deleting through it) reaches its target.
class RegistryLink {
public:
    RegistryLink(const RegLoc& at, std::wstring_view target) : at_(at) {
        HKEY key = nullptr;
        if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, at.Path.c_str(), 0, nullptr,
                              REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                              KEY_ALL_ACCESS | KEY_CREATE_LINK | KEY_WOW64_64KEY, nullptr, &key,
                              nullptr) != ERROR_SUCCESS)
            throw std::runtime_error("test could not create a registry link");
        UniqueKey owner(key);
        const std::wstring text(target);
        ::RegSetValueExW(key, L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() * sizeof(wchar_t)));
    }
    ~RegistryLink() {
        UniqueKey link;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, at_.Path.c_str(), REG_OPTION_OPEN_LINK, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                            link.put()) == ERROR_SUCCESS)
            ::RegDeleteKeyW(link.get(), L"");
    }
    RegistryLink(const RegistryLink&) = delete;
    RegistryLink& operator=(const RegistryLink&) = delete;

private:
    RegLoc at_;
};

TEST(SafetyCheckKey, KeysReachedThroughARegistryLinkAreJudgedWhereTheyLead) {
    const TempKey vendor;
    const RegLoc link = vendor.Loc().Child(L"Link");
    const RegistryLink made(link, L"\\Registry\\Machine\\SOFTWARE\\Microsoft");
    ASSERT_TRUE(link.Child(L"Cryptography").Exists());
    EXPECT_EQ(Safety::CheckKey(link), L"shared value container");
    EXPECT_EQ(Safety::CheckKey(link.Child(L"Cryptography")), L"protected system key (SOFTWARE\\Microsoft)");
    EXPECT_EQ(Safety::CheckValue(link.Child(L"Cryptography"), L"MachineGuid"),
              L"protected system key (SOFTWARE\\Microsoft)");
    EXPECT_EQ(Safety::CheckKey(vendor.Create(L"Plain")), std::nullopt);
}

}  // namespace
}  // namespace Vantorel::Core
