// The superimposition layout of the main window on the sample study (the CT series of
// scripts/make-sample-data.sh with its jaw scan as the mandible), read from the X server as it
// holds it: the frame the volume view paints by itself after a half button, or its undo, is cut
// by the new half; the superimposition points show in red in the view they are picked on the
// model in, and in green in the volume view.
#include "MainWindow.h"
#include "tests/components/LitHalves.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tests/zym/ViewFrame.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/SuperimpositionViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QEvent>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace MainWindowSuperimpositionScreenCases {

using Tovo::Components::GLWidget;
using Tovo::Components::SuperimpositionViewWidget;
using Tovo::Test::LitHalves;
using Tovo::Test::OnScreen;

/// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

/// Pixels of a clear red (red) or a clear green (not red).
int CountClear(const QImage& frame, bool red)
{
    int count = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            const int main = red ? qRed(p) : qGreen(p), other = red ? qGreen(p) : qRed(p);
            count += main > 200 && other < 60 && qBlue(p) < 60;
        }
    return count;
}

class MainWindowSuperimpositionScreen : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        SetUpWithSampleJaw(window);
        if (HasFatalFailure())
            return;
        window.GetAction("Superimposition view")->trigger();
        ASSERT_TRUE(Tovo::Test::WaitUntil([this] {
            layout = window.findChild<SuperimpositionViewWidget*>();
            return layout && layout->isVisible() && layout->GetView(1)->isVisible();
        }));
        upper = layout->GetView(0);
        lower = layout->GetView(1);
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }

    /// What the screen shows of the view just after the view has painted once more by itself.
    static QImage AfterItsNextPaint(GLWidget* view, PaintCounter& paints)
    {
        const int before = paints.count;
        EXPECT_TRUE(Tovo::Test::WaitUntil([&] { return paints.count > before; })) << "the view repaints itself";
        return OnScreen(view);
    }

    void Save(const QImage& shown, const char* name) const
    {
        shown.save(Tovo::Test::ScreenshotFolder("screenshots/superimposition") + '/' + name + ".png");
    }

    MainWindow window;
    SuperimpositionViewWidget* layout = nullptr;
    GLWidget* upper = nullptr;
    GLWidget* lower = nullptr;
};

TEST_F(MainWindowSuperimpositionScreen, TheFramePaintedAfterAHalfButtonAndAfterItsUndoShowsTheNewHalf)
{
    const QImage shownWhole = Tovo::Test::SettledOnScreen(lower);
    Save(shownWhole, "whole");
    const std::pair<int, int> whole = LitHalves(shownWhole);
    ASSERT_GT(whole.first, 500) << "the volume shows in the lower view";
    ASSERT_GT(whole.second, 500);

    PaintCounter paints(lower);
    layout->GetAction("Show volume left section")->trigger();
    const QImage shownHalf = AfterItsNextPaint(lower, paints);
    Save(shownHalf, "half");
    const std::pair<int, int> half = LitHalves(shownHalf);
    EXPECT_TRUE((half.first < whole.first / 5 && half.second > whole.second * 7 / 10) ||
                (half.second < whole.second / 5 && half.first > whole.first * 7 / 10))
        << half.first << " " << half.second << " of " << whole.first << " " << whole.second
        << ": one side emptied, the other kept";

    Tovo::Test::MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"))->trigger();
    const QImage shownBack = AfterItsNextPaint(lower, paints);
    Save(shownBack, "undone");
    const std::pair<int, int> back = LitHalves(shownBack);
    EXPECT_GT(back.first, whole.first * 8 / 10) << "the whole volume again";
    EXPECT_GT(back.second, whole.second * 8 / 10);
}

TEST_F(MainWindowSuperimpositionScreen, PointsShowInTheViewTheyArePickedIn)
{
    const QImage upperBefore = Tovo::Test::SettledOnScreen(upper);
    const QImage lowerBefore = Tovo::Test::SettledOnScreen(lower);
    Tovo::Geometry::Geometry* scene = window.GetStudy()->GetActiveGeometry();
    const Tovo::Geometry::GeometryObject* jaw = scene->GetObjects().back();
    const int n = jaw->GetVertexCount();
    const Tovo::Math::Matrix placed = scene->GetObjectSceneMatrix(jaw->GetObjectId());
    for (const int v : {0, n / 3, 2 * n / 3}) {
        const Tovo::Math::Point& p = jaw->GetVertices()[v].position;
        emit upper->GeometryObjectPointPicked(upper, Tovo::Math::GeometryObjectPoint(p, jaw->GetObjectId()));
        emit lower->VolumePointPicked(lower, Tovo::Math::VolumePoint(p.Transform(placed)));
    }
    ASSERT_EQ(scene->GetParameters().comparisonPoints.size(), 3u);
    ASSERT_EQ(scene->GetParameters().basePoints.size(), 3u);
    const QImage upperAfter = Tovo::Test::SettledOnScreen(upper);
    const QImage lowerAfter = Tovo::Test::SettledOnScreen(lower);
    Save(upperAfter, "model-points");
    Save(lowerAfter, "volume-points");
    EXPECT_GT(CountClear(upperAfter, true), CountClear(upperBefore, true) + 30) << "red points on the model";
    EXPECT_GT(CountClear(lowerAfter, false), CountClear(lowerBefore, false) + 30) << "green points in the volume";
    EXPECT_LE(CountClear(upperAfter, false), CountClear(upperBefore, false) + 5) << "no volume points above";
    EXPECT_LE(CountClear(lowerAfter, true), CountClear(lowerBefore, true) + 5) << "no model points below";
}

} // namespace MainWindowSuperimpositionScreenCases
