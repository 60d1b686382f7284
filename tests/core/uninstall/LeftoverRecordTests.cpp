// The leftover record, the scan target made from an inventory row, and the final filter.
#include "core/uninstall/Leftover.h"
#include "core/uninstall/LeftoverScanner.h"
#include "core/uninstall/ScanTarget.h"

#include "core/support/Text.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

Leftover Item(LeftoverKind kind, std::wstring path, bool certain = true) {
    Leftover item;
    item.Kind = kind;
    item.Certain = item.Selected = certain;
    if (kind == LeftoverKind::RegistryKey || kind == LeftoverKind::RegistryValue) item.Key = RegLoc(RegHive::LocalMachine, path);
    else if (kind == LeftoverKind::Service) item.ServiceName = path;
    else if (kind == LeftoverKind::Task) item.TaskPath = path;
    else item.Path = path;
    return item;
}

Leftover Value(std::wstring key, std::wstring name, bool certain = true) {
    Leftover item = Item(LeftoverKind::RegistryValue, std::move(key), certain);
    item.ValueName = std::move(name);
    return item;
}

TEST(LeftoverRecord, DisplayAndIdentityOfEveryKind) {
    const Leftover key = Item(LeftoverKind::RegistryKey, L"SOFTWARE\\Vendor");
    EXPECT_EQ(key.Display(), L"HKLM\\SOFTWARE\\Vendor");
    EXPECT_EQ(key.Identity(), L"RegistryKey|HKLM\\SOFTWARE\\Vendor|");

    const Leftover named = Value(L"SOFTWARE\\Vendor", L"Path");
    EXPECT_EQ(named.Display(), L"HKLM\\SOFTWARE\\Vendor  \u2192  Path");
    EXPECT_EQ(named.Identity(), L"RegistryValue|HKLM\\SOFTWARE\\Vendor|Path");
    const Leftover unnamed = Value(L"SOFTWARE\\Vendor", L"");
    EXPECT_EQ(unnamed.Display(), L"HKLM\\SOFTWARE\\Vendor  \u2192  (Default)");
    EXPECT_EQ(unnamed.Identity(), L"RegistryValue|HKLM\\SOFTWARE\\Vendor|");

    Leftover service = Item(LeftoverKind::Service, L"FooSvc");
    EXPECT_EQ(service.Display(), L"FooSvc");
    service.Path = L"C:\\Foo\\svc.exe";
    EXPECT_EQ(service.Display(), L"FooSvc  (C:\\Foo\\svc.exe)");
    EXPECT_EQ(service.Identity(), L"Service|FooSvc");

    EXPECT_EQ(Item(LeftoverKind::Task, L"\\Foo\\Update").Display(), L"\\Foo\\Update");
    EXPECT_EQ(Item(LeftoverKind::Task, L"\\Foo\\Update").Identity(), L"Task|\\Foo\\Update");
    EXPECT_EQ(Item(LeftoverKind::Folder, L"C:\\Foo").Identity(), L"Folder|C:\\Foo");
    EXPECT_EQ(Item(LeftoverKind::File, L"C:\\Foo\\a.lnk").Display(), L"C:\\Foo\\a.lnk");
    EXPECT_TRUE(key.IsRegistry());
    EXPECT_TRUE(named.IsRegistry());
    EXPECT_FALSE(service.IsRegistry());
}

TEST(LeftoverRecord, EveryReasonIsAKeyOfTheTextTable) {
    EXPECT_EQ(LeftoverReason::All.size(), 32u);
    for (const wchar_t* reason : LeftoverReason::All) EXPECT_FALSE(Text::IsBlank(reason));
}

TEST(LeftoverRecord, TargetFromAnInventoryRow) {
    const Fixture::TempFolder folder;
    auto entry = std::make_shared<ProgramEntry>();
    entry->DisplayName = L"Acme Zip";
    entry->Publisher = L"Acme Inc.";
    entry->InstallLocation = folder.Path();
    entry->ProductCode = L"{6A1D2C3B-4E5F-4A7B-8C9D-0E1F2A3B4C5D}";

    const ScanTarget plain = ScanTarget::FromEntry(entry);
    EXPECT_EQ(plain.Name, L"Acme Zip");
    EXPECT_EQ(plain.Publisher, L"Acme Inc.");
    EXPECT_EQ(plain.Entry, entry);
    EXPECT_TRUE(plain.ProductCode.empty());  // not an Installer row
    ASSERT_EQ(plain.InstallDirs.size(), 1u);
    EXPECT_TRUE(Text::IEquals(plain.InstallDirs[0], folder.Path()));

    entry->IsMsi = true;
    EXPECT_EQ(ScanTarget::FromEntry(entry).ProductCode, entry->ProductCode);
}

TEST(LeftoverRecord, SignatureStepRunsOnlyForABundleRow) {
    auto entry = std::make_shared<ProgramEntry>();
    entry->DisplayName = L"Toolbar";
    int calls = 0;
    const ScanTarget::SignatureStep step = [&](const BundleSignature&, ScanTarget& target) {
        ++calls;
        target.PathMarkers.push_back(L"\\Toolbar\\");
        target.RemoveDriverFiles = true;
    };
    EXPECT_TRUE(ScanTarget::FromEntry(entry, step).PathMarkers.empty());
    EXPECT_EQ(calls, 0);
    // Any signature object will do: the step alone reads it.
    entry->Bundle = reinterpret_cast<const BundleSignature*>(entry.get());
    const ScanTarget bundled = ScanTarget::FromEntry(entry, step);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bundled.PathMarkers, std::vector<std::wstring>{L"\\Toolbar\\"});
    EXPECT_TRUE(bundled.RemoveDriverFiles);
    EXPECT_TRUE(ScanTarget::FromEntry(entry).PathMarkers.empty());
    EXPECT_TRUE(ScanTarget::FromEntry(nullptr).Name.empty());
}

std::vector<std::wstring> Shown(const std::vector<Leftover>& items) {
    std::vector<std::wstring> shown;
    for (const auto& item : items) shown.push_back(std::wstring(LeftoverKindName(item.Kind)) + L" " + item.Display());
    return shown;
}

TEST(LeftoverFinish, ParentsHideTheirChildrenUnlessTheChildIsTickedAndTheParentNot) {
    std::vector<Leftover> found{
        Item(LeftoverKind::File, L"C:\\Apps\\Foo\\foo.exe"),
        Value(L"SOFTWARE\\Vendor\\Product", L"Path"),
        Item(LeftoverKind::RegistryKey, L"SOFTWARE\\Vendor\\Product"),
        Item(LeftoverKind::RegistryKey, L"SOFTWARE\\Vendor\\Product\\Settings"),
        Item(LeftoverKind::Folder, L"C:\\Apps\\Foo"),
        // An unticked key keeps a ticked value inside it in the list.
        Item(LeftoverKind::RegistryKey, L"SOFTWARE\\Similar", false),
        Value(L"SOFTWARE\\Similar\\Run", L"Foo"),
        // An unticked folder hides an unticked one inside it.
        Item(LeftoverKind::Folder, L"C:\\Data\\Foo", false),
        Item(LeftoverKind::Folder, L"C:\\Data\\Foo\\Cache", false),
        // A neighbour whose name begins like the parent's is no child.
        Item(LeftoverKind::Folder, L"C:\\Apps\\Foobar"),
        Item(LeftoverKind::Service, L"FooSvc"),
        Item(LeftoverKind::Task, L"\\Foo"),
        Item(LeftoverKind::RegistryKey, L"SYSTEM\\CurrentControlSet\\Services"),
    };
    found[10].Key = RegLoc(RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services\\FooSvc");
    EXPECT_EQ(Shown(LeftoverScanner::Finish(std::move(found))),
              (std::vector<std::wstring>{
                  L"Service FooSvc", L"Task \\Foo", L"RegistryKey HKLM\\SOFTWARE\\Similar",
                  L"RegistryKey HKLM\\SOFTWARE\\Vendor\\Product", L"RegistryKey HKLM\\SYSTEM\\CurrentControlSet\\Services",
                  L"RegistryValue HKLM\\SOFTWARE\\Similar\\Run  \u2192  Foo", L"Folder C:\\Apps\\Foo",
                  L"Folder C:\\Apps\\Foobar", L"Folder C:\\Data\\Foo"}));
}

TEST(LeftoverFinish, OrderIsKindThenDisplayIgnoringCase) {
    std::vector<Leftover> found{Item(LeftoverKind::Folder, L"C:\\b"), Item(LeftoverKind::Folder, L"C:\\A"),
                                Item(LeftoverKind::File, L"C:\\a.lnk"), Item(LeftoverKind::Task, L"\\z")};
    EXPECT_EQ(Shown(LeftoverScanner::Finish(std::move(found))),
              (std::vector<std::wstring>{L"Task \\z", L"Folder C:\\A", L"Folder C:\\b", L"File C:\\a.lnk"}));
    EXPECT_TRUE(LeftoverScanner::Finish({}).empty());
}

}  // namespace
}  // namespace Vantorel::Core
