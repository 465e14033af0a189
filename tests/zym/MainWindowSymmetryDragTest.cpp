// The points of the symmetry analysis dragged in the real window's 3D view over the sample jaw,
// played with the mouse: two right clicks on the jaw place the axis points, a left press on a
// point grabs it, the moves carry it over the jaw's surface to where the cursor is and the release
// lets it go; the whole drag is one undo step.
#include "MainWindow.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/Matrix.h"
#include "tovo/measurements/Symetry.h"
#include "tovo/measurements/SymetryAnalyse.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace MainWindowSymmetryDragTestCases {

using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Measurements::Symetry;

/// The same place on the same mesh face.
bool Same(const GeometryObjectPoint& a, const GeometryObjectPoint& b)
{
    return a.point == b.point && a.objectId == b.objectId && a.index == b.index;
}

class MainWindowSymmetryDrag : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        ShellSampleFixture::SetUp();
        OpenSampleWithJaw(window);
        ASSERT_FALSE(HasFatalFailure());
        window.GetAction("One view")->trigger();
        scene = window.GetStudy()->GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        view = window.CurrentView()->GetFocusedGLWidget();
        ASSERT_NE(view, nullptr);
        // The symmetry analysis chosen on the analysis page: its pick mode, the camera on the jaw.
        scene->SetAnalysisTabActive(true);
        const auto& analyses = scene->GetAnalyses();
        for (std::size_t i = 0; i < analyses.size(); ++i)
            if (dynamic_cast<Tovo::Measurements::SymetryAnalyse*>(analyses[i]))
                scene->SetCurrentAnalysis(static_cast<int>(i));
        ASSERT_EQ(scene->GetParameters().pickMode, 17);
        // The sample jaw is the mandible: the analysis edits its points, the camera turns to it.
        scene->GetSymetry()->SetMaxilla(false);
        ASSERT_TRUE(scene->GetSymetry()->IsMandible());
        QApplication::processEvents();
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }

    Matrix ViewMatrix() const
    {
        Matrix m;
        view->GetViewMatrix(m, true, true, true);
        return m;
    }

    /// The mesh point under the pixel, as the view itself picks it; none off the jaw.
    std::optional<GeometryObjectPoint> JawUnder(const QPoint& pixel)
    {
        float nx = 0, ny = 0;
        view->ScreenToNormalized(pixel.x(), pixel.y(), nx, ny);
        GeometryObjectPoint hit;
        if (!view->PickObjectPoint(nx, ny, ViewMatrix(), hit))
            return std::nullopt;
        return hit;
    }

    /// The pixel where a point of a mesh shows: its world place under the view matrix, from the
    /// plane of the screen (-1..1 from the middle, half sizes in whole pixels) to pixels.
    QPointF PixelOf(const GeometryObjectPoint& point)
    {
        Point world;
        EXPECT_TRUE(scene->GetPickedPoint(point, world));
        const Point s = world.Transform(ViewMatrix());
        const int w = view->width(), h = view->height();
        return QPointF(w / 2 + s.x * (w / 2), h / 2 - s.y * (h / 2));
    }

    /// Pixels of a coarse grid over the middle of the view that show the jaw.
    std::vector<QPoint> JawPixels()
    {
        std::vector<QPoint> pixels;
        const int w = view->width(), h = view->height();
        for (int j = 2; j < 19; ++j)
            for (int i = 2; i < 19; ++i) {
                const QPoint p(w * i / 20, h * j / 20);
                if (JawUnder(p))
                    pixels.push_back(p);
            }
        return pixels;
    }

    void Move(const QPoint& to)
    {
        QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }

    MainWindow window;
    Tovo::Geometry::Geometry* scene = nullptr;
    Tovo::Components::GLWidget* view = nullptr;
};

TEST_F(MainWindowSymmetryDrag, ADraggedAxisPointFollowsTheJawSurfaceAndIsOneUndoStep)
{
    std::vector<QPoint> jaw;
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return (jaw = JawPixels()).size() >= 3; })) << "the jaw shows in the view";
    const QPoint first = jaw.front(), second = jaw.back(), target = jaw[jaw.size() / 2];

    // Two right clicks on the jaw: the two axis points.
    for (const QPoint& at : {first, second})
        QTest::mouseClick(view, Qt::RightButton, {}, at);
    Symetry& symmetry = *scene->GetSymetry();
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return symmetry.GetList(Symetry::AxisList).size() == 2; }));
    const GeometryObjectPoint firstPlaced = *symmetry.GetList(Symetry::AxisList)[0];
    const GeometryObjectPoint placed = *symmetry.GetList(Symetry::AxisList)[1];
    const QPointF shown = PixelOf(placed);
    EXPECT_NEAR(shown.x(), second.x(), 1.0);
    EXPECT_NEAR(shown.y(), second.y(), 1.0);
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();

    // The second point grabbed, carried in steps to the target and let go.
    QTest::mousePress(view, Qt::LeftButton, {}, second);
    EXPECT_EQ(scene->GetMouseActionCode(), 4) << "the press grabs the symmetry point";
    const int steps = 4;
    for (int k = 1; k <= steps; ++k)
        Move(second + (target - second) * k / steps);
    QTest::mouseRelease(view, Qt::LeftButton, {}, target);
    EXPECT_EQ(scene->GetMouseActionCode(), 0);

    const GeometryObjectPoint moved = *symmetry.GetList(Symetry::AxisList)[1];
    const std::optional<GeometryObjectPoint> underTarget = JawUnder(target);
    ASSERT_TRUE(underTarget.has_value());
    EXPECT_EQ(moved.objectId, underTarget->objectId) << "the point stays on the jaw's mesh";
    const QPointF movedShown = PixelOf(moved);
    EXPECT_NEAR(movedShown.x(), target.x(), 1.0) << "the point sits under the cursor";
    EXPECT_NEAR(movedShown.y(), target.y(), 1.0);
    EXPECT_NEAR(moved.point.Distance(underTarget->point), 0.0f, 0.05f) << "on the surface the view sees there";
    EXPECT_TRUE(Same(*symmetry.GetList(Symetry::AxisList)[0], firstPlaced)) << "the other point stays";

    const QString shots = QStringLiteral(VELISTRA_BINARY_DIR "/tests/zym/SymmetryDrag-screenshots");
    QDir().mkpath(shots);
    // The 3D view as it shows on the screen, once it has drawn the jaw.
    QImage picture;
    Tovo::Test::WaitUntil([&] {
        view->update();
        picture = QGuiApplication::primaryScreen()->grabWindow(view->winId()).toImage();
        return !picture.isNull() && picture.pixelColor(target) != picture.pixelColor(0, 0);
    });
    EXPECT_TRUE(picture.save(shots + "/dragged.png"));
    // Both axis points show as dots of the symmetry colour where they lie.
    const Tovo::Math::Color colour = Tovo::ApplicationSettings::Settings::Instance().GetColor(8);
    const QColor dot = QColor::fromRgbF(colour.r, colour.g, colour.b);
    const auto dotNear = [&](const QPointF& at) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor seen = picture.pixelColor(at.toPoint() + QPoint(dx, dy));
                if (std::abs(seen.red() - dot.red()) <= 2 && std::abs(seen.green() - dot.green()) <= 2 &&
                    std::abs(seen.blue() - dot.blue()) <= 2)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(dotNear(PixelOf(firstPlaced))) << "the first axis point is drawn";
    EXPECT_TRUE(dotNear(movedShown)) << "the dragged axis point is drawn where it was let go";

    // One undo step puts the point back where it was placed; redo carries it again.
    auto* history = Tovo::History::HistoryManager::GetInstance();
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_TRUE(Same(*symmetry.GetList(Symetry::AxisList)[1], placed));
    EXPECT_FALSE(history->CanUndo()) << "the whole drag is one step";
    history->Redo();
    EXPECT_TRUE(Same(*symmetry.GetList(Symetry::AxisList)[1], moved));
}

TEST_F(MainWindowSymmetryDrag, APressBesideThePointsTurnsTheCameraAndMovesNoPoint)
{
    std::vector<QPoint> jaw;
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return (jaw = JawPixels()).size() >= 2; }));
    QTest::mouseClick(view, Qt::RightButton, {}, jaw.front());
    Symetry& symmetry = *scene->GetSymetry();
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return symmetry.GetList(Symetry::AxisList).size() == 1; }));
    const GeometryObjectPoint placed = *symmetry.GetList(Symetry::AxisList)[0];
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();

    // Far from the point: no grab; the drag belongs to the camera.
    const QPoint away = jaw.front() + QPoint(view->width() / 4, 0);
    QTest::mousePress(view, Qt::LeftButton, {}, away);
    EXPECT_EQ(scene->GetMouseActionCode(), 0);
    Move(away + QPoint(10, 5));
    QTest::mouseRelease(view, Qt::LeftButton, {}, away + QPoint(10, 5));
    EXPECT_TRUE(Same(*symmetry.GetList(Symetry::AxisList)[0], placed));

    // Without the symmetry analysis chosen the point is not offered.
    scene->GetParameters().currentAnalysis = nullptr;
    const QPointF at = PixelOf(placed);
    QTest::mousePress(view, Qt::LeftButton, {}, at.toPoint());
    EXPECT_NE(scene->GetMouseActionCode(), 4);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at.toPoint());
    EXPECT_TRUE(Same(*symmetry.GetList(Symetry::AxisList)[0], placed));
}

} // namespace MainWindowSymmetryDragTestCases
