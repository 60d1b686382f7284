// The binding of an owner-data list's row callbacks to a model's view, asked as the list
// asks (by row), without a window: every answer is for the item the row shows, rows outside
// the view answer nothing, and a tick lands on the item and is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/lists/ListBinding.h"
#include "ui/lists/ListPage.h"
#include "ui/kit/Kit.h"

namespace Vantorel::Ui {
namespace {

TEST(ListBinding, RowsAnswerForTheItemTheyShow) {
    const std::vector<std::wstring> names{L"Alpha", L"Beta", L"Gamma", L"Delta"};
    std::vector<size_t> shown{3, 1};  // a filtered, sorted view
    TickSet ticks;
    ticks.Reset(names.size());
    int changed = 0;
    std::vector<size_t> activated, painted;
    VirtualListNode list;
    ListBinding::Bind(list, {
        .shown = [&]() -> const std::vector<size_t>& { return shown; },
        .paint = [&](Painter&, size_t item, RowState, const RectF&) { painted.push_back(item); },
        .name = [&](size_t item) { return names[item]; },
        .spoken = [&](size_t item) { return names[item] + L", spoken"; },
        .ticks = &ticks,
        .onTicksChanged = [&] { ++changed; },
        .onActivate = [&](size_t item) { activated.push_back(item); },
    });
    EXPECT_EQ(list.rowText(0), L"Delta");
    EXPECT_EQ(list.rowSpokenText(1), L"Beta, spoken");
    EXPECT_FALSE(list.rowTip) << "no tip given: the list shows none";
    EXPECT_EQ(list.rowText(2), L"") << "outside the view";
    EXPECT_EQ(list.rowText(-1), L"");

    list.onToggleCheck(1);
    EXPECT_TRUE(ticks.IsTicked(1)) << "the item the row shows";
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(list.rowChecked(1));
    EXPECT_FALSE(list.rowChecked(0));
    list.onToggleCheck(5);
    EXPECT_EQ(changed, 1) << "a row outside the view ticks nothing";

    shown = {1, 2};  // a new view: the same rows now show other items
    EXPECT_EQ(list.rowText(0), L"Beta");
    EXPECT_TRUE(list.rowChecked(0)) << "the tick stayed on its item";
    list.onActivate(1);
    list.onActivate(7);
    EXPECT_EQ(activated, std::vector<size_t>{2});
}

TEST(ListBinding, RowsAndItemsConvertThroughTheView) {
    const std::vector<size_t> shown{4, 0, 2};
    EXPECT_EQ(ListBinding::ItemAt(shown, 2), 2u);
    EXPECT_FALSE(ListBinding::ItemAt(shown, 3));
    EXPECT_EQ(ListBinding::ItemsAt(shown, {2, 9, 0, -1}), (std::vector<size_t>{2, 4}));
    EXPECT_EQ(ListBinding::RowsOf(shown, {0, 3, 4}), (std::vector<int>{1, 0})) << "item 3 is not shown";
    EXPECT_TRUE(ListBinding::RowsOf({}, {1}).empty());
}

TEST(ListPageScaffold, LaysOutTheSharedFrameAndNeedsAList) {
    auto root = ListPage::Build({.header = Kit::Text(L"Title", 20, 600, Key::Text, false),
                                 .filters = Kit::Text(L"Filters", 13, 400, Key::Text, false),
                                 .columns = Kit::Text(L"Name", 11.5, 400, Key::SubText, false),
                                 .list = std::make_unique<VirtualListNode>(),
                                 .side = nullptr,
                                 .actions = Kit::Text(L"3 shown", 12.5, 400, Key::SubText, false)});
    ASSERT_EQ(root->Children().size(), 4u) << "header, filters, the list card and the action row";
    EXPECT_EQ(root->Children()[1]->margin.b, 12) << "the filter row keeps its distance from the list";
    EXPECT_EQ(root->Children()[2]->row, 2);
    EXPECT_THROW((void)ListPage::Build({}), std::invalid_argument);
}

}  // namespace
}  // namespace Vantorel::Ui
