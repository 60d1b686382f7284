#include "core/registry/Reg.h"

#include "core/base/PathUtil.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

TEST(RegProfiles, ListTheRunningAccount) {
    const auto profiles = Reg::UserProfiles();
    ASSERT_FALSE(profiles.empty());
    wchar_t own[MAX_PATH];
    ASSERT_TRUE(::GetEnvironmentVariableW(L"USERPROFILE", own, MAX_PATH));
    const auto ownFolder = PathUtil::Normalize(own);
    bool found = false;
    for (const auto& p : profiles) {
        EXPECT_TRUE(PathUtil::FolderExists(p.Folder)) << p.Folder;
        if (p.Folder == ownFolder) found = true;
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace Vantorel::Core
