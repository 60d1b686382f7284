// The user profiles Windows keeps in its ProfileList, and the running account's own.
#include "core/registry/Reg.h"

#include "core/base/PathUtil.h"
#include "core/support/Text.h"

#include <shlobj.h>

#include <algorithm>

namespace Vantorel::Core {

std::vector<UserProfile> Reg::UserProfiles() {
    std::vector<UserProfile> profiles;
    try {
        const RegLoc list(RegHive::LocalMachine, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList");
        for (const auto& sid : SubKeys(list)) {
            if (sid.size() <= 8 || !(sid.starts_with(L"S-1-5-21-") || sid.starts_with(L"S-1-12-1-"))) continue;
            auto key = list.Child(sid).Open(false);
            if (!key) continue;
            DWORD type = 0;
            if (::RegQueryValueExW(key.get(), L"ProfileImagePath", nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS ||
                (type != REG_SZ && type != REG_EXPAND_SZ))
                continue;
            auto raw = GetString(key.get(), L"ProfileImagePath");
            if (!raw) continue;
            auto folder = PathUtil::Normalize(PathUtil::Expand(*raw, true));
            if (folder && PathUtil::FolderExists(*folder)) profiles.push_back({sid, *folder});
        }
    } catch (...) {
    }
    if (auto own = PathUtil::Normalize(KnownFolderPath(FOLDERID_Profile))) {
        const bool listed = std::any_of(profiles.begin(), profiles.end(),
                                        [&](const UserProfile& p) { return Text::IEquals(p.Folder, *own); });
        if (!listed) profiles.push_back({std::nullopt, *own});
    }
    return profiles;
}

}  // namespace Vantorel::Core
