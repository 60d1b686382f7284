#pragma once
// Uninstall registrations shaped like the ones real installers write (Windows Installer
// products, Inno Setup and NSIS programs, some with extra links, flags and no install date),
// numbered so that benchmarks can write thousands of them. Header-only, like BenchSupport.h.

#include "BenchSupport.h"
#include "core/support/Invariant.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace Vantorel::Bench {

inline std::wstring Number(int n) { return Core::Invariant::Integer(n); }

inline std::wstring Guid(int n) {
    wchar_t text[40];
    swprintf(text, std::size(text), L"{%08X-BE4C-4A11-9C3D-%012X}", 0x5EC0000u + static_cast<unsigned>(n),
             static_cast<unsigned>(n) * 7919u);
    return text;
}

// Registration number n under root\rootPath.
inline void WriteEntry(HKEY root, const std::wstring& rootPath, int n) {
    const bool msi = n % 3 == 0;
    const std::wstring name = L"Bench Program " + Number(n);
    const std::wstring folder = L"C:\\Program Files\\Bench Vendor " + Number(n % 50) + L"\\" + name;
    const std::wstring keyName = msi ? Guid(n) : L"VantorelBench_" + Number(n) + (n % 2 ? L"_is1" : L"");
    const auto key = CreateKey(root, rootPath + L"\\" + keyName);
    SetText(key.get(), L"DisplayName", name);
    SetText(key.get(), L"Publisher", L"Bench Vendor " + Number(n % 50));
    SetText(key.get(), L"DisplayVersion", Number(n % 9) + L"." + Number(n % 13) + L"." + Number(n));
    SetDword(key.get(), L"EstimatedSize", static_cast<DWORD>(1000 + n * 17));
    if (n % 10 != 0) SetText(key.get(), L"InstallDate", Number(20240000 + (1 + n % 12) * 100 + 1 + n % 28));
    if (msi) {
        SetDword(key.get(), L"WindowsInstaller", 1);
        SetText(key.get(), L"UninstallString", L"MsiExec.exe /X" + keyName);
        SetText(key.get(), L"ModifyPath", L"MsiExec.exe /I" + keyName);
        SetText(key.get(), L"InstallSource", L"C:\\Users\\Public\\Downloads\\");
        SetDword(key.get(), L"NoModify", 1);
        SetDword(key.get(), L"Language", 1033);
    } else {
        SetText(key.get(), L"InstallLocation", folder + L"\\");
        SetText(key.get(), L"UninstallString", L"\"" + folder + L"\\unins000.exe\"");
        SetText(key.get(), L"QuietUninstallString", L"\"" + folder + L"\\unins000.exe\" /SILENT");
        SetText(key.get(), L"DisplayIcon", folder + L"\\app.exe,0");
        SetText(key.get(), L"Inno Setup: Language", L"english");
    }
    if (n % 4 == 0) SetText(key.get(), L"URLInfoAbout", L"https://bench.example.invalid/" + Number(n));
    if (n % 5 == 0) SetText(key.get(), L"HelpLink", L"https://bench.example.invalid/help/" + Number(n));
    if (n % 7 == 0) SetText(key.get(), L"Comments", L"Synthetic registration number " + Number(n));
    if (n % 25 == 0) SetDword(key.get(), L"SystemComponent", 1);
    if (n % 40 == 0) SetText(key.get(), L"ReleaseType", L"Update");
}

}  // namespace Vantorel::Bench
