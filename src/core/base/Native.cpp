#include "core/base/Native.h"

#include "core/base/Handles.h"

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

// The shell's own delete with the Recycle Bin allowed; true when it finished and reported
// the item in the Recycle Bin.
bool ShellRecycle(const std::wstring& item, const ShellDelete::Proceed& proceed) {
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
    if (FAILED(::CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation, operation.put_void())))
        return false;
    if (FAILED(operation->SetOperationFlags(FOF_ALLOWUNDO | FOFX_RECYCLEONDELETE | FOF_NO_UI | FOF_NOERRORUI)))
        return false;
    ComPtr<IShellItem> shellItem;
    if (FAILED(::SHCreateItemFromParsingName(item.c_str(), nullptr, IID_IShellItem, shellItem.put_void())))
        return false;
    RecycleOnlySink sink(proceed);
    DWORD cookie = 0;
    if (FAILED(operation->Advise(&sink, &cookie))) return false;
    const bool ok = SUCCEEDED(operation->DeleteItem(shellItem.get(), nullptr)) && SUCCEEDED(operation->PerformOperations());
    BOOL aborted = FALSE;
    if (FAILED(operation->GetAnyOperationsAborted(&aborted))) aborted = TRUE;
    operation->Unadvise(cookie);
    return ok && !aborted && sink.Recycled;
}

}  // namespace

ShellDelete ShellDelete::Real() { return ShellDelete{ShellRecycle}; }

bool RecycleSilently(std::wstring_view path) {
    static const ShellDelete real = ShellDelete::Real();
    return RecycleSilently(path, real);
}

bool RecycleSilently(std::wstring_view path, const ShellDelete& shell) {
    if (!IsLocalPath(path)) return false;
    const std::wstring item(path);
    if (::GetFileAttributesW(item.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    bool permanent = false;
    // Where the shell would delete for good (no Recycle Bin on the drive, an item too large
    // for it), it must not go on: the caller asked for a way back.
    const bool recycled = shell.Run(item, [&permanent](bool toRecycleBin) {
        if (!toRecycleBin) permanent = true;
        return toRecycleBin;
    });
    return recycled && !permanent && ::GetFileAttributesW(item.c_str()) == INVALID_FILE_ATTRIBUTES;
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
