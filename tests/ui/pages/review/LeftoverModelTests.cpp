#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/L.h"
#include "core/support/Text.h"
#include "ui/graphics/CheckBoxLook.h"
#include "ui/graphics/Palette.h"
#include "ui/layout/RecordingPainter.h"
#include "ui/pages/review/LeftoverModel.h"
#include "ui/pages/review/LeftoverRowPainter.h"

namespace Vantorel::Ui {
namespace {

using Core::LeftoverKind;
namespace Reason = Core::LeftoverReason;

class Vietnamese {
public:
    Vietnamese() : previous_(L::Vi.exchange(true)) {}
    ~Vietnamese() { L::Vi = previous_; }

private:
    bool previous_;
};

LeftoverFacts Item(LeftoverKind kind, bool certain, std::wstring display, std::wstring reason = {},
                   std::wstring program = {}) {
    LeftoverFacts f;
    f.kind = kind;
    f.certain = certain;
    f.selected = certain;  // as the scanner hands them over
    f.hasPath = kind == LeftoverKind::Folder || kind == LeftoverKind::File || kind == LeftoverKind::Task;
    f.display = std::move(display);
    f.reason = std::move(reason);
    f.program = std::move(program);
    return f;
}

// One of each kind, certain and similar-name matches mixed, in the scanner's order.
std::vector<LeftoverFacts> Sample() {
    return {
        Item(LeftoverKind::RegistryKey, true, L"HKLM\\SOFTWARE\\Acme", Reason::KeyNamed, L"Acme"),
        Item(LeftoverKind::RegistryValue, true, L"HKLM\\SOFTWARE\\Run  \u2192  Acme", Reason::StartupEntry, L"Acme"),
        Item(LeftoverKind::RegistryKey, false, L"HKLM\\SOFTWARE\\AcmeTools", Reason::KeySimilar, L"Acme"),
        Item(LeftoverKind::Folder, true, L"C:\\Program Files\\Acme", Reason::InstallFolder, L"Acme"),
        Item(LeftoverKind::Folder, false, L"C:\\ProgramData\\Acme2", Reason::FolderSimilar, L"Acme"),
        Item(LeftoverKind::File, true, L"C:\\Users\\Public\\Desktop\\Acme.lnk", Reason::Shortcut, L"Acme"),
        Item(LeftoverKind::Service, true, L"AcmeSvc", Reason::ProgramService, L"Acme"),
        Item(LeftoverKind::Task, false, L"\\Acme\\Update", Reason::ScheduledTask, L"Acme"),
    };
}

std::vector<size_t> SelectedItems(const LeftoverModel& model) {
    std::vector<size_t> selected;
    for (size_t i = 0; i < model.Items().size(); ++i)
        if (model.IsTicked(i)) selected.push_back(i);
    return selected;
}

TEST(LeftoverModel, TabsShowTheirKindsInListOrderWithCountsInTheLabels) {
    LeftoverModel model(Sample());
    struct Case {
        LeftoverTab tab;
        std::vector<size_t> items;
        const wchar_t* label;
    };
    const Case cases[] = {
        {LeftoverTab::All, {0, 1, 2, 3, 4, 5, 6, 7}, L"All (8)"},
        {LeftoverTab::Registry, {0, 1, 2}, L"Registry (3)"},
        {LeftoverTab::FilesAndFolders, {3, 4, 5}, L"Files & folders (3)"},
        {LeftoverTab::ServicesAndTasks, {6, 7}, L"Services & tasks (2)"},
    };
    for (const Case& c : cases) {
        model.SetTab(c.tab);
        EXPECT_EQ(model.Tab(), c.tab);
        EXPECT_EQ(model.Visible(), c.items) << c.label;
        EXPECT_EQ(model.Count(c.tab), c.items.size());
        EXPECT_EQ(model.TabLabel(c.tab), c.label);
    }
    // Outside the tabs nothing changes.
    model.SetTab(static_cast<LeftoverTab>(7));
    EXPECT_EQ(model.Tab(), LeftoverTab::ServicesAndTasks);
    EXPECT_EQ(model.ItemAt(-1), static_cast<size_t>(-1));
    EXPECT_EQ(model.ItemAt(2), static_cast<size_t>(-1));
    EXPECT_EQ(model.ItemAt(1), 7u);
    EXPECT_EQ(model.FactsAt(-1), nullptr);
    EXPECT_EQ(model.FactsAt(2), nullptr);
    EXPECT_EQ(model.FactsAt(1), &model.Items()[7]);
}

TEST(LeftoverModel, EmptyListHasEmptyTabs) {
    LeftoverModel model({});
    EXPECT_TRUE(model.Visible().empty());
    EXPECT_EQ(model.TabLabel(LeftoverTab::All), L"All (0)");
    EXPECT_FALSE(model.ToggleRow(0));
    model.SelectGroup(LeftoverGroup::All);
    EXPECT_EQ(model.SelectedCount(), 0u);
}

TEST(LeftoverModel, TabLabelsAreTranslatedAroundTheCount) {
    Vietnamese vi;
    LeftoverModel model(Sample());
    EXPECT_EQ(model.TabLabel(LeftoverTab::All), L::T(L"All") + L" (8)");
    EXPECT_NE(model.TabLabel(LeftoverTab::All), L"All (8)");
}

TEST(LeftoverModel, GroupButtonsActOnTheCurrentTabOnly) {
    LeftoverModel model(Sample());
    EXPECT_EQ(SelectedItems(model), (std::vector<size_t>{0, 1, 3, 5, 6}));

    // "Select none" on Registry leaves the folders, files and services ticked.
    model.SetTab(LeftoverTab::Registry);
    model.SelectGroup(LeftoverGroup::None);
    EXPECT_EQ(SelectedItems(model), (std::vector<size_t>{3, 5, 6}));
    model.SetTab(LeftoverTab::All);
    EXPECT_EQ(SelectedItems(model), (std::vector<size_t>{3, 5, 6}));

    // "Select all" on Files & folders ticks the similar-name folder too, nothing else.
    model.SetTab(LeftoverTab::FilesAndFolders);
    model.SelectGroup(LeftoverGroup::All);
    EXPECT_EQ(SelectedItems(model), (std::vector<size_t>{3, 4, 5, 6}));

    // "Only certain" there unticks exactly the similar-name match of that tab.
    model.SelectGroup(LeftoverGroup::OnlyCertain);
    EXPECT_EQ(SelectedItems(model), (std::vector<size_t>{3, 5, 6}));

    // On All it restores exactly the certain items everywhere.
    model.SetTab(LeftoverTab::All);
    model.SelectGroup(LeftoverGroup::All);
    EXPECT_EQ(model.SelectedCount(), 8u);
    model.SelectGroup(LeftoverGroup::OnlyCertain);
    EXPECT_EQ(SelectedItems(model), (std::vector<size_t>{0, 1, 3, 5, 6}));
    EXPECT_EQ(model.SelectedCount(), 5u);
}

TEST(LeftoverModel, ToggleRowTicksTheItemShownInThatRow) {
    LeftoverModel model(Sample());
    model.SetTab(LeftoverTab::ServicesAndTasks);
    EXPECT_TRUE(model.ToggleRow(1));  // the task, a similar-name match
    EXPECT_TRUE(model.IsTicked(7));
    EXPECT_TRUE(model.ToggleRow(0));  // the service
    EXPECT_FALSE(model.IsTicked(6));
    EXPECT_FALSE(model.ToggleRow(2));
    EXPECT_FALSE(model.ToggleRow(-1));
    EXPECT_EQ(SelectedItems(model), (std::vector<size_t>{0, 1, 3, 5, 7}));
}

TEST(LeftoverModel, KindsHaveTheirIconAndColour) {
    struct Case {
        LeftoverKind kind;
        const wchar_t* reason;
        const wchar_t* icon;
        Rgba colour;
    };
    const Case cases[] = {
        {LeftoverKind::RegistryKey, Reason::KeyNamed, LeftoverIcons::Database, Colors::Violet},
        {LeftoverKind::RegistryValue, Reason::StartupEntry, LeftoverIcons::Database, Colors::Violet},
        {LeftoverKind::Folder, Reason::InstallFolder, LeftoverIcons::Folder, Colors::Warn},
        {LeftoverKind::Service, Reason::KnownService, LeftoverIcons::Cog, Colors::Danger},
        {LeftoverKind::Task, Reason::ScheduledTask, LeftoverIcons::Clock, Colors::Danger},
        {LeftoverKind::File, Reason::Shortcut, LeftoverIcons::Link, Colors::Accent},
        {LeftoverKind::File, Reason::Driver, LeftoverIcons::File, Colors::Accent},
        {LeftoverKind::File, L"", LeftoverIcons::File, Colors::Accent},
        // The comparison is ordinal: another case is another reason.
        {LeftoverKind::File, L"shortcut to the program", LeftoverIcons::File, Colors::Accent},
        // Only files get the link: a shortcut-named reason on a folder keeps the folder.
        {LeftoverKind::Folder, Reason::Shortcut, LeftoverIcons::Folder, Colors::Warn},
    };
    for (const Case& c : cases) {
        const KindLook look = LeftoverModel::LookOf(c.kind, c.reason);
        EXPECT_EQ(std::wstring(look.icon), c.icon) << static_cast<int>(c.kind) << " " << c.reason;
        EXPECT_EQ(look.colour, c.colour) << static_cast<int>(c.kind) << " " << c.reason;
    }
}

TEST(LeftoverModel, CertainItemsAreBoldWeakOnesFaded) {
    EXPECT_EQ(LeftoverModel::EmphasisOf(true).weight, 600);
    EXPECT_EQ(LeftoverModel::EmphasisOf(true).opacity, 1.0f);
    EXPECT_EQ(LeftoverModel::EmphasisOf(false).weight, 400);
    EXPECT_EQ(LeftoverModel::EmphasisOf(false).opacity, 0.8f);
}

TEST(LeftoverModel, ReasonLineTranslatesTheReasonButNotTheProgram) {
    EXPECT_EQ(LeftoverModel::ReasonLine(Reason::Shortcut, L"Acme"), L"Shortcut to the program  \u2022  Acme");
    EXPECT_EQ(LeftoverModel::ReasonLine(Reason::Shortcut, L""), L"Shortcut to the program");
    EXPECT_EQ(LeftoverModel::ReasonLine(L"", L"Acme"), L"Acme");
    EXPECT_EQ(LeftoverModel::ReasonLine(L"", L""), L"");
    Vietnamese vi;
    EXPECT_EQ(LeftoverModel::ReasonLine(Reason::Shortcut, L"Shortcut to the program"),
              L::T(Reason::Shortcut) + L"  \u2022  Shortcut to the program");
    EXPECT_NE(L::T(Reason::Shortcut), Reason::Shortcut);
}

TEST(LeftoverModel, LocationsOpenInTheRegistryEditorOrExplorer) {
    struct Case {
        LeftoverKind kind;
        bool hasPath;
        LocationOpener opener;
    };
    const Case cases[] = {
        {LeftoverKind::RegistryKey, false, LocationOpener::RegistryEditor},
        {LeftoverKind::RegistryValue, false, LocationOpener::RegistryEditor},
        // A service opens at its key, even when its executable is known.
        {LeftoverKind::Service, true, LocationOpener::RegistryEditor},
        {LeftoverKind::Service, false, LocationOpener::RegistryEditor},
        {LeftoverKind::Folder, true, LocationOpener::Explorer},
        {LeftoverKind::File, true, LocationOpener::Explorer},
        // A task opens Explorer at its definition file.
        {LeftoverKind::Task, true, LocationOpener::Explorer},
        {LeftoverKind::Task, false, LocationOpener::Nothing},
        {LeftoverKind::File, false, LocationOpener::Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeftoverModel::OpenerOf(c.kind, c.hasPath), c.opener) << static_cast<int>(c.kind) << c.hasPath;
}

TEST(LeftoverModel, ProgramNamesInTheReasonLineAreShownAsText) {
    EXPECT_EQ(LeftoverModel::ReasonLine(Reason::KeyNamed, L"Tom & Jerry {0}\r\n"),
              L"Key named after the program  \u2022  Tom & Jerry {0}\\r\\n");
}

TEST(LeftoverRowPainter, InVietnameseTheReasonIsTranslatedAndTheItemStaysAsItIs) {
    Vietnamese vi;
    const LeftoverFacts item =
        Item(LeftoverKind::File, true, L"C:\\Users\\Public\\Desktop\\Acme.lnk", Reason::Shortcut, L"Acme");
    Ui::Test::RecordingPainter p(DarkPalette);
    LeftoverRowPainter::Paint(p, item, item.selected, {0, 0, 500, LeftoverRowPainter::RowHeight}, DarkPalette.Surface);
    std::vector<std::wstring> texts;
    for (const auto& call : p.calls)
        if (call.what == "text") texts.push_back(call.text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{item.display, L::T(Reason::Shortcut) + L"  \u2022  Acme"}));
}

TEST(LeftoverRowPainter, SpokenTextIsTheItemThenItsReasonLine) {
    L::Vi = false;
    EXPECT_EQ(LeftoverRowPainter::SpokenText(Item(LeftoverKind::Folder, true, L"C:\\Acme\r\n", Reason::InstallFolder, L"Acme")),
              Core::Text::Shown(L"C:\\Acme\r\n") + L", " + LeftoverModel::ReasonLine(Reason::InstallFolder, L"Acme"));
    EXPECT_EQ(LeftoverRowPainter::SpokenText(Item(LeftoverKind::File, false, L"C:\\a.txt")), L"C:\\a.txt")
        << "no reason, no program: the text alone";
}

TEST(LeftoverRowPainter, PaintsTickIconAndTextsByCertainty) {
    const Palette& pal = DarkPalette;
    const RectF row{0, 0, 500, LeftoverRowPainter::RowHeight};
    struct Case {
        LeftoverFacts item;
        bool ticked;
        Rgba iconColour;
        bool faded;
    };
    const Case cases[] = {
        {Item(LeftoverKind::Folder, true, L"C:\\Acme", Reason::InstallFolder, L"Acme"), true, Colors::Warn, false},
        {Item(LeftoverKind::RegistryKey, false, L"HKLM\\SOFTWARE\\Acm\x1B[2J", Reason::KeySimilar, L"Acme"), false,
         Colors::Violet, true},
    };
    for (const Case& c : cases) {
        Ui::Test::RecordingPainter p(pal);
        LeftoverRowPainter::Paint(p, c.item, c.ticked, row, pal.Surface);
        std::vector<Ui::Test::PaintCall> icons, texts;
        for (const auto& call : p.calls) {
            if (call.what == "icon") icons.push_back(call);
            if (call.what == "text") texts.push_back(call);
        }
        // The tick (only when ticked) then the kind's icon.
        ASSERT_EQ(icons.size(), c.ticked ? 2u : 1u) << c.item.display;
        if (c.ticked) {
            EXPECT_EQ(icons[0].text, CheckBoxLook::TickPath);
        }
        EXPECT_EQ(icons.back().colour, c.iconColour);
        EXPECT_EQ(icons.back().rect.w, 16);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, Core::Text::Shown(c.item.display));
        EXPECT_EQ(texts[1].text, LeftoverModel::ReasonLine(c.item.reason, c.item.program));
        EXPECT_EQ(texts[0].colour == pal.Text, !c.faded);
        EXPECT_EQ(texts[1].colour, pal.SubText);
        // Text starts after the check and icon columns.
        EXPECT_EQ(texts[0].rect.x, 58);
    }
}

}  // namespace
}  // namespace Vantorel::Ui
