#include "core/uninstall/LeftoverMatch.h"

#include "core/base/PathUtil.h"
#include "core/support/Regex.h"
#include "core/support/Text.h"
#include "core/support/Unicode.h"

#include <algorithm>
#include <cstdint>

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

// Twice over: "Acme Software Inc." loses " Inc." first, then " Software".
std::wstring WithoutCompanySuffixes(std::wstring_view publisher) {
    return CompanySuffix().Replace(CompanySuffix().Replace(publisher, L" "), L" ");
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

// Words that join the words of a name without naming anything themselves.
const KeySet& JoiningWords() {
    static const KeySet words{L"the",  L"and",  L"for",  L"of",          L"with",    L"inc",   L"llc",
                              L"ltd",  L"corp", L"gmbh", L"corporation", L"company", L"x64",   L"x86",
                              L"win32", L"win64", L"amd64", L"arm64",    L"bit"};
    return words;
}

bool IsWordCharacter(wchar_t c) { return Unicode::IsLetter(static_cast<char32_t>(c)) || IsDigit(c); }
bool IsLowerLetter(wchar_t c) {
    const auto cp = static_cast<char32_t>(c);
    return Unicode::IsLetter(cp) && Unicode::SimpleUpper(cp) != cp;
}
bool IsUpperLetter(wchar_t c) {
    const auto cp = static_cast<char32_t>(c);
    return Unicode::IsLetter(cp) && Unicode::SimpleLower(cp) != cp;
}

// The name keys of a name's runs of letters and digits, each followed by its camel-case and
// letter-digit parts when it has more than one ("FooViewer2": fooviewer2, foo, viewer, 2).
std::vector<std::wstring> WordKeys(std::wstring_view name) {
    std::vector<std::wstring> words;
    for (size_t begin = 0; begin < name.size();) {
        if (!IsWordCharacter(name[begin])) {
            ++begin;
            continue;
        }
        size_t end = begin;
        while (end < name.size() && IsWordCharacter(name[end])) ++end;
        const std::wstring_view run = name.substr(begin, end - begin);
        words.push_back(PathUtil::Key(run));
        for (size_t start = 0, at = 1; at <= run.size(); ++at) {
            const bool cut = at == run.size() || (IsLowerLetter(run[at - 1]) && IsUpperLetter(run[at])) ||
                             IsDigit(run[at - 1]) != IsDigit(run[at]);
            if (!cut) continue;
            if (start > 0 || at < run.size()) words.push_back(PathUtil::Key(run.substr(start, at - start)));
            start = at;
        }
        begin = end;
    }
    return words;
}

bool HasLetter(std::wstring_view key) {
    return std::any_of(key.begin(), key.end(), [](wchar_t c) { return !IsDigit(c); });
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

const KeySet& LeftoverMatch::GenericWords() {
    static const KeySet words{
        // what a program is
        L"app", L"apps", L"application", L"applications", L"program", L"programs", L"software", L"tool", L"tools",
        L"toolkit", L"toolbox", L"toolset", L"utility", L"utilities", L"suite", L"system", L"platform",
        L"framework", L"runtime", L"library", L"component", L"components", L"module", L"modules", L"plugin",
        L"plugins", L"addon", L"addons", L"extension", L"extensions", L"package", L"packages", L"pack", L"bundle",
        L"kit", L"driver", L"drivers", L"service", L"services", L"agent", L"daemon", L"host", L"helper", L"client",
        L"server", L"core", L"engine", L"console", L"shell", L"terminal", L"office",
        // what it starts, keeps or links
        L"launcher", L"launch", L"loader", L"starter", L"setup", L"install", L"installer", L"uninstall",
        L"uninstaller", L"update", L"updates", L"updater", L"upgrade", L"patcher", L"manager", L"center",
        L"centre", L"hub", L"portal", L"dashboard", L"panel", L"control", L"controller", L"monitor", L"notifier",
        L"tray", L"toolbar", L"assistant", L"wizard", L"companion", L"connect", L"connector", L"bridge", L"sync",
        L"backup", L"restore", L"recovery", L"repair", L"cleaner", L"optimizer", L"optimiser", L"booster",
        L"tweaker", L"security", L"protection", L"antivirus", L"firewall", L"guard", L"shield", L"defender",
        L"vpn", L"proxy",
        // what it does to what
        L"viewer", L"editor", L"reader", L"writer", L"player", L"recorder", L"converter", L"downloader",
        L"uploader", L"capture", L"scanner", L"explorer", L"browser", L"designer", L"creator", L"maker",
        L"builder", L"generator", L"studio", L"workshop", L"workspace", L"media", L"music", L"video", L"audio",
        L"sound", L"photo", L"photos", L"image", L"images", L"picture", L"pictures", L"camera", L"screen",
        L"display", L"print", L"printer", L"keyboard", L"mouse", L"touchpad", L"bluetooth", L"wireless", L"wifi",
        L"mail", L"email", L"chat", L"messenger", L"notes", L"calendar", L"game", L"games", L"internet", L"web",
        L"online", L"cloud", L"remote", L"network", L"mobile", L"desktop", L"portable",
        // where it keeps things
        L"common", L"shared", L"data", L"file", L"files", L"user", L"users", L"cache", L"temp", L"config",
        L"configuration", L"settings", L"preferences", L"options", L"default", L"local", L"public", L"bin",
        L"lib", L"documents", L"downloads", L"windows",
        // editions
        L"free", L"pro", L"plus", L"lite", L"home", L"professional", L"personal", L"premium", L"ultimate",
        L"standard", L"enterprise", L"business", L"express", L"deluxe", L"basic", L"edition", L"beta",
        L"preview", L"trial"};
    return words;
}

bool LeftoverMatch::IsGenericKey(std::wstring_view key) {
    if (key.empty()) return false;
    // How far the key can be cut into known words: 1 through joining words and numbers alone,
    // 2 once a generic word is among them.
    std::vector<uint8_t> reached(key.size() + 1, 0);
    reached[0] = 1;
    const KeySet& generic = GenericWords();
    const KeySet& joining = JoiningWords();
    constexpr size_t kLongestWord = 16;
    for (size_t at = 0; at < key.size(); ++at) {
        const uint8_t here = reached[at];
        if (here == 0) continue;
        if (IsDigit(key[at])) {
            size_t end = at;
            while (end < key.size() && IsDigit(key[end])) ++end;
            reached[end] = std::max(reached[end], here);
            continue;
        }
        for (size_t length = 2; length <= kLongestWord && at + length <= key.size(); ++length) {
            const std::wstring word(key.substr(at, length));
            if (generic.contains(word)) reached[at + length] = 2;
            else if (joining.contains(word)) reached[at + length] = std::max(reached[at + length], here);
        }
    }
    return reached[key.size()] == 2;
}

std::vector<std::wstring> LeftoverMatch::DistinctWords(std::wstring_view name) {
    std::vector<std::wstring> distinct;
    for (auto& word : WordKeys(CleanName(name))) {
        if (word.size() < 3 || !HasLetter(word) || JoiningWords().contains(word) || IsGenericKey(word) ||
            std::find(distinct.begin(), distinct.end(), word) != distinct.end())
            continue;
        distinct.push_back(std::move(word));
    }
    return distinct;
}

bool LeftoverMatch::Carries(std::wstring_view name, const std::vector<std::wstring>& words) {
    const std::wstring key = PathUtil::Key(name);
    if (key.empty()) return false;
    std::vector<std::wstring> own;
    return std::any_of(words.begin(), words.end(), [&](const std::wstring& word) {
        if (word.size() >= 4) return key.find(word) != std::wstring::npos;
        // A short word only as a word of its own: "Git" is no part of "Digital".
        if (key.starts_with(word)) return true;
        if (own.empty()) own = WordKeys(name);
        return std::find(own.begin(), own.end(), word) != own.end();
    });
}

std::wstring LeftoverMatch::CleanName(std::wstring_view name) {
    if (Text::IsBlank(name)) return {};
    const std::wstring versionless = VersionSuffix().Replace(WithoutBracketsAndArch(name), L"");
    return std::wstring(TrimChars(versionless, L" -\u2013,._"));
}

void LeftoverMatch::AddKey(KeySet& set, const std::wstring& key, size_t minLength) {
    if (key.size() < minLength || StopWords().contains(key)) return;
    // A stop word with a version names one version of one product ("python312", "office2016"):
    // only the letters' count rules out a bare version ("v2").
    const auto letters = std::count_if(key.begin(), key.end(), [](wchar_t c) { return !IsDigit(c); });
    if (letters < 3) return;
    set.insert(key);
}

std::vector<std::wstring> LeftoverMatch::WholeNameKeys(std::wstring_view name) {
    std::vector<std::wstring> keys;
    for (auto key : {PathUtil::Key(CleanName(name)), PathUtil::Key(WithoutBracketsAndArch(name))})
        if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
    return keys;
}

std::vector<std::wstring> LeftoverMatch::MakerWords(std::wstring_view publisher) {
    if (Text::IsBlank(publisher)) return {};
    return DistinctWords(WithoutCompanySuffixes(publisher));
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
    const std::wstring key = PathUtil::Key(WithoutCompanySuffixes(publisher));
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
    if (Mode != ScanMode::Advanced) return 0;
    size_t prefix = 0;  // the longest strong key the name begins with
    for (const auto& strong : Strong)
        if (strong.size() > 4 && strong.size() < key.size() && strong.size() > prefix && key.starts_with(strong))
            prefix = strong.size();
    if (prefix == 0) return 0;
    // A name that begins with a longer name of a staying program is that program's: "FooStudio2"
    // is Foo Studio's when Foo goes and Foo Studio stays.
    for (size_t length = prefix + 1; length <= key.size(); ++length) {
        const std::wstring begin = key.substr(0, length);
        if ((OtherKeys && OtherKeys->contains(begin)) || (OtherNames && OtherNames->contains(begin))) return 0;
    }
    return 1;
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
