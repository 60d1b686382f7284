#pragma once
// The Installed programs page without its window: the search, the nine filters, the four
// sorts, the ticks that survive searches and reloads, the list header's tri-state box, the
// list's keys, the summary line and which programs an action works on. The page copies what
// it shows of each registration into ProgramFacts and lets this model decide; the view only
// paints what the model says. UI thread only; portable.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/support/Invariant.h"
#include "core/uninstall/ProgramScope.h"
#include "ui/graphics/ImagePixels.h"
#include "ui/lists/TickSet.h"

namespace Vantorel::Ui {

// What the page reads of one registration; texts are empty when the registration has none.
struct ProgramFacts {
    std::wstring keyName, displayName, publisher, version, installLocation, uninstallString, comments;
    std::wstring productCode;  // braced; empty for entries that are not Windows Installer products
    std::wstring packedCode;   // the packed form of productCode, for Windows Installer products
    std::wstring localPackage;
    std::wstring registry;    // "HKLM\SOFTWARE\..."
    std::wstring bundleName;  // the matching bundled-software signature, when there is one
    bool bundled = false, bundleLegit = false;
    int64_t sizeBytes = 0;
    Core::ProgramScope scope = Core::ProgramScope::Machine64;
    std::wstring userSid;  // whose program a per-user row is; empty for machine rows
    std::wstring iconSource;  // the registered DisplayIcon: a reload keeps the icon while it is the same
    bool isMsi = false, isOrphanMsi = false, msiPackageMissing = false, noRemove = false;
    std::optional<Core::Invariant::DateTime> installDate;

    [[nodiscard]] bool IsX86() const noexcept { return scope == Core::ProgramScope::Machine32; }
    [[nodiscard]] std::wstring ArchText() const { return IsX86() ? L"x86" : L"x64"; }
    [[nodiscard]] std::wstring DateText() const;
};

// The filter combo's items, in their order.
enum class ProgramFilter : int { All, X64, X86, CurrentUser, Bundled, RecentlyInstalled, Broken, Msi, OrphanMsi };
// The sort combo's items, in their order.
enum class ProgramSort : int { Name, Size, InstallDate, Publisher };
// The keys the list hands its page first.
enum class ListKey : unsigned char { Delete, Space, CtrlA, Escape, Other };
// What a key does; None leaves the key to the list.
enum class KeyAction : unsigned char { None, Uninstall, ToggleSpaceTicks, TickAllVisible, ClearTicks };

class ProgramsModel {
public:
    // The local time now (the "installed in the last 30 days" filter).
    using Clock = std::function<Core::Invariant::DateTime()>;

    explicit ProgramsModel(Clock clock);

    // A new list (inventory order). Ticks move to the programs of the new list with the same
    // EntryId, and so are the icons of programs whose EntryId and icon source are the same (a
    // reload does not blank them); cached probes start over. Call Apply afterwards.
    void SetPrograms(std::vector<ProgramFacts> programs);
    // Bumped by every SetPrograms: work started for one list can tell that it was replaced.
    [[nodiscard]] uint64_t Generation() const noexcept { return generation_; }

    std::wstring query;
    ProgramFilter filter = ProgramFilter::All;
    ProgramSort sort = ProgramSort::Name;
    // Search, filter and stable sort into Visible().
    void Apply();

    [[nodiscard]] size_t Count() const noexcept { return programs_.size(); }
    [[nodiscard]] const ProgramFacts& Program(size_t index) const { return programs_.at(index); }
    // Indexes into the list, in display order.
    [[nodiscard]] const std::vector<size_t>& Visible() const noexcept { return visible_; }
    // Whether the program's uninstaller is missing, once a worker answered (it probes every
    // program of a new list: the model never probes a file system itself); nothing until then.
    // The Broken filter shows the programs known to be broken, and the summary says while
    // answers are still coming.
    [[nodiscard]] std::optional<bool> KnownUninstallerMissing(size_t index) const;
    // Keeps a worker's answer when `generation` is still the list's; false when it was replaced.
    bool SetUninstallerMissing(uint64_t generation, size_t index, bool missing);
    // Some program's answer is still to come.
    [[nodiscard]] bool UninstallersPending() const;

    // "Scope|KeyName|DisplayName", then "|UserSid" for a per-user row: the same program of the
    // same user in a later load of the list.
    [[nodiscard]] static std::wstring EntryId(const ProgramFacts& program);
    // True when `text` holds `query`, compared ordinally after case folding.
    [[nodiscard]] static bool Contains(std::wstring_view text, std::wstring_view query) noexcept;
    [[nodiscard]] bool Matches(const ProgramFacts& program, std::wstring_view trimmedQuery) const;
    [[nodiscard]] bool PassesFilter(size_t index);

    // ---- ticks ----
    // By EntryId: SetPrograms keeps them, and the page finds its selection again through it.
    [[nodiscard]] const TickSet& Ticks() const noexcept { return ticks_; }
    [[nodiscard]] TickSet& Ticks() noexcept { return ticks_; }
    [[nodiscard]] bool IsTicked(size_t index) const { return ticks_.IsTicked(index); }
    void SetTicked(size_t index, bool ticked) { ticks_.Set(index, ticked); }
    [[nodiscard]] size_t TickCount() const noexcept { return ticks_.Count(); }
    void ClearTicks() { ticks_.Clear(); }
    [[nodiscard]] TickState Header() const { return ticks_.Header(visible_); }
    // The header box was clicked: when every visible program is ticked, unticks them all,
    // else ticks them all. False (nothing changed) for an empty view.
    bool ToggleAllVisible() { return ticks_.ToggleAll(visible_); }
    void TickAllVisible() { ticks_.SetAll(visible_, true); }
    // Space on the selection (or the focused row): ticks all of it when any is unticked, else
    // unticks all of it.
    void ToggleTicks(const std::vector<size_t>& indexes) { ticks_.ToggleEach(indexes); }

    // What `key` does, with or without rows for Space to tick (the list's RowsSpaceTicks),
    // and with these ticks.
    [[nodiscard]] KeyAction ActionFor(ListKey key, bool anySpaceTicks) const;

    // The programs an action works on: the ticked ones in list order (also those the search
    // or filter hides) when there are any, else the selected ones.
    [[nodiscard]] std::vector<size_t> Targets(const std::vector<size_t>& selected) const {
        return ticks_.Targets(selected);
    }

    // The counts line under the list.
    [[nodiscard]] std::wstring Summary() const;
    // The Uninstall button's text: "Uninstall", or "Uninstall (n)" with the tick count.
    [[nodiscard]] std::wstring UninstallLabel() const;

    // ---- icons (decoded off the UI thread, handed over here) ----
    [[nodiscard]] const std::shared_ptr<const ImagePixels>& Icon(size_t index) const { return icons_.at(index); }
    // Keeps the icon when `generation` is still the list's; false when the list was replaced.
    bool SetIcon(uint64_t generation, size_t index, std::shared_ptr<const ImagePixels> icon);

private:
    Clock clock_;
    std::vector<ProgramFacts> programs_;
    std::vector<size_t> visible_;
    TickSet ticks_;
    std::vector<signed char> missing_;  // -1 unknown, 0 present, 1 missing
    std::vector<std::shared_ptr<const ImagePixels>> icons_;
    uint64_t generation_ = 0;
};

}  // namespace Vantorel::Ui
