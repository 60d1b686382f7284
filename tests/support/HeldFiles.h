#pragma once
// A proctree process that keeps files open without delete sharing until it is ended, as a
// program the user left open would.

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Handles.h"

namespace Vantorel::Fixture {

class HeldFiles {
public:
    explicit HeldFiles(const std::vector<std::wstring>& files);
    ~HeldFiles();
    HeldFiles(const HeldFiles&) = delete;
    HeldFiles& operator=(const HeldFiles&) = delete;

    [[nodiscard]] bool Running() const;
    DWORD Pid = 0;
    uint64_t StartTime = 0;  // FILETIME of its creation

private:
    Core::UniqueHandle process_;
    std::wstring pidFile_;
};

}  // namespace Vantorel::Fixture
