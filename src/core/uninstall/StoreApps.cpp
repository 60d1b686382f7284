// The text side of Store packages: the PowerShell scripts, their output, manifests and logo
// names (built on every platform).
#include "core/uninstall/StoreApps.h"

#include "core/processes/ScriptOutcome.h"
#include "core/support/Base64.h"
#include "core/support/Regex.h"
#include "core/support/Text.h"

#include <algorithm>

namespace Vantorel::Core {
namespace {

constexpr size_t kListingFields = 9;

// PowerShell may start UTF-8 output with a byte-order mark.
std::wstring_view WithoutBom(std::wstring_view text) {
    if (!text.empty() && text.front() == L'\uFEFF') text.remove_prefix(1);
    return text;
}

std::vector<std::wstring_view> Split(std::wstring_view text, wchar_t separator) {
    std::vector<std::wstring_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::wstring_view::npos ? std::wstring_view::npos : end - start));
        if (end == std::wstring_view::npos) return parts;
        start = end + 1;
    }
}

std::wstring_view WithoutTrailingCr(std::wstring_view line) {
    while (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
    return line;
}

// A numeric reference's code point ("#38", "#x26"); nothing for what is not a character.
std::optional<char32_t> NumericEntity(std::wstring_view body) {
    if (body.size() < 2 || body.front() != L'#') return std::nullopt;
    const bool hex = body[1] == L'x' || body[1] == L'X';
    const std::wstring_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (const wchar_t c : digits) {
        uint32_t digit;
        if (c >= L'0' && c <= L'9') digit = static_cast<uint32_t>(c - L'0');
        else if (hex && c >= L'a' && c <= L'f') digit = static_cast<uint32_t>(c - L'a' + 10);
        else if (hex && c >= L'A' && c <= L'F') digit = static_cast<uint32_t>(c - L'A' + 10);
        else return std::nullopt;
        value = value * (hex ? 16 : 10) + digit;
    }
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(value);
}

std::optional<char32_t> NamedEntity(std::wstring_view name) {
    struct Named {
        std::wstring_view Name;
        char32_t Char;
    };
    // XML's five, and the few HTML names that publishers put into display names.
    static constexpr Named kNames[] = {{L"amp", U'&'},     {L"lt", U'<'},       {L"gt", U'>'},
                                       {L"quot", U'"'},    {L"apos", U'\''},    {L"nbsp", U'\u00A0'},
                                       {L"copy", U'\u00A9'}, {L"reg", U'\u00AE'}, {L"trade", U'\u2122'}};
    for (const auto& named : kNames)
        if (named.Name == name) return named.Char;
    return std::nullopt;
}

// Character references become characters; anything that is not one stays as written.
std::wstring HtmlDecode(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t semicolon = text[i] == L'&' ? text.find(L';', i + 1) : std::wstring_view::npos;
        if (semicolon != std::wstring_view::npos && semicolon - i <= 10) {
            const std::wstring_view body = text.substr(i + 1, semicolon - i - 1);
            const auto c = body.starts_with(L'#') ? NumericEntity(body) : NamedEntity(body);
            if (c) {
                Text::AppendCodePoint(out, *c);
                i = semicolon + 1;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

const Regex& DisplayNamePattern() {
    static const Regex pattern(L"<DisplayName>([^<]+)</DisplayName>", false);
    return pattern;
}

const Regex& LogoPattern() {
    static const Regex pattern(L"<Logo>([^<]+)</Logo>", false);
    return pattern;
}

const Regex& CommonNamePattern() {
    static const Regex pattern(L"CN=([^,]+)", false);
    return pattern;
}

bool IsAsciiLower(wchar_t c) { return c >= L'a' && c <= L'z'; }
bool IsAsciiUpper(wchar_t c) { return c >= L'A' && c <= L'Z'; }

}  // namespace

std::wstring StoreApps::ListScript(bool allUsers) {
    return std::wstring(L"Get-AppxPackage ") + (allUsers ? L"-AllUsers " : L"") +
           L"-PackageTypeFilter Main -ErrorAction Stop | ForEach-Object {   $p = $_;   @($p.Name, $p.PackageFullName, "
           L"$p.PackageFamilyName, $p.Publisher, $p.Version, $p.Architecture, $p.InstallLocation, $p.SignatureKind, "
           L"$p.NonRemovable) -join \"`t\" }" +
           ScriptOutcome::MarkerStatement(ListedMarker);
}

std::vector<StoreApp> StoreApps::ParseListing(std::wstring_view output) {
    std::vector<StoreApp> apps;
    for (const std::wstring_view line : Split(WithoutBom(output), L'\n')) {
        const auto fields = Split(WithoutTrailingCr(line), L'\t');
        if (fields.size() < kListingFields || Text::IsBlank(fields[1])) continue;
        StoreApp app;
        app.Name = fields[0];
        app.PackageFullName = fields[1];
        app.PackageFamilyName = fields[2];
        app.Publisher = PublisherName(fields[3]);
        app.Version = fields[4];
        app.Architecture = fields[5];
        app.InstallLocation = fields[6];
        app.IsSystem = Text::IEquals(fields[7], L"System");
        app.NonRemovable = Text::IEquals(fields[8], L"True");
        app.DisplayName = Friendly(app.Name);
        apps.push_back(std::move(app));
    }
    return apps;
}

std::optional<std::wstring> StoreApps::ListOutcome(std::wstring_view output, int32_t exitCode, bool timedOut) {
    // The reason is what PowerShell said besides the packages it did list.
    std::wstring said;
    for (const std::wstring_view line : Split(WithoutBom(output), L'\n')) {
        if (Split(WithoutTrailingCr(line), L'\t').size() >= kListingFields) continue;
        said += line;
        said += L'\n';
    }
    return ScriptOutcome::Judge({L"Get-AppxPackage", L"the listing", ListedMarker, ListTimeoutMs}, said, exitCode,
                                timedOut);
}

std::wstring StoreApps::ListingLogLine(std::wstring_view error) {
    return L"Get-AppxPackage: " + ScriptOutcome::LogText({}, std::wstring(error));
}

std::wstring StoreApps::RemoveScript(std::wstring_view packageFullName, bool allUsers) {
    const std::wstring data = Base64::Encode(Text::ToUtf16Le(packageFullName));
    return L"$n=[Text.Encoding]::Unicode.GetString([Convert]::FromBase64String('" + data +
           L"')); Remove-AppxPackage -Package $n" + (allUsers ? L" -AllUsers" : L"") + L" -ErrorAction Stop" +
           ScriptOutcome::MarkerStatement(RemovedMarker);
}

std::optional<std::wstring> StoreApps::RemoveOutcome(std::wstring_view output, int32_t exitCode, bool timedOut) {
    return ScriptOutcome::Judge({L"Remove-AppxPackage", L"the removal", RemovedMarker, RemoveTimeoutMs}, output, exitCode,
                                timedOut);
}

std::wstring StoreApps::PublisherName(std::wstring_view publisher) {
    const auto match = CommonNamePattern().Match(publisher);
    if (!match) return std::wstring(publisher);
    std::wstring_view name = *match->Groups[1];
    if (name.starts_with(L'"') || name.ends_with(L'"')) {
        const size_t first = name.find_first_not_of(L'"');
        name = first == std::wstring_view::npos ? std::wstring_view() : name.substr(first, name.find_last_not_of(L'"') - first + 1);
    }
    return std::wstring(name);
}

std::wstring StoreApps::Friendly(std::wstring_view name) {
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring_view::npos && dot + 1 < name.size()) name = name.substr(dot + 1);
    std::wstring out;
    out.reserve(name.size() + 8);
    for (size_t i = 0; i < name.size(); ++i) {
        if (i > 0 && IsAsciiLower(name[i - 1]) && IsAsciiUpper(name[i])) out.push_back(L' ');
        out.push_back(name[i]);
    }
    return out;
}

StoreApps::ManifestFields StoreApps::ParseManifest(std::wstring_view manifest) {
    ManifestFields fields;
    if (const auto name = DisplayNamePattern().Match(manifest)) {
        const std::wstring_view text = Text::Trim(*name->Groups[1]);
        // A resource reference ("ms-resource:AppName") names a string inside the package, not a name.
        if (!Text::IStartsWith(text, L"ms-resource:") && !text.empty()) fields.DisplayName = HtmlDecode(text);
    }
    if (const auto logo = LogoPattern().Match(manifest)) {
        const std::wstring_view text = Text::Trim(*logo->Groups[1]);
        if (!text.empty()) fields.Logo = std::wstring(text);
    }
    return fields;
}

std::optional<std::wstring> StoreApps::ChooseScaled(const std::vector<std::wstring>& files, std::wstring_view fileName) {
    const size_t dot = fileName.rfind(L'.');
    const std::wstring_view stem = fileName.substr(0, dot);
    const std::wstring_view extension = dot == std::wstring_view::npos ? std::wstring_view() : fileName.substr(dot);
    const std::wstring prefix = std::wstring(stem) + L".";
    std::optional<std::wstring> first;
    for (const auto& file : files) {
        // The pattern "stem.*.ext": "*" may be empty, and the two dots may not overlap.
        if (file.size() < prefix.size() + extension.size() || !Text::IStartsWith(file, prefix) ||
            !Text::IEndsWith(file, extension))
            continue;
        if (file.find(L"scale-100") != std::wstring::npos || file.find(L"targetsize-48") != std::wstring::npos)
            return file;
        if (!first) first = file;
    }
    return first;
}

void StoreApps::Sort(std::vector<StoreApp>& apps) {
    std::ranges::stable_sort(apps, [](const StoreApp& a, const StoreApp& b) {
        return Text::ICompare(a.DisplayName, b.DisplayName) < 0;
    });
}

}  // namespace Vantorel::Core
