// Registry backups of trees that hold real registry links (the kind Windows itself keeps, such
// as CurrentControlSet): a link is recorded as what it is and never followed, whether it leads
// back up the saved tree or into another one, and the tree is saved at most 40 levels deep.
#include "core/backups/BackupSession.h"
#include "core/backups/BackupStore.h"
#include "core/backups/RegFile.h"
#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vantorel::Core {
namespace {

using Fixture::RegistryLink;
using Fixture::TempKey;

std::wstring Block(const RegLoc& key) { return L"[HKEY_LOCAL_MACHINE\\" + key.Path + L"]\r\n"; }

// What a restore would import: the session's text read back the way a restore reads it.
RegFile::Document Parsed(const BackupSession& session) {
    RegFile::Document document;
    EXPECT_EQ(RegFile::Parse("\xFF\xFE" + Text::ToUtf16Le(session.Reg()), document), std::nullopt);
    return document;
}

size_t Count(std::wstring_view text, std::wstring_view part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::wstring_view::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::wstring LinkLine(const RegLoc& link, const RegLoc& target) {
    return L"! RegistryLink: " + link.Display() + L" -> " + target.Display() + L" (";
}

TEST(BackupSessionLinks, ALinkToItsOwnParentIsRecordedOnceAndTheSaveEnds) {
    TempKey tree;
    tree.SetString(L"", L"top", L"1");
    tree.SetString(L"a", L"inner", L"2");
    const RegLoc loop = tree.Loc().Child(L"a\\loop");
    const RegistryLink link(loop, tree.Loc());
    ASSERT_EQ(Reg::GetString(loop.Child(L"a"), L"inner"), L"2");  // followed, it leads back up

    BackupSession session(L"Link loop");
    EXPECT_TRUE(session.SaveKey(tree.Loc()));
    const std::wstring& reg = session.Reg();
    EXPECT_EQ(Count(reg, Block(tree.Loc())), 1u) << Text::ToUtf8(reg);
    EXPECT_EQ(Count(reg, Block(tree.Loc().Child(L"a"))), 1u);
    EXPECT_EQ(Count(reg, L"\"inner\"=\"2\""), 1u);
    EXPECT_EQ(reg.find(L"\\loop]"), std::wstring::npos);
    EXPECT_EQ(Count(reg, L"; registry link not followed: " + loop.Display() + L" -> " + tree.Loc().Display()), 1u);
    EXPECT_EQ(Parsed(session).Keys.size(), 2u);
    EXPECT_EQ(Count(session.Info().Text(), LinkLine(loop, tree.Loc())), 1u) << Text::ToUtf8(session.Info().Text());
    Fixture::RemoveTree(session.Folder());
}

TEST(BackupSessionLinks, ALinkIntoAnotherTreeBringsNothingOfThatTree) {
    TempKey foreign;
    foreign.SetString(L"", L"secret", L"foreign value");
    foreign.SetDword(L"inner", L"n", 7);
    TempKey tree;
    tree.SetString(L"Settings", L"v", L"own value");
    const RegLoc shared = tree.Loc().Child(L"Settings\\Shared");
    const RegistryLink link(shared, foreign.Loc());

    BackupSession session(L"Link elsewhere");
    EXPECT_TRUE(session.SaveKey(tree.Loc()));
    const std::wstring& reg = session.Reg();
    EXPECT_NE(reg.find(L"\"v\"=\"own value\""), std::wstring::npos) << Text::ToUtf8(reg);
    EXPECT_EQ(reg.find(L"foreign value"), std::wstring::npos) << Text::ToUtf8(reg);
    EXPECT_EQ(reg.find(L"\"n\"=dword:00000007"), std::wstring::npos);
    for (const auto& key : Parsed(session).Keys) EXPECT_FALSE(RegLoc(RegHive::LocalMachine, key.Path).IsSameOrUnder(shared));
    EXPECT_NE(session.Info().Text().find(LinkLine(shared, foreign.Loc())), std::wstring::npos);
    Fixture::RemoveTree(session.Folder());
}

TEST(BackupSessionLinks, TheSavedKeyItselfALinkWritesNoBlock) {
    TempKey foreign;
    foreign.SetString(L"", L"secret", L"foreign value");
    TempKey parent;
    const RegLoc at = parent.Loc().Child(L"Linked");
    const RegistryLink link(at, foreign.Loc());

    BackupSession session(L"Link itself");
    EXPECT_TRUE(session.SaveKey(at));
    EXPECT_EQ(session.Reg().find(L"foreign value"), std::wstring::npos) << Text::ToUtf8(session.Reg());
    EXPECT_TRUE(Parsed(session).Keys.empty());
    EXPECT_NE(session.Info().Text().find(LinkLine(at, foreign.Loc())), std::wstring::npos);
    Fixture::RemoveTree(session.Folder());
}

// A plain key may hold a value named and typed as a link's: it is saved as the key it is.
TEST(BackupSessionLinks, APlainKeyWithALinkLikeValueIsSavedWhole) {
    TempKey tree;
    const std::wstring target = L"\\REGISTRY\\MACHINE\\SOFTWARE\\Elsewhere";
    tree.SetRaw(L"plain", L"SymbolicLinkValue", REG_LINK, target.data(), static_cast<DWORD>(target.size() * sizeof(wchar_t)));
    tree.SetDword(L"plain\\child", L"kept", 5);

    BackupSession session(L"Link-like value");
    EXPECT_TRUE(session.SaveKey(tree.Loc()));
    EXPECT_NE(session.Reg().find(Block(tree.Loc().Child(L"plain")) + L"\"SymbolicLinkValue\"=hex(6):"), std::wstring::npos)
        << Text::ToUtf8(session.Reg());
    EXPECT_NE(session.Reg().find(Block(tree.Loc().Child(L"plain\\child")) + L"\"kept\"=dword:00000005"), std::wstring::npos);
    EXPECT_EQ(session.Info().Text().find(L"RegistryLink"), std::wstring::npos);
    Fixture::RemoveTree(session.Folder());
}

// A chain 45 levels below the saved key: levels 0 to 40 are saved, the rest is named in a
// comment, and the save reports the tree incomplete so that no caller deletes it.
TEST(BackupSessionExport, TreesAreSavedFortyLevelsDeepAndNoDeeper) {
    TempKey tree;
    std::wstring path;
    for (int level = 1; level <= 45; ++level) path += (level > 1 ? L"\\" : L"") + Invariant::Integer(level);
    tree.SetDword(path, L"deepest", 45);

    BackupSession session(L"Deep");
    EXPECT_FALSE(session.SaveKey(tree.Loc()));
    const auto keys = Parsed(session).Keys;
    ASSERT_EQ(keys.size(), 41u);
    EXPECT_TRUE(keys.back().Path.ends_with(L"\\39\\40")) << Text::ToUtf8(keys.back().Path);
    const std::wstring level41 = tree.Loc().Child(path.substr(0, path.find(L"\\42"))).Display();
    EXPECT_NE(session.Reg().find(L"; not saved, more than 40 levels below the saved key: " + level41 + L"\r\n"),
              std::wstring::npos)
        << Text::ToUtf8(session.Reg());
    EXPECT_EQ(session.Reg().find(L"deepest"), std::wstring::npos);
    Fixture::RemoveTree(session.Folder());
}

// Saved, deleted as the engines delete (the link as a link), put back by `reg import`: the tree
// comes back, the link's target was never touched, and no plain key stands where the link was.
TEST(BackupSessionLinks, ARestoreBringsTheTreeBackAndLeavesTheLinkOut) {
    TempKey foreign;
    foreign.SetString(L"", L"secret", L"foreign value");
    TempKey tree;
    tree.SetString(L"Settings", L"v", L"own value");
    const RegLoc shared = tree.Loc().Child(L"Settings\\Shared");
    const RegistryLink link(shared, foreign.Loc());

    std::wstring folder;
    {
        BackupSession session(L"Link restore");
        ASSERT_TRUE(session.SaveKey(tree.Loc()));
        session.Commit();
        folder = session.Folder();
    }
    ASSERT_EQ(Reg::DeleteTree(tree.Loc()), ERROR_SUCCESS);
    ASSERT_TRUE(tree.Loc().Gone());
    const auto list = BackupStore::List();
    const auto backup = std::find_if(list.begin(), list.end(), [&](const BackupInfo& b) { return b.Folder == folder; });
    ASSERT_NE(backup, list.end());
    EXPECT_EQ(backup->ItemCount, 0);  // the link line names what the backup does not hold
    EXPECT_EQ(BackupStore::Restore(*backup), std::nullopt);
    EXPECT_EQ(Reg::GetString(tree.Loc().Child(L"Settings"), L"v"), L"own value");
    EXPECT_TRUE(shared.Gone());
    EXPECT_EQ(Reg::GetString(foreign.Loc(), L"secret"), L"foreign value");
    Fixture::RemoveTree(folder);
}

}  // namespace
}  // namespace Vantorel::Core
