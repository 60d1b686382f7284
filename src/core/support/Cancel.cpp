#include "core/support/Cancel.h"

#include <condition_variable>
#include <mutex>

namespace Vantorel::Core {

bool SleepFor(std::chrono::milliseconds duration, const std::stop_token& token) {
    if (token.stop_requested()) return false;
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    (void)wake.wait_for(lock, token, duration, [] { return false; });
    return !token.stop_requested();
}

}  // namespace Vantorel::Core
