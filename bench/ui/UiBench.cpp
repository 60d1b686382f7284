// Times a page of about 200 kit elements with its ~20 focusable elements as native controls
// against the same page built only from painted nodes, in the same run: build plus first
// paint, a light/dark switch (repaint only), and a repaint of a 5,000-row list. Needs a
// display (VANTOREL_TEST_DISPLAY=1). Last line: ratio=<page with controls / painted-only page>
// for build plus first paint.
#include <windows.h>
#include <commctrl.h>
// gdiplus.h needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "ui/graphics/AppTheme.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/ComboNode.h"
#include "ui/runtime/Dispatcher.h"
#include "ui/controls/EditNode.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KitGallery.h"
#include "ui/layout/Surface.h"
#include "ui/controls/VirtualList.h"
#include "ui/windows/Window.h"

using namespace Vantorel;
using namespace Vantorel::Ui;

namespace {

constexpr int Rounds = 5;
constexpr int Rows = 5000;
constexpr float RowHeight = 36;
const wchar_t* const SearchIcon =
    L"M9.5,3A6.5,6.5 0 0,1 16,9.5C16,11.11 15.41,12.59 14.44,13.73L14.71,14H15.5L20.5,19L19,20.5L14,15.5V14.71L13.73,14.44"
    L"C12.59,15.41 11.11,16 9.5,16A6.5,6.5 0 0,1 3,9.5A6.5,6.5 0 0,1 9.5,3M9.5,5C7,5 5,7 5,9.5C5,12 7,14 9.5,14C12,14 14,12 "
    L"14,9.5C14,7 12,5 9.5,5Z";

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Pump() {
    MSG m{};
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&m);
        ::DispatchMessageW(&m);
    }
}

// ---- the painted-only stand-ins for the focusable elements ----

NodePtr PaintedButton(const wchar_t* text, const wchar_t* icon, BtnClass cls, float height) {
    const ButtonLook look = LookOf(cls, {});
    auto box = std::make_unique<Box>();
    box->height = height;
    box->radius = ButtonNode::Radius;
    box->fill = look.background;
    box->border = look.border;
    box->borderWidth = look.borderWidth;
    box->hoverFill = Ink::K(Key::SurfaceHover);
    box->padding = {text ? ButtonNode::TextPadding : ButtonNode::IconOnlyPadding, 0,
                    text ? ButtonNode::TextPadding : ButtonNode::IconOnlyPadding, 0};
    box->onClick = [] {};
    auto content = Kit::H(ButtonNode::Gap);
    content->ha = Align::Center;
    if (icon && *icon) {
        auto i = std::make_unique<IconNode>(icon, ButtonNode::IconSize, look.foreground);
        i->va = Align::Center;
        content->Add(std::move(i));
    }
    if (text && *text) {
        auto t = std::make_unique<TextNode>(text, ButtonNode::Font, look.foreground, false);
        t->va = Align::Center;
        content->Add(std::move(t));
    }
    box->Add(std::move(content));
    return box;
}

NodePtr PaintedField(const wchar_t* text, bool chevron) {
    auto box = std::make_unique<Box>();
    box->height = 32;
    box->radius = 8;
    box->fill = Ink::K(Key::Input);
    box->border = Ink::K(Key::Border);
    box->borderWidth = 1;
    box->padding = {10, 0, 10, 0};
    auto row = Kit::Cols(L"*,Auto", Kit::Text(text, 13, 400, chevron ? Key::Text : Key::SubText, false),
                         chevron ? std::make_unique<IconNode>(ComboNode::ChevronPath, 16.0f, Ink::K(Key::SubText)) : nullptr);
    box->Add(std::move(row));
    return box;
}

NodePtr PaintedCheck(const wchar_t* text) {
    auto box = std::make_unique<Box>();
    box->width = box->height = CheckNode::BoxSize;
    box->radius = CheckNode::Radius;
    box->fill = Ink::K(Key::Input);
    box->border = Ink::K(Key::SubText);
    box->borderWidth = 1;
    box->va = Align::Center;
    return Kit::H(CheckNode::Gap, std::move(box), Kit::Text(text, 13, 400, Key::Text, false));
}

// Paints the rows a list of `count` rows would show at the top of its box.
class PaintedRows final : public Node {
public:
    explicit PaintedRows(int count) : count_(count) {}
    void Paint(Painter& p) override {
        const RectF b = Bounds();
        const int visible = std::min(count_, static_cast<int>(std::ceil(b.h / RowHeight)));
        for (int row = 0; row < visible; ++row) {
            const RectF r{b.x, b.y + row * RowHeight, b.w, std::min(RowHeight, b.Bottom() - (b.y + row * RowHeight))};
            const RowState state{row == 2, false, false};
            p.Fill(r, VirtualList::RowBackground(p.Colors(), Key::Surface, state));
            Fixture::PaintSampleRow(p, row, state, r, row % 4 == 0);
        }
    }

private:
    int count_;
};

// ---- the page ----

struct Page {
    NodePtr root;
    Node* list = nullptr;
    int nodes = 0, controls = 0;
};

int CountNodes(const Node& n, int& controls) {
    int count = 1;
    if (n.IsWindow()) ++controls;
    for (const auto& c : n.Children()) count += CountNodes(*c, controls);
    return count;
}

Page BuildPage(bool withControls) {
    auto button = [&](const wchar_t* text, const wchar_t* icon, BtnClass cls, float h) -> NodePtr {
        if (withControls) return Kit::Btn(text, icon ? icon : L"", cls, [] {}, h);
        return PaintedButton(text, icon, cls, h);
    };
    NodePtr search = withControls ? NodePtr(std::make_unique<EditNode>(L"Search programs")) : PaintedField(L"Search programs", false);
    NodePtr filter = withControls ? NodePtr(std::make_unique<ComboNode>(std::vector<std::wstring>{L"All programs", L"Win32"}, 0))
                                  : PaintedField(L"All programs", true);
    NodePtr sort = withControls ? NodePtr(std::make_unique<ComboNode>(std::vector<std::wstring>{L"Name", L"Size"}, 0))
                                : PaintedField(L"Name", true);
    NodePtr system = withControls ? NodePtr(std::make_unique<CheckNode>(L"Show system")) : PaintedCheck(L"Show system");
    filter->width = 150;
    sort->width = 120;
    auto toolbar = Kit::Cols(L"*,Auto,Auto,Auto", std::move(search), std::move(filter), std::move(sort), std::move(system));
    for (size_t i = 1; i < toolbar->Children().size(); ++i) toolbar->Children()[i]->margin = {8, 0, 0, 0};
    toolbar->margin = {0, 0, 0, 12};

    auto cards = Kit::Cols(L"*,*", Kit::V(8), Kit::V(8));
    for (int i = 0; i < 12; ++i) {
        auto tile = std::make_unique<Box>();
        tile->width = tile->height = 36;
        tile->radius = 8;
        tile->fill = Ink::V(WithAlpha(Colors::Accent, 38));
        tile->va = Align::Center;
        tile->Add(std::make_unique<IconNode>(Fixture::AppsIcon, 18.0f, Ink::V(Colors::Accent)));
        auto texts = Kit::V(2, Kit::Text(L"Program " + std::to_wstring(i + 1), 13, 600, Key::Text, false),
                            Kit::Text(L"Publisher " + std::to_wstring(i + 1) + L" · 1.0." + std::to_wstring(i), 11.5, 400,
                                      Key::SubText, false),
                            Kit::H(4, Kit::Badge(L"Machine", Colors::Success), Kit::Badge(L"Registry", Colors::Violet),
                                   Kit::Badge(std::to_wstring(10 + i) + L" MB", Colors::Muted)));
        texts->margin = {10, 0, 10, 0};
        auto card = Kit::Card(Kit::Cols(L"Auto,*,Auto", std::move(tile), std::move(texts),
                                        button(L"Remove", nullptr, BtnClass::Ghost, 30)),
                              10);
        cards->Children()[static_cast<size_t>(i % 2)]->Add(std::move(card));
    }
    cards->Children()[1]->margin = {8, 0, 0, 0};

    NodePtr list;
    Node* listNode = nullptr;
    if (withControls) {
        auto l = std::make_unique<VirtualList>();
        l->rowHeight = RowHeight;
        l->checkColumn = 34;
        l->SetCount(Rows);
        l->paintRow = [](Painter& p, int row, RowState state, const RectF& rect) {
            Fixture::PaintSampleRow(p, row, state, rect, row % 4 == 0);
        };
        listNode = l.get();
        list = std::move(l);
    } else {
        auto l = std::make_unique<PaintedRows>(Rows);
        listNode = l.get();
        list = std::move(l);
    }
    auto listCard = Kit::Card(Kit::Rows(L"Auto,*", Kit::Text(L"5,000 programs", 13, 600, Key::Text, false), std::move(list)), 8);
    listCard->margin = {12, 0, 0, 0};

    auto header = Kit::PageHeader(Fixture::AppsIcon, L"Installed programs",
                                  L"Everything installed on this PC, with its leftovers found after removal.",
                                  Kit::H(8, button(L"Refresh", Fixture::RefreshIcon, BtnClass::Default, 34),
                                         button(nullptr, SearchIcon, BtnClass::Ghost, 34)));
    auto footer = Kit::H(8, button(L"Uninstall selected", Fixture::TrashIcon, BtnClass::Danger, 36),
                         button(L"Scan only", nullptr, BtnClass::Accent, 36));
    footer->ha = Align::End;
    footer->margin = {0, 12, 0, 0};
    auto body = Kit::Rows(L"Auto,Auto,*,Auto", std::move(header), std::move(toolbar),
                          Kit::Cols(L"*,380", std::move(cards), std::move(listCard)), std::move(footer));
    auto root = std::make_unique<Box>();
    root->padding = Thick(20);
    root->Add(std::move(body));
    Page page;
    page.list = listNode;
    page.nodes = CountNodes(*root, page.controls);
    page.root = std::move(root);
    return page;
}

struct Times {
    std::vector<double> build, theme, list;
};

void RunOnce(bool withControls, Times& t, Page* described) {
    const auto start = Clock::now();
    Page page = BuildPage(withControls);
    if (described) {
        described->nodes = page.nodes;
        described->controls = page.controls;
    }
    Node* list = page.list;
    auto window = std::make_shared<Window>();
    Window::Options options;
    options.title = L"UI bench";
    options.width = 1160;
    options.height = 760;
    window->Create(options);
    ::SetWindowPos(window->Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
    window->Content().SetRoot(std::move(page.root));
    window->Show();
    Pump();
    ::UpdateWindow(window->Hwnd());
    ::GdiFlush();
    t.build.push_back(Ms(Clock::now() - start));

    const auto switchStart = Clock::now();
    AppTheme::SetDark(!AppTheme::IsDark());
    Pump();
    ::GdiFlush();
    t.theme.push_back(Ms(Clock::now() - switchStart));

    const auto listStart = Clock::now();
    if (auto* native = dynamic_cast<VirtualList*>(list)) {
        ::InvalidateRect(native->Hwnd(), nullptr, TRUE);
        ::UpdateWindow(native->Hwnd());
    } else {
        window->Content().InvalidateNode(*list);
        ::UpdateWindow(window->Content().Hwnd());
    }
    ::GdiFlush();
    t.list.push_back(Ms(Clock::now() - listStart));

    window->Destroy();
    Pump();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int wmain() {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    Dispatcher::Init();
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    AppTheme::SettingsFile = std::wstring(temp) + L"vantorel-ui-bench.cfg";
    Core::Settings::IsDark = true;
    AppTheme::Install();
    if (!::GetDesktopWindow() || ::GetSystemMetrics(SM_CXSCREEN) == 0) {
        std::printf("ui bench: no display (run with VANTOREL_TEST_DISPLAY=1)\n");
        return 2;
    }

    Times controls, painted;
    Page withControls, paintedOnly;
    // One warm-up of each (fonts, sprites, window classes), then alternating rounds.
    Times warm;
    RunOnce(true, warm, nullptr);
    RunOnce(false, warm, nullptr);
    for (int round = 0; round < Rounds; ++round) {
        RunOnce(true, controls, &withControls);
        RunOnce(false, painted, &paintedOnly);
    }
    const double cb = Median(controls.build), pb = Median(painted.build);
    const double ct = Median(controls.theme), pt = Median(painted.theme);
    const double cl = Median(controls.list), pl = Median(painted.list);
    std::printf("ui bench: %d rounds, medians, Wine (compare designs, not Windows timings)\n", Rounds);
    std::printf("page with controls: %d nodes, %d native controls; painted-only page: %d nodes, %d native controls\n",
                withControls.nodes, withControls.controls, paintedOnly.nodes, paintedOnly.controls);
    std::printf("build + first paint:   controls %8.1f ms   painted %8.1f ms   (%.2f)\n", cb, pb, pb > 0 ? cb / pb : 0);
    std::printf("theme switch repaint:  controls %8.1f ms   painted %8.1f ms   (%.2f)\n", ct, pt, pt > 0 ? ct / pt : 0);
    std::printf("5,000-row list repaint: list view %7.1f ms   painted %8.1f ms   (%.2f)\n", cl, pl, pl > 0 ? cl / pl : 0);
    std::printf("ratio=%.2f\n", pb > 0 ? cb / pb : 0);
    std::fflush(stdout);
    return 0;
}
