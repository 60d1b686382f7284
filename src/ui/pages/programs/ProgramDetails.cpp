#include "ui/pages/programs/ProgramDetails.h"

#include <cstdint>

#include "app/Format.h"
#include "app/L.h"
#include "core/base/PathUtil.h"
#include "core/support/Text.h"
#include "ui/kit/DialogText.h"

namespace Vantorel::Ui::ProgramDetails {
namespace {

void AddRow(std::vector<DetailLine>& lines, const wchar_t* label, const std::wstring& value) {
    if (Core::Text::IsBlank(value)) return;
    lines.push_back({DetailLine::Kind::Row, L::T(label), value});
}

void AddWarning(std::vector<DetailLine>& lines, const wchar_t* text) {
    lines.push_back({DetailLine::Kind::Warning, L::T(text), {}});
}

std::wstring TypeText(const ProgramFacts& p) {
    std::wstring text =
        p.ArchText() + L" • " + L::T(p.scope == Core::ProgramScope::User ? L"current user" : L"all users");
    if (p.isOrphanMsi)
        text += L" • " + L::T(L"Orphan MSI");
    else if (p.isMsi)
        text += L" • MSI";
    return text;
}

}  // namespace

std::vector<DetailLine> Lines(const ProgramFacts& p, std::optional<bool> uninstallerMissing) {
    std::vector<DetailLine> lines;
    if (p.bundled) {
        lines.push_back({DetailLine::Kind::Bundle,
                         L::T(p.bundleLegit ? L"Often bundled with other installers" : L"Bundled application"),
                         p.bundleName});
    }
    if (p.isOrphanMsi) AddWarning(lines, L"Orphan Windows Installer record (missing from Uninstall list)");
    if (p.msiPackageMissing) AddWarning(lines, L"Cached MSI package missing — use 'Skip uninstaller, scan only'");
    AddRow(lines, L"Version", p.version);
    AddRow(lines, L"Size", Core::PathUtil::FormatSize(p.sizeBytes));
    AddRow(lines, L"Installed", p.DateText());
    AddRow(lines, L"Type", TypeText(p));
    if (p.isMsi) AddRow(lines, L"MSI Product Code", p.productCode);
    AddRow(lines, L"MSI cache package", p.localPackage);
    AddRow(lines, L"Install folder", p.installLocation);
    AddRow(lines, L"Uninstall command", p.uninstallString);
    if (!uninstallerMissing) AddRow(lines, L"Uninstaller", L::T(L"Checking..."));
    else if (*uninstallerMissing && !p.msiPackageMissing)
        AddWarning(lines, L"Uninstaller missing — use 'Skip uninstaller, scan only'");
    AddRow(lines, L"Registry", p.registry);
    AddRow(lines, L"Comments", p.comments);
    return lines;
}

ManyDetails Many(const std::vector<const ProgramFacts*>& targets, bool anyTicked) {
    ManyDetails many;
    many.heading = Format(L::T(L"{0} programs selected"), targets.size());
    int64_t bytes = 0;
    for (const ProgramFacts* p : targets) bytes += std::max<int64_t>(0, p->sizeBytes);
    many.sizeText = Core::PathUtil::FormatSize(bytes);
    many.tickNote = anyTicked;
    std::vector<std::wstring> names;
    names.reserve(targets.size());
    for (const ProgramFacts* p : targets) names.push_back(p->displayName);
    DialogText::Capped capped = DialogText::FirstOf(names, MaxNames);
    many.names = std::move(capped.lines);
    many.more = DialogText::AndMore(capped.more);
    return many;
}

std::wstring DetailsText(const ProgramFacts& p) {
    std::wstring text = p.displayName;
    text += L"\r\nPublisher: " + p.publisher;
    text += L"\r\nVersion: " + p.version;
    if (p.isMsi && !p.productCode.empty()) text += L"\r\nMSI Product Code: " + p.productCode;
    text += L"\r\nInstall location: " + p.installLocation;
    text += L"\r\nUninstall: " + p.uninstallString;
    text += L"\r\nRegistry: " + p.registry;
    return text;
}

std::wstring PercentEncode(std::wstring_view text) {
    static constexpr wchar_t Hex[] = L"0123456789ABCDEF";
    const std::string utf8 = Core::Text::ToUtf8(text);
    std::wstring out;
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += static_cast<wchar_t>(byte);
        } else {
            out += L'%';
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
        }
    }
    return out;
}

std::wstring WebSearchAddress(std::wstring_view query) { return SearchAddress + PercentEncode(query); }

std::wstring RowSubText(const ProgramFacts& p) {
    const bool publisher = !Core::Text::IsBlank(p.publisher), version = !Core::Text::IsBlank(p.version);
    if (publisher && version) return p.publisher + L"  •  " + p.version;
    return publisher ? p.publisher : version ? p.version : std::wstring();
}

}  // namespace Vantorel::Ui::ProgramDetails
