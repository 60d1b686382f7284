#include "support/ShellLink.h"

#include "core/base/Handles.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <stdexcept>
#include <type_traits>

namespace Vantorel::Fixture {

void SaveShellLink(const std::wstring& file, const ShellLinkSpec& wanted) {
    Core::ComApartment apartment(COINIT_APARTMENTTHREADED);
    Core::ComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void())))
        throw std::runtime_error("the shell link object is not available");
    if (wanted.Target.empty()) {
        Core::UniqueCoTaskMemory<std::remove_pointer_t<PIDLIST_ABSOLUTE>> pidl;
        if (FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, pidl.put())))
            throw std::runtime_error("no shell namespace item for a shortcut");
        link->SetIDList(pidl.get());
    } else if (FAILED(link->SetPath(wanted.Target.c_str()))) {
        throw std::runtime_error("the shell refused a shortcut target");
    }
    if (!wanted.RelativePath.empty()) link->SetRelativePath(wanted.RelativePath.c_str(), 0);
    if (!wanted.WorkingDir.empty()) link->SetWorkingDirectory(wanted.WorkingDir.c_str());
    if (!wanted.Arguments.empty()) link->SetArguments(wanted.Arguments.c_str());
    if (!wanted.IconPath.empty()) link->SetIconLocation(wanted.IconPath.c_str(), wanted.IconIndex);
    Core::ComPtr<IPersistFile> persist;
    if (FAILED(link->QueryInterface(IID_IPersistFile, persist.put_void())) || FAILED(persist->Save(file.c_str(), TRUE)))
        throw std::runtime_error("the shell could not save a shortcut");
}

}  // namespace Vantorel::Fixture
