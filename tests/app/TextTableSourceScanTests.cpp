#include "app/TextTableEntries.h"
#include "core/support/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Vantorel {
namespace {

// A text literal given as the whole argument of L::T, with its line for messages.
struct Literal {
    std::wstring text;
    int line;
};

bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Reads the C++ source of one file and returns the literals passed alone to L::T: L"..." and
// LR"d(...)d", adjacent pieces joined. Anything else as argument (a variable, a ternary) is
// skipped: only literals can be checked here. An escape it cannot read is an error.
class LiteralScanner {
public:
    explicit LiteralScanner(std::string_view source) : s_(source) {}

    std::vector<Literal> Scan(std::vector<std::string>& errors) {
        std::vector<Literal> found;
        constexpr std::string_view call = "L::T(";
        for (size_t at = s_.find(call); at != std::string_view::npos; at = s_.find(call, at + 1)) {
            if (at > 0 && IsIdentifierChar(s_[at - 1])) continue;  // XL::T( is another class
            pos_ = at + call.size();
            std::string text;
            bool any = false, ok = true;
            for (SkipSpace(); ok && (s_.substr(pos_).starts_with("L\"") || s_.substr(pos_).starts_with("LR\""));
                 SkipSpace()) {
                ok = s_[pos_ + 1] == 'R' ? ReadRaw(text) : ReadQuoted(text);
                any = true;
            }
            if (!ok) errors.push_back("line " + std::to_string(LineAt(at)) + ": unreadable literal");
            if (ok && any && pos_ < s_.size() && s_[pos_] == ')')
                found.push_back({Core::Text::FromUtf8(text), LineAt(at)});
        }
        return found;
    }

private:
    void SkipSpace() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n'))
            ++pos_;
    }

    int LineAt(size_t at) const { return 1 + static_cast<int>(std::count(s_.begin(), s_.begin() + at, '\n')); }

    bool ReadHex(size_t digits, char32_t& cp) {
        cp = 0;
        for (size_t k = 0; k < digits; ++k, ++pos_) {
            if (pos_ >= s_.size()) return false;
            const char c = s_[pos_];
            const int v = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (v < 0) return false;
            cp = cp * 16 + static_cast<char32_t>(v);
        }
        return true;
    }

    bool ReadQuoted(std::string& text) {
        pos_ += 2;  // L"
        while (pos_ < s_.size() && s_[pos_] != '"') {
            if (s_[pos_] == '\n') return false;
            if (s_[pos_] != '\\') {
                text.push_back(s_[pos_++]);
                continue;
            }
            if (++pos_ >= s_.size()) return false;
            const char e = s_[pos_++];
            char32_t cp = 0;
            switch (e) {
            case 'n': text.push_back('\n'); break;
            case 't': text.push_back('\t'); break;
            case 'r': text.push_back('\r'); break;
            case '0': text.push_back('\0'); break;
            case '\\': case '"': case '\'': case '?': text.push_back(e); break;
            case 'u': if (!ReadHex(4, cp)) return false; Core::Text::AppendUtf8(text, cp); break;
            case 'U': if (!ReadHex(8, cp)) return false; Core::Text::AppendUtf8(text, cp); break;
            default: return false;
            }
        }
        if (pos_ >= s_.size()) return false;
        ++pos_;  // closing quote
        return true;
    }

    bool ReadRaw(std::string& text) {
        pos_ += 3;  // LR"
        const size_t open = s_.find('(', pos_);
        if (open == std::string_view::npos) return false;
        const std::string close = ")" + std::string(s_.substr(pos_, open - pos_)) + "\"";
        const size_t end = s_.find(close, open + 1);
        if (end == std::string_view::npos) return false;
        text += s_.substr(open + 1, end - open - 1);
        pos_ = end + close.size();
        return true;
    }

    std::string_view s_;
    size_t pos_ = 0;
};

TEST(TextTableSourceScan, ScannerReadsTheLiteralForms) {
    const std::string_view source = R"src(
        a = L::T(L"Cancel");
        b = L::T( L"Step 1 of 3 — options" );
        c = L::T(L"Scan"
                 L"ning...");
        d = L::T(L"Program name, e.g. \"Foxit Reader\"");
        e = L::T(L"Enter an absolute local path, for example C:\\Data\\Folder.");
        f = L::T(LR"(C:\ raw)");
        g = L::T(L"\u0110\n");
        h = L::T(name);
        i = L::T(flag ? L"Yes" : L"No");
        j = L::T(L"Open" + suffix);
        k = XL::T(L"not ours");
        l = Vantorel::L::T(L"Close");
    )src";
    std::vector<std::string> errors;
    const auto found = LiteralScanner(source).Scan(errors);
    EXPECT_TRUE(errors.empty());
    std::vector<std::wstring> texts;
    for (const auto& f : found) texts.push_back(f.text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{
                         L"Cancel",
                         L"Step 1 of 3 — options",
                         L"Scanning...",
                         L"Program name, e.g. \"Foxit Reader\"",
                         L"Enter an absolute local path, for example C:\\Data\\Folder.",
                         L"C:\\ raw",
                         L"Đ\n",
                         L"Close",
                     }));
    ASSERT_EQ(found.size(), 8u);
    EXPECT_EQ(found[2].line, 4);

    const auto bad = LiteralScanner("L::T(L\"\\q\")").Scan(errors);
    EXPECT_TRUE(bad.empty());
    EXPECT_EQ(errors.size(), 1u);
}

// Every literal that the program's sources give to L::T is a key: a literal that is not one
// would stay English in the Vietnamese UI without anyone noticing.
TEST(TextTableSourceScan, EveryLiteralGivenToTheTableIsAKey) {
#ifdef _WIN32
    GTEST_SKIP() << "the source tree is reached by the native build only";
#else
    namespace fs = std::filesystem;
    const fs::path root = fs::path(VANTOREL_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(root)) << root;
    std::unordered_set<std::wstring_view> keys;
    for (const auto& e : TextTableTest::kEntries) keys.insert(e.english);
    size_t files = 0, literals = 0;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        const auto ext = item.path().extension();
        if (!item.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inc")) continue;
        std::ifstream in(item.path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        const std::string source = content.str();
        std::vector<std::string> errors;
        const auto found = LiteralScanner(source).Scan(errors);
        ++files;
        for (const auto& e : errors) ADD_FAILURE() << item.path().string() << ' ' << e;
        for (const auto& f : found) {
            ++literals;
            EXPECT_TRUE(keys.count(f.text)) << item.path().string() << ':' << f.line << ": \""
                                            << Core::Text::ToUtf8(f.text) << "\" is not a key of the text table";
        }
    }
    EXPECT_GT(files, 0u);
    RecordProperty("literals", static_cast<int>(literals));
#endif
}

}  // namespace
}  // namespace Vantorel
