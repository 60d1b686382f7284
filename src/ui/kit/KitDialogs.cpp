// Kit::Ask and the dialogs built on it. No nested message loop: the window is shown (modal
// through a ModalScope when it has an owner) and the task awaits a Signal set when the
// window is destroyed.
#include "app/L.h"
#include "ui/kit/Kit.h"
#include "ui/runtime/Signal.h"
#include "ui/hosts/Surface.h"
#include "ui/windows/Window.h"

namespace Vantorel::Ui::Kit {
namespace {

class AskDialog final : public Window {
public:
    Signal<int> answer;
    int result = -1;

    void Answer(int index) {
        result = index;
        Destroy();
    }

protected:
    void OnDestroyed() override { answer.Set(result); }  // Esc and the close box leave -1
};

NodePtr BuildContent(const AskSpec& request, AskDialog& dialog, ButtonNode*& focus) {
    auto tile = std::make_unique<BoxNode>();
    tile->width = tile->height = 40;
    tile->radius = 20;
    tile->va = Align::Start;
    tile->fill = Ink::V(WithAlpha(request.colour, 38));
    tile->Add(std::make_unique<IconNode>(request.icon, 20.0f, Ink::V(WithAlpha(request.colour, 255))));

    auto texts = V(6, Text(request.title, 15, 600, Key::Text, true), Text(request.message, 13, 400, Key::Text, true));
    texts->margin = {14, 0, 0, 0};

    auto buttons = std::make_unique<WrapNode>();
    buttons->ha = Align::End;
    buttons->margin = {0, 14, 0, 0};
    std::weak_ptr<Window> weak = dialog.weak_from_this();
    ButtonNode* first = nullptr;
    ButtonNode* accent = nullptr;
    ButtonNode* safe = nullptr;
    for (size_t i = 0; i < request.buttons.size(); ++i) {
        const int index = static_cast<int>(i);
        auto button = Btn(request.buttons[i].c_str(), {}, request.ClassOf(index),
                          [weak, index] {
                              if (auto w = std::static_pointer_cast<AskDialog>(weak.lock())) w->Answer(index);
                          },
                          34);
        button->margin = {8, 4, 0, 0};
        button->id = L"ask.button" + std::to_wstring(i);
        ButtonNode* raw = buttons->Add(std::move(button));
        if (!first) first = raw;
        if (request.ClassOf(index) == BtnClass::Accent && !accent) accent = raw;
        if (index != request.dangerIndex && !safe) safe = raw;
    }
    // The focus starts on the accent button, else on the first one that is not "danger",
    // so Enter never confirms a destructive choice by itself.
    focus = accent ? accent : safe ? safe : first;

    auto body = std::make_unique<BoxNode>();
    body->padding = Thick(20);
    body->Add(V(0, Cols(L"Auto,*", std::move(tile), std::move(texts)), std::move(buttons)));
    return body;
}

}  // namespace

Task<int> Ask(HWND owner, std::wstring title, std::wstring message, std::vector<std::wstring> buttons,
              std::wstring icon, std::optional<Rgba> colour, int accentIndex, int dangerIndex) {
    const AskSpec request(owner, std::move(title), std::move(message), std::move(buttons), std::move(icon),
                       colour.value_or(Colors::Accent), accentIndex, dangerIndex);
    if (AnswerHook) {
        if (const std::optional<int> answer = AnswerHook(request)) co_return *answer;
    }
    Signal<int> answer;
    {
        auto dialog = std::make_shared<AskDialog>();
        Window::Options options;
        options.title = request.title;
        options.width = 480;
        options.height = 160;
        options.resizable = false;
        options.showInTaskbar = false;
        options.owner = owner;
        options.modal = owner != nullptr;
        options.escapeCloses = true;
        dialog->Create(options);
        // Read as it opens, before the button that takes the focus: the title, then the message.
        dialog->DescribeAsDialog([message = request.message] { return message; });
        try {
            ButtonNode* focus = nullptr;
            dialog->Content().SetRoot(BuildContent(request, *dialog, focus));
            dialog->SizeToContent();
            dialog->CenterOver(owner);
            dialog->initialFocus = focus;
            // Enter where no button has the focus gives the same safe answer.
            dialog->defaultButton = focus;
            answer = dialog->answer;
            dialog->Show();
        } catch (...) {
            // A half-built dialog must not stay behind, hidden, holding its owner disabled.
            dialog->Destroy();
            throw;
        }
    }  // the open window keeps itself alive
    const int result = co_await answer;
    co_return result;
}

Task<int> Info(HWND owner, std::wstring title, std::wstring message) {
    return Ask(owner, std::move(title), std::move(message), Buttons(L::T(L"OK")), InfoIcon, std::nullopt, 0, -1);
}

Task<int> Error(HWND owner, std::wstring title, std::wstring message) {
    return Ask(owner, std::move(title), std::move(message), Buttons(L::T(L"OK")), WarningIcon, Colors::Danger, 0, -1);
}

Task<bool> Confirm(HWND owner, std::wstring title, std::wstring message, std::wstring okText, bool danger) {
    Task<int> asked = danger ? Ask(owner, std::move(title), std::move(message), Buttons(std::move(okText), L::T(L"Cancel")),
                                   WarningIcon, Colors::Danger, -1, 0)
                             : Ask(owner, std::move(title), std::move(message), Buttons(std::move(okText), L::T(L"Cancel")),
                                   InfoIcon, std::nullopt, 0, -1);
    const int pressed = co_await asked;
    co_return pressed == 0;
}

}  // namespace Vantorel::Ui::Kit
