// The activity log's newest lines, read from the end of the file in steps: how many, in which
// order, with LF and CR LF, a last line still being written, bytes that are not UTF-8, and a
// log larger than the most that is ever read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ui/pages/backups/LogTail.h"

namespace Vantorel::Ui {
namespace {

// Reads from the text as a file would, counting what was asked for.
struct FileInMemory {
    std::string bytes;
    size_t bytesRead = 0;
    bool fail = false;
    [[nodiscard]] LogTail::ReadAt Reader() {
        return [this](uint64_t offset, size_t count, std::string& out) {
            if (fail) return false;
            out = bytes.substr(static_cast<size_t>(offset), count);
            bytesRead += out.size();
            return true;
        };
    }
    [[nodiscard]] std::optional<std::wstring> Tail() { return LogTail::Read(bytes.size(), Reader()); }
};

std::string Lines(int first, int last, const char* eol, size_t width = 0) {
    std::string text;
    for (int i = first; i <= last; ++i) {
        std::string line = "line " + std::to_string(i);
        if (line.size() < width) line.append(width - line.size(), '.');
        text += line + eol;
    }
    return text;
}

std::wstring Expected(int newest, int oldest) {
    std::wstring text;
    for (int i = newest; i >= oldest; --i) text += (text.empty() ? L"" : L"\n") + (L"line " + std::to_wstring(i));
    return text;
}

TEST(LogTail, KeepsTheNewest400NewestFirstWithEitherLineEnd) {
    const struct {
        int count;
        const char* eol;
        int oldest;
    } cases[] = {{1000, "\n", 601}, {1000, "\r\n", 601}, {10, "\n", 1}, {10, "\r\n", 1}, {400, "\n", 1}, {401, "\r\n", 2}};
    for (const auto& c : cases) {
        FileInMemory file{Lines(1, c.count, c.eol)};
        EXPECT_EQ(file.Tail(), Expected(c.count, c.oldest)) << c.count << (c.eol[0] == '\r' ? " CR LF" : " LF");
    }
}

TEST(LogTail, ReadsOnlyTheEndOfALargeLog) {
    // 40,000 lines of 100 bytes: 4 MB, of which 400 lines need only the last chunk.
    FileInMemory file{Lines(1, 40000, "\r\n", 98)};
    const auto tail = file.Tail();
    ASSERT_TRUE(tail);
    EXPECT_TRUE(tail->starts_with(L"line 40000.")) << tail->substr(0, 40);
    EXPECT_EQ(std::count(tail->begin(), tail->end(), L'\n'), 399);
    EXPECT_TRUE(tail->ends_with(L"line 39601" + std::wstring(88, L'.')));
    EXPECT_LE(file.bytesRead, LogTail::ChunkBytes);

    // Lines so long that 400 of them exceed what is ever read: the whole lines within it.
    FileInMemory wide{Lines(1, 1000, "\n", 5000)};
    const auto some = wide.Tail();
    ASSERT_TRUE(some);
    EXPECT_LE(wide.bytesRead, LogTail::MaxBytes);
    EXPECT_TRUE(some->starts_with(L"line 1000."));
    const auto shown = std::count(some->begin(), some->end(), L'\n') + 1;
    EXPECT_EQ(static_cast<size_t>(shown), LogTail::MaxBytes / 5001);  // no partial first line
}

TEST(LogTail, ALineStillBeingWrittenAndBytesThatAreNotUtf8ShowAsReplacementCharacters) {
    // "Xóa" cut after the first byte of "ó", as a writer caught mid-line leaves it.
    FileInMemory cut{"first\r\nsecond \xE1\xBB\x9D ok\r\nX\xC3"};
    EXPECT_EQ(cut.Tail(), L"X\uFFFD\nsecond \u1EDD ok\nfirst");
    FileInMemory invalid{"a\xFF\xFE b\n\xC0\xAF\n"};
    EXPECT_EQ(invalid.Tail(), L"\uFFFD\uFFFD\na\uFFFD\uFFFD b");
}

TEST(LogTail, EmptyLogsAndFailedReads) {
    FileInMemory empty{""};
    EXPECT_EQ(empty.Tail(), L"");
    FileInMemory blank{"\n\nx\n"};
    EXPECT_EQ(blank.Tail(), L"x\n\n");
    FileInMemory failing{"a\nb\n"};
    failing.fail = true;
    EXPECT_EQ(failing.Tail(), std::nullopt);
}

}  // namespace
}  // namespace Vantorel::Ui
