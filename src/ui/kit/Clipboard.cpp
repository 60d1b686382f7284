// Kit::CopyText: plain text onto the clipboard through the node's top-level window.
#include <cstring>
#include <stdexcept>

#include "core/support/Text.h"
#include "core/WinError.h"
#include "ui/runtime/Delay.h"
#include "ui/kit/Kit.h"
#include "ui/layout/Surface.h"

namespace Vantorel::Ui::Kit {
namespace {

// The top-level window the node is shown in, or null.
HWND TopLevelOf(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent()) {
        if (auto* surface = dynamic_cast<Surface*>(n->Host())) {
            if (surface->Hwnd()) return ::GetAncestor(surface->Hwnd(), GA_ROOT);
            return nullptr;
        }
    }
    return nullptr;
}

void Put(const std::wstring& text) {
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) throw std::runtime_error("Out of memory for the clipboard.");
    void* target = ::GlobalLock(memory);
    std::memcpy(target, text.c_str(), bytes);
    ::GlobalUnlock(memory);
    struct Close {
        ~Close() { ::CloseClipboard(); }
    } close;
    ::EmptyClipboard();
    // On success the clipboard owns the memory.
    if (!::SetClipboardData(CF_UNICODETEXT, memory)) {
        const DWORD error = ::GetLastError();
        ::GlobalFree(memory);
        throw std::runtime_error(Core::Text::ToUtf8(L"The clipboard did not take the text: " + Core::ErrorMessage(error)));
    }
}

}  // namespace

Task<void> CopyText(const Node& node, std::wstring text) {
    HWND window = TopLevelOf(node);
    if (!window) co_return;
    // Another program may hold the clipboard for a moment: a few short tries, then an error.
    for (int attempt = 0;; ++attempt) {
        if (::OpenClipboard(window)) break;
        if (attempt == 9) {
            const DWORD error = ::GetLastError();
            throw std::runtime_error(Core::Text::ToUtf8(L"The clipboard could not be opened: " + Core::ErrorMessage(error)));
        }
        co_await Delay(20);
    }
    Put(text);
}

}  // namespace Vantorel::Ui::Kit
