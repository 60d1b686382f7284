#pragma once
// Shortcuts written by the shell's own IShellLink, as Windows programs create them. Used by
// tests and benchmarks alike, so it does not depend on the test framework.

#include <string>

namespace Vantorel::Fixture {

struct ShellLinkSpec {
    std::wstring Target;  // a file path; empty for a shell namespace item (My Computer)
    std::wstring RelativePath;
    std::wstring WorkingDir;
    std::wstring Arguments;
    std::wstring IconPath;
    int IconIndex = 0;
};

// Throws std::runtime_error when the shell refuses.
void SaveShellLink(const std::wstring& file, const ShellLinkSpec& wanted);

}  // namespace Vantorel::Fixture
