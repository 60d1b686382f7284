#pragma once
// Fixtures for tests that run against the real Windows (Wine) registry, file system and
// processes of a throw-away prefix. Everything a fixture creates is removed when it ends.

#include "core/registry/RegLoc.h"
#include "support/Patience.h"

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Fixture {

// A unique text for names of keys, folders and services of one test.
[[nodiscard]] std::wstring UniqueName(std::wstring_view prefix);

// A registry key under a unique name, deleted with its subtree at the end.
class TempKey {
public:
    explicit TempKey(Core::RegHive hive = Core::RegHive::LocalMachine,
                     std::wstring_view parent = L"SOFTWARE\\VantorelTests");
    // Takes over an existing location: created if missing, deleted at the end.
    explicit TempKey(const Core::RegLoc& location);
    ~TempKey();
    TempKey(const TempKey&) = delete;
    TempKey& operator=(const TempKey&) = delete;

    [[nodiscard]] const Core::RegLoc& Loc() const { return location_; }
    // Creates a subkey (and its parents); relative to this key.
    Core::RegLoc Create(std::wstring_view subkey = {}) const;
    void SetString(std::wstring_view subkey, std::wstring_view name, std::wstring_view value, DWORD type = REG_SZ) const;
    void SetDword(std::wstring_view subkey, std::wstring_view name, DWORD value) const;
    void SetRaw(std::wstring_view subkey, std::wstring_view name, DWORD type, const void* data, DWORD size) const;

private:
    Core::RegLoc location_;
};

// Writes a value anywhere (creating the key).
void SetRegistryValue(const Core::RegLoc& key, std::wstring_view name, DWORD type, const void* data, DWORD size);
void SetRegistryString(const Core::RegLoc& key, std::wstring_view name, std::wstring_view value, DWORD type = REG_SZ);
void DeleteRegistryTree(const Core::RegLoc& key);
// Puts a security descriptor (SDDL: owner and protected access list) on a key; the Windows
// error code, 0 on success.
DWORD SetKeySecurity(const Core::RegLoc& key, const wchar_t* sddl);
// A registry link at `at` to `target` (REG_OPTION_CREATE_LINK and its SymbolicLinkValue):
// opening it the ordinary way reaches the target. Removed as a link at the end.
class RegistryLink {
public:
    RegistryLink(const Core::RegLoc& at, const Core::RegLoc& target);
    ~RegistryLink();
    RegistryLink(const RegistryLink&) = delete;
    RegistryLink& operator=(const RegistryLink&) = delete;

private:
    Core::RegLoc at_;
};

// Gives the key an empty protected access list: nobody may open it any more, but its owner
// (the test, which created it) may still reset the list, and so may an ownership reset.
void ShutKey(const Core::RegLoc& key);
// Whether the privilege is enabled in the token the calling thread acts with: the one it
// impersonates, else the process's own.
[[nodiscard]] bool PrivilegeEnabled(const wchar_t* name);

// A folder under C:\VantorelTests with a unique name, deleted with its contents at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::wstring& Path() const { return path_; }
    [[nodiscard]] std::wstring operator/(std::wstring_view relative) const;
    // Writes a file (creating folders on the way) and returns its full path.
    std::wstring Write(std::wstring_view relative, std::string_view bytes = "x") const;
    std::wstring MakeFolder(std::wstring_view relative) const;

private:
    std::wstring path_;
};

[[nodiscard]] std::string ReadBytes(const std::wstring& file);
void WriteBytes(const std::wstring& file, std::string_view bytes);
[[nodiscard]] bool Exists(const std::wstring& path);
// Puts a security descriptor (SDDL: owner and protected access list) on a file or folder, as a
// planted item would carry it; the Windows error code, 0 on success.
DWORD SetSecurity(const std::wstring& path, const wchar_t* sddl);
void RemoveTree(const std::wstring& path);

// Starts a program directly (no shell, no window) with the arguments after its quoted path;
// the caller owns the handle. Throws std::runtime_error when it cannot start.
[[nodiscard]] Core::UniqueHandle StartProgram(const std::wstring& exe, std::wstring_view arguments,
                                              uint32_t* pid = nullptr);
// Waits for a process (or another waitable object) to end; false, with a failure at the
// caller's line, when Patience() passed first.
[[nodiscard]] bool Ends(HANDLE process, std::source_location where = std::source_location::current());

// The folder of the running test executable and the helper programs built beside it.
[[nodiscard]] std::wstring TestBinFolder();
[[nodiscard]] std::wstring ProgramPath(std::wstring_view name);  // bin\programs\<name>.exe
// A package or installer the build made from tests/fixtures: bin\..\fixtures\<name>.
[[nodiscard]] std::wstring BuiltFixture(std::wstring_view name);

// Puts the recorder program in place of a Windows tool inside the test prefix (by default in
// System32, where the product looks for it). Every start of the tool appends its command line
// to a calls file; the tool prints the configured output and exits with the configured code.
class ToolRecorder {
public:
    explicit ToolRecorder(std::wstring_view toolName, std::wstring folder = {});
    ~ToolRecorder();
    ToolRecorder(const ToolRecorder&) = delete;
    ToolRecorder& operator=(const ToolRecorder&) = delete;

    void Answer(int exitCode, std::string_view output = {}) const;
    // The answer of the n-th start only (counted from 1); it comes before every other answer.
    void AnswerCall(size_t call, int exitCode, std::string_view output = {});
    // An answer for the starts whose PowerShell script (or, for another tool, whose arguments)
    // contains `text`; it comes before the plain answer, and earlier ones before later ones.
    void AnswerWhen(std::wstring_view text, int exitCode, std::string_view output = {});
    // The command-line arguments of each start, in order (the program name left out).
    [[nodiscard]] std::vector<std::wstring> Calls() const;
    // The scripts PowerShell was given with -EncodedCommand, decoded, in order.
    [[nodiscard]] std::vector<std::wstring> Scripts() const;
    [[nodiscard]] const std::wstring& ToolPath() const { return tool_; }

    // Directives for the output of an answer: a wait until a file exists (the gate that holds a
    // tool which must still run when the test acts: the test opens it by writing the file), the
    // start of a program that inherits the tool's output and is left running, and the run of one
    // that the tool waits for.
    [[nodiscard]] static std::string WaitFor(const std::wstring& file);
    [[nodiscard]] static std::string StartChild(const std::wstring& commandLine);
    [[nodiscard]] static std::string RunChild(const std::wstring& commandLine);

private:
    void RemoveAnswers() const;

    std::wstring tool_, backup_;
    std::vector<std::wstring> callAnswers_;
    int conditionalAnswers_ = 0;
};

}  // namespace Vantorel::Fixture
