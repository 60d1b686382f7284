// Registry tree deletion on real keys and real registry links of the test prefix.
#include "core/registry/Reg.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Fixture::TempKey;

// A key elsewhere with a value and a sub-key of its own: what a planted link points to.
class LinkTarget {
public:
    LinkTarget() {
        key_.SetString({}, L"own", L"target value");
        key_.SetDword(L"inner", L"n", 7);
    }
    [[nodiscard]] const RegLoc& Loc() const { return key_.Loc(); }
    // Every part of it is still there as it was made.
    void ExpectIntact(const std::wstring& context) const {
        EXPECT_EQ(Reg::GetString(Loc(), L"own"), L"target value") << context;
        EXPECT_EQ(Reg::GetString(Loc().Child(L"inner"), L"n"), L"7") << context;
    }

private:
    TempKey key_;
};

TEST(RegTreeDeletion, DeletesTheWholeTreeAndNothingBeside) {
    TempKey root;
    root.SetString(L"Product\\A\\B\\C", L"v", L"x");
    root.SetDword(L"Product\\A", L"n", 1);
    root.SetString(L"Product\\D", L"", L"default");
    root.SetString(L"ProductTwo", L"keep", L"stays");
    const RegLoc product = root.Loc().Child(L"Product");

    EXPECT_EQ(Reg::DeleteTree(product), ERROR_SUCCESS);
    EXPECT_FALSE(product.Exists());
    EXPECT_EQ(Reg::GetString(root.Loc().Child(L"ProductTwo"), L"keep"), L"stays");
    // Nothing there is nothing to do.
    EXPECT_EQ(Reg::DeleteTree(product), ERROR_SUCCESS);
    EXPECT_EQ(Reg::DeleteTree(root.Loc().Child(L"Missing\\Deeper")), ERROR_SUCCESS);
}

TEST(RegTreeDeletion, RefusesHiveRootsAndTheirChildren) {
    const auto& sid = Reg::CurrentSid();
    ASSERT_TRUE(sid);
    for (const RegLoc& top : {RegLoc(RegHive::LocalMachine, L""), RegLoc(RegHive::LocalMachine, L"SOFTWARE"),
                              RegLoc(RegHive::Users, *sid), RegLoc(RegHive::Users, L"\\" + *sid + L"\\")}) {
        EXPECT_EQ(Reg::DeleteTree(top), ERROR_ACCESS_DENIED) << top.Display();
        EXPECT_TRUE(top.Path.empty() || top.Exists()) << top.Display();
    }
}

TEST(RegTreeDeletion, LinksGoAsLinksAndTheirTargetsStayIntact) {
    // Where the link sits in the tree that is deleted.
    const struct {
        const wchar_t* Link;    // below the tree's parent
        const wchar_t* Delete;  // below the tree's parent
    } cases[] = {
        {L"Product\\Link", L"Product"},           // a child of the tree
        {L"Product\\A\\B\\Link", L"Product"},     // deep inside it
        {L"Link", L"Link"},                       // the key deleted is itself a link
    };
    for (const auto& c : cases) {
        const LinkTarget target;
        TempKey root;
        root.SetString(L"Product\\A\\B", L"v", L"x");
        const RegLoc link = root.Loc().Child(c.Link);
        const Fixture::RegistryLink made(link, target.Loc());
        ASSERT_EQ(Reg::GetString(link, L"own"), L"target value");  // the link does lead there

        const RegLoc doomed = root.Loc().Child(c.Delete);
        EXPECT_EQ(Reg::DeleteTree(doomed), ERROR_SUCCESS) << doomed.Display();
        EXPECT_FALSE(doomed.Exists()) << doomed.Display();
        UniqueKey asItself;
        EXPECT_EQ(::RegOpenKeyExW(link.HiveKey(), link.Path.c_str(), REG_OPTION_OPEN_LINK, KEY_READ | KEY_WOW64_64KEY,
                                  asItself.put()),
                  ERROR_FILE_NOT_FOUND)
            << link.Display();
        target.ExpectIntact(doomed.Display());
    }
}

TEST(RegTreeDeletion, LinkBackToAnAncestorEndsNoWalkAndDeletesNoAncestor) {
    TempKey root;
    root.SetString(L"Product\\A", L"v", L"x");
    root.SetString({}, L"root", L"stays");
    const Fixture::RegistryLink loop(root.Loc().Child(L"Product\\A\\Loop"), root.Loc());
    EXPECT_EQ(Reg::DeleteTree(root.Loc().Child(L"Product")), ERROR_SUCCESS);
    EXPECT_FALSE(root.Loc().Child(L"Product").Exists());
    EXPECT_EQ(Reg::GetString(root.Loc(), L"root"), L"stays");
}

TEST(RegTreeDeletion, AKeyThatResistsKeepsItselfAndItsParentsOnly) {
    TempKey root;
    root.SetString(L"Product\\Stuck\\Inner", L"v", L"kept");
    root.SetString(L"Product\\Free\\Deeper", L"v", L"gone");
    root.SetString(L"Product\\Zed", L"v", L"gone");
    const RegLoc product = root.Loc().Child(L"Product");
    // Everyone may read it, nobody may delete it. SYSTEM owns it: Wine lets an owner delete
    // whatever the access list says.
    ASSERT_EQ(Fixture::SetKeySecurity(product.Child(L"Stuck"), L"O:SYD:P(A;;KR;;;WD)"), static_cast<DWORD>(ERROR_SUCCESS));

    EXPECT_EQ(Reg::DeleteTree(product), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Reg::GetString(product.Child(L"Stuck\\Inner"), L"v"), L"kept");
    EXPECT_FALSE(product.Child(L"Free").Exists());
    EXPECT_FALSE(product.Child(L"Zed").Exists());
    // The key stays for the throw-away prefix: Wine lets no administrator take over a key that
    // SYSTEM owns.
}

}  // namespace
}  // namespace Vantorel::Core
