// The Arches tab docked in the window over the sample study with its jaw scan (the mandible): the
// lower arch curve's red control points shown in the window's 3D view, one of them grabbed with
// the mouse and dragged, as a user reshapes the curve. What the view shows is read from the
// screen; Edit > Undo takes the whole drag back as one step. The pictures stay in the build
// folder.
#include "MainWindow.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellDockedTabFixture.h"
#include "tests/zym/ViewFrame.h"
#include "tovo/arches/ArchCurve.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/tabwidgets/ArchesTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/BoundingBox.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace Tovo::Test {
namespace {

using Components::ArchesTabWidget;
using History::HistoryManager;

/// A control point as the view draws it: full red, unlit.
bool IsControlPointRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

/// The centres of the groups of control-point pixels of the picture (pixels two apart or nearer
/// belong to one group).
std::vector<QPoint> ControlPointsShown(const QImage& shown)
{
    std::vector<QPoint> centres;
    std::vector<bool> taken(static_cast<std::size_t>(shown.width() * shown.height()), false);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            if (taken[static_cast<std::size_t>(y * shown.width() + x)] || !IsControlPointRed(shown.pixel(x, y)))
                continue;
            std::vector<QPoint> open{QPoint(x, y)};
            taken[static_cast<std::size_t>(y * shown.width() + x)] = true;
            QPoint sum;
            int count = 0;
            while (!open.empty()) {
                const QPoint p = open.back();
                open.pop_back();
                sum += p;
                ++count;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        const QPoint q = p + QPoint(dx, dy);
                        const std::size_t at = static_cast<std::size_t>(q.y() * shown.width() + q.x());
                        if (shown.rect().contains(q) && !taken[at] && IsControlPointRed(shown.pixel(q))) {
                            taken[at] = true;
                            open.push_back(q);
                        }
                    }
            }
            centres.push_back(sum / count);
        }
    return centres;
}

/// Whether one of the points lies within distance pixels of at.
bool AnyNear(const std::vector<QPoint>& points, const QPoint& at, int distance)
{
    return std::any_of(points.begin(), points.end(),
                       [&](const QPoint& p) { return (p - at).manhattanLength() <= distance; });
}

class MainWindowArchCurve : public ShellDockedTabFixture<ArchesTabWidget>
{
protected:
    MainWindowArchCurve()
        : ShellDockedTabFixture("Arches", false)
    {
    }

    void Move(const QPoint& to)
    {
        QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }

    /// What the screen shows once it shows the control points so that shows(points) holds.
    QImage ShownWhen(const std::function<bool(const std::vector<QPoint>&)>& shows, const QString& shot)
    {
        QImage shown;
        EXPECT_TRUE(WaitUntil([&] {
            shown = OnScreen(view);
            return shows(ControlPointsShown(shown));
        })) << shot.toStdString() << " " << shown.width() << "x" << shown.height() << " "
             << ControlPointsShown(shown).size();
        EXPECT_TRUE(shown.save(ScreenshotFolder("tests/zym/MainWindowArchCurveTest-screenshots") + '/' + shot + ".png"));
        return shown;
    }

    Components::GLWidget* view = nullptr;
};

// Five control points over the jaw; the middle one of the screen is pressed, carried 60 pixels in
// four moves and let go: that point alone moves in the scene, the screen shows it where the
// cursor was let go and no more where it was, and Edit > Undo puts it back on the screen and in
// the scene in one step.
TEST_F(MainWindowArchCurve, AControlPointDraggedInThe3DViewFollowsTheCursorAndIsOneUndoStep)
{
    Geometry::Geometry& scene = Scene();
    ClickToolButton(*window, "Show volume");
    ASSERT_FALSE(window->GetAction("Show volume")->isChecked());
    // The curve's points lie in the jaw's own coordinates: a small arch 3 mm over the scan, within
    // the free space its teeth surround.
    const Math::BoundingBox box = scene.GetObjects().back()->GetBoundingBox();
    const float z = box.max.z + 3.0f;
    const float cx = (box.min.x + box.max.x) / 2, w = (box.max.x - box.min.x) / 2;
    const float y0 = box.min.y, h = box.max.y - box.min.y;
    Arches::ArchCurve& curve = *scene.GetLowerArchCurve();
    curve.GetPoints() = {Math::Point(cx - w * 0.3f, y0 + h * 0.35f, z), Math::Point(cx - w * 0.2f, y0 + h * 0.55f, z),
                         Math::Point(cx, y0 + h * 0.65f, z), Math::Point(cx + w * 0.2f, y0 + h * 0.55f, z),
                         Math::Point(cx + w * 0.3f, y0 + h * 0.35f, z)};
    const std::vector<Math::Point> placed = curve.GetPoints();

    view = window->findChild<Components::DICOMViewWidget*>()->findChild<Components::GLWidget*>();
    ASSERT_NE(view, nullptr);
    window->GetAction("Top view")->trigger();
    tab->show();
    ASSERT_TRUE(WaitUntil([&] { return scene.IsArchesTabShown(); }));
    const QImage before =
        ShownWhen([](const std::vector<QPoint>& shown) { return shown.size() == 5; }, "arch-curve-points");
    std::vector<QPoint> points = ControlPointsShown(before);
    ASSERT_EQ(points.size(), 5u);
    std::sort(points.begin(), points.end(), [](const QPoint& a, const QPoint& b) { return a.x() < b.x(); });
    const QPoint pressed = points[2];
    const QPoint released = pressed + QPoint(0, 60);
    ASSERT_TRUE(view->rect().contains(released));
    ASSERT_FALSE(AnyNear(points, released, 10));
    HistoryManager::GetInstance()->ClearHistory();

    QTest::mousePress(view, Qt::LeftButton, {}, pressed);
    for (int k = 1; k <= 4; ++k)
        Move(pressed + (released - pressed) * k / 4);
    QTest::mouseRelease(view, Qt::LeftButton, {}, released);

    int moved = -1;
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (!(curve.GetPoints()[i] == placed[i])) {
            EXPECT_EQ(moved, -1) << "a second point moved: " << i;
            moved = static_cast<int>(i);
        }
    ASSERT_NE(moved, -1) << "no control point moved";
    // Seen from above, the point keeps its height over the jaw.
    EXPECT_NEAR(curve.GetPoints()[moved].z, placed[moved].z, 0.01f);
    const QImage dragged = ShownWhen(
        [&](const std::vector<QPoint>& shown) {
            return shown.size() == 5 && AnyNear(shown, released, 3) && !AnyNear(shown, pressed, 10);
        },
        "arch-curve-point-dragged");
    EXPECT_EQ(ControlPointsShown(dragged).size(), 5u);

    ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());
    MenuEntry(*window, QStringLiteral("Edit"), QStringLiteral("Undo"))->trigger();
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "the drag made more than one undo step";
    for (std::size_t i = 0; i < placed.size(); ++i)
        EXPECT_TRUE(curve.GetPoints()[i] == placed[i]) << i;
    const QImage undone = ShownWhen(
        [&](const std::vector<QPoint>& shown) { return AnyNear(shown, pressed, 1) && !AnyNear(shown, released, 10); },
        "arch-curve-point-undone");
    EXPECT_LT(DifferingShare(undone, before), 0.002) << "the view does not show the curve of before the drag";
}

} // namespace
} // namespace Tovo::Test
