// The StartupApproved value as Task Manager writes and reads it.
#include "tools/startup/StartupApproved.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantorel::Core {
namespace {

TEST(StartupApproved, BuildsTwelveBytes) {
    EXPECT_EQ(StartupApproved::Build(true, 0x0123456789ABCDEFull),
              (StartupApproved::Bytes{0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(StartupApproved::Build(false, 0x0123456789ABCDEFull),
              (StartupApproved::Bytes{0x03, 0, 0, 0, 0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01}));
}

TEST(StartupApproved, ReadingRule) {
    struct Case {
        std::optional<std::vector<uint8_t>> Value;  // none: missing, or not a binary value
        bool Enabled;
    };
    const std::vector<Case> cases{
        {std::nullopt, true},
        {std::vector<uint8_t>{}, true},
        {std::vector<uint8_t>{0x03, 0, 0}, true},  // shorter than 4 bytes: whatever it holds
        {std::vector<uint8_t>{0x02, 0, 0, 0}, true},
        {std::vector<uint8_t>{0x03, 0, 0, 0}, false},
        {std::vector<uint8_t>{0x01, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, false},
        {std::vector<uint8_t>{0x06, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, true},
        {std::vector<uint8_t>{0xFF, 0, 0, 0}, false},
        {std::vector<uint8_t>{0x00, 0, 0, 0}, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        std::optional<std::span<const uint8_t>> bytes;
        if (cases[i].Value) bytes = std::span<const uint8_t>(*cases[i].Value);
        EXPECT_EQ(StartupApproved::IsEnabled(bytes), cases[i].Enabled) << "case " << i;
    }
    // A value written disabled reads back disabled, and the other way round.
    for (bool enabled : {true, false}) {
        const auto bytes = StartupApproved::Build(enabled, 133500000000000000ull);
        EXPECT_EQ(StartupApproved::IsEnabled(std::span<const uint8_t>(bytes)), enabled);
    }
}

}  // namespace
}  // namespace Vantorel::Core
