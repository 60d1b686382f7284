#include "core/processes/Processes.h"

#include "core/support/Cancel.h"
#include "core/base/PathUtil.h"
#include "core/safety/Safety.h"
#include "core/support/Text.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <thread>
#include <unordered_set>

namespace Vantorel::Core {
namespace {

using NameSet = std::unordered_set<std::wstring, Text::IHasher, Text::IEqual>;

const NameSet& CriticalNames() {
    static const NameSet names{
        L"System",      L"Idle",         L"Registry",        L"smss.exe",       L"csrss.exe",
        L"wininit.exe", L"winlogon.exe", L"services.exe",    L"lsass.exe",      L"svchost.exe",
        L"fontdrvhost.exe", L"dwm.exe",  L"MsMpEng.exe",     L"LsaIso.exe",     L"Memory Compression",
        L"secure system",   L"audiodg.exe", L"sihost.exe",   L"ctfmon.exe",     L"conhost.exe"};
    return names;
}

std::optional<uint64_t> CreationTime(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return std::nullopt;
    return static_cast<uint64_t>(created.dwHighDateTime) << 32 | created.dwLowDateTime;
}

}  // namespace

bool Processes::IsCritical(std::wstring_view name) {
    const auto& names = CriticalNames();
    return names.contains(name) || names.contains(std::wstring(name) + L".exe");
}

std::vector<ProcInfo> Processes::Snapshot(bool withPaths) {
    std::vector<ProcInfo> list;
    UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return list;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    if (!::Process32FirstW(snapshot.get(), &entry)) return list;
    do {
        ProcInfo info{entry.szExeFile, std::nullopt, entry.th32ProcessID, entry.th32ParentProcessID};
        if (withPaths) info.Path = ImagePath(info.Pid);
        list.push_back(std::move(info));
    } while (::Process32NextW(snapshot.get(), &entry));
    return list;
}

std::optional<std::wstring> Processes::ImagePath(uint32_t pid) {
    UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return std::nullopt;
    wchar_t buffer[1024];
    DWORD size = static_cast<DWORD>(std::size(buffer));
    if (!::QueryFullProcessImageNameW(process.get(), 0, buffer, &size)) return std::nullopt;
    return std::wstring(buffer, size);
}

bool Processes::Kill(uint32_t pid) {
    if (pid <= 4 || pid == ::GetCurrentProcessId()) return false;
    UniqueHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
    return process && ::TerminateProcess(process.get(), 1);
}

std::vector<std::wstring> Processes::KillUnder(const std::vector<std::wstring>& roots,
                                                const std::vector<std::wstring>& fragments,
                                                const std::vector<std::wstring>& spared) {
    // Only folders the safety guard would let us delete: a protected or container folder
    // (Program Files, Windows) never lets processes be ended.
    std::vector<std::wstring> folders;
    for (const auto& root : roots) {
        auto normal = PathUtil::Normalize(root);
        if (normal && !Safety::CheckPath(*normal, false, false)) folders.push_back(std::move(*normal));
    }
    std::vector<std::wstring> parts;
    for (const auto& fragment : fragments)
        if (!fragment.empty()) parts.push_back(fragment);  // an empty fragment would match every process

    std::vector<std::wstring> keep;
    for (const auto& folder : spared) {
        if (auto normal = PathUtil::Normalize(folder)) keep.push_back(std::move(*normal));
    }

    std::vector<std::wstring> ended;
    const DWORD self = ::GetCurrentProcessId();
    for (const auto& p : Snapshot(true)) {
        if (!p.Path || p.Pid == self || IsCritical(p.Name)) continue;
        const auto image = PathUtil::Normalize(*p.Path);
        if (image && std::any_of(keep.begin(), keep.end(),
                                 [&](const std::wstring& folder) { return PathUtil::IsUnder(*image, folder); }))
            continue;
        bool match = false;
        for (const auto& folder : folders) match = match || (image && PathUtil::IsUnder(*image, folder));
        for (const auto& part : parts) match = match || Text::IContains(*p.Path, part);
        if (match && Kill(p.Pid)) ended.push_back(p.Name + L" (" + Invariant::Integer(p.Pid) + L")");
    }
    if (!ended.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return ended;
}

Processes::TreeWatch::TreeWatch(uint32_t pid)
    : tree_(pid, ::GetCurrentProcessId()), start_(std::chrono::steady_clock::now()) {
    if (pid == ::GetCurrentProcessId()) return;
    const UniqueHandle root(::OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, pid));
    UniqueHandle job(::CreateJobObjectW(nullptr, nullptr));
    if (!root || !job) return;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_BREAKAWAY_OK;
    if (::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits) &&
        ::AssignProcessToJobObject(job.get(), root.get()))
        job_ = std::move(job);
}

std::vector<uint32_t> Processes::TreeWatch::JobMembers() const {
    std::vector<uint32_t> pids;
    if (!job_) return pids;
    // The list header (two counts) fills the first slot; the ids follow it. Grown when the
    // job holds more processes than fit.
    std::vector<ULONG_PTR> buffer(64);
    for (;;) {
        if (!::QueryInformationJobObject(job_.get(), JobObjectBasicProcessIdList, buffer.data(),
                                         static_cast<DWORD>(buffer.size() * sizeof(ULONG_PTR)), nullptr) &&
            ::GetLastError() != ERROR_MORE_DATA)
            return pids;
        JOBOBJECT_BASIC_PROCESS_ID_LIST header{};
        std::memcpy(&header, buffer.data(), offsetof(JOBOBJECT_BASIC_PROCESS_ID_LIST, ProcessIdList));
        if (header.NumberOfProcessIdsInList < header.NumberOfAssignedProcesses &&
            buffer.size() < 1 + static_cast<size_t>(header.NumberOfAssignedProcesses) + 16) {
            buffer.resize(1 + static_cast<size_t>(header.NumberOfAssignedProcesses) + 16);
            continue;
        }
        const size_t count = std::min<size_t>(header.NumberOfProcessIdsInList, buffer.size() - 1);
        for (size_t i = 0; i < count; ++i) pids.push_back(static_cast<uint32_t>(buffer[1 + i]));
        return pids;
    }
}

std::vector<ProcInfo> Processes::TreeWatch::Alive() {
    auto created = [this](uint32_t pid) -> std::optional<uint64_t> {
        if (auto it = pinned_.find(pid); it != pinned_.end()) return it->second.second;
        UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid));
        const auto time = process ? CreationTime(process.get()) : std::nullopt;
        if (time) pinned_.emplace(pid, std::make_pair(std::move(process), time));
        return time;
    };
    const auto snapshot = Snapshot(false);
    return tree_.Update(snapshot, created, JobMembers());
}

std::optional<std::wstring> Processes::TreeWatch::Poll() {
    const auto names = ProcessTree::WaitingNames(Alive());
    if (names.empty()) return std::nullopt;
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_);
    return ProcessTree::ProgressText(names, waited.count());
}

void Processes::WaitForTree(uint32_t pid, std::stop_token token,
                            const std::function<void(const std::wstring&)>& progress) {
    TreeWatch watch(pid);
    while (!token.stop_requested()) {
        const auto text = watch.Poll();
        if (!text) return;
        if (progress) progress(*text);
        (void)SleepFor(TreePollInterval, token);
    }
}

}  // namespace Vantorel::Core
