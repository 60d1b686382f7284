// Which processes hold files open: a walk that never passes a link, then the Restart Manager
// in batches.
#include "core/files/Unlocker.h"

#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/safety/Safety.h"
#include "core/support/Cancel.h"
#include "core/support/Invariant.h"
#include "core/support/Text.h"
#include "core/files/UnlockerSystem.h"
#include "core/base/WinError.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace Vantorel::Core {
namespace {

constexpr UINT kMaxProcesses = 10000;
constexpr int kRequeries = 4;

using PathSet = std::unordered_set<std::wstring, Text::IHasher, Text::IEqual>;

// The walk below the inputs: every file found, each plain path once.
class LockerWalk {
public:
    LockerWalk(std::vector<std::wstring>* errors, const std::stop_token& token) : errors_(errors), token_(token) {}

    // False once the entry limit was reached: no further input is read.
    bool Add(const std::wstring& input) {
        ThrowIfStopped(token_);
        const std::wstring plain = input.empty() ? std::wstring() : Unlocker::Short(input);
        if (plain.empty() || !PathUtil::Normalize(plain)) {
            Unlocker::LockerError(errors_, L"Cannot inspect an invalid path.");
            return true;
        }
        if (auto reason = Unlocker::CheckReparseAncestors(plain)) {
            Unlocker::LockerError(errors_, std::move(*reason));
            return true;
        }
        if (!seen_.insert(plain).second) return true;
        if (seen_.size() > Unlocker::MaxLookupEntries) {
            truncated_ = true;
            return false;
        }
        std::vector<std::wstring> stack{Unlocker::Long(plain)};
        while (!stack.empty()) {
            ThrowIfStopped(token_);
            const std::wstring entry = std::move(stack.back());
            stack.pop_back();
            Visit(entry, stack);
        }
        return !truncated_;
    }

    [[nodiscard]] bool Truncated() const { return truncated_; }
    [[nodiscard]] const std::vector<std::wstring>& Files() const { return files_; }

private:
    void Visit(const std::wstring& entry, std::vector<std::wstring>& stack) {
        const auto attributes = Unlocker::GetEntryAttributes(entry);
        if (attributes.Error != ERROR_SUCCESS) {
            Unlocker::LockerError(errors_, Unlocker::Short(entry) + L": " + ErrorMessage(attributes.Error));
            return;
        }
        if (attributes.Value & FILE_ATTRIBUTE_REPARSE_POINT) return;  // neither walked nor registered
        if (!(attributes.Value & FILE_ATTRIBUTE_DIRECTORY)) {
            files_.push_back(Unlocker::Short(entry));
            return;
        }
        WIN32_FIND_DATAW data{};
        UniqueFindHandle find(::FindFirstFileExW((entry + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                                 nullptr, FIND_FIRST_EX_LARGE_FETCH));
        if (!find) {
            Unlocker::LockerError(errors_, Unlocker::Short(entry) + L": " + ErrorMessage(::GetLastError()));
            return;
        }
        const std::wstring folder = Unlocker::Short(entry);
        do {
            ThrowIfStopped(token_);
            const std::wstring_view name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            if (seen_.size() >= Unlocker::MaxLookupEntries) {
                truncated_ = true;
                return;
            }
            std::wstring child = folder + L"\\" + data.cFileName;
            if (seen_.insert(child).second) stack.push_back(Unlocker::Long(child));
        } while (::FindNextFileW(find.get(), &data));
        if (const DWORD error = ::GetLastError(); error != ERROR_NO_MORE_FILES)
            Unlocker::LockerError(errors_, folder + L": " + ErrorMessage(error));
    }

    std::vector<std::wstring>* errors_;
    const std::stop_token& token_;
    PathSet seen_;
    std::vector<std::wstring> files_;
    bool truncated_ = false;
};

LockerInfo FromRecord(const RM_PROCESS_INFO& record) {
    LockerInfo locker;
    locker.Pid = static_cast<int32_t>(record.Process.dwProcessId);
    locker.StartTime = static_cast<uint64_t>(record.Process.ProcessStartTime.dwHighDateTime) << 32 |
                       record.Process.ProcessStartTime.dwLowDateTime;
    locker.ImagePath = Processes::ImagePath(record.Process.dwProcessId);
    if (locker.ImagePath) {
        const size_t slash = locker.ImagePath->find_last_of(L"\\/");
        locker.Name = slash == std::wstring::npos ? *locker.ImagePath : locker.ImagePath->substr(slash + 1);
    } else {
        locker.Name = std::wstring(record.strAppName, wcsnlen(record.strAppName, std::size(record.strAppName)));
    }
    locker.ServiceName = std::wstring(record.strServiceShortName,
                                      wcsnlen(record.strServiceShortName, std::size(record.strServiceShortName)));
    locker.Critical = record.Process.dwProcessId <= 4 || record.Process.dwProcessId == ::GetCurrentProcessId() ||
                      Processes::IsCritical(locker.Name) || Safety::IsCriticalService(locker.ServiceName) ||
                      record.ApplicationType == RmCritical;
    return locker;
}

// One Restart Manager session over one batch of files; the session ends on every way out.
std::vector<LockerInfo> RmQuery(UnlockerSystem& system, const std::vector<std::wstring>& files,
                                std::vector<std::wstring>* errors, const std::stop_token& token) {
    ThrowIfStopped(token);
    DWORD session = 0;
    DWORD result = system.RmStart(session);
    if (result != ERROR_SUCCESS) {
        Unlocker::LockerError(errors, L"Restart Manager session: " + ErrorMessage(result));
        return {};
    }
    struct SessionEnd {
        UnlockerSystem& System;
        DWORD Session;
        ~SessionEnd() { System.RmStop(Session); }
    } end{system, session};

    ThrowIfStopped(token);
    result = system.RmRegister(session, files);
    if (result != ERROR_SUCCESS) {
        Unlocker::LockerError(errors, L"Restart Manager register (" + files.front() + L", " +
                                          Invariant::Integer(static_cast<int64_t>(files.size())) +
                                          L" files): " + ErrorMessage(result));
        return {};
    }
    UINT needed = 0, count = 0;
    std::vector<RM_PROCESS_INFO> records;
    result = system.RmList(session, needed, count, nullptr);
    for (int attempt = 0; result == ERROR_MORE_DATA && needed > 0 && attempt < kRequeries; ++attempt) {
        ThrowIfStopped(token);
        if (needed > kMaxProcesses) {
            Unlocker::LockerError(errors, L"Restart Manager process list is too large.");
            return {};
        }
        records.assign(needed, RM_PROCESS_INFO{});
        count = needed;
        result = system.RmList(session, needed, count, records.data());
    }
    if (result != ERROR_SUCCESS) {
        Unlocker::LockerError(errors, L"Restart Manager process list: " + ErrorMessage(result));
        return {};
    }
    records.resize(std::min<size_t>(count, records.size()));
    std::vector<LockerInfo> lockers;
    for (const auto& record : records) {
        ThrowIfStopped(token);
        lockers.push_back(FromRecord(record));
    }
    return lockers;
}

}  // namespace

void Unlocker::LockerError(std::vector<std::wstring>* errors, std::wstring text) {
    if (!errors) return;
    if (errors->size() < 64) errors->push_back(std::move(text));
    else if (errors->size() == 64) errors->push_back(L"Further process lookup errors were omitted.");
}

std::vector<LockerInfo> Unlocker::FindLockers(const std::vector<std::wstring>& paths, std::vector<std::wstring>* errors,
                                              std::stop_token token) {
    return FindLockers(paths, errors, std::move(token), RealUnlockerSystem::Instance());
}

std::vector<LockerInfo> Unlocker::FindLockers(const std::vector<std::wstring>& paths, std::vector<std::wstring>* errors,
                                              std::stop_token token, UnlockerSystem& system) {
    LockerWalk walk(errors, token);
    for (const auto& path : paths)
        if (!walk.Add(path)) break;
    if (walk.Truncated())
        LockerError(errors, L"Process lookup was limited to " + Invariant::Integer(static_cast<int64_t>(MaxLookupEntries)) +
                                L" filesystem entries.");
    const auto& files = walk.Files();
    std::vector<LockerInfo> result;
    std::unordered_map<int32_t, size_t> byPid;
    for (size_t start = 0; start < files.size(); start += RestartManagerBatch) {
        ThrowIfStopped(token);
        const std::vector<std::wstring> batch(files.begin() + static_cast<ptrdiff_t>(start),
                                              files.begin() + static_cast<ptrdiff_t>(std::min(files.size(), start + RestartManagerBatch)));
        for (auto& locker : RmQuery(system, batch, errors, token)) {
            if (auto it = byPid.find(locker.Pid); it != byPid.end()) {
                result[it->second].Critical = result[it->second].Critical || locker.Critical;
                continue;
            }
            byPid.emplace(locker.Pid, result.size());
            result.push_back(std::move(locker));
        }
    }
    return result;
}

}  // namespace Vantorel::Core
