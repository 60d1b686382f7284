// The Moderate areas that start the program: shortcuts, services with their drivers, and
// scheduled tasks, on real shortcuts, services and task definitions of the test prefix.
#include "core/processes/Processes.h"
#include "core/support/Text.h"
#include "core/uninstall/ScanTestSupport.h"
#include "support/TestService.h"
#include "support/ShellLink.h"

namespace Vantorel::Core {
namespace {

using namespace ScanTest;

class LeftoverScanPrograms : public RemovedProgramTest {
protected:
    LeftoverScanPrograms() : RemovedProgramTest(L"Prog") {}
    [[nodiscard]] std::vector<Leftover> ScanProgram(ScanMode mode = ScanMode::Moderate) const { return Scan(mode, {Program()}); }
};

TEST_F(LeftoverScanPrograms, ShortcutsThatStartTheProgram) {
    const PlantedFolder startMenu(PathUtil::Combine(PathUtil::ProgramData(), L"Microsoft\\Windows\\Start Menu\\" + UniqueWord(L"Group")));
    const PlantedFolder quickLaunch(Profile() + L"\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch\\" + UniqueWord(L"Q"));
    const std::wstring app = App();
    const std::wstring mine = startMenu / L"App.lnk";
    const std::wstring loader = quickLaunch / L"Loader.lnk";
    const std::wstring mentions = startMenu / L"Notes.lnk";
    const std::wstring neighbour = startMenu / L"Bar.lnk";
    const std::wstring desktop = Profile() + L"\\Desktop\\" + word_ + L".lnk";
    Fixture::SaveShellLink(mine, {app, L"", install_.Path(), L"--tray", L"", 0});
    Fixture::SaveShellLink(loader, {PathUtil::System32() + L"\\rundll32.exe", L"", L"", L"\"" + (install_ / L"app.dll") + L"\",Run", L"", 0});
    // Only its working folder, arguments and icon are in the program's folder.
    Fixture::SaveShellLink(mentions, {PathUtil::Windows() + L"\\notepad.exe", L"", install_.Path(), install_ / L"readme.txt", app, 0});
    Fixture::SaveShellLink(neighbour, {neighbour_ / L"bar.exe", L"", L"", L"", L"", 0});
    Fixture::SaveShellLink(desktop, {app, L"", L"", L"", L"", 0});
    struct Cleanup {
        std::wstring file;
        ~Cleanup() { ::DeleteFileW(file.c_str()); }
    } removeDesktop{desktop};

    const auto found = ScanProgram();
    ASSERT_TRUE(FindFile(found, mine)) << Listed(found);
    EXPECT_EQ(FindFile(found, mine)->Reason, LeftoverReason::Shortcut);
    EXPECT_TRUE(FindFile(found, mine)->Selected);
    EXPECT_TRUE(FindFile(found, loader));
    EXPECT_FALSE(FindFile(found, mentions));
    EXPECT_FALSE(FindFile(found, neighbour));
    // A shortcut that starts the program is the program's own wherever it lies, the user's
    // desktop included.
    ASSERT_TRUE(FindFile(found, desktop));
    EXPECT_TRUE(FindFile(found, desktop)->Selected);

    // Safe mode looks at no shortcut; a program without folders or fragments finds none in any mode.
    EXPECT_FALSE(FindFile(ScanProgram(ScanMode::Safe), mine));
    const auto nameOnly = Scan(ScanMode::Advanced, {Target(word_)});
    EXPECT_FALSE(FindFile(nameOnly, mine)) << Listed(nameOnly);
}

// Beside that shortcut, the user's own files on the desktop and in Documents are never ticked.
TEST_F(LeftoverScanPrograms, OnlyTheProgramsShortcutsAreTickedAmongTheUsersOwnFiles) {
    const PlantedFolder desktop(Profile() + L"\\Desktop\\" + UniqueWord(L"Desk"));
    const PlantedFolder documents(Profile() + L"\\Documents\\" + word_);
    const std::wstring shortcut = desktop / (word_ + L".lnk");
    const std::wstring notes = desktop / L"Notes.lnk";
    Fixture::SaveShellLink(shortcut, {App(), L"", install_.Path(), L"", App(), 0});
    // The user's own shortcut to their own notes, whose icon and working folder are the program's.
    const std::wstring ownNotes = documents.Write(L"notes.txt", "mine");
    Fixture::SaveShellLink(notes, {ownNotes, L"", install_.Path(), L"", App(), 0});
    desktop.Write(word_ + L".txt", "mine");

    const auto found = ScanProgram(ScanMode::Advanced);
    ASSERT_TRUE(FindFile(found, shortcut)) << Listed(found);
    EXPECT_EQ(FindFile(found, shortcut)->Reason, LeftoverReason::Shortcut);
    EXPECT_TRUE(FindFile(found, shortcut)->Selected);
    EXPECT_FALSE(FindFile(found, notes)) << Listed(found);
    EXPECT_FALSE(FindFile(found, desktop / (word_ + L".txt")));
    // A folder named after the program among the user's documents is listed but never ticked.
    ASSERT_TRUE(FindFolder(found, documents.Path())) << Listed(found);
    EXPECT_FALSE(FindFolder(found, documents.Path())->Selected);
}

TEST_F(LeftoverScanPrograms, ServicesByTheFileTheyRunOrTheirName) {
    const std::wstring exe = install_ / L"svc.exe";
    ASSERT_TRUE(::CopyFileW(Fixture::ProgramPath(L"testservice").c_str(), exe.c_str(), FALSE));
    const Fixture::TestService mine(UniqueWord(L"Svc"), L"\"" + exe + L"\" --ignore-stop");
    const Fixture::TestService mentions(UniqueWord(L"Svc"), PathUtil::Windows() + L"\\notepad.exe " + (install_ / L"svc.cfg"));
    const Fixture::TestService neighbour(UniqueWord(L"Svc"), L"\"" + (neighbour_ / L"bar.exe") + L"\"");

    const RegLoc services(RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services");
    const std::wstring svchost = L"%SystemRoot%\\System32\\svchost.exe -k " + UniqueWord(L"Group");
    const Fixture::TempKey hosted(services.Child(UniqueWord(L"Hosted")));
    hosted.SetString({}, L"ImagePath", svchost, REG_EXPAND_SZ);
    hosted.SetString(L"Parameters", L"ServiceDll", install_ / L"host.dll", REG_EXPAND_SZ);
    const Fixture::TempKey hostedOther(services.Child(UniqueWord(L"Hosted")));
    hostedOther.SetString({}, L"ImagePath", svchost + L" " + install_.Path(), REG_EXPAND_SZ);
    hostedOther.SetString(L"Parameters", L"ServiceDll", L"%SystemRoot%\\System32\\other.dll", REG_EXPAND_SZ);

    const auto found = ScanProgram();
    const Leftover* service = Find(found, LeftoverKind::Service, mine.Name() + L"  (" + exe + L")");
    ASSERT_TRUE(service) << Listed(found);
    EXPECT_EQ(service->Reason, LeftoverReason::ProgramService);
    EXPECT_TRUE(service->Selected);
    EXPECT_EQ(service->Key, services.Child(mine.Name()));
    ASSERT_TRUE(std::any_of(found.begin(), found.end(), [&](const Leftover& item) {
        return item.Kind == LeftoverKind::Service && item.ServiceName == hosted.Loc().Leaf();
    }));
    for (const auto& item : found) {
        EXPECT_NE(item.ServiceName, mentions.Name());
        EXPECT_NE(item.ServiceName, neighbour.Name());
        EXPECT_NE(item.ServiceName, hostedOther.Loc().Leaf());
    }

    // A known service is found by its name, whatever it runs.
    ScanTarget known = Target(UniqueWord(L"Suite"));
    known.KnownServices = {Text::ToLower(neighbour.Name())};
    const auto byName = Scan(ScanMode::Moderate, {known});
    ASSERT_EQ(byName.size(), 1u) << Listed(byName);
    EXPECT_EQ(byName[0].ServiceName, neighbour.Name());
    EXPECT_EQ(byName[0].Reason, LeftoverReason::KnownService);
}

TEST_F(LeftoverScanPrograms, DriverFilesOnlyForATargetThatMayRemoveThem) {
    const std::wstring name = UniqueWord(L"Drv");
    const std::wstring sys = PathUtil::System32() + L"\\drivers\\" + name + L".sys";
    Fixture::WriteBytes(sys, "MZ");
    const Fixture::TempKey driver(RegLoc(RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services\\" + name));
    driver.SetString({}, L"ImagePath", L"\\SystemRoot\\System32\\drivers\\" + name + L".sys", REG_EXPAND_SZ);
    driver.SetDword({}, L"Type", SERVICE_KERNEL_DRIVER);

    ScanTarget antivirus = Target(UniqueWord(L"Guard"));
    antivirus.KnownServices = {name};
    const auto plain = Scan(ScanMode::Moderate, {antivirus});
    ASSERT_EQ(plain.size(), 1u) << Listed(plain);
    EXPECT_EQ(plain[0].Kind, LeftoverKind::Service);
    EXPECT_TRUE(Text::IEquals(plain[0].Path, sys));

    antivirus.RemoveDriverFiles = true;
    const auto withDriver = Scan(ScanMode::Moderate, {antivirus});
    ASSERT_EQ(withDriver.size(), 2u) << Listed(withDriver);
    ASSERT_TRUE(FindFile(withDriver, sys));
    EXPECT_EQ(FindFile(withDriver, sys)->Reason, LeftoverReason::Driver);
    ::DeleteFileW(sys.c_str());
}

TEST_F(LeftoverScanPrograms, ScheduledTasksByWhatTheyRunOrTheirName) {
    const std::wstring tasks = PathUtil::System32() + L"\\Tasks";
    const std::wstring vendor = UniqueWord(L"Vendor");
    const PlantedFolder vendorTasks(tasks + L"\\" + vendor);
    const PlantedFolder microsoftTasks(tasks + L"\\Microsoft\\" + vendor);
    WriteTask(vendorTasks / L"Refresh", L"\"" + (install_ / L"app.exe") + L"\"", L"/refresh");
    WriteTask(vendorTasks / L"Viewer", PathUtil::Windows() + L"\\notepad.exe", install_ / L"log.txt");
    WriteTask(vendorTasks / L"Neighbour", neighbour_ / L"bar.exe", L"");
    WriteTask(microsoftTasks / L"Refresh", install_ / L"app.exe", L"");
    std::string huge = Text::ToUtf8(L"<Task><Actions><Exec><Command>" + (install_ / L"app.exe") + L"</Command></Exec></Actions>");
    huge.resize(512 * 1024 + 1, ' ');
    Fixture::WriteBytes(vendorTasks / L"Huge", huge);

    // A task registered through the Task Scheduler, named after the program.
    const auto created = Processes::Run(PathUtil::System32() + L"\\schtasks.exe",
                                        L"/create /tn \"" + word_ + L"\" /xml \"" + (vendorTasks / L"Refresh") + L"\" /f",
                                        Fixture::PatienceMs(), false);
    ASSERT_EQ(created.ExitCode, 0) << Text::ToUtf8(created.Output);
    struct Cleanup {
        std::wstring name;
        ~Cleanup() {
            (void)Processes::Run(PathUtil::System32() + L"\\schtasks.exe", L"/delete /tn \"" + name + L"\" /f",
                                 Fixture::PatienceMs(), false);
        }
    } removeTask{word_};

    const auto found = ScanProgram();
    const Leftover* refresh = Find(found, LeftoverKind::Task, L"\\" + vendor + L"\\Refresh");
    ASSERT_TRUE(refresh) << Listed(found);
    EXPECT_EQ(refresh->Reason, LeftoverReason::ScheduledTask);
    EXPECT_TRUE(Text::IEquals(refresh->Path, vendorTasks / L"Refresh"));
    EXPECT_TRUE(refresh->Selected);
    EXPECT_TRUE(Find(found, LeftoverKind::Task, L"\\" + word_)) << Listed(found);
    EXPECT_FALSE(Find(found, LeftoverKind::Task, L"\\" + vendor + L"\\Viewer"));
    EXPECT_FALSE(Find(found, LeftoverKind::Task, L"\\" + vendor + L"\\Neighbour"));
    EXPECT_FALSE(Find(found, LeftoverKind::Task, L"\\" + vendor + L"\\Huge"));
    EXPECT_FALSE(Find(found, LeftoverKind::Task, L"\\Microsoft\\" + vendor + L"\\Refresh"));
}

}  // namespace
}  // namespace Vantorel::Core
