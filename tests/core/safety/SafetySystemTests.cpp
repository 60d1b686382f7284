// The safety guard on this machine's own folders, keys and spellings, under Wine.
#include "core/base/AppPaths.h"
#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/safety/Safety.h"
#include "core/uninstall/ServiceRemoval.h"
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
    for (const auto& profile : Reg::UserProfiles())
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

TEST(SafetyCheckPath, FolderOnTheWayThatShutsUsOutCannotBeChecked) {
    const TempFolder folder;
    const std::wstring locked = folder.MakeFolder(L"Locked");
    const std::wstring file = folder.Write(L"Locked\\App\\app.exe");
    const Safety::FileProbe real = Safety::FileProbe::Real();
    ASSERT_EQ(Safety::CheckPath(file, false, false, real), std::nullopt);

    // What Windows answers inside a folder whose access list refuses even a look: Wine
    // enforces no file access lists, so the answer is given here.
    Safety::FileProbe shut = real;
    shut.Attributes = [&](const std::wstring& path, DWORD& error) -> DWORD {
        if (!PathUtil::IsUnder(path, locked)) return real.Attributes(path, error);
        error = ERROR_ACCESS_DENIED;
        return INVALID_FILE_ATTRIBUTES;
    };
    EXPECT_EQ(Safety::CheckPath(file, false, false, shut), L"could not be checked");
    EXPECT_EQ(Safety::CheckPath(locked + L"\\Missing\\x.txt", false, false, shut), L"could not be checked");

    // An existing folder whose real location cannot be read.
    Safety::FileProbe unresolved = real;
    unresolved.FinalPath = [](const std::wstring&) -> std::optional<std::wstring> { return std::nullopt; };
    EXPECT_EQ(Safety::CheckPath(file, false, false, unresolved), L"could not be checked");

    // Where nothing of the path exists, not even its drive, there is nothing to reach.
    Safety::FileProbe nothing = unresolved;
    nothing.Attributes = [](const std::wstring&, DWORD& error) -> DWORD {
        error = ERROR_PATH_NOT_FOUND;
        return INVALID_FILE_ATTRIBUTES;
    };
    EXPECT_EQ(Safety::CheckPath(L"Q:\\Vendor\\App", false, false, nothing), std::nullopt);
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

TEST(SafetyCheckKey, LinkWhoseTargetShutsUsOutCannotBeChecked) {
    const TempKey vendor;
    const RegLoc target = vendor.Create(L"Target");
    const RegLoc link = vendor.Loc().Child(L"Link");
    const Fixture::RegistryLink made(link, target);
    ASSERT_EQ(Safety::CheckKey(link), std::nullopt);
    // Owned by SYSTEM with an empty access list: an administrator cannot open it at all.
    ASSERT_EQ(Fixture::SetKeySecurity(target, L"O:SYD:P"), static_cast<DWORD>(ERROR_SUCCESS));
    UniqueKey probe;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, link.Path.c_str(), 0, MAXIMUM_ALLOWED | KEY_WOW64_64KEY, probe.put()),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(Safety::CheckKey(link), L"could not be checked");
    EXPECT_EQ(Safety::CheckValue(link, L"Vendor"), L"could not be checked");
    // A key that is simply not there is no doubt.
    EXPECT_EQ(Safety::CheckKey(vendor.Loc().Child(L"Missing")), std::nullopt);
}

TEST(SafetyCheckKey, KeysReachedThroughARegistryLinkAreJudgedWhereTheyLead) {
    const TempKey vendor;
    const RegLoc link = vendor.Loc().Child(L"Link");
    const Fixture::RegistryLink made(link, RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Microsoft"));
    ASSERT_TRUE(link.Child(L"Cryptography").Exists());
    EXPECT_EQ(Safety::CheckKey(link), L"shared value container");
    EXPECT_EQ(Safety::CheckKey(link.Child(L"Cryptography")), L"protected system key (SOFTWARE\\Microsoft)");
    EXPECT_EQ(Safety::CheckValue(link.Child(L"Cryptography"), L"MachineGuid"),
              L"protected system key (SOFTWARE\\Microsoft)");
    EXPECT_EQ(Safety::CheckKey(vendor.Create(L"Plain")), std::nullopt);
}

// A driver planted with its key and, when asked, its file in System32\drivers.
class PlantedDriver {
public:
    PlantedDriver(DWORD start, bool withFile, bool withImagePath = true)
        : name_(Fixture::UniqueName(L"VantorelDrv")),
          key_(RegLoc(RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services\\" + name_)),
          file_(PathUtil::System32() + L"\\drivers\\" + name_ + L".sys") {
        key_.SetDword(L"", L"Start", start);
        key_.SetDword(L"", L"Type", SERVICE_KERNEL_DRIVER);
        if (withImagePath)
            key_.SetString(L"", L"ImagePath", L"\\SystemRoot\\System32\\drivers\\" + name_ + L".sys", REG_EXPAND_SZ);
        if (withFile) Fixture::WriteBytes(file_, "MZ");
    }
    ~PlantedDriver() { ::DeleteFileW(file_.c_str()); }
    [[nodiscard]] const std::wstring& Name() const { return name_; }
    [[nodiscard]] const std::wstring& File() const { return file_; }
    [[nodiscard]] const RegLoc& Key() const { return key_.Loc(); }

private:
    std::wstring name_;
    TempKey key_;
    std::wstring file_;
};

TEST(SafetyCriticalServices, WindowsOwnStartDriversAreFoundOnTheMachine) {
    // Whether a file came with Windows is its owner and access list, which Wine does not keep:
    // the answer for the planted file is given here, and the rest is the machine's.
    struct Case {
        DWORD start;
        bool inbox;
        bool withFile;
        bool withImagePath;
        bool critical;
        const char* what;
    } cases[] = {
        {SERVICE_BOOT_START, true, true, true, true, "Windows' boot driver"},
        {SERVICE_SYSTEM_START, true, true, true, true, "Windows' system driver"},
        {SERVICE_SYSTEM_START, true, true, false, true, "Windows' driver loaded from its default place"},
        {SERVICE_BOOT_START, false, true, true, false, "a look-alike third-party boot driver"},
        {SERVICE_DEMAND_START, true, true, true, false, "Windows' driver started on demand"},
        {SERVICE_BOOT_START, true, false, true, false, "a boot driver whose file is gone"},
    };
    for (const auto& c : cases) {
        const PlantedDriver driver(c.start, c.withFile, c.withImagePath);
        std::vector<std::wstring> asked;
        const Safety::InboxFileTest isInbox = [&](const std::wstring& path) {
            asked.push_back(path);
            return c.inbox;
        };
        EXPECT_EQ(Safety::IsCriticalService(driver.Name(), isInbox), c.critical) << c.what;
        for (const auto& path : asked) EXPECT_TRUE(Text::IEquals(path, driver.File())) << c.what;
    }
}

TEST(SafetyCriticalServices, LookAlikeDriverStaysRemovable) {
    // A file written here is the test's own, not Windows': nothing about it claims otherwise.
    const PlantedDriver lookAlike(SERVICE_BOOT_START, true);
    EXPECT_FALSE(Safety::IsInboxFile(lookAlike.File()));
    EXPECT_FALSE(Safety::IsCriticalService(lookAlike.Name()));
    EXPECT_EQ(Safety::CheckKey(lookAlike.Key()), std::nullopt);
    EXPECT_EQ(Safety::CheckKey(lookAlike.Key().Child(L"Parameters")), L"service subkey");
    EXPECT_EQ(ServiceRemoval::Remove(lookAlike.Name(), lookAlike.Key()), std::nullopt);
    EXPECT_FALSE(lookAlike.Key().Exists());
}

}  // namespace
}  // namespace Vantorel::Core
