#include "core/processes/OutputTail.h"

#include "core/support/Invariant.h"

#include <utility>

namespace Vantorel::Core {

void OutputTail::Drop(size_t count) {
    if (count == 0) return;
    atLineStart_ = text_[count - 1] == L'\n';
    text_.erase(0, count);
    dropped_ += count;
}

void OutputTail::AppendLine(std::wstring_view line) {
    text_ += line;
    text_ += L"\r\n";
    // Dropping in large steps keeps appending linear.
    if (text_.size() > 2 * limit_) Drop(text_.size() - limit_);
}

std::wstring OutputTail::Take() {
    if (text_.size() > limit_) Drop(text_.size() - limit_);
    if (dropped_ == 0) return std::exchange(text_, {});
    if (!atLineStart_) {
        const size_t lineEnd = text_.find(L"\r\n");
        if (lineEnd != std::wstring::npos && lineEnd + 2 < text_.size()) Drop(lineEnd + 2);
    }
    std::wstring text = L"(output cut: the first " + Invariant::Integer(static_cast<int64_t>(dropped_)) +
                        L" characters are left out)\r\n";
    text += text_;
    text_.clear();
    return text;
}

}  // namespace Vantorel::Core
