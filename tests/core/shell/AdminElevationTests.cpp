#include "core/shell/AdminElevation.h"
#include "core/base/Handles.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <stdexcept>

namespace Vantorel::Core {
namespace {

// What the elevation step did, seen through its injected Windows calls.
struct Recorded {
    bool admin = false;
    DWORD startResult = ERROR_SUCCESS;
    std::wstring exe = L"C:\\Apps\\Vantorel\\Vantorel.exe";
    std::vector<std::wstring> warnings;
    std::vector<std::wstring> starts;  // exe | arguments | folder
    AdminElevation::System System() {
        return {
            [this] { return admin; },
            [this] { return exe; },
            [this](const std::wstring& e, const std::wstring& a, const std::wstring& f) {
                starts.push_back(e + L"|" + a + L"|" + f);
                return startResult;
            },
            [this](const std::wstring& text) { warnings.push_back(text); },
        };
    }
};

TEST(AdminElevationEnsure, AdministratorGoesOn) {
    Recorded r;
    r.admin = true;
    EXPECT_TRUE(AdminElevation::Ensure({L"x"}, r.System()));
    EXPECT_TRUE(r.starts.empty());
    EXPECT_TRUE(r.warnings.empty());
}

TEST(AdminElevationEnsure, RelaunchesElevatedWithTheSameArgumentsAndTheSwitch) {
    Recorded r;
    EXPECT_FALSE(AdminElevation::Ensure({L"--safe-mode", L"a b", L""}, r.System()));
    ASSERT_EQ(r.starts.size(), 1u);
    EXPECT_EQ(r.starts[0],
              L"C:\\Apps\\Vantorel\\Vantorel.exe|\"--safe-mode\" \"a b\" \"\" \"--vantorel-elevation-attempt\"|"
              L"C:\\Apps\\Vantorel");
    EXPECT_TRUE(r.warnings.empty());
}

TEST(AdminElevationEnsure, SecondAttemptWithoutRightsWarnsOnceAndStops) {
    Recorded r;
    EXPECT_FALSE(AdminElevation::Ensure({L"--vantorel-elevation-attempt"}, r.System()));
    EXPECT_TRUE(r.starts.empty());
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0],
              L"Windows did not grant Administrator rights. Please open Vantorel with 'Run as administrator'.\r\n"
              L"Windows ch\u01B0a c\u1EA5p quy\u1EC1n Administrator. H\u00E3y m\u1EDF \u1EE9ng d\u1EE5ng b\u1EB1ng "
              L"'Run as administrator'.");
    // The switch is compared exactly.
    Recorded other;
    EXPECT_FALSE(AdminElevation::Ensure({L"--VANTOREL-ELEVATION-ATTEMPT"}, other.System()));
    EXPECT_EQ(other.starts.size(), 1u);
}

TEST(AdminElevationEnsure, DeclinedPromptEndsSilently) {
    Recorded r;
    r.startResult = ERROR_CANCELLED;
    EXPECT_FALSE(AdminElevation::Ensure({}, r.System()));
    EXPECT_TRUE(r.warnings.empty());
}

TEST(AdminElevationEnsure, OtherStartErrorIsShownWithWindowsText) {
    Recorded r;
    r.startResult = ERROR_FILE_NOT_FOUND;
    EXPECT_FALSE(AdminElevation::Ensure({}, r.System()));
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_TRUE(r.warnings[0].starts_with(L"Could not open the app as Administrator.\r\nKh\u00F4ng th\u1EC3 m\u1EDF "
                                          L"\u1EE9ng d\u1EE5ng b\u1EB1ng quy\u1EC1n Administrator.\r\n"));
    EXPECT_GT(r.warnings[0].size(), 90u);  // Windows' message follows
}

TEST(AdminElevationEnsure, NoExecutablePathEndsWithoutMessage) {
    Recorded r;
    r.exe.clear();
    EXPECT_FALSE(AdminElevation::Ensure({}, r.System()));
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_TRUE(r.starts.empty());
}

TEST(AdminElevationEnsure, FailureToCheckIsReported) {
    Recorded r;
    auto system = r.System();
    system.IsAdministrator = []() -> bool { throw std::runtime_error("no token"); };
    EXPECT_FALSE(AdminElevation::Ensure({}, system));
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0], L"Could not verify or obtain Administrator rights.\r\nno token");
}

TEST(AdminElevationEnsure, WineRunsAsAdministrator) { EXPECT_TRUE(AdminElevation::IsAdministrator()); }

TEST(AdminElevationQuote, WindowsParsingReadsBackEveryArgument) {
    const std::vector<std::wstring> arguments = {
        L"", L"plain", L"with blank", L"quote\"inside", L"trailing\\", L"trailing two\\\\", L"C:\\Program Files\\",
        L"\\\"", L"a\\\\\"b", L"tab\there", L"\u0111\u01B0\u1EDDng",
    };
    std::wstring line = L"prog.exe";
    for (const auto& a : arguments) line += L" " + AdminElevation::Quote(a);
    int count = 0;
    wchar_t** argv = ::CommandLineToArgvW(line.c_str(), &count);
    const UniqueLocal owner(argv);
    ASSERT_NE(argv, nullptr);
    ASSERT_EQ(count, static_cast<int>(arguments.size()) + 1);
    for (size_t i = 0; i < arguments.size(); ++i) EXPECT_EQ(argv[i + 1], arguments[i]) << i;
    EXPECT_EQ(AdminElevation::Quote(L"x\\"), L"\"x\\\\\"");
    EXPECT_EQ(AdminElevation::Quote(L""), L"\"\"");
}

}  // namespace
}  // namespace Vantorel::Core
