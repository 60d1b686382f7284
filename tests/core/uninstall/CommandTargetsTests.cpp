#include "core/uninstall/CommandTargets.h"

#include "core/support/Text.h"

#include <gtest/gtest.h>

namespace Vantorel::Core::CommandTargets {
namespace {

TEST(CommandTargets, ProgramOfTable) {
    const struct {
        const wchar_t* command;
        const wchar_t* program;
    } cases[] = {
        {L"\"C:\\Program Files\\Foo\\foo.exe\" --tray", L"C:\\Program Files\\Foo\\foo.exe"},
        {L"C:\\Program Files\\Foo\\foo.exe --tray", L"C:\\Program Files\\Foo\\foo.exe"},
        {L"  C:\\Program Files\\Foo\\foo.exe", L"C:\\Program Files\\Foo\\foo.exe"},
        // The folder among the arguments is not what the command starts.
        {L"C:\\Windows\\notepad.exe C:\\Program Files\\Foo\\readme.txt", L"C:\\Windows\\notepad.exe"},
        {L"\"C:\\Windows\\notepad.exe\" \"C:\\Program Files\\Foo\\readme.txt\"", L"C:\\Windows\\notepad.exe"},
        {L"C:\\Program Files\\Foo\\foo.dll", L"C:\\Program Files\\Foo\\foo.dll"},
        {L"C:\\Program Files\\Foo\\foo.exe,0", L"C:\\Program Files\\Foo\\foo.exe"},
        {L"%ProgramFiles%\\Foo\\foo.exe /x", L"%ProgramFiles%\\Foo\\foo.exe"},
        {L"C:\\Tools\\app.executor\\run.cmd /q", L"C:\\Tools\\app.executor\\run.cmd"},
        {L"C:\\Program Files\\Foo", L"C:\\Program Files\\Foo"},
        {L"\"C:\\Program Files\\Foo\\foo.exe", L"C:\\Program Files\\Foo\\foo.exe"},
        // The DLL loader stands for the DLL it loads.
        {L"rundll32.exe \"C:\\Program Files\\Foo\\foo.dll\",Start", L"C:\\Program Files\\Foo\\foo.dll"},
        {L"C:\\Windows\\System32\\rundll32.exe C:\\Program Files\\Foo\\foo.dll,Start /x", L"C:\\Program Files\\Foo\\foo.dll"},
        {L"rundll32.exe", L"rundll32.exe"},
        {L"", L""},
        {L"  ", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgramOf(c.command), c.program) << Text::ToUtf8(c.command);
}

TEST(CommandTargets, FileAndArgumentsStoredApart) {
    EXPECT_EQ(ProgramOf(L"\"C:\\Apps\\x.exe\"", L"C:\\Program Files\\Foo"), L"C:\\Apps\\x.exe");
    EXPECT_EQ(ProgramOf(L"C:\\Windows\\System32\\rundll32.exe", L"\"C:\\Foo\\f.dll\",Run"), L"C:\\Foo\\f.dll");
}

TEST(CommandTargets, FirewallRuleApp) {
    EXPECT_EQ(FirewallApp(L"v2.30|Action=Allow|Active=TRUE|Dir=In|App=C:\\Foo\\foo.exe|Name=Foo (C:\\Bar)|"),
              L"C:\\Foo\\foo.exe");
    EXPECT_EQ(FirewallApp(L"v2.30|Action=Allow|app=%ProgramFiles%\\Foo\\foo.exe"), L"%ProgramFiles%\\Foo\\foo.exe");
    EXPECT_EQ(FirewallApp(L"v2.30|Action=Allow|Name=C:\\Foo\\foo.exe|Desc=App=none"), L"");
    EXPECT_EQ(FirewallApp(L""), L"");
}

TEST(CommandTargets, TaskProgramsOfEveryExecAction) {
    const std::wstring xml =
        L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
        L"<Task xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\r\n"
        L"  <RegistrationInfo><Description>Opens C:\\Program Files\\Foo</Description></RegistrationInfo>\r\n"
        L"  <Actions Context=\"Author\">\r\n"
        L"    <Exec><Command>\"C:\\Program Files\\Foo &amp; Co\\up.exe\"</Command><Arguments>/x</Arguments></Exec>\r\n"
        L"    <Exec>\r\n      <Command>C:\\Windows\\System32\\rundll32.exe</Command>\r\n"
        L"      <Arguments>\"C:\\Bar\\bar.dll\",Run</Arguments>\r\n    </Exec>\r\n"
        L"    <Exec><Command>C:\\Windows\\notepad.exe</Command><Arguments>C:\\Program Files\\Foo\\a.txt</Arguments></Exec>\r\n"
        L"    <Exec><Command>&#x43;:\\Baz\\baz.exe</Command></Exec>\r\n"
        L"    <Exec><CommandLine>ignored</CommandLine></Exec>\r\n"
        L"  </Actions>\r\n</Task>\r\n";
    EXPECT_EQ(TaskPrograms(xml), (std::vector<std::wstring>{L"C:\\Program Files\\Foo & Co\\up.exe", L"C:\\Bar\\bar.dll",
                                                            L"C:\\Windows\\notepad.exe", L"C:\\Baz\\baz.exe"}));
    EXPECT_TRUE(TaskPrograms(L"<Task><Actions><Exec><Command>").empty());
    EXPECT_TRUE(TaskPrograms(L"").empty());
}

TEST(CommandTargets, TaskFileEncodings) {
    EXPECT_EQ(DecodeTaskFile(std::string("\xFF\xFE<\0T\0", 6)), L"<T");
    EXPECT_EQ(DecodeTaskFile(std::string("\xFE\xFF\0<\0T", 6)), L"<T");
    EXPECT_EQ(DecodeTaskFile("\xEF\xBB\xBF<T\xC3\xA9"), L"<T\u00E9");
    EXPECT_EQ(DecodeTaskFile("<T>"), L"<T>");
    EXPECT_EQ(DecodeTaskFile(""), L"");
}

}  // namespace
}  // namespace Vantorel::Core::CommandTargets
