#include "core/processes/ProcessTree.h"

#include "core/support/Invariant.h"
#include "core/support/Text.h"

#include <unordered_set>

namespace Vantorel::Core {

ProcessTree::ProcessTree(uint32_t root, uint32_t self) : root_(root), self_(self) {}

std::vector<ProcInfo> ProcessTree::Update(const std::vector<ProcInfo>& snapshot, const CreationTime& created,
                                          const std::vector<uint32_t>& known) {
    if (!started_) {
        started_ = true;
        if (root_ != self_) members_.emplace(root_, Member{created(root_)});
    }

    std::unordered_set<uint32_t> running;
    for (const auto& p : snapshot) running.insert(p.Pid);
    std::erase_if(members_, [&](const auto& m) { return !m.second.Created && !running.contains(m.first); });

    // Creation times asked once per update; ids that are not children stay out for this update.
    std::unordered_map<uint32_t, std::optional<uint64_t>> times;
    auto timeOf = [&](uint32_t pid) -> const std::optional<uint64_t>& {
        auto it = times.find(pid);
        if (it == times.end()) it = times.emplace(pid, created(pid)).first;
        return it->second;
    };
    const std::unordered_set<uint32_t> vouched(known.begin(), known.end());
    for (const auto& p : snapshot) {
        if (p.Pid != self_ && vouched.contains(p.Pid) && !members_.contains(p.Pid))
            members_.emplace(p.Pid, Member{timeOf(p.Pid)});
    }
    for (bool grown = true; grown;) {
        grown = false;
        for (const auto& p : snapshot) {
            if (p.Pid == self_ || p.Pid == p.ParentPid || members_.contains(p.Pid)) continue;
            const auto parent = members_.find(p.ParentPid);
            if (parent == members_.end()) continue;
            const auto& born = timeOf(p.Pid);
            if (parent->second.Created && born && *born < *parent->second.Created) continue;
            members_.emplace(p.Pid, Member{born});
            grown = true;
        }
    }

    std::vector<ProcInfo> alive;
    for (const auto& p : snapshot)
        if (members_.contains(p.Pid)) alive.push_back(p);
    return alive;
}

std::vector<std::wstring> ProcessTree::WaitingNames(const std::vector<ProcInfo>& alive) {
    std::vector<std::wstring> names;
    for (const auto& p : alive)
        if (!Text::IEquals(p.Name, L"conhost.exe")) names.push_back(p.Name);
    return names;
}

std::wstring ProcessTree::ProgressText(const std::vector<std::wstring>& names, int64_t seconds) {
    std::wstring text;
    for (const auto& name : names) {
        if (!text.empty()) text += L", ";
        text += name;
    }
    return text + L"  \u2022  " + Invariant::Integer(seconds) + L"s";
}

}  // namespace Vantorel::Core
