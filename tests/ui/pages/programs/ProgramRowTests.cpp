// The painted program row: its badges, the fallback tile until an icon arrives, and a name
// from the registry painted as plain, cut text.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/L.h"
#include "core/base/PathUtil.h"
#include "core/support/Text.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/layout/FakeTextMeasurer.h"
#include "ui/layout/RecordingPainter.h"
#include "ui/pages/programs/ProgramRow.h"

namespace Vantorel::Ui {
namespace {

using Ui::Test::FakeTextMeasurer;
using Ui::Test::PaintCall;
using Ui::Test::RecordingPainter;

std::vector<std::wstring> Texts(const std::vector<PaintCall>& calls) {
    std::vector<std::wstring> texts;
    for (const auto& c : calls)
        if (c.what == "text") texts.push_back(c.text);
    return texts;
}

TEST(ProgramRowTest, BadgesFollowTheRegistrationInTheirOrderAndColours) {
    L::Vi = false;
    ProgramFacts p;
    p.bundled = true;
    p.isOrphanMsi = true;
    p.scope = Core::ProgramScope::User;
    EXPECT_EQ(ProgramRow::NameBadges(p, true),
              (std::vector<RowBadge>{
                  {L"BUNDLED", Colors::Danger}, {L"ORPHAN MSI", Colors::Violet}, {L"BROKEN", Colors::Warn}}));
    p.bundleLegit = true;
    p.isOrphanMsi = false;
    EXPECT_EQ(ProgramRow::NameBadges(p, false), (std::vector<RowBadge>{{L"BUNDLED", Colors::Warn}}));
    EXPECT_EQ(ProgramRow::TypeBadges(p), (std::vector<RowBadge>{{L"x64", Colors::Accent}, {L"USER", Colors::Muted}}));
    p.scope = Core::ProgramScope::Machine32;
    EXPECT_EQ(ProgramRow::TypeBadges(p), (std::vector<RowBadge>{{L"x86", Colors::Violet}}));
}

TEST(ProgramRowTest, SpokenTextHasEverythingTheRowPaintsInOrder) {
    L::Vi = false;
    ProgramFacts p;
    p.displayName = L"Tom & Jerry\r\n";
    p.publisher = L"Acme";
    p.version = L"2.1";
    p.sizeBytes = 3 * 1024 * 1024;
    p.installDate = Core::Invariant::DateTime{2026, 1, 5};
    p.bundled = true;
    p.scope = Core::ProgramScope::User;
    EXPECT_EQ(ProgramRow::SpokenText(p, true),
              Core::Text::Shown(p.displayName) + L", BUNDLED, BROKEN, Acme, 2.1, " +
                  Core::PathUtil::FormatSize(p.sizeBytes) + L", " + p.DateText() + L", x64, USER");
    // Blank facts leave no empty parts behind.
    ProgramFacts bare;
    bare.displayName = L"Bare";
    bare.publisher = L"  ";
    EXPECT_EQ(ProgramRow::SpokenText(bare, false), L"Bare, x64") << "no size, no date";
}

TEST(ProgramRowTest, PaintsTheTileUntilAnIconArrivesAndNamesAsEscapedCutText) {
    L::Vi = false;
    ProgramFacts p;
    p.displayName = L"A&B {0} %s\r\nline\x01" + std::wstring(10000, L'x');
    p.publisher = L"Pub";
    p.version = L"2.0";
    p.sizeBytes = 3 * 1024 * 1024;
    p.installDate = Core::Invariant::DateTime{2025, 4, 3, 0, 0, 0, 0};
    ProgramRow row;
    FakeTextMeasurer measurer;
    const RectF rect{0, 0, 900, ProgramRow::Height};

    RecordingPainter tile(LightPalette);
    row.Paint(tile, measurer, p, {}, rect, LightPalette.Surface);
    const auto package = std::find_if(tile.calls.begin(), tile.calls.end(), [](const PaintCall& c) {
        return c.what == "icon" && c.text == CommonIcons::Program;
    });
    ASSERT_NE(package, tile.calls.end());
    EXPECT_EQ(std::count_if(tile.calls.begin(), tile.calls.end(), [](const PaintCall& c) { return c.what == "image"; }),
              0);
    const auto texts = Texts(tile.calls);
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0].rfind(L"A&B {0} %s\\r\\nline\\u0001xxx", 0), 0u) << "as written, control characters escaped";
    EXPECT_EQ(texts[0].size(), 301u) << "cut at 300 characters plus the ellipsis";
    EXPECT_EQ(texts[0].back(), L'\u2026');
    EXPECT_EQ(texts[1], L"Pub  •  2.0");
    EXPECT_EQ(texts[2], L"3.0 MB");
    EXPECT_EQ(texts[3], L"2025-04-03");

    ImagePixels icon;
    icon.width = icon.height = 32;
    icon.bgra.assign(32 * 32, 0xFF336699u);
    ProgramRow::State withIcon;
    withIcon.icon = &icon;
    withIcon.ticked = true;
    RecordingPainter painted(LightPalette);
    row.Paint(painted, measurer, p, withIcon, rect, LightPalette.Surface);
    const auto image =
        std::find_if(painted.calls.begin(), painted.calls.end(), [](const PaintCall& c) { return c.what == "image"; });
    ASSERT_NE(image, painted.calls.end());
    EXPECT_FLOAT_EQ(image->rect.w, ProgramRow::TileSize);
    EXPECT_EQ(std::count_if(painted.calls.begin(), painted.calls.end(),
                            [](const PaintCall& c) { return c.what == "icon" && c.text == CommonIcons::Program; }),
              0);
}

}  // namespace
}  // namespace Vantorel::Ui
