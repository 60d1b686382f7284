#pragma once
// Which processes of a snapshot belong to the tree of one root process: the root and every
// process started by a member, also after that member has ended.
//
// Windows hands a process id to a new process once the old one is gone and no handle keeps it,
// and the parent id in a snapshot is never updated. So a member is only trusted after its death
// while its identity is pinned (the caller holds a handle to it), and a process that is older
// than its supposed parent is not its child but an orphan of an earlier holder of that id.

#include "core/processes/ProcInfo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantorel::Core {

class ProcessTree {
public:
    // The creation time of a process (any monotonic 64-bit clock, e.g. a FILETIME), or nothing
    // when it cannot be read. For every id it answers, the caller keeps that process pinned for
    // the life of the tree, so that its id cannot pass to another process meanwhile.
    using CreationTime = std::function<std::optional<uint64_t>(uint32_t pid)>;

    // self: the program's own id, which never joins.
    ProcessTree(uint32_t root, uint32_t self);

    // Brings the membership up to date with one snapshot; returns the members that run in it,
    // in snapshot order. `known`: ids that belong to the tree whatever parent id the snapshot
    // shows (the processes of a job the root was put into). A parent that started a process
    // and ended between two snapshots was never seen, so the parent ids alone lose its child.
    [[nodiscard]] std::vector<ProcInfo> Update(const std::vector<ProcInfo>& snapshot, const CreationTime& created,
                                               const std::vector<uint32_t>& known = {});

    // The names that keep a wait alive: console hosts that Windows attaches to console programs
    // do not count.
    [[nodiscard]] static std::vector<std::wstring> WaitingNames(const std::vector<ProcInfo>& alive);
    // "unins000.exe, setup.tmp  •  12s".
    [[nodiscard]] static std::wstring ProgressText(const std::vector<std::wstring>& names, int64_t seconds);

private:
    struct Member {
        std::optional<uint64_t> Created;  // none: identity not pinned, dropped once it is gone
    };
    uint32_t root_;
    uint32_t self_;
    bool started_ = false;
    std::unordered_map<uint32_t, Member> members_;
};

}  // namespace Vantorel::Core
