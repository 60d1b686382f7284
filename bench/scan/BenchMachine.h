#pragma once
// The synthetic machine the scan benchmark runs on, and the bare walk it is judged against.

#include "core/uninstall/ScanMode.h"

#include <cstddef>
#include <string>

namespace Vantorel::Bench {

struct MachineSize {
    size_t SoftwareKeys = 0, Clsids = 0, ProgIds = 0, Services = 0, Files = 0, Tasks = 0, Programs = 0;
};

// Builds the machine in the benchmark's prefix: vendors' keys under the software roots, COM
// classes, ProgIDs, services, a Start Menu tree of shortcuts and other files, task definitions,
// installed programs, and the leftovers of one removed program, "Bench Target".
MachineSize BuildMachine();
[[nodiscard]] const std::wstring& TargetName();
[[nodiscard]] std::wstring TargetFolder();

// Reads, with nothing but the Win32 calls, the keys, values, folders and files that a scan in
// this mode reads: the floor a scan is measured against. Returns a count so nothing is skipped.
size_t BareWalk(Core::ScanMode mode);

}  // namespace Vantorel::Bench
