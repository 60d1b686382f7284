#include "core/base/Settings.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

class SettingsText : public testing::Test {
protected:
    void SetUp() override { Settings::ResetToDefaults(); }
    void TearDown() override { Settings::ResetToDefaults(); }
};

TEST_F(SettingsText, DefaultsAreWrittenAsSevenLines) {
    EXPECT_EQ(Settings::Text(),
              L"Language=en\r\nStyle=dark\r\nScanMode=1\r\nRecycleBin=1\r\nRestorePoint=1\r\nShowSystem=0\r\n"
              L"ShowUpdates=0\r\n");
}

TEST_F(SettingsText, RoundTripOfEveryValue) {
    Settings::IsVietnamese = true;
    Settings::IsDark = false;
    Settings::ScanMode = 2;
    Settings::RecycleBin = false;
    Settings::RestorePoint = false;
    Settings::ShowSystem = true;
    Settings::ShowUpdates = true;
    const std::wstring text = Settings::Text();
    Settings::ResetToDefaults();
    Settings::Apply(text);
    EXPECT_TRUE(Settings::IsVietnamese);
    EXPECT_FALSE(Settings::IsDark);
    EXPECT_EQ(Settings::ScanMode, 2);
    EXPECT_FALSE(Settings::RecycleBin);
    EXPECT_FALSE(Settings::RestorePoint);
    EXPECT_TRUE(Settings::ShowSystem);
    EXPECT_TRUE(Settings::ShowUpdates);
    EXPECT_EQ(Settings::Text(), text);
}

TEST_F(SettingsText, LinesAreReadForgivingly) {
    Settings::Apply(
        L"ScanMode=7\n"          // out of range: ignored
        L"Style=Light\r\n"       // any case
        L"RECYCLEBIN = yes\n"    // not "1" or "true": off
        L"restorepoint=TRUE\n"
        L"=vi\n"                 // starts with '=': skipped
        L"garbage line\n"
        L"Unknown=1\n"
        L"ShowSystem=1\rShowUpdates=true\n"
        L"Language=VI\n"
        L"Language=xx\n");       // a later line wins
    EXPECT_EQ(Settings::ScanMode, 1);
    EXPECT_FALSE(Settings::IsDark);
    EXPECT_FALSE(Settings::RecycleBin);
    EXPECT_TRUE(Settings::RestorePoint);
    EXPECT_TRUE(Settings::ShowSystem);
    EXPECT_TRUE(Settings::ShowUpdates);
    EXPECT_FALSE(Settings::IsVietnamese);
}

TEST_F(SettingsText, ScanModeAcceptsOnlyZeroToTwo) {
    for (const wchar_t* bad : {L"ScanMode=-1", L"ScanMode=3", L"ScanMode=1.0", L"ScanMode=", L"ScanMode=x"}) {
        Settings::ScanMode = 1;
        Settings::Apply(bad);
        EXPECT_EQ(Settings::ScanMode, 1) << bad;
    }
    Settings::Apply(L"ScanMode= +0 ");
    EXPECT_EQ(Settings::ScanMode, 0);
}

}  // namespace
}  // namespace Vantorel::Core
