#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

const std::wstring& Sid() { return *Reg::CurrentSid(); }

TEST(RegLocParse, TableOfKeyTexts) {
    ASSERT_TRUE(Reg::CurrentSid());
    struct Case {
        std::wstring text;
        std::optional<RegLoc> expected;
    } cases[] = {
        {L"Computer\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Foo\\", RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Foo")},
        {L"hklm\\x", RegLoc(RegHive::LocalMachine, L"x")},
        {L"  \\\\HKU\\S-1-5-21-1\\Software ", RegLoc(RegHive::Users, L"S-1-5-21-1\\Software")},
        {L"HKCR\\.txt", RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Classes\\.txt")},
        {L"HKEY_CLASSES_ROOT", RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Classes")},
        {L"HKCU\\Software\\Foo", RegLoc(RegHive::Users, Sid() + L"\\Software\\Foo")},
        {L"HKEY_CURRENT_USER", RegLoc(RegHive::Users, Sid())},
        {L"HKEY_CURRENT_CONFIG\\x", std::nullopt},
        {L"SOFTWARE\\Foo", std::nullopt},
        {L"", std::nullopt},
        {L"   ", std::nullopt},
        {L"HKLM", RegLoc(RegHive::LocalMachine, L"")},
    };
    for (const auto& c : cases) {
        const auto parsed = RegLoc::TryParse(c.text);
        EXPECT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
        if (parsed && c.expected) {
            EXPECT_EQ(parsed->Hive, c.expected->Hive) << c.text;
            EXPECT_EQ(parsed->Path, c.expected->Path) << c.text;
        }
    }
    EXPECT_FALSE(RegLoc::TryParse(L"HKLM")->Open());
}

TEST(RegLocParse, PartsOfALocation) {
    const RegLoc one(RegHive::LocalMachine, L"\\SOFTWARE\\");
    EXPECT_EQ(one.Path, L"SOFTWARE");
    EXPECT_EQ(one.Parent().Path, L"");
    EXPECT_EQ(one.Leaf(), L"SOFTWARE");
    EXPECT_EQ(one.Child(L"Foo").Display(), L"HKLM\\SOFTWARE\\Foo");
    EXPECT_EQ(RegLoc(RegHive::Users, L"").Child(L"S-1").Display(), L"HKU\\S-1");
    EXPECT_EQ(RegLoc(RegHive::Users, L"S-1\\Software").Display(), L"HKU\\S-1\\Software");
    EXPECT_EQ(RegLoc(RegHive::LocalMachine, L"a\\b\\c").Parent().Path, L"a\\b");
}

TEST(RegLocParse, EqualityIgnoresCaseAndHashesAlike) {
    const RegLoc a(RegHive::LocalMachine, L"SOFTWARE\\\u0110oo"), b(RegHive::LocalMachine, L"software\\\u0111OO");
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<RegLoc>()(a), std::hash<RegLoc>()(b));
    EXPECT_FALSE(a == RegLoc(RegHive::Users, L"SOFTWARE\\\u0110oo"));
}

TEST(RegLocParse, ContainmentIsBySegment) {
    const RegLoc root(RegHive::Users, L"S-1-5-21-1");
    EXPECT_TRUE(RegLoc(RegHive::Users, L"S-1-5-21-1\\Software").IsSameOrUnder(root));
    EXPECT_TRUE(root.IsSameOrUnder(root));
    EXPECT_FALSE(RegLoc(RegHive::LocalMachine, L"S-1-5-21-1\\Software").IsSameOrUnder(root));
    EXPECT_FALSE(RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Foobar").IsSameOrUnder(RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Foo")));
    EXPECT_TRUE(RegLoc(RegHive::LocalMachine, L"x").IsSameOrUnder(RegLoc(RegHive::LocalMachine, L"")));
}

TEST(RegLocOpen, OpensInThe64BitView) {
    Fixture::TempKey key;
    key.SetString(L"", L"Name", L"value");
    // A key written through the 64-bit view is not the one a 32-bit view would show under WOW6432Node.
    const RegLoc loc = key.Loc();
    ASSERT_TRUE(loc.Exists());
    EXPECT_EQ(Reg::GetString(loc, L"Name"), L"value");
    EXPECT_FALSE(RegLoc(RegHive::LocalMachine, L"SOFTWARE\\WOW6432Node\\VantorelTests").Child(loc.Leaf()).Exists());
    EXPECT_FALSE(loc.Child(L"missing").Open());
    auto writable = loc.Open(true);
    ASSERT_TRUE(writable);
    EXPECT_EQ(::RegSetValueExW(writable.get(), L"W", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"1"), 4),
              ERROR_SUCCESS);
}

TEST(RegLocOpen, CurrentUserIsReachedThroughHkuSid) {
    const auto sid = Reg::CurrentSid();
    ASSERT_TRUE(sid);
    EXPECT_TRUE(sid->starts_with(L"S-1-5-21-"));
    EXPECT_EQ(*sid, Text::ToUpper(*sid));
    Fixture::TempKey key(RegHive::Users, *sid + L"\\Software\\VantorelTests");
    key.SetString(L"", L"x", L"through HKU");
    HKEY hkcu = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, (L"Software\\VantorelTests\\" + key.Loc().Leaf()).c_str(), 0, KEY_READ,
                              &hkcu),
              ERROR_SUCCESS);
    UniqueKey owner(hkcu);
    EXPECT_EQ(Reg::GetString(hkcu, L"x"), L"through HKU");
    const auto parsed = RegLoc::TryParse(L"HKCU\\Software\\VantorelTests\\" + key.Loc().Leaf());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(Reg::GetString(*parsed, L"x"), L"through HKU");
}

TEST(RegLocOpen, LoadedUserSidsAndSoftwareRoots) {
    const auto sids = Reg::LoadedUserSids();
    ASSERT_FALSE(sids.empty());
    EXPECT_EQ(std::count(sids.begin(), sids.end(), *Reg::CurrentSid()), 1);
    for (const auto& s : sids) EXPECT_FALSE(Text::IEndsWith(s, L"_Classes")) << s;
    const auto roots = Reg::SoftwareRoots(true);
    ASSERT_EQ(roots.size(), 2 + 2 * sids.size());
    EXPECT_EQ(roots[0].Display(), L"HKLM\\SOFTWARE");
    EXPECT_EQ(roots[1].Display(), L"HKLM\\SOFTWARE\\WOW6432Node");
    EXPECT_EQ(roots[2].Display(), L"HKU\\" + sids[0] + L"\\Software");
    EXPECT_EQ(roots[3].Display(), L"HKU\\" + sids[0] + L"\\Software\\WOW6432Node");
    EXPECT_EQ(Reg::SoftwareRoots(false).size(), 2u);
}

TEST(RegLocOpen, ListsAndValuesReadTolerantly) {
    Fixture::TempKey key;
    key.Create(L"B");
    key.Create(L"A");
    key.SetString(L"", L"expand", L"%SystemRoot%\\x", REG_EXPAND_SZ);
    const wchar_t multi[] = L"one\0two\0";
    key.SetRaw(L"", L"multi", REG_MULTI_SZ, multi, sizeof(multi));
    key.SetDword(L"", L"dword", 4294967295u);
    const unsigned long long q = 1234567890123ull;
    key.SetRaw(L"", L"qword", REG_QWORD, &q, sizeof(q));
    const unsigned char bin[] = {1, 2, 3};
    key.SetRaw(L"", L"binary", REG_BINARY, bin, sizeof(bin));
    const wchar_t embedded[] = L"before\0after";
    key.SetRaw(L"", L"embedded", REG_SZ, embedded, sizeof(embedded));
    const wchar_t unterminated[] = {L'a', L'b'};
    key.SetRaw(L"", L"unterminated", REG_SZ, unterminated, sizeof(unterminated));
    key.SetRaw(L"", L"shortdword", REG_DWORD, bin, 2);

    EXPECT_EQ(Reg::SubKeys(key.Loc()).size(), 2u);
    EXPECT_EQ(Reg::ValueNames(key.Loc()).size(), 8u);
    EXPECT_EQ(Reg::GetString(key.Loc(), L"expand"), L"%SystemRoot%\\x");
    EXPECT_EQ(Reg::GetString(key.Loc(), L"multi"), L"one\ntwo");
    EXPECT_EQ(Reg::GetString(key.Loc(), L"dword"), L"4294967295");
    EXPECT_EQ(Reg::GetString(key.Loc(), L"qword"), L"1234567890123");
    EXPECT_EQ(Reg::GetString(key.Loc(), L"binary"), std::nullopt);
    EXPECT_EQ(Reg::GetString(key.Loc(), L"embedded"), L"before");
    EXPECT_EQ(Reg::GetString(key.Loc(), L"unterminated"), L"ab");
    EXPECT_EQ(Reg::GetString(key.Loc(), L"shortdword"), std::nullopt);
    EXPECT_EQ(Reg::GetString(key.Loc(), L"missing"), std::nullopt);
    EXPECT_TRUE(Reg::SubKeys(key.Loc().Child(L"missing")).empty());
    EXPECT_TRUE(Reg::ValueNames(key.Loc().Child(L"missing")).empty());
    EXPECT_EQ(Reg::GetString(key.Loc().Child(L"missing"), L"x"), std::nullopt);
}

TEST(RegLocOpen, LongValueNamesAreListed) {
    Fixture::TempKey key;
    const std::wstring longName(5000, L'v');
    key.SetString(L"", longName, L"x");
    const auto names = Reg::ValueNames(key.Loc());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], longName);
}

}  // namespace
}  // namespace Vantorel::Core
