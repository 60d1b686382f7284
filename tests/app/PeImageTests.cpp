// The PE reader on small images put together byte by byte: what a sound image tells, and a
// reason instead of a stray read for every way an image can be cut short or point outside itself.
#include "app/PeImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Vantorel {
namespace {

// One PE32+ image: headers in the first 0x200 bytes, one section whose file data starts at
// 0x200 and is mapped at RVA 0x1000.
class ImageBuilder {
public:
    static constexpr uint32_t Pe = 0x80, Optional = Pe + 24, Table = Optional + 240;
    static constexpr uint32_t SectionRva = 0x1000, SectionFile = 0x200, SectionSize = 0x400;
    static constexpr uint64_t ImageBase = 0x140000000;

    ImageBuilder() : bytes_(SectionFile + SectionSize) {
        bytes_[0] = 'M';
        bytes_[1] = 'Z';
        Put32(0x3C, Pe);
        std::memcpy(&bytes_[Pe], "PE\0\0", 4);
        Put16(Pe + 4, 0x8664);
        Put16(Pe + 6, 1);      // sections
        Put16(Pe + 20, 240);   // optional header size
        Put16(Optional, 0x20B);
        Put64(Optional + 24, ImageBase);
        Put16(Optional + 70, PeImage::HighEntropyVa | PeImage::DynamicBase | PeImage::NxCompat);
        Put32(Optional + 108, 16);  // data directories
        std::memcpy(&bytes_[Table], ".rdata", 6);
        Put32(Table + 8, SectionSize);
        Put32(Table + 12, SectionRva);
        Put32(Table + 16, SectionSize);
        Put32(Table + 20, SectionFile);
    }

    // Writes bytes at an RVA inside the section.
    void At(uint32_t rva, const void* data, size_t size) {
        std::memcpy(&bytes_[SectionFile + rva - SectionRva], data, size);
    }
    void Name(uint32_t rva, const char* name) { At(rva, name, std::strlen(name) + 1); }
    void Directory(int entry, uint32_t rva, uint32_t size) {
        Put32(Optional + 112 + 8 * entry, rva);
        Put32(Optional + 116 + 8 * entry, size);
    }
    // A zero-terminated import directory at 0x1000 naming each DLL (names from 0x1200).
    void Imports(const std::vector<const char*>& dlls) {
        uint32_t name = 0x1200;
        for (size_t i = 0; i < dlls.size(); ++i) {
            Put32(SectionFile + 20 * static_cast<uint32_t>(i) + 12, name);
            Name(name, dlls[i]);
            name += 0x20;
        }
        Directory(1, 0x1000, static_cast<uint32_t>(20 * (dlls.size() + 1)));
    }
    // A load configuration of the given size at 0x1300.
    void LoadConfig(uint32_t size, uint16_t dependentLoadFlags) {
        Put32(SectionFile + 0x300, size);
        Put16(SectionFile + 0x300 + 0x4E, dependentLoadFlags);
        Directory(10, 0x1300, size);
    }

    void Put16(size_t at, uint16_t v) { Put(at, v, 2); }
    void Put32(size_t at, uint32_t v) { Put(at, v, 4); }
    void Put64(size_t at, uint64_t v) { Put(at, v, 8); }
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    void Put(size_t at, uint64_t v, int size) {
        for (int i = 0; i < size; ++i) bytes_[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    std::vector<uint8_t> bytes_;
};

TEST(PeImageRead, ASoundImageGivesItsFlagsImportsAndLoadConfiguration) {
    ImageBuilder image;
    image.Imports({"KERNEL32.dll", "USER32.dll"});
    image.LoadConfig(0x70, 0x800);
    // A delay-load directory at 0x1100 with two descriptors.
    for (uint32_t d = 0; d < 2; ++d) {
        image.Put32(ImageBuilder::SectionFile + 0x100 + 32 * d, 1);  // attributes: addresses are RVAs
        image.Put32(ImageBuilder::SectionFile + 0x104 + 32 * d, 0x1280 + 0x20 * d);
    }
    image.Name(0x1280, "dwmapi.dll");
    image.Name(0x12A0, "UxTheme.dll");
    image.Directory(13, 0x1100, 96);

    PeImage::LoadFacts facts;
    ASSERT_EQ(PeImage::Read(image.Bytes(), facts), std::nullopt);
    EXPECT_EQ(facts.DllCharacteristics, PeImage::HighEntropyVa | PeImage::DynamicBase | PeImage::NxCompat);
    EXPECT_EQ(facts.DependentLoadFlags, uint16_t{0x800});
    EXPECT_EQ(facts.Imports, (std::vector<std::string>{"KERNEL32.dll", "USER32.dll"}));
    EXPECT_EQ(facts.DelayImports, (std::vector<std::string>{"dwmapi.dll", "UxTheme.dll"}));
}

TEST(PeImageRead, DependentLoadFlagsOnlyWhereTheLoadConfigurationHoldsThem) {
    struct Case {
        const char* name;
        uint32_t size;  // 0: no load configuration at all
        std::optional<uint16_t> expected;
    };
    const Case cases[] = {
        {"no load configuration", 0, std::nullopt},
        {"an old one that ends before the field", 0x40, std::nullopt},
        {"one that ends just after the field", 0x50, uint16_t{0x800}},
        {"the full 64-bit structure", 0x70, uint16_t{0x800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder image;
        image.Imports({"KERNEL32.dll"});
        if (c.size) image.LoadConfig(c.size, 0x800);
        PeImage::LoadFacts facts;
        ASSERT_EQ(PeImage::Read(image.Bytes(), facts), std::nullopt);
        EXPECT_EQ(facts.DependentLoadFlags, c.expected);
    }
}

TEST(PeImageRead, ADamagedImageGivesAReason) {
    struct Case {
        const char* name;
        std::function<void(ImageBuilder&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"cut inside the DOS header", [](ImageBuilder& i) { i.Bytes().resize(0x30); }, "no MZ header"},
        {"PE header offset past the end", [](ImageBuilder& i) { i.Put32(0x3C, 0xFFFFFFF0); }, "no PE signature"},
        {"cut inside the optional header",
         [](ImageBuilder& i) { i.Bytes().resize(ImageBuilder::Optional + 100); }, "optional header cut short"},
        {"a 32-bit image", [](ImageBuilder& i) { i.Put16(ImageBuilder::Optional, 0x10B); }, "not a PE32+ image"},
        {"more sections than the headers hold", [](ImageBuilder& i) { i.Put16(ImageBuilder::Pe + 6, 0xFFFF); },
         "section table cut short"},
        {"import directory outside every section", [](ImageBuilder& i) { i.Directory(1, 0x9000, 40); },
         "import directory: the descriptors run outside the image"},
        {"imports without their terminating descriptor",
         [](ImageBuilder& i) {
             // Descriptors from 0x1380 to the section's end, each naming KERNEL32.dll.
             for (uint32_t d = 0; d < 6; ++d) i.Put32(ImageBuilder::SectionFile + 0x380 + 20 * d + 12, 0x1200);
             i.Directory(1, 0x1380, 120);
         },
         "import directory: the descriptors run outside the image"},
        {"a name at an address outside the image",
         [](ImageBuilder& i) { i.Put32(ImageBuilder::SectionFile + 12, 0x7FFFFFFF); },
         "import directory: a DLL name runs outside the image"},
        {"a name without its terminating zero",
         [](ImageBuilder& i) {
             // 100 letters up to the section's end.
             const std::vector<char> letters(100, 'a');
             i.At(0x1400 - 100, letters.data(), letters.size());
             i.Put32(ImageBuilder::SectionFile + 12, 0x1400 - 100);
         },
         "import directory: a DLL name runs outside the image"},
        {"a name longer than any file name",
         [](ImageBuilder& i) {
             const std::string name(300, 'a');
             i.Name(0x1200, name.c_str());
         },
         "import directory: a DLL name longer than 260 characters"},
        {"section data past the end of the file",
         [](ImageBuilder& i) { i.Bytes().resize(ImageBuilder::SectionFile + 0x100); },
         "import directory: a DLL name runs outside the image"},
        {"a delay-load name outside the image",
         [](ImageBuilder& i) {
             i.Put32(ImageBuilder::SectionFile + 0x104, 0x20000);
             i.Directory(13, 0x1100, 64);
         },
         "delay-load directory: a DLL name runs outside the image"},
        {"a load configuration larger than its section",
         [](ImageBuilder& i) { i.LoadConfig(0x1000, 0x800); }, "load configuration cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder image;
        image.Imports({"KERNEL32.dll"});
        c.damage(image);
        PeImage::LoadFacts facts;
        EXPECT_EQ(PeImage::Read(image.Bytes(), facts), std::optional<std::string>(c.reason));
    }
}

}  // namespace
}  // namespace Vantorel
