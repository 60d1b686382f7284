#pragma once
// Finding nodes in a window's tree, for the window suites. Test ids follow one convention:
// "<area>.<part>" in lower camel case ("programs.list", "wizard.status", "ask.button0"),
// set on the node (`node->id = L"wizard.status"`) where the page builds it; a repeated part
// ends in its index. Prefer ids to texts (texts change with the language); texts are for what
// the user reads (a journey that clicks "Uninstall").

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/support/Text.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/layout/Node.h"
#include "ui/layout/Visuals.h"

namespace Vantorel::Fixture {

// Every node below `node` (itself first), depth first in child order.
inline void Walk(Ui::Node& node, const std::function<void(Ui::Node&)>& visit) {
    visit(node);
    for (const auto& child : node.Children())
        if (child) Walk(*child, visit);
}

// Every node of type T in the tree, in order.
template <class T>
std::vector<T*> All(Ui::Node* root) {
    std::vector<T*> found;
    if (root)
        Walk(*root, [&](Ui::Node& node) {
            if (auto* t = dynamic_cast<T*>(&node)) found.push_back(t);
        });
    return found;
}

// The node with this id, as a T; throws (failing the test with the id) when there is none.
template <class T = Ui::Node>
T& ById(Ui::Node* root, std::wstring_view id) {
    T* node = root ? dynamic_cast<T*>(root->Find(id)) : nullptr;
    if (!node) throw std::runtime_error("No node " + Core::Text::ToUtf8(id));
    return *node;
}

// The first button whose text starts with `text`, among those with a window on screen.
inline Ui::ButtonNode* ButtonLabelled(Ui::Node* root, std::wstring_view text) {
    for (auto* button : All<Ui::ButtonNode>(root))
        if (button->Hwnd() && ::IsWindowVisible(button->Hwnd()) && button->Text().starts_with(text)) return button;
    return nullptr;
}

// The first check box with a window whose text starts with `text`.
inline Ui::CheckNode* CheckLabelled(Ui::Node* root, std::wstring_view text) {
    for (auto* box : All<Ui::CheckNode>(root))
        if (box->Hwnd() && box->Text().starts_with(text)) return box;
    return nullptr;
}

// True when a text node holds `text`.
inline bool HasText(Ui::Node* root, std::wstring_view text) {
    for (auto* node : All<Ui::TextNode>(root))
        if (node->Text().find(text) != std::wstring::npos) return true;
    return false;
}

// What a window says, line by line: the story of a failure.
inline std::string Texts(Ui::Node* root) {
    std::string all;
    for (auto* node : All<Ui::TextNode>(root))
        if (!node->Text().empty()) all += "  " + Core::Text::ToUtf8(node->Text()) + "\n";
    return all;
}

}  // namespace Vantorel::Fixture
