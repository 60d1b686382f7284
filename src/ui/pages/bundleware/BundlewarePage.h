#pragma once
// Page 2 of the main window, "Bundled apps": one card per family of commonly bundled software
// that the detector finds (installed programs and remnants), removed completely through the
// uninstall wizard with all the families' targets in one queue, and the restart into Safe
// Mode for security software that guards its own files. Detects again on every change of the
// program list. The rules live in BundlewareModel. UI thread only.

#include <memory>
#include <string>
#include <vector>

#include "ui/kit/Operation.h"
#include "ui/pages/Page.h"
#include "ui/pages/bundleware/BundlewareModel.h"
#include "ui/runtime/Task.h"

namespace Vantorel::Ui {
class ButtonNode;
class CardListNode;
class TextNode;

class BundlewarePage final : public PageOf<BundlewarePage> {
public:
    // Detects at once; later detections follow the program list.
    [[nodiscard]] static std::shared_ptr<BundlewarePage> Make(PageHost& host);

    // ---- what the page shows (tests read it) ----
    [[nodiscard]] BundlewareModel& Model() noexcept { return model_; }
    [[nodiscard]] CardListNode& Cards() const { return *cards_; }
    [[nodiscard]] bool Scanning() const noexcept { return detection_.Busy(); }
    [[nodiscard]] bool Removing() const noexcept { return removal_.Busy(); }

    // ---- actions ----
    [[nodiscard]] Task<> ScanAsync();
    [[nodiscard]] Task<> RemoveAsync();
    [[nodiscard]] Task<> SafeModeAsync();

private:
    explicit BundlewarePage(PageHost& host);
    [[nodiscard]] NodePtr BuildCards();
    [[nodiscard]] NodePtr BuildBottomBar();
    void Render();
    void UpdateSummary();
    void PaintCard(Painter& painter, int card, const RectF& content, Rgba background) const;

    BundlewareModel model_;
    std::vector<BundleCard> shown_;  // the cards of model_'s hits, in order
    CardListNode* cards_ = nullptr;
    Node* nothingFound_ = nullptr;
    TextNode* summary_ = nullptr;
    ButtonNode* scan_ = nullptr;
    ButtonNode* remove_ = nullptr;
    ButtonNode* safeMode_ = nullptr;
    // The page's own lines say what each does: no operation bar.
    Operation detection_;
    Operation removal_;  // from the question to the reload after the wizard
    Operation restart_;  // the Safe Mode restart, from its question to the tools' end
};

}  // namespace Vantorel::Ui
