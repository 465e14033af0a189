/*
 * Checks the fixed mapping from six raw device values to view motion, and that opening a device
 * without a running daemon still yields an object, one that reports itself as not open.
 */
#include "tovo/components/SpaceMouse.h"

#include <gtest/gtest.h>

namespace {

using Tovo::Components::SpaceMouse;

TEST(SpaceMouse, RawMotionBecomesViewMotionScaledWithDepthAndRotationsTurned)
{
    const SpaceMouse::ViewMotion motion = SpaceMouse::ToViewMotion({100, 0, 100, 0, 0, 0});
    const SpaceMouse::ViewMotion expected = {0.05f, 0.0f, -0.05f, 0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < motion.size(); ++i)
        EXPECT_FLOAT_EQ(motion[i], expected[i]) << i;
    // Each value is divided by 2000 and the last four change sign: -20 gives -0.01, -60 gives 0.03
    // and 2000 gives -1.
    const SpaceMouse::ViewMotion turned = SpaceMouse::ToViewMotion({-20, 40, -60, 200, -400, 2000});
    const SpaceMouse::ViewMotion turnedExpected = {-0.01f, 0.02f, 0.03f, -0.1f, 0.2f, -1.0f};
    for (std::size_t i = 0; i < turned.size(); ++i)
        EXPECT_FLOAT_EQ(turned[i], turnedExpected[i]) << i;
}

TEST(SpaceMouse, WithoutTheDaemonTheNullDeviceIsUsed)
{
    // The test machine runs no spacenavd.
    const std::unique_ptr<SpaceMouse> device = SpaceMouse::Open();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->IsOpen());
}

} // namespace
