// The built program against DLLs saved where Windows looks first: beside the executable (the
// Downloads folder it was saved to) and in its current folder. It runs as administrator, so a
// DLL of one of its imports' names there would run with those rights.
#include "app/PeImage.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/base/Handles.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/Wait.h"

namespace Vantorel {
namespace {

namespace Text = Core::Text;

// The Known DLLs of Windows 10 and 11 (HKLM\SYSTEM\CurrentControlSet\Control\Session
// Manager\KnownDLLs): the loader maps them from System32 whatever folder a program starts in.
// The WOW64 layer's own entries are left out (a 64-bit program never imports them); ntdll is
// not listed there, as the kernel maps it into every process before any search.
constexpr std::wstring_view kKnownDlls[] = {
    L"advapi32.dll", L"clbcatq.dll",  L"combase.dll",  L"comdlg32.dll", L"coml2.dll",    L"difxapi.dll",
    L"gdi32.dll",    L"gdiplus.dll",  L"imagehlp.dll", L"imm32.dll",    L"kernel32.dll", L"msctf.dll",
    L"msvcrt.dll",   L"normaliz.dll", L"nsi.dll",      L"ole32.dll",    L"oleaut32.dll", L"psapi.dll",
    L"rpcrt4.dll",   L"sechost.dll",  L"setupapi.dll", L"shcore.dll",   L"shell32.dll",  L"shlwapi.dll",
    L"user32.dll",   L"wldap32.dll",  L"ws2_32.dll",   L"ntdll.dll"};

bool IsKnownDll(std::wstring_view name) {
    return std::any_of(std::begin(kKnownDlls), std::end(kKnownDlls),
                       [name](std::wstring_view known) { return Text::IEquals(name, known); });
}

std::wstring ProgramFile() { return Fixture::TestBinFolder() + L"\\Vantorel.exe"; }
struct ProgramDlls {
    uint16_t DllCharacteristics = 0;
    std::optional<uint16_t> DependentLoadFlags;
    std::vector<std::wstring> Imports, DelayImports;
};

ProgramDlls ReadProgram() {
    const std::string bytes = Fixture::ReadBytes(ProgramFile());
    PeImage::LoadFacts facts;
    const auto error = PeImage::Read(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), facts);
    EXPECT_EQ(error, std::nullopt);
    ProgramDlls dlls{facts.DllCharacteristics, facts.DependentLoadFlags, {}, {}};
    for (const std::string& name : facts.Imports) dlls.Imports.push_back(Text::FromUtf8(name));
    for (const std::string& name : facts.DelayImports) dlls.DelayImports.push_back(Text::FromUtf8(name));
    return dlls;
}

TEST(ExeImage, ItsHeadersKeepItsDllsToSystem32) {
    const ProgramDlls program = ReadProgram();
    // Windows 10 1607 and later then look for the imported DLLs in System32 only.
    EXPECT_EQ(program.DependentLoadFlags, uint16_t{LOAD_LIBRARY_SEARCH_SYSTEM32});
    for (const uint16_t flag : {PeImage::DynamicBase, PeImage::HighEntropyVa, PeImage::NxCompat})
        EXPECT_EQ(program.DllCharacteristics & flag, flag) << "DLL characteristic " << flag;
    // For loaders that do not read that flag: a DLL that is not a Known DLL is delay-loaded,
    // after the program has limited every DLL search to System32.
    ASSERT_FALSE(program.Imports.empty());
    for (const std::wstring& dll : program.Imports) EXPECT_TRUE(IsKnownDll(dll)) << dll << L" is not a Known DLL";
}

using Names = std::set<std::wstring, Text::ILess>;

// The names to plant: every DLL the program delay-loads or imports that is not a Known DLL.
Names PlantedNames() {
    Names names;
    const std::string list = Fixture::ReadBytes(Fixture::BuiltFixture(L"delay-loaded-dlls.txt"));
    for (size_t start = 0, end; start < list.size(); start = end + 1) {
        end = std::min(list.find('\n', start), list.size());
        if (end > start) names.insert(Text::FromUtf8(list.substr(start, end - start)) + L".dll");
    }
    const ProgramDlls program = ReadProgram();
    names.insert(program.DelayImports.begin(), program.DelayImports.end());
    for (const std::wstring& dll : program.Imports)
        if (!IsKnownDll(dll)) names.insert(dll);
    return names;
}

struct Module {
    std::wstring Name, Path;
};

std::vector<Module> ModulesOf(DWORD pid) {
    std::vector<Module> modules;
    Core::UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid));
    MODULEENTRY32W entry{sizeof(entry)};
    if (!snapshot) return modules;
    for (BOOL more = ::Module32FirstW(snapshot.get(), &entry); more; more = ::Module32NextW(snapshot.get(), &entry))
        modules.push_back({entry.szModule, entry.szExePath});
    return modules;
}

// The planted copies that have been loaded, by folder and name.
std::vector<std::wstring> PlantedThatRan(const Names& names, const Fixture::TempFolder& beside,
                                         const Fixture::TempFolder& current) {
    std::vector<std::wstring> ran;
    for (const std::wstring& name : names) {
        if (Fixture::Exists(beside / (name + L".loaded"))) ran.push_back(L"beside the program: " + name);
        if (Fixture::Exists(current / (name + L".loaded"))) ran.push_back(L"in its current folder: " + name);
    }
    return ran;
}

TEST(ExePlantedDlls, NoneRunsWhileTheProgramRuns) {
    const auto names = PlantedNames();
    ASSERT_FALSE(names.empty());
    Fixture::TempFolder beside, current;

    // The planted DLL does tell when it is loaded.
    const std::wstring control = beside / L"control.dll";
    ASSERT_TRUE(::CopyFileW(Fixture::BuiltFixture(L"planted.dll").c_str(), control.c_str(), FALSE));
    HMODULE loaded = ::LoadLibraryW(control.c_str());
    ASSERT_NE(loaded, nullptr);
    ::FreeLibrary(loaded);
    ASSERT_TRUE(Fixture::Exists(control + L".loaded"));

    const std::wstring exe = beside / L"Vantorel.exe";
    ASSERT_TRUE(::CopyFileW(ProgramFile().c_str(), exe.c_str(), FALSE));
    for (const std::wstring& name : names) {
        ASSERT_TRUE(::CopyFileW(Fixture::BuiltFixture(L"planted.dll").c_str(), (beside / name).c_str(), FALSE)) << name;
        ASSERT_TRUE(::CopyFileW(Fixture::BuiltFixture(L"planted.dll").c_str(), (current / name).c_str(), FALSE)) << name;
    }

    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION info{};
    std::wstring command = L"\"" + exe + L"\"";
    ASSERT_TRUE(::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 current.Path().c_str(), &startup, &info));
    Core::UniqueHandle process(info.hProcess), thread(info.hThread);
    struct EndOnFailure {
        HANDLE process;
        ~EndOnFailure() {
            if (::WaitForSingleObject(process, 0) == WAIT_TIMEOUT) ::TerminateProcess(process, 1);
        }
    } end{process.get()};
    HWND main = nullptr;
    EXPECT_TRUE(Fixture::WaitUntil([&] {
        main = ::FindWindowW(nullptr, L"Vantorel 1.0.0.0 (x64)");
        return (main && ::IsWindowVisible(main)) || ::WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0;
    }));
    EXPECT_EQ(PlantedThatRan(names, beside, current), std::vector<std::wstring>{}) << "up to the main window";
    ASSERT_NE(main, nullptr) << "the program did not show its main window";

    // The common controls, delay-loaded too, were loaded for the main window, and still from
    // the side-by-side assembly of version 6 that the manifest asks for.
    const std::vector<Module> modules = ModulesOf(info.dwProcessId);
    const auto controls = std::find_if(modules.begin(), modules.end(),
                                       [](const Module& m) { return Text::IEquals(m.Name, L"comctl32.dll"); });
    ASSERT_NE(controls, modules.end());
    EXPECT_TRUE(Text::IContains(controls->Path, L"\\winsxs\\amd64_microsoft.windows.common-controls_"))
        << controls->Path;
    EXPECT_TRUE(Text::IContains(controls->Path, L"_6595b64144ccf1df_6.0.")) << controls->Path;

    ::PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Fixture::Ends(process.get()));
    DWORD code = 99;
    ::GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(PlantedThatRan(names, beside, current), std::vector<std::wstring>{}) << "up to its end";
}

}  // namespace
}  // namespace Vantorel
