#include "core/uninstall/Leftover.h"

namespace Vantorel::Core {

const wchar_t* LeftoverKindName(LeftoverKind kind) noexcept {
    switch (kind) {
        case LeftoverKind::RegistryKey: return L"RegistryKey";
        case LeftoverKind::RegistryValue: return L"RegistryValue";
        case LeftoverKind::Folder: return L"Folder";
        case LeftoverKind::File: return L"File";
        case LeftoverKind::Service: return L"Service";
        case LeftoverKind::Task: return L"Task";
    }
    return L"";
}

std::wstring Leftover::Display() const {
    switch (Kind) {
        case LeftoverKind::RegistryKey: return Key.Display();
        case LeftoverKind::RegistryValue:
            return Key.Display() + L"  \u2192  " + (ValueName.empty() ? std::wstring(L"(Default)") : ValueName);
        case LeftoverKind::Service: return Path.empty() ? ServiceName : ServiceName + L"  (" + Path + L")";
        case LeftoverKind::Task: return TaskPath;
        case LeftoverKind::Folder:
        case LeftoverKind::File: return Path;
    }
    return Path;
}

std::wstring Leftover::Identity() const {
    std::wstring id = LeftoverKindName(Kind);
    id += L'|';
    switch (Kind) {
        case LeftoverKind::RegistryKey:
        case LeftoverKind::RegistryValue: id += Key.Display() + L"|" + ValueName; break;
        case LeftoverKind::Service: id += ServiceName; break;
        case LeftoverKind::Task: id += TaskPath; break;
        case LeftoverKind::Folder:
        case LeftoverKind::File: id += Path; break;
    }
    return id;
}

}  // namespace Vantorel::Core
