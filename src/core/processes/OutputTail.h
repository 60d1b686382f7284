#pragma once
// The captured output of a tool, line by line, kept to a limit: a tool that prints without
// end (until its time-out) must not fill memory. The last part is kept, since that is where a
// tool says how it ended, and the text says when its start was left out.

#include <cstddef>
#include <string>
#include <string_view>

namespace Vantorel::Core {

class OutputTail {
public:
    explicit OutputTail(size_t limit) : limit_(limit) {}
    // Appends the line and CR LF.
    void AppendLine(std::wstring_view line);
    // True once more than the limit arrived.
    [[nodiscard]] bool Cut() const noexcept { return dropped_ > 0 || text_.size() > limit_; }
    // The kept lines. When some were left out, a first line says how many characters, and the
    // text goes on at the first whole line of the kept part.
    [[nodiscard]] std::wstring Take();

private:
    void Drop(size_t count);
    size_t limit_;
    std::wstring text_;
    size_t dropped_ = 0;
    bool atLineStart_ = true;  // the kept text starts a line
};

}  // namespace Vantorel::Core
