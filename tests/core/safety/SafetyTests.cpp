// The safety guard's rules over a machine laid out in the usual way (Windows in C:\Windows,
// users under C:\Users, a second fixed drive D:), the same on every platform.
#include "core/safety/SafetyRules.h"

#include <gtest/gtest.h>

namespace Vantorel::Core::SafetyRules {
namespace {

FolderTables UsualMachine() {
    FolderTables t;
    t.Windows = L"C:\\Windows";
    t.System32 = L"C:\\Windows\\System32";
    t.AddProtected(L"C:\\Windows");
    t.AddDriveRoot(L"C:\\");
    t.AddDriveRoot(L"D:\\");
    t.AddProgramFiles(L"C:\\Program Files");
    t.AddProgramFiles(L"C:\\Program Files (x86)");
    t.AddContainer(L"C:\\Program Files\\Common Files");
    t.AddProgramData(L"C:\\ProgramData");
    t.AddUsersFolder(L"C:\\Users");
    t.AddProfile(L"C:\\Users\\Bob");
    t.AddProfile(L"C:\\Users\\Bob");  // listed profile, then the running account's own
    t.AddContainer(L"C:\\Users\\Bob\\AppData\\Local\\Temp\\");
    t.AddProtected(L"D:\\Tools\\Vantorel");
    t.AddProtected(L"C:\\ProgramData\\Vantorel");
    return t;
}

struct PathCase {
    const wchar_t* path;
    std::optional<std::wstring> reason;
    bool allowDrivers = false;
    bool allowTempAndOld = false;
};

TEST(SafetyRulesPath, TableOfFolders) {
    const FolderTables t = UsualMachine();
    const std::wstring pf = L"system / user container folder (C:\\Program Files)";
    const PathCase cases[] = {
        {L"C:\\", L"drive root"},
        {L"C:\\Program Files", pf},
        {L"C:\\Program Files\\Vendor\\App", std::nullopt},
        {L"C:\\Program Files\\WindowsApps\\Pkg_1.0", L"protected Windows folder (C:\\Program Files\\WindowsApps)"},
        {L"C:\\Program Files (x86)\\Microsoft\\Edge\\x", L"protected Windows folder (C:\\Program Files (x86)\\Microsoft\\Edge)"},
        {L"C:\\Program Files\\Common Files\\microsoft shared\\x",
         L"protected Windows folder (C:\\Program Files\\Common Files\\microsoft shared)"},
        {L"C:\\Users", L"system / user container folder (C:\\Users)"},
        {L"C:\\Users\\Bob", L"system / user container folder (C:\\Users\\Bob)"},
        {L"C:\\Users\\Bob\\Desktop\\notes.txt", std::nullopt},
        {L"C:\\Users\\Bob\\NTUSER.DAT", L"protected Windows folder (C:\\Users\\Bob\\NTUSER.DAT)"},
        {L"C:\\Users\\Bob\\ntuser.dat.LOG1", L"protected Windows file (C:\\Users\\Bob\\ntuser.*)"},
        {L"C:\\Users\\Bob\\NTUSER.DAT{53b39e88-18c4-11ea-a811-000d3aa4692b}.TM.blf",
         L"protected Windows file (C:\\Users\\Bob\\ntuser.*)"},
        {L"C:\\Users\\Bob\\Documents\\ntuser.txt", std::nullopt},
        {L"C:\\Users\\Default\\AppData", L"protected Windows folder (C:\\Users\\Default)"},
        {L"C:\\Users\\Public\\Desktop", L"system / user container folder (C:\\Users\\Public\\Desktop)"},
        {L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Vendor\\App.lnk", std::nullopt},
        {L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu",
         L"system / user container folder (C:\\ProgramData\\Microsoft\\Windows\\Start Menu)"},
        {L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs",
         L"system / user container folder (C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs)"},
        {L"C:\\ProgramData\\Microsoft\\Crypto", L"protected Windows folder (C:\\ProgramData\\Microsoft)"},
        {L"C:\\ProgramData\\Vendor", std::nullopt},
        {L"C:\\Users\\Bob\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Vendor", std::nullopt},
        {L"C:\\Users\\Bob\\AppData\\Roaming\\Microsoft\\Crypto\\Keys",
         L"protected Windows folder (C:\\Users\\Bob\\AppData\\Roaming\\Microsoft\\Crypto)"},
        {L"C:\\Users\\Bob\\AppData\\Local\\Vendor", std::nullopt},
        {L"C:\\Users\\Bob\\AppData\\Local\\Microsoft\\Teams",
         L"protected Windows folder (C:\\Users\\Bob\\AppData\\Local\\Microsoft)"},
        {L"C:\\Windows\\Temp\\x.tmp", L"protected Windows folder (C:\\Windows)"},
        {L"C:\\Windows\\Temp\\x.tmp", std::nullopt, false, true},
        {L"C:\\Windows\\Temp", L"protected Windows folder (C:\\Windows)", false, true},
        {L"C:\\Windows\\SoftwareDistribution\\Download\\abc", std::nullopt, false, true},
        {L"D:\\Windows.old", L"protected Windows folder (D:\\Windows.old)"},
        {L"D:\\Windows.old", std::nullopt, false, true},
        {L"D:\\Windows.old\\Users\\Bob", std::nullopt, false, true},
        {L"C:\\Windows\\System32\\drivers\\vendor.sys", L"protected Windows folder (C:\\Windows)"},
        {L"C:\\Windows\\System32\\drivers\\vendor.sys", std::nullopt, true},
        {L"c:\\windows\\SYSTEM32\\DRIVERS\\VENDOR.SYS", std::nullopt, true},
        {L"C:\\Windows\\System32\\drivers\\sub\\vendor.sys", L"protected Windows folder (C:\\Windows)", true},
        {L"C:\\Windows\\System32\\vendor.sys", L"protected Windows folder (C:\\Windows)", true},
        {L"D:\\Tools\\Vantorel\\Vantorel.exe", L"protected Windows folder (D:\\Tools\\Vantorel)"},
        {L"D:\\Tools", L"protected Windows folder (D:\\Tools\\Vantorel)"},
        {L"C:\\ProgramData\\Vantorel\\Logs", L"protected Windows folder (C:\\ProgramData\\Vantorel)"},
        {L"C:\\pagefile.sys", L"protected Windows file (C:\\pagefile.sys)"},
        {L"D:\\hiberfil.sys", L"protected Windows file (D:\\hiberfil.sys)"},
        {L"C:\\bootmgr", L"protected Windows file (C:\\bootmgr)"},
        {L"C:\\System Volume Information\\x", L"protected Windows folder (C:\\System Volume Information)"},
        {L"D:\\Games\\pagefile.sys", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckNormalPath(t, c.path, c.allowDrivers, c.allowTempAndOld), c.reason)
            << std::wstring(c.path) << L" drivers=" << c.allowDrivers << L" temp=" << c.allowTempAndOld;
    }
}

TEST(SafetyRulesPath, ListsKeepOneNormalFormEach) {
    FolderTables t;
    t.AddContainer(L"C:/Data/");
    t.AddContainer(L"C:\\Data");
    t.AddContainer(L"\\\\server\\share");
    t.AddContainer(L"");
    EXPECT_EQ(t.Containers, std::vector<std::wstring>{L"C:\\Data"});
}

TEST(SafetyRulesPath, TrailingDotsAndBlanksDropped) {
    EXPECT_EQ(WithoutTrailingDotsAndBlanks(L"C:\\Program Files."), L"C:\\Program Files");
    EXPECT_EQ(WithoutTrailingDotsAndBlanks(L"C:\\Windows. . \\System32 "), L"C:\\Windows\\System32");
    EXPECT_EQ(WithoutTrailingDotsAndBlanks(L"C:\\..."), L"C:\\");
    EXPECT_EQ(WithoutTrailingDotsAndBlanks(L"C:\\a.b\\c"), L"C:\\a.b\\c");
}

struct KeyCase {
    bool users;
    std::wstring path;
    std::optional<std::wstring> reason;
};

TEST(SafetyRulesKey, TableOfKeys) {
    const std::wstring sid = L"S-1-5-21-1-2-3-1001";
    const KeyCase cases[] = {
        {false, L"", L"hive root"},
        {false, L"SOFTWARE", L"top-level key"},
        {false, L"SOFTWARE\\Classes\\CLSID", L"container key (SOFTWARE\\Classes\\CLSID)"},
        {false, L"SOFTWARE\\Classes\\CLSID\\{11111111-2222-3333-4444-555555555555}", std::nullopt},
        {false, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App", std::nullopt},
        {false, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", L"protected system key (SOFTWARE\\Microsoft)"},
        {false, L"SOFTWARE\\Classes\\.xyz", L"file extension key (shared)"},
        {false, L"SOFTWARE\\Classes\\.xyz\\OpenWithProgids", std::nullopt},
        {false, L"SOFTWARE\\Vendor", std::nullopt},
        {false, L"SOFTWARE\\WOW6432Node", L"container key (SOFTWARE\\WOW6432Node)"},
        {false, L"SYSTEM\\CurrentControlSet\\Services\\VendorSvc", std::nullopt},
        {false, L"SYSTEM\\CurrentControlSet\\Services\\VendorSvc\\Parameters", L"service subkey"},
        {false, L"SYSTEM\\CurrentControlSet\\Services\\windefend", L"critical Windows service"},
        {false, L"SYSTEM\\CurrentControlSet\\Services\\RpcEptMapper", L"critical Windows service"},
        {false, L"SYSTEM\\ControlSet001\\Services\\VendorSvc", L"protected system key (SYSTEM)"},
        {false, L"SYSTEM\\CurrentControlSet\\Services\\SharedAccess", L"shared value container"},
        {false, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", L"shared value container"},
        {false, L"SOFTWARE\\Classes\\Directory\\shellex\\ContextMenuHandlers\\VendorExt", std::nullopt},
        {false, L"SOFTWARE\\Classes\\Directory\\shellex\\ContextMenuHandlers",
         L"protected system key (SOFTWARE\\Classes\\Directory)"},
        {false, L"SOFTWARE\\Classes\\Directory\\shellex\\ContextMenuHandlers\\VendorExt\\x",
         L"protected system key (SOFTWARE\\Classes\\Directory)"},
        {false, L"SOFTWARE\\Classes\\*\\shellex\\ContextMenuHandlers\\VendorExt", std::nullopt},
        {false, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Products\\ABC",
         std::nullopt},
        {false, L"SAM\\SAM", L"protected system key (SAM)"},
        {true, sid, L"hive root"},
        {true, sid + L"\\Software\\Vendor", std::nullopt},
        {true, sid + L"\\Environment", L"user hive outside Software"},
        {true, sid + L"_Classes\\CLSID", L"container key (SOFTWARE\\Classes\\CLSID)"},
        {true, sid + L"_Classes\\.abc", L"file extension key (shared)"},
        {true, sid + L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App", std::nullopt},
        {true, sid + L"\\Software", L"top-level key"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckRelativeKey(Relative(c.users, c.path)), c.reason) << c.path;
    }
}

TEST(SafetyRulesKey, ValuesInSharedContainers) {
    EXPECT_EQ(CheckRelativeValue(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", L"Vendor"), std::nullopt);
    EXPECT_EQ(CheckRelativeValue(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", L""), L"default value");
    EXPECT_EQ(CheckRelativeValue(L"SOFTWARE\\Vendor", L""), L"default value");
    EXPECT_EQ(CheckRelativeValue(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UpgradeCodes\\ABCDEF", L"x"),
              std::nullopt);
    EXPECT_EQ(CheckRelativeKey(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UpgradeCodes\\ABCDEF"),
              L"protected system key (SOFTWARE\\Microsoft)");
    EXPECT_EQ(CheckRelativeValue(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir"),
              L"shared value container");
    EXPECT_EQ(CheckRelativeValue(L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid"),
              L"protected system key (SOFTWARE\\Microsoft)");
    EXPECT_EQ(CheckRelativeValue(L"SOFTWARE\\Vendor\\App", L"Path"), std::nullopt);
}

TEST(SafetyRulesKey, UpgradeCodeKeysKeepTheirKeysButLetTheirValuesGo) {
    const std::wstring sid = L"S-1-5-21-1-2-3-1001";
    for (const std::wstring& key : {Relative(false, L"SOFTWARE\\Classes\\Installer\\UpgradeCodes\\ABCDEF0123456789"),
                                    Relative(true, sid + L"_Classes\\Installer\\UpgradeCodes\\ABCDEF0123456789"),
                                    Relative(false, L"SOFTWARE\\Microsoft\\Installer\\UpgradeCodes\\ABCDEF0123456789")}) {
        EXPECT_TRUE(CheckRelativeKey(key).has_value()) << key;
        EXPECT_EQ(CheckRelativeValue(key, L"0123456789ABCDEF"), std::nullopt) << key;
    }
    EXPECT_EQ(CheckRelativeKey(L"SOFTWARE\\Classes\\Installer\\UpgradeCodes\\ABCDEF0123456789"),
              L"shared value container");
    EXPECT_EQ(CheckRelativeKey(L"SOFTWARE\\Classes\\Installer\\UpgradeCodes"),
              L"container key (SOFTWARE\\Classes\\Installer\\UpgradeCodes)");
    // A product's own record beside them still goes as a whole.
    EXPECT_EQ(CheckRelativeKey(L"SOFTWARE\\Classes\\Installer\\Products\\ABCDEF0123456789"), std::nullopt);
}

TEST(SafetyRulesKey, ServiceKeyNames) {
    EXPECT_EQ(ServiceKeyName(L"SYSTEM\\CurrentControlSet\\Services\\kbdclass"), L"kbdclass");
    EXPECT_EQ(ServiceKeyName(L"system\\currentcontrolset\\services\\Vendor"), L"Vendor");
    EXPECT_EQ(ServiceKeyName(L"SYSTEM\\CurrentControlSet\\Services\\Vendor\\Parameters"), std::nullopt);
    EXPECT_EQ(ServiceKeyName(L"SYSTEM\\CurrentControlSet\\Services\\"), std::nullopt);
    EXPECT_EQ(ServiceKeyName(L"SYSTEM\\CurrentControlSet\\Services"), std::nullopt);
    EXPECT_EQ(ServiceKeyName(L"SOFTWARE\\Vendor"), std::nullopt);
}

TEST(SafetyRulesKey, SeparatorsCollapse) {
    EXPECT_EQ(CollapseKeyPath(L"SOFTWARE\\\\Microsoft\\"), L"SOFTWARE\\Microsoft");
    EXPECT_EQ(CollapseKeyPath(L"\\\\SOFTWARE\\\\\\Vendor\\\\App\\\\"), L"SOFTWARE\\Vendor\\App");
    // Judged on its raw segments the doubled separator would hide the protected parent.
    EXPECT_EQ(CheckRelativeKey(L"SOFTWARE\\\\Microsoft\\Cryptography"), std::nullopt);
    EXPECT_EQ(CheckRelativeKey(Relative(false, CollapseKeyPath(L"SOFTWARE\\\\Microsoft\\Cryptography"))),
              L"protected system key (SOFTWARE\\Microsoft)");
}

TEST(SafetyRulesKey, PatternsMatchBySegments) {
    EXPECT_TRUE(Match(L"SOFTWARE\\Foo\\Bar", L"software\\foo"));
    EXPECT_FALSE(Match(L"SOFTWARE\\Foobar", L"SOFTWARE\\Foo"));
    EXPECT_TRUE(Match(L"A\\S-1\\Products\\X", L"A\\<any>\\Products"));
    EXPECT_TRUE(EqualsPattern(L"A\\S-1\\Products", L"A\\<any>\\Products"));
    EXPECT_FALSE(EqualsPattern(L"A\\S-1\\Products\\X", L"A\\<any>\\Products"));
    EXPECT_TRUE(IsCriticalService(L"WINDEFEND"));
    EXPECT_FALSE(IsCriticalService(L"VendorSvc"));
    EXPECT_FALSE(IsCriticalService(L""));
}

}  // namespace
}  // namespace Vantorel::Core::SafetyRules
