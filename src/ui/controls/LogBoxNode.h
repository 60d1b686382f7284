#pragma once
// A read-only, multi-line text box for logs and reports: a native EDIT (selection and copy
// come free), monospace by default, appended to without re-sending the whole text.

#include <string>
#include <string_view>

#include "ui/controls/ControlNode.h"

namespace Vantorel::Ui {

class LogBoxNode : public ControlNode {
public:
    static constexpr float Radius = 8, Pad = 8;

    // framed: a painted frame (Input fill, Border ring); otherwise the box blends into the
    // `background` key (a report inside a card).
    explicit LogBoxNode(TextStyle style = {12, 400, true}, bool wrap = false, bool framed = true);

    [[nodiscard]] const std::wstring& Text() const { return text_; }
    void SetText(std::wstring text);
    // Adds a line (a line break is put before it unless the box is empty) and shows the end.
    void AppendLine(std::wstring_view line);
    void Clear() { SetText({}); }

    Key background = Key::Input;

    void Paint(Painter& painter) override;
    [[nodiscard]] RectF WindowRect() const override;
    [[nodiscard]] Ink Fill() const override { return Ink::K(background); }
    void OnScaleChanged() override;

protected:
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    HWND CreateHwnd(HWND parent, UINT id) override;
    HBRUSH OnCtlColor(HDC dc, UINT message) override;

private:
    TextStyle style_;
    bool wrap_, framed_;
    std::wstring text_;  // with "\r\n" line breaks, as the EDIT holds it
};

}  // namespace Vantorel::Ui
