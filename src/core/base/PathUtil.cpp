// The parts of PathUtil that are pure text rules (built on every platform).
#include "core/base/PathUtil.h"

#include "core/support/Invariant.h"
#include "core/support/Text.h"
#include "core/support/Unicode.h"

namespace Vantorel::Core {
namespace {

bool IsAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool IsForbiddenInPath(wchar_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == L'"' || c == L'<' || c == L'>' || c == L'*' || c == L'?' ||
           c == L'|';
}

}  // namespace

std::optional<std::wstring> PathUtil::Normalize(std::wstring_view path) {
    try {
        if (Text::IsBlank(path)) return std::nullopt;
        std::wstring_view t = Text::TrimStart(path);
        if (!t.empty() && t.front() == L'"') {
            t = Text::TrimEnd(t);
            if (t.size() < 2 || t.back() != L'"') return std::nullopt;
            t = t.substr(1, t.size() - 2);
        }
        if (t.size() > 3 && t.substr(0, 4) == L"\\\\?\\") t.remove_prefix(4);
        if (t.size() < 3 || !IsAsciiLetter(t[0]) || t[1] != L':' || (t[2] != L'\\' && t[2] != L'/'))
            return std::nullopt;
        for (size_t i = 0; i < t.size(); ++i) {
            if (IsForbiddenInPath(t[i]) || (t[i] == L':' && i != 1)) return std::nullopt;
        }
        std::vector<std::wstring_view> kept;
        std::wstring_view rest = t.substr(3);
        size_t start = 0;
        while (start <= rest.size()) {
            size_t end = rest.find_first_of(L"\\/", start);
            if (end == std::wstring_view::npos) end = rest.size();
            std::wstring_view piece = rest.substr(start, end - start);
            if (piece.empty() || piece == L".") {
            } else if (piece == L"..") {
                if (!kept.empty()) kept.pop_back();
            } else {
                kept.push_back(piece);
            }
            start = end + 1;
        }
        std::wstring out(t.substr(0, 2));
        out.push_back(L'\\');
        for (size_t i = 0; i < kept.size(); ++i) {
            if (i > 0) out.push_back(L'\\');
            out.append(kept[i]);
        }
        return out;
    } catch (...) {
        return std::nullopt;
    }
}

bool PathUtil::IsSameOrUnder(std::wstring_view path, std::wstring_view root) noexcept {
    if (path.size() < root.size() || root.empty() || path.empty()) return false;
    if (!Text::IStartsWith(path, root)) return false;
    if (path.size() == root.size()) return true;
    if (path[root.size()] == L'\\') return true;
    return root.back() == L'\\';
}

bool PathUtil::IsUnder(std::wstring_view path, std::wstring_view root) noexcept {
    return !path.empty() && !root.empty() && root.size() < path.size() && IsSameOrUnder(path, root);
}

std::wstring PathUtil::Key(std::wstring_view name) {
    std::wstring out;
    out.reserve(name.size());
    for (wchar_t c : name) {
        const auto cp = static_cast<char32_t>(c);
        if (Unicode::IsLetter(cp) || Unicode::IsDecimalDigit(cp))
            out.push_back(static_cast<wchar_t>(Unicode::SimpleLower(cp)));
    }
    return out;
}

std::wstring PathUtil::FormatAmount(int64_t bytes) { return bytes > 0 ? FormatSize(bytes) : L"0 B"; }

std::wstring PathUtil::FormatSize(int64_t bytes) {
    if (bytes <= 0) return {};
    static const wchar_t* const units[] = {L"B", L"KB", L"MB", L"GB", L"TB"};
    double x = static_cast<double>(bytes);
    int unit = 0;
    while (x >= 1024 && unit < 4) {
        x /= 1024;
        ++unit;
    }
    const std::wstring number = (unit >= 1 && x < 10) ? Invariant::Fixed(x, 1) : Invariant::Fixed(x, 0);
    return number + L" " + units[unit];
}

std::optional<std::wstring> PathUtil::ExecutableIn(std::wstring_view command,
                                                   const std::function<bool(std::wstring_view)>& fileExists) {
    // Windows reads a command only up to its first NUL; a path with one inside would be tested
    // as the shorter path and then used as the longer one.
    std::wstring s(command.substr(0, command.find(L'\0')));
    if (Text::IsBlank(s)) return std::nullopt;
    if (!s.empty() && s.front() == L'"') {
        const size_t close = s.find(L'"', 1);
        if (close != std::wstring::npos && close >= 2) return s.substr(1, close - 1);
        const size_t first = s.find_first_not_of(L'"');
        if (first == std::wstring::npos) return std::wstring();
        const size_t last = s.find_last_not_of(L'"');
        return s.substr(first, last - first + 1);
    }
    const size_t comma = s.rfind(L',');
    if (comma != std::wstring::npos && comma >= 3 && Text::ParseInt32(std::wstring_view(s).substr(comma + 1)))
        s.resize(comma);
    if (fileExists(s)) return s;

    std::optional<std::wstring> best;
    auto probe = [&](std::wstring_view prefix) {
        if (fileExists(prefix)) {
            best = std::wstring(prefix);
        } else if (!Text::IEndsWith(prefix, L".exe")) {
            std::wstring withExe = std::wstring(prefix) + L".exe";
            if (fileExists(withExe)) best = std::move(withExe);
        }
    };
    for (size_t space = s.find(L' '); space != std::wstring::npos; space = s.find(L' ', space + 1))
        probe(std::wstring_view(s).substr(0, space));
    probe(s);
    if (best) return best;

    const size_t exe = Text::IFind(s, L".exe");
    if (exe != std::wstring::npos && exe > 0) return s.substr(0, exe + 4);
    const size_t space = s.find(L' ');
    if (space != std::wstring::npos && space > 0) return s.substr(0, space);
    return s;
}

std::wstring PathUtil::Combine(std::wstring_view folder, std::wstring_view name) {
    std::wstring out(folder);
    if (!out.empty() && out.back() != L'\\' && out.back() != L'/') out.push_back(L'\\');
    while (!name.empty() && (name.front() == L'\\' || name.front() == L'/')) name.remove_prefix(1);
    out.append(name);
    return out;
}

}  // namespace Vantorel::Core
