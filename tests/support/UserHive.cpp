#include "support/UserHive.h"

#include "core/base/Native.h"

#include <stdexcept>

namespace Vantorel::Fixture {

LoadedUserHive::LoadedUserHive(const Core::RegLoc& source, std::wstring name, const std::wstring& fileFolder)
    : name_(std::move(name)), file_(fileFolder + L"\\" + name_ + L".hive") {
    if (!Core::Native::EnablePrivilege(SE_BACKUP_NAME) || !Core::Native::EnablePrivilege(SE_RESTORE_NAME))
        throw std::runtime_error("hive: privileges not granted");
    const auto key = source.Open(false);
    if (!key) throw std::runtime_error("hive: source key missing");
    ::DeleteFileW(file_.c_str());
    if (::RegSaveKeyExW(key.get(), file_.c_str(), nullptr, REG_LATEST_FORMAT) != ERROR_SUCCESS)
        throw std::runtime_error("hive: RegSaveKeyEx failed");
    if (::RegLoadKeyW(HKEY_USERS, name_.c_str(), file_.c_str()) != ERROR_SUCCESS)
        throw std::runtime_error("hive: RegLoadKey failed");
}

LoadedUserHive::~LoadedUserHive() {
    ::RegUnLoadKeyW(HKEY_USERS, name_.c_str());
    ::DeleteFileW(file_.c_str());
}

}  // namespace Vantorel::Fixture
