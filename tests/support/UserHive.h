#pragma once
// A second user's registry hive, loaded under HKEY_USERS the way Windows loads the hive of a
// signed-in user: a key tree is saved to a hive file and that file is loaded under a SID.
// Used by tests and benchmarks alike, so it does not depend on the test framework.

#include "core/registry/RegLoc.h"

#include <string>

namespace Vantorel::Fixture {

class LoadedUserHive {
public:
    // Saves the tree at `source` to a file in `fileFolder` and loads it as HKU\<name>.
    // Throws std::runtime_error when Windows refuses (the SeBackup and SeRestore privileges
    // are enabled first).
    LoadedUserHive(const Core::RegLoc& source, std::wstring name, const std::wstring& fileFolder);
    ~LoadedUserHive();
    LoadedUserHive(const LoadedUserHive&) = delete;
    LoadedUserHive& operator=(const LoadedUserHive&) = delete;

    [[nodiscard]] const std::wstring& Name() const { return name_; }
    [[nodiscard]] Core::RegLoc Root() const { return Core::RegLoc(Core::RegHive::Users, name_); }

private:
    std::wstring name_, file_;
};

}  // namespace Vantorel::Fixture
