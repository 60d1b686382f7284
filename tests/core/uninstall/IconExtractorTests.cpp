#include "core/uninstall/IconExtractor.h"

#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "core/uninstall/ProgramEntry.h"
#include "core/uninstall/ProgramInventory.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>
#include <objidl.h>
#include <gdiplus.h>
#include <shlwapi.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace Vantorel::Core {
namespace {

using Bytes = IconExtractor::Bytes;
using Fixture::TempFolder;
using Fixture::TempKey;

// A pixel as the bitmap holds it: blue, green, red, alpha.
struct Bgra {
    uint8_t B, G, R, A;
    friend bool operator==(const Bgra&, const Bgra&) = default;
};

std::ostream& operator<<(std::ostream& out, const Bgra& p) {
    return out << "(B" << int(p.B) << " G" << int(p.G) << " R" << int(p.R) << " A" << int(p.A) << ")";
}

// Decodes a PNG with GDI+, the system's own decoder, into straight (not premultiplied) pixels.
class GdiPlus {
public:
    GdiPlus() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    }
    ~GdiPlus() { Gdiplus::GdiplusShutdown(token_); }

    struct Image {
        int Width = 0, Height = 0;
        std::vector<Bgra> Pixels;
        Bgra At(int x, int y) const { return Pixels[static_cast<size_t>(y * Width + x)]; }
    };

    static std::optional<Image> Decode(const Bytes& png) {
        ComPtr<IStream> stream;
        *stream.put() = ::SHCreateMemStream(png.data(), static_cast<UINT>(png.size()));
        if (!stream) return std::nullopt;
        Gdiplus::Bitmap bitmap(stream.get());
        if (bitmap.GetLastStatus() != Gdiplus::Ok) return std::nullopt;
        Image image;
        image.Width = static_cast<int>(bitmap.GetWidth());
        image.Height = static_cast<int>(bitmap.GetHeight());
        Gdiplus::Rect rect(0, 0, image.Width, image.Height);
        Gdiplus::BitmapData data{};
        if (bitmap.LockBits(&rect, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
            return std::nullopt;
        for (int y = 0; y < image.Height; ++y) {
            const auto* row = static_cast<const uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
            for (int x = 0; x < image.Width; ++x)
                image.Pixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
        }
        bitmap.UnlockBits(&data);
        return image;
    }

private:
    ULONG_PTR token_ = 0;
};

Bytes ToBytes(const std::vector<Bgra>& pixels) {
    Bytes bytes;
    for (const auto& p : pixels) bytes.insert(bytes.end(), {p.B, p.G, p.R, p.A});
    return bytes;
}

uint32_t BE(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

struct PngChunk {
    std::string Type;
    Bytes Data;
};

// Splits a PNG into its chunks, checking each CRC with zlib's own crc32.
std::vector<PngChunk> Chunks(const Bytes& png) {
    std::vector<PngChunk> chunks;
    EXPECT_TRUE(std::equal(png.begin(), png.begin() + 8, Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}.begin()));
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = BE(png, at);
        PngChunk chunk{std::string(png.begin() + at + 4, png.begin() + at + 8),
                       Bytes(png.begin() + at + 8, png.begin() + at + 8 + length)};
        const uint32_t crc = static_cast<uint32_t>(::crc32(0, png.data() + at + 4, length + 4));
        EXPECT_EQ(BE(png, at + 8 + length), crc) << chunk.Type;
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    return chunks;
}

TEST(IconPng, RoundTripKeepsEveryPixelAndAlpha) {
    GdiPlus gdiplus;
    const int width = 7, height = 5;  // not square, odd row length
    std::vector<Bgra> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t alpha = static_cast<uint8_t>((x * 37 + y * 91) % 256);
            pixels.push_back({static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 50), static_cast<uint8_t>(200 - x * 20),
                              alpha == 0 ? uint8_t(1) : alpha});
        }
    }
    pixels[0] = {0, 0, 0, 255};
    pixels[1] = {255, 255, 255, 255};
    pixels[2] = {10, 20, 30, 128};
    const Bytes png = IconExtractor::EncodePng(ToBytes(pixels), width, height);
    const auto image = GdiPlus::Decode(png);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width, width);
    ASSERT_EQ(image->Height, height);
    EXPECT_EQ(image->Pixels, pixels);
}

TEST(IconPng, OneTransparentPixelIsTheSmallestValidFile) {
    const Bytes png = IconExtractor::EncodePng(Bytes(4, 0), 1, 1);
    const auto chunks = Chunks(png);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].Type, "IHDR");
    EXPECT_EQ(chunks[0].Data, (Bytes{0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0}));
    EXPECT_EQ(chunks[1].Type, "IDAT");
    EXPECT_EQ(chunks[2].Type, "IEND");
    EXPECT_TRUE(chunks[2].Data.empty());
    // The well-known IEND chunk, CRC included.
    EXPECT_EQ(Bytes(png.end() - 12, png.end()), (Bytes{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));

    // A complete zlib stream (header and Adler-32 trailer) of the filter byte and one pixel.
    Bytes raw(16, 0xEE);
    uLongf rawLength = raw.size();
    ASSERT_EQ(::uncompress(raw.data(), &rawLength, chunks[1].Data.data(), static_cast<uLong>(chunks[1].Data.size())), Z_OK);
    raw.resize(rawLength);
    EXPECT_EQ(raw, Bytes(5, 0));
    EXPECT_EQ(chunks[1].Data[0], 0x78);  // deflate, 32 KiB window

    GdiPlus gdiplus;
    const auto image = GdiPlus::Decode(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Pixels, (std::vector<Bgra>{Bgra{0, 0, 0, 0}}));
}

TEST(IconPng, RefusesPixelsThatDoNotMatchTheSize) {
    EXPECT_THROW((void)IconExtractor::EncodePng(Bytes(12, 0), 2, 2), std::invalid_argument);
    EXPECT_THROW((void)IconExtractor::EncodePng(Bytes(), -1, 0), std::invalid_argument);
    EXPECT_EQ(IconExtractor::MakeCrcTable()[1], 0x77073096u);
    EXPECT_EQ(IconExtractor::MakeCrcTable()[255], 0x2D02EF8Du);
}

TEST(IconPixels, PremultipliedColourBecomesStraight) {
    struct Case {
        Bgra In, Out;
    };
    const Case cases[] = {
        {{64, 32, 100, 128}, {127, 63, 199, 128}},  // c × 255 / a, truncated
        {{200, 200, 200, 100}, {255, 255, 255, 100}},  // above the alpha: capped at 255
        {{1, 2, 3, 255}, {1, 2, 3, 255}},  // opaque: as it is
        {{9, 8, 7, 0}, {9, 8, 7, 0}},      // transparent: as it is
        {{1, 0, 0, 1}, {255, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        Bytes pixels = ToBytes({c.In});
        IconExtractor::StraightenAlpha(pixels);
        EXPECT_EQ(pixels, ToBytes({c.Out})) << c.In;
    }
}

TEST(IconPixels, MaskDecidesTransparencyOfIconsWithoutAlpha) {
    Bytes pixels = ToBytes({{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}});
    IconExtractor::AlphaFromMask(pixels, ToBytes({{255, 255, 255, 0}, {127, 0, 0, 0}, {128, 0, 0, 0}}));
    EXPECT_EQ(pixels, ToBytes({{1, 2, 3, 0}, {4, 5, 6, 255}, {7, 8, 9, 0}}));
    Bytes noMask = ToBytes({{1, 2, 3, 0}});
    IconExtractor::AlphaFromMask(noMask, std::nullopt);
    EXPECT_EQ(noMask, ToBytes({{1, 2, 3, 255}}));
}

// ---- real icons ----

// A 32 × 32 icon: either 32-bit with alpha, or colour without alpha plus an AND mask.
UniqueIcon MakeIcon(bool withAlpha, Bgra inside, Bgra edge) {
    constexpr int size = 32;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueBitmap colour(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    std::vector<uint8_t> mask(size * size / 8, 0);
    auto* p = static_cast<Bgra*>(bits);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool outside = x < 4 || y < 4 || x >= 28 || y >= 28;
            const bool border = !outside && (x < 8 || y < 8 || x >= 24 || y >= 24);
            Bgra pixel = border ? edge : inside;
            if (withAlpha) {
                if (outside) pixel = {0, 0, 0, 0};  // icons keep straight colour; drawing premultiplies it
            } else {
                pixel.A = 0;
                if (outside) {
                    pixel = {0, 0, 0, 0};
                    mask[static_cast<size_t>(y * size + x) / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                }
            }
            p[y * size + x] = pixel;
        }
    }
    UniqueBitmap maskBitmap(::CreateBitmap(size, size, 1, 1, mask.data()));
    ICONINFO iconInfo{TRUE, 0, 0, maskBitmap.get(), colour.get()};
    return UniqueIcon(::CreateIconIndirect(&iconInfo));
}

bool Near(const Bgra& a, const Bgra& b, int tolerance) {
    return std::abs(a.B - b.B) <= tolerance && std::abs(a.G - b.G) <= tolerance && std::abs(a.R - b.R) <= tolerance &&
           a.A == b.A;
}

TEST(IconRender, HalfTransparentEdgesComeOutStraight) {
    GdiPlus gdiplus;
    const UniqueIcon icon = MakeIcon(true, {40, 80, 200, 255}, {200, 100, 50, 128});
    ASSERT_TRUE(icon);
    const auto png = IconExtractor::Render(icon.get(), 32);
    ASSERT_TRUE(png);
    const auto image = GdiPlus::Decode(*png);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width, 32);
    EXPECT_EQ(image->At(0, 0).A, 0);
    EXPECT_TRUE(Near(image->At(16, 16), {40, 80, 200, 255}, 1)) << image->At(16, 16);
    // Drawn premultiplied as (100, 50, 25); straight again within rounding.
    EXPECT_TRUE(Near(image->At(5, 16), {200, 100, 50, 128}, 2)) << image->At(5, 16);
}

TEST(IconRender, MaskIconIsOpaqueInsideAndTransparentOutside) {
    GdiPlus gdiplus;
    const UniqueIcon icon = MakeIcon(false, {10, 200, 30, 0}, {90, 90, 90, 0});
    ASSERT_TRUE(icon);
    const auto png = IconExtractor::Render(icon.get(), 32);
    ASSERT_TRUE(png);
    const auto image = GdiPlus::Decode(*png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->At(0, 0).A, 0);
    EXPECT_EQ(image->At(31, 31).A, 0);
    EXPECT_EQ(image->At(16, 16), (Bgra{10, 200, 30, 255}));
    EXPECT_EQ(image->At(5, 16), (Bgra{90, 90, 90, 255}));
}

// ---- icon locations ----

void Put16(Bytes& b, uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }

// One 16 × 16 32-bit icon image in a solid colour, as .ico files and RT_ICON resources hold it.
Bytes IconImage(Bgra colour) {
    Bytes b;
    Put32(b, 40);
    Put32(b, 16);
    Put32(b, 32);  // colour and mask rows
    Put16(b, 1);
    Put16(b, 32);
    b.resize(40, 0);
    for (int i = 0; i < 16 * 16; ++i) b.insert(b.end(), {colour.B, colour.G, colour.R, colour.A});
    b.resize(b.size() + 16 * 4, 0);  // AND mask: 16 rows of 32 bits, all opaque
    return b;
}

std::wstring WriteIco(const TempFolder& folder, std::wstring_view name, Bgra colour) {
    const Bytes image = IconImage(colour);
    Bytes b;
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, 1);
    b.insert(b.end(), {16, 16, 0, 0});
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, static_cast<uint32_t>(image.size()));
    Put32(b, 22);
    b.insert(b.end(), image.begin(), image.end());
    return folder.Write(name, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

// A real program carrying icon groups 101 (red) and 102 (green), in that order.
std::wstring WriteExeWithIcons(const TempFolder& folder, std::wstring_view name) {
    const std::wstring exe = folder / name;
    folder.MakeFolder(exe.substr(folder.Path().size() + 1, exe.find_last_of(L'\\') - folder.Path().size() - 1));
    EXPECT_TRUE(::CopyFileW(Fixture::ProgramPath(L"recorder").c_str(), exe.c_str(), FALSE));
    HANDLE update = ::BeginUpdateResourceW(exe.c_str(), FALSE);
    EXPECT_TRUE(update);
    const std::pair<WORD, Bgra> groups[] = {{101, {0, 0, 255, 255}}, {102, {0, 255, 0, 255}}};
    for (const auto& [id, colour] : groups) {
        Bytes image = IconImage(colour);
        const WORD imageId = static_cast<WORD>(id + 1000);
        ::UpdateResourceW(update, RT_ICON, MAKEINTRESOURCEW(imageId), 0, image.data(), static_cast<DWORD>(image.size()));
        Bytes group;
        Put16(group, 0);
        Put16(group, 1);
        Put16(group, 1);
        group.insert(group.end(), {16, 16, 0, 0});
        Put16(group, 1);
        Put16(group, 32);
        Put32(group, static_cast<uint32_t>(image.size()));
        Put16(group, imageId);
        ::UpdateResourceW(update, RT_GROUP_ICON, MAKEINTRESOURCEW(id), 0, group.data(), static_cast<DWORD>(group.size()));
    }
    EXPECT_TRUE(::EndUpdateResourceW(update, FALSE));
    return exe;
}

// The colour in the middle of the picture, or a marker for no picture.
Bgra Centre(const std::optional<Bytes>& png) {
    if (!png) return {1, 2, 3, 4};
    const auto image = GdiPlus::Decode(*png);
    if (!image || image->Width != 32 || image->Height != 32) return {5, 6, 7, 8};
    return image->At(16, 16);
}

constexpr Bgra kRed{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kBlue{255, 0, 0, 255}, kNone{1, 2, 3, 4};

class IconLocations : public testing::Test {
protected:
    IconLocations() {
        exe_ = WriteExeWithIcons(folder_, L"App\\app.exe");
        commaExe_ = WriteExeWithIcons(folder_, L"Vendor,Inc\\app.exe");
        ico_ = WriteIco(folder_, L"App\\blue.ico", kBlue);
    }
    GdiPlus gdiplus_;
    TempFolder folder_;
    std::wstring exe_, commaExe_, ico_;
};

TEST_F(IconLocations, PathAndIndexForms) {
    struct Case {
        std::wstring location;
        Bgra expected;
    };
    const Case cases[] = {
        {exe_, kRed},
        {exe_ + L",0", kRed},
        {exe_ + L", 1 ", kGreen},
        {L"  \"" + exe_ + L"\",1", kGreen},
        {L"\"" + exe_ + L"\",-102", kGreen},  // a resource identifier
        {L"\"" + exe_ + L"\",-101", kRed},
        {exe_ + L",7", kRed},                  // no such icon: the first one
        {L"\"" + exe_, kRed},                   // no closing quote
        {commaExe_, kRed},                     // a comma in a folder name is not an index
        {commaExe_ + L",1", kGreen},
        {exe_ + L",first", kNone},             // not a number: the whole text is the path
        {ico_, kBlue},
        {folder_ / L"App\\missing.exe", kNone},
        {L"\\\\vantorel-no-such-host\\share\\app.exe", kNone},
        {L"   ", kNone},
    };
    for (const auto& c : cases) EXPECT_EQ(Centre(IconExtractor::FromFile(c.location, 32)), c.expected) << Text::ToUtf8(c.location);
}

TEST_F(IconLocations, PngFileIsHandedOverUnchangedUpToItsCap) {
    const Bytes png = IconExtractor::EncodePng(Bytes(3 * 2 * 4, 0x80), 3, 2);  // not 32 × 32
    const std::wstring file =
        folder_.Write(L"App\\logo.PNG", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    EXPECT_EQ(IconExtractor::FromFile(file + L",0", 32), png);
    std::string big(IconExtractor::MaxPngFileBytes + 1, 'x');
    EXPECT_FALSE(IconExtractor::FromFile(folder_.Write(L"App\\huge.png", big), 32));
    big.pop_back();
    EXPECT_EQ(IconExtractor::FromFile(folder_.Write(L"App\\largest.png", big), 32)->size(), big.size());
}

TEST_F(IconLocations, CandidatesInOrderAndOnlyAsFarAsNeeded) {
    const std::wstring code = L"{12345678-9ABC-DEF0-1234-56789ABCDEF0}";
    const TempKey product(RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Classes\\Installer\\Products\\" +
                                                           *ProductCode::Pack(code)));
    product.SetString({}, L"ProductIcon", L"%VANTOREL_ICON_DIR%\\blue.ico", REG_EXPAND_SZ);
    ::SetEnvironmentVariableW(L"VANTOREL_ICON_DIR", (folder_ / L"App").c_str());

    ProgramEntry entry;
    entry.DisplayName = L"App";
    entry.DisplayIcon = L"  %VANTOREL_ICON_DIR%\\missing.ico ";
    entry.IsMsi = true;
    entry.ProductCode = code;
    entry.UninstallString = L"\"" + exe_ + L"\" /remove";
    std::vector<std::wstring> offered;
    IconExtractor::Candidates(entry, [&](const std::wstring& location) {
        offered.push_back(location);
        return false;
    });
    EXPECT_EQ(offered, (std::vector<std::wstring>{folder_ / L"App\\missing.ico", folder_ / L"App\\blue.ico", exe_}));
    // The missing DisplayIcon falls through to the Installer's product icon.
    EXPECT_EQ(Centre(IconExtractor::ForProgram(entry, 32)), kBlue);

    offered.clear();
    IconExtractor::Candidates(entry, [&](const std::wstring& location) {
        offered.push_back(location);
        return true;
    });
    EXPECT_EQ(offered.size(), 1u);

    // msiexec's own icon is never a program's icon.
    entry.DisplayIcon.clear();
    entry.IsMsi = false;
    entry.UninstallString = L"MsiExec.exe /X" + code;
    offered.clear();
    IconExtractor::Candidates(entry, [&](const std::wstring& location) {
        offered.push_back(location);
        return false;
    });
    EXPECT_TRUE(offered.empty());
    EXPECT_FALSE(IconExtractor::ForProgram(entry, 32));

    entry.UninstallString = L"\"" + exe_ + L"\" /remove";
    EXPECT_EQ(Centre(IconExtractor::ForProgram(entry, 32)), kRed);
}

// A product installed for the user names its icon in the user's own product key, under the
// user's Installer folder, also when its uninstall entry is the machine's (as Wine registers it).
TEST_F(IconLocations, PerUserInstallerProductIconIsFoundInTheUsersProductKey) {
    const std::wstring code = L"{12345678-9ABC-DEF0-1234-56789ABCDEF1}";
    const std::wstring sid = Reg::CurrentSid().value_or(std::wstring());
    ASSERT_FALSE(sid.empty());
    const TempKey product(
        RegLoc(RegHive::Users, sid + L"\\Software\\Microsoft\\Installer\\Products\\" + *ProductCode::Pack(code)));
    const std::wstring icon = WriteIco(folder_, L"Roaming\\Microsoft\\Installer\\" + code + L"\\app.ico", kGreen);
    product.SetString({}, L"ProductIcon", icon);

    ProgramEntry entry;
    entry.DisplayName = L"Sketch";
    entry.IsMsi = true;
    entry.ProductCode = code;
    entry.UninstallString = L"MsiExec.exe /X" + code;
    for (const std::wstring& owner : {std::wstring(), sid}) {
        entry.UserSid = owner;
        EXPECT_EQ(Centre(IconExtractor::ForProgram(entry, 32)), kGreen) << Text::ToUtf8(owner);
    }
    // Another user's entry never takes this user's icon.
    entry.UserSid = L"S-1-5-21-1-2-3-4242";
    EXPECT_EQ(Centre(IconExtractor::ForProgram(entry, 32)), kNone);
}

}  // namespace
}  // namespace Vantorel::Core
