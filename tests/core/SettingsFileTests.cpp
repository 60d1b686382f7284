#include "core/Settings.h"
#include "support/Fixtures.h"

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

TEST_F(SettingsFile, ByteOrderMarkIsAccepted) {
    const std::wstring file = dir.Write(L"settings.cfg", "\xEF\xBB\xBFStyle=light\r\n");
    Settings::LoadFrom(file);
    EXPECT_FALSE(Settings::IsDark);
}

TEST_F(SettingsFile, MissingFileMeansDefaultsAndTheDisplayLanguage) {
    Settings::LoadFrom(dir / L"none.cfg");
    // The test prefix's display language is English.
    EXPECT_FALSE(Settings::IsVietnamese);
    EXPECT_EQ(Settings::Text(), [] {
        Settings::ResetToDefaults();
        return Settings::Text();
    }());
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
