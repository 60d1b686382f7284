#include "ui/pages/programs/ProgramsModel.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "app/Format.h"
#include "app/L.h"
#include "core/base/PathUtil.h"
#include "core/support/Text.h"
#include "core/uninstall/InstallDate.h"

namespace Vantorel::Ui {
namespace {

using Core::Invariant::DateTime;

// Days since 1970-01-01 and milliseconds into the day: enough to compare and subtract days.
std::pair<int64_t, int64_t> Instant(const DateTime& t) {
    using namespace std::chrono;
    const year_month_day date{year{t.Year}, month{static_cast<unsigned>(t.Month)}, day{static_cast<unsigned>(t.Day)}};
    const int64_t days = sys_days{date}.time_since_epoch().count();
    const int64_t ms = ((static_cast<int64_t>(t.Hour) * 60 + t.Minute) * 60 + t.Second) * 1000 + t.Millisecond;
    return {days, ms};
}

bool After(const DateTime& date, std::pair<int64_t, int64_t> limit) { return Instant(date) > limit; }

auto DateKey(const DateTime& t) { return std::tie(t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second, t.Millisecond); }

// A missing publisher sorts as the single character U+FFFF: after every real name.
std::wstring_view PublisherKey(const ProgramFacts& p) {
    return p.publisher.empty() ? std::wstring_view(L"\uFFFF") : p.publisher;
}

}  // namespace

std::wstring ProgramFacts::DateText() const { return Core::InstallDate::DayText(installDate); }

ProgramsModel::ProgramsModel(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) throw std::invalid_argument("ProgramsModel needs a clock.");
}

std::wstring ProgramsModel::EntryId(const ProgramFacts& program) {
    std::wstring id = std::wstring(Core::ScopeName(program.scope)) + L"|" + program.keyName + L"|" + program.displayName;
    // Two users who installed the same program are two rows: a tick on one must not come
    // back on the other after a reload.
    if (!program.userSid.empty()) id += L"|" + program.userSid;
    return id;
}

bool ProgramsModel::Contains(std::wstring_view text, std::wstring_view query) noexcept {
    return !text.empty() && Core::Text::IContains(text, query);
}

namespace {
// The icon of the same program from the same source, ignoring case as identities do.
std::wstring IconKey(const ProgramFacts& program) {
    return Core::Text::ToUpper(ProgramsModel::EntryId(program)) + L"|" + program.iconSource;
}
}  // namespace

void ProgramsModel::SetPrograms(std::vector<ProgramFacts> programs) {
    std::unordered_map<std::wstring, std::shared_ptr<const ImagePixels>> kept;
    for (size_t i = 0; i < programs_.size() && i < icons_.size(); ++i) {
        if (icons_[i]) kept.emplace(IconKey(programs_[i]), icons_[i]);
    }
    programs_ = std::move(programs);
    ++generation_;
    const size_t n = programs_.size();
    std::vector<std::wstring> ids;
    ids.reserve(n);
    for (const ProgramFacts& program : programs_) ids.push_back(EntryId(program));
    ticks_.Load(std::move(ids));
    missing_.assign(n, -1);
    icons_.assign(n, nullptr);
    for (size_t i = 0; i < n && !kept.empty(); ++i) {
        const auto icon = kept.find(IconKey(programs_[i]));
        if (icon != kept.end()) icons_[i] = icon->second;
    }
    visible_.clear();
}

std::optional<bool> ProgramsModel::KnownUninstallerMissing(size_t index) const {
    const signed char known = missing_.at(index);
    if (known < 0) return std::nullopt;
    return known == 1;
}

bool ProgramsModel::SetUninstallerMissing(uint64_t generation, size_t index, bool missing) {
    if (generation != generation_ || index >= missing_.size()) return false;
    missing_[index] = missing ? 1 : 0;
    return true;
}

bool ProgramsModel::UninstallersPending() const {
    return std::find(missing_.begin(), missing_.end(), static_cast<signed char>(-1)) != missing_.end();
}

bool ProgramsModel::Matches(const ProgramFacts& p, std::wstring_view q) const {
    if (q.empty()) return true;
    return Contains(p.displayName, q) || Contains(p.publisher, q) || Contains(p.installLocation, q) ||
           Contains(p.keyName, q) || Contains(p.productCode, q) || (p.isMsi && Contains(p.packedCode, q));
}

bool ProgramsModel::PassesFilter(size_t index) {
    const ProgramFacts& p = programs_.at(index);
    switch (filter) {
        case ProgramFilter::All: return true;
        case ProgramFilter::X64: return !p.IsX86();
        case ProgramFilter::X86: return p.IsX86();
        case ProgramFilter::CurrentUser: return p.scope == Core::ProgramScope::User;
        case ProgramFilter::Bundled: return p.bundled;
        case ProgramFilter::RecentlyInstalled: {
            if (!p.installDate) return false;
            auto limit = Instant(clock_());
            limit.first -= 30;
            return After(*p.installDate, limit);
        }
        case ProgramFilter::Broken: return KnownUninstallerMissing(index).value_or(false);
        case ProgramFilter::Msi: return p.isMsi;
        case ProgramFilter::OrphanMsi: return p.isOrphanMsi || p.msiPackageMissing;
    }
    return true;
}

void ProgramsModel::Apply() {
    const std::wstring_view q = Core::Text::Trim(std::wstring_view(query));
    visible_.clear();
    for (size_t i = 0; i < programs_.size(); ++i) {
        if (Matches(programs_[i], q) && PassesFilter(i)) visible_.push_back(i);
    }
    const auto& ps = programs_;
    switch (sort) {
        case ProgramSort::Name: break;  // the inventory's order, which is by name
        case ProgramSort::Size:
            std::stable_sort(visible_.begin(), visible_.end(),
                             [&](size_t a, size_t b) { return ps[a].sizeBytes > ps[b].sizeBytes; });
            break;
        case ProgramSort::InstallDate:
            std::stable_sort(visible_.begin(), visible_.end(), [&](size_t a, size_t b) {
                const auto& da = ps[a].installDate;
                const auto& db = ps[b].installDate;
                if (!da || !db) return da.has_value() && !db.has_value();
                return DateKey(*da) > DateKey(*db);
            });
            break;
        case ProgramSort::Publisher:
            std::stable_sort(visible_.begin(), visible_.end(), [&](size_t a, size_t b) {
                return Core::Text::ICompare(PublisherKey(ps[a]), PublisherKey(ps[b])) < 0;
            });
            break;
    }
}

KeyAction ProgramsModel::ActionFor(ListKey key, bool anySpaceTicks) const {
    switch (key) {
        case ListKey::Delete: return KeyAction::Uninstall;
        case ListKey::Space: return anySpaceTicks ? KeyAction::ToggleSpaceTicks : KeyAction::None;
        case ListKey::CtrlA: return KeyAction::TickAllVisible;
        case ListKey::Escape: return ticks_.Count() > 0 ? KeyAction::ClearTicks : KeyAction::None;
        case ListKey::Other: return KeyAction::None;
    }
    return KeyAction::None;
}

std::wstring ProgramsModel::Summary() const {
    int64_t bytes = 0;
    for (size_t i : visible_) bytes += std::max<int64_t>(0, programs_[i].sizeBytes);
    // No size known is said by saying none, not by a bullet before nothing.
    std::wstring text = bytes > 0 ? Format(L::T(L"{0} programs shown of {1} • {2}"), visible_.size(), programs_.size(),
                                           Core::PathUtil::FormatSize(bytes))
                                  : Format(L::T(L"{0} programs shown of {1}"), visible_.size(), programs_.size());
    const auto bundled =
        std::count_if(programs_.begin(), programs_.end(), [](const ProgramFacts& p) { return p.bundled; });
    const auto orphans = std::count_if(programs_.begin(), programs_.end(),
                                       [](const ProgramFacts& p) { return p.isOrphanMsi || p.msiPackageMissing; });
    if (bundled > 0) text += L"  •  " + Format(L::T(L"{0} bundled apps"), bundled);
    if (orphans > 0) text += L"  •  " + Format(L::T(L"{0} orphan / broken MSI"), orphans);
    if (filter == ProgramFilter::Broken && UninstallersPending()) text += L"  •  " + L::T(L"Checking uninstallers...");
    return text;
}

std::wstring ProgramsModel::UninstallLabel() const {
    return ticks_.Count() == 0 ? L::T(L"Uninstall") : Format(L::T(L"Uninstall ({0})"), ticks_.Count());
}

bool ProgramsModel::SetIcon(uint64_t generation, size_t index, std::shared_ptr<const ImagePixels> icon) {
    if (generation != generation_ || index >= icons_.size()) return false;
    icons_[index] = std::move(icon);
    return true;
}

}  // namespace Vantorel::Ui
