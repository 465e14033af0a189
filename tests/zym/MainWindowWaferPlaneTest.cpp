// The wafer plane in the real window's 3D view over the sample study's jaw scan: its three points
// show as a cyan triangle, one of them is grabbed by an arm of its handle and dragged with the
// mouse, the outline corners follow the tilted plane, and Edit > Undo takes the drag back as one
// step. What the view shows is read from the screen; the pictures stay in the build folder.
#include "MainWindow.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/ShownOnScreen.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/Matrix.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace MainWindowWaferPlaneTestCases {

using Tovo::History::HistoryManager;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

class MainWindowWaferPlane : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        SetUpWithSampleJaw(window);
        ASSERT_FALSE(HasFatalFailure());
        window.GetAction("One view")->trigger();
        if (window.GetAction("Show volume")->isChecked())
            window.GetAction("Show volume")->trigger();
        window.GetAction("Top view")->trigger();
        scene = window.GetStudy()->GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        view = window.CurrentView()->GetFocusedGLWidget();
        ASSERT_NE(view, nullptr);
        QApplication::processEvents();
        HistoryManager::GetInstance()->ClearHistory();
    }

    Matrix ViewMatrix() const
    {
        Matrix m;
        view->GetViewMatrix(m, true, true, true);
        return m;
    }

    /// The pixel where a world point shows: its place under the view matrix, from the plane of the
    /// screen (-1..1 from the middle) to pixels.
    QPoint PixelOf(const Point& world) const
    {
        const Point s = world.Transform(ViewMatrix());
        const int w = view->width(), h = view->height();
        return QPoint(static_cast<int>(std::lround(w / 2 + s.x * (w / 2))),
                      static_cast<int>(std::lround(h / 2 - s.y * (h / 2))));
    }

    /// Whether the picture shows the plane's cyan (lit or seen through its half-white slab) within
    /// two pixels of at.
    static bool CyanNear(const QImage& picture, const QPoint& at)
    {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor seen = picture.pixelColor(at + QPoint(dx, dy));
                if (seen.green() - seen.red() > 40 && seen.blue() - seen.red() > 40)
                    return true;
            }
        return false;
    }

    /// The screen once it shows (or stops showing) the cyan plane at the centroid of the three points.
    QImage ShownWithPlaneAt(const Point& centroid, bool expected, const char* name)
    {
        QImage shown;
        const bool reached = Tovo::Test::WaitUntil([&] {
            view->update();
            shown = Tovo::Test::ShownOnScreen(*view);
            return !shown.isNull() && CyanNear(shown, PixelOf(centroid)) == expected;
        });
        EXPECT_TRUE(shown.save(Tovo::Test::ScreenshotFolder("tests/zym/WaferPlane-screenshots") + "/" + name + ".png"));
        EXPECT_TRUE(reached) << name;
        return shown;
    }

    void Move(const QPoint& to)
    {
        QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }

    static Point Centroid(const std::vector<Point>& points)
    {
        return Point((points[0].x + points[1].x + points[2].x) / 3, (points[0].y + points[1].y + points[2].y) / 3,
                     (points[0].z + points[1].z + points[2].z) / 3);
    }

    MainWindow window;
    Tovo::Geometry::Geometry* scene = nullptr;
    Tovo::Components::GLWidget* view = nullptr;
};

TEST_F(MainWindowWaferPlane, ThePlaneShowsAndADraggedPointTakesTheOutlineOntoTheTiltedPlane)
{
    // A plane 5 mm over the jaw, tilted against every axis; the jaw's slab clipping leaves the
    // view to it.
    const Tovo::Math::BoundingBox box = scene->GetBoundingBox();
    const Point c((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, box.max.z + 5);
    const std::vector<Point> picked = {c, Point(c.x + 20, c.y, c.z + 6), Point(c.x, c.y + 20, c.z + 5)};
    const Point centroid = Centroid(picked);
    ShownWithPlaneAt(centroid, false, "no-plane");

    scene->GetParameters().planePoints = picked;
    scene->CalculateWaferPlaneOutline();
    scene->UpdateState();
    ASSERT_EQ(scene->GetParameters().planePoints.size(), 7u);
    const std::vector<Point> outlined = scene->GetParameters().planePoints;
    ShownWithPlaneAt(centroid, true, "plane");

    // The first point's x arm, grabbed halfway along it and pulled on along it.
    const QPoint start = PixelOf(picked[0]);
    const QPoint tip = PixelOf(Point(c.x - 21.5f, c.y, c.z));
    ASSERT_GT((tip - start).manhattanLength(), 20) << "the arm shows";
    const QPoint pressed = (start + tip) / 2;
    const QPoint released = pressed + (tip - start) / 2;
    ASSERT_TRUE(view->rect().contains(released));
    QTest::mousePress(view, Qt::LeftButton, {}, pressed);
    EXPECT_EQ(scene->GetDragKind(), 1) << "the press grabs a plane point";
    EXPECT_EQ(scene->GetDragIndex(), 0);
    for (int k = 1; k <= 4; ++k)
        Move(pressed + (released - pressed) * k / 4);
    QTest::mouseRelease(view, Qt::LeftButton, {}, released);

    const std::vector<Point> points = scene->GetParameters().planePoints;
    ASSERT_EQ(points.size(), 7u);
    EXPECT_LT(points[0].x, c.x - 2.0f) << "the point went along its x arm";
    EXPECT_NEAR(points[0].y, c.y, 1e-3f);
    EXPECT_NEAR(points[0].z, c.z, 1e-3f);
    // The corners lie on the plane of the three points as they are now.
    const Tovo::Math::Vector u = points[1] - points[0], v = points[2] - points[0];
    Tovo::Math::Vector n = u.Cross(v);
    n.Normalize();
    const Point now = Centroid(points);
    for (size_t i = 3; i < 7; ++i)
        EXPECT_NEAR((points[i] - now).Dot(n), 0.0f, 1e-2f) << "corner " << i;
    ShownWithPlaneAt(now, true, "plane-dragged");

    // One undo step puts the point and the old corners back.
    ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());
    Tovo::Test::MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"))->trigger();
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "the drag made more than one undo step";
    const std::vector<Point> undone = scene->GetParameters().planePoints;
    ASSERT_EQ(undone.size(), 7u);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_TRUE(undone[i] == outlined[i]) << "point " << i;
    ShownWithPlaneAt(centroid, true, "plane-undone");
}

} // namespace MainWindowWaferPlaneTestCases
