#include "core/uninstall/Leftover.h"

#include "core/files/Unlocker.h"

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

namespace {

LONG OpenForQuery(const RegLoc& key, UniqueKey& handle) {
    return ::RegOpenKeyExW(key.HiveKey(), key.Path.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, handle.put());
}

}  // namespace

bool Leftover::Gone() const {
    switch (Kind) {
        case LeftoverKind::RegistryKey:
        case LeftoverKind::Service: return Key.Gone();
        case LeftoverKind::RegistryValue: {
            UniqueKey handle;
            const LONG rc = OpenForQuery(Key, handle);
            if (rc != ERROR_SUCCESS) return rc == ERROR_FILE_NOT_FOUND;
            return ::RegQueryValueExW(handle.get(), ValueName.c_str(), nullptr, nullptr, nullptr, nullptr) ==
                   ERROR_FILE_NOT_FOUND;
        }
        case LeftoverKind::Folder:
        case LeftoverKind::File: return !Path.empty() && !Unlocker::Exists(Unlocker::Long(Path));
        case LeftoverKind::Task: return false;
    }
    return false;
}

}  // namespace Vantorel::Core
