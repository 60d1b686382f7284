#pragma once
// One owner for every Windows handle, key, DC and COM pointer: an early return can never
// leak, and whoever holds the owner closes it.

#include <windows.h>
#include <winsvc.h>
#include <objbase.h>

#include <cstdint>
#include <string>
#include <utility>

namespace Vantorel::Core {

// Traits: `Type`, `Invalid()` and `Close(Type)`.
template <class Traits>
class UniqueResource {
public:
    using T = typename Traits::Type;
    UniqueResource() noexcept = default;
    explicit UniqueResource(T value) noexcept : value_(value) {}
    UniqueResource(UniqueResource&& other) noexcept : value_(std::exchange(other.value_, Traits::Invalid())) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        if (this != &other) reset(std::exchange(other.value_, Traits::Invalid()));
        return *this;
    }
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    ~UniqueResource() { reset(); }

    [[nodiscard]] T get() const noexcept { return value_; }
    [[nodiscard]] explicit operator bool() const noexcept { return value_ != Traits::Invalid() && value_ != T{}; }
    // For out-parameters: closes what is held and hands out the slot.
    [[nodiscard]] T* put() noexcept {
        reset();
        return &value_;
    }
    T release() noexcept { return std::exchange(value_, Traits::Invalid()); }
    void reset(T value = Traits::Invalid()) noexcept {
        if (value_ != Traits::Invalid() && value_ != T{}) Traits::Close(value_);
        value_ = value;
    }

private:
    T value_ = Traits::Invalid();
};

namespace Detail {
template <class H, void (*CloseFn)(H), bool MinusOneIsInvalid = false>
struct Traits {
    using Type = H;
    static Type Invalid() noexcept {
        if constexpr (MinusOneIsInvalid) return reinterpret_cast<Type>(static_cast<intptr_t>(-1));
        else return Type{};
    }
    static void Close(Type h) noexcept { CloseFn(h); }
};
inline void CloseKernelHandle(HANDLE h) noexcept {
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
}
inline void CloseKey(HKEY k) noexcept { ::RegCloseKey(k); }
inline void CloseService(SC_HANDLE h) noexcept { ::CloseServiceHandle(h); }
inline void CloseFind(HANDLE h) noexcept { ::FindClose(h); }
inline void DeleteGdi(HGDIOBJ h) noexcept { ::DeleteObject(h); }
inline void DeleteBitmap(HBITMAP h) noexcept { ::DeleteObject(h); }
inline void DeleteFont(HFONT h) noexcept { ::DeleteObject(h); }
inline void DeleteBrush(HBRUSH h) noexcept { ::DeleteObject(h); }
inline void DeleteDc(HDC h) noexcept { ::DeleteDC(h); }
inline void DestroyIconHandle(HICON h) noexcept { ::DestroyIcon(h); }
inline void FreeLocalMemory(HLOCAL h) noexcept { ::LocalFree(h); }
inline void FreeLibraryModule(HMODULE h) noexcept { ::FreeLibrary(h); }
inline void DestroyWindowHandle(HWND h) noexcept { ::DestroyWindow(h); }
inline void DestroyMenuHandle(HMENU h) noexcept { ::DestroyMenu(h); }
template <class T>
inline void FreeCoTaskMemory(T* p) noexcept {
    ::CoTaskMemFree(p);
}
}  // namespace Detail

// A kernel handle; both null and INVALID_HANDLE_VALUE count as empty.
using UniqueHandle = UniqueResource<Detail::Traits<HANDLE, Detail::CloseKernelHandle>>;
using UniqueFileHandle = UniqueResource<Detail::Traits<HANDLE, Detail::CloseKernelHandle, true>>;
using UniqueKey = UniqueResource<Detail::Traits<HKEY, Detail::CloseKey>>;
using UniqueServiceHandle = UniqueResource<Detail::Traits<SC_HANDLE, Detail::CloseService>>;
using UniqueFindHandle = UniqueResource<Detail::Traits<HANDLE, Detail::CloseFind, true>>;
using UniqueGdiObject = UniqueResource<Detail::Traits<HGDIOBJ, Detail::DeleteGdi>>;
using UniqueBitmap = UniqueResource<Detail::Traits<HBITMAP, Detail::DeleteBitmap>>;
using UniqueFont = UniqueResource<Detail::Traits<HFONT, Detail::DeleteFont>>;
using UniqueBrush = UniqueResource<Detail::Traits<HBRUSH, Detail::DeleteBrush>>;
using UniqueDc = UniqueResource<Detail::Traits<HDC, Detail::DeleteDc>>;
using UniqueIcon = UniqueResource<Detail::Traits<HICON, Detail::DestroyIconHandle>>;
// Memory that a call hands over to be freed with LocalFree (a formatted message, a converted
// SID or descriptor, CommandLineToArgvW's list).
using UniqueLocal = UniqueResource<Detail::Traits<HLOCAL, Detail::FreeLocalMemory>>;
// Memory that a call hands over to be freed with CoTaskMemFree (a path from the shell, an item
// list), typed so that put() fits the call's out-parameter.
template <class T>
using UniqueCoTaskMemory = UniqueResource<Detail::Traits<T*, Detail::FreeCoTaskMemory<T>>>;
using UniqueModule = UniqueResource<Detail::Traits<HMODULE, Detail::FreeLibraryModule>>;
using UniqueWindow = UniqueResource<Detail::Traits<HWND, Detail::DestroyWindowHandle>>;
using UniqueMenu = UniqueResource<Detail::Traits<HMENU, Detail::DestroyMenuHandle>>;

// The path of a folder the shell knows by its id (KNOWNFOLDERID), where it says the folder is
// (it may be redirected away from the profile), neither created nor checked; empty when the
// shell knows no such folder.
[[nodiscard]] std::wstring KnownFolderPath(const GUID& folder);

// A DC obtained with GetDC, given back with ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND window) noexcept : window_(window), dc_(::GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) ::ReleaseDC(window_, dc_);
    }
    [[nodiscard]] HDC get() const noexcept { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a DC for a scope and puts the old one back.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) noexcept : dc_(dc), old_(::SelectObject(dc, object)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() {
        if (old_) ::SelectObject(dc_, old_);
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A COM interface pointer.
template <class T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            reset();
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { reset(); }
    [[nodiscard]] T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    [[nodiscard]] explicit operator bool() const noexcept { return p_ != nullptr; }
    [[nodiscard]] T** put() noexcept {
        reset();
        return &p_;
    }
    [[nodiscard]] void** put_void() noexcept { return reinterpret_cast<void**>(put()); }
    void reset() noexcept {
        if (p_) std::exchange(p_, nullptr)->Release();
    }

private:
    T* p_ = nullptr;
};

// CoInitializeEx for the calling thread's lifetime of this object.
class ComApartment {
public:
    explicit ComApartment(DWORD model) noexcept : ok_(SUCCEEDED(::CoInitializeEx(nullptr, model))) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() {
        if (ok_) ::CoUninitialize();
    }

private:
    bool ok_;
};

}  // namespace Vantorel::Core
