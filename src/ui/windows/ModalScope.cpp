#include "ui/windows/ModalScope.h"

#include <unordered_map>
#include <utility>

namespace Vantorel::Ui {
namespace {

struct Hold {
    int count = 0;
    bool wasEnabled = false;
};

// Owners held now; UI thread only. Never destroyed: scopes may be released during exit.
std::unordered_map<HWND, Hold>& Holds() {
    static auto& holds = *new std::unordered_map<HWND, Hold>;
    return holds;
}

}  // namespace

ModalScope::ModalScope(HWND owner) : owner_(owner) {
    if (!owner_) return;
    Hold& hold = Holds()[owner_];
    if (hold.count++ == 0) hold.wasEnabled = ::IsWindowEnabled(owner_) != FALSE;
    ::EnableWindow(owner_, FALSE);
}

ModalScope::ModalScope(ModalScope&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)) {}

ModalScope& ModalScope::operator=(ModalScope&& other) noexcept {
    if (this != &other) {
        Release();
        owner_ = std::exchange(other.owner_, nullptr);
    }
    return *this;
}

void ModalScope::Release() noexcept {
    const HWND owner = std::exchange(owner_, nullptr);
    if (!owner) return;
    auto& holds = Holds();
    auto it = holds.find(owner);
    if (it == holds.end()) return;
    if (--it->second.count > 0) return;
    const bool enable = it->second.wasEnabled;
    holds.erase(it);
    if (enable && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
}

int ModalScope::Holding(HWND owner) noexcept {
    const auto& holds = Holds();
    auto it = holds.find(owner);
    return it == holds.end() ? 0 : it->second.count;
}

void ModalScope::Reassert(HWND owner) noexcept {
    if (Holding(owner) > 0 && ::IsWindow(owner)) ::EnableWindow(owner, FALSE);
}

}  // namespace Vantorel::Ui
