#pragma once
// Saves files off the calling thread, for a caller that must never wait on a disk (the UI
// thread saving the settings at every click, with settings.cfg perhaps on a network share or
// a slow stick). Save hands over the file's new content and returns at once; a thread of the
// saver's own writes, one file at a time. A save for a file that is still waiting replaces
// what waits: the newest content always reaches the file and no older one overwrites it.
// Flush waits for everything handed over (the program's end).
//
//   static auto& saver = *new BackgroundSaver([](const std::wstring& file, const std::string& bytes) { ... });
//   saver.Save(path, Text());
//
// Any thread. A write that throws is dropped (the content stays in memory, as with a failed
// write).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Vantorel::Core {

class BackgroundSaver {
public:
    using Write = std::function<void(const std::wstring& file, const std::string& bytes)>;

    explicit BackgroundSaver(Write write) : write_(std::move(write)) {}
    // Waits for the writing thread: a saver that goes away takes nothing half done with it.
    ~BackgroundSaver();
    BackgroundSaver(const BackgroundSaver&) = delete;
    BackgroundSaver& operator=(const BackgroundSaver&) = delete;

    void Save(std::wstring file, std::string bytes);
    // True once everything handed over is written; false when `limit` passed first.
    bool Flush(std::chrono::milliseconds limit);
    // Someone waits in Flush (tests hold a write until the end waits for it).
    [[nodiscard]] bool Flushing() const;
    // What writes; tests hold it. Taken for each write, so a write under way keeps the old one.
    void SetWrite(Write write);

private:
    void Run();
    [[nodiscard]] bool Idle() const { return !writing_ && waiting_.empty(); }

    mutable std::mutex lock_;
    std::condition_variable changed_;
    Write write_;
    std::vector<std::pair<std::wstring, std::string>> waiting_;  // in the order first handed over
    bool writing_ = false;  // the thread runs
    int flushing_ = 0;
};

}  // namespace Vantorel::Core
