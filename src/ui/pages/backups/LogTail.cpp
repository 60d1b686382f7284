#include "ui/pages/backups/LogTail.h"

#include <algorithm>
#include <vector>

#include "core/support/Text.h"

namespace Vantorel::Ui::LogTail {

std::wstring NewestFirst(std::string_view tail, bool fromStart, size_t maxLines) {
    std::vector<std::string_view> lines;
    for (size_t begin = 0;;) {
        const size_t end = tail.find('\n', begin);
        lines.push_back(tail.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    // The piece after the final line break is no line; a last line still being written is.
    if (lines.back().empty()) lines.pop_back();
    if (!fromStart && !lines.empty()) lines.erase(lines.begin());  // cut where the read began
    std::wstring text;
    const size_t first = lines.size() > maxLines ? lines.size() - maxLines : 0;
    for (size_t i = lines.size(); i > first; --i) {
        std::string_view line = lines[i - 1];
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (i != lines.size()) text += L'\n';
        text += Core::Text::FromUtf8(line);
    }
    return text;
}

std::optional<std::wstring> Read(uint64_t size, const ReadAt& read, size_t maxLines) {
    std::string tail;
    uint64_t start = size;
    std::string chunk;
    while (start > 0) {
        const size_t count = static_cast<size_t>(std::min<uint64_t>(start, ChunkBytes));
        if (tail.size() + count > MaxBytes) break;
        start -= count;
        chunk.clear();
        if (!read(start, count, chunk)) return std::nullopt;
        tail.insert(0, chunk);
        // Enough when the tail holds more line breaks than lines wanted (the first piece may
        // be partial).
        if (static_cast<size_t>(std::count(tail.begin(), tail.end(), '\n')) > maxLines) break;
    }
    return NewestFirst(tail, start == 0, maxLines);
}

}  // namespace Vantorel::Ui::LogTail
