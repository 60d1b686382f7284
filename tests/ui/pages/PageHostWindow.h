#pragma once
// A window that hosts one page for a page's own window suite, without the main window: it
// shows the page's tree and records what the page asks of its host.

#include <memory>
#include <string>
#include <vector>

#include "ui/hosts/DeckNode.h"
#include "ui/hosts/Surface.h"
#include "ui/pages/Page.h"
#include "ui/windows/Window.h"

namespace Vantorel::Fixture {

class PageHostWindow final : public Ui::Window, public Ui::PageHost {
public:
    // Created hidden; Show() it after Host().
    [[nodiscard]] static std::shared_ptr<PageHostWindow> Make(float width = 900, float height = 600) {
        auto window = std::make_shared<PageHostWindow>();
        Options options;
        options.title = L"Page test";
        options.width = width;
        options.height = height;
        window->Create(options);
        return window;
    }
    // Shows the page's tree and tells the page it is on screen.
    void Host(const std::shared_ptr<Ui::Page>& page) {
        page_ = page;
        auto deck = std::make_unique<Ui::DeckNode>();  // shares the tree, as the main window's host does
        deck->Add(page->View());
        Content().SetRoot(std::move(deck));
        page->Shown();
    }

    Ui::Window& PageWindow() override { return *this; }
    void Navigate(int index) override { navigated.push_back(index); }
    void SetFocusMode(bool on) override { focusModes.push_back(on); }
    void ShowStatus(const std::wstring& text) override { statuses.push_back(text); }

    std::vector<int> navigated;
    std::vector<bool> focusModes;
    std::vector<std::wstring> statuses;

private:
    std::shared_ptr<Ui::Page> page_;
};

}  // namespace Vantorel::Fixture
