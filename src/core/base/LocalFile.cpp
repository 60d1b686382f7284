#include "core/base/LocalFile.h"

#include "core/base/Handles.h"
#include "core/base/PathUtil.h"

#include <algorithm>

namespace Vantorel::Core::LocalFile {
namespace {

// Opens a plain disk file for reading; a name such as C:\x\CON opens a device instead.
UniqueFileHandle OpenDiskFile(std::wstring_view path, bool driveChecked) {
    if (!driveChecked && !IsLocal(path)) return {};
    const auto normal = PathUtil::Normalize(path);
    if (!normal) return {};
    UniqueFileHandle file(::CreateFileW(normal->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file || ::GetFileType(file.get()) != FILE_TYPE_DISK) return {};
    return file;
}

std::optional<Bytes> ReadAll(std::wstring_view path, size_t maxBytes, bool driveChecked) {
    try {
        const UniqueFileHandle file = OpenDiskFile(path, driveChecked);
        LARGE_INTEGER size{};
        if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
            static_cast<uint64_t>(size.QuadPart) > maxBytes)
            return std::nullopt;
        Bytes bytes(static_cast<size_t>(size.QuadPart));
        size_t done = 0;
        while (done < bytes.size()) {
            DWORD read = 0;
            const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
            if (!::ReadFile(file.get(), bytes.data() + done, want, &read, nullptr)) return std::nullopt;
            if (read == 0) break;  // shrank while being read
            done += read;
        }
        bytes.resize(done);
        return bytes;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

bool IsLocal(std::wstring_view path) {
    const auto normal = PathUtil::Normalize(path);
    if (!normal) return false;
    const wchar_t root[] = {(*normal)[0], L':', L'\\', L'\0'};
    return ::GetDriveTypeW(root) != DRIVE_REMOTE;
}

std::optional<Bytes> ReadWhole(std::wstring_view path, size_t maxBytes) { return ReadAll(path, maxBytes, false); }

std::optional<Bytes> ReadWholeOnLocalDrive(std::wstring_view path, size_t maxBytes) { return ReadAll(path, maxBytes, true); }

std::optional<Bytes> ReadStart(std::wstring_view path, size_t maxBytes) {
    try {
        const UniqueFileHandle file = OpenDiskFile(path, false);
        LARGE_INTEGER size{};
        if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return std::nullopt;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(size.QuadPart),
                                                                   std::min<uint64_t>(maxBytes, MAXDWORD)));
        Bytes bytes(want);
        DWORD read = 0;
        if (want > 0 && !::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(want), &read, nullptr))
            return std::nullopt;
        bytes.resize(read);
        return bytes;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace Vantorel::Core::LocalFile
