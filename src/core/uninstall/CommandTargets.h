#pragma once
// The program file that a stored command starts: a Run value, a service image, a shortcut,
// a scheduled task, a firewall rule, a class's open command. A leftover belongs to a program
// when the file it starts lies in the program, not when the program's folder merely appears
// among its arguments or as its icon. Nothing here touches the disk, so an uninstalled
// program's paths read the same as an installed one's.

#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core::CommandTargets {

// The file a command line starts: the quoted first part, else the text up to the first
// executable-like extension, else the whole text. A loader that runs a DLL named in its
// arguments (rundll32) stands for that DLL.
[[nodiscard]] std::wstring ProgramOf(std::wstring_view command);
// The same for a file and its arguments stored apart (a task's action, a shortcut).
[[nodiscard]] std::wstring ProgramOf(std::wstring_view file, std::wstring_view arguments);
// The "App=" field of a firewall rule value ("v2.30|Action=Allow|App=C:\x.exe|..."); empty without one.
[[nodiscard]] std::wstring FirewallApp(std::wstring_view rule);
// The programs a task definition (Task Scheduler XML) runs: one per Exec action.
[[nodiscard]] std::vector<std::wstring> TaskPrograms(std::wstring_view xml);
// A task definition file's bytes as text: UTF-16 or UTF-8 by its byte-order mark, else UTF-8.
[[nodiscard]] std::wstring DecodeTaskFile(std::string_view bytes);

}  // namespace Vantorel::Core::CommandTargets
