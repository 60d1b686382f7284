// The Bundled apps page's rules: a family's card (colour, badges, the first eight evidence
// lines and "+ N", the removal tool), the summary, the confirmation and the wizard's title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/L.h"
#include "core/uninstall/Bundleware.h"
#include "ui/graphics/Palette.h"
#include "ui/pages/bundleware/BundlewareModel.h"

namespace Vantorel::Ui {
namespace {

using Core::BundleHit;

const Core::BundleSignature& Signature(std::wstring_view id) {
    for (const auto& signature : Core::Bundleware::Signatures())
        if (signature.Id == id) return signature;
    throw std::runtime_error("no such family");
}

BundleHit Hit(std::wstring_view id, size_t evidence, bool installed) {
    BundleHit hit;
    hit.Signature = &Signature(id);
    for (size_t i = 1; i <= evidence; ++i) hit.Evidence.push_back(L"C:\\Program Files\\Vendor\\part" + std::to_wstring(i));
    if (installed) hit.Entries.push_back(nullptr);  // the card only counts them
    hit.Selected = !hit.Signature->LegitButBundled;
    return hit;
}

TEST(BundlewareModel, CardsShowColourBadgesEightEvidenceLinesAndTheRest) {
    L::Vi = false;
    struct Case {
        std::wstring id;
        size_t evidence;
        bool installed;
        Rgba colour;
        std::vector<std::wstring> badges;
        size_t lines;
        std::wstring more;
        bool tool;
    } cases[] = {
        {L"totalav", 1, false, Colors::Danger, {L"Antivirus", L"LEFTOVERS ONLY"}, 1, L"", false},
        {L"avast", 11, true, Colors::Danger, {L"Antivirus", L"INSTALLED"}, 8, L"  + 3", true},
        {L"avast", 8, true, Colors::Danger, {L"Antivirus", L"INSTALLED"}, 8, L"", true},
        {L"iobit", 2, true, Colors::Warn, {L"Optimizer", L"INSTALLED", L"LEGIT BUT OFTEN BUNDLED"}, 2, L"", false},
        {L"coccoc", 0, false, Colors::Warn, {L"Browser", L"LEFTOVERS ONLY", L"LEGIT BUT OFTEN BUNDLED"}, 0, L"", false},
    };
    for (const Case& c : cases) {
        const BundleCard card = BundlewareModel::Card(Hit(c.id, c.evidence, c.installed));
        SCOPED_TRACE(testing::PrintToString(c.id) + " " + std::to_string(c.evidence));
        EXPECT_EQ(card.colour, c.colour);
        std::vector<std::wstring> badges;
        for (const auto& badge : card.badges) badges.push_back(badge.text);
        EXPECT_EQ(badges, c.badges);
        ASSERT_EQ(card.evidence.size(), c.lines);
        if (c.lines > 0) EXPECT_EQ(card.evidence.front(), L"\u2022 C:\\Program Files\\Vendor\\part1");
        EXPECT_EQ(card.more, c.more);
        EXPECT_EQ(card.removalTool.empty(), !c.tool);
    }
    // "LEFTOVERS ONLY" is muted, whatever the family's colour.
    EXPECT_EQ(BundlewareModel::Card(Hit(L"totalav", 1, false)).badges[1].colour, Colors::Muted);
}

TEST(BundlewareModel, EvidenceFromOutsideIsShownOnOneLine) {
    BundleHit hit = Hit(L"totalav", 0, false);
    hit.Evidence.push_back(L"HKLM\\SOFTWARE\\Total\r\nAV");
    const BundleCard card = BundlewareModel::Card(hit);
    ASSERT_EQ(card.evidence.size(), 1u);
    EXPECT_EQ(card.evidence[0].find_first_of(L"\r\n"), std::wstring::npos);
    EXPECT_EQ(BundlewareModel::SpokenText(card).find_first_of(L"\r\n"), std::wstring::npos);
}

TEST(BundlewareModel, SummaryConfirmationAndTitleFollowTheSelection) {
    L::Vi = false;
    BundlewareModel model;
    EXPECT_EQ(model.Summary(), L"0 found \u2022 0 selected");
    model.Load({Hit(L"avast", 2, true), Hit(L"iobit", 1, true), Hit(L"totalav", 1, false)});
    EXPECT_EQ(model.Summary(), L"3 found \u2022 2 selected");  // the legitimate one is not preselected
    model.SetSelected(1, true);
    model.SetSelected(0, false);
    EXPECT_EQ(model.Summary(), L"3 found \u2022 2 selected");
    const auto selected = model.Selected();
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].Signature->Id, L"iobit");
    EXPECT_EQ(BundlewareModel::WizardTitle(selected), L"2 bundled programs");
    EXPECT_EQ(BundlewareModel::WizardTitle({selected[1]}), L"TotalAV / Total Security (trial)");
    EXPECT_EQ(BundlewareModel::ConfirmText(selected),
              L"These will be uninstalled and their drivers, services, scheduled tasks, folders and registry keys "
              L"removed:\n\n\u2022 " + selected[0].Signature->Name + L"\n\u2022 TotalAV / Total Security (trial)\n\n"
              L"Running programs of these families are closed first, without saving.");
    L::Vi = true;
    EXPECT_EQ(BundlewareModel::WizardTitle(selected), L"2 \u1EE9ng d\u1EE5ng b\u1ECB \u0111\u00EDnh k\u00E8m");
    EXPECT_TRUE(BundlewareModel::ConfirmText(selected).ends_with(
        L"\n\nC\u00E1c ch\u01B0\u01A1ng tr\u00ECnh \u0111ang ch\u1EA1y c\u1EE7a nh\u1EEFng ph\u1EA7n m\u1EC1m n\u00E0y "
        L"s\u1EBD b\u1ECB \u0111\u00F3ng tr\u01B0\u1EDBc m\u00E0 kh\u00F4ng l\u01B0u."));
    L::Vi = false;
}

}  // namespace
}  // namespace Vantorel::Ui
