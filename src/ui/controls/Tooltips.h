#pragma once
// One tooltip window per surface: child windows are tools by HWND, painted nodes by their
// rectangle (refreshed after each layout and scroll). Coloured from the palette: the themed
// tooltip look is switched off so the colours apply. The windows relay their mouse messages
// (Relay) instead of letting the tooltip subclass them: a subclassed window pays a round trip
// to the wine server for every message.

#include <windows.h>

#include <string>
#include <vector>

namespace Vantorel::Ui {

class Tooltips {
public:
    struct Tool {
        HWND window = nullptr;  // a child window, or null for a rectangle of the owner
        RECT rect{};            // owner client pixels (rectangle tools)
        std::wstring text;
        bool operator==(const Tool& o) const {
            return window == o.window && EqualRect(&rect, &o.rect) && text == o.text;
        }
    };

    Tooltips(HWND owner, float scale);
    ~Tooltips();
    Tooltips(const Tooltips&) = delete;
    Tooltips& operator=(const Tooltips&) = delete;

    [[nodiscard]] HWND Hwnd() const { return tip_; }
    // Replaces every tool (nothing happens when the list is unchanged).
    void Set(std::vector<Tool> tools);
    // A mouse message of the owner or of a tool window.
    void Relay(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;
    [[nodiscard]] const std::vector<Tool>& Tools() const { return tools_; }
    void ApplyTheme(float scale);

private:
    void Remove(const Tool& tool, UINT_PTR index);
    HWND owner_;
    HWND tip_ = nullptr;
    std::vector<Tool> tools_;
};

}  // namespace Vantorel::Ui
