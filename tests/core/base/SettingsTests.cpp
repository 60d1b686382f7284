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
        L"RECYCLEBIN = 0\n"
        L"RecycleBin = yes\n"    // neither 1/true nor 0/false: the value before stays
        L"restorepoint=TRUE\n"
        L"=vi\n"                 // starts with '=': skipped
        L"garbage line\n"
        L"Unknown=1\n"
        L"ShowSystem=1\rShowUpdates=true\n"
        L"Language=VI\n"
        L"Language=xx\n"         // does not parse: the earlier line holds
        L"Style=\n");
    EXPECT_EQ(Settings::ScanMode, 1);
    EXPECT_FALSE(Settings::IsDark);
    EXPECT_FALSE(Settings::RecycleBin);
    EXPECT_TRUE(Settings::RestorePoint);
    EXPECT_TRUE(Settings::ShowSystem);
    EXPECT_TRUE(Settings::ShowUpdates);
    EXPECT_TRUE(Settings::IsVietnamese);
}

struct SettingsValues {
    bool Vietnamese, Dark;
    int32_t ScanMode;
    bool RecycleBin, RestorePoint, ShowSystem, ShowUpdates;

    static SettingsValues Now() {
        return {Settings::IsVietnamese, Settings::IsDark, Settings::ScanMode, Settings::RecycleBin, Settings::RestorePoint,
                Settings::ShowSystem, Settings::ShowUpdates};
    }
    void Set() const {
        Settings::IsVietnamese = Vietnamese;
        Settings::IsDark = Dark;
        Settings::ScanMode = ScanMode;
        Settings::RecycleBin = RecycleBin;
        Settings::RestorePoint = RestorePoint;
        Settings::ShowSystem = ShowSystem;
        Settings::ShowUpdates = ShowUpdates;
    }
};

// What a power loss leaves of a save: the file cut at any length, or its tail zero-filled (the
// size reached the disk, the data did not). Each setting reads as written or keeps its default;
// a cut "RecycleBin=1" must never turn the Recycle Bin off.
TEST_F(SettingsText, CutOrZeroFilledFileGivesWrittenOrDefaultValues) {
    const SettingsValues defaults = SettingsValues::Now();
    const SettingsValues others{true, false, 2, false, false, true, true};
    const SettingsValues mixed{false, true, 0, true, true, true, false};
    for (const SettingsValues& written : {defaults, others, mixed}) {
        written.Set();
        const std::wstring text = Settings::Text();
        for (size_t length = 0; length <= text.size(); ++length) {
            for (const bool zeroFilled : {false, true}) {
                std::wstring damaged = text.substr(0, length);
                if (zeroFilled) damaged.append(text.size() - length, L'\0');
                Settings::ResetToDefaults();
                Settings::Apply(damaged);
                const SettingsValues read = SettingsValues::Now();
                const std::string where = "cut at " + std::to_string(length) + (zeroFilled ? " zero-filled" : "");
                auto either = [&](auto got, auto wrote, auto normal, const char* name) {
                    EXPECT_TRUE(got == wrote || got == normal) << name << ", " << where;
                };
                either(read.Vietnamese, written.Vietnamese, defaults.Vietnamese, "Language");
                either(read.Dark, written.Dark, defaults.Dark, "Style");
                either(read.ScanMode, written.ScanMode, defaults.ScanMode, "ScanMode");
                either(read.RecycleBin, written.RecycleBin, defaults.RecycleBin, "RecycleBin");
                either(read.RestorePoint, written.RestorePoint, defaults.RestorePoint, "RestorePoint");
                either(read.ShowSystem, written.ShowSystem, defaults.ShowSystem, "ShowSystem");
                either(read.ShowUpdates, written.ShowUpdates, defaults.ShowUpdates, "ShowUpdates");
            }
        }
    }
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
