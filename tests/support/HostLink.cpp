#include "support/HostLink.h"

#include "core/base/Handles.h"
#include "support/Wait.h"

#include <windows.h>

#include <stdexcept>

namespace Vantorel::Fixture {
namespace {

// Starts a program of the host (Wine starts a program that is not a Windows one as the host's,
// and gives no handle to wait for it: its callers wait for what it does instead).
void StartHost(const wchar_t* program, std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        throw std::runtime_error("the host program could not be started");
    Core::UniqueHandle process(started.hProcess), thread(started.hThread);
}

// Wine hands a host program its arguments split as Windows splits a command line.
std::wstring Quoted(const std::string& text) { return L"\"" + std::wstring(text.begin(), text.end()) + L"\""; }

}  // namespace

std::string UnixPath(const std::wstring& path) {
    using Convert = char*(CDECL*)(const wchar_t*);
    static const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert) throw std::runtime_error("not running under Wine");
    char* unix = convert(path.c_str());
    if (!unix) throw std::runtime_error("no host path for the prefix path");
    std::string result(unix);
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return result;
}

std::wstring ThroughUnix(const std::wstring& path) {
    // Wine finds an existing name ignoring case: only the folder, which exists as spelled, is
    // looked up; the last name is taken as it is.
    const size_t slash = path.find_last_of(L'\\');
    const std::wstring name = path.substr(slash + 1);
    const std::string unix = UnixPath(path.substr(0, slash)) + "/" + std::string(name.begin(), name.end());
    std::wstring through = L"\\\\?\\unix";
    for (const char c : unix) through.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return through;
}

HostLink::HostLink(std::wstring at, const std::wstring& target) : at_(std::move(at)) {
    const std::string link = UnixPath(at_), to = UnixPath(target);
    StartHost(L"\\\\?\\unix\\bin\\ln", L"ln -s " + Quoted(to) + L" " + Quoted(link));
    if (!WaitUntil([this] { return InPlace(); })) throw std::runtime_error("the host link was not made");
}

HostLink::~HostLink() { Remove(); }

bool HostLink::InPlace() const {
    WIN32_FIND_DATAW data{};
    Core::UniqueFindHandle find(::FindFirstFileW(at_.c_str(), &data));
    return find && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void HostLink::Remove() {
    if (removed_) return;
    removed_ = true;
    if (!InPlace()) return;
    StartHost(L"\\\\?\\unix\\bin\\rm", L"rm " + Quoted(UnixPath(at_)));
    // Gone as a link: nothing answers at its name any more.
    (void)WaitUntil([this] { return ::GetFileAttributesW(at_.c_str()) == INVALID_FILE_ATTRIBUTES; });
}

}  // namespace Vantorel::Fixture
