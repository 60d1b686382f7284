#pragma once
// Whether an installed program's uninstaller is missing, answered off the UI thread: the test
// reads the file system, and the uninstaller may sit on a network drive that stops answering,
// so no page asks ProgramEntry::UninstallerMissing itself. An answer is kept with its
// registration (an entry never changes) and every page reads it: the Installed programs page
// probes each new list on its workers, the wizard and the Forced uninstall page ask for the
// few they show and say that they wait until the answer comes.
//
//   if (const auto missing = UninstallerChecks::Known(*entry)) ... else "Checking..."
//   const bool missing = co_await UninstallerChecks::Check(entry);
//
// UI thread only, except Probe, which workers call.

#include <functional>
#include <memory>
#include <optional>

#include "core/uninstall/ProgramEntry.h"
#include "ui/runtime/Task.h"

namespace Vantorel::Ui::UninstallerChecks {

using EntryPtr = std::shared_ptr<const Core::ProgramEntry>;

// The answer once a worker gave it; nothing while it is unknown.
[[nodiscard]] std::optional<bool> Known(const Core::ProgramEntry& entry);
void Remember(const EntryPtr& entry, bool missing);
// The answer, probed on a worker when it is not known yet.
[[nodiscard]] Task<bool> Check(EntryPtr entry);
// What a worker runs: the entry's own test. A probe that fails counts as missing: the
// uninstaller runner would not find the uninstaller either.
[[nodiscard]] bool Probe(const Core::ProgramEntry& entry);
// Tests hold it where Wine cannot make a drive stop answering; empty: the entry's own test.
void SetProbe(std::function<bool(const Core::ProgramEntry&)> probe);

}  // namespace Vantorel::Ui::UninstallerChecks
