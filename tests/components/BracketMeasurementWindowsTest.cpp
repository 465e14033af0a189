// The two floating windows that choose the bracket measurement drawn on the bracket teeth, as a
// user ticks their boxes: the first ticked box in the order A1, A2, B, C, D1, D2, E is the scene's
// choice (1 to 7), none ticked is 0, and without a scene nothing changes.

#include "tovo/components/AnalysisFloatingWindow.h"
#include "tovo/components/BracketMesurementsFloatingWindow.h"
#include "tovo/geometry/Geometry.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace Tovo::Test {
namespace {

using Components::BracketMeasurementChoiceWindow;

void Tick(BracketMeasurementChoiceWindow& window, const char* box)
{
    auto* check = window.findChild<QCheckBox*>(QLatin1String(box));
    ASSERT_NE(check, nullptr) << box;
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
}

template <class Window>
class BracketMeasurementWindows : public ::testing::Test {};

using Windows = ::testing::Types<Components::AnalysisFloatingWindow, Components::BracketMesurementsFloatingWindow>;
TYPED_TEST_SUITE(BracketMeasurementWindows, Windows);

TYPED_TEST(BracketMeasurementWindows, TheFirstTickedBoxInLetterOrderIsTheScenesChoice)
{
    Geometry::Geometry scene;
    TypeParam window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Without a scene the boxes change nothing.
    Tick(window, "C");
    EXPECT_EQ(scene.GetBracketMeasurementChoice(), 0);
    Tick(window, "C");

    window.SetGeometry(&scene);
    const struct {
        const char* box;
        int choice;
    } steps[] = {
        {"A2", 2}, // A2 alone
        {"C", 2},  // C after A2: A2 comes first
        {"A2", 4}, // A2 off: C remains
        {"E", 4},  {"C", 7}, {"D1", 5}, {"A1", 1}, {"A1", 5}, {"D1", 7},
        {"E", 0},  // the last box off
    };
    for (const auto& step : steps) {
        Tick(window, step.box);
        EXPECT_EQ(scene.GetBracketMeasurementChoice(), step.choice) << step.box;
    }
}

} // namespace
} // namespace Tovo::Test
