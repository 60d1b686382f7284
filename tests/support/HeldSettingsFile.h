#pragma once
// settings.cfg on a disk that stops answering: every write waits at the gate, then is kept
// in order instead of reaching a file. At the end of the scope the gate opens, the writes
// end and the real writer comes back.

#include <mutex>
#include <string>
#include <vector>

#include "core/base/Settings.h"
#include "support/Watchdog.h"

namespace Vantorel::Fixture {

class HeldSettingsFile {
public:
    explicit HeldSettingsFile(Gate& gate) : gate_(gate) {
        Core::Settings::SetFileWriter([this](const std::wstring&, const std::string& bytes) {
            gate_.Wait();
            std::lock_guard guard(lock_);
            written_.push_back(bytes);
        });
    }
    ~HeldSettingsFile() {
        gate_.Open();
        (void)Core::Settings::FinishSaving(std::chrono::minutes(1));
        Core::Settings::SetFileWriter(nullptr);
    }
    HeldSettingsFile(const HeldSettingsFile&) = delete;
    HeldSettingsFile& operator=(const HeldSettingsFile&) = delete;

    // What was written so far, oldest first.
    [[nodiscard]] std::vector<std::string> Written() const {
        std::lock_guard guard(lock_);
        return written_;
    }

private:
    Gate& gate_;
    mutable std::mutex lock_;
    std::vector<std::string> written_;
};

}  // namespace Vantorel::Fixture
