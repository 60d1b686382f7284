#pragma once
// The rules of the Bundled apps page, free of windows: what a family's card shows (its colour,
// badges, the first eight evidence lines and "+ N"), the summary, which families a removal
// takes, its confirmation and wizard title. UI thread only; portable.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/uninstall/Bundleware.h"
#include "ui/graphics/Color.h"
#include "ui/lists/RowBadges.h"

namespace Vantorel::Ui {

struct BundleCard {
    std::wstring name;
    Rgba colour;                       // warn for legitimate software, danger otherwise
    std::vector<RowBadge> badges;      // category, INSTALLED or LEFTOVERS ONLY, LEGIT BUT OFTEN BUNDLED
    std::vector<std::wstring> evidence;  // "• " lines, at most eight
    std::wstring more;                 // "  + N" for the lines left out, else empty
    std::wstring removalTool;          // the vendor's removal-tool page, empty when none
};

class BundlewareModel {
public:
    static constexpr size_t EvidenceShown = 8;

    // A new detection: each family selected as its signature says.
    void Load(std::vector<Core::BundleHit> hits) { hits_ = std::move(hits); }
    [[nodiscard]] const std::vector<Core::BundleHit>& Hits() const noexcept { return hits_; }
    void SetSelected(size_t hit, bool selected) { hits_.at(hit).Selected = selected; }
    [[nodiscard]] std::vector<Core::BundleHit> Selected() const;
    // "{0} found • {1} selected".
    [[nodiscard]] std::wstring Summary() const;

    [[nodiscard]] static BundleCard Card(const Core::BundleHit& hit);
    // Everything a card shows, for screen readers.
    [[nodiscard]] static std::wstring SpokenText(const BundleCard& card);
    // What will go, one family a line, and that their running programs are closed first.
    [[nodiscard]] static std::wstring ConfirmText(const std::vector<Core::BundleHit>& selected);
    // The family's name for one, "{0} bundled programs" for more.
    [[nodiscard]] static std::wstring WizardTitle(const std::vector<Core::BundleHit>& selected);

private:
    std::vector<Core::BundleHit> hits_;
};

}  // namespace Vantorel::Ui
