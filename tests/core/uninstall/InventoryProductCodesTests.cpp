#include "core/uninstall/ProgramInventory.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

TEST(InventoryProductCodes, PackAndUnpack) {
    EXPECT_EQ(ProductCode::Pack(L"{12345678-9abc-def0-1234-56789abcdef0}"), L"87654321CBA90FED21436587A9CBED0F");
    EXPECT_EQ(ProductCode::Pack(L"12345678-9ABC-DEF0-1234-56789ABCDEF0"), L"87654321CBA90FED21436587A9CBED0F");
    // 32 digits are a packed code already, as ProductCode::Parse reads them.
    EXPECT_EQ(ProductCode::Pack(L"87654321cba90fed21436587a9cbed0f"), L"87654321CBA90FED21436587A9CBED0F");
    EXPECT_EQ(ProductCode::Unpack(L"87654321CBA90FED21436587A9CBED0F"), L"{12345678-9ABC-DEF0-1234-56789ABCDEF0}");
    EXPECT_EQ(ProductCode::Unpack(L" 87654321cba90fed21436587a9cbed0f "),
              L"{12345678-9ABC-DEF0-1234-56789ABCDEF0}");
    for (const wchar_t* bad : {L"", L"{1234}", L"12345678-9ABC-DEF0-1234-56789ABCDEF", L"{ZZZZZZZZ-9ABC-DEF0-1234-56789ABCDEF0}",
                               L"{12345678-9ABC-DEF0-1234-56789ABCDEF0}x", L"{{12345678-9ABC-DEF0-1234-56789ABCDEF0}}"})
        EXPECT_EQ(ProductCode::Pack(bad), std::nullopt) << bad;
    for (const wchar_t* bad : {L"", L"   ", L"87654321CBA90FED21436587A9CBED0", L"87654321-CBA90FED21436587A9CBED0F"})
        EXPECT_EQ(ProductCode::Unpack(bad), std::nullopt) << bad;
}

TEST(InventoryProductCodes, CodesTypedByAPerson) {
    const std::wstring code = L"{12345678-9ABC-DEF0-1234-56789ABCDEF0}", packed = L"87654321CBA90FED21436587A9CBED0F";
    for (const wchar_t* text : {L"  {12345678-9abc-def0-1234-56789abcdef0}  ", L"12345678-9ABC-DEF0-1234-56789ABCDEF0",
                                L"87654321cba90fed21436587a9cbed0f"}) {
        const auto parsed = ProductCode::Parse(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->Code, code) << text;
        EXPECT_EQ(parsed->Packed, packed) << text;
    }
    for (const wchar_t* text : {L"x{12345678-9ABC-DEF0-1234-56789ABCDEF0}", L"{12345678-9ABC-DEF0-1234-56789ABCDEF0} y",
                                L"", L"not a code", L"{12345678-9ABC-DEF0-1234-56789ABCDEF0"})
        EXPECT_FALSE(ProductCode::Parse(text)) << text;
    const auto nothing = ProgramInventory::LookupMsiMetadata(L"not a code");
    EXPECT_FALSE(nothing.Name || nothing.Publisher || nothing.InstallLocation || nothing.LocalPackage);
}

TEST(InventoryProductCodes, CacheFoldersAndParents) {
    for (const wchar_t* cache :
         {L"C:\\Windows\\Installer\\{X}", L"D:\\ProgramData\\Package Cache\\{X}", L"D:\\ProgramData\\Package Cache",
          L"C:\\Users\\a\\AppData\\Local\\Temp\\x", L"C:\\Program Files (x86)\\InstallShield Installation Information\\{X}",
          L"D:\\old\\windows\\system"})
        EXPECT_TRUE(ProgramInventory::IsCacheFolder(cache)) << cache;
    EXPECT_FALSE(ProgramInventory::IsCacheFolder(L"D:\\Program Files\\App"));
    EXPECT_EQ(ProgramInventory::SafeDirName(L"D:\\App\\bin\\app.exe"), L"D:\\App\\bin");
    EXPECT_EQ(ProgramInventory::SafeDirName(L"D:\\App"), L"D:\\");
    EXPECT_EQ(ProgramInventory::SafeDirName(L"D:\\"), std::nullopt);
    EXPECT_EQ(ProgramInventory::SafeDirName(L"app.exe"), std::nullopt);
    EXPECT_EQ(ProgramInventory::SafeDirName(L"D:\\App\\\\x"), L"D:\\App");
}

}  // namespace
}  // namespace Vantorel::Core
