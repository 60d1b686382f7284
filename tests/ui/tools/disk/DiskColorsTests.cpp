#include "ui/tools/disk/ChartTrees.h"
#include "ui/tools/disk/DiskColors.h"

#include <gtest/gtest.h>

namespace Vantorel::Ui {
namespace {

using Fixture::MemoryDisk;

TEST(DiskColors, HslConvertsAndRoundsHalvesToEven) {
    const struct {
        double h, s, l;
        uint32_t rgb;
    } cases[] = {
        {0, 1, 0.5, 0xFF0000},   {120, 1, 0.25, 0x008000}, {240, 1, 0.5, 0x0000FF}, {60, 1, 0.5, 0xFFFF00},
        {300, 1, 0.5, 0xFF00FF}, {180, 1, 0.5, 0x00FFFF},  {0, 0, 0.5, 0x808080},   // 127.5 → 128
        {0, 0, 0.3, 0x4C4C4C},   // 76.5 → 76
        {208, 0.55, 0.56, 0x5193CD}, {359.9, 1, 0.5, 0xFF0000},
    };
    for (const auto& c : cases) EXPECT_EQ(DiskColors::Hsl(c.h, c.s, c.l), Rgb(c.rgb)) << c.h << " " << c.s << " " << c.l;
}

TEST(DiskColors, ColourOfANodeByKindHueAndDepth) {
    MemoryDisk disk;
    disk.File(L"C:\\R\\dir\\f", 1);
    disk.File(L"C:\\R\\file", 1);
    disk.Reparse(L"C:\\R\\link", true, 0);
    for (int i = 0; i < 1501; ++i) disk.File(L"C:\\R\\many\\m" + std::to_wstring(i), 1);
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    const auto& folder = *ChartTrees::Child(*tree.Root(), L"dir");
    const auto& file = *ChartTrees::Child(*tree.Root(), L"file");
    const auto& link = *ChartTrees::Child(*tree.Root(), L"link");
    const auto& aggregate = *ChartTrees::Child(*ChartTrees::Child(*tree.Root(), L"many"), L"(1 smaller files)");

    EXPECT_EQ(DiskColors::For(folder, 0, 0, false), DiskColors::Hsl(208, 0.55, 0.56));
    EXPECT_EQ(DiskColors::For(folder, 0, 5, false), DiskColors::Hsl(208, 0.55, 0.8));  // lightness stops at 0.8
    EXPECT_EQ(DiskColors::For(folder, 0, 1, true), DiskColors::Hsl(208, 0.42, 0.35));
    EXPECT_EQ(DiskColors::For(folder, 0, 9, true), DiskColors::Hsl(208, 0.42, 0.5));
    EXPECT_EQ(DiskColors::For(file, 2, 1, false), DiskColors::Hsl(30, 0.65, 0.74));
    EXPECT_EQ(DiskColors::For(file, 2, 9, false), DiskColors::Hsl(30, 0.65, 0.88));
    EXPECT_EQ(DiskColors::For(file, 2, 2, true), DiskColors::Hsl(30, 0.5, 0.52));
    EXPECT_EQ(DiskColors::For(file, 13, 0, false), DiskColors::For(file, 1, 0, false));
    EXPECT_EQ(DiskColors::For(file, -1, 0, false), DiskColors::Hsl(168, 0.65, 0.70));
    EXPECT_EQ(DiskColors::For(file, -13, 0, false), DiskColors::Hsl(168, 0.65, 0.70));
    for (int hue : {-1, 0, 5}) {
        EXPECT_EQ(DiskColors::For(aggregate, hue, 3, true), Rgb(0x47505E));
        EXPECT_EQ(DiskColors::For(aggregate, hue, 0, false), Rgb(0xC9D0DA));
        EXPECT_EQ(DiskColors::For(link, hue, 3, true), Rgb(0x4A445C));
        EXPECT_EQ(DiskColors::For(link, hue, 0, false), Rgb(0xD6D0E6));
    }
}

TEST(DiskColors, HighlightsTextAndBackground) {
    EXPECT_EQ(DiskColors::Lighten(Rgb(0x648C00), 0.5), Rgb(0xB1C57F));  // 100+77.5, 140+57.5, 0+127.5, truncated
    EXPECT_EQ(DiskColors::Darken(Rgb(0xFF6401), 0.5), Rgb(0x7F3200));
    EXPECT_EQ(DiskColors::Lighten(WithAlpha(Rgb(0), 10), 0).a, 255);
    EXPECT_EQ(DiskColors::TextOn(Rgb(0xFFFFFF)), Rgb(0x141822));
    EXPECT_EQ(DiskColors::TextOn(Rgb(0x000000)), Rgb(0xFFFFFF));
    EXPECT_EQ(DiskColors::TextOn(Rgb(0x5193CD)), Rgb(0xFFFFFF));  // luminance 0.52
    EXPECT_EQ(DiskColors::TextOn(Rgb(0x9CC3E4)), Rgb(0x141822));  // luminance 0.74
    EXPECT_EQ(DiskColors::Background(true), Rgb(0x10141D));
    EXPECT_EQ(DiskColors::Background(false), Rgb(0xF4F6FA));
}

TEST(DiskColors, HueRule) {
    const struct {
        int incoming, position;
        int64_t size, total;
        int own, forChildren;
    } cases[] = {
        {-1, 0, 50, 100, 0, 0},   {-1, 3, 10, 100, 3, 3},  {-1, 0, 85, 100, 0, -1},
        {-1, 0, 90, 100, 0, -1},  {-1, 1, 84, 100, 1, 1},  {4, 0, 95, 100, 4, 4},
        {4, 7, 1, 100, 4, 4},     {0, 2, 100, 100, 0, 0},
    };
    for (const auto& c : cases) {
        const auto hue = DiskColors::Assign(c.incoming, c.position, c.size, c.total);
        EXPECT_EQ(hue.Own, c.own);
        EXPECT_EQ(hue.ForChildren, c.forChildren);
    }
}

}  // namespace
}  // namespace Vantorel::Ui
