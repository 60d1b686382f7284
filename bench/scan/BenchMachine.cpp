#include "BenchMachine.h"

#include "../BenchSupport.h"

#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/support/Invariant.h"
#include "core/support/Text.h"
#include "support/ShellLink.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Vantorel::Bench {
namespace {

constexpr int kVendors = 250;
constexpr int kProductsPerVendor = 20;
constexpr int kSettingsPerProduct = 10;
constexpr int kClsids = 5000;
constexpr int kProgIds = 2000;
constexpr int kServices = 2000;
constexpr int kFilesPerProduct = 4;  // one shortcut and three other files
constexpr int kTasks = 300;
constexpr int kPrograms = 300;

std::wstring N(int n) { return Core::Invariant::Integer(n); }

void MakeFolders(const std::wstring& folder) {
    for (size_t i = 3; i <= folder.size(); ++i)
        if (i == folder.size() || folder[i] == L'\\') ::CreateDirectoryW(folder.substr(0, i).c_str(), nullptr);
}

void WriteFile(const std::wstring& path, const std::string& bytes) {
    Core::UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw std::runtime_error("cannot write a benchmark file");
    DWORD written = 0;
    ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string ReadFile(const std::wstring& path) {
    Core::UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    std::string bytes(4096, '\0');
    DWORD read = 0;
    if (file) ::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    bytes.resize(read);
    return bytes;
}

std::wstring VendorName(int v) { return L"BenchVendor" + N(v); }
std::wstring ProductFolder(int v, int p) {
    return Core::PathUtil::Combine(Core::PathUtil::ProgramFiles(), VendorName(v) + L"\\Product" + N(p));
}

std::wstring Guid(int n, unsigned salt) {
    wchar_t text[40];
    swprintf(text, std::size(text), L"{%08X-BE4C-4A11-9C3D-%012X}", salt + static_cast<unsigned>(n),
             static_cast<unsigned>(n) * 7919u);
    return text;
}

std::string TaskXml(const std::wstring& command) {
    return Core::Text::ToUtf16Le(L"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<Task version=\"1.2\" "
                                 L"xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\r\n"
                                 L"  <Actions Context=\"Author\">\r\n    <Exec>\r\n      <Command>" +
                                 command + L"</Command>\r\n      <Arguments>/background</Arguments>\r\n    </Exec>\r\n"
                                 L"  </Actions>\r\n</Task>\r\n");
}

void BuildRegistry(MachineSize& size) {
    const std::wstring sid = Core::Reg::CurrentSid().value_or(L".DEFAULT");
    for (int v = 0; v < kVendors; ++v) {
        for (int p = 0; p < kProductsPerVendor; ++p) {
            const std::wstring product = L"SOFTWARE\\" + VendorName(v) + L"\\Product" + N(p);
            const auto key = CreateKey(HKEY_LOCAL_MACHINE, product);
            SetText(key.get(), L"InstallPath", ProductFolder(v, p));
            SetText(key.get(), L"Version", N(v) + L"." + N(p));
            for (int k = 0; k < kSettingsPerProduct; ++k) {
                const auto setting = CreateKey(HKEY_LOCAL_MACHINE, product + L"\\Settings" + N(k));
                SetText(setting.get(), L"Last", L"C:\\Users\\Public\\Documents\\file" + N(k) + L".txt");
                ++size.SoftwareKeys;
            }
            size.SoftwareKeys += 1;
        }
        const auto user = CreateKey(HKEY_USERS, sid + L"\\Software\\" + VendorName(v) + L"\\Preferences");
        SetText(user.get(), L"Theme", L"dark");
        size.SoftwareKeys += 3;
    }
    for (int i = 0; i < kClsids; ++i) {
        const int v = i % kVendors, p = i % kProductsPerVendor;
        const auto server = CreateKey(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\CLSID\\" + Guid(i, 0xC150000u) + L"\\InprocServer32");
        SetText(server.get(), L"", ProductFolder(v, p) + L"\\ext" + N(i) + L".dll");
        SetText(server.get(), L"ThreadingModel", L"Apartment");
        ++size.Clsids;
    }
    for (int i = 0; i < kProgIds; ++i) {
        const std::wstring progId = L"SOFTWARE\\Classes\\" + VendorName(i % kVendors) + L".Document" + N(i);
        const auto command = CreateKey(HKEY_LOCAL_MACHINE, progId + L"\\shell\\open\\command");
        SetText(command.get(), L"", L"\"" + ProductFolder(i % kVendors, i % kProductsPerVendor) + L"\\app.exe\" \"%1\"");
        const auto icon = CreateKey(HKEY_LOCAL_MACHINE, progId + L"\\DefaultIcon");
        SetText(icon.get(), L"", ProductFolder(i % kVendors, i % kProductsPerVendor) + L"\\app.exe,1");
        ++size.ProgIds;
    }
    for (int i = 0; i < kServices; ++i) {
        const auto key = CreateKey(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Services\\BenchSvc" + N(i));
        const bool hosted = i % 4 == 0;
        SetText(key.get(), L"ImagePath", hosted ? L"%SystemRoot%\\System32\\svchost.exe -k BenchGroup"
                                                : L"\"" + ProductFolder(i % kVendors, i % kProductsPerVendor) + L"\\svc.exe\" -service");
        SetText(key.get(), L"DisplayName", L"Bench service " + N(i));
        SetDword(key.get(), L"Type", hosted ? 0x20 : 0x10);
        SetDword(key.get(), L"Start", 3);
        if (hosted) {
            const auto parameters = CreateKey(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Services\\BenchSvc" + N(i) + L"\\Parameters");
            SetText(parameters.get(), L"ServiceDll", ProductFolder(i % kVendors, 0) + L"\\host.dll");
        }
        ++size.Services;
    }
    for (int i = 0; i < kPrograms; ++i) {
        const int v = i % kVendors, p = i % kProductsPerVendor;
        const auto entry = CreateKey(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\BenchProgram" + N(i));
        SetText(entry.get(), L"DisplayName", VendorName(v) + L" Product " + N(p));
        SetText(entry.get(), L"Publisher", VendorName(v));
        SetText(entry.get(), L"InstallLocation", ProductFolder(v, p));
        SetText(entry.get(), L"UninstallString", L"\"" + ProductFolder(v, p) + L"\\unins000.exe\"");
        ++size.Programs;
    }
}

void BuildFiles(MachineSize& size) {
    const std::wstring startMenu = Core::PathUtil::Combine(Core::PathUtil::ProgramData(), L"Microsoft\\Windows\\Start Menu\\Programs");
    const std::wstring templateLink = Core::PathUtil::Combine(Core::PathUtil::ProgramData(), L"bench-template.lnk");
    MakeFolders(ProductFolder(0, 0));
    Fixture::SaveShellLink(templateLink, {ProductFolder(0, 0) + L"\\app.exe", L"", ProductFolder(0, 0), L"--start", L"", 0});
    const std::string link = ReadFile(templateLink);
    for (int v = 0; v < kVendors; ++v) {
        for (int p = 0; p < kProductsPerVendor; ++p) {
            MakeFolders(ProductFolder(v, p));
            WriteFile(ProductFolder(v, p) + L"\\app.exe", "MZ");
            const std::wstring menu = startMenu + L"\\" + VendorName(v) + L"\\Product" + N(p);
            MakeFolders(menu);
            WriteFile(menu + L"\\Product.lnk", link);
            WriteFile(menu + L"\\Website.url", "[InternetShortcut]\r\nURL=https://bench.example.invalid/\r\n");
            WriteFile(menu + L"\\readme.txt", "readme");
            WriteFile(menu + L"\\settings.ini", "[x]");
            size.Files += kFilesPerProduct;
        }
    }
    const std::wstring tasks = Core::PathUtil::Combine(Core::PathUtil::System32(), L"Tasks");
    for (int i = 0; i < kTasks; ++i) {
        const std::wstring folder = tasks + L"\\" + VendorName(i % kVendors);
        MakeFolders(folder);
        WriteFile(folder + L"\\Refresh" + N(i), TaskXml(ProductFolder(i % kVendors, i % kProductsPerVendor) + L"\\app.exe"));
        ++size.Tasks;
    }
}

// What the removed program left: its folder, its key, a startup value, classes, a service,
// a task and a shortcut.
void BuildLeftovers() {
    const std::wstring folder = TargetFolder();
    MakeFolders(folder + L"\\data");
    WriteFile(folder + L"\\data\\settings.ini", "[x]");
    const auto key = CreateKey(HKEY_LOCAL_MACHINE, L"SOFTWARE\\" + TargetName());
    SetText(key.get(), L"Path", folder);
    const auto run = CreateKey(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
    SetText(run.get(), L"BenchTarget", L"\"" + folder + L"\\target.exe\" /tray");
    for (int i = 0; i < 20; ++i) {
        const auto server = CreateKey(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\CLSID\\" + Guid(i, 0x7A60000u) + L"\\InprocServer32");
        SetText(server.get(), L"", folder + L"\\shell" + N(i) + L".dll");
    }
    const auto service = CreateKey(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Services\\BenchTargetSvc");
    SetText(service.get(), L"ImagePath", L"\"" + folder + L"\\svc.exe\"");
    SetDword(service.get(), L"Type", 0x10);
    const std::wstring tasks = Core::PathUtil::Combine(Core::PathUtil::System32(), L"Tasks\\BenchTarget");
    MakeFolders(tasks);
    WriteFile(tasks + L"\\Update", TaskXml(folder + L"\\update.exe"));
    Fixture::SaveShellLink(Core::PathUtil::Combine(Core::PathUtil::ProgramData(), L"Microsoft\\Windows\\Start Menu\\Bench Target.lnk"),
                           {folder + L"\\target.exe", L"", L"", L"", L"", 0});
}

}  // namespace

const std::wstring& TargetName() {
    static const std::wstring name = L"Bench Target";
    return name;
}

std::wstring TargetFolder() { return Core::PathUtil::Combine(Core::PathUtil::ProgramFiles(), TargetName()); }

MachineSize BuildMachine() {
    MachineSize size;
    BuildRegistry(size);
    BuildFiles(size);
    BuildLeftovers();
    return size;
}

}  // namespace Vantorel::Bench
