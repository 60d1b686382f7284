#pragma once
// Small helpers shared by the inventory tests.

#include "core/base/PathUtil.h"
#include "core/support/Text.h"
#include "core/uninstall/ProgramInventory.h"
#include "support/Fixtures.h"

#include <string>
#include <vector>

namespace Vantorel::Core::InventoryTest {

inline const std::wstring kUninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline const std::wstring kUninstall32 = L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

inline RegLoc MachineRoot() { return RegLoc(RegHive::LocalMachine, kUninstall); }
inline RegLoc Machine32Root() { return RegLoc(RegHive::LocalMachine, kUninstall32); }
inline RegLoc UserRoot(const std::wstring& sid) { return RegLoc(RegHive::Users, sid + L"\\" + kUninstall); }
inline RegLoc User32Root(const std::wstring& sid) { return RegLoc(RegHive::Users, sid + L"\\" + kUninstall32); }

// Every listed entry with this key name, in list order.
inline std::vector<const ProgramEntry*> Named(const ProgramList& list, std::wstring_view keyName) {
    std::vector<const ProgramEntry*> found;
    for (const auto& entry : list) {
        if (Text::IEquals(entry->KeyName, keyName)) found.push_back(entry.get());
    }
    return found;
}

// The one listed entry with this key name, or null (also when it is listed more than once).
inline const ProgramEntry* One(const ProgramList& list, std::wstring_view keyName) {
    const auto found = Named(list, keyName);
    return found.size() == 1 ? found.front() : nullptr;
}

// Both answer pointers into the list: a list made in the call itself is freed at the end of the
// statement, before the entries are looked at. Keep the list in a variable.
std::vector<const ProgramEntry*> Named(ProgramList&& list, std::wstring_view keyName) = delete;
const ProgramEntry* One(ProgramList&& list, std::wstring_view keyName) = delete;

// An uninstall registration written value by value, removed at the end.
class Registration {
public:
    Registration(const RegLoc& root, const std::wstring& keyName) : key_(root.Child(keyName)) {}
    const Registration& Text(std::wstring_view name, std::wstring_view value, DWORD type = REG_SZ) const {
        key_.SetString({}, name, value, type);
        return *this;
    }
    const Registration& Dword(std::wstring_view name, DWORD value) const {
        key_.SetDword({}, name, value);
        return *this;
    }
    const Registration& Raw(std::wstring_view name, DWORD type, const void* data, DWORD size) const {
        key_.SetRaw({}, name, type, data, size);
        return *this;
    }
    [[nodiscard]] const RegLoc& Loc() const { return key_.Loc(); }

private:
    Fixture::TempKey key_;
};

}  // namespace Vantorel::Core::InventoryTest
