#include "core/uninstall/LeftoverMatch.h"

#include "core/base/PathUtil.h"
#include "core/support/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace Vantorel::Core {
namespace {

std::set<std::wstring> Sorted(const KeySet& keys) { return {keys.begin(), keys.end()}; }

TEST(LeftoverNameKeys, WordListsHoldTheirEntries) {
    EXPECT_EQ(LeftoverMatch::StopWords().size(), 115u);
    EXPECT_EQ(LeftoverMatch::GenericVendors().size(), 25u);
    for (const auto& word : LeftoverMatch::StopWords()) EXPECT_EQ(word, Text::ToLower(word));
}

TEST(LeftoverNameKeys, CleanNameTable) {
    const struct {
        const wchar_t* name;
        const wchar_t* clean;
    } cases[] = {
        {L"Acme Zip 23.01 (x64)", L"Acme Zip"},
        {L"Foo 1.2.3", L"Foo"},
        {L"Foo - v2.0.1b", L"Foo"},
        {L"Foo \u2013 2.0", L"Foo"},
        {L"Bar Suite 2019 Edition", L"Bar Suite"},
        {L"Baz [beta] 64-bit", L"Baz"},
        {L"Qux Win64", L"Qux"},
        {L"  _Zed_.  ", L"Zed"},
        {L"Photo3D", L"Photo3D"},
        {L"", L""},
        {L"   ", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeftoverMatch::CleanName(c.name), c.clean) << Text::ToUtf8(c.name);
}

TEST(LeftoverNameKeys, StrongAndWeakKeysTable) {
    const struct {
        const wchar_t* name;
        const wchar_t* keyName;
        std::vector<std::wstring> folders;
        std::set<std::wstring> strong, weak;
    } cases[] = {
        // The folder's own name moves the clean key from weak to strong.
        {L"Acme Zip 23.01 (x64)", L"", {L"C:\\Program Files\\Acme Zip"}, {L"acmezip2301", L"acmezip"}, {}},
        // The clean key "foo" is too short to count even as a similar name.
        {L"Foo 1.2.3", L"", {}, {L"foo123", L"foo12"}, {}},
        {L"Foobar 1.2.3", L"", {}, {L"foobar123", L"foobar12"}, {L"foobar"}},
        {L"Widget Pro", L"", {}, {L"widgetpro"}, {}},
        // Generic names never become keys: a stop word, digits only, a version with fewer than
        // three letters.
        {L"Tools", L"", {}, {}, {}},
        {L"2024", L"", {}, {}, {}},
        {L"Vx 2.0.1", L"", {}, {}, {}},
        {L"Update", L"", {L"C:\\Apps\\Update"}, {}, {}},
        // A stop word with its version names one version of one product: its versioned folders
        // are its own.
        {L"Tools 2.0", L"", {}, {L"tools20"}, {}},
        {L"Java 11.2.4 (x64)", L"", {}, {L"java1124", L"java112"}, {}},
        {L"Office 2016", L"", {L"C:\\Apps\\Office16"}, {L"office2016", L"office16"}, {}},
        {L"Python", L"", {L"C:\\Apps\\Python312"}, {L"python312"}, {}},
        // A folder name of three letters is enough, two are not.
        {L"Thing", L"", {L"C:\\Apps\\Xyz", L"C:\\Apps\\Ab"}, {L"thing", L"xyz"}, {}},
        // An uninstall key named like the program adds its key; a product code never does.
        {L"Gadget 5.1", L"Gadget", {}, {L"gadget51", L"gadget"}, {}},
        {L"Gadget 5.1", L"{6A1D2C3B-4E5F-4A7B-8C9D-0E1F2A3B4C5D}", {}, {L"gadget51"}, {L"gadget"}},
        {L"Gadget 5.1", L"Other", {}, {L"gadget51"}, {L"gadget"}},
    };
    for (const auto& c : cases) {
        KeySet weak;
        const KeySet strong = LeftoverMatch::StrongKeys(c.name, c.keyName, c.folders, weak);
        EXPECT_EQ(Sorted(strong), c.strong) << Text::ToUtf8(c.name);
        EXPECT_EQ(Sorted(weak), c.weak) << Text::ToUtf8(c.name);
    }
}

TEST(LeftoverNameKeys, WholeNameKeysTable) {
    using Keys = std::vector<std::wstring>;
    const struct {
        const wchar_t* name;
        Keys keys;
    } cases[] = {
        {L"XY 2.0 (x64)", {L"xy", L"xy20"}},
        {L"Sync Manager", {L"syncmanager"}},
        {L"Tools 3", {L"tools", L"tools3"}},
        {L"R", {L"r"}},
        {L"2024", {L"2024"}},
        {L"", {}},
        {L"  ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(LeftoverMatch::WholeNameKeys(c.name), c.keys) << Text::ToUtf8(c.name);
}

TEST(LeftoverNameKeys, MakerWordsTable) {
    using Words = std::vector<std::wstring>;
    const struct {
        const wchar_t* publisher;
        Words words;
    } cases[] = {
        {L"Fabrikam Software, Inc.", {L"fabrikam"}},
        {L"Contoso Technologies GmbH", {L"contoso"}},
        {L"Northwind Traders Limited", {L"northwind", L"traders"}},
        {L"The Software Company", {}},
        {L"AB", {}},
        {L"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(LeftoverMatch::MakerWords(c.publisher), c.words) << Text::ToUtf8(c.publisher);
}

TEST(LeftoverNameKeys, PublisherKeyTable) {
    const struct {
        const wchar_t* publisher;
        const wchar_t* key;
    } cases[] = {
        {L"Acme Software Inc.", L"acme"},
        {L"Acme Technologies GmbH", L"acme"},
        {L"Initech, LLC", L"initech"},
        {L"Microsoft Corporation", L""},
        {L"Microsoft Windows", L""},
        {L"MicrosoftStore Team", L""},
        {L"The Software Company", L""},
        {L"AB", L""},
        {L"", L""},
        {L"  ", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeftoverMatch::PublisherKey(c.publisher), c.key) << Text::ToUtf8(c.publisher);
}

TEST(LeftoverNameKeys, VendorFolderNames) {
    EXPECT_TRUE(LeftoverMatch::IsVendorFolderName(L"acme"));
    EXPECT_FALSE(LeftoverMatch::IsVendorFolderName(L"ab"));
    EXPECT_FALSE(LeftoverMatch::IsVendorFolderName(L"common"));
    EXPECT_FALSE(LeftoverMatch::IsVendorFolderName(L"microsoftcorp"));
}

// What a staying program's own data inside a folder or key of the removed program is named.
TEST(LeftoverNameKeys, NamedAfterAStayingProgramTable) {
    KeySet names;
    for (const auto& [name, folder] : std::vector<std::pair<const wchar_t*, const wchar_t*>>{
             {L"Fabrikam Sync 2.0", L"D:\\Apps\\Fabrikam Sync"}, {L"Contoso Mail", L"D:\\Apps\\CMail"}}) {
        KeySet weak;
        names.merge(LeftoverMatch::StrongKeys(name, L"", {folder}, weak));
        names.merge(weak);
    }
    const struct {
        const wchar_t *parent, *child;
        bool named;
    } cases[] = {
        {L"Fabrikam", L"Sync", true},            // the family's name joined to the subfolder's
        {L"Anything", L"Fabrikam Sync", true},   // its own name
        {L"Anything", L"fabrikam-sync-2.0", true},
        {L"Anything", L"CMail", true},           // the name of its install folder
        {L"Contoso", L"Mail", true},
        {L"Fabrikam", L"Cache", false},
        {L"Fabrikam", L"Sync Old", false},
        {L"Fabri", L"kam", false},               // neither its name nor its family's
        {L"Fabrikam", L"", false},
        {L"", L"Sync", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeftoverMatch::NamedAfterOneOf(names, c.parent, c.child), c.named)
            << Text::ToUtf8(std::wstring(c.parent) + L"\\" + c.child);
}

TEST(LeftoverNameKeys, GenericWordsAreKeysAndNeverMakersNames) {
    EXPECT_GE(LeftoverMatch::GenericWords().size(), 100u);
    for (const auto& word : LeftoverMatch::GenericWords()) {
        EXPECT_EQ(word, Text::ToLower(word));
        EXPECT_EQ(word, PathUtil::Key(word)) << Text::ToUtf8(word);
    }
    // Makers' names stay names: "Python Launcher" is told apart by its maker.
    for (const wchar_t* brand : {L"python", L"google", L"adobe", L"java"})
        EXPECT_FALSE(LeftoverMatch::GenericWords().contains(brand)) << Text::ToUtf8(brand);
}

// Names that many vendors' programs share, against names of one program.
TEST(LeftoverNameKeys, GenericKeysTable) {
    const struct {
        const wchar_t* key;
        bool generic;
    } cases[] = {
        {L"launcher", true},
        {L"gamelauncher", true},            // two generic words
        {L"launcher2", true},               // and a number
        {L"launcherforwindows", true},      // joined by a joining word
        {L"thelauncherx64", true},
        {L"launcherpro", true},
        {L"updatemanager", true},
        {L"epicgameslauncher", false},      // a maker's name tells it apart
        {L"pythonlauncher", false},
        {L"fabrikamviewer", false},
        {L"launchers", false},              // not a word of the table
        {L"lau", false},
        {L"the", false},                    // joining words alone name nothing
        {L"2024", false},
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LeftoverMatch::IsGenericKey(c.key), c.generic) << Text::ToUtf8(c.key);
}

TEST(LeftoverNameKeys, DistinctWordsTable) {
    using Words = std::vector<std::wstring>;
    const struct {
        const wchar_t* name;
        Words words;
    } cases[] = {
        {L"Fabrikam Viewer 2.1", {L"fabrikam"}},
        {L"FabrikamViewer", {L"fabrikamviewer", L"fabrikam"}},
        {L"7-Zip 23.01 (x64)", {L"zip"}},
        {L"Python 3.11.4 (64-bit)", {L"python"}},
        {L"PuTTY release 0.78", {L"putty", L"tty", L"release"}},
        {L"Epic Games Launcher", {L"epic"}},
        {L"Launcher", {}},
        {L"Game Launcher 2", {}},
        {L"UPDATE MANAGER", {}},
        {L"AB", {}},
        {L"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(LeftoverMatch::DistinctWords(c.name), c.words) << Text::ToUtf8(c.name);
}

TEST(LeftoverNameKeys, CarriesTable) {
    const struct {
        const wchar_t* name;
        std::vector<std::wstring> words;
        bool carries;
    } cases[] = {
        {L"Fabrikam Viewer", {L"fabrikam"}, true},
        {L"FABRIKAM", {L"fabrikam"}, true},
        {L"OldFabrikam2", {L"fabrikam"}, true},
        {L"Fabri", {L"fabrikam"}, false},
        {L"Tools", {L"fabrikam"}, false},
        // A word of three letters only as a word of its own or at the start.
        {L"Git", {L"git"}, true},
        {L"GitHub", {L"git"}, true},
        {L"My Git", {L"git"}, true},
        {L"Digital", {L"git"}, false},
        {L"7-Zip", {L"zip"}, true},
        {L"Tools", {}, false},
        {L"", {L"fabrikam"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(LeftoverMatch::Carries(c.name, c.words), c.carries) << Text::ToUtf8(c.name);
}

LeftoverMatch Matcher(ScanMode mode, const KeySet& others) {
    LeftoverMatch match;
    match.Mode = mode;
    match.OtherKeys = &others;
    KeySet weak;
    match.Strong = LeftoverMatch::StrongKeys(L"FooBar 2.1", L"", {L"D:\\Apps\\FooBar"}, weak);
    match.Weak = std::move(weak);
    return match;
}

TEST(LeftoverNameMatch, ModesAndPrefixes) {
    const KeySet others{L"foobarhelper"};
    const LeftoverMatch moderate = Matcher(ScanMode::Moderate, others);
    const LeftoverMatch advanced = Matcher(ScanMode::Advanced, others);
    EXPECT_EQ(moderate.NameMatch(L"Foo-Bar"), 2);
    EXPECT_EQ(moderate.NameMatch(L"FooBar 2.1"), 2);
    EXPECT_EQ(moderate.NameMatch(L"FooBarTools"), 0);
    EXPECT_EQ(advanced.NameMatch(L"FooBarTools"), 1);
    // Another installed program's own name is never a prefix match.
    EXPECT_EQ(advanced.NameMatch(L"FooBarHelper"), 0);
    EXPECT_EQ(advanced.NameMatch(L"..."), 0);

    // A strong key of four characters never works as a prefix.
    LeftoverMatch shortKey;
    shortKey.Mode = ScanMode::Advanced;
    shortKey.Strong = {L"abcd"};
    EXPECT_EQ(shortKey.NameMatch(L"abcdefgh"), 0);
    EXPECT_EQ(shortKey.NameMatch(L"ABCD"), 2);
}

// When Foo goes and Foo Studio stays, a name that begins with Foo Studio's name is Foo Studio's.
TEST(LeftoverNameMatch, APrefixThatALongerNameOfAStayingProgramBeginsIsThatPrograms) {
    const KeySet staying{L"foobarstudio20"};         // strong keys of "FooBar Studio 2.0"
    const KeySet stayingNames{L"foobarstudio20", L"foobarstudio", L"foob"};  // with its weak one
    LeftoverMatch advanced = Matcher(ScanMode::Advanced, staying);
    advanced.OtherNames = &stayingNames;
    const struct {
        const wchar_t* name;
        int score;
    } cases[] = {
        {L"FooBarStudio", 0},
        {L"FooBar Studio Data", 0},
        {L"FooBarStudio20Cache", 0},
        {L"FOOBARSTUDIOS", 0},
        {L"FooBarStud", 1},       // not the staying program's name
        {L"FooBarTools", 1},
        {L"FooBar", 2},
        {L"FooBar 2.1 Studio", 1},  // begins with the program's own longer key
    };
    for (const auto& c : cases) EXPECT_EQ(advanced.NameMatch(c.name), c.score) << Text::ToUtf8(c.name);

    // Without the weak names of the staying programs only their strong keys turn a name away.
    const LeftoverMatch strongOnly = Matcher(ScanMode::Advanced, staying);
    EXPECT_EQ(strongOnly.NameMatch(L"FooBarStudio20Cache"), 0);
    EXPECT_EQ(strongOnly.NameMatch(L"FooBarStudio"), 1);
}

TEST(LeftoverPathHit, FoldersEndAtASeparatorAndNeverInsideAnotherProgram) {
    const std::vector<std::wstring> otherDirs{L"D:\\Apps\\Foo\\Plugins\\Bar", L"D:\\Vendor\\Shared"};
    LeftoverMatch match;
    match.SetPaths({L"D:\\Apps\\Foo"}, {L"\\Vendor\\"}, &otherDirs);
    const struct {
        const wchar_t* text;
        bool hit;
    } cases[] = {
        {L"D:\\Apps\\Foo\\foo.exe -x", true},
        {L"\"d:\\apps\\foo\\foo.exe\" /start", true},
        {L"\"D:\\Apps\\Foo\"", true},
        {L"D:\\Apps\\Foo", true},
        {L"D:\\Apps\\Foo;D:\\Other", true},
        {L"D:/Apps/Foo", false},  // another spelling altogether
        {L"D:\\Apps\\Foo/x.exe", true},
        {L"x|D:\\Apps\\Foo|y", true},
        {L"D:\\Apps\\Foo\nD:\\Other", true},
        // A neighbour whose name begins like the program's folder.
        {L"D:\\Apps\\Foobar\\x.exe", false},
        {L"D:\\Apps\\Foo Bar\\x.exe", false},
        {L"D:\\Apps\\Foo.old\\x.exe", false},
        // Another installed program inside the install folder keeps its own files.
        {L"D:\\Apps\\Foo\\Plugins\\Bar\\bar.exe", false},
        {L"D:\\Apps\\Foo\\Plugins\\Barn\\x.exe", true},
        // Path fragments, except where they lie inside another program's folder.
        {L"C:\\x\\VENDOR\\y.dll", true},
        {L"D:\\Vendor\\Shared\\Vendor\\z.dll", false},
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(match.PathHitExpanded(c.text), c.hit) << Text::ToUtf8(c.text);
}

TEST(LeftoverPathHit, NothingWithoutFoldersOrFragments) {
    LeftoverMatch match;
    EXPECT_FALSE(match.PathHitExpanded(L"C:\\anything"));
}

}  // namespace
}  // namespace Vantorel::Core
