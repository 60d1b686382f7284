#pragma once
// The real file-system calls of the engines that never follow a link, except that the folder of
// one name turns into a junction: handles opened to it from the swap on report a reparse point,
// as Windows shows a folder that someone replaced with a junction (Wine cannot make one, and
// opens a host link as its target). The real folder stays and stands for what the junction
// points to; removing the stand-in link removes nothing, as removing a junction leaves its
// target alone. What the walks met is recorded, so that a test can prove the refusal.

#include "core/files/UnlockerSystem.h"

#include <set>
#include <string>
#include <vector>

namespace Vantorel::Fixture {

class SwappedFolder : public Core::RealUnlockerSystem {
public:
    // Swapped from the start, or once a listing shows an entry named `trigger`.
    explicit SwappedFolder(std::wstring name, std::wstring trigger = {});

    bool Swapped = false;
    int LinkSeen = 0;                       // looks at a handle of the swapped folder
    std::vector<std::wstring> OpenedBelow;  // names opened, and listings made, inside it

    DWORD Open(HANDLE parent, std::wstring_view name, ACCESS_MASK access, Core::UniqueFileHandle& entry) override;
    DWORD Keep(HANDLE parent, std::wstring_view name, ACCESS_MASK access, Core::UniqueFileHandle& entry) override;
    DWORD Attributes(HANDLE entry, DWORD& attributes) override;
    DWORD List(HANDLE folder, std::vector<ListedEntry>& entries) override;
    DWORD Remove(HANDLE entry) override;

private:
    DWORD Opened(std::wstring_view name, DWORD error, Core::UniqueFileHandle& entry);

    std::wstring name_, trigger_;
    std::set<HANDLE> links_;
};

}  // namespace Vantorel::Fixture
