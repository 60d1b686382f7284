// Button class looks. The tinted classes ("danger", "warn") keep their tinted border in every
// state; under the pointer and pressed they turn solid with white text.
#include "ui/graphics/ButtonLook.h"

#include "ui/graphics/Palette.h"

namespace Vantorel::Ui {

std::optional<BtnClass> ParseBtnClass(std::wstring_view name) noexcept {
    if (name.empty()) return BtnClass::Default;
    if (name == L"accent") return BtnClass::Accent;
    if (name == L"danger") return BtnClass::Danger;
    if (name == L"warn") return BtnClass::Warn;
    if (name == L"ghost") return BtnClass::Ghost;
    return std::nullopt;
}

namespace {

ButtonLook Tinted(Rgba colour, Rgba pressed, ButtonState state) {
    const Ink border = Ink::V(WithAlpha(colour, 85));
    if (state.pressed) return {Ink::V(pressed), Ink::V(Colors::White), border, 1};
    if (state.hover) return {Ink::V(colour), Ink::V(Colors::White), border, 1};
    return {Ink::V(WithAlpha(colour, 32)), Ink::V(colour), border, 1};
}

}  // namespace

ButtonLook LookOf(BtnClass cls, ButtonState state) noexcept {
    const float borderWidth = (cls == BtnClass::Accent || cls == BtnClass::Ghost) ? 0.0f : 1.0f;
    if (state.disabled)
        return {Ink::K(Key::SurfaceAlt), Ink::K(Key::SubText), Ink::K(Key::Border), borderWidth, 0.5f};
    switch (cls) {
        case BtnClass::Accent: {
            const Rgba fill = state.pressed ? Colors::AccentPressed : state.hover ? Colors::AccentHover : Colors::Accent;
            return {Ink::V(fill), Ink::V(Colors::White), Ink::None(), 0};
        }
        case BtnClass::Danger: return Tinted(Colors::Danger, Colors::DangerPressed, state);
        case BtnClass::Warn: return Tinted(Colors::Warn, Colors::WarnPressed, state);
        case BtnClass::Ghost: {
            const Ink fill = state.pressed ? Ink::K(Key::SurfaceSelected) : state.hover ? Ink::K(Key::SurfaceHover) : Ink::None();
            return {fill, Ink::K(Key::Text), Ink::None(), 0};
        }
        case BtnClass::Default: break;
    }
    const Key fill = state.pressed ? Key::SurfaceSelected : state.hover ? Key::SurfaceHover : Key::Surface;
    return {Ink::K(fill), Ink::K(Key::Text), Ink::K(Key::Border), 1};
}

}  // namespace Vantorel::Ui
