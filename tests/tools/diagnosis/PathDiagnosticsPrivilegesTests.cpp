// The diagnosis's delete probe beside the force delete. The probe must see what a plain delete
// would see, so the privileges that open any entry for deletion whatever its access rules say
// (restore, take ownership, backup) may never be in the token it runs with: not after a force
// delete ran, nor while one runs on another thread. Wine enforces no file access rules, so the
// token each probe runs with is what is checked.
#include "tools/diagnosis/PathDiagnostics.h"

#include "core/files/Unlocker.h"
#include "core/files/UnlockerSystem.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <future>

namespace Vantorel::Core {
namespace {

using Fixture::TempFolder;

bool AnyDeletePrivilege() {
    return Fixture::PrivilegeEnabled(SE_RESTORE_NAME) || Fixture::PrivilegeEnabled(SE_TAKE_OWNERSHIP_NAME) ||
           Fixture::PrivilegeEnabled(SE_BACKUP_NAME);
}

// The real calls; each delete probe notes whether its token held one of those privileges.
class WatchedProbe final : public DiagnosisSystem {
public:
    int Probes = 0;
    int Privileged = 0;

    std::optional<std::wstring> CheckPath(const std::wstring& path) override { return real_.CheckPath(path); }
    Attributes ReadAttributes(const std::wstring& path) override { return real_.ReadAttributes(path); }
    uint32_t ProbeDelete(const std::wstring& path) override {
        ++Probes;
        if (AnyDeletePrivilege()) ++Privileged;
        return real_.ProbeDelete(path);
    }
    std::wstring ErrorMessage(uint32_t code) override { return real_.ErrorMessage(code); }
    std::wstring ReadOwner(const std::wstring& path) override { return real_.ReadOwner(path); }
    std::unique_ptr<Listing> List(const std::wstring& folder, Error& error) override { return real_.List(folder, error); }
    std::vector<LockerInfo> FindLockers(const std::vector<std::wstring>& files, std::vector<std::wstring>* errors,
                                        std::stop_token token) override {
        return real_.FindLockers(files, errors, std::move(token));
    }

private:
    DiagnosisSystem& real_ = PathDiagnostics::RealSystem();
};

// The real calls, except that the first removal waits until released: a force delete held in
// the middle of its work, telling whether its thread held the privileges there.
class HeldRemoval final : public RealUnlockerSystem {
public:
    std::future<bool> Reached() { return reached_.get_future(); }
    void Release() { release_.set_value(); }

    DWORD Remove(HANDLE entry) override {
        if (!waited_) {
            waited_ = true;
            reached_.set_value(Fixture::PrivilegeEnabled(SE_RESTORE_NAME));
            released_.wait();
        }
        return RealUnlockerSystem::Remove(entry);
    }

private:
    std::promise<bool> reached_;
    std::promise<void> release_;
    std::shared_future<void> released_ = release_.get_future().share();
    bool waited_ = false;
};

TEST(PathDiagnosticsPrivileges, TheDeleteProbeSeesWhatAPlainDeleteWouldSee) {
    TempFolder temp;
    const std::wstring tree = temp.MakeFolder(L"tree");
    temp.Write(L"tree\\a.txt");
    temp.Write(L"tree\\sub\\b.txt");
    ASSERT_EQ(Unlocker::Delete(temp.Write(L"first.txt"), DeleteOptions{}).Status, DeleteStatus::Deleted);
    WatchedProbe after;
    (void)PathDiagnostics::Scan(tree, {}, {}, 100, after);
    EXPECT_EQ(after.Probes, 4);
    EXPECT_EQ(after.Privileged, 0);

    HeldRemoval held;
    auto reached = held.Reached();
    const std::wstring second = temp.Write(L"second.txt");
    auto deleting = std::async(std::launch::async, [&] { return Unlocker::Delete(second, DeleteOptions{}, held).Status; });
    const bool deleterHeldThem = reached.get();
    WatchedProbe during;
    (void)PathDiagnostics::Scan(tree, {}, {}, 100, during);
    held.Release();
    EXPECT_EQ(deleting.get(), DeleteStatus::Deleted);
    EXPECT_TRUE(deleterHeldThem);  // the force delete still has what it needs
    EXPECT_EQ(during.Probes, 4);
    EXPECT_EQ(during.Privileged, 0);
    EXPECT_FALSE(AnyDeletePrivilege());
}

}  // namespace
}  // namespace Vantorel::Core
