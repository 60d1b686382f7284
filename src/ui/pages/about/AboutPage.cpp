#include "ui/pages/about/AboutPage.h"

#include <utility>

#include "app/Format.h"
#include "app/L.h"
#include "core/base/AppPaths.h"
#include "core/base/Product.h"
#include "core/processes/Processes.h"
#include "ui/graphics/AppTheme.h"
#include "ui/kit/Kit.h"
#include "ui/pages/ShellActions.h"
#include "ui/pages/PageColumn.h"
#include "ui/pages/PageTable.h"
#include "ui/pages/about/AboutModel.h"

namespace Vantorel::Ui {
namespace {

// Label, value (the product's own, untranslated) and an optional button.
std::unique_ptr<GridNode> InfoRow(std::wstring_view label, std::wstring_view value, std::wstring_view id,
                                  std::unique_ptr<ButtonNode> button) {
    auto name = Kit::Text(label, 12.5, 600, Key::Text, false);
    name->minW = 120;
    name->va = Align::Center;
    auto text = Kit::Text(value, 12.5, 400, Key::Text, true);
    text->va = Align::Center;
    text->id = std::wstring(id);
    return Kit::Cols(L"Auto,*,Auto", std::move(name), std::move(text), std::move(button));
}

NodePtr FeatureRow(const AboutModel::Feature& feature) {
    auto tile = std::make_unique<BoxNode>();
    tile->width = tile->height = 30;
    tile->radius = 7;
    tile->va = Align::Start;
    tile->fill = Ink::V(WithAlpha(AppTheme::Accent, 30));
    auto icon = std::make_unique<IconNode>(std::wstring(feature.icon), 15.0f, Ink::V(AppTheme::Accent));
    icon->ha = icon->va = Align::Center;
    tile->Add(std::move(icon));
    auto words = Kit::V(1, Kit::Text(L::T(feature.title), 13, 600, Key::Text, true),
                        Kit::Text(L::T(feature.text), 12, 400, Key::SubText, true));
    words->margin = Thick(10, 0, 0, 0);
    return Kit::Cols(L"Auto,*", std::move(tile), std::move(words));
}

}  // namespace

std::shared_ptr<AboutPage> AboutPage::Make(PageHost& host) { return std::shared_ptr<AboutPage>(new AboutPage(host)); }

AboutPage::AboutPage(PageHost& host) : PageOf(host) {
    const PageSlot& slot = PageSlots()[PageIndex::About];
    auto header = Kit::PageHeader(
        slot.icon, L::T(slot.label),
        L::T(L"Overview of Vantorel, its capabilities, safety principles, and author information."), nullptr);
    SetView(PageColumn(std::move(header),
                       Kit::V(12, Kit::Card(BuildProduct(), 18), Kit::Card(BuildContact(), 18),
                              Kit::Card(BuildFeatures(), 18)),
                       880));
}

NodePtr AboutPage::BuildProduct() {
    auto name = Kit::Text(std::wstring(Core::Product::Name) + L" " + Core::Product::Version, 18, 700, Key::Text, false);
    name->id = L"about.version";
    auto words = Kit::V(
        3, std::move(name),
        Kit::Text(L::T(L"Deep Windows uninstaller, stubborn file remover, disk analyzer & safe Windows optimizer."),
                  13, 400, Key::SubText, true),
        Kit::Text(AboutModel::BuildLine(L::T(L"Portable single EXE")), 11.5, 400, Key::SubText, false));
    words->margin = Thick(14, 0, 0, 0);

    auto website = Kit::Btn(L::T(L"Open website").c_str(), CommonIcons::ExternalLink, BtnClass::Accent,
                            Bound([](AboutPage& page) { page.OpenWebsite(); }), 34);
    website->id = L"about.openWebsite";
    auto mail = Kit::Btn(L::T(L"Send email").c_str(), CommonIcons::Link, BtnClass::Default,
                         Bound([](AboutPage& page) { Fire(OpenThroughShell(page.Owner(), AboutModel::MailLink(), L::T(L"Send email"))); }), 34);
    mail->id = L"about.sendEmail";
    auto data = Kit::Btn(L::T(L"Open data folder").c_str(), CommonIcons::Folder, BtnClass::Ghost,
                         Bound([](AboutPage& page) { Fire(OpenDataFolder(page.Owner())); }), 34);
    data->id = L"about.openDataFolder";
    return Kit::V(10, Kit::Cols(L"Auto,*", Kit::Logo(56), std::move(words)),
                  Kit::H(8, std::move(website), std::move(mail), std::move(data)));
}

NodePtr AboutPage::BuildContact() {
    auto copy = Kit::Btn(L::T(L"Copy").c_str(), CommonIcons::Copy, BtnClass::Ghost,
                         Bound([](AboutPage& page) { Fire(page.CopyEmail()); }), 28);
    copy->id = L"about.copyEmail";
    copy->accessibleName = L::T(L"Copy email address");
    auto open = Kit::Btn(L::T(L"Open").c_str(), CommonIcons::ExternalLink, BtnClass::Ghost,
                         Bound([](AboutPage& page) { page.OpenWebsite(); }), 28);
    open->id = L"about.openSite";
    // Two buttons open the website: this one says it opens the address beside it, as shown.
    open->accessibleName = Format(L::T(L"Open {0}"), Core::Product::Website);
    auto email = InfoRow(L::T(L"Email"), Core::Product::Email, L"about.email", std::move(copy));
    emailRow_ = email.get();
    return Kit::V(8, Kit::Text(L::T(L"Author & contact"), 14, 600, Key::Text, false),
                  InfoRow(L::T(L"Author"), Core::Product::Author, L"about.author", nullptr), std::move(email),
                  InfoRow(L::T(L"Website"), Core::Product::Website, L"about.website", std::move(open)),
                  InfoRow(L::T(L"Data folder"), Core::AppPaths::Data(), L"about.dataFolder", nullptr));
}

NodePtr AboutPage::BuildFeatures() {
    auto list = Kit::V(8, Kit::Text(L::T(L"Key features"), 14, 600, Key::Text, false));
    for (const AboutModel::Feature& feature : AboutModel::Features()) list->Add(FeatureRow(feature));
    return list;
}

void AboutPage::OpenWebsite() { Fire(OpenThroughShell(Owner(), Core::Product::Website, L::T(L"Open website"))); }

Task<> AboutPage::CopyEmail() {
    const auto page = Hold();
    co_await Kit::CopyText(*emailRow_, Core::Product::Email);
}

}  // namespace Vantorel::Ui
