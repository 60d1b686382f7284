#pragma once
// A screen built from every kit element (the smoke suites show it in both themes and at
// two scales, check colours inside known rectangles and save screenshots).

#include <memory>
#include <vector>

#include "ui/controls/CheckNode.h"
#include "ui/controls/ComboNode.h"
#include "ui/controls/EditNode.h"
#include "ui/kit/Kit.h"
#include "ui/controls/LogBoxNode.h"
#include "ui/hosts/ScrollNode.h"
#include "ui/controls/VirtualListNode.h"

namespace Vantorel::Fixture {

struct KitGallery {
    Ui::NodePtr root;
    Ui::BoxNode* card = nullptr;  // the first card
    Ui::ButtonNode *accent = nullptr, *danger = nullptr, *warn = nullptr, *ghost = nullptr, *plain = nullptr,
                   *disabled = nullptr, *iconOnly = nullptr;
    Ui::CheckNode *unchecked = nullptr, *checked = nullptr, *mixed = nullptr;
    Ui::EditNode *search = nullptr, *path = nullptr;
    Ui::ComboNode* combo = nullptr;
    Ui::BoxNode* badge = nullptr;  // the Success badge
    Ui::ProgressNode *progress = nullptr, *running = nullptr;
    Ui::TextNode* ellipsis = nullptr;
    Ui::VirtualListNode* list = nullptr;
    Ui::ScrollNode* scroll = nullptr;
    Ui::LogBoxNode* log = nullptr;
    std::shared_ptr<std::vector<bool>> ticks;  // the list's model
};

// Icons the gallery uses (24×24 paths).
inline constexpr const wchar_t* TrashIcon = L"M9,3V4H4V6H5V19A2,2 0 0,0 7,21H17A2,2 0 0,0 19,19V6H20V4H15V3H9Z";
inline constexpr const wchar_t* RefreshIcon =
    L"M17.65,6.35C16.2,4.9 14.21,4 12,4A8,8 0 0,0 4,12A8,8 0 0,0 12,20C15.73,20 18.84,17.45 19.73,14H17.65C16.83,16.33 "
    L"14.61,18 12,18A6,6 0 0,1 6,12A6,6 0 0,1 12,6C13.66,6 15.14,6.69 16.22,7.78L13,11H20V4L17.65,6.35Z";
inline constexpr const wchar_t* AppsIcon =
    L"M16,20H20V16H16M16,14H20V10H16M10,8H14V4H10M16,8H20V4H16M10,14H14V10H10M4,14H8V10H4M4,20H8V16H4M10,20H14V16H10M4,8H8V4H4V8Z";

[[nodiscard]] KitGallery BuildKitGallery();

// A list row as the program pages paint theirs: a tick box, a tile, the name and a badge.
void PaintSampleRow(Ui::Painter& p, int row, const Ui::RowState& state, const Ui::RectF& rect, bool ticked);

}  // namespace Vantorel::Fixture
