// The folder and file pickers with the system's dialog on a real display, answered as a
// user would: a path typed into the dialog and Open, or Cancel.
#include <gtest/gtest.h>

#include "core/base/Handles.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "ui/kit/KitFixture.h"
#include "ui/kit/Pickers.h"

namespace Vantorel::Ui {
namespace {

using Fixture::PumpUntil;

class KitPickers : public Fixture::KitWindowFixture {
protected:
    void SetUp() override {
        KitWindowFixture::SetUp();
        com_ = std::make_unique<Core::ComApartment>(COINIT_APARTMENTTHREADED);
    }
    void TearDown() override {
        KitWindowFixture::TearDown();
        com_.reset();
    }
    // Answers the open dialog from inside its loop: a path typed and Open, or Cancel.
    static Dispatcher::TimerId AnswerWith(std::wstring path, bool& ownerWasDisabled, HWND owner) {
        return Dispatcher::StartTimer(600, [path = std::move(path), &ownerWasDisabled, owner] {
            HWND dialog = ::GetActiveWindow();
            ownerWasDisabled = !::IsWindowEnabled(owner);
            if (!dialog) return;
            if (path.empty()) {
                ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            ::SetDlgItemTextW(dialog, 1152, path.c_str());  // the file name box
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
    }

private:
    std::unique_ptr<Core::ComApartment> com_;
};

TEST_F(KitPickers, AFolderTypedAndOpenedIsTheAnswerAndCancelIsNothing) {
    auto owner = Open(Kit::V(0, Kit::Text(L"Owner", 13, 400, Key::Text, false)));
    Fixture::TempFolder folder;
    bool disabled = false;
    const auto answer = AnswerWith(folder.Path(), disabled, owner->Hwnd());
    auto picked = Kit::PickFolder(owner->Hwnd(), L"Choose a folder", {});
    EXPECT_FALSE(picked.Done()) << "the dialog opens from the queue, after the caller returned";
    const std::optional<std::wstring> chosen = PumpUntil(picked);
    Dispatcher::StopTimer(answer);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(_wcsicmp(chosen->c_str(), folder.Path().c_str()), 0) << Core::Text::ToUtf8(*chosen);
    EXPECT_TRUE(disabled) << "modal to its owner";
    EXPECT_TRUE(::IsWindowEnabled(owner->Hwnd()));

    const auto cancel = AnswerWith({}, disabled, owner->Hwnd());
    auto files = Kit::PickFiles(owner->Hwnd(), L"Choose files", {Kit::FileFilter(L"Text", L"*.txt")}, true, folder.Path());
    EXPECT_TRUE(PumpUntil(files).empty());
    Dispatcher::StopTimer(cancel);
    EXPECT_TRUE(::IsWindowEnabled(owner->Hwnd()));
}

TEST_F(KitPickers, TestsAnswerThroughTheHookWithoutADialog) {
    std::vector<std::wstring> asked;
    Kit::PickerHook = [&](const Kit::PickRequest& request) -> std::optional<std::vector<std::wstring>> {
        asked.push_back(request.title);
        if (request.folders) return std::vector<std::wstring>{L"C:\\Data"};
        return std::vector<std::wstring>{};
    };
    EXPECT_EQ(PumpUntil(Kit::PickFolder(nullptr, L"Folder", {})), std::optional<std::wstring>(L"C:\\Data"));
    EXPECT_TRUE(PumpUntil(Kit::PickFiles(nullptr, L"Files", {}, false, {})).empty());
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"Folder", L"Files"}));
}

}  // namespace
}  // namespace Vantorel::Ui
