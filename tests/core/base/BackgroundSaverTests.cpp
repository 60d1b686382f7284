// The saver's order: one write at a time, the newest content of a file replacing what still
// waits, nothing lost at the end; a write held by a gate (a disk that does not answer) holds
// no caller.
#include "core/base/BackgroundSaver.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Vantorel::Core {
namespace {

using namespace std::chrono_literals;

// What the saver wrote, and a gate its writes wait at while the test holds it.
struct Disk {
    std::mutex lock;
    std::condition_variable changed;
    bool open = true;
    int entered = 0;
    std::vector<std::pair<std::wstring, std::string>> written;

    BackgroundSaver::Write Writer() {
        return [this](const std::wstring& file, const std::string& bytes) {
            std::unique_lock guard(lock);
            ++entered;
            changed.notify_all();
            changed.wait(guard, [this] { return open; });
            written.emplace_back(file, bytes);
        };
    }
    void Hold() {
        std::lock_guard guard(lock);
        open = false;
    }
    void Open() {
        std::lock_guard guard(lock);
        open = true;
        changed.notify_all();
    }
    // A safety net for a starved machine, never a measure: the write is already under way.
    bool WaitEntered(int count) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, 60s, [&] { return entered >= count; });
    }
};

TEST(BackgroundSaver, ASaveNeverWaitsForTheDiskAndTheNewestContentWins) {
    Disk disk;
    BackgroundSaver saver(disk.Writer());
    disk.Hold();
    saver.Save(L"a.cfg", "1");
    ASSERT_TRUE(disk.WaitEntered(1));
    // The first write hangs; every later save returns at once, and replaces what waits.
    saver.Save(L"a.cfg", "2");
    saver.Save(L"b.cfg", "x");
    saver.Save(L"a.cfg", "3");
    EXPECT_FALSE(saver.Flush(0ms));
    disk.Open();
    EXPECT_TRUE(saver.Flush(60s));
    const std::vector<std::pair<std::wstring, std::string>> expected{{L"a.cfg", "1"}, {L"a.cfg", "3"}, {L"b.cfg", "x"}};
    EXPECT_EQ(disk.written, expected);
}

TEST(BackgroundSaver, FlushWaitsForEverySaveAndSaysWhenItIsWaiting) {
    Disk disk;
    BackgroundSaver saver(disk.Writer());
    EXPECT_TRUE(saver.Flush(0ms)) << "nothing to wait for";
    EXPECT_FALSE(saver.Flushing());
    disk.Hold();
    saver.Save(L"a.cfg", "1");
    ASSERT_TRUE(disk.WaitEntered(1));
    std::thread opener([&] {
        // Opens the gate once the end waits for the write.
        while (!saver.Flushing()) std::this_thread::yield();
        disk.Open();
    });
    EXPECT_TRUE(saver.Flush(60s));
    opener.join();
    ASSERT_EQ(disk.written.size(), 1u);
    EXPECT_FALSE(saver.Flushing());
}

TEST(BackgroundSaver, AFailedWriteIsDroppedAndTheNextOnesGoOn) {
    std::vector<std::string> written;
    BackgroundSaver saver([&](const std::wstring&, const std::string& bytes) {
        if (bytes == "bad") throw std::runtime_error("disk full");
        written.push_back(bytes);
    });
    saver.Save(L"a.cfg", "bad");
    ASSERT_TRUE(saver.Flush(60s));
    saver.Save(L"a.cfg", "good");
    ASSERT_TRUE(saver.Flush(60s));
    EXPECT_EQ(written, std::vector<std::string>{"good"});
}

TEST(BackgroundSaver, AReplacedWriterTakesTheNextWrite) {
    std::vector<std::string> first, second;
    BackgroundSaver saver([&](const std::wstring&, const std::string& bytes) { first.push_back(bytes); });
    saver.Save(L"a.cfg", "1");
    ASSERT_TRUE(saver.Flush(60s));
    saver.SetWrite([&](const std::wstring&, const std::string& bytes) { second.push_back(bytes); });
    saver.Save(L"a.cfg", "2");
    ASSERT_TRUE(saver.Flush(60s));
    EXPECT_EQ(first, std::vector<std::string>{"1"});
    EXPECT_EQ(second, std::vector<std::string>{"2"});
}

}  // namespace
}  // namespace Vantorel::Core
