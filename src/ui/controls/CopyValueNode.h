#pragma once
// A label over a value the user can copy whole (a product code, a command line, a registry
// path): painted as a line of a details panel, the value wrapped in the width it is given,
// lighter under the pointer. A control of its own, so the keyboard reaches it: a click,
// Enter or Space copies. Screen readers hear a button that says what it copies (its
// accessibleName, set by the page), the tooltip after it.
//
//   auto row = std::make_unique<CopyValueNode>(L::T(L"Version"), version);
//   row->onCopy = [this, version] { Fire(Kit::CopyText(*list_, version)); };
//
// UI thread only.

#include <functional>
#include <string>

#include "ui/controls/CustomControl.h"

namespace Vantorel::Ui {

class CopyValueNode final : public CustomControl {
public:
    static constexpr Thick Padding{4, 2, 4, 2};
    static constexpr float Radius = 6, LineGap = 1;
    static constexpr TextStyle LabelFont{11, 400, false};
    static constexpr TextStyle ValueFont{12.5f, 400, false};

    CopyValueNode(std::wstring label, std::wstring value);

    [[nodiscard]] const std::wstring& Label() const { return label_; }
    [[nodiscard]] const std::wstring& Value() const { return value_; }
    // A click, Enter or Space; may replace the tree.
    std::function<void()> onCopy;
    // Copies as the user would.
    void Copy();

protected:
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    void PaintCached(Painter& painter, const RectF& box) override;
    void OnPointerMove(PointF at) override;
    void OnPointerLeave() override;
    void OnPointerDown(PointF at, PointerButton button, int clicks) override;
    bool OnKey(UINT vk, bool ctrl, bool shift) override;
    [[nodiscard]] std::weak_ptr<const AccessibleSource> Accessible() const override;

private:
    std::wstring label_, value_;
    float labelHeight_ = 0;
    mutable std::shared_ptr<const AccessibleSource> accessible_;
};

}  // namespace Vantorel::Ui
