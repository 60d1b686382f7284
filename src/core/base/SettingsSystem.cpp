// Reading and writing settings.cfg beside the executable.
#include "core/base/AppPaths.h"
#include "core/base/BackgroundSaver.h"
#include "core/base/DurableFile.h"
#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/base/Settings.h"
#include "core/support/Text.h"

namespace Vantorel::Core {
namespace {

// Larger files are not settings files; reading stops there rather than filling memory.
constexpr DWORD kMaxSettingsBytes = 1 << 20;

bool DisplayLanguageIsVietnamese() { return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_VIETNAMESE; }

void WriteDurably(const std::wstring& file, const std::string& bytes) {
    // Written beside the file and renamed over it: a kill or power loss during a save leaves
    // the old settings or the new ones, never an empty file read back as every default.
    (void)DurableFile::Replace(file, bytes, L"settings.written");
}

// Never destroyed: its thread may still write while the program ends (FinishSaving waits).
BackgroundSaver& Saver() {
    static auto& saver = *new BackgroundSaver(WriteDurably);
    return saver;
}

}  // namespace

std::wstring Settings::FilePath() { return PathUtil::Combine(AppPaths::ExecutableFolder(), L"settings.cfg"); }

void Settings::Load() { LoadFrom(FilePath()); }

void Settings::Save() { SaveSoon(FilePath()); }

void Settings::SaveSoon(const std::wstring& file) {
    try {
        Saver().Save(file, Text::ToUtf8(Text()));
    } catch (...) {
    }
}

bool Settings::FinishSaving(std::chrono::milliseconds limit) { return Saver().Flush(limit); }

void Settings::SetFileWriter(FileWriter writer) { Saver().SetWrite(writer ? std::move(writer) : FileWriter(WriteDurably)); }

bool Settings::Finishing() { return Saver().Flushing(); }

void Settings::LoadFrom(const std::wstring& file) {
    try {
        const DWORD attributes = ::GetFileAttributesW(file.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            if (::GetLastError() == ERROR_FILE_NOT_FOUND || ::GetLastError() == ERROR_PATH_NOT_FOUND)
                IsVietnamese = DisplayLanguageIsVietnamese();
            return;
        }
        UniqueFileHandle handle(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!handle) return;
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(handle.get(), &size) || size.QuadPart > kMaxSettingsBytes) return;
        std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
        DWORD read = 0;
        if (!bytes.empty() && !::ReadFile(handle.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
            return;
        bytes.resize(read);
        std::string_view content(bytes);
        if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
        Apply(Text::FromUtf8(content));
    } catch (...) {
    }
}

void Settings::SaveTo(const std::wstring& file) {
    try {
        WriteDurably(file, Text::ToUtf8(Text()));
    } catch (...) {
    }
}

}  // namespace Vantorel::Core
