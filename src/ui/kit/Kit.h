#pragma once
// The builders every page, the main window and the wizard make their screens with, the
// modal dialogs, and the one way from a worker back to the UI thread. Builders create no
// window: a tree becomes windows when a Surface takes it (Surface::SetRoot → Realize).
// Texts reach the kit translated already; only the dialogs' "OK" and "Cancel" go through L::T.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ui/graphics/ButtonLook.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/controls/ButtonNode.h"
#include "ui/graphics/Color.h"
#include "ui/kit/LogoNode.h"
#include "ui/layout/Panels.h"
#include "ui/runtime/Task.h"
#include "ui/layout/Visuals.h"

namespace Vantorel::Ui::Kit {

// The dialogs' icons (24×24 paths).
inline constexpr const wchar_t* InfoIcon = CommonIcons::Info;
inline constexpr const wchar_t* WarningIcon = CommonIcons::Warning;

// A text block, vertically centred, in the colour of a palette key. wrap: word breaks;
// otherwise one line ending in an ellipsis where it no longer fits.
[[nodiscard]] std::unique_ptr<TextNode> Text(std::wstring_view text, double size, int weight, Key key, bool wrap);

// A button of `height`: a 14×14 icon (when given) and the text (when not empty), 7 apart,
// centred; padding 14 left and right with a text (even an empty one), 9 for a null text.
// The action (may be empty) runs on each click.
[[nodiscard]] std::unique_ptr<ButtonNode> Btn(const wchar_t* textOrNull, std::wstring_view icon, BtnClass cls,
                                              std::function<void()> action, double height);

// A bordered box: radius 12, border 1 "Border", background "Surface", the padding all round.
[[nodiscard]] std::unique_ptr<BoxNode> Card(NodePtr child, double padding);

// A small label: radius 6, padding (6, 1, 6, 1), the colour at alpha 42 behind a 10.5/600
// text in the opaque colour that wraps where the badge has less room than one line;
// vertically centred.
[[nodiscard]] std::unique_ptr<BoxNode> Badge(std::wstring_view text, Rgba colour);

namespace Detail {
inline void AddChild(Node&, std::nullptr_t) {}
template <class T>
void AddChild(Node& parent, std::unique_ptr<T>&& child) {
    if (child) parent.Add(NodePtr(std::move(child)));
}
inline void AddCell(GridNode&, int, bool, std::nullptr_t) {}
template <class T>
void AddCell(GridNode& grid, int index, bool rows, std::unique_ptr<T>&& child) {
    if (!child) return;
    (rows ? child->row : child->col) = index;
    grid.Add(NodePtr(std::move(child)));
}
template <class... N>
std::unique_ptr<GridNode> MakeGrid(std::wstring_view defs, bool rows, N&&... children) {
    auto grid = std::make_unique<GridNode>();
    (rows ? grid->rows : grid->columns) = GridDefs::Parse(defs);
    int index = 0;
    (AddCell(*grid, index++, rows, std::forward<N>(children)), ...);
    return grid;
}
}  // namespace Detail

// Stacks; null entries (nullptr or an empty pointer) are skipped.
template <class... N>
[[nodiscard]] std::unique_ptr<StackNode> H(double spacing, N&&... children) {
    auto stack = std::make_unique<StackNode>(Orientation::Horizontal, static_cast<float>(spacing));
    (Detail::AddChild(*stack, std::forward<N>(children)), ...);
    return stack;
}
template <class... N>
[[nodiscard]] std::unique_ptr<StackNode> V(double spacing, N&&... children) {
    auto stack = std::make_unique<StackNode>(Orientation::Vertical, static_cast<float>(spacing));
    (Detail::AddChild(*stack, std::forward<N>(children)), ...);
    return stack;
}

// Grids: child i goes to column (row) i; a null leaves that track empty and keeps the
// numbering of the rest. defs as "Auto,*,Auto".
template <class... N>
[[nodiscard]] std::unique_ptr<GridNode> Cols(std::wstring_view defs, N&&... children) {
    return Detail::MakeGrid(defs, false, std::forward<N>(children)...);
}
template <class... N>
[[nodiscard]] std::unique_ptr<GridNode> Rows(std::wstring_view defs, N&&... children) {
    return Detail::MakeGrid(defs, true, std::forward<N>(children)...);
}

// The product logo at size × size (the accent square while it cannot load).
[[nodiscard]] std::unique_ptr<LogoNode> Logo(double size);

// A page's title row: an accent tile with the icon, the title (20/600) over the wrapping
// subtitle (12.5), and the right-side control (may be null).
[[nodiscard]] std::unique_ptr<GridNode> PageHeader(std::wstring_view icon, std::wstring_view title,
                                               std::wstring_view subtitle, NodePtr right);

// Runs the action at once on the UI thread; from any other thread posts it and returns
// without waiting. Actions run in the order posted.
void Ui(std::function<void()> action);

// Button texts for Ask (a braced list cannot appear in a co_await expression under g++ 12).
template <class... T>
[[nodiscard]] std::vector<std::wstring> Buttons(T&&... texts) {
    std::vector<std::wstring> list;
    list.reserve(sizeof...(texts));
    (list.emplace_back(std::forward<T>(texts)), ...);
    return list;
}

// Everything an Ask dialog shows; what the test hook receives.
struct AskSpec {
    AskSpec(HWND owner, std::wstring title, std::wstring message, std::vector<std::wstring> buttons, std::wstring icon,
            Rgba colour, int accentIndex, int dangerIndex)
        : owner(owner),
          title(std::move(title)),
          message(std::move(message)),
          buttons(std::move(buttons)),
          icon(std::move(icon)),
          colour(colour),
          accentIndex(accentIndex),
          dangerIndex(dangerIndex) {}
    HWND owner;
    std::wstring title, message;
    std::vector<std::wstring> buttons;
    std::wstring icon;
    Rgba colour;
    int accentIndex, dangerIndex;
    // The style class of button i: danger wins over accent.
    [[nodiscard]] BtnClass ClassOf(int i) const {
        return i == dangerIndex ? BtnClass::Danger : i == accentIndex ? BtnClass::Accent : BtnClass::Default;
    }
};

// Tests answer dialogs here: a value is returned as the pressed index without showing
// anything; nothing lets the dialog open.
inline std::function<std::optional<int>(const AskSpec&)> AnswerHook;

// The message dialog: the index of the pressed button, or -1 for Esc and the close box.
// Modal to its owner; with no owner an ordinary window that blocks nothing. Returns at once.
[[nodiscard]] Task<int> Ask(HWND owner, std::wstring title, std::wstring message, std::vector<std::wstring> buttons,
                            std::wstring icon, std::optional<Rgba> colour, int accentIndex, int dangerIndex);
// One "OK" button (accent) under the information icon.
[[nodiscard]] Task<int> Info(HWND owner, std::wstring title, std::wstring message);
// One "OK" button (accent) under the warning icon in a danger-coloured tile.
[[nodiscard]] Task<int> Error(HWND owner, std::wstring title, std::wstring message);
// The OK text and "Cancel": true only for the first. danger: warning icon, danger colour,
// OK in class "danger"; otherwise information icon, accent, OK in class "accent".
[[nodiscard]] Task<bool> Confirm(HWND owner, std::wstring title, std::wstring message, std::wstring okText, bool danger);

// Puts the text on the clipboard as plain text, through the top-level window of the node's
// surface; does nothing when the node is in no window. A clipboard failure faults the task
// and leaves the clipboard closed.
[[nodiscard]] Task<void> CopyText(const Node& node, std::wstring text);
// Tests make the clipboard's memory run out here (nothing: GlobalAlloc).
inline std::function<HGLOBAL(size_t bytes)> ClipboardMemoryHook;

}  // namespace Vantorel::Ui::Kit
