// The kit's builders and dialogs without any window: trees, sizes, classes, the answer hook.
#include <gtest/gtest.h>

#include "app/L.h"
#include "core/support/Text.h"
#include "support/Pump.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/ComboNode.h"
#include "ui/controls/EditNode.h"
#include "ui/controls/SidebarEntryNode.h"
#include "ui/kit/KitFixture.h"
#include "ui/layout/RecordingPainter.h"

namespace Vantorel::Ui {
namespace {

using Fixture::PumpUntil;

void Layout(Node& root, float w, float h, float scale = 1) {
    GdiTextMeasurer m(scale);
    LayoutCtx ctx{m};
    root.DoMeasure({w, h}, ctx);
    root.DoArrange({0, 0, w, IsFinite(h) ? h : root.Desired().h}, ctx);
}

float TextWidth(std::wstring_view text, const TextStyle& style) {
    GdiTextMeasurer m(1);
    return m.Measure(text, style, Infinity, false).w;
}

constexpr const wchar_t* Trash = L"M9,3V4H4V6H5V19A2,2 0 0,0 7,21H17A2,2 0 0,0 19,19V6H20V4H15V3H9Z";

class KitBuilders : public Fixture::KitFixture {};

TEST_F(KitBuilders, TextIsCentredVerticallyInItsKeyColour) {
    auto t = Kit::Text(L"Installed programs", 20, 600, Key::SubText, false);
    EXPECT_EQ(t->Text(), L"Installed programs");
    EXPECT_EQ(t->style, (TextStyle{20, 600, false}));
    EXPECT_EQ(t->GetInk(), Ink::K(Key::SubText));
    EXPECT_EQ(t->va, Align::Center);
    EXPECT_FALSE(t->wrap);
    EXPECT_TRUE(Kit::Text(L"x", 12, 400, Key::Text, true)->wrap);
}

TEST_F(KitBuilders, TheLogoFillsItsSquareWithThePictureKeepingItsShape) {
    auto logo = Kit::Logo(40);
    Node* raw = logo.get();
    auto row = Kit::Cols(L"Auto,*", std::move(logo), Kit::Text(L"Vantorel", 14, 700, Key::Text, false));
    Layout(*row, 300, 60);
    EXPECT_FLOAT_EQ(raw->Bounds().w, 40);
    EXPECT_FLOAT_EQ(raw->Bounds().h, 40);
    Ui::Test::RecordingPainter painter(DarkPalette);
    raw->Paint(painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    EXPECT_EQ(painter.calls[0].what, "image");  // the embedded 512 × 512 logo, square
    EXPECT_EQ(painter.calls[0].rect, raw->Bounds());
}

TEST_F(KitBuilders, ASidebarEntryIsSizedByItsIconAndLabel) {
    SidebarEntryNode entry(Trash, L"Programs");
    Layout(entry, 236, Infinity);
    const float label = TextWidth(L"Programs", SidebarEntryNode::Font);
    EXPECT_FLOAT_EQ(entry.Desired().w, 10 + 17 + 10 + label + 10);
    const float small = entry.Desired().h;
    entry.SetIconSize(32);
    Layout(entry, 236, Infinity);
    EXPECT_FLOAT_EQ(entry.Desired().h, 8 + 32 + 8);
    EXPECT_GT(entry.Desired().h, small);
    EXPECT_EQ(entry.IconInk(), Ink::K(Key::Text));
    entry.SetIconInk(Ink::V(Colors::Warn));
    EXPECT_EQ(entry.IconInk(), Ink::V(Colors::Warn));
}

TEST_F(KitBuilders, OneLineTextIsCutWhereItNoLongerFits) {
    auto t = Kit::Text(L"A rather long line of text that cannot fit into a narrow column", 13, 400, Key::Text, false);
    Node* raw = t.get();
    auto stack = Kit::V(0, std::move(t));
    Layout(*stack, 80, 100);
    EXPECT_FLOAT_EQ(raw->Bounds().w, 80);
    EXPECT_LT(raw->Bounds().h, 30);  // still one line
}

// Long tokens without a break opportunity wrap inside their box, never past its right edge:
// product codes, command lines, registry paths, an engine's error in the wizard log (its 220
// characters and the "..." after them), and a badge's advice, in both languages and at 96 and
// 144 DPI.
TEST_F(KitBuilders, LongTokensAndBadgesWrapInsideTheirBox) {
    const std::wstring error = L"Checkpoint-Computer:TheRestorePointCouldNotBeCreated(0x80042306)" + std::wstring(155, L'x');
    const std::wstring texts[] = {
        L"MsiExec.exe /X{12345678-ABCD-EF01-2345-6789ABCDEF01}",
        L"\"C:\\Program Files\\Vantorel Tryouts\\Tryout Player With A Long Name\\uninst.exe\" /S /D=C:\\Program",
        L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{12345678-ABCD-EF01-2345-6789ABCDEF01}",
        L"Restore point not created (System Protection may be off): " + error.substr(0, 220) + L"...",
        L"Kh\u00f4ng t\u1ea1o \u0111\u01b0\u1ee3c \u0111i\u1ec3m kh\u00f4i ph\u1ee5c (c\u00f3 th\u1ec3 B\u1ea3o v\u1ec7 h\u1ec7 "
        L"th\u1ed1ng \u0111ang t\u1eaft): " + error.substr(0, 220) + L"...",
    };
    for (const float scale : {1.0f, 1.5f}) {
        for (const float width : {160.0f, 320.0f}) {
            for (const std::wstring& text : texts) {
                SCOPED_TRACE(Core::Text::ToUtf8(text) + " in " + std::to_string(width) + " at " + std::to_string(scale));
                auto node = Kit::Text(text, 12.5, 400, Key::Text, true);
                Node* raw = node.get();
                auto column = Kit::V(0, std::move(node));
                Layout(*column, width, Infinity, scale);
                EXPECT_LE(raw->Desired().w, width);
                EXPECT_LE(raw->Bounds().Right(), width);
                EXPECT_GT(raw->Bounds().h, 2 * Kit::Text(L"x", 12.5, 400, Key::Text, true)->style.size);
            }
            auto badge = Kit::Badge(L"Cached MSI package missing \u2014 use 'Skip uninstaller, scan only'", Colors::Warn);
            badge->ha = Align::Start;
            Node* text = badge->Children().at(0).get();
            auto column = Kit::V(0, std::move(badge));
            Layout(*column, width / 1.5f, Infinity, scale);
            EXPECT_LE(text->Bounds().Right(), width / 1.5f);
            EXPECT_GT(text->Bounds().h, 20.0f) << "the advice goes on a second line instead of being cut";
        }
    }
}

TEST_F(KitBuilders, ButtonPaddingFollowsItsText) {
    const float text = TextWidth(L"Scan", ButtonNode::Font);
    struct Case {
        const wchar_t* text;
        const wchar_t* icon;
        float padding, width;
    };
    const Case cases[] = {
        {nullptr, Trash, 9, 9 + 14 + 9},              // icon only
        {L"", Trash, 14, 14 + 14 + 14},                // empty text: icon only, padding kept
        {L"Scan", nullptr, 14, 14 + text + 14},        // text only
        {L"Scan", Trash, 14, 14 + 14 + 7 + text + 14},  // icon, gap 7, text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : L"(null)");
        auto b = Kit::Btn(c.text, c.icon ? c.icon : L"", BtnClass::Default, nullptr, 34);
        EXPECT_EQ(b->padding, c.padding);
        EXPECT_EQ(b->height, 34);
        Layout(*b, 500, 100);
        EXPECT_NEAR(b->Desired().w, c.width, 0.01);
        EXPECT_EQ(b->Desired().h, 34);
    }
}

TEST_F(KitBuilders, ButtonRunsItsActionOnEachClickAndNothingWithoutOne) {
    int clicks = 0;
    auto b = Kit::Btn(L"Go", L"", BtnClass::Accent, [&] { ++clicks; }, 36);
    EXPECT_EQ(b->Class(), BtnClass::Accent);
    b->Click();
    b->Click();
    EXPECT_EQ(clicks, 2);
    b->SetEnabled(false);
    b->Click();
    EXPECT_EQ(clicks, 2);
    auto idle = Kit::Btn(L"Idle", L"", BtnClass::Ghost, nullptr, 30);
    idle->Click();  // nothing happens, nothing throws
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(KitBuilders, CardAndBadgeLooks) {
    auto card = Kit::Card(Kit::Text(L"Body", 13, 400, Key::Text, false), 16);
    EXPECT_EQ(card->radius, 12);
    EXPECT_EQ(card->borderWidth, 1);
    EXPECT_EQ(card->padding, Thick(16));
    EXPECT_EQ(card->fill, Ink::K(Key::Surface));
    EXPECT_EQ(card->border, Ink::K(Key::Border));
    ASSERT_EQ(card->Children().size(), 1u);

    auto badge = Kit::Badge(L"Registry", Colors::Violet);
    EXPECT_EQ(badge->radius, 6);
    EXPECT_EQ(badge->padding, (Thick{6, 1, 6, 1}));
    EXPECT_EQ(badge->fill, Ink::V(WithAlpha(Colors::Violet, 42)));
    EXPECT_EQ(badge->va, Align::Center);
    auto* text = dynamic_cast<TextNode*>(badge->Children().at(0).get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->style, (TextStyle{10.5f, 600, false}));
    EXPECT_EQ(text->GetInk(), Ink::V(Colors::Violet));
    // Fully opaque even when the colour given has an alpha.
    auto faded = Kit::Badge(L"x", WithAlpha(Colors::Danger, 100));
    EXPECT_EQ(dynamic_cast<TextNode&>(*faded->Children()[0]).GetInk(), Ink::V(Colors::Danger));
}

TEST_F(KitBuilders, StacksSkipNullsAndGridsKeepTheirIndices) {
    NodePtr empty;
    auto h = Kit::H(4, Kit::Text(L"a", 13, 400, Key::Text, false), nullptr, std::move(empty),
                    Kit::Text(L"b", 13, 400, Key::Text, false));
    EXPECT_EQ(h->Children().size(), 2u);
    EXPECT_EQ(h->orientation, Orientation::Horizontal);
    EXPECT_EQ(h->spacing, 4);
    auto v = Kit::V(6, nullptr, Kit::Text(L"a", 13, 400, Key::Text, false));
    EXPECT_EQ(v->Children().size(), 1u);
    EXPECT_EQ(v->orientation, Orientation::Vertical);

    auto cols = Kit::Cols(L"Auto,*,Auto", Kit::Text(L"a", 13, 400, Key::Text, false), nullptr,
                          Kit::Text(L"c", 13, 400, Key::Text, false));
    ASSERT_EQ(cols->Children().size(), 2u);
    EXPECT_EQ(cols->Children()[0]->col, 0);
    EXPECT_EQ(cols->Children()[1]->col, 2);
    EXPECT_EQ(cols->columns, GridDefs::Parse(L"Auto,*,Auto"));
    EXPECT_TRUE(cols->rows.empty());

    auto rows = Kit::Rows(L"*,Auto", nullptr, Kit::Text(L"b", 13, 400, Key::Text, false));
    ASSERT_EQ(rows->Children().size(), 1u);
    EXPECT_EQ(rows->Children()[0]->row, 1);
    Layout(*rows, 200, 100);
    EXPECT_GT(rows->Children()[0]->Bounds().y, 70);  // the Auto row sits below the empty star
}

TEST_F(KitBuilders, PageHeaderHasTileTextsAndRightSide) {
    auto header = Kit::PageHeader(Trash, L"Installed programs", L"Everything installed on this PC.",
                                  Kit::Btn(L"Refresh", L"", BtnClass::Default, nullptr, 34));
    EXPECT_EQ(header->columns, GridDefs::Parse(L"Auto,*,Auto"));
    EXPECT_EQ(header->margin, (Thick{0, 0, 0, 14}));
    ASSERT_EQ(header->Children().size(), 3u);
    auto& tile = dynamic_cast<BoxNode&>(*header->Children()[0]);
    EXPECT_EQ(tile.width, 40);
    EXPECT_EQ(tile.height, 40);
    EXPECT_EQ(tile.radius, 10);
    EXPECT_EQ(tile.fill, Ink::V(WithAlpha(Colors::Accent, 38)));
    auto& icon = dynamic_cast<IconNode&>(*tile.Children().at(0));
    EXPECT_EQ(icon.width, 20);
    EXPECT_EQ(icon.GetInk(), Ink::V(Colors::Accent));
    auto& texts = dynamic_cast<StackNode&>(*header->Children()[1]);
    EXPECT_EQ(texts.col, 1);
    EXPECT_EQ(texts.spacing, 2);
    EXPECT_EQ(texts.margin, (Thick{12, 0, 12, 0}));
    EXPECT_EQ(texts.va, Align::Center);
    auto& title = dynamic_cast<TextNode&>(*texts.Children().at(0));
    auto& subtitle = dynamic_cast<TextNode&>(*texts.Children().at(1));
    EXPECT_EQ(title.style, (TextStyle{20, 600, false}));
    EXPECT_FALSE(title.wrap);
    EXPECT_EQ(subtitle.style, (TextStyle{12.5f, 400, false}));
    EXPECT_EQ(subtitle.GetInk(), Ink::K(Key::SubText));
    EXPECT_TRUE(subtitle.wrap);
    EXPECT_EQ(header->Children()[2]->col, 2);

    Layout(*header, 600, Infinity);
    EXPECT_EQ(tile.Bounds().w, 40);
    EXPECT_GT(header->Children()[2]->Bounds().x, 400);
    EXPECT_EQ(Kit::PageHeader(Trash, L"t", L"s", nullptr)->Children().size(), 2u);
}

// A page built from the kit is found and read by node ids without any window.
TEST_F(KitBuilders, PageTreeIsFoundAndReadByIdWithoutWindows) {
    auto search = std::make_unique<EditNode>(L"Search programs");
    search->id = L"Search";
    auto filter = std::make_unique<ComboNode>(std::vector<std::wstring>{L"All", L"Win32", L"Store"}, 0);
    filter->id = L"Filter";
    auto all = std::make_unique<CheckNode>(L"Select all", true);
    all->id = L"SelectAll";
    auto uninstall = Kit::Btn(L"Uninstall", Trash, BtnClass::Danger, nullptr, 36);
    uninstall->id = L"Uninstall";
    auto count = Kit::Text(L"0 programs", 12, 400, Key::SubText, false);
    count->id = L"Count";
    auto progress = std::make_unique<ProgressNode>();
    progress->id = L"Progress";
    progress->SetVisible(false);
    auto page = Kit::Rows(L"Auto,Auto,*,Auto", Kit::PageHeader(Trash, L"Installed programs", L"sub", nullptr),
                          Kit::Cols(L"*,Auto,Auto", std::move(search), std::move(filter), std::move(all)),
                          Kit::Card(Kit::V(8, std::move(count), std::move(progress)), 12),
                          Kit::H(8, std::move(uninstall)));

    auto* button = page->FindAs<ButtonNode>(L"Uninstall");
    ASSERT_NE(button, nullptr);
    button->SetEnabled(false);
    page->FindAs<TextNode>(L"Count")->SetText(L"3 programs");
    page->FindAs<CheckNode>(L"SelectAll")->SetState(CheckState::Indeterminate);
    page->FindAs<EditNode>(L"Search")->SetText(L"zip");
    page->FindAs<ComboNode>(L"Filter")->SetSelected(2);

    EXPECT_FALSE(button->IsEnabled());
    EXPECT_EQ(button->Class(), BtnClass::Danger);
    EXPECT_EQ(page->FindAs<TextNode>(L"Count")->Text(), L"3 programs");
    EXPECT_EQ(page->FindAs<CheckNode>(L"SelectAll")->State(), CheckState::Indeterminate);
    EXPECT_EQ(page->FindAs<EditNode>(L"Search")->Text(), L"zip");
    EXPECT_EQ(page->FindAs<ComboNode>(L"Filter")->Selected(), 2);
    EXPECT_FALSE(page->Find(L"Progress")->IsEffectivelyVisible());
    EXPECT_EQ(page->Find(L"Nothing"), nullptr);

    Layout(*page, 900, 600);
    EXPECT_EQ(page->Find(L"Progress")->Bounds().h, 0);
    EXPECT_GT(page->Find(L"Uninstall")->Bounds().y, 500);
}

TEST_F(KitBuilders, CheckBoxesCycleLikeTheUserWouldWithoutWindows) {
    CheckNode two(L"Two");
    std::vector<CheckState> seen;
    two.onChanged = [&](CheckState s) { seen.push_back(s); };
    two.Click();
    two.Click();
    CheckNode three(L"Three", true);
    three.onChanged = two.onChanged;
    three.Click();
    three.Click();
    three.Click();
    EXPECT_EQ(seen, (std::vector<CheckState>{CheckState::Checked, CheckState::Unchecked, CheckState::Checked,
                                             CheckState::Indeterminate, CheckState::Unchecked}));
    two.SetState(CheckState::Indeterminate);  // not a three-state box
    EXPECT_EQ(two.State(), CheckState::Unchecked);
    EXPECT_EQ(seen.size(), 5u);  // programmatic changes raise nothing
}

class KitDialogsHook : public Fixture::KitFixture {
protected:
    std::vector<Kit::AskSpec> asked;
    void AnswerWith(std::optional<int> answer) {
        Kit::AnswerHook = [this, answer](const Kit::AskSpec& request) {
            asked.push_back(request);
            return answer;
        };
    }
    void TearDown() override {
        L::Vi = false;
        KitFixture::TearDown();
    }
};

TEST_F(KitDialogsHook, AskReturnsTheAnswerAndDescribesItsButtons) {
    AnswerWith(2);
    auto buttons = Kit::Buttons(L"Keep", L"Delete", L"Later");
    EXPECT_EQ(PumpUntil(Kit::Ask(nullptr, L"Title", L"Message", buttons, Kit::WarningIcon, std::nullopt, 1, 1)), 2);
    ASSERT_EQ(asked.size(), 1u);
    const Kit::AskSpec& s = asked[0];
    EXPECT_EQ(s.title, L"Title");
    EXPECT_EQ(s.message, L"Message");
    EXPECT_EQ(s.buttons, buttons);
    EXPECT_EQ(s.icon, Kit::WarningIcon);
    EXPECT_EQ(s.colour, Colors::Accent);  // no colour: the accent
    // The same index as accent and danger: danger wins.
    EXPECT_EQ(s.ClassOf(0), BtnClass::Default);
    EXPECT_EQ(s.ClassOf(1), BtnClass::Danger);
    EXPECT_EQ(s.ClassOf(2), BtnClass::Default);
}

TEST_F(KitDialogsHook, InfoAndErrorShowOneOkInTheCurrentLanguage) {
    AnswerWith(0);
    (void)PumpUntil(Kit::Info(nullptr, L"Done", L"All good."));
    (void)PumpUntil(Kit::Error(nullptr, L"Failed", L"Nope."));
    L::Vi = true;
    (void)PumpUntil(Kit::Error(nullptr, L"Failed", L"Nope."));
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].buttons, Kit::Buttons(L"OK"));
    EXPECT_EQ(asked[0].icon, Kit::InfoIcon);
    EXPECT_EQ(asked[0].colour, Colors::Accent);
    EXPECT_EQ(asked[0].ClassOf(0), BtnClass::Accent);
    EXPECT_EQ(asked[1].icon, Kit::WarningIcon);
    EXPECT_EQ(asked[1].colour, Colors::Danger);
    EXPECT_EQ(asked[1].ClassOf(0), BtnClass::Accent);
    EXPECT_EQ(asked[2].buttons, Kit::Buttons(L::T(L"OK")));
}

TEST_F(KitDialogsHook, ConfirmIsTrueOnlyForTheFirstButton) {
    struct Case {
        std::optional<int> answer;
        bool expected;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{-1, false}}) {
        AnswerWith(c.answer);
        EXPECT_EQ(PumpUntil(Kit::Confirm(nullptr, L"Delete?", L"Really?", L"Delete", true)), c.expected);
    }
    const Kit::AskSpec& danger = asked.back();
    EXPECT_EQ(danger.buttons, Kit::Buttons(L"Delete", L"Cancel"));
    EXPECT_EQ(danger.icon, Kit::WarningIcon);
    EXPECT_EQ(danger.colour, Colors::Danger);
    EXPECT_EQ(danger.ClassOf(0), BtnClass::Danger);
    EXPECT_EQ(danger.ClassOf(1), BtnClass::Default);

    L::Vi = true;
    EXPECT_TRUE(PumpUntil(Kit::Confirm(nullptr, L"Scan?", L"Go on?", L"Scan", false)) == false);
    const Kit::AskSpec& plain = asked.back();
    EXPECT_EQ(plain.buttons, Kit::Buttons(L"Scan", L"Hủy"));
    EXPECT_EQ(plain.icon, Kit::InfoIcon);
    EXPECT_EQ(plain.colour, Colors::Accent);
    EXPECT_EQ(plain.ClassOf(0), BtnClass::Accent);
}

TEST_F(KitDialogsHook, UiRunsAtOnceOnTheUiThreadAndPostsFromWorkers) {
    int ran = 0;
    Kit::Ui([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        Kit::Ui([&] { ++ran; });
        returned = true;
    });
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(ran, 1);  // not yet: it waits for the UI thread's queue
    EXPECT_TRUE(PumpUntil([&] { return ran == 2; }));
}

}  // namespace
}  // namespace Vantorel::Ui
