#pragma once
// How deep a leftover scan looks; the number is what settings.cfg stores.

#include <cstdint>

namespace Vantorel::Core {

enum class ScanMode : int32_t {
    Safe = 0,      // the program's own registrations, folders and keys named after it
    Moderate = 1,  // also what points at its files: shortcuts, services, tasks, startup values, classes
    Advanced = 2,  // also Documents, prefix matches and a deep walk of the software registry
};

}  // namespace Vantorel::Core
