#pragma once
// The gate a stand-in program waits at when it must still run while the test acts: it opens
// when the test creates the file. For the programs the tests start (header only, no framework).

#include "support/Patience.h"

#include <windows.h>

#include <chrono>
#include <string>

namespace Vantorel::Fixture {

// Waits until the file exists, at most the tests' patience; false when it never came.
inline bool WaitForGate(const std::wstring& file) {
    const auto exists = [&] { return ::GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES; };
    const auto end = std::chrono::steady_clock::now() + Patience();
    while (!exists() && std::chrono::steady_clock::now() < end) ::Sleep(20);
    return exists();
}

}  // namespace Vantorel::Fixture
