// Install folders found from a registration, and whether its uninstaller is still there.
#include "InventoryTestSupport.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

ProgramEntry Program(std::wstring name) {
    ProgramEntry e;
    e.DisplayName = std::move(name);
    return e;
}

std::vector<std::wstring> Dirs(const ProgramEntry& e) { return ProgramInventory::InstallDirs(e); }

TEST(InventoryInstallDirs, FromTheInstallLocation) {
    const Fixture::TempFolder folder;
    const std::wstring app = folder.MakeFolder(L"Vendor App");
    ProgramEntry e = Program(L"Vendor App");
    e.InstallLocation = L"  \"" + app + L"\\\"  ";
    EXPECT_EQ(Dirs(e), std::vector<std::wstring>{app});
    e.InstallLocation = folder.Write(L"Vendor App\\app.exe");
    EXPECT_EQ(Dirs(e), std::vector<std::wstring>{app}) << L"a file names its folder";
    ::SetEnvironmentVariableW(L"VANTOREL_TEST_ROOT", folder.Path().c_str());
    e.InstallLocation = L"%VANTOREL_TEST_ROOT%\\Vendor App";
    EXPECT_EQ(Dirs(e), std::vector<std::wstring>{app});
    e.InstallLocation = PathUtil::ProgramFiles();
    EXPECT_TRUE(Dirs(e).empty()) << L"a protected folder is never an install folder";
    e.InstallLocation = L"\\\\server\\share\\Vendor App";
    EXPECT_TRUE(Dirs(e).empty());
}

TEST(InventoryInstallDirs, FromTheUninstallerAndIcon) {
    const Fixture::TempFolder folder;
    const std::wstring app = folder.MakeFolder(L"App");
    folder.Write(L"App\\uninst\\unins000.exe");
    ProgramEntry e = Program(L"Some Program");
    e.UninstallString = L"\"" + folder / L"App\\uninst\\unins000.exe" + L"\" /SILENT";
    EXPECT_EQ(Dirs(e), std::vector<std::wstring>{app}) << L"the parent of an uninstaller folder";

    const std::wstring real = folder.MakeFolder(L"Real App");
    folder.Write(L"Package Cache\\{X}\\sub\\setup.exe");
    ProgramEntry cached = Program(L"Real App");
    cached.UninstallString = L"\"" + folder / L"Package Cache\\{X}\\sub\\setup.exe" + L"\" /uninstall";
    cached.DisplayIcon = folder.Write(L"Real App\\real.exe") + L",0";
    EXPECT_EQ(Dirs(cached), std::vector<std::wstring>{real}) << L"a cache candidate gives way to the icon";
}

TEST(InventoryInstallDirs, DerivedFoldersMustBeNamedAfterTheProgram) {
    const Fixture::TempFolder folder;
    folder.Write(L"Tools\\bin\\widget.exe");
    folder.Write(L"Tools\\other-tool.exe");
    folder.Write(L"Downloads\\setup.exe");
    folder.Write(L"Widget Pro\\x64\\widget.exe");

    ProgramEntry shared = Program(L"Widget");
    shared.UninstallString = folder / L"Tools\\bin\\widget.exe";
    EXPECT_EQ(Dirs(shared), std::vector<std::wstring>{folder / L"Tools\\bin"})
        << L"D:\\Tools holds other programs too; the uninstaller's own folder stays the answer";

    ProgramEntry named = Program(L"Widget Pro 2.1 (x64)");
    named.UninstallString = folder / L"Widget Pro\\x64\\widget.exe";
    EXPECT_EQ(Dirs(named), std::vector<std::wstring>{folder / L"Widget Pro"});

    ProgramEntry icon = Program(L"Widget");
    icon.DisplayIcon = folder / L"Downloads\\setup.exe";
    EXPECT_TRUE(Dirs(icon).empty()) << L"the folder of an icon is no install folder unless named after the program";

    ProgramEntry iconBin = Program(L"Widget");
    iconBin.DisplayIcon = folder / L"Tools\\bin\\widget.exe";
    EXPECT_TRUE(Dirs(iconBin).empty());
}

TEST(InventoryUninstallerMissing, TableOfCommands) {
    const Fixture::TempFolder folder;
    const std::wstring present = folder.Write(L"App\\uninst.exe");
    const std::wstring gone = folder / L"Gone\\uninst.exe";
    struct Case {
        std::wstring command;
        bool missing;
    } cases[] = {
        {L"rundll32.exe shell32.dll,Control_RunDLL", false},
        {L"MsiExec.exe /X{11111111-2222-3333-4444-555555555555}", false},
        // A bare name the system folder lacks: the runner would not start it, so it is missing.
        {L"vantorel-no-such-tool.exe /uninstall", true},
        {L"", true},
        {L"   ", true},
        {L"\"" + gone + L"\" /x", true},
        {L"\"" + present + L"\" /x", false},
        {present, false},
        {L"\\\\server\\share\\uninst.exe /x", true},
        {L"\\??\\UNC\\server\\share\\uninst.exe", true},
        {L"\\\\?\\GLOBALROOT\\Device\\Mup\\server\\share\\uninst.exe", true},
        {L"\\??\\" + present, true},  // an NT path the runner does not start
    };
    for (const auto& c : cases) {
        ProgramEntry e = Program(L"App");
        e.UninstallString = c.command;
        EXPECT_EQ(e.UninstallerMissing(), c.missing) << c.command;
    }
    ProgramEntry msi = Program(L"Msi App");
    msi.IsMsi = true;
    msi.ProductCode = L"{11111111-2222-3333-4444-555555555555}";
    msi.UninstallString = L"\"" + present + L"\"";
    msi.MsiPackageMissing = true;
    EXPECT_TRUE(msi.UninstallerMissing()) << L"the cached package stands for a product's uninstaller";
    msi.MsiPackageMissing = false;
    msi.UninstallString = L"\"" + gone + L"\"";
    EXPECT_FALSE(msi.UninstallerMissing());
}

}  // namespace
}  // namespace Vantorel::Core
