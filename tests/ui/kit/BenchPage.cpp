#include "ui/kit/BenchPage.h"

#include <windows.h>
#include <commctrl.h>
// gdiplus.h needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/base/Settings.h"
#include "core/support/Text.h"
#include "ui/graphics/AppTheme.h"
#include "ui/hosts/Surface.h"
#include "ui/runtime/Dispatcher.h"

#include "ui/controls/CheckNode.h"
#include "ui/controls/ComboNode.h"
#include "ui/controls/EditNode.h"
#include "ui/controls/VirtualListNode.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KitGallery.h"

namespace Vantorel::Fixture {

using namespace Vantorel::Ui;

namespace {

constexpr int Rows = BenchListRows;
constexpr float RowHeight = BenchRowHeight;

const wchar_t* const SearchIcon =
    L"M9.5,3A6.5,6.5 0 0,1 16,9.5C16,11.11 15.41,12.59 14.44,13.73L14.71,14H15.5L20.5,19L19,20.5L14,15.5V14.71L13.73,14.44"
    L"C12.59,15.41 11.11,16 9.5,16A6.5,6.5 0 0,1 3,9.5A6.5,6.5 0 0,1 9.5,3M9.5,5C7,5 5,7 5,9.5C5,12 7,14 9.5,14C12,14 14,12 "
    L"14,9.5C14,7 12,5 9.5,5Z";

// ---- the painted-only stand-ins for the focusable elements ----

NodePtr PaintedButton(const wchar_t* text, const wchar_t* icon, BtnClass cls, float height) {
    const ButtonLook look = LookOf(cls, {});
    auto box = std::make_unique<BoxNode>();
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
    auto box = std::make_unique<BoxNode>();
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
    auto box = std::make_unique<BoxNode>();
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
            p.Fill(r, VirtualListNode::RowBackground(p.Colors(), Key::Surface, state));
            Fixture::PaintSampleRow(p, row, state, r, row % 4 == 0);
        }
    }

private:
    int count_;
};

// ---- the page ----


int CountNodes(const Node& n, int& controls) {
    int count = 1;
    if (n.IsWindow()) ++controls;
    for (const auto& c : n.Children()) count += CountNodes(*c, controls);
    return count;
}

}  // namespace

BenchPage BuildBenchPage(bool withControls, const std::wstring& title) {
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
        auto tile = std::make_unique<BoxNode>();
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
        auto l = std::make_unique<VirtualListNode>();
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

    auto header = Kit::PageHeader(Fixture::AppsIcon, title,
                                  L"Everything installed on this PC, with its leftovers found after removal.",
                                  Kit::H(8, button(L"Refresh", Fixture::RefreshIcon, BtnClass::Default, 34),
                                         button(nullptr, SearchIcon, BtnClass::Ghost, 34)));
    auto footer = Kit::H(8, button(L"Uninstall selected", Fixture::TrashIcon, BtnClass::Danger, 36),
                         button(L"Scan only", nullptr, BtnClass::Accent, 36));
    footer->ha = Align::End;
    footer->margin = {0, 12, 0, 0};
    auto body = Kit::Rows(L"Auto,Auto,*,Auto", std::move(header), std::move(toolbar),
                          Kit::Cols(L"*,380", std::move(cards), std::move(listCard)), std::move(footer));
    auto root = std::make_unique<BoxNode>();
    root->padding = Thick(20);
    root->Add(std::move(body));
    BenchPage page;
    page.list = listNode;
    page.nodes = CountNodes(*root, page.controls);
    page.root = std::move(root);
    return page;
}

bool StartBenchUi(const std::wstring& name) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    Dispatcher::Init();
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    AppTheme::SettingsFile = std::wstring(temp) + L"vantorel-" + name + L"-bench.cfg";
    Core::Settings::IsDark = true;
    AppTheme::Install();
    if (::GetDesktopWindow() && ::GetSystemMetrics(SM_CXSCREEN) > 0) return true;
    std::printf("%s bench: no display (run with VANTOREL_TEST_DISPLAY=1)\n", Core::Text::ToUtf8(name).c_str());
    return false;
}

std::shared_ptr<Window> ShowInBenchWindow(NodePtr root) {
    auto window = std::make_shared<Window>();
    Window::Options options;
    options.title = L"Bench";
    options.width = 1160;
    options.height = 760;
    window->Create(options);
    ::SetWindowPos(window->Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
    window->Content().SetRoot(std::move(root));
    window->Show();
    PumpBench();
    ::UpdateWindow(window->Hwnd());
    ::GdiFlush();
    return window;
}

void PumpBench() {
    MSG m{};
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&m);
        ::DispatchMessageW(&m);
    }
}

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace Vantorel::Fixture
