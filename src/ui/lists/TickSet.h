#pragma once
// Which items of a list are ticked, kept by identity: a page's list is reloaded (a new
// inventory, a rescan) and the user's ticks stay on the same things. The list's items are
// numbered in the list's order; a page's view (search, filter, tab) is a subset of those
// numbers in display order, and the tri-state header box and "tick all" work on that view
// only, while the ticks of hidden items stay. What an action works on is the ticked items
// when there are any, else the selected ones. UI thread only; portable.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/support/Text.h"

namespace Vantorel::Ui {

enum class TickState : unsigned char { Off, On, Mixed };

class TickSet {
public:
    // A new list, one identity per item in the list's order (compared ignoring case): every
    // item whose identity was ticked in the old list is ticked, every other one is not.
    void Load(std::vector<std::wstring> ids);
    // A list whose items never change (no identities): `count` items, none ticked.
    void Reset(size_t count);

    [[nodiscard]] size_t Size() const noexcept { return ticked_.size(); }
    [[nodiscard]] bool IsTicked(size_t item) const { return ticked_.at(item) != 0; }
    // False when the item already was so.
    bool Set(size_t item, bool ticked);
    void Toggle(size_t item) { Set(item, !IsTicked(item)); }
    [[nodiscard]] size_t Count() const noexcept { return count_; }
    void Clear();

    // The header box of a view: on when every shown item is ticked, mixed when some are,
    // off for none or an empty view.
    [[nodiscard]] TickState Header(const std::vector<size_t>& shown) const;
    // A click on the header box: unticks the view when all of it is ticked, else ticks all
    // of it. False (nothing changed) for an empty view.
    bool ToggleAll(const std::vector<size_t>& shown);
    void SetAll(const std::vector<size_t>& shown, bool ticked);
    // Space on a selection: ticks all of it when any is unticked, else unticks all of it.
    void ToggleEach(const std::vector<size_t>& items);

    // The ticked items in list order, hidden ones too.
    [[nodiscard]] std::vector<size_t> Ticked() const;
    // What an action works on: the ticked items when there are any, else `selected`.
    [[nodiscard]] std::vector<size_t> Targets(const std::vector<size_t>& selected) const;

    // The identities of some items (empty for a list loaded without them), and back: the
    // items of the current list with those identities, to select again after a reload.
    [[nodiscard]] std::vector<std::wstring> IdsOf(const std::vector<size_t>& items) const;
    [[nodiscard]] std::vector<size_t> Find(const std::vector<std::wstring>& ids) const;
    [[nodiscard]] std::optional<size_t> Find(const std::wstring& id) const;

private:
    std::vector<std::wstring> ids_;
    std::unordered_map<std::wstring, size_t, Core::Text::IHasher, Core::Text::IEqual> byId_;  // the first item of each
    std::vector<unsigned char> ticked_;
    size_t count_ = 0;
};

}  // namespace Vantorel::Ui
