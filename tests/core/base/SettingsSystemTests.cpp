#include "core/base/Settings.h"
#include "support/Fixtures.h"
#include "support/KillPoint.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

class SettingsFile : public testing::Test {
protected:
    void SetUp() override { Settings::ResetToDefaults(); }
    void TearDown() override { Settings::ResetToDefaults(); }
    Fixture::TempFolder dir;
};

TEST_F(SettingsFile, SaveWritesUtf8WithoutBomAndLoadReadsItBack) {
    const std::wstring file = dir / L"settings.cfg";
    Settings::IsVietnamese = true;
    Settings::ScanMode = 0;
    Settings::SaveTo(file);
    EXPECT_EQ(Fixture::ReadBytes(file),
              "Language=vi\r\nStyle=dark\r\nScanMode=0\r\nRecycleBin=1\r\nRestorePoint=1\r\nShowSystem=0\r\n"
              "ShowUpdates=0\r\n");
    Settings::ResetToDefaults();
    Settings::LoadFrom(file);
    EXPECT_TRUE(Settings::IsVietnamese);
    EXPECT_EQ(Settings::ScanMode, 0);
}

// The save killed at each of its steps: the file holds the old settings or the new ones, never
// an empty or cut file that would read as defaults (Recycle Bin and restore point included).
TEST_F(SettingsFile, KilledSaveLeavesTheOldOrTheNewSettings) {
    const std::wstring file = dir / L"settings.cfg";
    const std::string before =
        "Language=en\r\nStyle=dark\r\nScanMode=0\r\nRecycleBin=1\r\nRestorePoint=1\r\nShowSystem=0\r\nShowUpdates=0\r\n";
    const std::string after =
        "Language=vi\r\nStyle=light\r\nScanMode=2\r\nRecycleBin=0\r\nRestorePoint=0\r\nShowSystem=1\r\nShowUpdates=1\r\n";
    const std::wstring changes = dir.Write(L"changed.cfg", after);
    const long kills = Fixture::KillAtEveryStep(
        L"settings \"" + changes + L"\" \"" + file + L"\"", [&] { Fixture::WriteBytes(file, before); },
        [&](const Fixture::KillRun& run) {
            const std::string now = Fixture::ReadBytes(file);
            EXPECT_TRUE(now == before || now == after) << now;
            if (!run.Killed()) EXPECT_EQ(now, after);
        });
    EXPECT_GE(kills, 1);
}

TEST_F(SettingsFile, ByteOrderMarkIsAccepted) {
    const std::wstring file = dir.Write(L"settings.cfg", "\xEF\xBB\xBFStyle=light\r\n");
    Settings::LoadFrom(file);
    EXPECT_FALSE(Settings::IsDark);
}

TEST_F(SettingsFile, MissingFileMeansDefaultsAndTheDisplayLanguage) {
    ASSERT_NE(PRIMARYLANGID(::GetUserDefaultUILanguage()), LANG_VIETNAMESE);
    Settings::IsVietnamese = true;
    Settings::LoadFrom(dir / L"none.cfg");
    EXPECT_FALSE(Settings::IsVietnamese);
    EXPECT_EQ(Settings::Text(), [] {
        Settings::ResetToDefaults();
        return Settings::Text();
    }());
}

// This suite runs in a Wine whose display language is Vietnamese (tests/fixtures/settings.cmake
// sets its locale), so the first start reads the real language setting.
class SettingsFirstRunVietnamese : public SettingsFile {};

TEST_F(SettingsFirstRunVietnamese, MissingFileMeansVietnameseAndOtherwiseDefaults) {
    ASSERT_EQ(PRIMARYLANGID(::GetUserDefaultUILanguage()), LANG_VIETNAMESE) << "the suite's locale was not applied";
    Settings::LoadFrom(dir / L"none.cfg");
    EXPECT_TRUE(Settings::IsVietnamese);
    Settings::IsVietnamese = false;
    EXPECT_EQ(Settings::Text(), [] {
        Settings::ResetToDefaults();
        return Settings::Text();
    }());
}

TEST_F(SettingsFirstRunVietnamese, SavedChoiceWinsOverTheDisplayLanguage) {
    Settings::LoadFrom(dir.Write(L"settings.cfg", "Language=en\r\n"));
    EXPECT_FALSE(Settings::IsVietnamese);
    // A file that names no language is a saved choice too: English, the default.
    Settings::ResetToDefaults();
    Settings::LoadFrom(dir.Write(L"other.cfg", "Style=light\r\n"));
    EXPECT_FALSE(Settings::IsVietnamese);
}

TEST_F(SettingsFile, UnwritableFileKeepsValuesInMemory) {
    Settings::ShowSystem = true;
    Settings::SaveTo(dir / L"no\\such\\folder\\settings.cfg");
    EXPECT_TRUE(Settings::ShowSystem);
}

TEST_F(SettingsFile, FileNextToTheExecutable) {
    EXPECT_EQ(Settings::FilePath(), Fixture::TestBinFolder() + L"\\settings.cfg");
}

}  // namespace
}  // namespace Vantorel::Core
