#include "core/uninstall/ProgramScope.h"

namespace Vantorel::Core {

const wchar_t* ScopeName(ProgramScope scope) noexcept {
    switch (scope) {
        case ProgramScope::Machine64: return L"Machine64";
        case ProgramScope::Machine32: return L"Machine32";
        case ProgramScope::User: return L"User";
    }
    return L"";
}

}  // namespace Vantorel::Core
