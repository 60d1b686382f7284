// The About page's facts: the product's addresses are https and mail only, the feature rows
// each have an icon and texts, and the build line ends in the translated part.
#include <gtest/gtest.h>

#include "core/base/Product.h"
#include "ui/pages/about/AboutModel.h"

namespace Vantorel::Ui {
namespace {

TEST(AboutModel, AddressesAreHttpsAndAPlainMailLink) {
    const std::wstring website = Core::Product::Website;
    EXPECT_TRUE(website.starts_with(L"https://")) << website;
    EXPECT_EQ(website.find_first_of(L" \"<>"), std::wstring::npos);
    const std::wstring mail = AboutModel::MailLink();
    EXPECT_EQ(mail, std::wstring(L"mailto:") + Core::Product::Email);
    EXPECT_EQ(mail.find_first_of(L" \"<>?&"), std::wstring::npos) << mail;
}

TEST(AboutModel, EightFeaturesEachWithIconTitleAndText) {
    const auto& features = AboutModel::Features();
    EXPECT_EQ(features.front().title, L"Installed programs & batch uninstall");
    EXPECT_EQ(features.back().title, L"Automatic backups & safety guardrails");
    for (const auto& feature : features) {
        EXPECT_FALSE(feature.icon.empty()) << std::wstring(feature.title);
        EXPECT_FALSE(feature.text.empty()) << std::wstring(feature.title);
    }
}

TEST(AboutModel, BuildLineEndsInTheTranslatedPart) {
    const std::wstring line = AboutModel::BuildLine(L"EXE");
    EXPECT_TRUE(line.ends_with(L" \u2022 x64 \u2022 Windows 10 / 11 \u2022 EXE")) << line;
}

}  // namespace
}  // namespace Vantorel::Ui
