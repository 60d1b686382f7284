#include "tools/disk/DiskTreeBuilder.h"

#include "core/support/Cancel.h"
#include "core/support/Invariant.h"
#include "tools/disk/DiskScanner.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace Vantorel::Core {
namespace {

using Entry = DiskListing::Entry;

void AppendName(std::wstring& path, std::wstring_view name) {
    if (path.empty() || path.back() != L'\\') path.push_back(L'\\');
    path.append(name);
}

// The folder's pending count lives in its FolderCount until the folder is completed.
std::atomic_ref<int64_t> PendingOf(int64_t& folderCount) { return std::atomic_ref<int64_t>(folderCount); }

}  // namespace

DiskTreeBuilder::DiskTreeBuilder(DiskScanner& scanner, DiskLister& lister, std::stop_token token)
    : scanner_(scanner), lister_(lister), token_(std::move(token)), arena_(std::make_unique<DiskArena>()) {}

DiskTree DiskTreeBuilder::Build(std::wstring_view rootName, int64_t modified, unsigned parallelism) {
    const unsigned count = std::max(1u, parallelism);
    std::vector<std::unique_ptr<Worker>> workers;
    for (unsigned i = 0; i < count; ++i) {
        workers.push_back(std::make_unique<Worker>(*arena_));
        workers.back()->Listing.KeepLargestFiles(DiskScanner::MaxFileNodes);
    }

    auto* root = new (workers[0]->Cursor.Allocate<DiskNode>(1)) DiskNode();
    root->name_ = workers[0]->Cursor.Copy(rootName);
    root->nameLength_ = DiskNode::NameLength(rootName.size());
    root->modified_ = modified;
    root->flags_ = DiskNode::kDirectory;
    queue_.push_back({root, 0, std::wstring(rootName)});

    std::vector<std::thread> threads;
    for (unsigned i = 1; i < count; ++i) {
        try {
            threads.emplace_back([this, worker = workers[i].get()] { Work(*worker); });
        } catch (const std::system_error&) {
            break;  // fewer workers; the calling thread alone still finishes the scan
        }
    }
    Work(*workers[0]);
    for (auto& thread : threads) thread.join();
    if (failure_) std::rethrow_exception(failure_);
    return DiskTree(std::move(arena_), root);
}

void DiskTreeBuilder::Work(Worker& worker) {
    for (;;) {
        Branch branch;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [this] { return finished_ || failure_ || !queue_.empty(); });
            if (finished_ || failure_) return;
            branch = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            Walk(worker, std::move(branch));
        } catch (...) {
            worker.Stack.clear();
            Fail(std::current_exception());
        }
    }
}

void DiskTreeBuilder::Walk(Worker& worker, Branch branch) {
    worker.Path.assign(branch.Path);
    Visit(worker, branch.Node, branch.Depth);
    while (!worker.Stack.empty()) {
        const Pending next = worker.Stack.back();
        worker.Stack.pop_back();
        worker.Path.resize(next.ParentPathLength);
        AppendName(worker.Path, next.Node->Name());
        Visit(worker, next.Node, next.Depth);
    }
}

void DiskTreeBuilder::Visit(Worker& worker, DiskNode* folder, int depth) {
    // Checked once per folder: a stop ends every worker within one listing.
    if (token_.stop_requested() || failed_.load(std::memory_order_relaxed)) throw Cancelled();
    scanner_.folders_.Value.fetch_add(1, std::memory_order_relaxed);
    scanner_.currentPath_.store(std::make_shared<const std::wstring>(worker.Path), std::memory_order_release);

    DiskListing& listing = worker.Listing;
    const DiskListStatus status = lister_.List(worker.Path, listing);
    if (status != DiskListStatus::Complete) {
        folder->flags_ |= DiskNode::kOwnError;
        scanner_.unreadable_.Value.fetch_add(1, std::memory_order_relaxed);
        if (status == DiskListStatus::Failed) listing.Clear();
    }
    const size_t enter = MakeChildren(worker, folder);
    if (enter == 0) {
        Complete(worker, folder);
        return;
    }
    const auto children = folder->Children();
    PendingOf(folder->folderCount_).store(static_cast<int64_t>(enter), std::memory_order_relaxed);
    if (depth < DiskScanner::ParallelDepth && enter >= 2) {
        std::vector<Branch> branches;
        branches.reserve(enter);
        for (DiskNode* child : children) {
            if (!child->IsDirectory() || child->IsLink()) continue;
            std::wstring path = worker.Path;
            AppendName(path, child->Name());
            branches.push_back({child, depth + 1, std::move(path)});
        }
        // From here on other workers may complete this folder: it is not touched again.
        Submit(branches);
        return;
    }
    // Pushed last-first, so the branch is walked in listing order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->IsDirectory() && !(*it)->IsLink()) worker.Stack.push_back({*it, depth + 1, worker.Path.size()});
    }
}

size_t DiskTreeBuilder::MakeChildren(Worker& worker, DiskNode* folder) {
    const DiskListing& listing = worker.Listing;
    const auto& entries = listing.Entries();
    worker.Files.clear();
    size_t folders = 0;
    int64_t bytes = 0;
    for (uint32_t i = 0; i < entries.size(); ++i) {
        if (DiskListing::IsFolder(entries[i])) {
            ++folders;
        } else {
            worker.Files.push_back(i);
            bytes += DiskListing::FileSize(entries[i]);
        }
    }
    scanner_.files_.Value.fetch_add(static_cast<int64_t>(worker.Files.size() + listing.DroppedFiles()),
                                    std::memory_order_relaxed);
    scanner_.bytes_.Value.fetch_add(bytes + listing.DroppedBytes(), std::memory_order_relaxed);

    // A folder of 100,000 files keeps only its largest as nodes: the listing already held
    // only the largest few thousand; choose among them in the same order before making any
    // node, and sum the rest.
    size_t keptFiles = worker.Files.size();
    int64_t restBytes = listing.DroppedBytes();
    if (keptFiles > DiskScanner::MaxFileNodes) {
        keptFiles = DiskScanner::MaxFileNodes;
        const auto larger = [&](uint32_t a, uint32_t b) { return listing.Larger(entries[a], entries[b]); };
        std::nth_element(worker.Files.begin(), worker.Files.begin() + static_cast<ptrdiff_t>(keptFiles),
                         worker.Files.end(), larger);
        for (size_t i = keptFiles; i < worker.Files.size(); ++i) {
            restBytes += DiskListing::FileSize(entries[worker.Files[i]]);
        }
    }
    const size_t restFiles = worker.Files.size() - keptFiles + listing.DroppedFiles();
    const size_t count = folders + keptFiles + (restFiles > 0 ? 1 : 0);

    DiskArena::Cursor& cursor = worker.Cursor;
    DiskNode* nodes = count ? cursor.Allocate<DiskNode>(count) : nullptr;
    DiskNode** slots = count ? cursor.Allocate<DiskNode*>(count) : nullptr;
    // When every entry becomes a node, all names are copied in one piece; a capped folder
    // copies only the names it keeps.
    const wchar_t* names = restFiles == 0 ? cursor.Copy(listing.Names()) : nullptr;
    const auto stored = [&](const Entry& e) { return names ? names + e.NameStart : cursor.Copy(listing.Name(e)); };
    size_t made = 0;
    const auto make = [&](const wchar_t* name, size_t length, uint8_t flags, int64_t size, int64_t modified) {
        auto* node = new (nodes + made) DiskNode();
        node->name_ = name;
        node->nameLength_ = DiskNode::NameLength(length);
        node->parent_ = folder;
        node->size_ = size;
        node->modified_ = modified;
        node->flags_ = flags;
        slots[made++] = node;
        return node;
    };
    size_t enter = 0;
    for (const Entry& e : entries) {
        if (!DiskListing::IsFolder(e)) continue;
        const bool link = DiskListing::IsLink(e);
        make(stored(e), e.NameLength, static_cast<uint8_t>(DiskNode::kDirectory | (link ? DiskNode::kLink : 0)), 0,
             e.Modified);
        if (!link) ++enter;
    }
    for (size_t i = 0; i < keptFiles; ++i) {
        const Entry& e = entries[worker.Files[i]];
        make(stored(e), e.NameLength, DiskListing::IsLink(e) ? DiskNode::kLink : 0, DiskListing::FileSize(e),
             e.Modified);
    }
    if (restFiles > 0) {
        const std::wstring name = L"(" + Invariant::Integer(static_cast<int64_t>(restFiles)) + L" smaller files)";
        make(cursor.Copy(name), name.size(), DiskNode::kAggregate, restBytes, 0)->fileCount_ = static_cast<int64_t>(restFiles);
    }
    folder->children_ = slots;
    folder->childCount_ = static_cast<uint32_t>(count);
    return enter;
}

void DiskTreeBuilder::Complete(Worker& worker, DiskNode* folder) {
    for (;;) {
        int64_t size = 0, files = 0, folders = 0;
        bool errorBelow = false;
        for (const DiskNode* child : folder->Children()) {
            size += child->size_;
            if (child->IsDirectory()) {
                files += child->fileCount_;
                folders += child->folderCount_ + 1;
            } else {
                files += child->IsAggregate() ? child->fileCount_ : 1;
            }
            errorBelow = errorBelow || child->HasErrors();
        }
        folder->size_ = size;
        folder->fileCount_ = files;
        folder->folderCount_ = folders;
        if (errorBelow) folder->flags_ |= DiskNode::kErrorBelow;
        folder->SortChildren(worker.Order);

        DiskNode* parent = folder->parent_;
        if (!parent) {
            const std::lock_guard guard(lock_);
            finished_ = true;
            wake_.notify_all();
            return;
        }
        // The last sub-folder to finish completes its parent; acquire-release makes the
        // other branches' writes visible to whoever that is.
        if (PendingOf(parent->folderCount_).fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        folder = parent;
    }
}

void DiskTreeBuilder::Submit(std::vector<Branch>& branches) {
    {
        const std::lock_guard guard(lock_);
        for (auto& branch : branches) queue_.push_back(std::move(branch));
    }
    wake_.notify_all();
}

void DiskTreeBuilder::Fail(std::exception_ptr error) {
    failed_.store(true, std::memory_order_relaxed);
    const std::lock_guard guard(lock_);
    if (!failure_) failure_ = std::move(error);
    queue_.clear();
    wake_.notify_all();
}

}  // namespace Vantorel::Core
