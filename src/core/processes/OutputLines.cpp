#include "core/processes/OutputLines.h"

#include "core/support/Text.h"

#include <utility>

namespace Vantorel::Core {

OutputLines::OutputLines(Decode decode, Sink sink, bool utf16)
    : decode_(std::move(decode)), sink_(std::move(sink)), plain_(utf16 ? Mode::Utf16 : Mode::Bytes) {}

void OutputLines::Feed(std::string_view bytes) {
    if (mode_ == Mode::Undecided) {
        start_.append(bytes);
        if (start_.size() < 3) return;
        if (start_.starts_with("\xEF\xBB\xBF")) {
            decode_ = [](std::string_view b) { return Text::FromUtf8(b); };
            start_.erase(0, 3);
            mode_ = Mode::Bytes;
        } else if (start_.starts_with("\xFF\xFE")) {
            start_.erase(0, 2);
            mode_ = Mode::Utf16;
        } else {
            mode_ = plain_;
        }
        Consume(std::exchange(start_, {}));
        return;
    }
    Consume(bytes);
}

void OutputLines::Consume(std::string_view bytes) {
    // In UTF-16 a line break is a two-byte unit; in the 8-bit forms CR and LF bytes never occur
    // inside a multi-byte character, so splitting before decoding is safe.
    const size_t unit = mode_ == Mode::Utf16 ? 2 : 1;
    for (char byte : bytes) {
        line_.push_back(byte);
        if (line_.size() % unit != 0) continue;
        const std::string_view last = std::string_view(line_).substr(line_.size() - unit);
        const bool cr = last[0] == '\r' && (unit == 1 || last[1] == '\0');
        const bool lf = last[0] == '\n' && (unit == 1 || last[1] == '\0');
        if (lf && afterCr_ && line_.size() == unit) {
            line_.clear();
            afterCr_ = false;
            continue;
        }
        afterCr_ = false;
        if (cr || lf) {
            line_.resize(line_.size() - unit);
            EndLine();
            afterCr_ = cr;
        }
    }
}

void OutputLines::EndLine() {
    std::string bytes = std::exchange(line_, {});
    sink_(mode_ == Mode::Utf16 ? Text::FromUtf16Le(bytes) : decode_(bytes));
}

void OutputLines::Finish() {
    if (mode_ == Mode::Undecided) {
        const bool marked = start_.starts_with("\xFF\xFE");
        mode_ = marked ? Mode::Utf16 : plain_;
        if (marked) start_.erase(0, 2);
        Consume(std::exchange(start_, {}));
    }
    if (!line_.empty()) EndLine();
}

}  // namespace Vantorel::Core
