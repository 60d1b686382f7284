// Kit::CopyText: plain text onto the clipboard through the node's top-level window.
#include <cstring>
#include <stdexcept>

#include "core/support/Text.h"
#include "core/base/WinError.h"
#include "ui/controls/ControlHost.h"
#include "ui/kit/Kit.h"
#include "ui/runtime/Delay.h"

namespace Vantorel::Ui::Kit {
namespace {

// The top-level window the node is shown in, or null.
HWND TopLevelOf(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent()) {
        if (auto* host = dynamic_cast<ControlHost*>(n->Host())) {
            if (host->Hwnd()) return ::GetAncestor(host->Hwnd(), GA_ROOT);
            return nullptr;
        }
    }
    return nullptr;
}

[[noreturn]] void Fail(const std::wstring& what, DWORD error) {
    throw std::runtime_error(Core::Text::ToUtf8(what + Core::ErrorMessage(error)));
}

// The text in clipboard memory, made before the clipboard is opened: a failure here leaves
// nothing open. Freed unless the clipboard took it.
class ClipboardMemory {
public:
    explicit ClipboardMemory(const std::wstring& text) {
        const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        memory_ = ClipboardMemoryHook ? ClipboardMemoryHook(bytes) : ::GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (!memory_) Fail(L"There is no memory for the clipboard's text: ", ::GetLastError());
        void* target = ::GlobalLock(memory_);
        if (!target) {
            const DWORD error = ::GetLastError();
            ::GlobalFree(memory_);
            Fail(L"The clipboard's text could not be written: ", error);
        }
        std::memcpy(target, text.c_str(), bytes);
        ::GlobalUnlock(memory_);
    }
    ClipboardMemory(const ClipboardMemory&) = delete;
    ClipboardMemory& operator=(const ClipboardMemory&) = delete;
    ~ClipboardMemory() {
        if (memory_) ::GlobalFree(memory_);
    }
    [[nodiscard]] HGLOBAL Get() const { return memory_; }
    void Handed() { memory_ = nullptr; }  // the clipboard owns it now

private:
    HGLOBAL memory_ = nullptr;
};

void Put(ClipboardMemory& memory) {
    struct Close {
        ~Close() { ::CloseClipboard(); }
    } close;
    ::EmptyClipboard();
    if (!::SetClipboardData(CF_UNICODETEXT, memory.Get())) Fail(L"The clipboard did not take the text: ", ::GetLastError());
    memory.Handed();
}

// A coroutine takes values only: the node may be gone by the time a retry resumes.
Task<void> CopyTextThrough(HWND window, std::wstring text) {
    if (!window) co_return;
    ClipboardMemory memory(text);
    // Another program may hold the clipboard for a moment: a few short tries, then an error.
    for (int attempt = 0;; ++attempt) {
        if (!::IsWindow(window)) co_return;  // closed while waiting
        if (::OpenClipboard(window)) break;
        if (attempt == 9) Fail(L"The clipboard could not be opened: ", ::GetLastError());
        co_await Delay(20);
    }
    Put(memory);
}

}  // namespace

Task<void> CopyText(const Node& node, std::wstring text) { return CopyTextThrough(TopLevelOf(node), std::move(text)); }

}  // namespace Vantorel::Ui::Kit
