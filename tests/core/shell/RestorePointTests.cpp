#include "core/shell/RestorePoint.h"

#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/registry/RegLoc.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/ScriptData.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Fixture::DataInsideScript;
using Fixture::ToolRecorder;

const RegLoc kFrequency(RegHive::LocalMachine, RestorePoint::FrequencyKey);

std::optional<DWORD> Frequency() {
    auto key = kFrequency.Open(false);
    DWORD type = 0, value = 0, size = sizeof(value);
    if (!key || ::RegQueryValueExW(key.get(), RestorePoint::FrequencyValue, nullptr, &type,
                                   reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

std::string Created() { return Text::ToUtf8(RestorePoint::CreatedMarker) + "\r\n"; }

class RestorePointTest : public testing::Test {
protected:
    void SetUp() override { DeleteFrequency(); }
    void TearDown() override { DeleteFrequency(); }
    static void DeleteFrequency() {
        if (auto key = kFrequency.Open(true)) ::RegDeleteValueW(key.get(), RestorePoint::FrequencyValue);
    }
    ToolRecorder powershell_{L"powershell", PathUtil::System32() + L"\\WindowsPowerShell\\v1.0"};
};

TEST_F(RestorePointTest, HostileTitlesArriveAsDataOnly) {
    const std::wstring titles[] = {
        L"O'Brien Tools",
        L"Evil\u2019 ; Remove-Item C:\\ -Recurse; \u2018",
        L"$(Stop-Computer) and `whoami` ; 'x'",
        L"\"double\" ''two'' @(1) #comment\r\nnext line",
        L"\u0110\u1EA1i Vi\u1EC7t \U0001F600",
    };
    for (const auto& title : titles) {
        powershell_.Answer(0, Created());
        EXPECT_EQ(RestorePoint::Create(title), std::nullopt) << Text::ToUtf8(title);
        const auto calls = powershell_.Calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), Processes::PowerShellArguments(RestorePoint::Script(title)));
        const auto scripts = powershell_.Scripts();
        ASSERT_EQ(scripts.size(), calls.size());
        const std::wstring& script = scripts.back();
        ASSERT_TRUE(script.ends_with(L"Checkpoint-Computer -Description ('Vantorel: ' + $t) -RestorePointType "
                                     L"APPLICATION_UNINSTALL -ErrorAction Stop; 'Vantorel: restore point created'"))
            << Text::ToUtf8(script);
        EXPECT_EQ(DataInsideScript(script), title);
        // No piece of the title is part of the script's text.
        for (const wchar_t* piece : {L"Brien", L"Remove-Item", L"\u2019", L"\u2018", L"Stop-Computer", L"`", L"whoami",
                                     L"double", L"#comment", L"\u0110"})
            EXPECT_EQ(script.find(piece), std::wstring::npos) << Text::ToUtf8(piece);
    }
}

TEST_F(RestorePointTest, LongTitleIsCutWithoutSplittingACharacter) {
    EXPECT_EQ(RestorePoint::Title(std::wstring(300, L'a')), std::wstring(200, L'a'));
    EXPECT_EQ(RestorePoint::Title(L""), L"Vantorel");
    EXPECT_EQ(RestorePoint::Title(L"  "), L"Vantorel");
    const std::wstring pairAtTheCut = std::wstring(199, L'a') + L"\U0001F600" + L"b";
    EXPECT_EQ(RestorePoint::Title(pairAtTheCut), sizeof(wchar_t) == 2 ? std::wstring(199, L'a') : pairAtTheCut.substr(0, 200));
    EXPECT_EQ(DataInsideScript(RestorePoint::Script(std::wstring(300, L'\''))), std::wstring(200, L'\''));
}

TEST_F(RestorePointTest, SuccessNeedsTheMarkerLastAndExitCodeZero) {
    const std::string created = Created();
    const struct {
        int Exit;
        std::string Output;
        std::optional<std::wstring> Error;
    } cases[] = {
        {0, created, std::nullopt},
        {0, "WARNING: done\r\n" + created, std::nullopt},
        // Texts that hold "OK" without the point being made.
        {0, "OK\r\n", L"OK"},
        {0, "WARNING: No restore point 'Vantorel: TOOLKIT' was created today.\r\n",
         L"WARNING: No restore point 'Vantorel: TOOLKIT' was created today."},
        {1, "Checkpoint-Computer : System Restore is disabled. OK\r\n",
         L"Checkpoint-Computer : System Restore is disabled. OK"},
        // The marker without exit code 0, or no word at all: still a reason to show.
        {1, created, L"Checkpoint-Computer did not confirm the restore point (exit code 1)."},
        {0, "", L"Checkpoint-Computer did not confirm the restore point (exit code 0)."},
        {-1, "", L"Checkpoint-Computer did not confirm the restore point (exit code -1)."},
    };
    for (const auto& c : cases) {
        powershell_.Answer(c.Exit, c.Output);
        EXPECT_EQ(RestorePoint::Create(L"App"), c.Error) << c.Output;
    }
}

TEST_F(RestorePointTest, FrequencyLimitIsPutBackAsItWas) {
    // Absent before: absent after.
    powershell_.Answer(0, Created());
    EXPECT_EQ(RestorePoint::Create(L"App"), std::nullopt);
    EXPECT_FALSE(Frequency());

    Fixture::SetRegistryValue(kFrequency, RestorePoint::FrequencyValue, REG_DWORD, "\x3C\0\0\0", 4);
    powershell_.Answer(1, "failed");
    EXPECT_TRUE(RestorePoint::Create(L"App"));
    EXPECT_EQ(Frequency(), 60u);
}

TEST(RestorePointWithoutPowerShell, MissingToolIsAFailure) {
    const std::wstring exe = Processes::PowerShellExe();
    const std::wstring aside = exe + L".aside";
    ::MoveFileExW(exe.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING);
    const auto error = RestorePoint::Create(L"App");
    ::MoveFileExW(aside.c_str(), exe.c_str(), MOVEFILE_REPLACE_EXISTING);
    ASSERT_TRUE(error);
    EXPECT_FALSE(Text::IsBlank(*error));
}

}  // namespace
}  // namespace Vantorel::Core
