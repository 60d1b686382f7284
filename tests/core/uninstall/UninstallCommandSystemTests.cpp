#include "core/uninstall/UninstallRunner.h"

#include "core/base/PathUtil.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Fixture::TempFolder;

constexpr const wchar_t* kInno = L"/VERYSILENT /SUPPRESSMSGBOXES /NORESTART";
constexpr const wchar_t* kCode = L"{6A1D2C3B-4E5F-4A7B-8C9D-0E1F2A3B4C5D}";

std::wstring System32(std::wstring_view name) { return PathUtil::Combine(PathUtil::System32(), name); }

// Uninstallers whose contents name their maker, in a folder whose name holds a blank.
class UninstallCommandTest : public testing::Test {
protected:
    UninstallCommandTest() {
        dir_ = folder_.MakeFolder(L"App Folder");
        nsis_ = folder_.Write(L"App Folder\\uninst.exe", "MZ...Nullsoft Install System v3.08...");
        inno_ = folder_.Write(L"App Folder\\remove.exe", "MZ...Inno Setup Setup Data (6.2.0)...");
        unins_ = folder_.Write(L"App Folder\\unins000.exe", "MZ nothing to see");
        plain_ = folder_.Write(L"App Folder\\plain.exe", "MZ nothing to see");
    }

    static ProgramEntry Entry(std::wstring uninstall, std::wstring quiet = {}) {
        ProgramEntry entry;
        entry.DisplayName = L"App";
        entry.UninstallString = std::move(uninstall);
        entry.QuietUninstallString = std::move(quiet);
        return entry;
    }
    static std::pair<std::wstring, std::wstring> Built(const ProgramEntry& entry, bool quiet) {
        const auto command = UninstallRunner::BuildCommand(entry, quiet);
        if (!command) return {L"<none>", L""};
        return {command->Executable, command->Arguments};
    }

    TempFolder folder_;
    std::wstring dir_, nsis_, inno_, unins_, plain_;
};

TEST_F(UninstallCommandTest, EachKindOfRegistrationSilentAndNormal) {
    ::SetEnvironmentVariableW(L"VANTOREL_APP_DIR", dir_.c_str());
    struct Case {
        const char* what;
        ProgramEntry entry;
        std::pair<std::wstring, std::wstring> silent, normal;
    };
    ProgramEntry msi = Entry(L"\"" + plain_ + L"\" /whatever");
    msi.IsMsi = true;
    msi.ProductCode = kCode;
    const Case cases[] = {
        {"Windows Installer product, whatever its UninstallString says", msi,
         {System32(L"msiexec.exe"), L"/X" + std::wstring(kCode) + L" /qn /norestart"},
         {System32(L"msiexec.exe"), L"/X" + std::wstring(kCode) + L" /norestart"}},
        {"quiet command used unchanged in silent mode", Entry(L"\"" + nsis_ + L"\"", L"\"" + inno_ + L"\" /SILENT /LOG"),
         {inno_, L"/SILENT /LOG"},
         {nsis_, L""}},
        {"NSIS uninstaller gets /S", Entry(L"\"" + nsis_ + L"\""), {nsis_, L"/S"}, {nsis_, L""}},
        {"Inno Setup text gets the Inno switch", Entry(L"\"" + inno_ + L"\" /LOG"), {inno_, L"/LOG " + std::wstring(kInno)},
         {inno_, L"/LOG"}},
        {"unins000.exe by its name alone", Entry(unins_), {unins_, kInno}, {unins_, L""}},
        {"unknown maker gets nothing", Entry(L"\"" + plain_ + L"\" /x"), {plain_, L"/x"}, {plain_, L"/x"}},
        {"MsiExec on a non-Installer row resolves to the system folder", Entry(L"MsiExec.exe /X" + std::wstring(kCode)),
         {System32(L"MsiExec.exe"), L"/X" + std::wstring(kCode)},
         {System32(L"MsiExec.exe"), L"/X" + std::wstring(kCode)}},
        {"bare name without .exe", Entry(L"rundll32 shell32.dll,Control_RunDLL"),
         {System32(L"rundll32.exe"), L"shell32.dll,Control_RunDLL"},
         {System32(L"rundll32.exe"), L"shell32.dll,Control_RunDLL"}},
        {"found only by adding .exe keeps its arguments", Entry(dir_ + L"\\plain /remove /all"),
         {plain_, L"/remove /all"},
         {plain_, L"/remove /all"}},
        {"found only by adding .exe, no arguments", Entry(dir_ + L"\\uninst"), {nsis_, L"/S"}, {nsis_, L""}},
        {"environment variables expanded", Entry(L"\"%VANTOREL_APP_DIR%\\uninst.exe\" /x"), {nsis_, L"/x /S"},
         {nsis_, L"/x"}},
        {"missing file", Entry(L"\"" + dir_ + L"\\gone.exe\" /S"), {L"<none>", L""}, {L"<none>", L""}},
        {"blank command", Entry(L"   "), {L"<none>", L""}, {L"<none>", L""}},
        {"bare name that is not a system tool", Entry(L"uninst.exe /S"), {L"<none>", L""}, {L"<none>", L""}},
        {"relative path", Entry(L"App Folder\\uninst.exe"), {L"<none>", L""}, {L"<none>", L""}},
        {"network path", Entry(L"\"\\\\server\\share\\uninst.exe\""), {L"<none>", L""}, {L"<none>", L""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Built(c.entry, true), c.silent) << c.what;
        EXPECT_EQ(Built(c.entry, false), c.normal) << c.what;
    }
}

TEST_F(UninstallCommandTest, BareNameIsNeverLeftToTheSearch) {
    // Copies planted in the current folder and in the program's folder must never run.
    const std::wstring planted = L"vantorel-planted-uninstaller.exe";
    folder_.Write(L"App Folder\\" + planted, "MZ");
    wchar_t previous[MAX_PATH];
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    ::SetCurrentDirectoryW(dir_.c_str());
    ProgramEntry entry = Entry(planted + L" /S");
    entry.InstallLocation = dir_;
    const auto command = UninstallRunner::BuildCommand(entry, true);
    ::SetCurrentDirectoryW(previous);
    EXPECT_FALSE(command);
}

TEST(UninstallArgsAfter, WhereTheArgumentsBegin) {
    struct Case {
        const wchar_t* command;
        const wchar_t* executable;
        const wchar_t* args;
    };
    const Case cases[] = {
        {L"\"C:\\App\\u.exe\" /LOG", L"C:\\App\\u.exe", L"/LOG"},
        {L"  \"C:\\App\\u.exe\"", L"C:\\App\\u.exe", L""},
        {L"\"C:\\App\\u.exe /x", L"C:\\App\\u.exe /x", L""},  // no closing quote
        {L"C:\\App\\u.exe /x /y ", L"C:\\App\\u.exe", L"/x /y"},
        {L"c:\\app\\U.EXE /x", L"C:\\App\\u.exe", L"/x"},
        {L"C:\\My App\\u /x", L"C:\\My App\\u.exe", L"/x"},
        {L"C:\\My App\\u", L"C:\\My App\\u.exe", L""},
        {L"C:\\My App\\uninstaller /x", L"C:\\My App\\u.exe", L""},  // another name: no .exe to cut at
        {L"C:\\Other\\run.exe --remove", L"C:\\App\\u.exe", L"--remove"},
        {L".exe /x", L"C:\\App\\u.exe", L""},
        {L"", L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(UninstallRunner::ArgsAfter(c.command, c.executable), c.args) << c.command;
}

TEST(UninstallSilentSwitch, MakerMarkersAndLimits) {
    TempFolder folder;
    EXPECT_EQ(UninstallRunner::GuessSilentSwitch(folder.Write(L"both.exe", "Inno Setup ... NSIS")), L"/S");
    EXPECT_EQ(UninstallRunner::GuessSilentSwitch(folder.Write(L"nsis.exe", "xxNSISxx")), L"/S");
    EXPECT_EQ(UninstallRunner::GuessSilentSwitch(folder.Write(L"lower.exe", "nullsoft inno setup")), L"");
    EXPECT_EQ(UninstallRunner::GuessSilentSwitch(folder.Write(L"UNINS001.EXE", "")), kInno);
    EXPECT_EQ(UninstallRunner::GuessSilentSwitch(folder.Write(L"unins.exe", "")), L"");
    EXPECT_EQ(UninstallRunner::GuessSilentSwitch(folder / L"missing.exe"), L"");
    // Only the first 4 MiB are searched.
    std::string big(UninstallRunner::MaxProbeBytes, 'x');
    EXPECT_EQ(UninstallRunner::GuessSilentSwitch(folder.Write(L"late.exe", big + "Nullsoft")), L"");
    big.replace(big.size() - 8, 8, "Nullsoft");
    EXPECT_EQ(UninstallRunner::GuessSilentSwitch(folder.Write(L"edge.exe", big + "tail")), L"/S");
}

TEST(UninstallSafeDir, OwnFolderOrSystemFolder) {
    TempFolder folder;
    const std::wstring exe = folder.Write(L"Sub\\u.exe");
    EXPECT_EQ(UninstallRunner::SafeDir(exe), folder / L"Sub");
    EXPECT_EQ(UninstallRunner::SafeDir(folder / L"Gone\\u.exe"), PathUtil::System32());
    EXPECT_EQ(UninstallRunner::SafeDir(L"u.exe"), PathUtil::System32());
    EXPECT_EQ(UninstallRunner::SafeDir(L""), PathUtil::System32());
}

}  // namespace
}  // namespace Vantorel::Core
