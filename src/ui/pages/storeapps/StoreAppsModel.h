#pragma once
// The rules of the Windows apps page, free of windows: which loaded Store packages the list
// shows (system and not-removable packages only on request, the search over display name,
// package name and publisher), the count line, a row's texts and badges, what a removal
// works on (the not-removable ones split off first), the confirmation's text and the errors
// the removals collect. UI thread only; portable.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/uninstall/StoreApps.h"
#include "ui/graphics/ImagePixels.h"
#include "ui/lists/RowBadges.h"
#include "ui/lists/TickSet.h"

namespace Vantorel::Ui {

class StoreAppsModel {
public:
    // A newly loaded list; ticks stay on the same packages. Starts a new generation (logos
    // decoded for an older one are refused). A listing that failed leaves no packages and
    // says so in the count line and FailureText. True when it failed otherwise than the
    // listing before it: a failure is logged once, not at every try that fails the same way.
    bool Load(Core::StoreListing listing);
    // The last listing failed: nothing can be removed until one succeeds.
    [[nodiscard]] bool Failed() const noexcept { return failure_.has_value(); }
    [[nodiscard]] const std::vector<Core::StoreApp>& Apps() const noexcept { return apps_; }
    [[nodiscard]] const Core::StoreApp& App(size_t index) const { return apps_.at(index); }
    [[nodiscard]] uint64_t Generation() const noexcept { return generation_; }

    // The view: the packages shown for this search text and "Show system apps", in load order.
    void Apply(std::wstring_view search, bool showSystem);
    [[nodiscard]] const std::vector<size_t>& Visible() const noexcept { return visible_; }
    // "{0} apps shown of {1}", or that the packages could not be listed.
    [[nodiscard]] std::wstring CountText() const;
    // Where the list would be after a failed listing: what failed and what the user can do,
    // then PowerShell's first line as the detail. Empty when the listing worked.
    [[nodiscard]] std::wstring FailureText() const;

    [[nodiscard]] TickSet& Ticks() noexcept { return ticks_; }
    // The packages an action works on: the ticked ones, else the selected ones.
    [[nodiscard]] std::vector<Core::StoreApp> Targets(const std::vector<size_t>& selected) const;

    // A decoded logo for package `index` of list `generation`; false for an older list.
    bool SetIcon(uint64_t generation, size_t index, std::shared_ptr<const ImagePixels> icon);

    // ---- the rules, on their own ----
    // Shown with "Show system apps" off: neither system-signed nor marked not removable.
    [[nodiscard]] static bool ShownWithoutSystem(const Core::StoreApp& app) noexcept;
    // The search: the trimmed query in the display name, the package name or the publisher,
    // case ignored the same way on every machine; an empty query matches everything.
    [[nodiscard]] static bool Matches(const Core::StoreApp& app, std::wstring_view query);
    // Package name, publisher and version under the display name.
    [[nodiscard]] static std::wstring SubText(const Core::StoreApp& app);
    // The architecture (when known), "SYSTEM", "NOT REMOVABLE".
    [[nodiscard]] static std::vector<RowBadge> Badges(const Core::StoreApp& app);
    // What a screen reader reads for a row: name, badges, the sub text.
    [[nodiscard]] static std::wstring SpokenText(const Core::StoreApp& app);

    struct Removal {
        std::vector<Core::StoreApp> removable;
        bool notRemovableLeftOut = false;  // the user is told before anything else
    };
    [[nodiscard]] static Removal SplitRemovable(std::vector<Core::StoreApp> targets);
    // The confirmation: a bullet per package, and the system-apps warning when any is one.
    [[nodiscard]] static std::wstring ConfirmText(const std::vector<Core::StoreApp>& apps);

private:
    std::vector<Core::StoreApp> apps_;
    std::optional<std::wstring> failure_;
    std::vector<size_t> visible_;
    TickSet ticks_;
    uint64_t generation_ = 0;
};

// The failures of one run of removals, in order: all of them for the log, the first five for
// the dialog.
class RemovalErrors {
public:
    static constexpr size_t Shown = 5;
    void Add(const std::wstring& name, const std::wstring& error);
    [[nodiscard]] bool Empty() const noexcept { return all_.empty(); }
    [[nodiscard]] const std::vector<std::wstring>& All() const noexcept { return all_; }
    // The first five, apart by a blank line.
    [[nodiscard]] std::wstring DialogText() const;

private:
    std::vector<std::wstring> all_;
};

}  // namespace Vantorel::Ui
