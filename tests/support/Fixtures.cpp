#include "support/Fixtures.h"

#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "support/Wait.h"

#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace Vantorel::Fixture {

using Core::RegHive;
using Core::RegLoc;
using Core::UniqueFileHandle;
using Core::UniqueKey;

std::wstring UniqueName(std::wstring_view prefix) {
    static std::atomic<unsigned> counter{0};
    wchar_t suffix[64];
    swprintf(suffix, std::size(suffix), L"%lu_%lu_%u", ::GetCurrentProcessId(), ::GetTickCount(), ++counter);
    return std::wstring(prefix) + L"_" + suffix;
}

// ---- registry ----

static UniqueKey CreateKey(const RegLoc& key) {
    UniqueKey handle;
    const LONG rc = ::RegCreateKeyExW(key.HiveKey(), key.Path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                                      nullptr, handle.put(), nullptr);
    if (rc != ERROR_SUCCESS) throw std::runtime_error("test could not create a registry key");
    return handle;
}

void SetRegistryValue(const RegLoc& key, std::wstring_view name, DWORD type, const void* data, DWORD size) {
    auto handle = CreateKey(key);
    const std::wstring valueName(name);
    if (::RegSetValueExW(handle.get(), valueName.c_str(), 0, type, static_cast<const BYTE*>(data), size) != ERROR_SUCCESS)
        throw std::runtime_error("test could not set a registry value");
}

void SetRegistryString(const RegLoc& key, std::wstring_view name, std::wstring_view value, DWORD type) {
    const std::wstring text(value);
    SetRegistryValue(key, name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void DeleteRegistryTree(const RegLoc& key) { (void)Core::Reg::DeleteTree(key); }

RegistryLink::RegistryLink(const RegLoc& at, const RegLoc& target) : at_(at) {
    UniqueKey link;
    if (::RegCreateKeyExW(at.HiveKey(), at.Path.c_str(), 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                          KEY_ALL_ACCESS | KEY_CREATE_LINK | KEY_WOW64_64KEY, nullptr, link.put(), nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("test could not create a registry link");
    const std::wstring kernelName =
        (target.Hive == RegHive::LocalMachine ? L"\\REGISTRY\\MACHINE\\" : L"\\REGISTRY\\USER\\") + target.Path;
    if (::RegSetValueExW(link.get(), L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(kernelName.c_str()),
                         static_cast<DWORD>(kernelName.size() * sizeof(wchar_t))) != ERROR_SUCCESS)
        throw std::runtime_error("test could not point a registry link");
}

RegistryLink::~RegistryLink() {
    UniqueKey link;
    if (::RegOpenKeyExW(at_.HiveKey(), at_.Path.c_str(), REG_OPTION_OPEN_LINK, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                        link.put()) == ERROR_SUCCESS)
        ::RegDeleteKeyW(link.get(), L"");
}

bool PrivilegeEnabled(const wchar_t* name) {
    Core::UniqueHandle token;
    LUID luid{};
    if (!::OpenThreadToken(::GetCurrentThread(), TOKEN_QUERY, TRUE, token.put()) &&
        !::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put()))
        return false;
    if (!::LookupPrivilegeValueW(nullptr, name, &luid)) return false;
    PRIVILEGE_SET set{1, PRIVILEGE_SET_ALL_NECESSARY, {{luid, 0}}};
    BOOL result = FALSE;
    return ::PrivilegeCheck(token.get(), &set, &result) && result;
}

void ShutKey(const RegLoc& key) {
    ACL empty{};
    if (!::InitializeAcl(&empty, sizeof(empty), ACL_REVISION)) throw std::runtime_error("test could not build an ACL");
    std::wstring name = (key.Hive == RegHive::LocalMachine ? L"MACHINE\\" : L"USERS\\") + key.Path;
    if (::SetNamedSecurityInfoW(name.data(), SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, &empty, nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("test could not shut a registry key");
}

TempKey::TempKey(RegHive hive, std::wstring_view parent)
    : location_(RegLoc(hive, parent).Child(UniqueName(L"Key"))) {
    CreateKey(location_);
}

TempKey::TempKey(const RegLoc& location) : location_(location) { CreateKey(location_); }

TempKey::~TempKey() { DeleteRegistryTree(location_); }

RegLoc TempKey::Create(std::wstring_view subkey) const {
    const RegLoc key = subkey.empty() ? location_ : location_.Child(subkey);
    CreateKey(key);
    return key;
}

void TempKey::SetString(std::wstring_view subkey, std::wstring_view name, std::wstring_view value, DWORD type) const {
    SetRegistryString(subkey.empty() ? location_ : location_.Child(subkey), name, value, type);
}

void TempKey::SetDword(std::wstring_view subkey, std::wstring_view name, DWORD value) const {
    SetRaw(subkey, name, REG_DWORD, &value, sizeof(value));
}

void TempKey::SetRaw(std::wstring_view subkey, std::wstring_view name, DWORD type, const void* data, DWORD size) const {
    SetRegistryValue(subkey.empty() ? location_ : location_.Child(subkey), name, type, data, size);
}

// ---- files ----

static void MakeFolders(const std::wstring& folder) {
    for (size_t i = 3; i <= folder.size(); ++i) {
        if (i == folder.size() || folder[i] == L'\\') ::CreateDirectoryW(folder.substr(0, i).c_str(), nullptr);
    }
}

void RemoveTree(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL | (attributes & FILE_ATTRIBUTE_DIRECTORY));
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW data;
        Core::UniqueFindHandle find(::FindFirstFileW((path + L"\\*").c_str(), &data));
        if (find) {
            do {
                const std::wstring name = data.cFileName;
                if (name != L"." && name != L"..") RemoveTree(path + L"\\" + name);
            } while (::FindNextFileW(find.get(), &data));
        }
        ::RemoveDirectoryW(path.c_str());
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        ::RemoveDirectoryW(path.c_str());
    } else {
        ::DeleteFileW(path.c_str());
    }
}

TempFolder::TempFolder() : path_(L"C:\\VantorelTests\\" + UniqueName(L"Dir")) { MakeFolders(path_); }

TempFolder::~TempFolder() { RemoveTree(path_); }

std::wstring TempFolder::operator/(std::wstring_view relative) const { return Core::PathUtil::Combine(path_, relative); }

std::wstring TempFolder::Write(std::wstring_view relative, std::string_view bytes) const {
    const std::wstring file = *this / relative;
    MakeFolders(file.substr(0, file.find_last_of(L'\\')));
    WriteBytes(file, bytes);
    return file;
}

std::wstring TempFolder::MakeFolder(std::wstring_view relative) const {
    const std::wstring folder = *this / relative;
    MakeFolders(folder);
    return folder;
}

std::string ReadBytes(const std::wstring& file) {
    UniqueFileHandle handle(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) return {};
    std::string out;
    char buffer[65536];
    DWORD read = 0;
    while (::ReadFile(handle.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) out.append(buffer, read);
    return out;
}

void WriteBytes(const std::wstring& file, std::string_view bytes) {
    UniqueFileHandle handle(
        ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) throw std::runtime_error("test could not write a file");
    DWORD written = 0;
    ::WriteFile(handle.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

static DWORD SetObjectSecurity(std::wstring name, SE_OBJECT_TYPE type, const wchar_t* sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr))
        return ::GetLastError();
    Core::UniqueLocal owner(descriptor);
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    PSID ownerSid = nullptr;
    ::GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    ::GetSecurityDescriptorOwner(descriptor, &ownerSid, &defaulted);
    SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION;
    if (ownerSid) what |= OWNER_SECURITY_INFORMATION;
    return ::SetNamedSecurityInfoW(name.data(), type, what, ownerSid, nullptr, present ? dacl : nullptr, nullptr);
}

DWORD SetSecurity(const std::wstring& path, const wchar_t* sddl) { return SetObjectSecurity(path, SE_FILE_OBJECT, sddl); }

DWORD SetKeySecurity(const RegLoc& key, const wchar_t* sddl) {
    return SetObjectSecurity((key.Hive == RegHive::LocalMachine ? L"MACHINE\\" : L"USERS\\") + key.Path,
                             SE_REGISTRY_KEY, sddl);
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

Core::UniqueHandle StartProgram(const std::wstring& exe, std::wstring_view arguments, uint32_t* pid) {
    std::wstring commandLine = L"\"" + exe + L"\" " + std::wstring(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &started))
        throw std::runtime_error("test could not start a program");
    ::CloseHandle(started.hThread);
    if (pid) *pid = started.dwProcessId;
    return Core::UniqueHandle(started.hProcess);
}

bool Ends(HANDLE process, std::source_location where) {
    if (::WaitForSingleObject(process, static_cast<DWORD>(PatienceMs())) == WAIT_OBJECT_0) return true;
    ReportGaveUp(where);
    return false;
}

std::wstring TestBinFolder() {
    wchar_t buffer[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    std::wstring path(buffer, n);
    return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring ProgramPath(std::wstring_view name) {
    return TestBinFolder() + L"\\programs\\" + std::wstring(name) + L".exe";
}

std::wstring BuiltFixture(std::wstring_view name) {
    const std::wstring bin = TestBinFolder();
    return bin.substr(0, bin.find_last_of(L'\\')) + L"\\fixtures\\" + std::wstring(name);
}

// ---- tool recorder ----

// Wine runs its own built-in program for a system folder tool whatever file lies there (its
// shutdown.exe can end every process of the prefix) unless told to load the file on disk.
static RegLoc WineOverrides() {
    return RegLoc(RegHive::Users, Core::Reg::CurrentSid().value_or(L".DEFAULT") + L"\\Software\\Wine\\DllOverrides");
}

ToolRecorder::ToolRecorder(std::wstring_view toolName, std::wstring folder) {
    if (folder.empty()) folder = Core::PathUtil::System32();
    tool_ = Core::PathUtil::Combine(folder, std::wstring(toolName) + L".exe");
    SetRegistryString(WineOverrides(), std::wstring(toolName) + L".exe", L"native");
    if (Exists(tool_)) {
        backup_ = tool_ + L".vantorel-original";
        ::MoveFileExW(tool_.c_str(), backup_.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    if (!::CopyFileW(ProgramPath(L"recorder").c_str(), tool_.c_str(), FALSE))
        throw std::runtime_error("test could not place the recorder");
    RemoveAnswers();
}

ToolRecorder::~ToolRecorder() {
    if (auto key = WineOverrides().Open(true)) {
        const std::wstring name = tool_.substr(tool_.find_last_of(L'\\') + 1);
        ::RegDeleteValueW(key.get(), name.c_str());
    }
    ::DeleteFileW(tool_.c_str());
    RemoveAnswers();
    for (const auto& file : callAnswers_) ::DeleteFileW(file.c_str());
    if (!backup_.empty()) ::MoveFileExW(backup_.c_str(), tool_.c_str(), MOVEFILE_REPLACE_EXISTING);
}

void ToolRecorder::Answer(int exitCode, std::string_view output) const {
    WriteBytes(tool_ + L".answer", std::to_string(exitCode) + "\n" + std::string(output));
}

void ToolRecorder::AnswerCall(size_t call, int exitCode, std::string_view output) {
    const std::wstring file = tool_ + L".call." + std::to_wstring(call);
    WriteBytes(file, std::to_string(exitCode) + "\n" + std::string(output));
    callAnswers_.push_back(file);
}

void ToolRecorder::AnswerWhen(std::wstring_view text, int exitCode, std::string_view output) {
    WriteBytes(tool_ + L".answer." + std::to_wstring(++conditionalAnswers_),
               Core::Text::ToUtf8(text) + "\n" + std::to_string(exitCode) + "\n" + std::string(output));
}

void ToolRecorder::RemoveAnswers() const {
    for (const wchar_t* suffix : {L".calls", L".scripts", L".answer"}) ::DeleteFileW((tool_ + suffix).c_str());
    // Numbered answers left by an earlier recorder at this place count too.
    for (int n = 1; ::DeleteFileW((tool_ + L".answer." + std::to_wstring(n)).c_str()); ++n) {
    }
}

namespace {

std::vector<std::wstring> LinesOf(const std::wstring& file) {
    const std::wstring text = Core::Text::FromUtf8(ReadBytes(file));
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string ToolRecorder::WaitFor(const std::wstring& file) { return "<<vt:wait " + Core::Text::ToUtf8(file) + ">>"; }

std::string ToolRecorder::StartChild(const std::wstring& commandLine) {
    return "<<vt:start " + Core::Text::ToUtf8(commandLine) + ">>";
}

std::string ToolRecorder::RunChild(const std::wstring& commandLine) {
    return "<<vt:run " + Core::Text::ToUtf8(commandLine) + ">>";
}

std::vector<std::wstring> ToolRecorder::Calls() const { return LinesOf(tool_ + L".calls"); }

std::vector<std::wstring> ToolRecorder::Scripts() const { return LinesOf(tool_ + L".scripts"); }

}  // namespace Vantorel::Fixture
