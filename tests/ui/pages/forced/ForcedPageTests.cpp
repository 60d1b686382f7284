// The Forced uninstall page in a window of its own: the form's checks with their dialogs
// (a two-letter name, refused folders with the guard's reason, another program's folder named),
// a shortcut chosen through "Program file..." filling the form from its target, a real NSIS
// program whose registration was deleted removed by its dropped folder, and a wixl MSI removed
// by its packed product code with its uninstaller run first, both checked on disk; screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/L.h"
#include "core/base/PathUtil.h"
#include "core/base/Settings.h"
#include "core/processes/Processes.h"
#include "core/registry/RegLoc.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/ShellLink.h"
#include "support/Watchdog.h"
#include "ui/NodeSearch.h"
#include "ui/Screenshot.h"
#include "ui/controls/AccessibleProbe.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/ComboNode.h"
#include "ui/controls/EditNode.h"
#include "ui/controls/SpeakableText.h"
#include "ui/graphics/AppTheme.h"
#include "ui/hosts/Surface.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KitFixture.h"
#include "ui/kit/Pickers.h"
#include "ui/layout/Visuals.h"
#include "ui/pages/WizardPageFixture.h"
#include "ui/pages/forced/ForcedForm.h"
#include "ui/pages/forced/ForcedPage.h"
#include "ui/pages/wizard/UninstallWizard.h"

namespace Vantorel::Ui {
namespace {

using Fixture::ById;
using Fixture::PumpUntil;

const Core::RegLoc kUninstallKeys(Core::RegHive::LocalMachine,
                                  L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall");

class ForcedPageWindow : public Fixture::WizardPageFixture {
protected:
    void TearDown() override {
        ForcedPage::LookupHook = nullptr;
        WizardPageFixture::TearDown();
    }
    ForcedPage& Open() {
        PumpUntil(AppState::ReloadAsync());
        host_ = Fixture::PageHostWindow::Make(1000, 760);
        page_ = ForcedPage::Make(*host_);
        host_->Host(page_);
        host_->Show();
        Fixture::PumpPending();
        return *page_;
    }
    // Types into a box as the user does (its change handler runs).
    static void Type(EditNode& box, const std::wstring& text) {
        ::SendMessageW(box.Hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        Fixture::PumpPending();
    }
    // Until the workers answered what the form asked them.
    void Settle() const { ASSERT_TRUE(PumpUntil([&] { return !page_->LookingUp(); })); }
    void Fill(const std::wstring& name, const std::wstring& folder, const std::wstring& code) {
        Type(page_->NameBox(), name);
        Type(page_->FolderBox(), folder);
        Type(page_->MsiBox(), code);
        Settle();
    }
    // Presses "Scan for leftovers" and waits for the page to be done with it or a wizard to open.
    void Scan() {
        const size_t wizards = wizards_.size();
        ById<ButtonNode>(page_->View().get(), L"forced.scan").Click();
        ASSERT_TRUE(PumpUntil([&] { return !page_->Busy() || wizards_.size() > wizards; }));
    }
    template <class T>
    static T& InWizard(const std::shared_ptr<UninstallWizard>& wizard, std::wstring_view id) {
        return ById<T>(wizard->Content().Root(), id);
    }
    // Runs the open wizard to its end, deleting what it proposes.
    void RunWizard(bool silent) {
        const auto wizard = Wizard();
        ASSERT_TRUE(wizard);
        ASSERT_TRUE(PumpUntil([&] { return !wizard->CheckingUninstallers(); }));  // a worker looks for the uninstaller
        if (silent) InWizard<CheckNode>(wizard, L"wizard.silent").Click();
        InWizard<ButtonNode>(wizard, L"wizard.start").Click();
        ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }, 2 * Fixture::Patience()));
        // A program that left nothing gets the "nothing found" card and its Close only.
        if (wizard->Content().Root()->Find(L"wizard.delete")) {
            InWizard<ButtonNode>(wizard, L"wizard.delete").Click();
            ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Result; }));
        }
        InWizard<ButtonNode>(wizard, L"wizard.close").Click();
        ASSERT_TRUE(PumpUntil([&] { return !page_->Busy(); }));
    }

    std::shared_ptr<ForcedPage> page_;
};

TEST_F(ForcedPageWindow, FormChecksRefuseWithTheirDialogsAndNameAnotherProgramsFolder) {
    // An installed program whose folder the user might type by mistake.
    const Fixture::TempFolder other;
    other.MakeFolder(L"Contoso Suite\\Helper");
    const std::wstring key = Fixture::UniqueName(L"VantorelForcedOther");
    const Core::RegLoc entry = kUninstallKeys.Child(key);
    Fixture::SetRegistryString(entry, L"DisplayName", L"Contoso Suite");
    Fixture::SetRegistryString(entry, L"UninstallString", L"\"" + (other / L"Contoso Suite\\uninst.exe") + L"\"");
    Fixture::SetRegistryString(entry, L"InstallLocation", other / L"Contoso Suite");
    Open();

    struct Case {
        std::wstring name, folder, code;
        std::wstring title, message;  // message: a part of it
    } cases[] = {
        {L"", L"", L"", L"Forced uninstall", L"Enter at least the program name, its folder, or an MSI Product Code."},
        {L"7z", L"", L"", L"Forced uninstall", L"The name is too short to search safely. Add the install folder."},
        {L"Foo", L"", L"{1234}", L"Invalid MSI Product Code", L"Enter a standard GUID"},
        {L"Foo", Core::PathUtil::Combine(Core::PathUtil::System32(), L".."), L"", L"This folder cannot be used",
         L"It is a Windows or shared folder: "},
        {L"Foo", Core::PathUtil::Expand(L"%USERPROFILE%\\Documents", true), L"", L"This folder cannot be used",
         L"It is a Windows or shared folder: "},
        {L"Foo", L"C:\\", L"", L"This folder cannot be used", L"It is a Windows or shared folder: a drive root"},
        {L"Foo", L"\\\\server\\share\\Foo", L"", L"This folder cannot be used",
         L"It is a Windows or shared folder: a network path"},
        // The refusal names the program in its title too.
        {L"Foo", other / L"Contoso Suite\\Helper. ", L"", L"This folder belongs to Contoso Suite", L"Contoso Suite"},
        {L"Foo", other.Path(), L"", L"This folder belongs to Contoso Suite", L"Contoso Suite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Core::Text::ToUtf8(c.name + L" | " + c.folder + L" | " + c.code));
        asked_.clear();
        Fill(c.name, c.folder, c.code);
        ASSERT_NO_FATAL_FAILURE(Scan());
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].title, c.title);
        EXPECT_NE(asked_[0].message.find(c.message), std::wstring::npos) << Core::Text::ToUtf8(asked_[0].message);
        EXPECT_TRUE(wizards_.empty());
    }
    // The same two-letter name with a folder of its own is taken.
    const Fixture::TempFolder own;
    asked_.clear();
    Fill(L"7z", own.Path(), L"");
    ASSERT_NO_FATAL_FAILURE(Scan());
    EXPECT_TRUE(asked_.empty());
    ASSERT_EQ(wizards_.size(), 1u);
    Fixture::DeleteRegistryTree(entry);
    EXPECT_TRUE(UiErrors().empty());
}

// What a screen reader finds on the form: every box and the picker named by what they stand
// for, the browse buttons saying what they choose, the disabled option said so, and the
// hint under the code box heard once when a code is typed.
TEST_F(ForcedPageWindow, AScreenReaderFindsEveryFieldNamedAndHearsTheCodeHint) {
    ForcedPage& page = Open();
    const auto tree = Fixture::WalkAccessibleTree(host_->Hwnd());
    const Fixture::SpokenWindow* picker = Fixture::Named(tree, L"Installed program", ROLE_SYSTEM_COMBOBOX);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->value, L"Pick an installed program (optional)");
    for (const wchar_t* box : {L"Program name, e.g. \"Foxit Reader\"", L"Publisher (optional), e.g. \"Foxit Software\"",
                               L"MSI Product Code (optional) \u2014 {GUID} or 32-char packed ID",
                               L"Install folder (optional) \u2014 or drop a folder / .exe here"})
        EXPECT_NE(Fixture::Named(tree, box, ROLE_SYSTEM_TEXT), nullptr) << Core::Text::ToUtf8(box);
    const Fixture::SpokenWindow* folder = Fixture::Named(tree, L"Choose the install folder...", ROLE_SYSTEM_PUSHBUTTON);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->window, ById<ButtonNode>(page.View().get(), L"forced.browseFolder").Hwnd());
    EXPECT_NE(Fixture::Named(tree, L"Choose the program file...", ROLE_SYSTEM_PUSHBUTTON), nullptr);
    const Fixture::SpokenWindow* run =
        Fixture::Named(tree, L"Run the program's uninstaller first when it still works", ROLE_SYSTEM_CHECKBUTTON);
    ASSERT_NE(run, nullptr);
    EXPECT_NE(run->state & STATE_SYSTEM_UNAVAILABLE, 0);

    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    const std::wstring code = L"{5A1C7E30-9B2D-4F60-8E11-3C4D5E6F7A8B}";
    Type(page.MsiBox(), code);
    // The code is looked up on a worker: the hint says so, then gives the answer; each is told
    // once, on the hint's own id (a screen reader asks its name when it hears the event, so
    // both events read the answer here).
    const std::wstring hint = ForcedForm::CodeHint(code, {});
    const TextNode& hintText = ById<TextNode>(page.View().get(), L"forced.msiHint");
    const HWND surface = dynamic_cast<Surface*>(hintText.Host())->Hwnd();
    const auto told = [&] { return events.Count(EVENT_OBJECT_NAMECHANGE, surface, hintText.AccessibleId()); };
    ASSERT_TRUE(PumpUntil([&] { return !page.LookingUp() && told() > 0; }));
    Fixture::PumpPending();  // and whatever the answer still had queued
    EXPECT_EQ(hintText.Text(), hint);
    const auto heard = events.Heard(EVENT_OBJECT_NAMECHANGE);
    EXPECT_NE(std::find(heard.begin(), heard.end(), SpeakableText(hint)), heard.end());
    EXPECT_LE(told(), 2u) << "the wait and the answer, nothing twice";
    EXPECT_TRUE(UiErrors().empty());
}

// The form's lookups never run on the window's thread: with them held (a share or an
// Installer database that stops answering), a typed product code, a dropped folder, Scan and
// a pick each leave the window answering, and the form says what it waits for meanwhile.
TEST_F(ForcedPageWindow, ItsLookupsHoldNoWindowAndTheFormSaysWhatItWaitsFor) {
    const Fixture::TempFolder folder;
    const std::wstring tools = folder.MakeFolder(L"Foo Tools");
    // An installed program to pick.
    const std::wstring key = Fixture::UniqueName(L"VantorelForcedPick");
    const Core::RegLoc entry = kUninstallKeys.Child(key);
    Fixture::SetRegistryString(entry, L"DisplayName", L"Contoso Pick");
    Fixture::SetRegistryString(entry, L"UninstallString", L"\"" + (folder / L"Contoso Pick\\uninst.exe") + L"\"");
    Fixture::SetRegistryString(entry, L"InstallLocation", folder.MakeFolder(L"Contoso Pick"));
    ForcedPage& page = Open();
    const auto held = [&](const std::function<void()>& action, const std::function<void()>& whileHeld) {
        Fixture::Gate gate;
        ForcedPage::LookupHook = [&] { gate.Wait(); };
        {
            Fixture::Watchdog watchdog(host_->Hwnd(), gate);
            action();
            ASSERT_TRUE(PumpUntil([&] { return watchdog.Done(); }));
            EXPECT_TRUE(watchdog.Answered()) << "the window waited for the lookup";
        }
        EXPECT_TRUE(page.LookingUp());
        EXPECT_TRUE(page.Status().IsEffectivelyVisible());
        whileHeld();
        gate.Open();
        Settle();
        ForcedPage::LookupHook = nullptr;
        EXPECT_FALSE(page.Status().IsEffectivelyVisible());
    };

    // A product code: Windows Installer is asked on a worker, the hint says so meanwhile.
    held([&] { Type(page.MsiBox(), L"{12345678-90AB-CDEF-1234-567890ABCDEF}"); },
         [&] { EXPECT_EQ(page.MsiHint().Text(), L"Looking up the product code..."); });
    EXPECT_EQ(page.MsiHint().Text(),
              L"Valid MSI Product Code: {12345678-90AB-CDEF-1234-567890ABCDEF} (packed: 87654321BA09FEDC2143658709BADCFE)");
    Type(page.MsiBox(), L"");
    Settle();

    // A dropped folder: whether it is a file is asked on a worker.
    held([&] { page.FilesDropped({tools}); },
         [&] {
             EXPECT_EQ(page.Status().Text(), L"Looking for the file...");
             EXPECT_TRUE(page.FolderBox().Text().empty());
         });
    EXPECT_EQ(page.FolderBox().Text(), tools);
    EXPECT_EQ(page.NameBox().Text(), L"Foo Tools");

    // Scan: the safety guard, the folder tests and the other programs' folders on a worker;
    // the button waits with them.
    held([&] { ById<ButtonNode>(page.View().get(), L"forced.scan").Click(); },
         [&] {
             EXPECT_EQ(page.Status().Text(), L"Checking the folder...");
             EXPECT_TRUE(page.Busy());
             EXPECT_FALSE(ById<ButtonNode>(page.View().get(), L"forced.scan").IsEnabled());
             EXPECT_TRUE(wizards_.empty());
         });
    ASSERT_TRUE(PumpUntil([&] { return !wizards_.empty(); }));
    Wizard()->Destroy();
    ASSERT_TRUE(PumpUntil([&] { return !page.Busy(); }));

    // A pick: its install folder and its uninstaller on a worker; the run-uninstaller box
    // waits for the answer.
    held(
        [&] {
            // The first program chosen in the list, as the control tells its parent.
            HWND picker = page.Picker().Hwnd();
            const LRESULT item = ::SendMessageW(picker, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(L"Contoso Pick"));
            ASSERT_GT(item, 0);
            ::SendMessageW(picker, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
            ::SendMessageW(::GetParent(picker), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(picker), CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(picker));
            ASSERT_EQ(page.Picker().Selected(), item);
        },
         [&] {
             EXPECT_FALSE(page.RunUninstallerBox().IsEnabled());
             EXPECT_EQ(page.Status().Text(), L"Looking for the install folder...");
             EXPECT_TRUE(page.FolderBox().Text().empty());
         });
    EXPECT_EQ(page.NameBox().Text(), L"Contoso Pick");
    EXPECT_EQ(page.FolderBox().Text(), folder / L"Contoso Pick");
    EXPECT_FALSE(page.RunUninstallerBox().IsEnabled()) << "its uninstaller is missing";
    Fixture::DeleteRegistryTree(entry);
    EXPECT_TRUE(asked_.empty());
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(ForcedPageWindow, AShortcutChosenAsProgramFileFillsTheFormFromItsTarget) {
    const Fixture::TempFolder folder;
    const std::wstring program = folder.Write(L"Foo Tools\\footool.exe", "MZ");
    const std::wstring shortcut = folder / L"Foo Tool.lnk";
    Fixture::SaveShellLink(shortcut, {.Target = program});
    Open();
    Kit::PickerHook = [&](const Kit::PickRequest&) -> std::optional<std::vector<std::wstring>> {
        return std::vector<std::wstring>{shortcut};
    };
    ById<ButtonNode>(page_->View().get(), L"forced.browseExe").Click();
    ASSERT_TRUE(PumpUntil([&] { return !page_->FolderBox().Text().empty(); }));
    EXPECT_EQ(page_->FolderBox().Text(), folder / L"Foo Tools");
    EXPECT_EQ(page_->NameBox().Text(), L"footool");  // no version resource: the file's name
}

TEST_F(ForcedPageWindow, ANsisProgramWhoseRegistrationWasDeletedIsRemovedByItsDroppedFolder) {
    const auto install =
        Core::Processes::Run(Fixture::BuiltFixture(L"leftovers-nsis.exe"), L"/S", Fixture::PatienceMs(), false);
    ASSERT_EQ(install.ExitCode, 0);
    const std::wstring folder = Core::PathUtil::Combine(Core::PathUtil::ProgramFiles(), L"VantorelLeftoverNsis");
    ASSERT_TRUE(Fixture::Exists(folder));
    Fixture::DeleteRegistryTree(kUninstallKeys.Child(L"VantorelLeftoverNsis"));
    const Core::RegLoc settings(Core::RegHive::LocalMachine, L"Software\\VantorelLeftoverNsis");
    ASSERT_TRUE(settings.Exists());
    ForcedPage& page = Open();

    page.FilesDropped({folder});
    Settle();
    EXPECT_EQ(page.FolderBox().Text(), folder);
    EXPECT_EQ(page.NameBox().Text(), L"VantorelLeftoverNsis");
    EXPECT_FALSE(page.RunUninstallerBox().IsEnabled());
    ASSERT_NO_FATAL_FAILURE(Scan());
    EXPECT_TRUE(asked_.empty());
    ASSERT_NO_FATAL_FAILURE(RunWizard(false));
    EXPECT_FALSE(Fixture::Exists(folder));
    EXPECT_FALSE(settings.Exists());
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(ForcedPageWindow, AWixlMsiIsRemovedByItsPackedCodeWithItsUninstallerFirst) {
    const auto install = Core::Processes::Run(Core::PathUtil::Combine(Core::PathUtil::System32(), L"msiexec.exe"),
                                              L"/i \"" + Fixture::BuiltFixture(L"leftovers-msi-machine.msi") + L"\" /qn",
                                              Fixture::PatienceMs(), false);
    ASSERT_EQ(install.ExitCode, 0) << Core::Text::ToUtf8(install.Output);
    const std::wstring folder = Core::PathUtil::Combine(Core::PathUtil::ProgramFiles(), L"VantorelLeftoverMsi");
    ASSERT_TRUE(Fixture::Exists(folder));
    ForcedPage& page = Open();

    // {5C0FFEE1-1111-4A2B-9C3D-4E5F6A7B8C01} packed.
    Type(page.MsiBox(), L"1EEFF0C51111B2A4C9D3E4F5A6B7C810");
    Settle();
    EXPECT_EQ(page.NameBox().Text(), L"Vantorel Leftover Msi");
    EXPECT_EQ(page.MsiHint().Text(), L"Matched MSI: Vantorel Leftover Msi ({5C0FFEE1-1111-4A2B-9C3D-4E5F6A7B8C01})");
    ASSERT_TRUE(page.RunUninstallerBox().IsEnabled());
    page.RunUninstallerBox().Click();
    ASSERT_NO_FATAL_FAILURE(Scan());
    EXPECT_TRUE(asked_.empty());
    ASSERT_NO_FATAL_FAILURE(RunWizard(true));
    EXPECT_FALSE(Fixture::Exists(folder));
    EXPECT_FALSE(Core::RegLoc(Core::RegHive::LocalMachine, L"Software\\VantorelLeftoverMsi").Exists());
    EXPECT_TRUE(UiErrors().empty());
}

// A scan for traces that finds nothing says only that: nothing was uninstalled, so nothing
// was "removed cleanly"; a screen reader hears that ending as it appears, as it hears a
// deletion's result.
TEST_F(ForcedPageWindow, AScanThatFindsNothingSaysOnlyThatAndIsHeard) {
    ForcedPage& page = Open();
    Type(page.NameBox(), Fixture::UniqueName(L"VantorelNothingLeft"));
    Settle();
    ASSERT_NO_FATAL_FAILURE(Scan());
    const auto wizard = Wizard();
    ASSERT_TRUE(wizard);
    ASSERT_TRUE(PumpUntil([&] { return !wizard->CheckingUninstallers(); }));
    Fixture::WinEventLog events;
    ASSERT_TRUE(events.Hooked());
    InWizard<ButtonNode>(wizard, L"wizard.start").Click();
    ASSERT_TRUE(PumpUntil([&] { return wizard->Stage() == WizardStage::Review; }, 2 * Fixture::Patience()));
    EXPECT_EQ(InWizard<TextNode>(wizard, L"wizard.nothingFound").Text(), L"No leftovers found.");
    EXPECT_TRUE(PumpUntil([&] {
        const auto alerts = events.Heard(EVENT_SYSTEM_ALERT);
        return std::find(alerts.begin(), alerts.end(), L"No leftovers found.") != alerts.end();
    }));
    InWizard<ButtonNode>(wizard, L"wizard.close").Click();
    ASSERT_TRUE(PumpUntil([&] { return !page_->Busy(); }));
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(ForcedPageWindow, Screenshots) {
    const std::wstring folder = Fixture::ArtifactsFolder() + L"\\forced-uninstall";
    for (const bool vi : {false, true}) {
        L::Vi = vi;
        if (host_) host_->Destroy();
        ForcedPage& page = Open();
        Type(page.NameBox(), L"Foxit Reader");
        Type(page.MsiBox(), L"{12345678-90AB-CDEF-1234-567890ABCDEF}");
        Settle();
        for (int dark = 1; dark >= 0; --dark) {
            AppTheme::SetDark(dark == 1);
            Fixture::PumpPending();
            Fixture::ScreenPixels shot(host_->Hwnd());
            EXPECT_TRUE(shot.SavePng(folder + L"\\" + (vi ? L"vi-" : L"en-") + (dark ? L"dark" : L"light") + L".png"));
        }
    }
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
