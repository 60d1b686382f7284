// Where an open registry key really is: its kernel name, which follows every registry link on
// the way to it, read back as a location.
#include "core/registry/Reg.h"

#include "core/support/Text.h"

#include <winternl.h>

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" NTSTATUS NTAPI NtQueryKey(HANDLE key, int informationClass, PVOID information, ULONG length,
                                     PULONG resultLength);

namespace Vantorel::Core {
namespace {

constexpr int kKeyNameInformation = 3;

// The kernel's name of an open key ("\REGISTRY\MACHINE\SOFTWARE\Foo").
std::optional<std::wstring> KernelKeyName(HKEY key) {
    std::vector<unsigned char> buffer(2048);
    for (int attempt = 0; attempt < 2; ++attempt) {
        ULONG needed = 0;
        const NTSTATUS status =
            NtQueryKey(key, kKeyNameInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status >= 0) {
            ULONG bytes = 0;
            std::memcpy(&bytes, buffer.data(), sizeof bytes);
            bytes = std::min<ULONG>(bytes, static_cast<ULONG>(buffer.size() - sizeof(ULONG)));
            return std::wstring(reinterpret_cast<const wchar_t*>(buffer.data() + sizeof(ULONG)), bytes / sizeof(wchar_t));
        }
        if (needed <= buffer.size()) return std::nullopt;
        buffer.resize(needed);
    }
    return std::nullopt;
}

}  // namespace

std::optional<RegLoc> Reg::FromKernelName(std::wstring_view name) {
    constexpr std::wstring_view machine = L"\\REGISTRY\\MACHINE", users = L"\\REGISTRY\\USER";
    if (Text::IStartsWith(name, machine)) return RegLoc(RegHive::LocalMachine, name.substr(machine.size()));
    if (Text::IStartsWith(name, users)) return RegLoc(RegHive::Users, name.substr(users.size()));
    return std::nullopt;
}

std::optional<RegLoc> Reg::Reached(HKEY key) {
    const auto name = KernelKeyName(key);
    return name ? FromKernelName(*name) : std::nullopt;
}

}  // namespace Vantorel::Core
