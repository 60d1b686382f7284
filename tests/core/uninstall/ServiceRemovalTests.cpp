#include "core/uninstall/ServiceRemoval.h"
#include "core/registry/Reg.h"
#include "support/Fixtures.h"
#include "support/TestService.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Fixture::TestService;

RegLoc ServiceKey(const std::wstring& name) {
    return RegLoc(RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services\\" + name);
}

std::optional<DWORD> StartValue(const RegLoc& key) {
    auto text = Reg::GetString(key, L"Start");
    if (!text) return std::nullopt;
    return static_cast<DWORD>(std::stoul(*text));
}

bool Opens(const RegLoc& key) { return static_cast<bool>(key.Open()); }

TEST(ServiceRemoval, StopsDisablesAndDeletesARunningService) {
    TestService service(false);
    service.StartAndAwaitRunning();
    EXPECT_EQ(ServiceRemoval::Remove(service.Name(), ServiceKey(service.Name())), std::nullopt);
    EXPECT_FALSE(service.Registered());
    EXPECT_FALSE(ServiceKey(service.Name()).Exists());
}

TEST(ServiceRemoval, ServiceMarkedForDeletionCountsAsRemoved) {
    TestService service(false);
    const RegLoc key = ServiceKey(service.Name());
    // While someone holds the service open, Windows only marks it for deletion.
    UniqueServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    UniqueServiceHandle holder(::OpenServiceW(manager.get(), service.Name().c_str(), SERVICE_QUERY_STATUS));
    ASSERT_TRUE(holder);
    EXPECT_EQ(ServiceRemoval::Remove(service.Name(), key), std::nullopt);
    ASSERT_TRUE(key.Exists());
    EXPECT_EQ(StartValue(key), 4u);
    EXPECT_EQ(ServiceRemoval::Remove(service.Name(), key), std::nullopt);  // error 1072
}

TEST(ServiceRemoval, RefusesCriticalServicesWithoutTouchingThem) {
    EXPECT_EQ(ServiceRemoval::Remove(L"windefend", ServiceKey(L"WinDefend")), L"critical Windows service");
}

TEST(ServiceRemoval, ServiceThatIsGoneAlreadyCountsAsRemoved) {
    // The manager does not know it and its key is absent: there is nothing left to remove.
    const std::wstring name = Fixture::UniqueName(L"NoSuchService");
    EXPECT_EQ(ServiceRemoval::Remove(name, ServiceKey(name)), std::nullopt);
}

TEST(ServiceRemoval, OnlyTheServicesOwnKeyIsTouched) {
    // A real service stands by each case: a wrong key must neither delete a key nor reach the
    // manager to stop or delete the service.
    TestService service(false);
    service.StartAndAwaitRunning();
    const std::wstring& name = service.Name();
    Fixture::TempKey elsewhere;
    elsewhere.SetString(name, L"Marker", L"stays");
    const RegLoc keys[] = {
        elsewhere.Loc().Child(name),                                                 // not under Services
        RegLoc(RegHive::LocalMachine, name),                                         // one segment: parent is the hive
        RegLoc(RegHive::LocalMachine, L""),                                          // the hive itself
        RegLoc(RegHive::Users, L"SYSTEM\\CurrentControlSet\\Services\\" + name),   // another hive
        ServiceKey(name).Child(L"Parameters"),                                       // a subkey of it
        ServiceKey(name + L"Other"),                                                 // another service's key
        RegLoc(RegHive::LocalMachine, L"SYSTEM\\ControlSet001\\Services\\" + name),  // not as the rules know it
    };
    for (const RegLoc& key : keys) {
        const auto error = ServiceRemoval::Remove(name, key);
        ASSERT_TRUE(error) << key.Display();
        EXPECT_TRUE(error->starts_with(L"not the service's own key")) << *error;
    }
    EXPECT_EQ(Reg::GetString(elsewhere.Loc().Child(name), L"Marker"), L"stays");
    EXPECT_TRUE(service.Registered());
    EXPECT_EQ(service.State(), static_cast<DWORD>(SERVICE_RUNNING));
    EXPECT_TRUE(ServiceKey(name).Exists());
}

TEST(ServiceRemoval, SafetyGuardJudgesTheServiceKey) {
    // An ancestor of the firewall rules: its values may go, the key never.
    EXPECT_EQ(ServiceRemoval::Remove(L"SharedAccess", ServiceKey(L"SharedAccess")), L"shared value container");
}

TEST(ServiceRemoval, KeyOfAServiceTheManagerDoesNotKnowIsDeleted) {
    const std::wstring name = Fixture::UniqueName(L"VantorelKeyOnly");
    Fixture::TempKey key(ServiceKey(name));
    key.SetString(L"", L"ImagePath", L"C:\\Vendor\\svc.exe");
    key.SetDword(L"", L"Start", 2);
    EXPECT_EQ(ServiceRemoval::Remove(name, key.Loc()), std::nullopt);
    EXPECT_FALSE(Opens(key.Loc()));
    EXPECT_EQ(ServiceRemoval::Remove(name, key.Loc()), std::nullopt);  // gone already
}

TEST(ServiceRemoval, ProtectedKeyIsDeletedAfterTheOwnershipReset) {
    const std::wstring name = Fixture::UniqueName(L"VantorelLocked");
    Fixture::TempKey key(ServiceKey(name));
    key.SetString(L"Parameters", L"Dll", L"C:\\Vendor\\svc.dll");
    Fixture::ShutKey(key.Loc().Child(L"Parameters"));
    Fixture::ShutKey(key.Loc());
    ASSERT_FALSE(Opens(key.Loc()));
    EXPECT_EQ(ServiceRemoval::Remove(name, key.Loc()), std::nullopt);
    UniqueKey probe;
    EXPECT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.Loc().Path.c_str(), 0, KEY_WOW64_64KEY, probe.put()),
              ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace Vantorel::Core
