#pragma once
// System folders, the one normal form of a path used for every comparison, and small
// path and size texts. Nothing here throws: bad input gives no result.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

// The running account's own folders and the shared Public ones, where the shell says they are
// (they may be redirected away from the profile); empty when the shell does not know one.
struct ShellUserFolders {
    std::wstring Desktop, Documents, Downloads;
    std::wstring PublicDesktop, PublicDocuments, PublicDownloads;
};

class PathUtil {
public:
    // System folders, read once on first use. Optional where Windows may not have one.
    static const std::wstring& Windows();
    static const std::wstring& ProgramFiles();
    static const std::wstring& ProgramFilesX86();
    static const std::wstring& CommonProgramFiles();
    static const std::optional<std::wstring>& CommonProgramFilesX86();
    static const std::wstring& ProgramData();
    static const std::wstring& System32();

    // Drive path in normal form: "D:\a\b", drive root "D:\"; nothing for anything else
    // (UNC, relative, device paths, wildcards, control characters).
    [[nodiscard]] static std::optional<std::wstring> Normalize(std::wstring_view path);
    // A path in normal form with every short (8.3) name of an existing folder or file on it
    // replaced by its long name ("C:\PROGRA~1\Foo\gone.exe" → "C:\Program Files\Foo\gone.exe");
    // the part that does not exist stays as written. Asks the disk only when the path holds a
    // "~", which every generated short name has, and never for a network drive.
    [[nodiscard]] static std::wstring LongForm(std::wstring_view normalPath);
    [[nodiscard]] static bool IsSameOrUnder(std::wstring_view path, std::wstring_view root) noexcept;
    [[nodiscard]] static bool IsUnder(std::wstring_view path, std::wstring_view root) noexcept;

    // The executable named by a command line, probing the file system for unquoted paths with blanks.
    [[nodiscard]] static std::optional<std::wstring> ExtractExecutable(std::wstring_view command, bool is64);
    // The same rules on an expanded command, with the probe given: text up to a NUL only; a
    // quoted first part; else the longest prefix ending at a blank that names a file (also with
    // ".exe" added); else up to ".exe", else up to the first blank.
    [[nodiscard]] static std::optional<std::wstring> ExecutableIn(std::wstring_view command,
                                                                  const std::function<bool(std::wstring_view)>& fileExists);
    // Letters and digits only, lower-cased: "Foo-Bar 2.0" → "foobar20".
    [[nodiscard]] static std::wstring Key(std::wstring_view name);
    // "1.5 MB"; empty for 0 or less (a list's size column leaves an unknown size blank).
    [[nodiscard]] static std::wstring FormatSize(int64_t bytes);
    // The same, but "0 B" for 0 or less: for a sentence that states an amount.
    [[nodiscard]] static std::wstring FormatAmount(int64_t bytes);
    // %NAME% references expanded (unknown ones stay as written).
    [[nodiscard]] static std::wstring Expand(std::wstring_view path, bool is64);
    // A service image path (\SystemRoot\..., \??\..., system32\...) in Win32 form.
    [[nodiscard]] static std::wstring FromNtPath(std::wstring_view imagePath);
    // Read anew on each call, without creating a missing folder.
    [[nodiscard]] static ShellUserFolders UserFolders();

    // Joins with one backslash ("C:\" + "x" → "C:\x").
    [[nodiscard]] static std::wstring Combine(std::wstring_view folder, std::wstring_view name);
    // True for an existing file (not a folder).
    [[nodiscard]] static bool FileExists(std::wstring_view path);
    [[nodiscard]] static bool FolderExists(std::wstring_view path);
};

}  // namespace Vantorel::Core
