#include "core/base/FolderSecurity.h"

#include <algorithm>

namespace Vantorel::Core {
namespace {

// Access rights by number: this file is also built where Windows' headers are not.
constexpr uint32_t kReadData = 0x1, kWriteData = 0x2, kAppendData = 0x4, kReadEa = 0x8, kWriteEa = 0x10,
                   kDeleteChild = 0x40, kDelete = 0x10000, kWriteDac = 0x40000, kWriteOwner = 0x80000,
                   kGenericAll = 0x10000000, kGenericWrite = 0x40000000, kGenericRead = 0x80000000;

constexpr uint32_t kWriteRights =
    kWriteData | kAppendData | kWriteEa | kDeleteChild | kDelete | kWriteDac | kWriteOwner | kGenericWrite | kGenericAll;
// What shows the contents: listing the folder, reading a file or its extended attributes.
constexpr uint32_t kReadRights = kReadData | kReadEa | kGenericRead | kGenericAll;

}  // namespace

std::wstring FolderSecurity::Sddl(FolderReaders readers) {
    std::wstring sddl = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
    if (readers == FolderReaders::Users) sddl += L"(A;OICI;0x1200a9;;;BU)";  // read and list
    return sddl;
}

bool FolderSecurity::Keeps(const std::vector<FolderAce>& dacl, FolderReaders readers) {
    return std::none_of(dacl.begin(), dacl.end(), [readers](const FolderAce& ace) {
        if (!ace.Allows || ace.Trusted) return false;
        // An entry handed down only is judged on the items that get it, each checked on its own.
        if (!ace.InheritOnly && (ace.Mask & kWriteRights)) return true;
        return readers == FolderReaders::AdministratorsOnly && (ace.Mask & kReadRights);
    });
}

}  // namespace Vantorel::Core
