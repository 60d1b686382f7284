// The surface's painting: the tree into the back buffer (only the update rectangle), what
// lies behind a child window, and the animation frames.
#include "ui/controls/PaintScope.h"
#include "ui/graphics/AppTheme.h"
#include "ui/graphics/GdiPainter.h"
#include "ui/hosts/Surface.h"
#include "ui/hosts/SurfaceClass.h"

namespace Vantorel::Ui {
namespace {

// The part of the content a pixel rectangle shows, a DIP wider all round for anti-aliased edges.
RectF ContentClip(const RECT& px, float scale, int scrollPx, float slack) {
    return {static_cast<float>(px.left) / scale - slack, static_cast<float>(px.top + scrollPx) / scale - slack,
            static_cast<float>(px.right - px.left) / scale + 2 * slack,
            static_cast<float>(px.bottom - px.top) / scale + 2 * slack};
}

void FillSolid(HDC dc, const RECT& rect, Rgba colour) {
    ::SetDCBrushColor(dc, ToColorRef(colour));
    ::FillRect(dc, &rect, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

}  // namespace

void Surface::Paint() {
    const PaintScope paint(hwnd_);
    RECT rc{};
    ::GetClientRect(hwnd_, &rc);
    if (rc.right <= 0 || rc.bottom <= 0 || !buffer_.Fit(rc.right, rc.bottom)) return;
    const RECT& up = paint.Area();
    {
        GdiPainter painter(buffer_.Dc(), AppTheme::Current(), scale_, {0, -scrollPx_});
        FillSolid(buffer_.Dc(), up, WithAlpha(painter.Resolve(Background()), 255));
        if (root_) {
            painter.clip = ContentClip(up, scale_, scrollPx_, 1);
            root_->PaintTree(painter);
        }
    }
    buffer_.CopyTo(paint.Dc(), {up.left, up.top}, up);
}

void Surface::PaintBackdrop(HDC dc, const RECT& childPx) {
    GdiPainter painter(dc, AppTheme::Current(), scale_, {-childPx.left, -childPx.top - scrollPx_});
    const RECT all{0, 0, childPx.right - childPx.left, childPx.bottom - childPx.top};
    FillSolid(dc, all, WithAlpha(painter.Resolve(Background()), 255));
    if (!root_) return;
    painter.clip = ContentClip(childPx, scale_, scrollPx_, 0);
    root_->PaintTree(painter);
}

void Surface::OnAnimationTick() {
    std::erase_if(animating_, [](Node* n) { return !n->Animating(); });
    for (Node* n : animating_) n->Invalidate();
    if (animating_.empty()) {
        ::KillTimer(hwnd_, SurfaceAnimationTimer);
        animationTimer_ = false;
    }
}

}  // namespace Vantorel::Ui
