// The diagnosis's questions to Windows: attributes, a delete-access probe, the owner and
// folder listings, all through extended-length paths, and the Restart Manager lookup.
#include "tools/diagnosis/PathDiagnostics.h"

#include "core/base/Handles.h"
#include "core/safety/Safety.h"
#include "core/support/Text.h"
#include "core/files/Unlocker.h"
#include "core/base/WinError.h"

#include <aclapi.h>
#include <sddl.h>

namespace Vantorel::Core {
namespace {

// Opens the entry itself, never what a link at its place points to; folders too.
constexpr DWORD kOpenEntry = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The texts of the file-system layer, which name the path as it was opened.
std::wstring FileSystemText(DWORD code, const std::wstring& longPath) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND: return L"Could not find file '" + longPath + L"'.";
        case ERROR_PATH_NOT_FOUND: return L"Could not find a part of the path '" + longPath + L"'.";
        case ERROR_ACCESS_DENIED: return L"Access to the path '" + longPath + L"' is denied.";
        case ERROR_SHARING_VIOLATION:
            return L"The process cannot access the file '" + longPath + L"' because it is being used by another process.";
        case ERROR_FILENAME_EXCED_RANGE:
            return L"The path '" + longPath + L"' is too long, or a component of the specified path is too long.";
        default: return ErrorMessage(code) + L" : '" + longPath + L"'";
    }
}

DiagnosisSystem::Error Failure(DWORD code, const std::wstring& longPath) { return {code, FileSystemText(code, longPath)}; }

class FindListing final : public DiagnosisSystem::Listing {
public:
    FindListing(UniqueFindHandle find, const WIN32_FIND_DATAW& first, std::wstring longFolder)
        : find_(std::move(find)), data_(first), longFolder_(std::move(longFolder)), pending_(true) {}

    bool Next(std::wstring& name, DiagnosisSystem::Error& error) override {
        for (;;) {
            if (!pending_) {
                if (!find_) return false;
                if (!::FindNextFileW(find_.get(), &data_)) {
                    const DWORD code = ::GetLastError();
                    find_.reset();
                    if (code != ERROR_NO_MORE_FILES) error = Failure(code, longFolder_);
                    return false;
                }
            }
            pending_ = false;
            const std::wstring_view found = data_.cFileName;
            if (found == L"." || found == L"..") continue;
            name.assign(found);
            return true;
        }
    }

private:
    UniqueFindHandle find_;
    WIN32_FIND_DATAW data_;
    std::wstring longFolder_;
    bool pending_;  // data_ holds an entry not handed out yet
};

// A listing of a drive root that holds nothing: FindFirstFile reports "not found" there.
class EmptyListing final : public DiagnosisSystem::Listing {
public:
    bool Next(std::wstring&, DiagnosisSystem::Error&) override { return false; }
};

class RealDiagnosisSystem final : public DiagnosisSystem {
public:
    std::optional<std::wstring> CheckPath(const std::wstring& path) override { return Safety::CheckPath(path, false, true); }

    Attributes ReadAttributes(const std::wstring& path) override {
        const std::wstring longPath = Unlocker::Long(path);
        const auto attributes = Unlocker::GetEntryAttributes(longPath);
        if (attributes.Error != ERROR_SUCCESS) return {0, Failure(attributes.Error, longPath)};
        return {attributes.Value, {}};
    }

    uint32_t ProbeDelete(const std::wstring& path) override {
        UniqueFileHandle entry(
            ::CreateFileW(Unlocker::Long(path).c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, kOpenEntry, nullptr));
        return entry ? 0 : ::GetLastError();
    }

    std::wstring ErrorMessage(uint32_t code) override { return Core::ErrorMessage(code); }

    std::wstring ReadOwner(const std::wstring& path) override {
        UniqueFileHandle entry(::CreateFileW(Unlocker::Long(path).c_str(), READ_CONTROL, kShareAll, nullptr, OPEN_EXISTING,
                                             kOpenEntry, nullptr));
        if (!entry) return {};
        PSID owner = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        const DWORD result = ::GetSecurityInfo(entry.get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                                               nullptr, nullptr, &descriptor);
        UniqueLocal descriptorOwner(descriptor);
        if (result != ERROR_SUCCESS || !owner || !::IsValidSid(owner)) return {};
        wchar_t* text = nullptr;
        if (!::ConvertSidToStringSidW(owner, &text)) return {};
        UniqueLocal textOwner(text);
        return Text::ToUpper(text);
    }

    std::unique_ptr<Listing> List(const std::wstring& folder, Error& error) override {
        const std::wstring longFolder = Unlocker::Long(folder);
        WIN32_FIND_DATAW first{};
        UniqueFindHandle find(::FindFirstFileExW((longFolder + L"\\*").c_str(), FindExInfoBasic, &first,
                                                 FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
        if (!find) {
            const DWORD code = ::GetLastError();
            if (code == ERROR_FILE_NOT_FOUND) return std::make_unique<EmptyListing>();
            error = Failure(code, longFolder);
            return nullptr;
        }
        return std::make_unique<FindListing>(std::move(find), first, longFolder);
    }

    std::vector<LockerInfo> FindLockers(const std::vector<std::wstring>& files, std::vector<std::wstring>* errors,
                                        std::stop_token token) override {
        return Unlocker::FindLockers(files, errors, std::move(token));
    }
};

}  // namespace

DiagnosisSystem& PathDiagnostics::RealSystem() {
    static RealDiagnosisSystem system;
    return system;
}

PathDiagnosticReport PathDiagnostics::Scan(const std::wstring& path, std::stop_token token, const Progress& progress,
                                           int32_t maxEntries) {
    return Scan(path, std::move(token), progress, maxEntries, RealSystem());
}

}  // namespace Vantorel::Core
