#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ui/graphics/Icons.h"

namespace Vantorel::Ui {
namespace {

TEST(IconsCache, SameTextSameObject) {
    const std::wstring path = L"M12 2a10 10 0 1 0 0 20a10 10 0 1 0 0-20z";
    const auto first = Icons::Get(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->figures.size(), 1u);
    EXPECT_EQ(Icons::Get(std::wstring(path)), first);
    EXPECT_NE(Icons::Get(L"M0 0L24 24"), first);
}

TEST(IconsCache, MalformedPathIsAOneByOneSquareCachedAsSuch) {
    const auto bad = Icons::Get(L"M4 4 L oops");
    ASSERT_NE(bad, nullptr);
    ASSERT_EQ(bad->figures.size(), 1u);
    EXPECT_TRUE(bad->figures[0].closed);
    const auto b = SvgPath::Bounds(*bad);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.right, 1);
    EXPECT_EQ(b.bottom, 1);
    EXPECT_EQ(Icons::Get(L"M4 4 L oops"), bad);
}

TEST(IconsCache, ThreadsAskingForOneTextShareOneObject) {
    const std::wstring path = L"M3 3h18v18H3z M7 7h10v10H7z";
    std::vector<std::shared_ptr<const IconGeometry>> got(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < got.size(); ++i) threads.emplace_back([&, i] { got[i] = Icons::Get(path); });
    for (auto& t : threads) t.join();
    for (const auto& g : got) EXPECT_EQ(g, got[0]);
    EXPECT_EQ(got[0]->figures.size(), 2u);
}

}  // namespace
}  // namespace Vantorel::Ui
