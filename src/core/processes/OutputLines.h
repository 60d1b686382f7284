#pragma once
// Turns the bytes a console tool writes into text lines the way a text reader does: CR LF, CR
// or LF ends a line, and a last line without an ending counts too. A byte-order mark at the
// start switches to UTF-8 or UTF-16 LE and is dropped; otherwise the given decoding applies.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Vantorel::Core {

class OutputLines {
public:
    using Decode = std::function<std::wstring(std::string_view bytes)>;
    using Sink = std::function<void(std::wstring line)>;

    // utf16: the bytes are UTF-16 LE even without a byte-order mark (as sfc writes them).
    OutputLines(Decode decode, Sink sink, bool utf16 = false);
    void Feed(std::string_view bytes);
    // End of the stream: hands out what is left.
    void Finish();

private:
    enum class Mode { Undecided, Bytes, Utf16 };
    void Consume(std::string_view bytes);
    void EndLine();

    Decode decode_;
    Sink sink_;
    Mode mode_ = Mode::Undecided;
    Mode plain_ = Mode::Bytes;  // the mode when no byte-order mark decides
    std::string start_;    // the first bytes while the byte-order mark is not decided
    std::string line_;     // bytes of the current line
    bool afterCr_ = false; // the last line ended with CR; an LF right after it belongs to it
};

}  // namespace Vantorel::Core
