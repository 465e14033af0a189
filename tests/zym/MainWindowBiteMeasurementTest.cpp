// Overjet and overbite from the window's actions on the sample study (series and jaw, the volume
// hidden): an overjet left with one point does not hold up the overbite chosen next; its picks
// make a new overbite, listed in the Measurements tab, and Edit > Undo takes it away again.
#include "MainWindow.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ViewFrame.h"

#include "tovo/components/GLWidget.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/components/tabwidgets/MeasurementsTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectParameters.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/Color.h"
#include "tovo/measurements/OverbiteMeasurement.h"
#include "tovo/measurements/OverjetMeasurement.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace BiteMeasurementTest {

using Tovo::Components::GLWidget;

class MainWindowBiteMeasurement : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        SetUpWithSampleJaw(window);
        if (HasFatalFailure())
            return;
        scene = window.GetStudy()->GetActiveGeometry();
        if (window.GetAction("Show volume")->isChecked())
            window.GetAction("Show volume")->trigger();
        tab = ShowMeasurementsTab(window);
        ASSERT_NE(tab, nullptr);
        window.GetAction("One view")->trigger();
        view = window.findChild<Tovo::Components::OneViewWidget*>()->GetView();
        ASSERT_TRUE(Tovo::Test::WaitUntil([this] { return view->isVisible(); }));
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }

    /// A right click on the jaw as the screen shows it: on the jaw-coloured pixel nearest to a
    /// place beside the middle of the view, another one each time (a click on a picked point
    /// would take hold of it instead).
    void PickJaw()
    {
        const Tovo::Math::Color colour = scene->GetObjects().front()->GetParameters()->color;
        const QImage shown = Tovo::Test::SettledOnScreen(view);
        const QPoint middle = view->rect().center() + QPoint(60 * (picks % 5) - 120, 30 * (picks % 3));
        ++picks;
        QPoint best(-1, -1);
        int bestDistance = 1 << 30;
        for (int y = 2; y < shown.height() - 2; y += 2)
            for (int x = 2; x < shown.width() - 2; x += 2) {
                const QRgb p = shown.pixel(x, y);
                const double r = qRed(p), g = qGreen(p), b = qBlue(p);
                const double length = std::sqrt(r * r + g * g + b * b);
                const double reference =
                    std::sqrt(colour.r * colour.r + colour.g * colour.g + colour.b * colour.b);
                if (length < 60.0 || (r * colour.r + g * colour.g + b * colour.b) / (length * reference) < 0.97)
                    continue;
                const int d = (QPoint(x, y) - middle).manhattanLength();
                if (d < bestDistance) {
                    bestDistance = d;
                    best = QPoint(x, y);
                }
            }
        ASSERT_GE(best.x(), 0) << "the jaw is not on the screen";
        QTest::mouseClick(view, Qt::RightButton, {}, best);
    }

    MainWindow window;
    Tovo::Geometry::Geometry* scene = nullptr;
    Tovo::Components::MeasurementsTabWidget* tab = nullptr;
    GLWidget* view = nullptr;
    int picks = 0;
};

TEST_F(MainWindowBiteMeasurement, AnOverbiteStartsAfterAnAbandonedOverjet)
{
    const std::vector<Tovo::Measurements::Measurement*>& measurements = scene->GetMeasurements();
    window.GetAction("Overjet")->trigger();
    ASSERT_EQ(scene->GetParameters().pickMode, 19);
    PickJaw();
    ASSERT_EQ(measurements.size(), 1u);
    auto* overjet = dynamic_cast<Tovo::Measurements::OverjetMeasurement*>(measurements.back());
    ASSERT_NE(overjet, nullptr);

    window.GetAction("Overbite")->trigger();
    ASSERT_EQ(scene->GetParameters().pickMode, 18);
    PickJaw();
    ASSERT_EQ(measurements.size(), 2u) << "the overbite's pick was refused for the open overjet";
    auto* overbite = dynamic_cast<Tovo::Measurements::OverbiteMeasurement*>(measurements.back());
    ASSERT_NE(overbite, nullptr);
    Tovo::Math::Point point;
    EXPECT_TRUE(overbite->GetWorldPoint(0, point));
    EXPECT_FALSE(overjet->GetWorldPoint(1, point)) << "the abandoned overjet took the overbite's point";
    EXPECT_TRUE(Tovo::Test::WaitUntil([this] { return tab->GetMeasurementsList()->count() == 2; }));

    // The next pick goes on with the overbite being picked.
    PickJaw();
    EXPECT_EQ(measurements.size(), 2u);
    EXPECT_TRUE(overbite->GetWorldPoint(1, point));

    // Undone back to before the overbite, the overjet is alone and the mode is the overbite's
    // again: a pick starts a new overbite once more.
    while (measurements.size() > 1 && Tovo::History::HistoryManager::GetInstance()->CanUndo())
        window.GetAction("Undo")->trigger();
    ASSERT_EQ(measurements.size(), 1u);
    EXPECT_EQ(measurements.back(), overjet);
    EXPECT_TRUE(Tovo::Test::WaitUntil([this] { return tab->GetMeasurementsList()->count() == 1; }));
    ASSERT_EQ(scene->GetParameters().pickMode, 18);
    PickJaw();
    ASSERT_EQ(measurements.size(), 2u);
    EXPECT_NE(dynamic_cast<Tovo::Measurements::OverbiteMeasurement*>(measurements.back()), nullptr);
    window.GetAction("Overbite")->trigger();
}

} // namespace BiteMeasurementTest
