#pragma once
// Text of a registry export in regedit's "Windows Registry Editor Version 5.00" form, written so
// that `reg import` puts back exactly the same type and bytes for every value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core::RegFile {

inline constexpr std::wstring_view Header = L"Windows Registry Editor Version 5.00\r\n\r\n";

// A value name or text between double quotes: "\" → "\\", a double quote → "\"", CR → "\r",
// LF → "\n".
[[nodiscard]] std::wstring Escape(std::wstring_view text);

// The prefix, then the bytes as lower-case hex pairs separated by commas. The running column
// starts at startColumn; when a comma takes it past 76, the line goes on after a backslash,
// CR LF and two spaces.
void AppendHex(std::wstring& out, std::wstring_view prefix, std::string_view bytes, size_t startColumn);

// One value line, ended by CR LF. `data` holds the value's bytes as Windows stores them. Text
// values are written as quoted text only when that form imports back byte for byte (one
// terminating NUL, no line breaks, well-formed UTF-16); every other value keeps its raw bytes
// and its type number in hex(N) form.
void AppendValue(std::wstring& out, std::wstring_view name, uint32_t type, std::string_view data);

// The line that deletes a value ("name"=- or @=-), ended by CR LF: what a backup holds for a
// value that did not exist, so that a restore removes what the change created.
void AppendDeletion(std::wstring& out, std::wstring_view name);

// A key name that can stand inside "[...]": no line break and no NUL.
[[nodiscard]] bool CanNameKey(std::wstring_view name) noexcept;

// ---- reading an export back ----

// The only roots a backup names.
enum class RootKey : uint8_t { LocalMachine, Users };

struct Value {
    std::wstring Name;  // empty for the default value
    uint32_t Type = 0;
    std::string Data;   // the bytes `reg import` stores
    bool Deleted = false;  // a "=-" line: the import removes the value (Type and Data unused)
};

struct Key {
    RootKey Root = RootKey::LocalMachine;
    std::wstring Path;  // below the root
    std::vector<Value> Values;
};

struct Document {
    std::vector<Key> Keys;  // in file order; a key may appear more than once
};

// Reads a file in exactly the form this program writes (UTF-16 with its byte-order mark, CR LF
// line ends, the header, key blocks each ended by an empty line, "; " comments between them).
// Refuses, with the reason and its line, anything else: keys outside HKEY_LOCAL_MACHINE and
// HKEY_USERS, deletions of keys (a value's deletion is read: it is how a backup records a value
// that did not exist), malformed or cut-short lines, an unknown escape.
// Nothing on success, else why; `out` is empty then.
[[nodiscard]] std::optional<std::wstring> Parse(std::string_view fileBytes, Document& out);

// What of a file cut short by a kill or a power loss while its backup was written can be
// restored: its bytes up to the end of the last complete block (header included; 0 when not even
// the header is complete), and whether anything followed them, with the first line of the block
// that was cut ("[HKEY_...]"; empty when only zero bytes follow, the data that never reached the
// disk). Parse still judges the complete part.
struct CompletePart {
    size_t Length = 0;
    bool Cut = false;
    std::wstring CutLine;
};
[[nodiscard]] CompletePart FindCompletePart(std::string_view fileBytes);

// Whether a value read from the registry is what importing `expected` stores. Windows
// completes a text value (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) of even length stored without
// its terminator when the two bytes after the data in the writer's buffer happen to be zero
// ("the caller forgot to count the NUL"), and reg.exe's buffers often are: such a value may come
// back with that one NUL more, and with no other difference.
[[nodiscard]] bool ImportedAs(const Value& expected, uint32_t type, std::string_view data) noexcept;

// What the registry holds after importing the document: each key once (in the order of first
// appearance), each of its values once with the data of its last line (Deleted when that line
// deletes it). Key paths and value
// names compare ignoring case, as the registry compares them.
[[nodiscard]] std::vector<Key> FinalState(const Document& document);

}  // namespace Vantorel::Core::RegFile
