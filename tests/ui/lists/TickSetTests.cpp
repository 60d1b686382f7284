#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/lists/TickSet.h"

namespace Vantorel::Ui {
namespace {

using Items = std::vector<size_t>;
using Ids = std::vector<std::wstring>;

TEST(TickSet, ReloadKeepsTicksByIdentityIgnoringCaseAndDropsTheVanished) {
    TickSet ticks;
    ticks.Load({L"a", L"b", L"c", L"d"});
    ticks.Set(0, true);
    ticks.Set(2, true);
    ticks.Set(3, true);
    ASSERT_EQ(ticks.Count(), 3u);

    // Reordered, "c" gone, "A" in another case, a new item, and "d" twice (a duplicate of a
    // ticked identity is the same thing to the user).
    ticks.Load({L"new", L"d", L"b", L"A", L"D"});
    EXPECT_EQ(ticks.Ticked(), (Items{1, 3, 4}));
    EXPECT_EQ(ticks.Count(), 3u);

    // A reload to nothing and back: the ticks went with the empty list.
    ticks.Load({});
    EXPECT_EQ(ticks.Count(), 0u);
    ticks.Load({L"a", L"d"});
    EXPECT_EQ(ticks.Count(), 0u);
}

TEST(TickSet, ResetStartsAListWithoutIdentitiesUnticked) {
    TickSet ticks;
    ticks.Load({L"a", L"b"});
    ticks.Set(1, true);
    ticks.Reset(3);
    EXPECT_EQ(ticks.Size(), 3u);
    EXPECT_EQ(ticks.Count(), 0u);
    EXPECT_TRUE(ticks.IdsOf({0, 1}).empty());
    EXPECT_FALSE(ticks.Find(L"b"));
    // A load after a reset has nothing to carry over.
    ticks.Set(0, true);
    ticks.Load({L"a"});
    EXPECT_EQ(ticks.Count(), 0u);
}

TEST(TickSet, SetCountsOnlyChangesAndRefusesItemsOutsideTheList) {
    TickSet ticks;
    ticks.Reset(2);
    EXPECT_TRUE(ticks.Set(1, true));
    EXPECT_FALSE(ticks.Set(1, true));
    EXPECT_EQ(ticks.Count(), 1u);
    ticks.Toggle(1);
    ticks.Toggle(0);
    EXPECT_EQ(ticks.Ticked(), (Items{0}));
    EXPECT_THROW(ticks.Set(2, true), std::out_of_range);
    ticks.Clear();
    EXPECT_EQ(ticks.Count(), 0u);
    EXPECT_FALSE(ticks.IsTicked(0));
}

TEST(TickSet, HeaderAndToggleAllWorkOnTheShownItemsOnly) {
    struct Case {
        const char* name;
        Items ticked;
        Items shown;
        TickState header;
        bool changes;
        Items after;  // ticked after a click on the header
    };
    const Case cases[] = {
        {"empty view", {1}, {}, TickState::Off, false, {1}},
        {"none of the view", {}, {0, 2}, TickState::Off, true, {0, 2}},
        {"some of the view", {2}, {0, 2}, TickState::Mixed, true, {0, 2}},
        {"all of the view", {0, 2}, {0, 2}, TickState::On, true, {}},
        {"hidden ticks stay when the view is unticked", {0, 1, 2}, {0, 2}, TickState::On, true, {1}},
        {"a hidden tick does not count for the header", {1}, {0, 2}, TickState::Off, true, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        TickSet ticks;
        ticks.Reset(3);
        for (size_t i : c.ticked) ticks.Set(i, true);
        EXPECT_EQ(ticks.Header(c.shown), c.header) << c.name;
        EXPECT_EQ(ticks.ToggleAll(c.shown), c.changes) << c.name;
        EXPECT_EQ(ticks.Ticked(), c.after) << c.name;
        EXPECT_EQ(ticks.Count(), c.after.size()) << c.name;
    }
}

TEST(TickSet, SpaceOnASelectionTicksAllOfItUnlessAllOfItIsTicked) {
    struct Case {
        Items ticked, selection, after;
    };
    const Case cases[] = {
        {{}, {0, 1}, {0, 1}},
        {{0}, {0, 1}, {0, 1}},
        {{0, 1}, {0, 1}, {}},
        {{0, 1, 2}, {1}, {0, 2}},
        {{2}, {}, {2}},
    };
    for (const Case& c : cases) {
        TickSet ticks;
        ticks.Reset(3);
        for (size_t i : c.ticked) ticks.Set(i, true);
        ticks.ToggleEach(c.selection);
        EXPECT_EQ(ticks.Ticked(), c.after) << testing::PrintToString(c.ticked) << testing::PrintToString(c.selection);
    }
}

TEST(TickSet, TargetsAreTheTickedInListOrderElseTheSelection) {
    TickSet ticks;
    ticks.Reset(4);
    EXPECT_EQ(ticks.Targets({3, 1}), (Items{3, 1})) << "no ticks: the selection as it is";
    EXPECT_TRUE(ticks.Targets({}).empty());
    ticks.Set(2, true);
    ticks.Set(0, true);
    EXPECT_EQ(ticks.Targets({3}), (Items{0, 2})) << "ticks win over the selection";
    EXPECT_EQ(ticks.Targets({}), (Items{0, 2}));
}

TEST(TickSet, ReselectsByIdentityAfterAReload) {
    TickSet ticks;
    ticks.Load({L"a", L"b", L"c"});
    const Ids selected = ticks.IdsOf({2, 0, 7});
    EXPECT_EQ(selected, (Ids{L"c", L"a"})) << "an item outside the list has no identity";
    ticks.Load({L"C", L"x", L"a", L"a"});
    EXPECT_EQ(ticks.Find(selected), (Items{0, 2})) << "the first item of a shared identity";
    EXPECT_EQ(ticks.Find(L"x"), 1u);
    EXPECT_FALSE(ticks.Find(L"b")) << "gone in the reload";
    EXPECT_FALSE(ticks.Find(L""));
}

}  // namespace
}  // namespace Vantorel::Ui
