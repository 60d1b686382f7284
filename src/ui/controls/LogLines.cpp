#include "ui/controls/LogLines.h"

#include <algorithm>

namespace Vantorel::Ui {
namespace {

constexpr std::wstring_view Break = L"\r\n";

}  // namespace

LogLines::LogLines(std::size_t maxLines) : maxLines_(std::max<std::size_t>(maxLines, 1)) {}

void LogLines::Append(std::wstring_view text) {
    // Lines end at "\n"; a "\r" before it belongs to the break.
    for (;;) {
        const std::size_t end = text.find(L'\n');
        std::wstring_view line = text.substr(0, end);
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        AddLine(line);
        if (end == std::wstring_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

void LogLines::Assign(std::wstring_view text) {
    text_.clear();
    lines_.clear();
    if (!text.empty()) Append(text);
    replaceAll_ = true;
    droppedChars_ = droppedLines_ = 0;
    addedFrom_ = 0;
}

void LogLines::AddLine(std::wstring_view line) {
    if (!lines_.empty()) text_ += Break;
    text_ += line;
    lines_.push_back(line.size());
    while (lines_.size() > maxLines_) DropOldest();
}

void LogLines::DropOldest() {
    const std::size_t length = lines_.front() + Break.size();  // never the last line: maxLines ≥ 1
    lines_.pop_front();
    text_.erase(0, length);
    if (replaceAll_) return;  // the window gets the whole text anyway
    if (length <= addedFrom_) {
        droppedChars_ += length;
        ++droppedLines_;
        addedFrom_ -= length;
        return;
    }
    // The line had not reached the window yet (or only its start): the window drops what
    // it has of it, and the rest never goes there.
    if (addedFrom_ > 0) {
        droppedChars_ += addedFrom_;
        ++droppedLines_;
    }
    addedFrom_ = 0;
}

bool LogLines::HasChange() const { return replaceAll_ || droppedChars_ > 0 || addedFrom_ < text_.size(); }

LogLines::Change LogLines::TakeChange() {
    Change change;
    change.replaceAll = replaceAll_;
    if (replaceAll_) {
        change.added = text_;
    } else {
        change.droppedChars = droppedChars_;
        change.droppedLines = droppedLines_;
        change.added = text_.substr(addedFrom_);
    }
    replaceAll_ = false;
    droppedChars_ = droppedLines_ = 0;
    addedFrom_ = text_.size();
    return change;
}

}  // namespace Vantorel::Ui
