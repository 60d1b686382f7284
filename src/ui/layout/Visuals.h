#pragma once
// Painted nodes: boxes (fill, border ring, radius, padding, hover), text, path icons,
// images and progress bars. None of them is a window or takes keyboard focus.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/layout/Node.h"
#include "ui/graphics/Painter.h"

namespace Vantorel::Ui {

// A rounded (or elliptic) box around its children, which are laid over each other inside
// the border and padding. A click action makes it clickable by pointer only: whatever it
// does must also be reachable by keyboard elsewhere.
class BoxNode : public Node {
public:
    BoxNode() = default;
    Ink fill, border, hoverFill, pressedFill;
    float borderWidth = 0, radius = 0;
    Thick padding;
    bool ellipse = false;
    std::function<void()> onClick;

    [[nodiscard]] bool Clickable() const override { return static_cast<bool>(onClick); }
    void OnClick() override;
    [[nodiscard]] Ink Fill() const override;
    void Paint(Painter& painter) override;

protected:
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    void ArrangeCore(RectF rect, LayoutCtx& ctx) override;

private:
    [[nodiscard]] Thick Inset() const;
};

// A text block. wrap: broken at word boundaries; otherwise one line that ends in an
// ellipsis where it no longer fits.
class TextNode : public Node {
public:
    TextNode(std::wstring text, TextStyle style, Ink ink, bool wrap);
    [[nodiscard]] const std::wstring& Text() const { return text_; }
    // announce false: screen readers read the new text when they ask, without being told
    // (a progress line changing many times a second).
    void SetText(std::wstring text, bool announce = true);
    // What screen readers read: `accessibleName` when set (a status that must say whose it
    // is), else the text.
    [[nodiscard]] const std::wstring& SpokenText() const { return accessibleName.empty() ? text_ : accessibleName; }
    // A line whose every new text the user must hear wherever the focus is (a wizard's step,
    // a result): screen readers get it as an alert, also when it first appears.
    bool alert = false;
    [[nodiscard]] Ink GetInk() const { return ink_; }
    void SetInk(Ink ink);
    TextStyle style;
    bool wrap;
    TextAlign align = TextAlign::Left;

    void Paint(Painter& painter) override;

protected:
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;

private:
    std::wstring text_;
    Ink ink_;
};

// A 24×24 path icon drawn at size × size.
class IconNode : public Node {
public:
    IconNode(std::wstring path, float size, Ink ink);
    [[nodiscard]] const std::wstring& Path() const { return path_; }
    void SetPath(std::wstring path);
    [[nodiscard]] Ink GetInk() const { return ink_; }
    void SetInk(Ink ink);
    void Paint(Painter& painter) override;

private:
    std::wstring path_;
    Ink ink_;
};

// A picture stretched uniformly into its box (centred, aspect kept).
class ImageNode : public Node {
public:
    ImageNode(std::shared_ptr<const ImagePixels> image, float size);
    void SetImage(std::shared_ptr<const ImagePixels> image);
    [[nodiscard]] const std::shared_ptr<const ImagePixels>& Image() const { return image_; }
    void Paint(Painter& painter) override;

private:
    std::shared_ptr<const ImagePixels> image_;
};

// A bar on a track ("Border"), rounded at both ends; height 4 unless set. Indeterminate: a
// segment runs across the track, repainted about every 30 ms while shown.
class ProgressNode : public Node {
public:
    ProgressNode();
    Ink track = Ink::K(Key::Border);
    Ink bar = Ink::V(Colors::Accent);
    [[nodiscard]] double Value() const { return value_; }
    void SetValue(double fraction);  // 0..1
    [[nodiscard]] bool Indeterminate() const { return indeterminate_; }
    void SetIndeterminate(bool on);
    [[nodiscard]] bool Animating() const override;
    void Paint(Painter& painter) override;
    // The running segment inside the track at a phase of 0..1 (clipped to the track).
    [[nodiscard]] static RectF RunningSegment(const RectF& track, double phase);

private:
    double value_ = 0;
    bool indeterminate_ = false;
};

}  // namespace Vantorel::Ui
