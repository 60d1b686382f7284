// Reads back a registry export in exactly the form RegFile writes, so that a backup can be
// checked before `reg import` sees it (built on every platform).
#include "core/backups/RegFile.h"

#include "core/support/Invariant.h"
#include "core/support/Text.h"

#include <algorithm>
#include <unordered_map>

namespace Vantorel::Core::RegFile {
namespace {

constexpr uint32_t kSz = 1, kBinary = 3, kDword = 4;

constexpr std::wstring_view kMachineRoot = L"HKEY_LOCAL_MACHINE\\";
constexpr std::wstring_view kUsersRoot = L"HKEY_USERS\\";

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// The file's lines without their CR LF; every line, the last one included, must end with CR LF.
std::optional<std::wstring> SplitLines(std::wstring_view text, std::vector<std::wstring_view>& lines) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring_view::npos) return L"the file is cut short in line " + Invariant::Integer(lines.size() + 1) + L".";
        if (text[end] != L'\r' || end + 1 >= text.size() || text[end + 1] != L'\n')
            return L"line " + Invariant::Integer(lines.size() + 1) + L" has a stray line break.";
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return std::nullopt;
}

class Parser {
public:
    Parser(std::vector<std::wstring_view> lines, Document& out) : lines_(std::move(lines)), out_(out) {}

    std::optional<std::wstring> Run() {
        if (lines_.size() < 2 || lines_[0] != Header.substr(0, Header.find(L'\r')) || !lines_[1].empty())
            return std::wstring(L"the file does not start with the header of a registry export.");
        bool inKey = false;
        for (index_ = 2; index_ < lines_.size(); ++index_) {
            const std::wstring_view line = lines_[index_];
            if (line.empty()) {
                inKey = false;
            } else if (line.front() == L'[') {
                if (inKey) return Fail(L"a key starts before the previous one ended");
                if (auto error = KeyLine(line)) return error;
                inKey = true;
            } else if (line.front() == L';') {
                if (inKey) return Fail(L"a comment stands among the values of a key");
            } else {
                if (!inKey) return Fail(L"a value stands outside any key");
                if (auto error = ValueLine()) return error;
            }
        }
        if (inKey) return std::wstring(L"the file is cut short: its last key does not end with an empty line.");
        return std::nullopt;
    }

private:
    std::optional<std::wstring> Fail(std::wstring_view why) const {
        return L"line " + Invariant::Integer(index_ + 1) + L": " + std::wstring(why) + L".";
    }

    std::optional<std::wstring> KeyLine(std::wstring_view line) {
        if (line.size() < 2 || line.back() != L']') return Fail(L"a key line does not end with \"]\"");
        const std::wstring_view path = line.substr(1, line.size() - 2);
        if (path.starts_with(L'-')) return Fail(L"the file deletes a key");
        Key key;
        std::wstring_view rest;
        if (Text::IStartsWith(path, kMachineRoot)) {
            key.Root = RootKey::LocalMachine;
            rest = path.substr(kMachineRoot.size());
        } else if (Text::IStartsWith(path, kUsersRoot)) {
            key.Root = RootKey::Users;
            rest = path.substr(kUsersRoot.size());
        } else {
            return Fail(L"a key lies outside HKEY_LOCAL_MACHINE and HKEY_USERS");
        }
        if (rest.empty() || rest.front() == L'\\' || rest.back() == L'\\' || rest.find(L"\\\\") != std::wstring_view::npos ||
            !CanNameKey(rest))
            return Fail(L"a key path is malformed");
        key.Path.assign(rest);
        out_.Keys.push_back(std::move(key));
        return std::nullopt;
    }

    // "@" or a quoted name, "=", then the data; a hex list may go on over following lines.
    std::optional<std::wstring> ValueLine() {
        std::wstring_view line = lines_[index_];
        Value value;
        if (line.starts_with(L'@')) {
            line.remove_prefix(1);
        } else {
            const auto name = Quoted(line);
            if (!name) return Fail(L"a value name is malformed");
            if (name->empty()) return Fail(L"a value name is empty");  // the default value is written "@"
            value.Name = std::move(*name);
        }
        if (!line.starts_with(L'=')) return Fail(L"a value has no \"=\"");
        line.remove_prefix(1);
        if (line == L"-") {
            value.Deleted = true;
        } else if (line.starts_with(L'"')) {
            const auto text = Quoted(line);
            if (!text || !line.empty()) return Fail(L"a text value is malformed");
            value.Type = kSz;
            value.Data = Text::ToUtf16Le(*text) + std::string(2, '\0');
        } else if (line.starts_with(L"dword:")) {
            line.remove_prefix(6);
            if (line.size() != 8) return Fail(L"a dword value does not have 8 digits");
            uint32_t number = 0;
            for (wchar_t c : line) {
                const int digit = HexDigit(c);
                if (digit < 0) return Fail(L"a dword value is malformed");
                number = number << 4 | static_cast<uint32_t>(digit);
            }
            value.Type = kDword;
            for (int i = 0; i < 4; ++i) value.Data.push_back(static_cast<char>(number >> (8 * i) & 0xFF));
        } else if (line.starts_with(L"hex")) {
            if (auto error = HexValue(line, value)) return error;
        } else {
            return Fail(L"a value has data of no known form");
        }
        out_.Keys.back().Values.push_back(std::move(value));
        return std::nullopt;
    }

    // A double-quoted text with the escapes RegFile::Escape writes; `line` moves past it.
    static std::optional<std::wstring> Quoted(std::wstring_view& line) {
        if (!line.starts_with(L'"')) return std::nullopt;
        std::wstring text;
        for (size_t i = 1; i < line.size(); ++i) {
            const wchar_t c = line[i];
            if (c == L'"') {
                line.remove_prefix(i + 1);
                return text;
            }
            if (c == L'\0') return std::nullopt;  // `reg import` would cut the text there
            if (c != L'\\') {
                text.push_back(c);
                continue;
            }
            if (++i == line.size()) return std::nullopt;
            switch (line[i]) {
                case L'\\': text.push_back(L'\\'); break;
                case L'"': text.push_back(L'"'); break;
                case L'r': text.push_back(L'\r'); break;
                case L'n': text.push_back(L'\n'); break;
                default: return std::nullopt;
            }
        }
        return std::nullopt;  // unterminated
    }

    // "hex:" (binary) or "hex(N):" with N in hex, then byte pairs separated by commas; a line
    // that ends with ",\" goes on in the next one.
    std::optional<std::wstring> HexValue(std::wstring_view line, Value& value) {
        line.remove_prefix(3);
        if (line.starts_with(L':')) {
            value.Type = kBinary;
            line.remove_prefix(1);
        } else {
            const size_t close = line.find(L"):");
            if (!line.starts_with(L'(') || close == std::wstring_view::npos || close < 2 || close > 9)
                return Fail(L"a value type is malformed");
            uint32_t type = 0;
            for (wchar_t c : line.substr(1, close - 1)) {
                const int digit = HexDigit(c);
                if (digit < 0) return Fail(L"a value type is malformed");
                type = type << 4 | static_cast<uint32_t>(digit);
            }
            value.Type = type;
            line.remove_prefix(close + 2);
        }
        while (!line.empty()) {
            if (line.size() < 2) return Fail(L"a byte list is malformed");
            const int high = HexDigit(line[0]), low = HexDigit(line[1]);
            if (high < 0 || low < 0) return Fail(L"a byte list is malformed");
            value.Data.push_back(static_cast<char>(high << 4 | low));
            line.remove_prefix(2);
            if (line.empty()) break;
            if (!line.starts_with(L',')) return Fail(L"a byte list is malformed");
            line.remove_prefix(1);
            if (line == L"\\") {
                if (index_ + 1 >= lines_.size() || !lines_[index_ + 1].starts_with(L"  "))
                    return Fail(L"a byte list is cut short");
                line = lines_[++index_].substr(2);
            } else if (line.empty()) {
                return Fail(L"a byte list ends with a comma");
            }
        }
        return std::nullopt;
    }

    std::vector<std::wstring_view> lines_;
    Document& out_;
    size_t index_ = 0;
};

}  // namespace

std::optional<std::wstring> Parse(std::string_view fileBytes, Document& out) {
    out = Document();
    if (fileBytes.empty()) return std::wstring(L"the file is empty.");
    if (!fileBytes.starts_with("\xFF\xFE")) return std::wstring(L"the file is not UTF-16 text with a byte-order mark.");
    if (fileBytes.size() % 2 != 0) return std::wstring(L"the file is cut short inside a character.");
    const std::wstring text = Text::FromUtf16Le(fileBytes.substr(2));
    std::vector<std::wstring_view> lines;
    if (auto error = SplitLines(text, lines)) return error;
    auto error = Parser(std::move(lines), out).Run();
    if (error) out = Document();
    return error;
}

CompletePart FindCompletePart(std::string_view fileBytes) {
    CompletePart part;
    part.Cut = !fileBytes.empty();
    if (!fileBytes.starts_with("\xFF\xFE")) return part;
    // Every block, the header too, ends with an empty line; nothing else holds two line ends in
    // a row. Searched in the bytes: decoding may change the length of malformed text.
    constexpr std::string_view blockEnd("\r\0\n\0\r\0\n\0", 8);
    size_t end = fileBytes.rfind(blockEnd);
    while (end != std::string_view::npos && end % 2 != 0)  // not on a character's boundary
        end = end == 0 ? std::string_view::npos : fileBytes.rfind(blockEnd, end - 1);
    part.Length = end == std::string_view::npos ? 0 : end + blockEnd.size();
    part.Cut = part.Length < fileBytes.size();
    if (part.Length == 0) return part;
    std::string_view rest = fileBytes.substr(part.Length, std::min<size_t>(fileBytes.size() - part.Length, 600) / 2 * 2);
    const std::wstring text = Text::FromUtf16Le(rest);
    part.CutLine = Text::OneLine(std::wstring_view(text).substr(0, text.find_first_of(std::wstring_view(L"\r\n\0", 3))));
    return part;
}

bool ImportedAs(const Value& expected, uint32_t type, std::string_view data) noexcept {
    constexpr uint32_t kExpandSz = 2, kMultiSz = 7;
    if (type != expected.Type) return false;
    if (data == expected.Data) return true;
    const std::string_view saved = expected.Data;
    const bool text = type == kSz || type == kExpandSz || type == kMultiSz;
    const bool unterminated = saved.size() >= 2 && saved.size() % 2 == 0 && !saved.ends_with(std::string_view("\0\0", 2));
    return text && unterminated && data.size() == saved.size() + 2 && data.starts_with(saved) &&
           data.ends_with(std::string_view("\0\0", 2));
}

std::vector<Key> FinalState(const Document& document) {
    std::vector<Key> keys;
    std::unordered_map<std::wstring, size_t, Text::IHasher, Text::IEqual> keyIndex;
    std::vector<std::unordered_map<std::wstring, size_t, Text::IHasher, Text::IEqual>> valueIndex;
    for (const Key& key : document.Keys) {
        const std::wstring id = (key.Root == RootKey::LocalMachine ? L"M\\" : L"U\\") + key.Path;
        auto [at, added] = keyIndex.try_emplace(id, keys.size());
        if (added) {
            keys.push_back({key.Root, key.Path, {}});
            valueIndex.emplace_back();
        }
        Key& merged = keys[at->second];
        auto& names = valueIndex[at->second];
        for (const Value& value : key.Values) {
            auto [slot, fresh] = names.try_emplace(value.Name, merged.Values.size());
            if (fresh) merged.Values.push_back(value);
            else merged.Values[slot->second] = value;
        }
    }
    return keys;
}

}  // namespace Vantorel::Core::RegFile
