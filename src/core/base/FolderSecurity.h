#pragma once
// Who may read and write the folders of the program's data folder, as access-list rules free of
// Windows calls: the descriptor the program gives such a folder, and whether a folder's access
// list still keeps it as the program wants it.

#include <cstdint>
#include <string>
#include <vector>

namespace Vantorel::Core {

// Who besides administrators may read a folder. The activity log may be read by users; the
// registry backups hold keys read with the backup privilege (some closed even to
// administrators), so those are for administrators and SYSTEM alone.
enum class FolderReaders { Users, AdministratorsOnly };

// One entry of a folder's access list, as far as the rules look at it.
struct FolderAce {
    bool Allows = true;        // an access-allowed entry; deny entries only take rights away
    bool InheritOnly = false;  // handed down to what the folder holds, not the folder's own
    uint32_t Mask = 0;         // the access rights it names
    bool Trusted = false;      // Administrators, SYSTEM, TrustedInstaller or the running administrator
};

class FolderSecurity {
public:
    // The descriptor in SDDL: owner Administrators; SYSTEM and Administrators may do everything,
    // handed down to everything inside; with Users, users may read too. Protected, so that
    // nothing ProgramData hands down adds to it.
    [[nodiscard]] static std::wstring Sddl(FolderReaders readers);
    // Whether an access list keeps the folder as the program wants it: no one else may write in
    // it, and for AdministratorsOnly no one else may read it, nor what it hands down to its
    // contents (a file there is opened by its full path without a look at the folder).
    [[nodiscard]] static bool Keeps(const std::vector<FolderAce>& dacl, FolderReaders readers);
};

}  // namespace Vantorel::Core
