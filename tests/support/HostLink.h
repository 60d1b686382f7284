#pragma once
// A symbolic link of the host's file system inside the test prefix, as Wine shows a link: its
// folder's listing (and a look by path) reports a reparse point, while an open by handle, even
// one asked not to follow a link, reaches its target. Wine itself cannot make a junction or a
// symbolic link; the host's `ln` makes one through the prefix's Unix side. Removed as a link
// (never its target) when it ends.

#include <string>

namespace Vantorel::Fixture {

class HostLink {
public:
    // Puts a link at `at` (nothing may be there) to `target` (a folder or file of the prefix).
    // Throws std::runtime_error when it cannot be made.
    HostLink(std::wstring at, const std::wstring& target);
    ~HostLink();
    HostLink(const HostLink&) = delete;
    HostLink& operator=(const HostLink&) = delete;

    // The link is there now, as its folder's listing shows it.
    [[nodiscard]] bool InPlace() const;
    // Takes the link away now (as a link).
    void Remove();

private:
    std::wstring at_;
    bool removed_ = false;
};

// The host's path of a path of the prefix.
[[nodiscard]] std::string UnixPath(const std::wstring& path);
// The path through Wine's Unix side ("\\?\unix\..."): a name made there keeps its letter case
// apart from others, as in a Windows folder that tells case apart.
[[nodiscard]] std::wstring ThroughUnix(const std::wstring& path);

}  // namespace Vantorel::Fixture
