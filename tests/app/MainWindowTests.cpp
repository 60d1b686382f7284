// The main window on a private display: the side bar and its keyboard use, the page host,
// the language rebuild and what it does to the old pages, the theme switch, full-screen mode,
// F5, the status bar and the Safe Mode start; and screenshots of every page.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/AppState.h"
#include "app/L.h"
#include "app/Program.h"
#include "app/shell/MainWindow.h"
#include "app/shell/Pages.h"
#include "core/base/AppLog.h"
#include "core/base/Settings.h"
#include "support/DropMessage.h"
#include "support/HeldSettingsFile.h"
#include "support/Watchdog.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/support/Text.h"
#include "support/AtDpi.h"
#include "support/HeldWorkers.h"
#include "ui/Screenshot.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/EditNode.h"
#include "ui/controls/SidebarEntryNode.h"
#include "ui/graphics/TextMeasure.h"
#include "ui/hosts/Surface.h"
#include "ui/NodeSearch.h"
#include "ui/tools/disk/DiskUsagePage.h"
#include "ui/tools/disk/SunburstView.h"
#include "ui/tools/disk/TreemapView.h"
#include "ui/hosts/DeckNode.h"
#include "app/MainWindowFixture.h"
#include "ui/kit/KitFixture.h"
#include "ui/pages/PageTable.h"
#include "ui/runtime/Worker.h"
#include "ui/windows/KeyRouter.h"
#include "ui/windows/MessageLoop.h"

namespace Vantorel {
namespace {

using namespace std::chrono_literals;
using Fixture::PumpFor;
using Fixture::PumpPending;
using Fixture::PumpUntil;

constexpr int SidebarOrder[] = {0, 1, 2, 3, 8, 7, 4, 5, 6, 9};

// What the pages that show the program list do: hear its change event, and run work on a
// worker that may outlive the page.
struct PageCounters {
    int heard = 0, finished = 0, stoppedEarly = 0, destroyed = 0;
    std::atomic<bool> releaseWorker{false};
};

class ListPage final : public Ui::PageOf<ListPage> {
public:
    ListPage(int index, MainWindow& owner, PageCounters& counters) : PageOf(owner), counters_(counters) {
        const PageSlot& slot = PageSlots()[static_cast<size_t>(index)];
        SetView(Ui::Kit::PageHeader(slot.icon, L::T(slot.label), L"", nullptr));
        KeepUntilDetached(AppState::OnProgramsChanged([this] { ++counters_.heard; }));
    }
    ~ListPage() override { ++counters_.destroyed; }

    Ui::Task<> WorkAsync() {
        const auto page = Hold();
        co_await Ui::Worker([&] {
            while (!counters_.releaseWorker) std::this_thread::sleep_for(2ms);
        });
        if (!page) {
            ++counters_.stoppedEarly;
            co_return;
        }
        ++counters_.finished;
    }

    // Work that only the page's stop token ends.
    Ui::Task<> WaitForStopAsync() {
        const auto page = Hold();
        const std::stop_token stop = StopToken();
        co_await Ui::Worker([&] {
            while (!stop.stop_requested()) std::this_thread::sleep_for(2ms);
        });
        if (!page) ++counters_.stoppedEarly;
    }

    int shown = 0, hidden = 0;
    std::vector<UINT> keys;
    std::vector<std::wstring> dropped;
    bool takesDrops = false;
    [[nodiscard]] bool WantsDroppedFiles() const override { return takesDrops; }

private:
    void OnShown() override { ++shown; }
    void OnHidden() override { ++hidden; }
    bool OnKey(const Ui::KeyPress& key) override {
        if (key.vk == VK_F5) return false;
        keys.push_back(key.vk);
        return true;
    }
    void OnFilesDropped(std::vector<std::wstring> paths) override { dropped = std::move(paths); }

    PageCounters& counters_;
};

// A key press as the message loop sees it, on the window's focused child or the window.
bool PressWindowKey(HWND window, UINT vk) {
    MSG msg{};
    msg.hwnd = ::GetFocus() ? ::GetFocus() : window;
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    return Ui::KeyRouter::PreTranslate(msg);
}

class ShellMainWindow : public Fixture::MainWindowFixture {
protected:
    // The window's pages count into it until TearDown destroys them.
    PageCounters counters_;
};

TEST_F(ShellMainWindow, OpensOnTheProgramsPageWithTheTenEntriesAndLoadsTheListOnce) {
    MainWindow& w = OpenMain();
    wchar_t title[64];
    ::GetWindowTextW(w.Hwnd(), title, 64);
    EXPECT_STREQ(title, L"Vantorel 1.0.0.0 (x64)");
    EXPECT_EQ(loads_, 1);
    EXPECT_EQ(w.CurrentPage(), 0);
    EXPECT_TRUE(w.Entry(0).Selected());
    // The test display holds the window's own size, centred.
    RECT client{}, outer{};
    ::GetClientRect(w.Hwnd(), &client);
    ::GetWindowRect(w.Hwnd(), &outer);
    EXPECT_EQ(client.right, std::lround(1240 * w.Scale()));
    EXPECT_EQ(client.bottom, std::lround(800 * w.Scale()));
    EXPECT_GE(outer.left, 0);
    EXPECT_GE(outer.top, 0);
    for (int i = 0; i < PageCount; ++i) {
        wchar_t label[64];
        ::GetWindowTextW(w.Entry(i).Hwnd(), label, 64);
        EXPECT_EQ(std::wstring(label), PageSlots()[static_cast<size_t>(i)].label);
        EXPECT_EQ(w.Host().Page(i), w.Page(i).View().get());
        EXPECT_EQ(w.Host().IsRealized(i), i == 0) << "a page gets its windows when first shown";
    }
    EXPECT_TRUE(UiErrors().empty());
}

// Where a node lies in the window's client area, in device-independent pixels: a child
// window by its window, a painted node by its place in the surface that paints it (a page's
// own surface sits inside the window's).
Ui::RectF InClient(const MainWindow& w, const Ui::Node& node) {
    const float s = w.Scale();
    const auto* control = dynamic_cast<const Ui::ControlNode*>(&node);
    if (!control || !control->Hwnd()) {
        Ui::RectF bounds = node.Bounds();
        if (const auto* surface = dynamic_cast<const Ui::Surface*>(node.Host()); surface && surface->Hwnd()) {
            POINT origin{0, 0};
            ::MapWindowPoints(surface->Hwnd(), w.Hwnd(), &origin, 1);
            bounds.x += static_cast<float>(origin.x) / s;
            bounds.y += static_cast<float>(origin.y) / s;
        }
        return bounds;
    }
    RECT r{};
    ::GetWindowRect(control->Hwnd(), &r);
    ::MapWindowPoints(nullptr, w.Hwnd(), reinterpret_cast<POINT*>(&r), 2);
    return {static_cast<float>(r.left) / s, static_cast<float>(r.top) / s, static_cast<float>(r.right - r.left) / s,
            static_cast<float>(r.bottom - r.top) / s};
}

// A folder with a little tree for the Disk usage page to scan.
void WriteDiskTree(const Fixture::TempFolder& folder) {
    for (const wchar_t* top : {L"Videos", L"Games", L"Photos", L"Music"})
        for (int part = 0; part < 3; ++part)
            for (int file = 0; file < 3; ++file)
                folder.Write(std::wstring(top) + L"\\part " + std::to_wstring(part) + L"\\file " + std::to_wstring(file) +
                                 L".bin",
                             std::string(static_cast<size_t>((3 - part) * (3 - file)) * 7000, 'd'));
}

// The Disk usage page as the window shows it at its present size, on a scanned folder, in
// both chart modes: every control, title, caption and line of the page lies whole inside the
// window and clear of its neighbours, the folder title shows the whole path and size, buttons
// keep the width their text needs, and the sunburst's rings and labels stay inside the chart.
// Pictures of each land in artifacts/ui/mainwin-sizes/disk-*.
void ExpectDiskUsageWhole(MainWindow& w, const std::wstring& folder, bool sideShown, const std::string& at,
                          const std::wstring& shot) {
    const float scale = w.Scale();
    const float Slack = 1.0f / scale;  // windows sit on whole pixels
    w.Navigate(PageIndex::DiskUsage);
    auto* page = w.PageAs<Ui::DiskUsagePage>(PageIndex::DiskUsage);
    ASSERT_NE(page, nullptr);
    Ui::Node* root = page->View().get();
    if (!page->Root()) {  // once per language: a switch builds the page anew
        Fixture::ById<Ui::EditNode>(root, L"disk.path").SetText(folder);
        Fixture::ById<Ui::ButtonNode>(root, L"disk.scan").Click();
        ASSERT_TRUE(PumpUntil([&] { return !page->Busy() && page->Root(); })) << at;
        page->Select(page->Items().front(), true);
    }
    RECT client{};
    ::GetClientRect(w.Hwnd(), &client);
    const Ui::RectF window{0, 0, static_cast<float>(client.right) / scale, static_cast<float>(client.bottom) / scale};
    const Ui::RectF host = InClient(w, *root);
    const Ui::RectF statusBar = InClient(w, *w.Content().Root()->Find(L"shell.statusBar"));
    Ui::GdiTextMeasurer measurer(scale);
    for (const bool sunburst : {false, true}) {
        page->SetMode(sunburst);
        PumpPending();  // the layout of the chart shown
        // A chart lays itself out as it paints.
        ::UpdateWindow(sunburst ? page->Sunburst().Hwnd() : page->Treemap().Hwnd());
        const std::string where = at + (sunburst ? " (sunburst)" : " (treemap)");
        const auto node = [&](const wchar_t* id) -> Ui::Node& {
            Ui::Node* found = root->Find(id);
            EXPECT_NE(found, nullptr) << Core::Text::ToUtf8(id);
            return found ? *found : *root;
        };
        // Inside the page's room: the window, above the status bar.
        const auto inside = [&](Ui::Node& n, const Ui::RectF& room, const char* what) {
            const Ui::RectF r = InClient(w, n);
            EXPECT_TRUE(n.IsEffectivelyVisible()) << where << ": " << what << " is shown";
            EXPECT_GT(r.w, 0) << where << ": " << what;
            EXPECT_GT(r.h, 0) << where << ": " << what;
            EXPECT_GE(r.x, room.x - Slack) << where << ": " << what << " starts inside";
            EXPECT_GE(r.y, room.y - Slack) << where << ": " << what << " starts inside";
            EXPECT_LE(r.Right(), room.Right() + Slack) << where << ": " << what << " ends inside";
            EXPECT_LE(r.Bottom(), room.Bottom() + Slack) << where << ": " << what << " ends inside";
        };
        const auto apart = [&](Ui::Node& a, Ui::Node& b, const char* what) {
            const Ui::RectF ra = InClient(w, a), rb = InClient(w, b);
            const Ui::RectF overlap = Ui::Intersection(ra, rb);
            EXPECT_TRUE(overlap.w <= Slack || overlap.h <= Slack) << where << ": " << what << " overlap";
        };
        // A text shows all of itself (a wrapping one in the lines it has); a button or box
        // keeps the width its content needs.
        const auto whole = [&](Ui::Node& n, const char* what) {
            const Ui::RectF r = InClient(w, n);
            if (const auto* text = dynamic_cast<const Ui::TextNode*>(&n); text && text->wrap) {
                EXPECT_LE(measurer.Measure(text->Text(), text->style, r.w, true).h, r.h + Slack)
                    << where << ": " << what << " is cut";
                return;
            }
            float wanted = n.Desired().w - n.margin.H();
            if (const auto* text = dynamic_cast<const Ui::TextNode*>(&n))
                wanted = measurer.Measure(text->Text(), text->style, 1e6f, false).w;
            EXPECT_GE(r.w + Slack, wanted) << where << ": " << what << " is cut";
        };
        // A line whose text has no bound (a path): whole, or as wide as the line it is in.
        const auto wholeOrLine = [&](Ui::Node& n, float line, const char* what) {
            const auto& text = dynamic_cast<const Ui::TextNode&>(n);
            const float wanted = measurer.Measure(text.Text(), text.style, 1e6f, false).w;
            EXPECT_GE(InClient(w, n).w + Slack, std::min(wanted, line)) << where << ": " << what << " is cut";
        };
        const Ui::RectF pageRoom{host.x, host.y, window.Right() - host.x, statusBar.y - host.y};
        Ui::Node& chartCard = node(L"disk.chartCard");
        inside(chartCard, pageRoom, "the chart card");
        const Ui::RectF chartRoom = InClient(w, chartCard);
        for (const wchar_t* id : {L"disk.path", L"disk.browse", L"disk.scan"}) {
            inside(node(id), pageRoom, Core::Text::ToUtf8(id).c_str());
            whole(node(id), Core::Text::ToUtf8(id).c_str());
        }
        inside(node(L"operation.status"), pageRoom, "the status line");
        wholeOrLine(node(L"operation.status"), InClient(w, node(L"disk.pathRow")).w, "the status line");
        apart(node(L"disk.path"), node(L"disk.browse"), "the path box and Browse");
        apart(node(L"disk.browse"), node(L"disk.scan"), "Browse and Scan");
        // The chart card's toolbar, chart and footer.
        const wchar_t* toolbar[] = {L"disk.up",       L"disk.home",   L"disk.folderTitle", L"disk.treemapMode",
                                    L"disk.sunburstMode", L"disk.detail", L"disk.rescan",      L"disk.fullScreen"};
        for (const wchar_t* id : toolbar) {
            inside(node(id), chartRoom, Core::Text::ToUtf8(id).c_str());
            // The card's padding, border and the toolbar's margin are all it does not have.
            if (id == std::wstring_view(L"disk.folderTitle")) wholeOrLine(node(id), chartRoom.w - 22, "the folder title");
            else whole(node(id), Core::Text::ToUtf8(id).c_str());
        }
        for (size_t i = 0; i < std::size(toolbar); ++i)
            for (size_t j = i + 1; j < std::size(toolbar); ++j)
                apart(node(toolbar[i]), node(toolbar[j]),
                      (Core::Text::ToUtf8(toolbar[i]) + " and " + Core::Text::ToUtf8(toolbar[j])).c_str());
        Ui::DiskChartView& chart = sunburst ? static_cast<Ui::DiskChartView&>(page->Sunburst()) : page->Treemap();
        inside(chart, chartRoom, "the chart");
        for (const wchar_t* id : toolbar) apart(node(id), chart, "the toolbar and the chart");
        inside(node(L"disk.hint"), chartRoom, "the hint line");
        whole(node(L"disk.hint"), "the hint line");
        apart(node(L"disk.hint"), chart, "the hint line and the chart");
        // The side column beside the chart from the usual minimum on; below it (a small
        // screen), it folds away and the chart takes its room.
        Ui::Node& listCard = node(L"disk.listCard");
        Ui::Node& detailCard = node(L"disk.detailCard");
        EXPECT_EQ(listCard.IsEffectivelyVisible(), sideShown) << where;
        EXPECT_EQ(detailCard.IsEffectivelyVisible(), sideShown) << where;
        if (sideShown) {
            inside(listCard, pageRoom, "the list card");
            inside(detailCard, pageRoom, "the detail card");
            apart(chartCard, listCard, "the chart card and the list card");
            apart(chartCard, detailCard, "the chart card and the detail card");
            apart(listCard, detailCard, "the list card and the detail card");
            const Ui::RectF listRoom = InClient(w, listCard), detailRoom = InClient(w, detailCard);
            for (const wchar_t* id : {L"disk.listTitle", L"disk.listHint"}) {
                inside(node(id), listRoom, Core::Text::ToUtf8(id).c_str());
                whole(node(id), Core::Text::ToUtf8(id).c_str());
            }
            apart(node(L"disk.listTitle"), node(L"disk.listHint"), "the list's title and its hint");
            inside(node(L"disk.list"), listRoom, "the list");
            for (const wchar_t* id : {L"disk.listTitle", L"disk.listHint"}) apart(node(id), node(L"disk.list"), "the caption and the list");
            for (const wchar_t* id : {L"disk.recycle", L"disk.delete", L"disk.explorer", L"disk.copyPath"}) {
                inside(node(id), detailRoom, Core::Text::ToUtf8(id).c_str());
                whole(node(id), Core::Text::ToUtf8(id).c_str());
            }
        } else {
            EXPECT_GT(InClient(w, chartCard).Right(), pageRoom.Right() - 30) << where << ": the chart takes the room";
        }
        // The sunburst draws inside its control: the outer ring, and every label.
        if (sunburst) {
            const Ui::SunburstLayout& rings = page->Sunburst().Geometry();
            const Ui::SizeF size = page->Sunburst().LastSize();
            const Ui::RectF drawn = InClient(w, page->Sunburst());
            EXPECT_NEAR(size.w, drawn.w, 1) << where << ": laid out at the size it has";
            EXPECT_NEAR(size.h, drawn.h, 1) << where << ": laid out at the size it has";
            ASSERT_FALSE(rings.Segments.empty()) << where;
            for (const auto& segment : rings.Segments) {
                for (const Ui::PointF p : rings.Outline(segment)) {
                    EXPECT_GE(p.x, 0) << where;
                    EXPECT_GE(p.y, 0) << where;
                    EXPECT_LE(p.x, size.w) << where;
                    EXPECT_LE(p.y, size.h) << where;
                }
                if (const auto label = rings.LabelOf(segment)) {
                    const float height = measurer.Measure(L"Ag", {11, 400}, 1e6f, false).h;
                    EXPECT_GE(label->Center.x - label->MaxWidth / 2, 0) << where;
                    EXPECT_LE(label->Center.x + label->MaxWidth / 2, size.w) << where;
                    EXPECT_GE(label->Center.y - height / 2, 0) << where;
                    EXPECT_LE(label->Center.y + height / 2, size.h) << where;
                }
            }
        }
        const Fixture::ScreenPixels picture(w.Hwnd());
        (void)picture.SavePng(Fixture::ArtifactsFolder() + L"\\mainwin-sizes\\disk-" + shot + (sunburst ? L"-sunburst" : L"") +
                              L".png");
    }
    page->SetMode(false);
    w.Navigate(PageIndex::Programs);
    PumpPending();
}

// At every size the window allows, the program list keeps a name column users can read (the
// date and size columns and the details card give way first), and the controls around it
// keep their room: the action row, the status bar and the side bar's foot (theme and
// language buttons, the build line) stay whole inside the window, the list and the side
// bar's entries shrink instead. In both languages. The sizes: the minimum and a little
// above it, what a 1366 x 768 screen at 125 % fits the window to (1076 x 574
// device-independent pixels), a lower height still (a small screen's fit lowers the
// minimum), the window's own size (where every column shows) and a full-HD one. At each, the
// Disk usage page on a scanned folder keeps everything whole and apart as well
// (ExpectDiskUsageWhole). Pictures of each land in artifacts/ui/mainwin-sizes.
TEST_F(ShellMainWindow, TheProgramListKeepsItsNameColumnAndItsActionRowAtEverySize) {
    const Fixture::TempFolder disk;
    WriteDiskTree(disk);
    MainWindow& w = OpenMain();
    const float scale = w.Scale();
    const float Slack = 0.5f / scale;  // windows sit on whole pixels
    if (const char* dpi = std::getenv("VANTOREL_TEST_DPI")) ASSERT_FLOAT_EQ(scale, static_cast<float>(std::atoi(dpi)) / 96);
    struct Size {
        int width, height;
    };
    for (int language = 0; language < 2; ++language) {
        for (const Size size : {Size{960, 600}, Size{1000, 640}, Size{1076, 574}, Size{960, 520}, Size{880, 560}, Size{784, 520}, Size{1240, 800}, Size{1920, 1080}}) {
            // As the fit to a small screen lowers it.
            w.SetMinClientSize(static_cast<float>(std::min(960, size.width)), static_cast<float>(std::min(600, size.height)));
            RECT frame{0, 0, static_cast<LONG>(std::lround(size.width * scale)), static_cast<LONG>(std::lround(size.height * scale))};
            ::AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(::GetWindowLongPtrW(w.Hwnd(), GWL_STYLE)), FALSE,
                                       static_cast<DWORD>(::GetWindowLongPtrW(w.Hwnd(), GWL_EXSTYLE)),
                                       static_cast<UINT>(std::lround(96 * scale)));
            ::SetWindowPos(w.Hwnd(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                           SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
            PumpPending();
            const std::string at = std::to_string(size.width) + " x " + std::to_string(size.height) +
                                   (language ? " (Vietnamese)" : " (English)");
            RECT client{};
            ::GetClientRect(w.Hwnd(), &client);
            ASSERT_NEAR(client.right / scale, size.width, 1) << at;
            ASSERT_NEAR(client.bottom / scale, size.height, 1) << at;
            const float bottom = static_cast<float>(client.bottom) / scale;
            Ui::Node* root = w.Content().Root();
            Ui::Node* page = w.Page(0).View().get();
            Ui::Node* name = page->Find(L"programs.nameColumn");
            Ui::Node* uninstall = page->Find(L"programs.uninstall");
            Ui::Node* list = page->Find(L"programs.list");
            Ui::Node* statusBar = root->Find(L"shell.statusBar");
            Ui::Node* navigation = root->Find(L"shell.navigation");
            Ui::Node* footer = root->Find(L"shell.sidebarFooter");
            ASSERT_TRUE(name && uninstall && list && statusBar && navigation && footer) << at;
            EXPECT_GE(name->Bounds().w, 200) << at << ": the name column keeps its minimum";
            Ui::Node* date = page->Find(L"programs.dateColumn");
            ASSERT_NE(date, nullptr);
            if (size.width >= MainWindow::Width)
                EXPECT_GT(date->Bounds().w, 0) << at << ": at its own size the window shows every column";
            // Below the usual minimum (a small screen) the details fold away before the name
            // column would shrink; from it on they stay beside the list.
            Ui::Node* details = page->Find(L"programs.detailsCard");
            ASSERT_NE(details, nullptr);
            EXPECT_EQ(details->IsEffectivelyVisible(), size.width >= 960) << at;
            if (details->IsEffectivelyVisible()) EXPECT_GE(details->Bounds().w, 220) << at;
            Ui::Node* search = page->Find(L"programs.search");
            Ui::Node* filter = page->Find(L"programs.filter");
            ASSERT_TRUE(search && filter);
            EXPECT_LE(InClient(w, *search).Right(), InClient(w, *filter).x + Slack) << at << ": the search box ends before the filter";
            EXPECT_GT(search->Bounds().w, 60) << at;

            // The page: the list above the action row, the row above the status bar.
            const Ui::RectF listAt = InClient(w, *list), uninstallAt = InClient(w, *uninstall);
            const Ui::RectF statusAt = InClient(w, *statusBar);
            EXPECT_GT(uninstallAt.h, 30) << at;
            EXPECT_LE(listAt.Bottom(), uninstallAt.y + Slack) << at << ": the list ends above the action row";
            EXPECT_LE(uninstallAt.Bottom(), statusAt.y + Slack) << at << ": the action row is above the status bar";
            EXPECT_NEAR(statusAt.h, 28, 0.5) << at << ": the status bar keeps its height";
            EXPECT_NEAR(statusAt.Bottom(), bottom, 1) << at << ": the status bar sits at the window's foot";

            // The side bar: the entries scroll above the two buttons, the build line under them.
            const Ui::RectF navigationAt = InClient(w, *navigation), themeAt = InClient(w, w.ThemeButton());
            const Ui::RectF languageAt = InClient(w, w.LanguageButton()), footerAt = InClient(w, *footer);
            EXPECT_LE(navigationAt.Bottom(), themeAt.y + Slack) << at << ": the entries end above the theme button";
            EXPECT_NEAR(themeAt.h, 32, 0.5) << at;
            EXPECT_NEAR(languageAt.h, 32, 0.5) << at;
            EXPECT_LE(themeAt.Bottom(), languageAt.y + Slack) << at;
            EXPECT_LE(languageAt.Bottom(), footerAt.y + Slack) << at << ": the build line is under the language button";
            EXPECT_GT(footerAt.h, 10) << at;
            EXPECT_LE(footerAt.Bottom(), bottom + Slack) << at << ": the build line is inside the window";
            const Fixture::ScreenPixels shot(w.Hwnd());
            (void)shot.SavePng(Fixture::ArtifactsFolder() + L"\\mainwin-sizes\\" + (language ? L"vi-" : L"en-") +
                               std::to_wstring(std::lround(96 * scale)) + L"-" + std::to_wstring(size.width) + L"x" +
                               std::to_wstring(size.height) + L".png");
            ExpectDiskUsageWhole(w, disk.Path(), size.width >= 960, at,
                                 std::wstring(language ? L"vi-" : L"en-") + std::to_wstring(std::lround(96 * scale)) + L"-" +
                                     std::to_wstring(size.width) + L"x" + std::to_wstring(size.height));
        }
        if (language == 0) {
            w.SwitchLanguage();
            PumpPending();
        }
    }
    EXPECT_TRUE(UiErrors().empty());
}

// The same at 125 %, the scale of many 1366 x 768 laptops.
TEST(ShellMainWindowAt125, TheProgramListKeepsItsNameColumnAndItsActionRow) {
    EXPECT_EQ(Fixture::RunSelfAtDpi(120, L"ShellMainWindow.TheProgramListKeepsItsNameColumnAndItsActionRowAtEverySize"),
              0u);
}

TEST_F(ShellMainWindow, TheKeyboardReachesAndOpensEveryPageInTheSidebarsOrder) {
    MainWindow& w = OpenMain();
    ::SetFocus(w.Entry(0).Hwnd());
    for (size_t step = 0; step < std::size(SidebarOrder); ++step) {
        const int page = SidebarOrder[step];
        HWND focused = ::GetFocus();
        ASSERT_EQ(focused, w.Entry(page).Hwnd()) << "step " << step;
        MSG enter{focused, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
        Ui::ProcessMessage(enter);
        PumpPending();
        EXPECT_EQ(w.CurrentPage(), page);
        EXPECT_EQ(w.Host().ShownIndex(), page);
        EXPECT_TRUE(w.Entry(page).Selected());
        EXPECT_TRUE(w.Host().IsRealized(page));
        MSG down{focused, WM_KEYDOWN, VK_DOWN, 0, 0, {}};
        Ui::ProcessMessage(down);
    }
    // Up goes back; Space works as Enter.
    ::SetFocus(w.Entry(PageIndex::About).Hwnd());
    MSG up{::GetFocus(), WM_KEYDOWN, VK_UP, 0, 0, {}};
    Ui::ProcessMessage(up);
    EXPECT_EQ(::GetFocus(), w.Entry(PageIndex::Settings).Hwnd());
    MSG space{::GetFocus(), WM_KEYDOWN, VK_SPACE, 0, 0, {}};
    Ui::ProcessMessage(space);
    PumpPending();
    EXPECT_EQ(w.CurrentPage(), PageIndex::Settings);
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(ShellMainWindow, ALanguageSwitchOnPage8RebuildsEverythingAndReturnsToPage8) {
    MainWindow& w = OpenMain();
    w.Navigate(PageIndex::WindowsOptimizer);
    std::weak_ptr<Ui::Page> old = w.Page(PageIndex::WindowsOptimizer).shared_from_this();
    w.LanguageButton().Click();
    PumpPending();
    EXPECT_TRUE(L::Vi);
    EXPECT_TRUE(Core::Settings::IsVietnamese);
    EXPECT_EQ(w.CurrentPage(), PageIndex::WindowsOptimizer);
    EXPECT_TRUE(w.Entry(PageIndex::WindowsOptimizer).Selected());
    EXPECT_FALSE(w.Entry(0).Selected());
    EXPECT_EQ(w.Entry(PageIndex::WindowsOptimizer).Label(), L"Tối ưu Windows");
    EXPECT_EQ(w.LanguageButton().Text(), L"English");
    EXPECT_EQ(w.ThemeButton().Text(), L"Sáng");
    // Screen readers hear what the two buttons do, not only what they are named after.
    EXPECT_EQ(w.LanguageButton().tooltip, L"Chuyển sang tiếng Anh");
    EXPECT_EQ(w.ThemeButton().tooltip, L"Chuyển sang giao diện sáng");
    // The side bar's version line and foot are in the language too.
    const auto sidebarText = [&](std::wstring_view id) {
        return dynamic_cast<Ui::TextNode&>(*w.Content().Root()->Find(id)).Text();
    };
    EXPECT_EQ(sidebarText(L"shell.version"), std::wstring(L"Phiên bản ") + MainWindow::Version);
    EXPECT_EQ(sidebarText(L"shell.sidebarFooter"), L"Windows x64 • bản dựng x64");
    EXPECT_TRUE(old.expired()) << "nothing keeps a replaced page";
    EXPECT_EQ(::GetFocus(), w.LanguageButton().Hwnd()) << "the keyboard user stays on the button";
    ASSERT_TRUE(Core::Settings::FinishSaving(std::chrono::minutes(1)));
    std::ifstream saved(Ui::AppTheme::SettingsFile.c_str());
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Language=vi"), std::string::npos) << text;

    w.LanguageButton().Click();
    PumpPending();
    EXPECT_FALSE(L::Vi);
    EXPECT_EQ(w.Entry(PageIndex::WindowsOptimizer).Label(), L"Windows optimizer");
    EXPECT_EQ(w.CurrentPage(), PageIndex::WindowsOptimizer);
    EXPECT_EQ(sidebarText(L"shell.version"), std::wstring(L"Version ") + MainWindow::Version);
    EXPECT_EQ(sidebarText(L"shell.sidebarFooter"), L"Windows x64 • x64 build");
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(ShellMainWindow, AfterThreeLanguageSwitchesAReloadReachesOnlyTheLivePages) {
    PageCounters& counters = counters_;
    MainWindow& w = OpenMain([&](int index, MainWindow& owner) -> std::shared_ptr<Ui::Page> {
        return std::make_shared<ListPage>(index, owner, counters);
    });
    EXPECT_EQ(counters.heard, PageCount) << "the first load";
    for (int i = 0; i < 3; ++i) {
        w.SwitchLanguage();
        PumpPending();
    }
    EXPECT_EQ(counters.destroyed, 3 * PageCount);
    counters.heard = 0;
    Ui::Task<> reload = AppState::ReloadAsync();
    PumpUntil(reload);
    EXPECT_EQ(counters.heard, PageCount) << "each live page's handler once, none of the replaced ones";
}

TEST_F(ShellMainWindow, APageReplacedOrAWindowClosedWhileItsWorkerRunsIsNotTouchedWhenTheWorkerEnds) {
    PageCounters& counters = counters_;
    MainWindow& w = OpenMain([&](int index, MainWindow& owner) -> std::shared_ptr<Ui::Page> {
        return std::make_shared<ListPage>(index, owner, counters);
    });
    auto& replaced = *w.PageAs<ListPage>(3);
    Ui::Fire(replaced.WorkAsync());
    w.SwitchLanguage();
    PumpPending();
    auto& closed = *w.PageAs<ListPage>(5);
    Ui::Fire(closed.WorkAsync());
    window_->Destroy();
    window_.reset();
    PumpPending();
    EXPECT_EQ(counters.destroyed, 2 * PageCount - 2) << "only the two pages whose work runs are alive";
    counters.releaseWorker = true;
    ASSERT_TRUE(PumpUntil([&] { return counters.destroyed == 2 * PageCount; }));
    EXPECT_EQ(counters.stoppedEarly, 2);
    EXPECT_EQ(counters.finished, 0);
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(ShellMainWindow, KeysAndDroppedFilesReachOnlyThePageOnScreenAndItHearsWhenItIsShownAndHidden) {
    PageCounters& counters = counters_;
    MainWindow& w = OpenMain([&](int index, MainWindow& owner) -> std::shared_ptr<Ui::Page> {
        return std::make_shared<ListPage>(index, owner, counters);
    });
    ListPage& programs = *w.PageAs<ListPage>(PageIndex::Programs);
    ListPage& disk = *w.PageAs<ListPage>(PageIndex::DiskUsage);
    disk.takesDrops = true;
    EXPECT_EQ(programs.shown, 1);
    w.Navigate(PageIndex::DiskUsage);
    EXPECT_EQ(programs.hidden, 1);
    EXPECT_EQ(disk.shown, 1);
    EXPECT_TRUE(disk.OnScreen());
    EXPECT_FALSE(programs.OnScreen());
    w.Navigate(PageIndex::DiskUsage);
    EXPECT_EQ(disk.shown, 2) << "shown again";
    EXPECT_EQ(disk.hidden, 0);

    ::SetFocus(w.Hwnd());
    EXPECT_TRUE(PressWindowKey(w.Hwnd(), VK_F11));
    EXPECT_TRUE(PressWindowKey(w.Hwnd(), VK_BACK));
    EXPECT_TRUE(PressWindowKey(w.Hwnd(), VK_RETURN));
    EXPECT_EQ(disk.keys, (std::vector<UINT>{VK_F11, VK_BACK, VK_RETURN}));
    EXPECT_TRUE(programs.keys.empty()) << "a hidden page hears no keys";
    loads_ = 0;
    EXPECT_TRUE(PressWindowKey(w.Hwnd(), VK_F5)) << "a key the page leaves goes to the window";
    EXPECT_TRUE(PumpUntil([&] { return loads_ == 1 && !AppState::Loading(); }));
    EXPECT_EQ(loads_, 1);

    // Drops are let in only while a page that takes them is on screen.
    EXPECT_NE(::GetWindowLongPtrW(w.Hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    Fixture::PostDrop(w.Hwnd(), {L"C:\\a.txt"});
    ASSERT_TRUE(PumpUntil([&] { return !disk.dropped.empty(); }));
    EXPECT_EQ(disk.dropped, std::vector<std::wstring>{L"C:\\a.txt"});
    w.Navigate(PageIndex::Programs);
    EXPECT_EQ(::GetWindowLongPtrW(w.Hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    Fixture::PostDrop(w.Hwnd(), {L"C:\\b.txt"});
    PumpPending();
    EXPECT_TRUE(programs.dropped.empty()) << "a page that takes no drops gets none";
    EXPECT_EQ(disk.dropped, std::vector<std::wstring>{L"C:\\a.txt"});
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(ShellMainWindow, DetachingAPageStopsItsStopTokenAndItsHostCallsDoNothingAfterwards) {
    PageCounters& counters = counters_;
    MainWindow& w = OpenMain([&](int index, MainWindow& owner) -> std::shared_ptr<Ui::Page> {
        return std::make_shared<ListPage>(index, owner, counters);
    });
    Ui::Fire(w.PageAs<ListPage>(PageIndex::Settings)->WaitForStopAsync());
    w.SwitchLanguage();
    PumpPending();
    ASSERT_TRUE(PumpUntil([&] { return counters.stoppedEarly == 1; }))
        << "the worker saw the stop, the coroutine found the page detached";
    EXPECT_TRUE(UiErrors().empty());
}

// Hover ends when the pointer leaves, whatever held the window meanwhile. A message box that
// closes under Wine holds the thread for two seconds while the pointer goes on over the side
// bar and clicks an entry; those moves and the click are handled only afterwards, when the
// pointer has left the entries they name (here: queued while the pointer is over the page).
// No entry stays lit as if the pointer were on it.
TEST_F(ShellMainWindow, SideBarEntriesReachedByMovesHandledLateDoNotStayHovered) {
    MainWindow& w = OpenMain();
    RECT window{};
    ::GetWindowRect(w.Hwnd(), &window);
    ASSERT_TRUE(::SetCursorPos((window.left + window.right) / 2 + 100, (window.top + window.bottom) / 2));
    const LPARAM inside = MAKELPARAM(5, 5);
    for (const int index : {PageIndex::StubbornFiles, PageIndex::BackupsAndLog, PageIndex::Settings})
        ::PostMessageW(w.Entry(index).Hwnd(), WM_MOUSEMOVE, 0, inside);
    HWND settings = w.Entry(PageIndex::Settings).Hwnd();
    ::PostMessageW(settings, WM_LBUTTONDOWN, MK_LBUTTON, inside);
    ::PostMessageW(settings, WM_LBUTTONUP, 0, inside);
    ::PostMessageW(settings, WM_MOUSEMOVE, 0, inside);
    const auto lit = [&] {
        std::vector<int> entries;
        for (int index = 0; index < PageCount; ++index)
            if (w.Entry(index).hover) entries.push_back(index);
        return entries;
    };
    EXPECT_TRUE(PumpUntil([&] { return w.Entry(PageIndex::Settings).Selected() && lit().empty(); }))
        << "still lit: " << testing::PrintToString(lit());
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(ShellMainWindow, TheThemeButtonRelabelsItselfAndRebuildsNothing) {
    MainWindow& w = OpenMain();
    Ui::Page* page = &w.Page(0);
    Ui::SidebarEntryNode* entry = &w.Entry(0);
    EXPECT_EQ(w.ThemeButton().Text(), L"Light");
    w.ThemeButton().Click();
    PumpPending();
    EXPECT_FALSE(Core::Settings::IsDark);
    EXPECT_EQ(w.ThemeButton().Text(), L"Dark");
    EXPECT_EQ(w.ThemeButton().tooltip, L"Switch to the dark theme");
    EXPECT_EQ(w.ThemeButton().Icon(), ShellIcons::Moon);
    EXPECT_EQ(&w.Page(0), page);
    EXPECT_EQ(&w.Entry(0), entry);
    // The page host's background follows the light palette.
    RECT host{};
    ::GetWindowRect(w.Hwnd(), &host);
    RECT client{};
    ::GetClientRect(w.Hwnd(), &client);
    POINT corner{client.right - 30, client.bottom - 60};
    ::ClientToScreen(w.Hwnd(), &corner);
    Fixture::ScreenPixels shot({corner.x, corner.y, corner.x + 10, corner.y + 10});
    EXPECT_EQ(shot.CountNear({0, 0, 10, 10}, Ui::LightPalette.Bg, 3).first, 100);
    w.ThemeButton().Click();
    EXPECT_TRUE(Core::Settings::IsDark);
    EXPECT_EQ(w.ThemeButton().Text(), L"Light");
}

// The theme and language buttons save the settings: a settings file that stops answering (on
// a network share) holds neither the window nor the switches, and gets the last choice once
// it answers.
TEST_F(ShellMainWindow, TheThemeAndLanguageButtonsNeverWaitForTheSettingsFile) {
    MainWindow& w = OpenMain();
    Fixture::Gate gate;
    Fixture::HeldSettingsFile file(gate);
    {
        Fixture::Watchdog watchdog(w.Hwnd(), gate);
        w.ThemeButton().Click();
        ASSERT_TRUE(PumpUntil([&] { return watchdog.Done(); }));
        EXPECT_TRUE(watchdog.Answered()) << "the window waited for the settings file";
    }
    EXPECT_FALSE(Core::Settings::IsDark);
    w.LanguageButton().Click();
    PumpPending();
    EXPECT_TRUE(L::Vi);
    EXPECT_EQ(w.ThemeButton().Text(), L"T\u1ed1i");
    gate.Open();
    EXPECT_TRUE(Core::Settings::FinishSaving(std::chrono::minutes(1)));
    const std::vector<std::string> written = file.Written();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_NE(written[0].find("Style=light\r\n"), std::string::npos) << written[0];
    EXPECT_NE(written[1].find("Language=vi\r\nStyle=light\r\n"), std::string::npos) << written[1];
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(ShellMainWindow, FocusModeMaximisesANormalWindowForTheTimeAndNavigateLeavesIt) {
    MainWindow& w = OpenMain();
    HWND entry = w.Entry(0).Hwnd();
    w.SetFocusMode(true);
    EXPECT_TRUE(PumpUntil([&] { return ::IsZoomed(w.Hwnd()) && !::IsWindowVisible(entry); }));
    EXPECT_TRUE(w.FocusMode());
    EXPECT_TRUE(::IsZoomed(w.Hwnd()));
    EXPECT_FALSE(::IsWindowVisible(entry));
    w.Navigate(7);
    EXPECT_TRUE(PumpUntil([&] { return !::IsZoomed(w.Hwnd()) && ::IsWindowVisible(entry); }));
    EXPECT_FALSE(w.FocusMode());
    EXPECT_FALSE(::IsZoomed(w.Hwnd()));
    EXPECT_TRUE(::IsWindowVisible(entry));

    ::ShowWindow(w.Hwnd(), SW_MAXIMIZE);
    w.SetFocusMode(true);
    w.SetFocusMode(false);
    PumpPending();
    EXPECT_TRUE(::IsZoomed(w.Hwnd())) << "a window maximised before stays maximised";
}

TEST_F(ShellMainWindow, F5ReloadsOnlyWhileTheWindowIsEnabled) {
    MainWindow& w = OpenMain();
    const int before = loads_;
    MSG f5{w.Entry(0).Hwnd(), WM_KEYDOWN, VK_F5, 0, 0, {}};
    EXPECT_TRUE(Ui::KeyRouter::PreTranslate(f5));
    ASSERT_TRUE(PumpUntil([&] { return loads_ == before + 1 && !AppState::Loading(); }));
    ::EnableWindow(w.Hwnd(), FALSE);  // a modal window above it
    EXPECT_FALSE(Ui::KeyRouter::PreTranslate(f5));
    ::EnableWindow(w.Hwnd(), TRUE);
    Fixture::PumpUntilWorkersIdle();  // a reload wrongly started has run by now
    EXPECT_EQ(loads_, before + 1);
}

TEST_F(ShellMainWindow, TheStatusBarShowsTheNewestLogEntryWithoutItsTimeStamp) {
    MainWindow& w = OpenMain();
    std::thread([] { Core::AppLog::Write(L"Scan finished"); }).join();
    ASSERT_TRUE(PumpUntil([&] { return w.StatusText() == L"Scan finished"; }));
    // Kept across a rebuild.
    w.SwitchLanguage();
    PumpPending();
    EXPECT_EQ(w.StatusText(), L"Scan finished");
}

TEST_F(ShellMainWindow, AfterItsOwnSafeModeRestartTheWindowOpensBundledAppsWithTheNotice) {
    Program::SafeModeRestored = true;
    std::vector<std::wstring> shown;
    Ui::Kit::AnswerHook = [&](const Ui::Kit::AskSpec& ask) -> std::optional<int> {
        shown.push_back(ask.title);
        return 0;
    };
    MainWindow& w = OpenMain();
    EXPECT_EQ(w.CurrentPage(), PageIndex::BundledApps);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], L"Safe Mode");
}

// The programs scripts/run installs (per machine and per user, Windows Installer and NSIS, each
// with its icon and size), so that pictures of the Installed programs page show real rows.
void InstallTryouts() {
    const std::wstring script = Fixture::BuiltFixture(L"install-tryouts.cmd");
    const auto run = Core::Processes::Run(Core::PathUtil::Combine(Core::PathUtil::System32(), L"cmd.exe"), L"/c " + script,
                                          Fixture::PatienceMs(2), false);  // several installers
    ASSERT_EQ(run.ExitCode, 0) << Core::Text::ToUtf8(run.Output);
}

// Every page in both themes and both languages; scripts/screenshots runs this at 96 and 144 DPI.
TEST_F(ShellMainWindow, Screenshots) {
    const char* scale = std::getenv("VANTOREL_SCREENSHOT_SCALE");
    const float factor = scale ? static_cast<float>(std::atof(scale)) : 1.0f;
    if (factor != 1.0f) Ui::Window::ScaleOverride = factor;
    ASSERT_NO_FATAL_FAILURE(InstallTryouts());
    AppState::Inventory = nullptr;  // the real list, with the programs just installed
    MainWindow& w = OpenMain();
    ASSERT_TRUE(PumpUntil([] {
        const AppState::Snapshot programs = AppState::Programs();
        return programs && programs->size() >= 4;
    }));
    const std::wstring folder = Fixture::ArtifactsFolder() + L"\\mainwin";
    const std::wstring dpi = factor == 1.0f ? L"96" : L"144";
    for (int language = 0; language < 2; ++language) {
        for (int dark = 1; dark >= 0; --dark) {
            if (Ui::AppTheme::IsDark() != (dark == 1)) w.ToggleTheme();
            for (const int page : SidebarOrder) {
                w.Navigate(page);
                PumpPending();
                RECT r{};
                ::GetWindowRect(w.Hwnd(), &r);
                Fixture::ScreenPixels shot(r);
                const std::wstring name = std::wstring(language ? L"vi" : L"en") + L"-" + (dark ? L"dark" : L"light") +
                                          L"-" + dpi + L"-page" + std::to_wstring(page) + L".png";
                EXPECT_TRUE(shot.SavePng(folder + L"\\" + name)) << "could not save " << testing::PrintToString(name);
            }
        }
        w.SwitchLanguage();
        PumpPending();
    }
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel
