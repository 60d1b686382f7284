#pragma once
// A primary token with the rights this program's own user has without elevation, made from
// this program's own token as LimitedTokenPlan.h says. A restricted copy of a process's own
// token is one it may start a process with (CreateProcessAsUserW) without any privilege.

#include "core/base/Handles.h"

#include <optional>
#include <string>

namespace Vantorel::Core {

struct LimitedToken {
    UniqueHandle Token;                 // empty when it could not be made
    std::optional<std::wstring> Error;  // why not

    // Never a token that is still in the Administrators group: that is a failure too.
    [[nodiscard]] static LimitedToken FromOwnToken();
};

}  // namespace Vantorel::Core
