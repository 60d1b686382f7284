#include "ui/pages/UninstallerChecks.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "ui/runtime/Worker.h"

namespace Vantorel::Ui::UninstallerChecks {
namespace {

struct Answer {
    std::weak_ptr<const Core::ProgramEntry> entry;  // tells a live entry from one freed at the same address
    bool missing;
};

// UI thread only; never destroyed (pages may ask while the program ends).
std::unordered_map<const Core::ProgramEntry*, Answer>& Answers() {
    static auto& answers = *new std::unordered_map<const Core::ProgramEntry*, Answer>;
    return answers;
}

// Past this many answers, those of entries no list holds any more are dropped.
constexpr size_t SweepFrom = 4096;

std::mutex probeLock;
std::function<bool(const Core::ProgramEntry&)> probeSeam;

}  // namespace

std::optional<bool> Known(const Core::ProgramEntry& entry) {
    const auto found = Answers().find(&entry);
    if (found == Answers().end()) return std::nullopt;
    const auto held = found->second.entry.lock();
    if (held.get() != &entry) return std::nullopt;
    return found->second.missing;
}

void Remember(const EntryPtr& entry, bool missing) {
    if (!entry) return;
    auto& answers = Answers();
    if (answers.size() >= SweepFrom) std::erase_if(answers, [](const auto& item) { return item.second.entry.expired(); });
    answers.insert_or_assign(entry.get(), Answer{entry, missing});
}

Task<bool> Check(EntryPtr entry) {
    if (const auto known = Known(*entry)) co_return *known;
    const bool missing = co_await Worker([&] { return Probe(*entry); });
    Remember(entry, missing);
    co_return missing;
}

bool Probe(const Core::ProgramEntry& entry) {
    std::function<bool(const Core::ProgramEntry&)> probe;
    {
        std::lock_guard guard(probeLock);
        probe = probeSeam;
    }
    try {
        return probe ? probe(entry) : entry.UninstallerMissing();
    } catch (...) {
        return true;
    }
}

void SetProbe(std::function<bool(const Core::ProgramEntry&)> probe) {
    std::lock_guard guard(probeLock);
    probeSeam = std::move(probe);
}

}  // namespace Vantorel::Ui::UninstallerChecks
