#include "core/uninstall/IconExtractor.h"

#include "core/base/Handles.h"
#include "core/base/LocalFile.h"
#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "core/uninstall/ProgramEntry.h"
#include "core/uninstall/ProgramInventory.h"

#include <cstring>

namespace Vantorel::Core {
namespace {

struct IconLocation {
    std::wstring Path;
    int Index = 0;
};

IconLocation ParseLocation(std::wstring_view text) {
    IconLocation location;
    if (text.front() == L'"') {
        const size_t close = text.find(L'"', 1);
        if (close == std::wstring_view::npos) {
            const size_t first = text.find_first_not_of(L'"');
            if (first != std::wstring_view::npos) location.Path = text.substr(first, text.find_last_not_of(L'"') - first + 1);
            return location;
        }
        location.Path = text.substr(1, close - 1);
        const size_t comma = text.find(L',', close + 1);
        if (comma != std::wstring_view::npos) location.Index = Text::ParseInt32(text.substr(comma + 1)).value_or(0);
        return location;
    }
    // Only a number after the last comma is an index, so a folder name holding a comma survives.
    const size_t comma = text.rfind(L',');
    if (comma != std::wstring_view::npos && comma > 2) {
        if (const auto index = Text::ParseInt32(text.substr(comma + 1))) {
            location.Path = text.substr(0, comma);
            location.Index = *index;
            return location;
        }
    }
    location.Path = text;
    return location;
}

UniqueIcon ExtractIcon(const std::wstring& path, int index, int size) {
    HICON icon = nullptr;
    UINT id = 0;
    // A negative index is a resource identifier to Windows and is passed on as it is.
    const UINT count = ::PrivateExtractIconsW(path.c_str(), index, size, size, &icon, &id, 1, 0);
    UniqueIcon owned(icon);
    if (count == 0 || count == static_cast<UINT>(-1)) return {};
    return owned;
}

}  // namespace

void IconExtractor::Candidates(const ProgramEntry& entry, const std::function<bool(const std::wstring&)>& take) {
    if (!Text::IsBlank(entry.DisplayIcon) && take(PathUtil::Expand(Text::Trim(entry.DisplayIcon), entry.Is64())))
        return;
    if (entry.IsMsi && !entry.ProductCode.empty()) {
        if (const auto packed = ProductCode::Pack(entry.ProductCode)) {
            // A product installed for a user keeps its icon under that user's Installer folder
            // and names it in the user's own product key, also where its uninstall entry is the
            // machine's (Wine registers per-user packages so).
            std::vector<RegLoc> products{RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Classes\\Installer\\Products\\" + *packed)};
            const std::vector<std::wstring> users =
                entry.UserSid.empty() ? Reg::LoadedUserSids() : std::vector<std::wstring>{entry.UserSid};
            for (const auto& sid : users)
                products.emplace_back(RegHive::Users, sid + L"\\Software\\Microsoft\\Installer\\Products\\" + *packed);
            for (const RegLoc& product : products) {
                const auto icon = Reg::GetString(product, L"ProductIcon");
                if (icon && !icon->empty() && take(PathUtil::Expand(*icon, entry.Is64()))) return;
            }
        }
    }
    // msiexec's own icon would stand for every Installer product alike.
    const auto uninstaller = PathUtil::ExtractExecutable(entry.UninstallString, entry.Is64());
    if (uninstaller && !uninstaller->empty() && uninstaller->find(L'\\') != std::wstring::npos &&
        !Text::IContains(*uninstaller, L"msiexec"))
        take(*uninstaller);
}

std::optional<IconExtractor::Bytes> IconExtractor::ForProgram(const ProgramEntry& entry, int size) {
    std::optional<Bytes> png;
    try {
        Candidates(entry, [&](const std::wstring& location) {
            png = FromFile(location, size);
            return png.has_value();
        });
    } catch (...) {
        return std::nullopt;
    }
    return png;
}

std::optional<IconExtractor::Bytes> IconExtractor::FromFile(std::wstring_view location, int size) {
    try {
        if (Text::IsBlank(location) || size <= 0) return std::nullopt;
        const IconLocation parsed = ParseLocation(Text::Trim(location));
        const std::wstring path(Text::Trim(parsed.Path));
        if (!LocalFile::IsLocal(path) || !PathUtil::FileExists(path)) return std::nullopt;
        if (Text::IEndsWith(path, L".png")) return LocalFile::ReadWhole(path, MaxPngFileBytes);

        UniqueIcon icon = ExtractIcon(path, parsed.Index, size);
        if (!icon && parsed.Index != 0) icon = ExtractIcon(path, 0, size);
        if (!icon) return std::nullopt;
        return Render(icon.get(), size);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<IconExtractor::Bytes> IconExtractor::Draw(HICON icon, int size, UINT drawFlags) {
    if (!icon || size < 0) return std::nullopt;
    const UniqueDc dc(::CreateCompatibleDC(nullptr));
    if (!dc) return std::nullopt;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const UniqueBitmap bitmap(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return std::nullopt;
    const size_t length = static_cast<size_t>(size) * static_cast<size_t>(size) * 4;
    const SelectedObject selected(dc.get(), bitmap.get());
    std::memset(bits, 0, length);
    if (!::DrawIconEx(dc.get(), 0, 0, icon, size, size, 0, nullptr, drawFlags)) return std::nullopt;
    ::GdiFlush();  // GDI may still be writing into the section
    const auto* first = static_cast<const uint8_t*>(bits);
    return Bytes(first, first + length);
}

void IconExtractor::StraightenAlpha(Bytes& pixels) noexcept {
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        if (a == 0 || a == 255) continue;
        for (size_t c = 0; c < 3; ++c) {
            const unsigned straight = pixels[i + c] * 255u / a;
            pixels[i + c] = static_cast<uint8_t>(straight > 255 ? 255 : straight);
        }
    }
}

void IconExtractor::AlphaFromMask(Bytes& pixels, const std::optional<Bytes>& mask) noexcept {
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const bool transparent = mask && i < mask->size() && (*mask)[i] > 127;
        pixels[i + 3] = transparent ? 0 : 255;
    }
}

std::optional<IconExtractor::Bytes> IconExtractor::Render(HICON icon, int size) {
    try {
        auto pixels = Draw(icon, size, DI_NORMAL);
        if (!pixels) return std::nullopt;
        bool hasAlpha = false;
        for (size_t i = 3; i < pixels->size() && !hasAlpha; i += 4) hasAlpha = (*pixels)[i] != 0;
        if (hasAlpha) StraightenAlpha(*pixels);
        else AlphaFromMask(*pixels, Draw(icon, size, DI_MASK));
        return EncodePng(*pixels, size, size);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace Vantorel::Core
