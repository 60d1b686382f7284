// The command builder's rules over a machine made of a file list, as the fuzzer drives them.
#include "core/support/Text.h"
#include "core/uninstall/UninstallCommand.h"

#include <gtest/gtest.h>

#include <set>

namespace Vantorel::Core {
namespace {

// Files exist by exact name; like Windows, a lookup reads a name only up to its first NUL.
class ListHost final : public CommandHost {
public:
    std::wstring Expand(std::wstring_view text, bool) const override {
        return Text::ReplaceAll(text, L"%APP%", L"C:\\Program Files\\App");
    }
    bool FileExists(std::wstring_view path) const override {
        return files_.count(Text::ToLower(path.substr(0, path.find(L'\0')))) != 0;
    }
    std::wstring System32() const override { return L"C:\\Windows\\System32"; }
    std::wstring GuessSilentSwitch(const std::wstring& executable) const override {
        return Text::IEndsWith(executable, L"uninst.exe") ? L"/S" : L"";
    }

private:
    std::set<std::wstring> files_{L"c:\\windows\\system32\\msiexec.exe", L"c:\\windows\\system32\\cmd.exe",
                                  L"c:\\program files\\app\\uninst.exe"};
};

std::wstring Built(const UninstallSource& source, bool quiet) {
    const auto command = UninstallCommands::Build(source, quiet, ListHost());
    return command ? command->Executable + L" | " + command->Arguments : L"<none>";
}

UninstallSource Command(std::wstring text) {
    UninstallSource source;
    source.UninstallString = std::move(text);
    return source;
}

TEST(UninstallCommandRules, NulsNeverReachTheCommand) {
    const std::wstring nul(1, L'\0');
    struct Case {
        std::wstring Text, Expected;
    };
    const Case cases[] = {
        // Tested as "cmd.exe", it would have been started with the NUL and the rest in its path.
        {L"cmd.exe" + nul + L"junk /c", L"C:\\Windows\\System32\\cmd.exe | "},
        {L"cmd" + nul + L".exe", L"C:\\Windows\\System32\\cmd.exe | "},
        {L"\"C:\\Program Files\\App\\uninst.exe" + nul + L"x\" /x", L"C:\\Program Files\\App\\uninst.exe | "},
        {L"C:\\Program Files\\App\\uninst.exe /x" + nul + L"/evil", L"C:\\Program Files\\App\\uninst.exe | /x"},
        {nul + L"cmd.exe", L"<none>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Built(Command(c.Text), false), c.Expected) << Text::ToUtf8(Text::OneLine(c.Text));
    }
}

TEST(UninstallCommandRules, BareNamesOnlyFromTheSystemFolder) {
    struct Case {
        std::wstring Text, Expected;
    };
    const Case cases[] = {
        {L"cmd /c exit", L"C:\\Windows\\System32\\cmd.exe | /c exit"},
        {L"CMD.EXE", L"C:\\Windows\\System32\\CMD.EXE | "},
        {L"uninst.exe /S", L"<none>"},
        {L"..\\cmd.exe", L"<none>"},
        {L"cmd?.exe", L"<none>"},
        {L"cmd*", L"<none>"},
        {L"\"%APP%\\uninst.exe\" /x", L"C:\\Program Files\\App\\uninst.exe | /x"},
        {L"%APP%\\uninst.exe", L"C:\\Program Files\\App\\uninst.exe | "},
        {L"\\\\server\\share\\uninst.exe", L"<none>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Built(Command(c.Text), false), c.Expected) << Text::ToUtf8(c.Text);
    EXPECT_EQ(Built(Command(L"%APP%\\uninst.exe /x"), true), L"C:\\Program Files\\App\\uninst.exe | /x /S");
}

TEST(UninstallCommandRules, OnlyAWellFormedProductCodeReachesMsiexec) {
    UninstallSource msi = Command(L"cmd.exe /c fallback");
    msi.IsMsi = true;
    msi.ProductCode = L"{6a1d2c3b-4e5f-4a7b-8c9d-0e1f2a3b4c5d}";
    EXPECT_EQ(Built(msi, true), L"C:\\Windows\\System32\\msiexec.exe | /X{6A1D2C3B-4E5F-4A7B-8C9D-0E1F2A3B4C5D} /qn /norestart");
    for (const wchar_t* code : {L"{6A1D2C3B-4E5F-4A7B-8C9D-0E1F2A3B4C5D} /i C:\\evil.msi", L"{{6A1D2C3B-4E5F-4A7B-8C9D-0E1F2A3B4C5D}}",
                                L"", L"not a code"}) {
        msi.ProductCode = code;
        EXPECT_EQ(Built(msi, false), L"C:\\Windows\\System32\\cmd.exe | /c fallback") << Text::ToUtf8(code);
    }
}

}  // namespace
}  // namespace Vantorel::Core
