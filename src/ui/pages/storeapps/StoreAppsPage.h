#pragma once
// Page 1 of the main window, "Windows apps": the current user's Store packages with their
// logos, searched and filtered, removed one after the other for this user or for all users.
// The rules live in StoreAppsModel; logos are decoded on a worker and handed back as pixels.
// The first showing loads, later showings keep the list, Refresh reloads. UI thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ui/controls/VirtualListNode.h"
#include "ui/kit/Operation.h"
#include "ui/pages/Page.h"
#include "ui/pages/storeapps/StoreAppsModel.h"
#include "ui/runtime/BatchLoader.h"
#include "ui/runtime/Task.h"

namespace Vantorel::Ui {
class ButtonNode;
class CheckNode;
class EditNode;
class TextNode;

}  // namespace Vantorel::Ui

namespace Vantorel::Ui {

class StoreAppsPage final : public PageOf<StoreAppsPage> {
public:
    [[nodiscard]] static std::shared_ptr<StoreAppsPage> Make(PageHost& host);

    // ---- what the page shows (tests read it) ----
    [[nodiscard]] StoreAppsModel& Model() noexcept { return model_; }
    [[nodiscard]] VirtualListNode& List() const { return *list_; }
    [[nodiscard]] bool Loaded() const noexcept { return loaded_; }
    [[nodiscard]] bool Loading() const noexcept { return load_.Busy(); }
    [[nodiscard]] bool Removing() const noexcept { return removal_.Busy(); }
    [[nodiscard]] bool LoadingLogos() const noexcept { return logos_.Loading(); }

    // ---- actions ----
    [[nodiscard]] Task<> LoadAsync();
    [[nodiscard]] Task<> RemoveAsync();

private:
    using Logo = std::shared_ptr<const ImagePixels>;

    explicit StoreAppsPage(PageHost& host);
    void OnShown() override;
    [[nodiscard]] NodePtr BuildList();
    [[nodiscard]] NodePtr BuildActionRow();
    void Apply();
    void PaintRow(Painter& painter, size_t index, RowState state, const RectF& rect);
    void TakeLogos(uint64_t generation, BatchLoader<Logo>::Batch logos);
    // The removal itself, busy from the first question to the last error: true when removals
    // ran and the list is to be loaded again.
    [[nodiscard]] Task<bool> RemoveSelected();
    [[nodiscard]] std::vector<size_t> SelectedItems() const;

    StoreAppsModel model_;
    BatchLoader<Logo> logos_;
    VirtualListNode* list_ = nullptr;
    EditNode* search_ = nullptr;
    CheckNode* showSystem_ = nullptr;
    CheckNode* allUsers_ = nullptr;
    TextNode* count_ = nullptr;
    TextNode* failure_ = nullptr;  // in the list's place after a failed listing
    ButtonNode* refresh_ = nullptr;
    ButtonNode* remove_ = nullptr;
    // The count line says what each does: no operation bar.
    Operation load_;
    Operation removal_;  // from the first question to the last error
    bool loaded_ = false;
};

}  // namespace Vantorel::Ui
