#pragma once
// A read-only, multi-line text box for logs and reports: a native EDIT (selection and copy
// come free), monospace by default, with dark scroll bars where the theme asks for them.
//
// Lines are appended in batches: a burst of AppendLine calls (a tool's output arriving
// through Kit::Ui) reaches the window as one edit on the next turn of the queue. At most
// `maxLines` lines are kept; the oldest go first. The user's place is kept: a box scrolled
// to its end follows the new lines, one the user scrolled up stays where it was (moving up
// by the lines that were dropped above it), and a selection stays on its text.

#include <string>
#include <string_view>

#include "ui/controls/ControlNode.h"
#include "ui/controls/LogLines.h"

namespace Vantorel::Ui {

class LogBoxNode : public ControlNode {
public:
    static constexpr float Radius = 8, Pad = 8;
    static constexpr size_t DefaultMaxLines = 10000;

    // framed: a painted frame (Input fill, Border ring); otherwise the box blends into the
    // `background` key (a report inside a card).
    explicit LogBoxNode(TextStyle style = {12, 400, true}, bool wrap = false, bool framed = true,
                        size_t maxLines = DefaultMaxLines);

    // The whole text, with "\r\n" line breaks (also lines not yet shown).
    [[nodiscard]] const std::wstring& Text() const { return lines_.Text(); }
    [[nodiscard]] size_t LineCount() const { return lines_.LineCount(); }
    void SetText(std::wstring_view text);
    // Adds a line ("\n" inside starts more); shown with the others of its burst.
    void AppendLine(std::wstring_view line);
    void Clear() { SetText({}); }

    Key background = Key::Input;
    // A log shown newest line first: a whole new text opens at its top instead of its end.
    bool newestFirst = false;

    void Paint(Painter& painter) override;
    [[nodiscard]] RectF WindowRect() const override;
    [[nodiscard]] Ink Fill() const override { return Ink::K(background); }
    void OnScaleChanged() override;
    void OnThemeChanged() override;

protected:
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    HWND CreateHwnd(HWND parent, UINT id) override;
    HBRUSH OnCtlColor(HDC dc, UINT message) override;
    // Tab leaves the box: an edit box of several lines keeps it for typing, and a read-only
    // one would hold the keyboard user in place.
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ScheduleShow();
    // Brings the window's text up to date, keeping the user's place.
    void ShowLines();
    [[nodiscard]] bool ScrolledToEnd() const;

    TextStyle style_;
    bool wrap_, framed_;
    LogLines lines_;
    bool showScheduled_ = false;
};

}  // namespace Vantorel::Ui
