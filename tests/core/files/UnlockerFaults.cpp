#include "UnlockerFaults.h"

#include "core/support/Text.h"

#include <algorithm>

namespace Vantorel::Core::Testing {
namespace {

std::wstring Leaf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

const FaultySystem::Fault* FaultySystem::Active(const std::wstring& path) const {
    const auto fault = Faults.find(Leaf(path));
    if (fault == Faults.end()) return nullptr;
    const std::wstring& name = fault->first;
    const bool lifted =
        (fault->second.Lifted == Until::Owned && std::find(SecuredNames.begin(), SecuredNames.end(), name) != SecuredNames.end()) ||
        (fault->second.Lifted == Until::LockersEnded && !Ended.empty());
    return lifted ? nullptr : &fault->second;
}

const FaultySystem::Fault* FaultySystem::Active(HANDLE entry) const {
    const auto path = paths_.find(entry);
    return path == paths_.end() ? nullptr : Active(path->second);
}

DWORD FaultySystem::Open(HANDLE parent, std::wstring_view name, ACCESS_MASK access, UniqueFileHandle& entry) {
    std::wstring path(name);
    if (parent) {
        const auto it = paths_.find(parent);
        std::wstring folder = it == paths_.end() ? L"?" : it->second;
        if (!folder.ends_with(L'\\')) folder += L'\\';  // a drive root ends with one already
        path = folder + path;
    }
    // Ownership resets open for a new owner or list, which the privileges grant.
    const Fault* fault = Active(path);
    if (fault && fault->OpenError != ERROR_SUCCESS && !(access & (WRITE_OWNER | WRITE_DAC))) return fault->OpenError;
    const DWORD error = RealUnlockerSystem::Open(parent, name, access, entry);
    if (error == ERROR_SUCCESS) {
        paths_[entry.get()] = path;
        OpenedPaths.push_back(path);
    }
    return error;
}

DWORD FaultySystem::Query(HANDLE entry, EntryInfo& info) {
    const DWORD error = RealUnlockerSystem::Query(entry, info);
    if (const Fault* fault = Active(entry); fault && error == ERROR_SUCCESS) {
        if (fault->ShowsLink) info.Attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        info.Links = fault->Links;
    }
    return error;
}

DWORD FaultySystem::Attributes(HANDLE entry, DWORD& attributes) {
    const DWORD error = RealUnlockerSystem::Attributes(entry, attributes);
    if (const Fault* fault = Active(entry); fault && fault->ShowsLink && error == ERROR_SUCCESS)
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    return error;
}

DWORD FaultySystem::Remove(HANDLE entry) {
    if (const Fault* fault = Active(entry)) {
        if (fault->ShowsLink) {
            // A junction's removal leaves its target alone: so does this one, which removes nothing.
            RemovedLinks.push_back(paths_[entry]);
            return ERROR_SUCCESS;
        }
        if (fault->RemoveError != ERROR_SUCCESS) {
            if (OnFailedRemove) OnFailedRemove(paths_[entry]);
            return fault->RemoveError;
        }
    }
    return RealUnlockerSystem::Remove(entry);
}

DWORD FaultySystem::SetSecurity(HANDLE entry, SECURITY_INFORMATION what, PSID owner, PACL dacl) {
    SecuredNames.push_back(Leaf(paths_[entry]));
    return RealUnlockerSystem::SetSecurity(entry, what, owner, dacl);
}

std::optional<std::wstring> FaultySystem::RepointRisk(const std::wstring& longPath) {
    return Risk ? *Risk : RealUnlockerSystem::RepointRisk(longPath);
}

DWORD FaultySystem::RmStart(DWORD& session) {
    session = static_cast<DWORD>(Batches.size() + 1);
    return ERROR_SUCCESS;
}

DWORD FaultySystem::RmRegister(DWORD, const std::vector<std::wstring>& files) {
    Batches.push_back(files);
    currentBatch_ = files;
    return ERROR_SUCCESS;
}

DWORD FaultySystem::RmList(DWORD, UINT& needed, UINT& count, RM_PROCESS_INFO* records) {
    const auto lockers = LockersOf ? LockersOf(currentBatch_) : std::vector<RM_PROCESS_INFO>{};
    needed = static_cast<UINT>(lockers.size());
    if (!records || count < needed) {
        count = 0;
        return lockers.empty() ? ERROR_SUCCESS : ERROR_MORE_DATA;
    }
    std::copy(lockers.begin(), lockers.end(), records);
    count = needed;
    return ERROR_SUCCESS;
}

bool FaultySystem::EndProcess(const LockerInfo& locker) {
    if (OnEndProcess) OnEndProcess(locker);
    const bool ended = RealEndProcess ? RealUnlockerSystem::EndProcess(locker) : EndSucceeds;
    if (ended) Ended.push_back(locker.Pid);
    return ended;
}

std::vector<std::wstring> FaultySystem::EndProcessesUnder(const std::wstring& folder) {
    EndedUnder.push_back(folder);
    return {};
}

bool FaultySystem::StopService(const std::wstring& serviceName) {
    StoppedServices.push_back(serviceName);
    return true;
}

RM_PROCESS_INFO FaultySystem::Record(DWORD pid, std::wstring_view appName, RM_APP_TYPE type, std::wstring_view service,
                                     uint64_t startTime) {
    RM_PROCESS_INFO record{};
    record.Process.dwProcessId = pid;
    record.Process.ProcessStartTime.dwLowDateTime = static_cast<DWORD>(startTime);
    record.Process.ProcessStartTime.dwHighDateTime = static_cast<DWORD>(startTime >> 32);
    appName.copy(record.strAppName, std::min<size_t>(appName.size(), CCH_RM_MAX_APP_NAME));
    service.copy(record.strServiceShortName, std::min<size_t>(service.size(), CCH_RM_MAX_SVC_NAME));
    record.ApplicationType = type;
    return record;
}

}  // namespace Vantorel::Core::Testing
