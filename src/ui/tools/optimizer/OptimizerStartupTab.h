#pragma once
// The "Startup apps" tab of the Windows optimizer: what Windows starts at sign-in, listed by
// StartupManager and switched, opened and removed, each engine call on a worker under the
// tab's operation bar. The rules live in StartupModel; this view wires them to the search, the
// cards and their buttons. UI thread only.

#include <functional>
#include <string>
#include <vector>

#include "core/base/PathUtil.h"
#include "tools/startup/StartupManager.h"
#include "ui/kit/OperationBar.h"
#include "ui/pages/PagePart.h"
#include "ui/runtime/Task.h"
#include "ui/tools/optimizer/StartupModel.h"

namespace Vantorel::Ui {
class ButtonNode;
class CardListNode;
class EditNode;

class OptimizerStartupTab final : public PagePartOf<OptimizerStartupTab> {
public:
    explicit OptimizerStartupTab(Page& page);

    // ---- what the tab shows (tests read it) ----
    [[nodiscard]] const std::vector<Core::StartupEntry>& Entries() const { return entries_; }
    // The entries the cards show, by the search: indexes of Entries().
    [[nodiscard]] const std::vector<size_t>& ShownEntries() const { return shown_; }
    [[nodiscard]] CardListNode& Cards() const { return *cards_; }
    [[nodiscard]] EditNode& Search() const { return *search_; }
    [[nodiscard]] OperationBar& Bar() { return bar_; }

    // ---- what the page and the cards ask ----
    // The entries read again (the page's first showing, Reload, Refresh).
    [[nodiscard]] Task<> LoadAsync();
    // The entry at `index` of Entries(): switched to the other state, or removed.
    [[nodiscard]] Task<> ToggleAsync(size_t index);
    [[nodiscard]] Task<> RemoveAsync(size_t index);
    // The entry's program (or its Startup-folder file) selected in Explorer, when it exists.
    [[nodiscard]] Task<> ShowFileAsync(size_t index);
    // Whether a startup entry's file exists, asked on a worker: a file on a share that stops
    // answering must hold no window. Tests hold it where Wine cannot make a share hang.
    using FileTest = std::function<bool(const std::wstring& path)>;
    void SetFileTest(FileTest test) { fileTest_ = std::move(test); }

private:
    void Render();
    void Press(int card, int button);

    std::vector<Core::StartupEntry> entries_;  // changed only while bar_ is idle
    std::vector<StartupFacts> facts_;          // of entries_, same order
    std::vector<size_t> shown_;                // entries the cards show, by the search
    bool loaded_ = false;                      // a load has finished once
    OperationBar bar_;
    FileTest fileTest_ = &Core::PathUtil::FileExists;
    CardListNode* cards_ = nullptr;
    EditNode* search_ = nullptr;
    ButtonNode* reload_ = nullptr;
};

}  // namespace Vantorel::Ui
