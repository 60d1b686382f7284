#include "core/uninstall/InstallFolderFiles.h"

#include "core/support/Text.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Owner = InstallFolderFiles::Owner;

const char* NameOf(Owner owner) {
    switch (owner) {
        case Owner::Program: return "Program";
        case Owner::Maker: return "Maker";
        case Owner::Staying: return "Staying";
        case Owner::Other: return "Other";
        case Owner::Unnamed: return "Unnamed";
        case Owner::Unknown: return "Unknown";
    }
    return "?";
}

// The programs of the tables below: short, generic and plain names, each by a maker.
struct Program {
    const wchar_t* name;
    const wchar_t* publisher;
};
constexpr Program kTwoLetters{L"QV 2.4 (x64)", L"Fabrikam Software, Inc."};
constexpr Program kGeneric{L"Sync Manager", L"Fabrikam, Ltd."};
constexpr Program kPlain{L"Contoso Notes 7.1", L"Contoso Ltd."};

TEST(InstallFolderFiles, FoldersNamedAfterTheProgram) {
    const struct {
        Program program;
        const wchar_t* folder;
        bool named;
    } cases[] = {
        // Its whole name, with or without its version, however short or generic.
        {kTwoLetters, L"QV", true},
        {kTwoLetters, L"qv", true},
        {kTwoLetters, L"QV 2.4", true},
        {kGeneric, L"Sync Manager", true},
        {kGeneric, L"SyncManager", true},
        {kPlain, L"Contoso Notes", true},
        // A word that tells it apart is enough; its whole name is needed where it has none.
        {kPlain, L"Contoso", true},
        {kPlain, L"Old Contoso Stuff", true},
        {kTwoLetters, L"QV Tools", false},
        {kTwoLetters, L"QVX", false},
        {kGeneric, L"Sync", false},
        {kGeneric, L"Manager", false},
        {kGeneric, L"Sync Manager Pro", false},
        // The maker's folder is the maker's.
        {kTwoLetters, L"Fabrikam", false},
        {kGeneric, L"Fabrikam", false},
        {kPlain, L"Tools", false},
        {kPlain, L"", false},
    };
    for (const auto& c : cases) {
        const InstallFolderFiles files(c.program.name, {}, c.program.publisher, nullptr, {});
        EXPECT_EQ(files.NamesFolder(c.folder), c.named) << Text::ToUtf8(std::wstring(c.program.name) + L": " + c.folder);
    }
}

TEST(InstallFolderFiles, WhoseEachFileIs) {
    const KeySet staying{L"qvsync", L"putty", L"launcher"};  // none of them by the programs' makers
    const struct {
        Program program;
        const wchar_t* file;
        bool started;  // by the program's registration
        Owner owner;
    } cases[] = {
        // Named after the program: its whole name begins the file's, or a word that tells it apart.
        {kTwoLetters, L"QV.exe", false, Owner::Program},
        {kTwoLetters, L"QV_Tray.exe", false, Owner::Program},
        {kTwoLetters, L"qv-svc.exe", false, Owner::Program},
        {kTwoLetters, L"qv24.dll", false, Owner::Program},
        {kGeneric, L"SyncManager.exe", false, Owner::Program},
        {kGeneric, L"SyncManagerService.exe", false, Owner::Program},
        {kGeneric, L"syncmanager64.exe", false, Owner::Program},
        // Its whole name begins another word: any followed by a lower-case letter, and a short
        // one before a capital unless written as the program writes it ("PsExec" is not PS's).
        {kTwoLetters, L"QVService.exe", false, Owner::Program},
        {kTwoLetters, L"qvsvc.exe", false, Owner::Other},
        {kTwoLetters, L"QVault.exe", false, Owner::Other},
        {kTwoLetters, L"QvScan.exe", false, Owner::Other},
        {kGeneric, L"SyncManagerial.exe", false, Owner::Other},
        {kPlain, L"ContosoNotesHost.exe", false, Owner::Program},
        {kPlain, L"contoso.exe", false, Owner::Program},
        // What the registration starts, whatever its name.
        {kTwoLetters, L"putty.exe", true, Owner::Program},
        {kGeneric, L"x.exe", true, Owner::Program},
        // The maker's family.
        {kTwoLetters, L"FabrikamUpdate.exe", false, Owner::Maker},
        {kGeneric, L"fabrikam_crash.exe", false, Owner::Maker},
        // A program that stays, though its name begins with the removed program's.
        {kTwoLetters, L"QVSync.exe", false, Owner::Staying},
        {kTwoLetters, L"QVSync.ini", false, Owner::Staying},
        {kPlain, L"PuTTY.exe", false, Owner::Staying},
        // Named after something else.
        {kTwoLetters, L"keepass.exe", false, Owner::Other},
        {kTwoLetters, L"XQV.exe", false, Owner::Other},
        {kGeneric, L"GameSyncManagerX.exe", false, Owner::Other},
        // Named after nothing: too short, or by generic words alone (a staying program's
        // generic name too).
        {kPlain, L"Notes.exe", false, Owner::Unnamed},
        {kPlain, L"xx.exe", false, Owner::Unnamed},
        {kTwoLetters, L"q.exe", false, Owner::Unnamed},
        {kGeneric, L"Sync.exe", false, Owner::Unnamed},
        {kPlain, L"launcher.exe", false, Owner::Unnamed},
        {kPlain, L"update64.exe", false, Owner::Unnamed},
        // Uninstallers and files that are no executables tell nothing.
        {kPlain, L"unins000.exe", false, Owner::Unknown},
        {kPlain, L"keepass.dll", false, Owner::Unknown},
        {kPlain, L"readme.txt", false, Owner::Unknown},
    };
    for (const auto& c : cases) {
        const InstallFolderFiles files(c.program.name, {}, c.program.publisher, &staying, {});
        EXPECT_STREQ(NameOf(files.OwnerOf(c.file, c.started)), NameOf(c.owner))
            << Text::ToUtf8(std::wstring(c.program.name) + L": " + c.file);
    }
}

// While another program of the maker stays, what is named after the maker may be that program's.
TEST(InstallFolderFiles, TheMakersExecutablesWhileAnotherProgramOfTheMakerStays) {
    const struct {
        const char* row;
        KeySet stayingNames, stayingMakers;
        Owner owner;
    } cases[] = {
        {"no other program", {}, {}, Owner::Maker},
        {"another maker's", {L"contosomail"}, {L"contoso"}, Owner::Maker},
        {"by its publisher", {L"northwindmail"}, {L"fabrikam"}, Owner::Other},
        {"by the folder it lies in", {L"mail"}, {L"fabrikamlabs"}, Owner::Other},
        {"by its name", {L"fabrikammail"}, {}, Owner::Other},
    };
    for (const auto& c : cases) {
        const InstallFolderFiles files(kTwoLetters.name, {}, kTwoLetters.publisher, &c.stayingNames, c.stayingMakers);
        EXPECT_STREQ(NameOf(files.OwnerOf(L"FabrikamSyncClient.exe", false)), NameOf(c.owner)) << c.row;
        // The program's own files stay its own.
        EXPECT_EQ(files.OwnerOf(L"QVService.exe", false), Owner::Program) << c.row;
    }
}

TEST(InstallFolderFiles, FurtherNamesAndOneLetterNames) {
    const InstallFolderFiles withExtra(L"QV", {L"Contoso Sync"}, L"", nullptr, {});
    EXPECT_TRUE(withExtra.NamesFolder(L"Contoso Sync"));
    EXPECT_EQ(withExtra.OwnerOf(L"ContosoSyncAgent.exe", false), Owner::Program);
    // A name of one letter begins too many names: only the file of exactly that name is its own.
    const InstallFolderFiles oneLetter(L"R 4.3.1", {}, L"", nullptr, {});
    EXPECT_TRUE(oneLetter.NamesFolder(L"R"));
    EXPECT_TRUE(oneLetter.NamesFolder(L"R-4.3.1"));
    EXPECT_EQ(oneLetter.OwnerOf(L"R.exe", false), Owner::Program);
    EXPECT_EQ(oneLetter.OwnerOf(L"rufus.exe", false), Owner::Other);
    EXPECT_EQ(oneLetter.OwnerOf(L"Rscript.exe", false), Owner::Other);
}

}  // namespace
}  // namespace Vantorel::Core
