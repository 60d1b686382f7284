#pragma once
// The program's top-level window: a side bar listing the ten pages under two captions, the
// page host that shows one page at a time, and a status bar with the newest line of the
// activity log. It owns the pages and is the owner of their dialogs. It carries the theme and
// language buttons, full-screen mode for the disk charts and the F5 reload; when it first
// opens it fits itself to the screen, loads the program list and answers a Safe Mode start.
// Closing it ends the program. UI thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/ShellRules.h"
#include "core/support/Event.h"
#include "ui/pages/Page.h"
#include "ui/runtime/Task.h"
#include "ui/windows/Window.h"

namespace Vantorel {

namespace Ui {
class BoxNode;
class ButtonNode;
class DeckNode;
class SidebarEntryNode;
class TextNode;
}  // namespace Ui

class MainWindow final : public Ui::Window, public Ui::PageHost {
public:
    // Shown in the title, the side bar and the Settings and About pages.
    static constexpr const wchar_t* Version = L"1.0.0.0";
    static constexpr float Width = 1240, Height = 800, MinWidth = 960, MinHeight = 600;

    using PageFactory = std::function<std::shared_ptr<Ui::Page>(int index, MainWindow& owner)>;

    // Creates the window, hidden, with its pages built and page 0 in the host. pages: the
    // program's pages unless a test gives others.
    [[nodiscard]] static std::shared_ptr<MainWindow> Make(PageFactory pages = {});
    ~MainWindow() override;

    // Fits the window to its screen, shows it and starts the first load of the program list;
    // after that load, a Safe Mode start moves to the Bundled apps page. The task finishes
    // when all that is done (tests await it).
    [[nodiscard]] Ui::Task<> Open();

    // Leaves full-screen mode and shows page `index` (0-9): the page shown before hears
    // OnHidden, the page OnShown; window keys and dropped files go to the page on screen.
    void Navigate(int index) override;
    // Full-screen mode: side bar and status bar hidden; a normal window is maximised meanwhile.
    void SetFocusMode(bool on) override;
    // The status bar's text until the next log line.
    void ShowStatus(const std::wstring& text) override;
    [[nodiscard]] Ui::Window& PageWindow() override { return *this; }
    // Switches between the dark and light theme: the button is relabelled, nothing is rebuilt.
    void ToggleTheme();
    // Switches the language, saves it, builds all ten pages anew and shows the same page again.
    // The old pages are detached. Runs after the handler that asked for it has returned.
    void SwitchLanguage();

    [[nodiscard]] int CurrentPage() const noexcept { return currentPage_; }
    [[nodiscard]] bool FocusMode() const noexcept { return focusMode_.On(); }
    [[nodiscard]] Ui::Page& Page(int index) const;
    // The page at `index` as its own type; null when it is another (tests).
    template <class P>
    [[nodiscard]] P* PageAs(int index) const {
        return dynamic_cast<P*>(&Page(index));
    }
    [[nodiscard]] Ui::SidebarEntryNode& Entry(int index) const;
    [[nodiscard]] const std::wstring& StatusText() const noexcept { return status_; }
    [[nodiscard]] Ui::ButtonNode& ThemeButton() const { return *themeButton_; }
    [[nodiscard]] Ui::ButtonNode& LanguageButton() const { return *languageButton_; }
    [[nodiscard]] Ui::DeckNode& Host() const { return *deck_; }

private:
    explicit MainWindow(PageFactory pages);
    void Build();
    [[nodiscard]] Ui::NodePtr BuildSidebar();
    [[nodiscard]] Ui::NodePtr BuildNavigation();
    [[nodiscard]] Ui::NodePtr BuildStatusBar();
    void ShowLogLine(const std::wstring& entry);
    [[nodiscard]] bool OnWindowKey(const Ui::KeyPress& key);
    void OnFilesDropped(std::vector<std::wstring> paths);
    void FitToScreen() noexcept;
    [[nodiscard]] WindowState State() const;
    [[nodiscard]] std::weak_ptr<MainWindow> Weak();

    PageFactory makePage_;
    std::array<std::shared_ptr<Ui::Page>, 10> pages_;
    std::array<Ui::SidebarEntryNode*, 10> entries_{};
    Ui::DeckNode* deck_ = nullptr;
    Ui::BoxNode* host_ = nullptr;
    Ui::Node* sidebar_ = nullptr;
    Ui::Node* statusBar_ = nullptr;
    Ui::TextNode* statusText_ = nullptr;
    Ui::ButtonNode* themeButton_ = nullptr;
    Ui::ButtonNode* languageButton_ = nullptr;
    std::wstring status_;
    int currentPage_ = 0;
    FocusModeRule focusMode_;
    Core::Subscription logLines_, keys_;
};

}  // namespace Vantorel
