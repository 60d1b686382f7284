#pragma once
// The program's only localisation: every user-visible text is written in English where it is
// used and passed through L::T just before it is shown. The English text is itself the key.

#include <atomic>
#include <string>
#include <string_view>

namespace Vantorel {

class L {
public:
    // True when the UI is Vietnamese. Read by workers too (storage-area texts), hence atomic.
    static inline std::atomic<bool> Vi{false};

    // The Vietnamese text of `english` when Vi is on and the table holds that exact key
    // (ordinal: no case folding, no trimming); otherwise `english` itself. Look up the pattern
    // first and fill it in afterwards: a filled-in text is not a key.
    [[nodiscard]] static std::wstring T(std::wstring_view english);
    // A missing text (null) gives the empty text.
    [[nodiscard]] static std::wstring T(const wchar_t* english);
};

}  // namespace Vantorel
