// Closing the selected families' running programs before their removal, with real processes:
// a program that stays installed keeps running however it registered its folder (install
// location, uninstaller, icon), as the inventory finds that folder.
#include "core/base/PathUtil.h"
#include "core/support/Text.h"
#include "core/uninstall/Bundleware.h"
#include "core/uninstall/ProgramEntry.h"
#include "support/Fixtures.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <source_location>
#include <stdexcept>

namespace Vantorel::Core {
namespace {

using Fixture::TempFolder;

const BundleSignature& Row(std::wstring_view id) {
    const auto& table = Bundleware::Signatures();
    return *std::ranges::find_if(table, [&](const BundleSignature& s) { return s.Id == id; });
}

std::shared_ptr<ProgramEntry> Program(const std::wstring& name) {
    auto entry = std::make_shared<ProgramEntry>();
    entry->DisplayName = name;
    entry->KeyName = name;
    entry->Location = RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + name);
    return entry;
}

// A copy of the test program at `exe` (its folder made already), started and held running
// until it is ended; made only once it runs (its id is written).
class Running {
public:
    explicit Running(const std::wstring& exe) : pidFile_(exe + L".pid") {
        if (!::CopyFileW(Fixture::ProgramPath(L"proctree").c_str(), exe.c_str(), FALSE))
            throw std::runtime_error("test could not copy its program");
        process_ = Fixture::StartProgram(exe, L"--pidfile \"" + pidFile_ + L"\" --sleep -1");
        if (!Fixture::WaitUntil([&] { return Fixture::Exists(pidFile_); })) throw Fixture::GaveUp();
    }
    ~Running() {
        ::TerminateProcess(process_.get(), 1);
        (void)Fixture::Ends(process_.get());
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    [[nodiscard]] bool IsRunning() const { return ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }
    // Waits for the end with the tests' patience; true when it came.
    [[nodiscard]] bool Ends(std::source_location where = std::source_location::current()) const {
        return Fixture::Ends(process_.get(), where);
    }

private:
    std::wstring pidFile_;
    UniqueHandle process_;
};

// Segurazo is removed (fragments "\Segurazo\" and "\SAntivirus\"); another program stays in a
// folder under "\SAntivirus\", registered in one of the ways installers do. Its program, and a
// neighbour under that fragment, keep running; Segurazo's own program is closed.
TEST(BundlewareClose, AStayingProgramKeepsRunningHoweverItRegisteredItsFolder) {
    const struct {
        const char* How;
        const wchar_t* InstallLocation;
        const wchar_t* UninstallString;
        const wchar_t* DisplayIcon;
    } cases[] = {
        {"install location", L"{stay}", L"", L""},
        {"uninstaller alone", L"", L"\"{stay}\\uninstall.exe\" /S", L""},
        {"uninstaller in its own subfolder", L"", L"\"{stay}\\uninst\\unins000.exe\"", L""},
        {"icon alone", L"", L"", L"{stay}\\companion.exe,0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.How);
        TempFolder root;
        const std::wstring leaving = root.MakeFolder(L"Segurazo"), staying = root.MakeFolder(L"SAntivirus\\Companion");
        auto fill = [&](std::wstring text) {
            if (const size_t at = text.find(L"{stay}"); at != std::wstring::npos) text.replace(at, 6, staying);
            return text;
        };
        auto segurazo = Program(L"Segurazo");
        segurazo->InstallLocation = leaving;
        auto companion = Program(L"Companion");
        companion->InstallLocation = fill(c.InstallLocation);
        companion->UninstallString = fill(c.UninstallString);
        companion->DisplayIcon = fill(c.DisplayIcon);
        const Running family(PathUtil::Combine(leaving, L"segurazo.exe"));
        const Running kept(PathUtil::Combine(staying, L"companion.exe"));
        const Running neighbour(PathUtil::Combine(root.MakeFolder(L"SAntivirus\\Trial"), L"trial.exe"));

        BundleHit hit;
        hit.Signature = &Row(L"segurazo");
        hit.Entries = {segurazo};
        hit.Selected = true;
        const auto closed = Bundleware::CloseProcesses({hit}, {segurazo, companion});
        EXPECT_TRUE(family.Ends());
        EXPECT_EQ(closed.size(), 1u);
        EXPECT_TRUE(!closed.empty() && closed[0].starts_with(L"segurazo.exe (")) << Text::ToUtf8(closed.empty() ? L"" : closed[0]);
        EXPECT_TRUE(kept.IsRunning());
        EXPECT_TRUE(neighbour.IsRunning());
    }
}

}  // namespace
}  // namespace Vantorel::Core
