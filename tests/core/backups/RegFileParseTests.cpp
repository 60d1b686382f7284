#include "core/backups/RegFile.h"
#include "core/support/Text.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

constexpr uint32_t kSz = 1, kExpandSz = 2, kBinary = 3, kDword = 4, kMultiSz = 7, kQword = 11;

std::string File(std::wstring_view text) { return "\xFF\xFE" + Text::ToUtf16Le(text); }

std::string Bytes(size_t count) {
    std::string bytes;
    for (size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(i * 37 + 11));
    return bytes;
}

// A key block of one value, as the backup writes it.
std::wstring Block(std::wstring_view key, std::wstring_view name, uint32_t type, const std::string& data) {
    std::wstring out = L"[" + std::wstring(key) + L"]\r\n";
    RegFile::AppendValue(out, name, type, data);
    return out + L"\r\n";
}

std::optional<std::wstring> ParseText(std::wstring_view text, RegFile::Document& document) {
    return RegFile::Parse(File(text), document);
}

TEST(RegFileParse, ReadsBackEveryValueTheWriterWrites) {
    struct Case {
        std::wstring Name;
        uint32_t Type;
        std::string Data;
    };
    const std::string nul(2, '\0');
    const Case cases[] = {
        {L"", kSz, Text::ToUtf16Le(L"C:\\Tools\\app.exe") + nul},
        {L"quote \"and\" \\ back", kSz, Text::ToUtf16Le(L"say \"hi\" [x] = ; \u0111\u01B0\u1EDDng") + nul},
        {L"line\r\nbreak", kDword, std::string("\x01\x02\x03\x04", 4)},
        {L"@", kDword, std::string(4, '\xFF')},
        {L"Empty", kBinary, ""},
        {L"Long", kBinary, Bytes(300)},
        {L"Expand", kExpandSz, Text::ToUtf16Le(L"%ProgramFiles%\\x") + nul},
        {L"Multi", kMultiSz, Text::ToUtf16Le(L"a") + nul + nul},
        {L"Q", kQword, Bytes(8)},
        {L"Odd text", kSz, Text::ToUtf16Le(L"a\r\nb")},  // no terminator, a line break: written as hex(1)
        {L"Big type", 0xFFFF0001, Bytes(3)},
        {L"Short dword", kDword, Bytes(3)},
    };
    std::wstring text(RegFile::Header);
    for (const auto& c : cases) text += Block(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\V [x]\\k=1", c.Name, c.Type, c.Data);
    text += L"; could not read HKLM\\SOFTWARE\\Shut: Access denied.\r\n\r\n";
    text += Block(L"HKEY_USERS\\S-1-5-21-0-0-0-1000\\Software\\V", L"v", kDword, Bytes(4));

    RegFile::Document document;
    ASSERT_EQ(ParseText(text, document), std::nullopt);
    ASSERT_EQ(document.Keys.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& key = document.Keys[i];
        EXPECT_EQ(key.Root, RegFile::RootKey::LocalMachine);
        EXPECT_EQ(key.Path, L"SOFTWARE\\V [x]\\k=1");
        ASSERT_EQ(key.Values.size(), 1u);
        EXPECT_EQ(key.Values[0].Name, cases[i].Name);
        EXPECT_EQ(key.Values[0].Type, cases[i].Type) << Text::ToUtf8(cases[i].Name);
        EXPECT_EQ(key.Values[0].Data, cases[i].Data) << Text::ToUtf8(cases[i].Name);
    }
    EXPECT_EQ(document.Keys.back().Root, RegFile::RootKey::Users);
    EXPECT_EQ(document.Keys.back().Path, L"S-1-5-21-0-0-0-1000\\Software\\V");
}

TEST(RegFileParse, RefusesWhatTheProgramDidNotWrite) {
    const std::wstring head(RegFile::Header);
    const std::wstring key = L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\V]\r\n";
    // A backup cut short inside a continued hex list: the import would store only the bytes
    // before the cut.
    std::wstring whole = head + Block(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\V", L"Blob", kBinary, Bytes(52));
    const size_t cut = whole.find(L",\\\r\n  ") + 5;
    struct Case {
        std::wstring Text;
        std::wstring_view Why;
    };
    const Case cases[] = {
        {whole.substr(0, cut), L"cut short"},
        {whole.substr(0, cut + 4) + L"\r\n", L"ends with a comma"},
        {whole.substr(0, whole.size() - 2), L"last key does not end"},
        {head + key + L"\"a\"=hex:zz,01\r\n\r\n", L"byte list is malformed"},
        {head + key + L"\"a\"=hex:01,\r\n\r\n", L"ends with a comma"},
        {head + key + L"\"a\"=hex:01,\\\r\n\r\n", L"cut short"},
        {head + key + L"\"a\"=\"unterminated\r\n\r\n", L"text value is malformed"},
        {head + key + L"\"a\"=\"x\" trailing\r\n\r\n", L"text value is malformed"},
        {head + key + L"\"unterminated=dword:00000001\r\n\r\n", L"value name is malformed"},
        {head + key + L"\"a\\tb\"=dword:00000001\r\n\r\n", L"value name is malformed"},
        {head + key + L"\"\"=dword:00000001\r\n\r\n", L"value name is empty"},
        {head + key + L"\"a\"=dword:1\r\n\r\n", L"8 digits"},
        {head + key + L"\"a\"=dword:0000000g\r\n\r\n", L"dword value is malformed"},
        {head + key + L"\"a\"=hex(g):00\r\n\r\n", L"type is malformed"},
        {head + key + L"\"a\"=hex(123456789):00\r\n\r\n", L"type is malformed"},
        {head + key + L"\"a\"=string\r\n\r\n", L"no known form"},
        {head + key + L"\"a\"\r\n\r\n", L"no \"=\""},
        {head + key + L"\"a\"=-1\r\n\r\n", L"no known form"},
        {head + key + L"\"a\"=- \r\n\r\n", L"no known form"},
        {head + L"[-HKEY_LOCAL_MACHINE\\SOFTWARE\\V]\r\n\r\n", L"deletes a key"},
        {head + L"[HKEY_CURRENT_USER\\Software\\V]\r\n\r\n", L"outside HKEY_LOCAL_MACHINE"},
        {head + L"[HKEY_CLASSES_ROOT\\.txt]\r\n\r\n", L"outside HKEY_LOCAL_MACHINE"},
        {head + L"[HKEY_LOCAL_MACHINE]\r\n\r\n", L"outside HKEY_LOCAL_MACHINE"},
        {head + L"[HKEY_LOCAL_MACHINE\\]\r\n\r\n", L"key path is malformed"},
        {head + L"[HKEY_LOCAL_MACHINE\\a\\\\b]\r\n\r\n", L"key path is malformed"},
        {head + L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\V\r\n\r\n", L"does not end with"},
        {head + key + key + L"\r\n", L"starts before the previous one ended"},
        {head + key + L"; note\r\n\r\n", L"comment stands among"},
        {head + L"\"a\"=dword:00000001\r\n\r\n", L"outside any key"},
        {head + key + L"\"a\"=dword:00000001\n\r\n", L"stray line break"},
        {L"REGEDIT4\r\n\r\n" + key + L"\r\n", L"header"},
        {L"", L"header"},
    };
    for (const auto& c : cases) {
        RegFile::Document document;
        const auto error = ParseText(c.Text, document);
        ASSERT_TRUE(error) << Text::ToUtf8(c.Text);
        EXPECT_NE(error->find(c.Why), std::wstring::npos) << Text::ToUtf8(*error) << "\n" << Text::ToUtf8(c.Text);
        EXPECT_TRUE(document.Keys.empty());
    }

    RegFile::Document document;
    EXPECT_EQ(RegFile::Parse("", document), L"the file is empty.");
    EXPECT_TRUE(RegFile::Parse(Text::ToUtf16Le(head), document)->find(L"byte-order mark") != std::wstring::npos);
    EXPECT_TRUE(RegFile::Parse(File(head) + "x", document)->find(L"inside a character") != std::wstring::npos);
}

TEST(RegFileParse, ATextStoredWithoutTerminatorMayComeBackWithOne) {
    const std::string ji = Text::ToUtf16Le(L"ji"), nul(2, '\0');
    const RegFile::Value bare{L"v", kSz, ji}, binary{L"v", kBinary, ji};
    EXPECT_TRUE(RegFile::ImportedAs(bare, kSz, ji));
    EXPECT_TRUE(RegFile::ImportedAs(bare, kSz, ji + nul));
    EXPECT_FALSE(RegFile::ImportedAs(bare, kSz, ji + "x\0"));
    EXPECT_FALSE(RegFile::ImportedAs(bare, kExpandSz, ji));
    EXPECT_FALSE(RegFile::ImportedAs(bare, kSz, Text::ToUtf16Le(L"j")));
    EXPECT_TRUE(RegFile::ImportedAs({L"v", kMultiSz, ji}, kMultiSz, ji + nul));
    EXPECT_FALSE(RegFile::ImportedAs(binary, kBinary, ji + nul));  // only texts are completed
    // Only a text that lacks its terminator gets one, and only one with an even length.
    EXPECT_FALSE(RegFile::ImportedAs({L"v", kSz, ji + nul}, kSz, ji + nul + nul));
    EXPECT_FALSE(RegFile::ImportedAs({L"v", kSz, "j\0i"}, kSz, std::string("j\0i\0\0", 5)));
    EXPECT_FALSE(RegFile::ImportedAs({L"v", kSz, ""}, kSz, nul));
}

// A registry.reg cut by a kill or a power loss while its backup was written, at every length,
// or with its tail zero-filled: the complete part holds exactly the blocks that were whole and
// parses; the first line of the cut block is named.
TEST(RegFileParse, CompletePartOfACutFileHoldsTheWholeBlocks) {
    const std::wstring header(RegFile::Header);
    const std::vector<std::wstring> blocks{
        Block(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\A", L"text", kSz, Text::ToUtf16Le(L"one") + std::string(2, '\0')),
        Block(L"HKEY_USERS\\S-1-5-21-1\\Software\\B", L"blob", kBinary, Bytes(90)),  // wraps over lines
        L"; could not read HKLM\\SOFTWARE\\C: Access is denied.\r\n\r\n",
        Block(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\D", L"n", kDword, std::string("\x07\0\0\0", 4)),
    };
    std::wstring text = header;
    std::vector<size_t> ends;  // where each block ends, in characters
    for (const auto& block : blocks) ends.push_back((text += block).size());
    const std::string file = File(text);
    for (size_t length = 0; length <= file.size(); ++length) {
        for (const bool zeroFilled : {false, true}) {
            std::string damaged = file.substr(0, length);
            if (zeroFilled) damaged.append(file.size() - length, '\0');
            SCOPED_TRACE("cut at " + std::to_string(length) + (zeroFilled ? " zero-filled" : ""));
            const auto part = RegFile::FindCompletePart(damaged);
            // The characters still as written (a zero-filled high byte may complete one).
            size_t chars = 0;
            while (length >= 2 && 2 + 2 * chars + 2 <= damaged.size() &&
                   damaged.compare(2 + 2 * chars, 2, file, 2 + 2 * chars, 2) == 0)
                ++chars;
            if (chars < header.size()) {
                EXPECT_EQ(part.Length, 0u);
                EXPECT_TRUE(part.Cut || damaged.empty());
                continue;
            }
            size_t whole = 0;
            while (whole < ends.size() && ends[whole] <= chars) ++whole;
            const size_t kept = whole == 0 ? header.size() : ends[whole - 1];
            EXPECT_EQ(part.Length, 2 + kept * 2);
            EXPECT_EQ(part.Cut, part.Length != damaged.size());
            RegFile::Document document;
            ASSERT_EQ(RegFile::Parse(damaged.substr(0, part.Length), document), std::nullopt);
            EXPECT_EQ(document.Keys.size(), whole - (whole > 2 ? 1 : 0));  // the comment is no key
            if (!part.Cut) continue;
            const std::wstring_view next = whole < blocks.size() ? std::wstring_view(blocks[whole]) : std::wstring_view();
            const std::wstring_view firstLine = next.substr(0, next.find(L'\r'));
            if (zeroFilled || chars == kept) {
                EXPECT_TRUE(part.CutLine.empty() || firstLine.starts_with(part.CutLine)) << Text::ToUtf8(part.CutLine);
            } else {
                EXPECT_FALSE(part.CutLine.empty());
                EXPECT_TRUE(firstLine.starts_with(part.CutLine)) << Text::ToUtf8(part.CutLine);
            }
        }
    }
}

// A value that did not exist when it was saved is written as its deletion; it reads back as one,
// and the last line of a value decides, a deletion as well as data.
TEST(RegFileParse, ADeletionLineReadsBackAndDecidesTheFinalState) {
    std::wstring text(RegFile::Header);
    text += L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\V]\r\n";
    RegFile::AppendDeletion(text, L"Created \"quoted\"");
    RegFile::AppendDeletion(text, L"");
    text += L"\r\n";
    text += Block(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\V", L"Later", kDword, std::string("\x01\0\0\0", 4));
    text += L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\V]\r\n";
    RegFile::AppendDeletion(text, L"later");
    text += L"\r\n";
    EXPECT_NE(text.find(L"\"Created \\\"quoted\\\"\"=-\r\n@=-\r\n"), std::wstring::npos) << Text::ToUtf8(text);

    RegFile::Document document;
    ASSERT_EQ(ParseText(text, document), std::nullopt);
    ASSERT_EQ(document.Keys.size(), 3u);
    ASSERT_EQ(document.Keys[0].Values.size(), 2u);
    EXPECT_EQ(document.Keys[0].Values[0].Name, L"Created \"quoted\"");
    EXPECT_TRUE(document.Keys[0].Values[0].Deleted);
    EXPECT_EQ(document.Keys[0].Values[1].Name, L"");
    EXPECT_TRUE(document.Keys[0].Values[1].Deleted);
    EXPECT_FALSE(document.Keys[1].Values[0].Deleted);

    const auto state = RegFile::FinalState(document);
    ASSERT_EQ(state.size(), 1u);
    ASSERT_EQ(state[0].Values.size(), 3u);
    EXPECT_TRUE(state[0].Values[0].Deleted);
    EXPECT_TRUE(state[0].Values[1].Deleted);
    EXPECT_TRUE(Text::IEquals(state[0].Values[2].Name, L"Later"));
    EXPECT_TRUE(state[0].Values[2].Deleted);
}

TEST(RegFileParse, FinalStateKeepsTheLastLineOfEachValue) {
    const std::wstring text = std::wstring(RegFile::Header) + Block(L"HKEY_LOCAL_MACHINE\\A", L"v", kDword, std::string("\x01\0\0\0", 4)) +
                              Block(L"HKEY_USERS\\A", L"v", kDword, std::string("\x02\0\0\0", 4)) +
                              Block(L"hkey_local_machine\\a", L"V", kDword, std::string("\x03\0\0\0", 4)) +
                              L"[HKEY_LOCAL_MACHINE\\B]\r\n\r\n";
    RegFile::Document document;
    ASSERT_EQ(ParseText(text, document), std::nullopt);
    const auto state = RegFile::FinalState(document);
    ASSERT_EQ(state.size(), 3u);
    EXPECT_EQ(state[0].Path, L"A");
    ASSERT_EQ(state[0].Values.size(), 1u);
    EXPECT_EQ(state[0].Values[0].Data, std::string("\x03\0\0\0", 4));
    EXPECT_EQ(state[1].Root, RegFile::RootKey::Users);
    EXPECT_EQ(state[2].Path, L"B");
    EXPECT_TRUE(state[2].Values.empty());
}

}  // namespace
}  // namespace Vantorel::Core
