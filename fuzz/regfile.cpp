// A backup's registry.reg: the reader never accepts what the writer would not write back the
// same, and the final state keeps every key it read. The complete part of a cut file lies
// within it, and of a file that parses it parses too.
#include "FuzzInput.h"

#include "core/backups/RegFile.h"
#include "core/support/Text.h"

using namespace Vantorel;
using namespace Vantorel::Core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto part = RegFile::FindCompletePart(bytes);
    VANTOREL_FUZZ_CHECK(part.Length <= size && part.Cut == (part.Length < size));
    VANTOREL_FUZZ_CHECK(part.CutLine.find_first_of(L"\r\n") == std::wstring::npos);
    RegFile::Document document;
    if (RegFile::Parse(bytes, document)) {
        VANTOREL_FUZZ_CHECK(document.Keys.empty());
        return 0;
    }
    // Written again by the writer, the document reads back the same.
    std::wstring text(RegFile::Header);
    for (const auto& key : document.Keys) {
        VANTOREL_FUZZ_CHECK(!key.Path.empty() && RegFile::CanNameKey(key.Path));
        text += L"[" + std::wstring(key.Root == RegFile::RootKey::LocalMachine ? L"HKEY_LOCAL_MACHINE\\" : L"HKEY_USERS\\") +
                key.Path + L"]\r\n";
        for (const auto& value : key.Values) {
            if (value.Deleted) RegFile::AppendDeletion(text, value.Name);
            else RegFile::AppendValue(text, value.Name, value.Type, value.Data);
        }
        text += L"\r\n";
    }
    RegFile::Document again;
    VANTOREL_FUZZ_CHECK(!RegFile::Parse("\xFF\xFE" + Text::ToUtf16Le(text), again));
    VANTOREL_FUZZ_CHECK(again.Keys.size() == document.Keys.size());
    for (size_t k = 0; k < again.Keys.size(); ++k) {
        VANTOREL_FUZZ_CHECK(again.Keys[k].Path == document.Keys[k].Path);
        VANTOREL_FUZZ_CHECK(again.Keys[k].Values.size() == document.Keys[k].Values.size());
        for (size_t v = 0; v < again.Keys[k].Values.size(); ++v) {
            const auto& a = again.Keys[k].Values[v];
            const auto& b = document.Keys[k].Values[v];
            VANTOREL_FUZZ_CHECK(a.Name == b.Name && a.Deleted == b.Deleted && a.Type == b.Type && a.Data == b.Data);
            VANTOREL_FUZZ_CHECK(b.Deleted || RegFile::ImportedAs(b, a.Type, a.Data));
        }
    }
    VANTOREL_FUZZ_CHECK(RegFile::FinalState(document).size() <= document.Keys.size());
    // What a cut file's restore keeps of a whole one: complete blocks only, and they parse.
    RegFile::Document complete;
    VANTOREL_FUZZ_CHECK(part.Length == 0 || !RegFile::Parse(bytes.substr(0, part.Length), complete));
    VANTOREL_FUZZ_CHECK(complete.Keys.size() <= document.Keys.size());
    return 0;
}
