#pragma once
// The looks of the button classes: plain (no class), "accent", "danger", "warn" and "ghost",
// each at rest, under the pointer, pressed and disabled. Inks resolve at paint time, so the
// same look follows a light/dark switch.

#include <optional>
#include <string_view>

#include "ui/graphics/Color.h"

namespace Vantorel::Ui {

enum class BtnClass : uint8_t { Default, Accent, Danger, Warn, Ghost };

// "accent", "danger", "warn", "ghost"; the empty name is the plain button; anything else: nothing.
[[nodiscard]] std::optional<BtnClass> ParseBtnClass(std::wstring_view name) noexcept;

struct ButtonState {
    bool hover = false;
    bool pressed = false;
    bool disabled = false;
};

struct ButtonLook {
    Ink background;
    Ink foreground;
    Ink border;         // a filled ring of borderWidth DIPs; none when the width is 0
    float borderWidth = 0;
    float opacity = 1;  // applied to the whole button: 0.5 when disabled
};

// Pressed wins over hover. Disabled wins over both: every class then shows SurfaceAlt with
// SubText and a Border ring of its own width, at half opacity.
[[nodiscard]] ButtonLook LookOf(BtnClass cls, ButtonState state) noexcept;

}  // namespace Vantorel::Ui
