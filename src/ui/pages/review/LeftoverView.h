#pragma once
// The review list of the uninstall wizard: a tab strip that filters the leftovers by kind (with
// their counts), group buttons that tick all, none or only the certain items of the current
// tab, and the list itself with a tick, the kind's icon and the reason on every row; a
// context menu and a double click open an item's location. The view changes nothing but the
// items' Selected flags, and raises SelectionChanged after each change so the wizard can
// count them.

#include <array>
#include <memory>
#include <vector>

#include "core/support/Event.h"
#include "core/uninstall/Leftover.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/PopupMenu.h"
#include "ui/controls/VirtualListNode.h"
#include "ui/hosts/TabStripNode.h"
#include "ui/layout/Panels.h"
#include "ui/pages/review/LeftoverModel.h"

namespace Vantorel::Ui {

class LeftoverView : public GridNode {
public:
    // The wizard's own list: it keeps its size; only the ticks change.
    explicit LeftoverView(std::shared_ptr<std::vector<Core::Leftover>> items);

    // After the user ticks or unticks a row, and after each group button.
    Core::Event<> SelectionChanged;

    [[nodiscard]] const LeftoverModel& Model() const noexcept { return model_; }
    [[nodiscard]] LeftoverTab Tab() const noexcept { return model_.Tab(); }
    // The items of the current tab, in list order.
    [[nodiscard]] std::vector<const Core::Leftover*> Visible() const;

    // Shows a tab: the strip marks it and the list is rebuilt from the items.
    void SelectTab(LeftoverTab tab);
    // Ticks the current tab's items by the group rule; the other tabs keep theirs.
    void SetAll(LeftoverGroup group);
    // Rebuilds every row from its item.
    void Fill();
    // Opens the location of the list's selected item; nothing when none is selected.
    void OpenSelected();

    // The controls, for the wizard's keyboard order and for tests.
    [[nodiscard]] TabStripNode& Tabs() const { return *tabs_; }
    [[nodiscard]] ButtonNode& GroupButton(LeftoverGroup group) const { return *groups_[static_cast<size_t>(group)]; }
    [[nodiscard]] VirtualListNode& List() const { return *list_; }

private:
    [[nodiscard]] static std::vector<LeftoverFacts> FactsOf(const std::vector<Core::Leftover>& items);
    std::unique_ptr<Node> BuildHeader();
    std::unique_ptr<Node> BuildList();
    // Copies the model's ticks to the wizard's items, then tells the listeners.
    void Changed();
    void OpenItem(size_t item) const;
    void ShowMenu(int row, POINT screen);

    std::shared_ptr<std::vector<Core::Leftover>> items_;
    LeftoverModel model_;
    TabStripNode* tabs_ = nullptr;
    std::array<ButtonNode*, 3> groups_{};
    VirtualListNode* list_ = nullptr;
    ContextMenu<size_t> menu_;  // acts on an index into the items
};

}  // namespace Vantorel::Ui
