#pragma once
// The frame every list page shares, top to bottom: the page header, a filter row (search,
// combo boxes), the list card (its column header over the list) with an optional side
// panel beside it (details), and the action row (a count on the left, the buttons). A page
// builds its parts and this lays them out alike on every page.
//
//   auto root = ListPage::Build({.header = Kit::PageHeader(...), .filters = std::move(searchRow),
//                                .columns = std::move(listHeader), .list = std::move(list),
//                                .actions = std::move(actionRow)});

#include "ui/layout/Node.h"

namespace Vantorel::Ui {

struct ListPage {
    NodePtr header, filters, columns, list, side, actions;
    // Where the page runs short of width, the list keeps `listMin` and a side panel of a
    // set width narrows for it down to `sideMin` (the list's columns then give way in turn).
    // Where even `listFloor` (the list with those columns gone) no longer fits beside the
    // narrowest side panel, the side panel folds away and the list takes the whole width:
    // on a small screen the columns users read come before the details.
    float listMin = 0, sideMin = 0, listFloor = 0;

    // Any part may be empty but the list.
    [[nodiscard]] static NodePtr Build(ListPage parts);
};

}  // namespace Vantorel::Ui
