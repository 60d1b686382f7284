#pragma once
// The text of a log box: lines added at the end, at most a set number kept (the oldest go
// first), and what the native EDIT still lacks since it was last brought up to date, so a
// burst of lines reaches the window as one edit instead of one per line.
// Line breaks are "\r\n", as the EDIT control wants them. No Windows here.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace Vantorel::Ui {

class LogLines {
public:
    explicit LogLines(std::size_t maxLines);

    // Adds the text as one or more lines ("\n" or "\r\n" inside start new lines).
    void Append(std::wstring_view text);
    // Replaces everything (the oldest lines beyond the cap are dropped).
    void Assign(std::wstring_view text);

    [[nodiscard]] const std::wstring& Text() const { return text_; }
    [[nodiscard]] std::size_t LineCount() const { return lines_.size(); }
    [[nodiscard]] std::size_t MaxLines() const { return maxLines_; }

    // What to do to the window's text to match: replace all of it, or drop the first
    // `droppedChars` characters (`droppedLines` whole lines) and then add `added` at the end.
    struct Change {
        bool replaceAll = false;
        std::size_t droppedChars = 0, droppedLines = 0;
        std::wstring added;
        [[nodiscard]] bool Empty() const { return !replaceAll && droppedChars == 0 && added.empty(); }
    };
    [[nodiscard]] bool HasChange() const;
    // Hands out the change and counts the window as up to date.
    [[nodiscard]] Change TakeChange();

private:
    void AddLine(std::wstring_view line);
    void DropOldest();

    std::size_t maxLines_;
    std::wstring text_;
    std::deque<std::size_t> lines_;  // length of each line, its line break not counted
    // Since the window was last brought up to date:
    bool replaceAll_ = true;
    std::size_t droppedChars_ = 0, droppedLines_ = 0;
    std::size_t addedFrom_ = 0;  // where in text_ the text the window lacks begins
};

}  // namespace Vantorel::Ui
