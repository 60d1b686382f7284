#include "app/Format.h"
#include "app/L.h"
#include "app/TextTableEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Vantorel {
namespace {

using TextTableTest::kEntries;

// Sets the language for one test and puts the previous one back.
class LanguageScope {
public:
    explicit LanguageScope(bool vietnamese) : previous_(L::Vi.exchange(vietnamese)) {}
    ~LanguageScope() { L::Vi = previous_; }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    bool previous_;
};

// First: in a process of its own this is the table's first use, made by several threads at once.
TEST(TextTableThreads, FirstUseFromSeveralThreads) {
    const LanguageScope vi(true);
    std::vector<std::thread> threads;
    std::vector<int> wrong(8, 0);
    for (size_t t = 0; t < wrong.size(); ++t) {
        threads.emplace_back([&wrong, t] {
            for (const auto& e : kEntries)
                if (L::T(e.english) != e.vietnamese) ++wrong[t];
        });
    }
    for (auto& thread : threads) thread.join();
    for (const int w : wrong) EXPECT_EQ(w, 0);
}

TEST(TextTableLookup, EnglishGivesEveryTextBack) {
    const LanguageScope en(false);
    for (const auto& e : kEntries) EXPECT_EQ(L::T(e.english), e.english);
    EXPECT_EQ(L::T(L"Cancel"), L"Cancel");
    EXPECT_EQ(L::T(L"Not a key"), L"Not a key");
}

TEST(TextTableLookup, VietnameseGivesEveryValue) {
    const LanguageScope vi(true);
    for (const auto& e : kEntries) EXPECT_EQ(L::T(e.english), e.vietnamese);
    EXPECT_EQ(L::T(L"OK"), L"OK");
    // Spelled as code points: the literal must reach both compilers' wide strings as UTF-16/32.
    EXPECT_EQ(L::T(L"Cancel"), (std::wstring{L'H', wchar_t(0x1EE7), L'y'}));
    EXPECT_EQ(L::T(std::wstring(L"Delete")), (std::wstring{L'X', wchar_t(0xF3), L'a'}));
}

TEST(TextTableLookup, OnlyExactKeysAreTranslated) {
    const LanguageScope vi(true);
    const wchar_t* const near[] = {
        L"cancel", L"CANCEL",      L"Cancel ",  L" Cancel",    L"Scanning:",
        L"Scanning:  ", L"Loading…", L"3 programs", L"Not a key",
    };
    for (const wchar_t* text : near) EXPECT_EQ(L::T(text), text);
}

TEST(TextTableLookup, NullAndEmpty) {
    const LanguageScope vi(true);
    EXPECT_EQ(L::T(static_cast<const wchar_t*>(nullptr)), L"");
    EXPECT_EQ(L::T(L""), L"");
    EXPECT_EQ(L::T(std::wstring_view()), L"");
}

TEST(TextTableLookup, PatternsAreLookedUpBeforeFilling) {
    const LanguageScope vi(true);
    EXPECT_EQ(Format(L::T(L"{0} programs"), 3), L"3 chương trình");
    EXPECT_EQ(Format(L::T(L"Uninstall ({0})"), 12), L"Gỡ cài đặt (12)");
    // Filled first, the text is no longer a key and stays English.
    EXPECT_EQ(L::T(Format(L"{0} programs", 3)), L"3 programs");
    // A prefix keeps its ending, so the appended text stays apart.
    EXPECT_EQ(L::T(L"Scanning: ") + L"C:\\Data", L"Đang quét: C:\\Data");
}

TEST(TextTableLookup, SwitchTakesEffectOnTheNextLookup) {
    const LanguageScope en(false);
    EXPECT_EQ(L::T(L"Settings"), L"Settings");
    L::Vi = true;
    EXPECT_EQ(L::T(L"Settings"), L"Cài đặt");
    L::Vi = false;
    EXPECT_EQ(L::T(L"Settings"), L"Settings");
}

}  // namespace
}  // namespace Vantorel
