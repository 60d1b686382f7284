#include "ui/lists/TickSet.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace Vantorel::Ui {

void TickSet::Load(std::vector<std::wstring> ids) {
    std::unordered_set<std::wstring_view, Core::Text::IHasher, Core::Text::IEqual> wasTicked;
    for (size_t i = 0; i < ids_.size() && i < ticked_.size(); ++i) {
        if (ticked_[i]) wasTicked.insert(ids_[i]);
    }
    std::vector<unsigned char> ticked(ids.size(), 0);
    size_t count = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (wasTicked.contains(ids[i])) {
            ticked[i] = 1;
            ++count;
        }
    }
    // The views above point into the old identities: they go only now.
    ids_ = std::move(ids);
    ticked_ = std::move(ticked);
    count_ = count;
    byId_.clear();
    for (size_t i = 0; i < ids_.size(); ++i) byId_.try_emplace(ids_[i], i);
}

void TickSet::Reset(size_t count) {
    ids_.clear();
    byId_.clear();
    ticked_.assign(count, 0);
    count_ = 0;
}

bool TickSet::Set(size_t item, bool ticked) {
    unsigned char& slot = ticked_.at(item);
    if ((slot != 0) == ticked) return false;
    slot = ticked ? 1 : 0;
    if (ticked)
        ++count_;
    else
        --count_;
    return true;
}

void TickSet::Clear() {
    std::fill(ticked_.begin(), ticked_.end(), 0);
    count_ = 0;
}

TickState TickSet::Header(const std::vector<size_t>& shown) const {
    if (shown.empty()) return TickState::Off;
    const auto ticked = std::count_if(shown.begin(), shown.end(), [&](size_t i) { return IsTicked(i); });
    if (static_cast<size_t>(ticked) == shown.size()) return TickState::On;
    return ticked == 0 ? TickState::Off : TickState::Mixed;
}

bool TickSet::ToggleAll(const std::vector<size_t>& shown) {
    if (shown.empty()) return false;
    SetAll(shown, Header(shown) != TickState::On);
    return true;
}

void TickSet::SetAll(const std::vector<size_t>& shown, bool ticked) {
    for (size_t i : shown) Set(i, ticked);
}

void TickSet::ToggleEach(const std::vector<size_t>& items) {
    const bool anyUnticked = std::any_of(items.begin(), items.end(), [&](size_t i) { return !IsTicked(i); });
    SetAll(items, anyUnticked);
}

std::vector<size_t> TickSet::Ticked() const {
    std::vector<size_t> items;
    items.reserve(count_);
    for (size_t i = 0; i < ticked_.size(); ++i) {
        if (ticked_[i]) items.push_back(i);
    }
    return items;
}

std::vector<size_t> TickSet::Targets(const std::vector<size_t>& selected) const {
    return count_ == 0 ? selected : Ticked();
}

std::vector<std::wstring> TickSet::IdsOf(const std::vector<size_t>& items) const {
    std::vector<std::wstring> ids;
    ids.reserve(items.size());
    for (size_t i : items) {
        if (i < ids_.size()) ids.push_back(ids_[i]);
    }
    return ids;
}

std::vector<size_t> TickSet::Find(const std::vector<std::wstring>& ids) const {
    std::vector<size_t> items;
    for (const auto& id : ids) {
        if (const auto item = Find(id)) items.push_back(*item);
    }
    return items;
}

std::optional<size_t> TickSet::Find(const std::wstring& id) const {
    const auto it = byId_.find(id);
    if (it == byId_.end()) return std::nullopt;
    return it->second;
}

}  // namespace Vantorel::Ui
