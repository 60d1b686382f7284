#include "core/uninstall/LeftoverMatch.h"

#include "core/base/PathUtil.h"
#include "core/support/Regex.h"
#include "core/support/Text.h"
#include "core/support/Unicode.h"

#include <algorithm>

namespace Vantorel::Core {
namespace {

const Regex& VersionSuffix() {
    static const Regex re(LR"((\s+[-\x{2013}]?\s*v?\d+([\.\-_]\d+)*[a-z]?\d*\b.*)$|(\s+\d{4}\b.*)$)", true);
    return re;
}

const Regex& Brackets() {
    static const Regex re(LR"(\s*[\(\[][^\)\]]*[\)\]])", false);
    return re;
}

const Regex& Arch() {
    static const Regex re(LR"(\b(x64|x86|amd64|arm64|64[\s\-]?bit|32[\s\-]?bit|win64|win32)\b)", true);
    return re;
}

const Regex& CompanySuffix() {
    static const Regex re(
        LR"([,\.]?\s*\b(inc|incorporated|llc|l\.l\.c|ltd|limited|corp|corporation|co|company|gmbh|ag|s\.?a|srl|s\.r\.o|b\.?v|oy|ab|plc|pty|kk|software|technologies|technology|systems|group|international|labs?|development|community|team|foundation|project)\b\.?)",
        true);
    return re;
}

// The name with the first two numbers of its version ("Foo 1.2.3" → "Foo 1.2").
const Regex& VersionPrefix() {
    static const Regex re(LR"(^(.*?)(\d+)[\.\-_](\d+))", false);
    return re;
}

std::wstring WithoutBracketsAndArch(std::wstring_view name) {
    const std::wstring replaced = Arch().Replace(Brackets().Replace(name, L" "), L" ");
    return std::wstring(Text::Trim(replaced));
}

std::wstring_view TrimChars(std::wstring_view text, std::wstring_view chars) {
    const size_t first = text.find_first_not_of(chars);
    if (first == std::wstring_view::npos) return {};
    return text.substr(first, text.find_last_not_of(chars) - first + 1);
}

bool IsDigit(wchar_t c) { return Unicode::IsDecimalDigit(static_cast<char32_t>(c)); }

bool BeginsWithMicrosoft(std::wstring_view key) { return key.size() >= 9 && key.starts_with(L"microsoft"); }

// Characters that may end a folder named inside a text: a path separator, a quote, a list
// separator or a line break. A blank is not one of them: "C:\Apps\Foo" must not claim
// "C:\Apps\Foo Bar\x.exe".
bool EndsFolder(std::wstring_view text, size_t end) {
    if (end >= text.size()) return true;
    switch (text[end]) {
        case L'\\': case L'/': case L'"': case L'\'': case L',': case L';': case L'|':
        case L'\r': case L'\n': case L'\t': case L'\0':
            return true;
        default:
            return false;
    }
}

std::vector<std::wstring> Upper(const std::vector<std::wstring>& texts) {
    std::vector<std::wstring> out;
    out.reserve(texts.size());
    for (const auto& t : texts) out.push_back(Text::ToUpper(t));
    return out;
}

}  // namespace

const KeySet& LeftoverMatch::StopWords() {
    static const KeySet words{
        L"microsoft", L"windows", L"common", L"commonfiles", L"shared", L"update", L"updates", L"updater",
        L"app", L"apps", L"application", L"applications", L"program", L"programs", L"software", L"tool",
        L"tools", L"system", L"system32", L"driver", L"drivers", L"service", L"services", L"setup",
        L"install", L"installer", L"data", L"files", L"file", L"user", L"users", L"temp", L"tmp", L"cache",
        L"config", L"settings", L"default", L"package", L"packages", L"runtime", L"framework", L"library",
        L"plugin", L"plugins", L"components", L"helper", L"client", L"server", L"desktop", L"documents",
        L"downloads", L"logs", L"log", L"backup", L"bin", L"lib", L"x64", L"x86", L"uninstall",
        L"uninstaller", L"local", L"roaming", L"locallow", L"programdata", L"public", L"classes",
        L"policies", L"wow6432node", L"clsid", L"intel", L"amd", L"nvidia", L"google", L"mozilla", L"apple",
        L"adobe", L"oracle", L"java", L"python", L"visualstudio", L"vs", L"net", L"dotnet", L"sdk", L"edge",
        L"chrome", L"office", L"teams", L"onedrive", L"skype", L"steam", L"games", L"game", L"media",
        L"player", L"browser", L"security", L"antivirus", L"free", L"pro", L"home", L"professional", L"the",
        L"and", L"for", L"inc", L"llc", L"ltd", L"corp", L"corporation", L"company", L"gmbh", L"group",
        L"team", L"studio"};
    return words;
}

const KeySet& LeftoverMatch::GenericVendors() {
    static const KeySet words{L"microsoft", L"windows", L"classes", L"policies", L"clients", L"software", L"program",
                              L"programs", L"common", L"commonfiles", L"shared", L"wow6432node", L"users",
                              L"user", L"public", L"default", L"temp", L"packages", L"local", L"roaming",
                              L"locallow", L"the", L"inc", L"llc", L"ltd"};
    return words;
}

std::wstring LeftoverMatch::CleanName(std::wstring_view name) {
    if (Text::IsBlank(name)) return {};
    const std::wstring versionless = VersionSuffix().Replace(WithoutBracketsAndArch(name), L"");
    return std::wstring(TrimChars(versionless, L" -\u2013,._"));
}

void LeftoverMatch::AddKey(KeySet& set, const std::wstring& key, size_t minLength) {
    if (key.size() < minLength) return;
    const auto& stop = StopWords();
    if (stop.contains(key)) return;
    std::wstring letters;
    std::copy_if(key.begin(), key.end(), std::back_inserter(letters), [](wchar_t c) { return !IsDigit(c); });
    if (letters.size() < 3 || stop.contains(letters)) return;
    set.insert(key);
}

KeySet LeftoverMatch::StrongKeys(std::wstring_view name, std::wstring_view uninstallKeyName,
                                 const std::vector<std::wstring>& folders, KeySet& weak) {
    KeySet strong;
    const std::wstring versioned = WithoutBracketsAndArch(name);
    const std::wstring cleanKey = PathUtil::Key(CleanName(name));
    const std::wstring fullKey = PathUtil::Key(versioned);
    if (cleanKey == fullKey) {
        AddKey(strong, cleanKey, 4);
    } else {
        AddKey(weak, cleanKey, 4);
        AddKey(strong, fullKey, 4);
        if (const auto m = VersionPrefix().Match(versioned))
            AddKey(strong, PathUtil::Key(m->Group(1) + m->Group(2) + m->Group(3)), 4);
    }
    for (const auto& folder : folders) AddKey(strong, PathUtil::Key(Leaf(folder)), 3);
    // A product code as key name says nothing about the program's name.
    if (!uninstallKeyName.empty() && uninstallKeyName.front() != L'{') {
        const std::wstring keyNameKey = PathUtil::Key(CleanName(uninstallKeyName));
        if (keyNameKey.size() > 3 && (keyNameKey == cleanKey || keyNameKey == fullKey)) AddKey(strong, keyNameKey, 4);
    }
    for (const auto& key : strong) weak.erase(key);
    return strong;
}

std::wstring LeftoverMatch::PublisherKey(std::wstring_view publisher) {
    if (Text::IsBlank(publisher)) return {};
    const std::wstring once = CompanySuffix().Replace(publisher, L" ");
    const std::wstring key = PathUtil::Key(CompanySuffix().Replace(once, L" "));
    if (key.size() <= 2 || GenericVendors().contains(key) || BeginsWithMicrosoft(key)) return {};
    return key;
}

bool LeftoverMatch::IsVendorFolderName(std::wstring_view key) {
    return key.size() > 2 && !GenericVendors().contains(std::wstring(key)) && !BeginsWithMicrosoft(key);
}

bool LeftoverMatch::NamedAfterOneOf(const KeySet& names, std::wstring_view parent, std::wstring_view child) {
    const std::wstring childKey = PathUtil::Key(child);
    if (childKey.empty()) return false;
    if (names.contains(childKey)) return true;
    const std::wstring parentKey = PathUtil::Key(parent);
    return !parentKey.empty() && names.contains(parentKey + childKey);
}

std::wstring_view LeftoverMatch::Leaf(std::wstring_view path) noexcept {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

void LeftoverMatch::SetPaths(std::vector<std::wstring> targetDirs, std::vector<std::wstring> markers,
                             const std::vector<std::wstring>* otherDirs) {
    targetDirs_ = std::move(targetDirs);
    markers_ = std::move(markers);
    upperDirs_ = Upper(targetDirs_);
    upperMarkers_ = Upper(markers_);
    upperOtherDirs_ = otherDirs ? Upper(*otherDirs) : std::vector<std::wstring>();
}

int LeftoverMatch::NameMatch(std::wstring_view name) const {
    const std::wstring key = PathUtil::Key(name);
    if (key.empty()) return 0;
    if (Strong.contains(key)) return 2;
    if (Weak.contains(key)) return 1;
    if (Mode == ScanMode::Advanced && !(OtherKeys && OtherKeys->contains(key))) {
        for (const auto& strong : Strong)
            if (strong.size() > 4 && strong.size() < key.size() && key.starts_with(strong)) return 1;
    }
    return 0;
}

bool LeftoverMatch::InsideOtherFolder(std::wstring_view upperText, size_t position) const {
    for (const auto& other : upperOtherDirs_) {
        if (other.empty()) continue;
        for (size_t at = upperText.find(other); at != std::wstring_view::npos && at <= position;
             at = upperText.find(other, at + 1)) {
            if (position <= at + other.size() && EndsFolder(upperText, at + other.size())) return true;
        }
    }
    return false;
}

bool LeftoverMatch::PathHitExpanded(std::wstring_view text) const {
    if (text.empty() || (upperDirs_.empty() && upperMarkers_.empty())) return false;
    const std::wstring upper = Text::ToUpper(text);
    for (const auto& dir : upperDirs_) {
        for (size_t at = upper.find(dir); at != std::wstring::npos; at = upper.find(dir, at + 1)) {
            if (EndsFolder(upper, at + dir.size()) && !InsideOtherFolder(upper, at)) return true;
        }
    }
    for (const auto& marker : upperMarkers_) {
        for (size_t at = upper.find(marker); at != std::wstring::npos; at = upper.find(marker, at + 1)) {
            if (!InsideOtherFolder(upper, at)) return true;
        }
    }
    return false;
}

}  // namespace Vantorel::Core
