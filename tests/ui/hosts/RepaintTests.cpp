// A re-layout that moves child windows leaves the screen as a full repaint draws it: no
// fragment of a control at its old place, none of a neighbour inside a control that moved.
// Each case lays a tree out, changes it so that the layout moves windows, and compares what
// the window shows with what it shows after everything was painted anew.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/Pump.h"
#include "ui/Screenshot.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/VirtualListNode.h"
#include "ui/hosts/ScrollNode.h"
#include "ui/hosts/SurfaceClass.h"
#include "ui/kit/KitFixture.h"

namespace Vantorel::Ui {
namespace {

using Fixture::PumpPending;

class HostRepaint : public Fixture::KitWindowFixture {
protected:
    // How many pixels of the window differ from a full repaint of it; both pictures are
    // kept as artefacts when any does.
    static int StalePixels(HWND window, const std::wstring& name) {
        PumpPending();  // the layout that moves the windows, and the paints it asks for
        const Fixture::ScreenPixels shown(window);
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpPending();
        const Fixture::ScreenPixels fresh(window);
        if (shown.Width() != fresh.Width() || shown.Height() != fresh.Height()) return -1;
        int stale = 0;
        for (int y = 0; y < shown.Height(); ++y) {
            for (int x = 0; x < shown.Width(); ++x) {
                const Rgba a = shown.At(x, y), b = fresh.At(x, y);
                if (a.r != b.r || a.g != b.g || a.b != b.b) ++stale;
            }
        }
        if (stale > 0) {
            const std::wstring folder = Fixture::ArtifactsFolder() + L"\\repaint\\";
            (void)shown.SavePng(folder + name + L"-shown.png");
            (void)fresh.SavePng(folder + name + L"-fresh.png");
        }
        return stale;
    }
};

// An action bar as the pages have it: a status text, then buttons on the right, the last of
// which comes and goes (a Stop button while work runs); a label that changes length.
TEST_F(HostRepaint, ButtonsThatMoveAlongABarShowNoFragmentOfTheirNeighbours) {
    auto scan = Kit::Btn(L"Scan sizes", L"", BtnClass::Default, nullptr, 36);
    scan->margin = Thick(8, 0, 8, 0);
    auto clean = Kit::Btn(L"Clean selected", L"", BtnClass::Accent, nullptr, 36);
    auto stop = Kit::Btn(L"Stop", L"", BtnClass::Danger, nullptr, 36);
    stop->margin = Thick(8, 0, 0, 0);
    ButtonNode* cleanNode = clean.get();
    Node* stopNode = stop.get();
    auto bar = Kit::Cols(L"*,Auto,Auto,Auto", Kit::Text(L"3 items", 13, 400, Key::SubText, false), std::move(scan),
                         std::move(clean), std::move(stop));
    bar->va = Align::End;
    bar->margin = Thick(16);
    auto window = Open(std::move(bar), 640, 120);

    const std::pair<const wchar_t*, std::function<void()>> changes[] = {
        {L"stop-hidden", [&] { stopNode->SetVisible(false); }},
        {L"stop-shown", [&] { stopNode->SetVisible(true); }},
        {L"label-shorter", [&] { cleanNode->SetText(L"Clean (12)"); }},
        {L"label-longer-stop-hidden",
         [&] {
             cleanNode->SetText(L"Clean selected items");
             stopNode->SetVisible(false);
         }},
    };
    for (const auto& [name, change] : changes) {
        change();
        EXPECT_EQ(StalePixels(window->Hwnd(), name), 0) << testing::PrintToString(std::wstring(name));
    }
    EXPECT_TRUE(UiErrors().empty());
}

// A list under a header row with a check box, and a nested surface (a scroll viewer with
// controls of its own) below: when the window is resized or the text above grows, they move
// over each other's old places.
TEST_F(HostRepaint, AResizedOrReflowedPageShowsNoFragmentOfAMovedCheckBox) {
    auto intro = Kit::Text(L"Programs", 13, 400, Key::Text, true);
    TextNode* introNode = static_cast<TextNode*>(intro.get());
    auto check = std::make_unique<CheckNode>(L"");
    check->ha = Align::Start;
    auto list = std::make_unique<VirtualListNode>();
    list->SetCount(40);
    auto details = std::make_unique<ScrollNode>(
        Kit::H(8, std::make_unique<CheckNode>(L"Show updates"), Kit::Btn(L"Details", L"", BtnClass::Default, nullptr, 30)));
    details->maxH = 40;
    auto tail = Kit::Btn(L"Uninstall", L"", BtnClass::Accent, nullptr, 34);
    tail->ha = Align::End;
    auto root = Kit::Rows(L"Auto,Auto,*,Auto,Auto", std::move(intro), std::move(check), std::move(list),
                          std::move(details), std::move(tail));
    root->margin = Thick(12);
    auto window = Open(std::move(root), 420, 320);

    const std::pair<const wchar_t*, std::function<void()>> changes[] = {
        {L"text-grows",
         [&] {
             introNode->SetText(L"Programs installed for every user and for you, with the leftovers their own "
                                L"uninstallers leave behind, listed here");
         }},
        {L"text-shrinks", [&] { introNode->SetText(L"Programs"); }},
        {L"window-shorter",
         [&] { ::SetWindowPos(window->Hwnd(), nullptr, 0, 0, 430, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); }},
        {L"window-taller",
         [&] { ::SetWindowPos(window->Hwnd(), nullptr, 0, 0, 500, 420, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        EXPECT_EQ(StalePixels(window->Hwnd(), name), 0) << testing::PrintToString(std::wstring(name));
    }
    EXPECT_TRUE(UiErrors().empty());
}

// A line of text that changes while work runs (a scan's counts, four times a second) repaints
// its line, not the page around it: once the layout pass it asked for has run, only the line
// waits to be painted, and the window then shows what a full repaint shows.
TEST_F(HostRepaint, AChangedLineOfTextRepaintsItsLineAlone) {
    auto status = Kit::Text(L"Scanning... 10 files, 2 folders", 12.5, 400, Key::SubText, false);
    TextNode* statusNode = static_cast<TextNode*>(status.get());
    auto card = Kit::Card(Kit::Text(L"Largest items", 13, 600, Key::Text, false), 14);
    auto root = Kit::Rows(L"*,Auto", std::move(card), std::move(status));
    root->margin = Thick(12);
    auto window = Open(std::move(root), 480, 300);
    Surface& surface = window->Content();

    statusNode->SetText(L"Scanning... 2,000 files, 250 folders");
    MSG message{};
    while (::PeekMessageW(&message, surface.Hwnd(), SurfaceLayoutMessage, SurfaceLayoutMessage, PM_REMOVE))
        ::DispatchMessageW(&message);
    RECT waiting{}, line = surface.ToClient(statusNode->Bounds());
    ::InflateRect(&line, 2, 2);
    ASSERT_TRUE(::GetUpdateRect(surface.Hwnd(), &waiting, FALSE));
    EXPECT_TRUE(waiting.left >= line.left && waiting.top >= line.top && waiting.right <= line.right &&
                waiting.bottom <= line.bottom)
        << "to paint: " << waiting.left << "," << waiting.top << " to " << waiting.right << "," << waiting.bottom;
    EXPECT_EQ(StalePixels(window->Hwnd(), L"status-line"), 0);
    EXPECT_TRUE(UiErrors().empty());
}

// A strip repainted inside a large rounded card (a progress bar's frames) shows the card as a
// full repaint does: its plain fill inside, its border and corners where the strip reaches them.
TEST_F(HostRepaint, AStripRepaintedInsideARoundedCardMatchesAFullRepaint) {
    auto card = Kit::Card(Kit::Text(L"Scanning C:\\Users", 13, 400, Key::Text, false), 14);
    card->margin = Thick(16);
    auto window = Open(std::move(card), 480, 300);
    const std::pair<const wchar_t*, RECT> strips[] = {
        {L"strip-inside", {60, 120, 400, 130}},   {L"strip-across-the-border", {4, 150, 476, 160}},
        {L"strip-at-a-corner", {0, 0, 60, 40}},   {L"strip-along-the-top", {20, 14, 460, 24}},
        {L"strip-in-the-corner-arc", {17, 17, 30, 30}},
    };
    for (const auto& [name, strip] : strips) {
        ::RedrawWindow(window->Hwnd(), &strip, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_EQ(StalePixels(window->Hwnd(), name), 0) << testing::PrintToString(std::wstring(name));
    }
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
