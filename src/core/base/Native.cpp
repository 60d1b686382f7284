#include "core/base/Native.h"

#include "core/base/Handles.h"
#include "core/base/ShellCodes.h"
#include "core/base/Win32Names.h"
#include "core/base/WinError.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <atomic>
#include <string>

namespace Vantorel::Core::Native {
namespace {

// Watches a delete operation: asks before each item whether it may go, and notes whether
// it arrived in the Recycle Bin.
class RecycleOnlySink final : public IFileOperationProgressSink {
public:
    explicit RecycleOnlySink(const ShellDelete::Proceed& proceed) : proceed_(proceed) {}
    bool Recycled = false;
    HRESULT Failure = S_OK;  // the first item's failure, as the shell reported it

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IFileOperationProgressSink) {
            *out = static_cast<IFileOperationProgressSink*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }  // lives on the caller's stack

    HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem*) override {
        return proceed_((flags & TSF_DELETE_RECYCLE_IF_POSSIBLE) != 0) ? S_OK : E_ABORT;
    }
    HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT result, IShellItem* recycled) override {
        if (SUCCEEDED(result) && recycled) Recycled = true;
        if (FAILED(result) && Failure == S_OK) Failure = result;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }

private:
    const ShellDelete::Proceed& proceed_;
    std::atomic<ULONG> refs_{1};
};

bool IsLocalPath(std::wstring_view path) {
    return path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
}

// The shell's own delete with the Recycle Bin allowed: S_OK when it finished and reported the
// item in the Recycle Bin, else the code it failed with.
HRESULT ShellRecycle(const std::wstring& item, const ShellDelete::Proceed& proceed) {
    // The shell's file operation needs COM on this thread; a thread that already has
    // another apartment keeps it.
    const HRESULT init = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    struct Uninit {
        bool active;
        ~Uninit() {
            if (active) ::CoUninitialize();
        }
    } uninit{SUCCEEDED(init)};

    ComPtr<IFileOperation> operation;
    HRESULT result = ::CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation, operation.put_void());
    if (FAILED(result)) return result;
    result = operation->SetOperationFlags(FOF_ALLOWUNDO | FOFX_RECYCLEONDELETE | FOF_NO_UI | FOF_NOERRORUI);
    if (FAILED(result)) return result;
    ComPtr<IShellItem> shellItem;
    result = ::SHCreateItemFromParsingName(item.c_str(), nullptr, IID_IShellItem, shellItem.put_void());
    if (FAILED(result)) return result;
    RecycleOnlySink sink(proceed);
    DWORD cookie = 0;
    result = operation->Advise(&sink, &cookie);
    if (FAILED(result)) return result;
    result = operation->DeleteItem(shellItem.get(), nullptr);
    if (SUCCEEDED(result)) result = operation->PerformOperations();
    BOOL aborted = FALSE;
    if (FAILED(operation->GetAnyOperationsAborted(&aborted))) aborted = TRUE;
    operation->Unadvise(cookie);
    if (sink.Failure != S_OK) return sink.Failure;
    if (FAILED(result)) return result;
    if (aborted) return E_ABORT;
    return sink.Recycled ? S_OK : S_FALSE;
}

}  // namespace

ShellDelete ShellDelete::Real() { return ShellDelete{ShellRecycle}; }

std::optional<std::wstring> SendToRecycleBin(std::wstring_view path) {
    static const ShellDelete real = ShellDelete::Real();
    return SendToRecycleBin(path, real);
}

std::optional<std::wstring> SendToRecycleBin(std::wstring_view path, const ShellDelete& shell) {
    if (!IsLocalPath(path)) return L"not a local path";
    // The shell and the looks before and after it read the plain path: it must name exactly
    // the item the caller checked, not the one beside it that Windows would read it as.
    if (auto differs = Win32Names::PlainPathDiffers(path)) return differs;
    const std::wstring item(path);
    if (::GetFileAttributesW(item.c_str()) == INVALID_FILE_ATTRIBUTES) return ErrorMessage(::GetLastError());
    bool permanent = false;
    // Where the shell would delete for good (no Recycle Bin on the drive, an item too large
    // for it), it must not go on: the caller asked for a way back.
    const HRESULT result = shell.Run(item, [&permanent](bool toRecycleBin) {
        if (!toRecycleBin) permanent = true;
        return toRecycleBin;
    });
    if (permanent) return std::wstring(ShellCodes::WouldDeletePermanently);
    if (result != S_OK) return ShellFailure(result);
    if (::GetFileAttributesW(item.c_str()) != INVALID_FILE_ATTRIBUTES) return std::wstring(ShellCodes::NotReported);
    return std::nullopt;
}

std::wstring ShellFailure(HRESULT code) {
    if (code == S_FALSE) return ShellCodes::NotReported;
    if (auto text = ShellCodes::Text(code)) return *text;
    // Most reasons arrive as a Windows error wrapped in a code.
    if (HRESULT_FACILITY(code) == FACILITY_WIN32) return ErrorMessage(HRESULT_CODE(code));
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring hex = L"0x";
    for (int shift = 28; shift >= 0; shift -= 4) hex.push_back(kDigits[(static_cast<uint32_t>(code) >> shift) & 0xF]);
    // The item's line already says that it failed: this says where, and the code.
    return L"the shell stopped with error " + hex;
}

bool EnablePrivilege(const wchar_t* privilegeName) {
    UniqueHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put())) return false;
    LUID luid{};
    if (!::LookupPrivilegeValueW(nullptr, privilegeName, &luid)) return false;
    TOKEN_PRIVILEGES request{};
    request.PrivilegeCount = 1;
    request.Privileges[0].Luid = luid;
    request.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!::AdjustTokenPrivileges(token.get(), FALSE, &request, 0, nullptr, nullptr)) return false;
    return ::GetLastError() == ERROR_SUCCESS;  // ERROR_NOT_ALL_ASSIGNED: the account lacks it
}

}  // namespace Vantorel::Core::Native
