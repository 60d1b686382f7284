// Opening programs, documents, folders, addresses, Explorer and the registry editor for the user.
#include "core/processes/Processes.h"

#include "core/base/PathUtil.h"
#include "core/support/Text.h"
#include "core/base/WinError.h"

#include <exdisp.h>
#include <oleauto.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>

#include <array>

namespace Vantorel::Core {
namespace {

// A VARIANT that owns what it holds.
class Variant {
public:
    Variant() { ::VariantInit(&value_); }
    explicit Variant(std::wstring_view text) : Variant() {
        value_.vt = VT_BSTR;
        value_.bstrVal = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    }
    explicit Variant(int32_t number) : Variant() {
        value_.vt = VT_I4;
        value_.lVal = number;
    }
    ~Variant() { ::VariantClear(&value_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    [[nodiscard]] VARIANT& get() { return value_; }

private:
    VARIANT value_;
};

// The standard way for an elevated program to start something as the desktop user: ask the
// desktop's own Explorer (which runs with the user's normal rights) to shell-execute it.
// False when there is no such desktop (no Explorer shell, another shell, a service session).
bool OpenThroughDesktop(const std::wstring& file, std::wstring_view arguments) {
    ComPtr<IShellWindows> windows;
    if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                  windows.put_void())))
        return false;
    Variant location(static_cast<int32_t>(CSIDL_DESKTOP)), root;
    LONG window = 0;
    ComPtr<IDispatch> desktop;
    if (windows->FindWindowSW(&location.get(), &root.get(), SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, desktop.put()) != S_OK ||
        !desktop)
        return false;
    ComPtr<IServiceProvider> services;
    ComPtr<IShellBrowser> browser;
    ComPtr<IShellView> view;
    ComPtr<IDispatch> background;
    ComPtr<IShellFolderViewDual> folderView;
    ComPtr<IDispatch> application;
    ComPtr<IShellDispatch2> shell;
    if (FAILED(desktop->QueryInterface(IID_IServiceProvider, services.put_void())) ||
        FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.put_void())) ||
        FAILED(browser->QueryActiveShellView(view.put())) ||
        FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.put_void())) ||
        FAILED(background->QueryInterface(IID_IShellFolderViewDual, folderView.put_void())) ||
        FAILED(folderView->get_Application(application.put())) ||
        FAILED(application->QueryInterface(IID_IShellDispatch2, shell.put_void())))
        return false;
    Variant name(file), args(arguments), folder, verb, show(static_cast<int32_t>(SW_SHOWNORMAL));
    // The desktop's process must be allowed to bring its new window to the front.
    ::AllowSetForegroundWindow(ASFW_ANY);
    return SUCCEEDED(shell->ShellExecute(name.get().bstrVal, args.get(), folder.get(), verb.get(), show.get()));
}

Processes::OpenResult ShellExecuteElevated(const std::wstring& file, std::wstring_view arguments) {
    const std::wstring parameters(arguments);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&info)) {
        const DWORD error = ::GetLastError();
        return {L"Not opened: " + file + L": " + ErrorMessage(error), {}};
    }
    return {std::nullopt, UniqueHandle(info.hProcess)};
}

// An address: a scheme of two or more characters before the colon ("C:" is a drive).
bool IsAddress(std::wstring_view target) {
    const size_t colon = target.find(L':');
    if (colon == std::wstring_view::npos || colon < 2) return false;
    bool scheme = (target[0] >= L'a' && target[0] <= L'z') || (target[0] >= L'A' && target[0] <= L'Z');
    for (size_t i = 1; i < colon && scheme; ++i) {
        const wchar_t c = target[i];
        scheme = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'+' ||
                 c == L'-' || c == L'.';
    }
    return scheme;
}

}  // namespace

bool Processes::OpensAsDesktopUser(std::wstring_view file) {
    const std::wstring_view target = Text::Trim(file);
    if (IsAddress(target)) return true;
    // Programs (the Windows tools the pages open) keep the administrator's rights they need.
    const size_t slash = target.find_last_of(L"\\/");
    const std::wstring_view name = slash == std::wstring_view::npos ? target : target.substr(slash + 1);
    const size_t dot = name.rfind(L'.');
    if (dot == std::wstring_view::npos) return true;
    static constexpr std::array<std::wstring_view, 8> programs{L".exe", L".com", L".bat", L".cmd",
                                                               L".msc", L".cpl", L".scr", L".pif"};
    for (const auto& extension : programs)
        if (Text::IEquals(name.substr(dot), extension)) return false;
    return true;
}

Processes::OpenResult Processes::OpenShell(const std::wstring& file, std::wstring_view arguments) {
    return OpenShell(file, arguments, OpenThroughDesktop);
}

Processes::OpenResult Processes::OpenShell(const std::wstring& file, std::wstring_view arguments,
                                           const DesktopStart& desktop) {
    try {
        // A bare or relative name would be looked up by the shell (the current folder, App
        // Paths, PATH) and whatever it found there would run as administrator.
        if (!IsAddress(Text::Trim(file)) && !PathUtil::Normalize(file))
            return {L"Not opened: " + file + L" is neither a full path nor an address.", {}};
        // The shell's handlers expect COM on the calling thread.
        ComApartment apartment(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        if (!OpensAsDesktopUser(file)) return ShellExecuteElevated(file, arguments);
        // Never an elevated start instead: the browser or viewer would run as administrator,
        // and so would whatever the page or document goes on to start.
        if (desktop(file, arguments)) return {};
        return {L"Not opened: the desktop could not open " + file +
                    L" with your normal rights, and it is not opened as administrator.",
                {}};
    } catch (...) {
        return {L"Not opened: " + file, {}};
    }
}

std::optional<std::wstring> Processes::ExplorerArguments(const std::wstring& path) {
    if (PathUtil::FolderExists(path)) return L"\"" + path + L"\"";
    if (PathUtil::FileExists(path)) return L"/select,\"" + path + L"\"";
    return std::nullopt;
}

void Processes::ShowInExplorer(const std::wstring& path) {
    try {
        if (auto arguments = ExplorerArguments(path))
            (void)OpenShell(PathUtil::Combine(PathUtil::Windows(), L"explorer.exe"), *arguments);
    } catch (...) {
    }
}

std::wstring Processes::RegeditLastKey(const RegLoc& key) {
    return std::wstring(L"Computer\\") + (key.Hive == RegHive::LocalMachine ? L"HKEY_LOCAL_MACHINE" : L"HKEY_USERS") +
           L"\\" + key.Path;
}

UniqueHandle Processes::OpenRegedit(const RegLoc& key) {
    try {
        // The one registry access outside HKEY_USERS: the editor reads the key to show from the
        // running account's own HKEY_CURRENT_USER.
        UniqueKey applet;
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Regedit", 0,
                              nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, applet.put(), nullptr) != ERROR_SUCCESS)
            return {};
        const std::wstring lastKey = RegeditLastKey(key);
        if (::RegSetValueExW(applet.get(), L"LastKey", 0, REG_SZ, reinterpret_cast<const BYTE*>(lastKey.c_str()),
                             static_cast<DWORD>((lastKey.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
            return {};
        applet.reset();
        // A running editor would only be brought to the front, at its own key.
        for (const auto& p : Snapshot(false))
            if (Text::IEquals(p.Name, L"regedit.exe")) Kill(p.Pid);
        return OpenShell(PathUtil::Combine(PathUtil::Windows(), L"regedit.exe"), L"-m").Process;
    } catch (...) {
        return {};
    }
}

}  // namespace Vantorel::Core
