#include "ui/controls/HoverTracking.h"

namespace Vantorel::Ui::HoverTracking {
namespace {

bool Tracked(HWND hwnd) {
    TRACKMOUSEEVENT query{sizeof(query), TME_QUERY, nullptr, 0};
    return ::TrackMouseEvent(&query) && query.hwndTrack == hwnd && (query.dwFlags & TME_LEAVE);
}

}  // namespace

void FollowPointer(HWND hwnd) {
    if (!hwnd || Tracked(hwnd)) return;
    TRACKMOUSEEVENT request{sizeof(request), TME_LEAVE, hwnd, 0};
    if (::TrackMouseEvent(&request) && Tracked(hwnd)) return;
    ::PostMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
}

}  // namespace Vantorel::Ui::HoverTracking
