// The Forced uninstall form's rules: folder texts, the checks in their order, the code box's
// hint, boxes filled only while blank, the target's name, a folder that belongs to another
// installed program, and the Windows Installer command of a code.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/L.h"
#include "ui/pages/forced/ForcedForm.h"

namespace Vantorel::Ui {
namespace {

using namespace ForcedForm;

TEST(ForcedForm, FolderTexts) {
    struct Case {
        std::wstring text;
        std::optional<std::wstring> path;
        std::optional<std::wstring> refusal;
    } cases[] = {
        {L"", std::nullopt, std::nullopt},
        {L"   ", std::nullopt, std::nullopt},
        {L"C:\\Apps\\Foo", L"C:\\Apps\\Foo", std::nullopt},
        {L"  C:\\Apps\\Foo\\  ", L"C:\\Apps\\Foo", std::nullopt},
        {L"C:\\Apps\\Foo. .", L"C:\\Apps\\Foo", std::nullopt},  // what Windows would open
        {L"C:\\", L"C:\\", L"a drive root"},
        {L"D:", std::nullopt, std::nullopt},  // relative to that drive's current folder
        {L"\\\\server\\share\\Foo", std::nullopt, L"a network path"},
        {L"//server/share", std::nullopt, L"a network path"},
        {L"relative\\Foo", std::nullopt, std::nullopt},  // names no folder: as if empty
    };
    for (const Case& c : cases) {
        const Folder folder = ReadFolder(c.text);
        EXPECT_EQ(folder.path, c.path) << testing::PrintToString(c.text);
        EXPECT_EQ(folder.refusal, c.refusal) << testing::PrintToString(c.text);
    }
}

TEST(ForcedForm, ChecksInTheirOrder) {
    struct Case {
        Facts facts;
        Problem problem;
    } cases[] = {
        {{L"", false, L"", false, {}}, Problem::NothingGiven},
        {{L"Foo", false, L"{nope}", false, {}}, Problem::InvalidCode},
        {{L"", false, L"{nope}", false, L"a drive root"}, Problem::InvalidCode},  // the code is checked first
        {{L"", false, L"", false, L"a network path"}, Problem::FolderRefused},
        {{L"Foxit Reader", true, L"", false, L"Windows folder"}, Problem::FolderRefused},
        {{L"7z", false, L"", false, {}}, Problem::NameTooShort},
        {{L"a-b", false, L"", false, {}}, Problem::NameTooShort},  // two letters once the dash is dropped
        {{L"7z", true, L"", false, {}}, Problem::None},             // the same name with a folder
        {{L"7z", false, L"{A}", true, {}}, Problem::None},          // or with a code
        {{L"abc", false, L"", false, {}}, Problem::None},
        {{L"", true, L"", false, {}}, Problem::None},
        {{L"", false, L"{A}", true, {}}, Problem::None},
    };
    for (const Case& c : cases) EXPECT_EQ(Check(c.facts), c.problem) << testing::PrintToString(c.facts.name);
}

TEST(ForcedForm, CodeHints) {
    L::Vi = false;
    const std::wstring braced = L"{12345678-90AB-CDEF-1234-567890ABCDEF}";
    const std::wstring packed = L"87654321BA09FEDC2143658709BADCFE";
    EXPECT_EQ(CodeHint(L"  ", {}), L"");
    EXPECT_EQ(CodeHint(L"{12345678}", {}),
              L"Enter a standard GUID like {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} or a 32-character packed Windows "
              L"Installer ID.");
    EXPECT_EQ(CodeHint(braced, {}), L"Valid MSI Product Code: " + braced + L" (packed: " + packed + L")");
    // A packed code shows the braced one.
    EXPECT_EQ(CodeHint(packed, {L"Foo Suite", true}), L"Matched MSI: Foo Suite (" + braced + L")");
    EXPECT_EQ(CodeHint(L"12345678-90ab-cdef-1234-567890abcdef", {L"Foo\r\nSuite", false}),
              L"Found in Windows Installer: Foo\\r\\nSuite (" + braced + L")");  // an outside name, shown
}

TEST(ForcedForm, BoxesTheUserFilledAreNeverOverwritten) {
    std::wstring typed = L"My name";
    FillBlank(typed, L"Found name");
    EXPECT_EQ(typed, L"My name");
    std::wstring blank = L"  ";
    FillBlank(blank, L"  Found name ");
    EXPECT_EQ(blank, L"Found name");
}

TEST(ForcedForm, TargetNames) {
    EXPECT_EQ(TargetName(L"Foo", L"C:\\Apps\\Bar", L"{A}"), L"Foo");
    EXPECT_EQ(TargetName(L"", L"C:\\Apps\\Bar", L"{A}"), L"Bar");
    EXPECT_EQ(TargetName(L"", std::nullopt, L"{A}"), L"{A}");
}

TEST(ForcedForm, AFolderOfAnotherProgramIsNamed) {
    const std::vector<Installed> programs{{L"Contoso Suite", {L"C:\\Program Files\\Contoso"}},
                                          {L"Rooted", {L"C:\\"}},
                                          {L"Foo Editor", {L"D:\\Tools\\Foo\\Editor", L"D:\\Data\\Foo"}}};
    struct Case {
        std::wstring folder;
        std::optional<std::wstring> owner;
    } cases[] = {
        {L"C:\\Program Files\\Contoso", L"Contoso Suite"},        // is its folder
        {L"C:\\Program Files\\Contoso\\Helper", L"Contoso Suite"},  // lies inside it
        {L"D:\\Tools", L"Foo Editor"},                            // holds it
        {L"C:\\Program Files\\ContosoOld", std::nullopt},          // a look-alike name
        {L"E:\\Games", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderOwner(c.folder, programs), c.owner) << testing::PrintToString(c.folder);
}

TEST(ForcedForm, WindowsInstallerCommandTakesOnlyTheBracedCode) {
    const auto code = Core::ProductCode::Parse(L"87654321BA09FEDC2143658709BADCFE");
    ASSERT_TRUE(code);
    EXPECT_EQ(MsiUninstallString(*code), L"msiexec.exe /X{12345678-90AB-CDEF-1234-567890ABCDEF}");
    EXPECT_FALSE(Core::ProductCode::Parse(L"{12345678-90AB-CDEF-1234-567890ABCDEF} /qn REBOOT=Force"));
}

}  // namespace
}  // namespace Vantorel::Ui
