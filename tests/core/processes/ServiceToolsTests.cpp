#include "core/processes/ServiceTools.h"
#include "support/Fixtures.h"
#include "support/TestService.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Fixture::TestService;

TEST(ServiceToolsStop, StopsARunningServiceAndRefusesAMissingOne) {
    TestService service(false);
    service.StartAndAwaitRunning();
    EXPECT_TRUE(ServiceTools::Stop(service.Name()));
    EXPECT_EQ(service.State(), static_cast<DWORD>(SERVICE_STOPPED));
    EXPECT_TRUE(ServiceTools::Stop(service.Name()));  // already stopped
    EXPECT_FALSE(ServiceTools::Stop(Fixture::UniqueName(L"NoSuchService")));
}

TEST(ServiceToolsStopIgnored, ServiceThatIgnoresTheStopIsReportedAfterItsPolls) {
    TestService service(true);
    service.StartAndAwaitRunning();
    EXPECT_FALSE(ServiceTools::Stop(service.Name()));
    EXPECT_EQ(service.State(), static_cast<DWORD>(SERVICE_RUNNING));
}

}  // namespace
}  // namespace Vantorel::Core
