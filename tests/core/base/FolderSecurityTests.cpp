// Who may read and write the data folder's folders: the descriptor each gets, and which access
// lists keep a folder as it must be (anything else is mended when the program opens it).
#include "core/base/FolderSecurity.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

constexpr uint32_t kFull = 0x1F01FF;           // FA
constexpr uint32_t kReadAndList = 0x1200A9;    // what users get on the log's folders
constexpr uint32_t kModify = 0x1301BF;
constexpr uint32_t kTraverse = 0x100020;       // pass through, see nothing
constexpr uint32_t kSecurityAndTimes = 0x20080; // READ_CONTROL, FILE_READ_ATTRIBUTES
constexpr uint32_t kGenericRead = 0x80000000, kGenericAll = 0x10000000;

FolderAce Admins(uint32_t mask = kFull) { return {true, false, mask, true}; }
FolderAce Others(uint32_t mask, bool inheritOnly = false) { return {true, inheritOnly, mask, false}; }
FolderAce Denied(uint32_t mask) { return {false, false, mask, false}; }

TEST(FolderSecurity, TheDescriptorOfEachKindOfFolder) {
    EXPECT_EQ(FolderSecurity::Sddl(FolderReaders::Users), L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)");
    // The backups: no entry for anyone but SYSTEM and Administrators, and nothing handed down.
    EXPECT_EQ(FolderSecurity::Sddl(FolderReaders::AdministratorsOnly), L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)");
}

TEST(FolderSecurity, WhichAccessListsKeepAFolder) {
    const struct {
        const char* What;
        std::vector<FolderAce> Dacl;
        bool KeptForUsers, KeptForAdministratorsOnly;
    } cases[] = {
        {"the program's own list with users reading (what earlier versions gave the backups)",
         {Admins(), Admins(), Others(kReadAndList)}, true, false},
        {"SYSTEM and Administrators alone", {Admins(), Admins()}, true, true},
        {"an empty list", {}, true, true},
        {"users may change it", {Admins(), Others(kModify)}, false, false},
        {"users may only pass through", {Admins(), Others(kTraverse)}, true, true},
        {"users may read its security and times", {Admins(), Others(kSecurityAndTimes)}, true, true},
        {"users read what it hands down", {Admins(), Others(kGenericRead, true)}, true, false},
        {"users get everything it hands down: judged on each item that gets it", {Admins(), Others(kGenericAll, true)},
         true, false},
        {"a deny entry takes rights away", {Denied(kFull), Admins()}, true, true},
        {"trusted accounts may do anything", {Admins(kGenericAll), Admins(kGenericRead)}, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderSecurity::Keeps(c.Dacl, FolderReaders::Users), c.KeptForUsers) << c.What;
        EXPECT_EQ(FolderSecurity::Keeps(c.Dacl, FolderReaders::AdministratorsOnly), c.KeptForAdministratorsOnly) << c.What;
    }
}

}  // namespace
}  // namespace Vantorel::Core
