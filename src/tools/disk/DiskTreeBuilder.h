#pragma once
// The scan's engine: lists folders through a DiskLister and builds the tree bottom-up.
//
// One bounded pool of workers (the calling thread is one of them) takes branches from one
// queue. No worker ever waits for another: a folder's sub-folders are scanned by whoever
// takes them, and the worker that finishes the last of them completes the folder (totals,
// order, error flag) and goes on upwards. Folders at depth 0 and 1 put their sub-folders on
// the queue; below that a worker walks its branch alone with an explicit stack, so no depth
// of nesting can exhaust a thread's stack.

#include "tools/disk/DiskArena.h"
#include "tools/disk/DiskLister.h"
#include "tools/disk/DiskTree.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

namespace Vantorel::Core {

class DiskScanner;

class DiskTreeBuilder {
public:
    DiskTreeBuilder(DiskScanner& scanner, DiskLister& lister, std::stop_token token);
    DiskTreeBuilder(const DiskTreeBuilder&) = delete;
    DiskTreeBuilder& operator=(const DiskTreeBuilder&) = delete;

    // The whole tree, or the first failure (Cancelled when stopped) with nothing kept.
    [[nodiscard]] DiskTree Build(std::wstring_view rootName, int64_t modified, unsigned parallelism);

private:
    // A folder waiting on the queue for any worker.
    struct Branch {
        DiskNode* Node;
        int Depth;
        std::wstring Path;
    };
    // A folder waiting on one worker's stack; its parent's path is a prefix of the worker's path.
    struct Pending {
        DiskNode* Node;
        int Depth;
        size_t ParentPathLength;
    };
    struct Worker {
        explicit Worker(DiskArena& arena) : Cursor(arena) {}
        DiskArena::Cursor Cursor;
        DiskListing Listing;
        std::vector<uint32_t> Files;  // positions of the listed files
        std::vector<Pending> Stack;
        std::vector<DiskNode::Keyed> Order;  // sorting space
        std::wstring Path;
    };

    void Work(Worker& worker);
    void Walk(Worker& worker, Branch branch);
    // Lists the folder whose path the worker holds, makes its children and hands on the
    // sub-folders to enter; completes the folder at once when there are none.
    void Visit(Worker& worker, DiskNode* folder, int depth);
    // Makes the nodes of the worker's listing (the largest files only, past the cap, and an
    // aggregate for the rest) and adds them to the counters; the number of sub-folders to enter.
    size_t MakeChildren(Worker& worker, DiskNode* folder);
    void Complete(Worker& worker, DiskNode* folder);
    void Submit(std::vector<Branch>& branches);
    void Fail(std::exception_ptr error);

    DiskScanner& scanner_;
    DiskLister& lister_;
    std::stop_token token_;
    std::unique_ptr<DiskArena> arena_;

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Branch> queue_;
    bool finished_ = false;
    std::exception_ptr failure_;
    std::atomic<bool> failed_{false};
};

}  // namespace Vantorel::Core
