// The Arches tab docked in the window over the sample study with its jaw scan (the mandible): the
// lower arch curve's red control points shown in the window's 3D view, one of them grabbed with
// the mouse and dragged, as a user reshapes the curve, and both arches clipped at the first
// molars from the tab's button. What the view shows is read from the screen; Edit > Undo takes
// the whole drag back as one step. The pictures stay in the build folder.
#include "MainWindow.h"
#include "tests/support/ShownOnScreen.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellDockedTabFixture.h"
#include "tests/zym/ViewFrame.h"
#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/tabwidgets/ArchesTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/BoundingBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    // The import takes the next colour of the window's palette, which earlier cases moved on (to
    // a red, for one): the jaw gets a blue, so that only the control points are red on the screen.
    scene.GetObjects().back()->SetColor(Math::Color(0.25f, 0.25f, 1.0f, 1.0f), nullptr);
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

// The lower arch given a form in the tab, and the jaw's premolars and first molars given their
// reference points on the placed form: "Clip at the first molars" clips the arch at the molars'
// mesial points, halfway along the form's sixth segment from its start and from its end; the tab
// shows both clippings and the length between them, and no undo step is made.
TEST_F(MainWindowArchCurve, TheArchClippedAtTheFirstMolarsShowsItsClippingsInTheTab)
{
    Geometry::Geometry& scene = Scene();
    tab->show();
    ASSERT_TRUE(WaitUntil([&] { return scene.IsArchesTabShown(); }));
    const ArchesTabWidget::JawControls& lower = tab->GetMandibleControls();
    ASSERT_GT(lower.form->count(), 1);
    lower.form->setCurrentIndex(1);
    Arches::Arch& arch = *scene.GetMandibleArch();
    ASSERT_NE(arch.GetParameters().form, nullptr);
    // The form's points where the arch places them in the jaw's space, and its length from the
    // start to each point.
    std::vector<Math::Point> placed;
    for (const Math::Point& p : arch.GetParameters().form->points)
        placed.push_back(p.Transform(arch.GetMatrix()));
    const int n = static_cast<int>(placed.size());
    ASSERT_GT(n, 12);
    std::vector<double> along(1, 0.0);
    for (int i = 1; i < n; ++i)
        along.push_back(along.back() + std::hypot(placed[i].x - placed[i - 1].x, placed[i].y - placed[i - 1].y,
                                                  placed[i].z - placed[i - 1].z));
    const auto midpoint = [&](int i) {
        return Math::Point((placed[i].x + placed[i + 1].x) / 2, (placed[i].y + placed[i + 1].y) / 2,
                           (placed[i].z + placed[i + 1].z) / 2);
    };
    // 45, 46 towards the form's start, 35, 36 towards its end; the teeth lie on the jaw's model.
    const int jaw = scene.GetObjects().back()->GetObjectId();
    const auto addTooth = [&](int index, const Math::Point& first, const Math::Point& second) {
        auto* tooth = new Brackets::BracketTooth(&scene, index);
        tooth->SetReferencePoint(0, Math::GeometryObjectPoint(first, jaw));
        tooth->SetReferencePoint(1, Math::GeometryObjectPoint(second, jaw));
        scene.GetBracketTeeth()[index] = tooth;
    };
    addTooth(28, placed[8], placed[9]);
    addTooth(29, placed[2], midpoint(5));
    addTooth(20, placed[n - 9], placed[n - 10]);
    addTooth(21, midpoint(n - 7), placed[n - 3]);
    const double begin = along[5] + (along[6] - along[5]) / 2;
    const double end = along[n - 1] - (along[n - 7] + along[n - 6]) / 2;
    const std::uint32_t last = HistoryManager::GetInstance()->GetLastCommandId();

    auto* clip = tab->findChild<QPushButton*>(QStringLiteral("clipAtMolars"));
    ASSERT_TRUE(clip && clip->isEnabled());
    QTest::mouseClick(clip, Qt::LeftButton);
    tab->SetStudy(window->GetStudy()); // the window refreshes its tabs on the study's change
    EXPECT_NEAR(lower.beginClipping->value(), begin, 0.006);
    EXPECT_NEAR(lower.endClipping->value(), end, 0.006);
    EXPECT_EQ(lower.length->text(), QLocale().toString(along[n - 1] - begin - end, 'f', 2));
    EXPECT_EQ(HistoryManager::GetInstance()->GetLastCommandId(), last) << "the clipping made an undo step";
    ShownOnScreen(*tab).save(ScreenshotFolder("tests/zym/MainWindowArchCurveTest-screenshots") + "/arch-clipped-at-molars.png");
}

} // namespace
} // namespace Tovo::Test
