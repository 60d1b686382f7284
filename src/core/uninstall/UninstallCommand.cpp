#include "core/uninstall/UninstallCommand.h"

#include "core/base/PathUtil.h"
#include "core/support/Text.h"
#include "core/uninstall/ProductCode.h"

#include <algorithm>

namespace Vantorel::Core::UninstallCommands {
namespace {

bool IsPath(std::wstring_view name) { return name.find_first_of(L"\\/:") != std::wstring_view::npos; }

// A name that can only mean one file in one folder: no control characters, wildcards, quotes
// or separators, not "." or "..".
bool IsPlainFileName(std::wstring_view name) {
    if (name.empty() || name == L"." || name == L"..") return false;
    return std::none_of(name.begin(), name.end(), [](wchar_t c) {
        return c < 0x20 || (c >= 0x7F && c <= 0x9F) || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos;
    });
}

// The system folder's copy of a bare tool name such as "MsiExec.exe" or "rundll32".
std::optional<std::wstring> InSystemFolder(std::wstring_view name, const CommandHost& host) {
    if (!IsPlainFileName(name)) return std::nullopt;
    std::wstring candidate = PathUtil::Combine(host.System32(), name);
    if (!Text::IEndsWith(name, L".exe")) candidate += L".exe";
    auto normal = PathUtil::Normalize(candidate);
    if (normal && host.FileExists(*normal)) return normal;
    return std::nullopt;
}

std::wstring UpToNul(std::wstring_view text) { return std::wstring(text.substr(0, text.find(L'\0'))); }

}  // namespace

std::wstring ArgsAfter(std::wstring_view command, std::wstring_view executable) {
    const std::wstring_view text = Text::TrimStart(command);
    std::wstring_view rest;
    if (!text.empty() && text.front() == L'"') {
        const size_t close = text.find(L'"', 1);
        if (close != std::wstring_view::npos) rest = text.substr(close + 1);
    } else if (!executable.empty() && Text::IStartsWith(text, executable)) {
        rest = text.substr(executable.size());
    } else if (const std::wstring_view stem = executable.substr(0, executable.size() - std::min<size_t>(4, executable.size()));
               Text::IEndsWith(executable, L".exe") && !stem.empty() && Text::IStartsWith(text, stem) &&
               (text.size() == stem.size() || Text::IsWhiteSpace(text[stem.size()]))) {
        // Found only by adding ".exe": the arguments follow the name as written.
        rest = text.substr(stem.size());
    } else {
        const size_t exe = Text::IFind(text, L".exe");
        if (exe != std::wstring_view::npos && exe > 0) rest = text.substr(exe + 4);
    }
    return std::wstring(Text::Trim(rest));
}

std::optional<UninstallCommand> Build(const UninstallSource& source, bool quiet, const CommandHost& host) {
    if (source.IsMsi) {
        // Only a well-formed code reaches msiexec's command line, in its one written form.
        if (const auto code = ProductCode::Parse(source.ProductCode)) {
            auto msiexec = PathUtil::Normalize(PathUtil::Combine(host.System32(), L"msiexec.exe"));
            if (!msiexec) return std::nullopt;
            return UninstallCommand{*msiexec, L"/X" + code->Code + (quiet ? L" /qn /norestart" : L" /norestart")};
        }
    }
    const std::wstring quietText = UpToNul(source.QuietUninstallString);
    const bool useQuiet = quiet && !Text::IsBlank(quietText);
    const std::wstring text = useQuiet ? quietText : UpToNul(source.UninstallString);
    if (Text::IsBlank(text)) return std::nullopt;

    const std::wstring expanded = UpToNul(host.Expand(Text::Trim(text), source.Is64));
    auto executable =
        PathUtil::ExecutableIn(expanded, [&host](std::wstring_view path) { return host.FileExists(path); });
    if (!executable || executable->empty()) return std::nullopt;
    UninstallCommand command{*executable, ArgsAfter(expanded, *executable)};

    if (!IsPath(command.Executable)) {
        auto system = InSystemFolder(command.Executable, host);
        if (!system) return std::nullopt;
        command.Executable = std::move(*system);
    } else {
        // Only a full local path: a relative one would be found through the current folder.
        auto normal = PathUtil::Normalize(command.Executable);
        if (!normal || !host.FileExists(*normal)) return std::nullopt;
        command.Executable = std::move(*normal);
    }
    if (quiet && !useQuiet) {
        const std::wstring withSwitch = command.Arguments + L" " + host.GuessSilentSwitch(command.Executable);
        command.Arguments = std::wstring(Text::Trim(withSwitch));
    }
    return command;
}

}  // namespace Vantorel::Core::UninstallCommands
