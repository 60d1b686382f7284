// The one helper of Handles.h that needs the shell's header.
#include "core/base/Handles.h"

#include <shlobj.h>

namespace Vantorel::Core {

std::wstring KnownFolderPath(const GUID& folder) {
    UniqueCoTaskMemory<wchar_t> path;
    if (FAILED(::SHGetKnownFolderPath(folder, KF_FLAG_DONT_VERIFY, nullptr, path.put())) || !path) return {};
    return path.get();
}

}  // namespace Vantorel::Core
