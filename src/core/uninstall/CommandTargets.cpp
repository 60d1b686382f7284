#include "core/uninstall/CommandTargets.h"

#include "core/support/Text.h"

#include <algorithm>
#include <array>

namespace Vantorel::Core::CommandTargets {
namespace {

// Extensions of files Windows runs or loads for a program.
constexpr std::array<std::wstring_view, 21> kRunnable{
    L".exe", L".dll", L".com", L".bat", L".cmd", L".sys", L".ocx", L".cpl", L".scr", L".msi", L".msc",
    L".lnk", L".vbs", L".vbe", L".js",  L".jse", L".wsf", L".ps1", L".ax",  L".drv", L".efi"};

bool EndsProgram(std::wstring_view text, size_t end) {
    if (end >= text.size()) return true;
    const wchar_t c = text[end];
    return c == L' ' || c == L'\t' || c == L',' || c == L'"' || c == L';';
}

// Length of the unquoted program at the start of a command; npos when no runnable extension ends it.
size_t UnquotedProgramLength(std::wstring_view text) {
    size_t best = std::wstring_view::npos;
    for (const auto ext : kRunnable) {
        for (size_t at = Text::IFind(text, ext, 1); at != std::wstring_view::npos && at < best;
             at = Text::IFind(text, ext, at + 1)) {
            if (EndsProgram(text, at + ext.size())) {
                best = std::min(best, at + ext.size());
                break;
            }
        }
    }
    return best;
}

std::wstring_view FileName(std::wstring_view path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

bool IsDllLoader(std::wstring_view program) {
    const auto name = FileName(program);
    return Text::IEquals(name, L"rundll32.exe") || Text::IEquals(name, L"rundll32");
}

std::wstring_view Unquoted(std::wstring_view text) {
    text = Text::Trim(text);
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') return text.substr(1, text.size() - 2);
    return text;
}

std::wstring DecodeXml(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t semi = text[i] == L'&' ? text.find(L';', i) : std::wstring_view::npos;
        if (semi == std::wstring_view::npos || semi - i > 10) {
            out.push_back(text[i]);
            continue;
        }
        const std::wstring_view entity = text.substr(i + 1, semi - i - 1);
        char32_t cp = 0;
        if (entity == L"amp") cp = L'&';
        else if (entity == L"lt") cp = L'<';
        else if (entity == L"gt") cp = L'>';
        else if (entity == L"quot") cp = L'"';
        else if (entity == L"apos") cp = L'\'';
        else if (entity.size() > 1 && entity[0] == L'#') {
            const bool hex = entity[1] == L'x' || entity[1] == L'X';
            for (wchar_t c : entity.substr(hex ? 2 : 1)) {
                const int digit = c >= L'0' && c <= L'9'                 ? c - L'0'
                                  : hex && c >= L'a' && c <= L'f'        ? c - L'a' + 10
                                  : hex && c >= L'A' && c <= L'F'        ? c - L'A' + 10
                                                                         : -1;
                if (digit < 0 || cp > 0x10FFFF) {
                    cp = 0;
                    break;
                }
                cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(digit);
            }
        }
        // Only code points a path can hold; anything else stays as written.
        if (cp == 0 || cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(text[i]);
            continue;
        }
        out.push_back(static_cast<wchar_t>(cp));
        i = semi;
    }
    return out;
}

// The text of the first element with this name inside [from, to), decoded; nothing when absent.
bool ElementText(std::wstring_view xml, std::wstring_view name, std::wstring& out) {
    const std::wstring open = L"<" + std::wstring(name);
    for (size_t at = xml.find(open); at != std::wstring_view::npos; at = xml.find(open, at + 1)) {
        const size_t after = at + open.size();
        if (after >= xml.size() || (xml[after] != L'>' && xml[after] != L' ' && xml[after] != L'\t' &&
                                    xml[after] != L'\r' && xml[after] != L'\n'))
            continue;  // <CommandLine> is another element
        const size_t start = xml.find(L'>', after);
        if (start == std::wstring_view::npos) return false;
        if (xml[start - 1] == L'/') {  // <Command/>
            out.clear();
            return true;
        }
        const size_t end = xml.find(L"</" + std::wstring(name), start + 1);
        if (end == std::wstring_view::npos) return false;
        out = DecodeXml(xml.substr(start + 1, end - start - 1));
        return true;
    }
    return false;
}

}  // namespace

std::wstring ProgramOf(std::wstring_view command) {
    const std::wstring_view text = Text::Trim(command);
    if (text.empty()) return {};
    std::wstring_view program, rest;
    if (text.front() == L'"') {
        const size_t close = text.find(L'"', 1);
        program = close == std::wstring_view::npos ? text.substr(1) : text.substr(1, close - 1);
        rest = close == std::wstring_view::npos ? std::wstring_view() : text.substr(close + 1);
    } else {
        const size_t length = UnquotedProgramLength(text);
        program = length == std::wstring_view::npos ? text : text.substr(0, length);
        rest = length == std::wstring_view::npos ? std::wstring_view() : text.substr(length);
    }
    return ProgramOf(program, rest);
}

std::wstring ProgramOf(std::wstring_view file, std::wstring_view arguments) {
    const std::wstring_view program = Unquoted(file);
    if (IsDllLoader(program)) {
        // rundll32 "C:\App\x.dll",Entry or rundll32 C:\App\x.dll,Entry: the DLL is the program.
        std::wstring_view args = Text::Trim(arguments);
        while (!args.empty() && args.front() == L',') args = Text::Trim(args.substr(1));
        std::wstring dll = ProgramOf(args);
        if (const size_t comma = dll.find(L','); comma != std::wstring::npos) dll.resize(comma);
        if (!Text::IsBlank(dll)) return dll;
    }
    return std::wstring(program);
}

std::wstring FirewallApp(std::wstring_view rule) {
    size_t start = 0;
    while (start <= rule.size()) {
        size_t end = rule.find(L'|', start);
        if (end == std::wstring_view::npos) end = rule.size();
        const std::wstring_view field = rule.substr(start, end - start);
        if (Text::IStartsWith(field, L"App=")) return std::wstring(field.substr(4));
        start = end + 1;
    }
    return {};
}

std::vector<std::wstring> TaskPrograms(std::wstring_view xml) {
    std::vector<std::wstring> programs;
    for (size_t at = xml.find(L"<Exec>"); at != std::wstring_view::npos; at = xml.find(L"<Exec>", at + 1)) {
        size_t end = xml.find(L"</Exec>", at);
        if (end == std::wstring_view::npos) end = xml.size();
        const std::wstring_view action = xml.substr(at, end - at);
        std::wstring command, arguments;
        if (!ElementText(action, L"Command", command)) continue;
        ElementText(action, L"Arguments", arguments);
        std::wstring program = ProgramOf(command, arguments);
        if (!Text::IsBlank(program)) programs.push_back(std::move(program));
    }
    return programs;
}

std::wstring DecodeTaskFile(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
        return Text::FromUtf16Le(bytes.substr(2));
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF) {
        std::string swapped(bytes.substr(2));
        for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
        return Text::FromUtf16Le(swapped);
    }
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return Text::FromUtf8(bytes.substr(3));
    return Text::FromUtf8(bytes);
}

}  // namespace Vantorel::Core::CommandTargets
