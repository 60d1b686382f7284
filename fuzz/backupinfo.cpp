// A backup's info.txt as the Backups page and the restore read it.
#include "FuzzInput.h"

#include "core/backups/BackupInfo.h"
#include "core/support/Text.h"

using namespace Vantorel;
using namespace Vantorel::Core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring text = Text::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    BackupInfo info;
    info.ReadInfo(text);
    VANTOREL_FUZZ_CHECK(info.ItemCount >= 0);
    (void)info.DateText();
    if (info.RegistryRecord) {
        if (const auto record = RegistryFileRecord::Parse(*info.RegistryRecord)) {
            VANTOREL_FUZZ_CHECK(record->Text() == *info.RegistryRecord);
            VANTOREL_FUZZ_CHECK(RegistryFileRecord::Parse(record->Text()) == record);
        }
    }
    if (const auto date = BackupInfo::ParseDate(text)) {
        VANTOREL_FUZZ_CHECK(Invariant::Format(*date, L"yyyy-MM-dd HH:mm:ss") == text);
    }
    return 0;
}
