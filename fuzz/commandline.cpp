// Uninstall commands as registrations write them, over a machine made of a few files: the
// command that would be started never holds a NUL or another control character, and its
// executable is always a full path in normal form.
#include "FuzzInput.h"

#include "core/base/PathUtil.h"
#include "core/support/Text.h"
#include "core/uninstall/UninstallCommand.h"

#include <algorithm>

using namespace Vantorel;
using namespace Vantorel::Core;

namespace {

// Like Windows, a lookup reads a name only up to its first NUL.
class FuzzHost final : public CommandHost {
public:
    std::wstring Expand(std::wstring_view text, bool) const override { return Text::ReplaceAll(text, L"%A%", L"C:\\App Dir"); }
    bool FileExists(std::wstring_view path) const override {
        const std::wstring name = Text::ToLower(path.substr(0, path.find(L'\0')));
        return name == L"c:\\windows\\system32\\cmd.exe" || name == L"c:\\windows\\system32\\msiexec.exe" ||
               name == L"c:\\app dir\\u.exe" || name == L"c:\\app dir\\u";
    }
    std::wstring System32() const override { return L"C:\\Windows\\System32"; }
    std::wstring GuessSilentSwitch(const std::wstring&) const override { return L"/S"; }
};

bool HasControl(std::wstring_view text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    UninstallSource source;
    source.IsMsi = in.ConsumeBool();
    const bool quiet = in.ConsumeBool();
    source.ProductCode = Fuzz::Wide(in, 100);
    source.QuietUninstallString = Fuzz::Wide(in, 200);
    source.UninstallString = Fuzz::Wide(in.ConsumeRemainingBytesAsString());

    const FuzzHost host;
    if (const auto command = UninstallCommands::Build(source, quiet, host)) {
        VANTOREL_FUZZ_CHECK(!HasControl(command->Executable));
        VANTOREL_FUZZ_CHECK(command->Arguments.find(L'\0') == std::wstring::npos);
        VANTOREL_FUZZ_CHECK(PathUtil::Normalize(command->Executable) == command->Executable);
        VANTOREL_FUZZ_CHECK(host.FileExists(command->Executable));
    }
    const auto exe = PathUtil::ExecutableIn(source.UninstallString, [&host](std::wstring_view p) { return host.FileExists(p); });
    if (exe) {
        VANTOREL_FUZZ_CHECK(exe->find(L'\0') == std::wstring::npos);
        (void)UninstallCommands::ArgsAfter(source.UninstallString, *exe);
    }
    (void)PathUtil::Normalize(source.UninstallString);
    return 0;
}
