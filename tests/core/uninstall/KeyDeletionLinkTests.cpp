// Every engine path that deletes a registry key tree, given a tree that holds a registry link
// to a key elsewhere: the tree goes, the link's target stays as it was.
#include "core/uninstall/ServiceRemoval.h"
#include "core/registry/Reg.h"
#include "core/uninstall/Cleaner.h"
#include "core/uninstall/UninstallRunner.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace Vantorel::Core {
namespace {

using Fixture::TempKey;

TEST(KeyDeletionWithLinks, TheLinksTargetOutsideTheTreeStaysIntact) {
    const RegLoc uninstall(RegHive::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
    const RegLoc services(RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services");
    const std::wstring service = Fixture::UniqueName(L"VantorelLinked");
    const struct {
        const wchar_t* Who;
        RegLoc Tree;
        std::function<std::optional<std::wstring>(const RegLoc&)> Delete;
    } cases[] = {
        {L"leftover key", RegLoc(RegHive::LocalMachine, L"SOFTWARE\\VantorelTests").Child(Fixture::UniqueName(L"Leftover")),
         [](const RegLoc& key) { return Cleaner::DeleteKey(key); }},
        // A service the manager does not know: only its key is left to delete.
        {L"service key", services.Child(service),
         [&](const RegLoc& key) { return ServiceRemoval::Remove(service, key); }},
        {L"uninstall entry", uninstall.Child(Fixture::UniqueName(L"VantorelLinked")),
         [](const RegLoc& key) {
             ProgramEntry entry;
             entry.DisplayName = L"Linked";
             entry.KeyName = key.Leaf();
             entry.Location = key;
             return UninstallRunner::RemoveEntry(entry);
         }},
    };
    for (const auto& c : cases) {
        TempKey target;
        target.SetString({}, L"own", L"target value");
        target.SetDword(L"inner", L"n", 7);
        TempKey tree(c.Tree);
        tree.SetString(L"Settings", L"v", L"x");
        const Fixture::RegistryLink link(c.Tree.Child(L"Settings\\Shared"), target.Loc());
        ASSERT_EQ(Reg::GetString(c.Tree.Child(L"Settings\\Shared"), L"own"), L"target value") << c.Who;

        EXPECT_EQ(c.Delete(c.Tree), std::nullopt) << c.Who;
        EXPECT_FALSE(c.Tree.Exists()) << c.Who;
        EXPECT_EQ(Reg::GetString(target.Loc(), L"own"), L"target value") << c.Who;
        EXPECT_EQ(Reg::GetString(target.Loc().Child(L"inner"), L"n"), L"7") << c.Who;
    }
}

TEST(KeyDeletionWithLinks, ALinkWhoseTargetIsGoneCountsAsRemovedOnlyOnceItIsGone) {
    // A link left behind to a key removed before it: opened the ordinary way it is "not found",
    // yet it stays in its parent.
    TempKey parent;
    const RegLoc at = parent.Loc().Child(L"Dangling");
    const Fixture::RegistryLink link(at, RegLoc(RegHive::LocalMachine, L"SOFTWARE\\VantorelTests\\" + Fixture::UniqueName(L"Removed")));
    const auto linkStays = [&] {
        UniqueKey key;
        return ::RegOpenKeyExW(at.HiveKey(), at.Path.c_str(), REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE | KEY_WOW64_64KEY,
                               key.put()) == ERROR_SUCCESS;
    };
    ASSERT_TRUE(linkStays());
    ASSERT_FALSE(at.Exists());

    Leftover item;
    item.Kind = LeftoverKind::RegistryKey;
    item.Key = at;
    item.Certain = item.Selected = true;
    const CleanReport report = Cleaner::Execute({item}, L"Dangling link", false, false, nullptr);
    EXPECT_EQ(report.Errors, std::vector<std::wstring>{});
    EXPECT_EQ(report.Removed, 1);
    EXPECT_FALSE(linkStays());
}

}  // namespace
}  // namespace Vantorel::Core
