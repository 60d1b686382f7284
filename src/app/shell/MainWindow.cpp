#include "app/shell/MainWindow.h"

#include <stdexcept>

#include "app/AppState.h"
#include "app/L.h"
#include "app/Program.h"
#include "app/shell/FitToScreen.h"
#include "app/shell/Pages.h"
#include "core/base/AppLog.h"
#include "core/shell/SafeMode.h"
#include "core/base/Settings.h"
#include "ui/controls/SidebarEntryNode.h"
#include "ui/graphics/AppTheme.h"
#include "ui/hosts/DeckNode.h"
#include "ui/hosts/ScrollNode.h"
#include "ui/hosts/Surface.h"
#include "ui/kit/Kit.h"
#include "ui/pages/PageTable.h"
#include "ui/runtime/Dispatcher.h"
#include "ui/windows/KeyRouter.h"

namespace Vantorel {
namespace {

using Ui::Key;
using Ui::Kit::Text;

constexpr Ui::Thick HostPadding{22, 18, 22, 14};
constexpr float FocusHostPadding = 8;

// A one-DIP line in the border colour (the side bar's right edge, the status bar's top).
Ui::NodePtr BorderLine(bool vertical) {
    auto line = std::make_unique<Ui::BoxNode>();
    line->fill = Ui::Ink::K(Key::Border);
    (vertical ? line->width : line->height) = 1;
    return line;
}

std::wstring_view ThemeIcon(bool dark) { return dark ? ShellIcons::Sun : ShellIcons::Moon; }
std::wstring ThemeLabel(bool dark) { return L::T(dark ? L"Light" : L"Dark"); }
// The label names the theme the button switches to; the screen reader hears what it does.
std::wstring ThemeTip(bool dark) { return L::T(dark ? L"Switch to the light theme" : L"Switch to the dark theme"); }

}  // namespace

std::shared_ptr<MainWindow> MainWindow::Make(PageFactory pages) {
    std::shared_ptr<MainWindow> window(new MainWindow(pages ? std::move(pages) : PageFactory(&MakePage)));
    Options options;
    options.title = std::wstring(L"Vantorel ") + Version + L" (x64)";
    options.width = Width;
    options.height = Height;
    options.minWidth = MinWidth;
    options.minHeight = MinHeight;
    window->Create(options);
    window->Build();
    window->Navigate(PageIndex::Programs);

    std::weak_ptr<MainWindow> weak = window;
    // Entries are written on any thread; the status bar changes on the UI thread only.
    window->logLines_ = Core::AppLog::Line().Subscribe([weak](const std::wstring& entry) {
        Ui::Kit::Ui([weak, entry] {
            if (auto self = weak.lock()) self->ShowLogLine(entry);
        });
    });
    window->keys_ = Ui::KeyRouter::Register(window->Hwnd(), [weak](const Ui::KeyPress& key) {
        auto self = weak.lock();
        return self && self->OnWindowKey(key);
    });
    return window;
}

MainWindow::MainWindow(PageFactory pages) : makePage_(std::move(pages)) {}

MainWindow::~MainWindow() {
    for (auto& page : pages_)
        if (page) page->Detach();
}

bool MainWindow::OnWindowKey(const Ui::KeyPress& key) {
    // The page on screen first: the others are not there to be asked.
    if (pages_[static_cast<size_t>(currentPage_)]->Key(key)) return true;
    if (key.vk != VK_F5 || key.ctrl || key.alt || key.shift) return false;
    Ui::Fire(AppState::ReloadAsync());
    return true;
}

void MainWindow::OnFilesDropped(std::vector<std::wstring> paths) {
    pages_[static_cast<size_t>(currentPage_)]->FilesDropped(std::move(paths));
}

std::weak_ptr<MainWindow> MainWindow::Weak() { return std::static_pointer_cast<MainWindow>(shared_from_this()); }

Ui::Task<> MainWindow::Open() {
    auto self = std::static_pointer_cast<MainWindow>(shared_from_this());
    FitToScreen();
    Show();
    co_await AppState::ReloadAsync();
    if (!IsOpen()) co_return;
    const SafeModeStart start = SafeModeStartFor(Program::SafeModeRestored, Core::SafeMode::IsSafeModeBoot());
    if (start.showBundledApps) Navigate(PageIndex::BundledApps);
    if (start.showNotice) {
        [[maybe_unused]] const int answer = co_await Ui::Kit::Info(
            Hwnd(), L::T(L"Safe Mode"),
            L::T(L"Windows started in Safe Mode for removing protected security software. Normal boot is already "
                 L"restored for the next restart. Scan, remove, then restart."));
    }
}

void MainWindow::Build() {
    std::array<std::shared_ptr<Ui::Page>, PageCount> pages;
    for (int i = 0; i < PageCount; ++i) pages[static_cast<size_t>(i)] = makePage_(i, *this);
    // The replaced pages hear no more events; work they still run keeps them alive and stops.
    for (auto& old : pages_)
        if (old) old->Detach();
    pages_ = std::move(pages);

    auto deck = std::make_unique<Ui::DeckNode>();
    for (int i = 0; i < PageCount; ++i) {
        // A screen reader says which page the focus landed in: its surface is named as the
        // side bar names it, unless the page calls itself something else.
        const std::shared_ptr<Ui::Node>& view = pages_[static_cast<size_t>(i)]->View();
        if (view->accessibleName.empty()) view->accessibleName = L::T(PageSlots()[static_cast<size_t>(i)].label);
        deck->Add(view);
    }
    deck_ = deck.get();
    auto host = std::make_unique<Ui::BoxNode>();
    host->padding = HostPadding;
    host->Add(std::move(deck));
    host_ = host.get();
    auto root = Ui::Kit::Cols(L"Auto,*", BuildSidebar(), Ui::Kit::Rows(L"*,Auto", std::move(host), BuildStatusBar()));
    Content().SetRoot(std::move(root));
}

Ui::NodePtr MainWindow::BuildSidebar() {
    auto version = Text(VersionLine(Version), 11.5, 400, Key::SubText, false);
    version->id = L"shell.version";
    auto names = Ui::Kit::V(0, Text(L"Vantorel", 14, 700, Key::Text, false), std::move(version));
    names->margin = Ui::Thick(10, 0, 0, 0);
    auto brand = Ui::Kit::Cols(L"Auto,*", Ui::Kit::Logo(40), std::move(names));
    brand->margin = Ui::Thick(6, 4, 6, 18);

    const std::weak_ptr<MainWindow> weak = Weak();
    const bool dark = Ui::AppTheme::IsDark();
    auto theme = Ui::Kit::Btn(ThemeLabel(dark).c_str(), ThemeIcon(dark), Ui::BtnClass::Ghost, [weak] {
        if (auto self = weak.lock()) self->ToggleTheme();
    }, 32);
    auto language = Ui::Kit::Btn(L::Vi ? L"English" : L"Tiếng Việt", ShellIcons::Translate, Ui::BtnClass::Ghost, [weak] {
        if (auto self = weak.lock()) self->SwitchLanguage();
    }, 32);
    theme->contentAlign = language->contentAlign = Ui::Align::Start;
    theme->tooltip = ThemeTip(dark);
    language->tooltip = L::T(L::Vi ? L"Switch to English" : L"Switch to Vietnamese");
    themeButton_ = theme.get();
    languageButton_ = language.get();
    auto footer = Text(SidebarFooter(Core::SafeMode::IsSafeModeBoot()), 11, 400, Key::SubText, false);
    footer->margin = Ui::Thick(10, 6, 0, 0);
    footer->id = L"shell.sidebarFooter";
    auto bottom = Ui::Kit::V(2, std::move(theme), std::move(language), std::move(footer));

    // The entries scroll on a surface of their own, which a screen reader names by its root.
    Ui::NodePtr entries = BuildNavigation();
    entries->accessibleName = L::T(L"Navigation");
    auto navigation = std::make_unique<Ui::ScrollNode>(std::move(entries));
    navigation->id = L"shell.navigation";
    auto panel = std::make_unique<Ui::BoxNode>();
    panel->fill = Ui::Ink::K(Key::Sidebar);
    panel->padding = Ui::Thick(12, 16, 12, 12);
    panel->Add(Ui::Kit::Rows(L"Auto,*,Auto", std::move(brand), std::move(navigation), std::move(bottom)));
    auto sidebar = Ui::Kit::Cols(L"*,Auto", std::move(panel), BorderLine(true));
    sidebar->width = 236;
    sidebar_ = sidebar.get();
    return sidebar;
}

Ui::NodePtr MainWindow::BuildNavigation() {
    const std::weak_ptr<MainWindow> weak = Weak();
    auto list = Ui::Kit::V(2);
    for (const SidebarGroup& group : SidebarGroups()) {
        auto caption = Text(L::T(group.caption), 10.5, 600, Key::SubText, false);
        caption->margin = Ui::Thick(10, 12, 0, 4);
        list->Add(std::move(caption));
        for (const int index : group.pages) {
            const PageSlot& slot = PageSlots()[static_cast<size_t>(index)];
            auto entry = std::make_unique<Ui::SidebarEntryNode>(std::wstring(slot.icon), L::T(slot.label));
            entry->onActivate = [weak, index] {
                if (auto self = weak.lock()) self->Navigate(index);
            };
            entries_[static_cast<size_t>(index)] = entry.get();
            list->Add(std::move(entry));
        }
    }
    return list;
}

Ui::NodePtr MainWindow::BuildStatusBar() {
    auto text = Text(status_, 12, 400, Key::SubText, false);
    text->id = L"shell.status";
    statusText_ = text.get();
    auto bar = std::make_unique<Ui::BoxNode>();
    bar->fill = Ui::Ink::K(Key::Sidebar);
    bar->padding = Ui::Thick(16, 0, 16, 0);
    bar->height = 27;
    bar->Add(std::move(text));
    auto statusBar = Ui::Kit::Rows(L"Auto,Auto", BorderLine(false), std::move(bar));
    statusBar->id = L"shell.statusBar";
    statusBar_ = statusBar.get();
    return statusBar;
}

void MainWindow::ShowLogLine(const std::wstring& entry) { ShowStatus(StatusTextOf(entry)); }

void MainWindow::ShowStatus(const std::wstring& text) {
    status_ = text;
    statusText_->SetText(status_);
}

void MainWindow::Navigate(int index) {
    if (index < 0 || index >= PageCount) throw std::out_of_range("No page at this index.");
    SetFocusMode(false);
    Ui::Page& page = *pages_[static_cast<size_t>(index)];
    if (index != currentPage_) pages_[static_cast<size_t>(currentPage_)]->Hidden();
    currentPage_ = index;
    for (size_t i = 0; i < entries_.size(); ++i) entries_[i]->SetSelected(static_cast<int>(i) == index);
    deck_->Show(index);
    // Drops reach the window only while the page on screen takes them.
    if (page.WantsDroppedFiles())
        AcceptDroppedFiles([weak = Weak()](std::vector<std::wstring> paths) {
            if (auto self = weak.lock()) self->OnFilesDropped(std::move(paths));
        });
    else
        AcceptDroppedFiles(nullptr);
    page.Shown();
}

WindowState MainWindow::State() const {
    if (::IsIconic(Hwnd())) return WindowState::Minimized;
    if (::IsZoomed(Hwnd())) return WindowState::Maximized;
    return WindowState::Normal;
}

void MainWindow::SetFocusMode(bool on) {
    if (on == focusMode_.On()) return;
    const std::optional<WindowState> change = focusMode_.Set(on, State());
    sidebar_->SetVisible(!on);
    statusBar_->SetVisible(!on);
    host_->padding = on ? Ui::Thick(FocusHostPadding) : HostPadding;
    host_->InvalidateLayout();
    if (change) ::ShowWindow(Hwnd(), *change == WindowState::Maximized ? SW_MAXIMIZE : SW_RESTORE);
}

void MainWindow::FitToScreen() noexcept {
    try {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        if (!::GetMonitorInfoW(::MonitorFromWindow(Hwnd(), MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
        RECT outer{}, client{};
        if (!::GetWindowRect(Hwnd(), &outer) || !::GetClientRect(Hwnd(), &client)) return;
        const float scale = Scale();
        FitRequest request;
        request.width = static_cast<float>(client.right) / scale;
        request.height = static_cast<float>(client.bottom) / scale;
        request.minWidth = MinWidth;
        request.minHeight = MinHeight;
        // The real frame at this DPI, not an estimate: the client area comes out as computed.
        request.frameWidth = static_cast<float>((outer.right - outer.left) - client.right) / scale;
        request.frameHeight = static_cast<float>((outer.bottom - outer.top) - client.bottom) / scale;
        request.scale = scale;
        request.normalState = State() == WindowState::Normal;
        const RECT& work = monitor.rcWork;
        request.work = {work.left, work.top, work.right - work.left, work.bottom - work.top};
        const std::optional<WindowFit> fit = Vantorel::FitToScreen(request);
        if (!fit) return;
        SetMinClientSize(fit->minWidth, fit->minHeight);
        ::SetWindowPos(Hwnd(), nullptr, fit->x, fit->y, fit->outerWidth, fit->outerHeight,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    } catch (...) {
        // The window keeps its size and place.
    }
}

void MainWindow::ToggleTheme() {
    Ui::AppTheme::SetDark(!Ui::AppTheme::IsDark());
    const bool dark = Ui::AppTheme::IsDark();
    themeButton_->SetText(ThemeLabel(dark));
    themeButton_->tooltip = ThemeTip(dark);
    themeButton_->SetIcon(std::wstring(ThemeIcon(dark)));
}

void MainWindow::SwitchLanguage() {
    // Posted: the button that asked is part of the tree the rebuild replaces.
    Ui::Dispatcher::Post([weak = Weak()] {
        auto self = weak.lock();
        if (!self || !self->IsOpen()) return;
        L::Vi = !L::Vi;
        Core::Settings::IsVietnamese = L::Vi.load();
        Ui::AppTheme::SaveSettings();
        const int page = self->currentPage_;
        self->Build();
        self->Navigate(page);
        if (HWND button = self->languageButton_->Hwnd()) ::SetFocus(button);
    });
}

Ui::Page& MainWindow::Page(int index) const { return *pages_.at(static_cast<size_t>(index)); }

Ui::SidebarEntryNode& MainWindow::Entry(int index) const { return *entries_.at(static_cast<size_t>(index)); }

}  // namespace Vantorel
