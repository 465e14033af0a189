// The 3D view and the cephalometric analysis of the current picture under Mesa: the analysis is
// drawn over the picture while the cephalometry tab is active, with the comparison analysis of
// another picture placed over it when shown, a left drag on its current soft-tissue contour
// moves or turns it by the object mode, and one on a help line's end in the help-line mode moves
// that end, one undo step per drag.
#include "WidgetEvents.h"
#include "tests/support/ScreenshotFolder.h"

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/cephalometry/CephalometryHelpLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/PrinterViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/InternalImage.h"
#include "tovo/studies/Study.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Tovo::Cephalometry::Cephalometry;
using Tovo::Components::GLWidget;
using Tovo::History::HistoryManager;
using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;

/// A layout whose views may drag the cephalometry's handles (as the one-view layout does while
/// the cephalometry tab is open).
class CephalometryLayout : public Tovo::Components::PrinterViewWidget
{
public:
    CephalometryLayout() : PrinterViewWidget(true, false) {}
    bool CanDragCephalometryPoints() const override { return true; }
};

QString ShotDir()
{
    return Tovo::Test::ScreenshotFolder("tests/components/GLWidgetCephalometryTest-screenshots");
}

class GLWidgetCephalometryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HistoryManager::GetInstance()->ClearHistory();
        view = std::make_unique<GLWidget>(nullptr, &layout, 0, 0.6f, 1);
        view->resize(400, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        scene = study.GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        scene->GetParameters().sceneMatrix.SetIdentity();
        view->SetStudy(&study, 0);

        // A picture (40 mm square about the centre, 160 x 160 dark pixels) with its analysis: one
        // soft-tissue contour about the centre (0, 0, 0).
        auto* picture = new Tovo::Images::InternalImage(scene);
        auto* pixels = new QImage(160, 160, QImage::Format_RGB32);
        pixels->fill(Qt::black);
        if (!picture->LoadFromQImage(pixels, L"ceph", L"", false, true))
            delete pixels;
        scene->AddInternalImage(picture, nullptr, false);
        scene->UpdateCurrentImage(0, false, false, nullptr);
        analysis = new Cephalometry(scene);
        scene->SetCephalometry(analysis);
        for (const Point& p : {Point(0, -8, -3), Point(0, -2, -5), Point(0, 4, -4), Point(0, 9, 1)})
            analysis->AddContourPoint(GeometryObjectPoint(p, 0), false);
        scene->SetCephalometryTabActive(true);
        scene->GetParameters().pickMode = 34;

        // Looking at the picture plane face on, 40 mm across the view's height.
        GLWidget::CameraState camera = view->GetCameraState();
        for (int fixed = 0; fixed < 6; ++fixed) {
            const Matrix rotation = GLWidget::FixedViewRotation(fixed, 0.0f);
            const Point axis = Point(1, 0, 0).Transform(rotation);
            if (std::fabs(axis.z) > 0.99f) {
                camera.rotation = rotation;
                break;
            }
        }
        camera.pan = Point();
        view->SetCameraState(camera);
        FitHeight(40.0f);
        HistoryManager::GetInstance()->ClearHistory();
    }
    void TearDown() override
    {
        view.reset();
        HistoryManager::GetInstance()->ClearHistory();
    }

    /// Zooms until a scene length spans the view's height.
    void FitHeight(float length)
    {
        GLWidget::CameraState camera = view->GetCameraState();
        const float now = std::fabs(Normalised(Point(0, 0, length)).y - Normalised(Point()).y) +
                          std::fabs(Normalised(Point(0, length, 0)).y - Normalised(Point()).y);
        ASSERT_GT(now, 0.0f);
        camera.zoom *= 2.0f / now;
        view->SetCameraState(camera);
    }

    Point Normalised(const Point& scenePoint) const
    {
        Matrix m;
        view->GetViewMatrix(m, true, true, true);
        m.Multiply(scene->GetParameters().sceneMatrix);
        return scenePoint.Transform(m);
    }

    /// The widget pixel where a scene point appears.
    QPoint PixelOf(const Point& scenePoint) const
    {
        const Point p = Normalised(scenePoint);
        const int w2 = view->width() / 2, h2 = view->height() / 2;
        return QPoint(static_cast<int>(std::lround(p.x * w2 + w2)), static_cast<int>(std::lround(h2 - p.y * h2)));
    }

    std::vector<Point> Points() const
    {
        std::vector<Point> out;
        const Tovo::Cephalometry::CephalometryContour* contour = analysis->GetContour(0);
        for (int i = 0; i < contour->GetPointCount(); ++i)
            out.push_back(contour->GetPoint(i));
        return out;
    }

    /// A left drag from one scene point to another in four moves.
    void DragBetween(const Point& from, const Point& to)
    {
        const QPoint press = PixelOf(from), release = PixelOf(to);
        QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, press);
        for (int step = 1; step <= 4; ++step)
            Tovo::Test::Drag(view.get(), press + (release - press) * step / 4);
        QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, release);
    }

    /// Whether a pixel within two of the given one passes the test.
    template <typename Test>
    static bool AnyNear(const QImage& frame, const QPoint& at, Test test)
    {
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const QPoint p = at + QPoint(dx, dy);
                if (frame.valid(p) && test(frame.pixelColor(p)))
                    return true;
            }
        }
        return false;
    }

    /// One frame drawn and read back, also written as a picture.
    QImage Frame(const char* name)
    {
        view->updateGL();
        view->makeCurrent();
        glReadBuffer(GL_BACK);
        QImage frame = view->grabFrameBuffer(false);
        frame.save(ShotDir() + "/" + name + ".png");
        return frame;
    }

    CephalometryLayout layout;
    Tovo::Studies::Study study{true};
    Tovo::Geometry::Geometry* scene = nullptr;
    Cephalometry* analysis = nullptr;
    std::unique_ptr<GLWidget> view;
};

TEST_F(GLWidgetCephalometryTest, TheAnalysisIsDrawnOverThePictureOnlyWhileTheTabIsActive)
{
    const auto red = [](const QColor& c) { return c.red() > 150 && c.green() < 80 && c.blue() < 80; };
    const auto green = [](const QColor& c) { return c.green() > 100 && c.green() > c.red() + 40 && c.blue() < 80; };
    // The middle of a contour segment (red), a point of the current contour (a green sphere)
    // and the left and right of the ring (green, drawn in the rotate mode).
    const Point segment(0, 1, -4.5f), sphere(0, 4, -4), ringRight(0, 7, 0), ringLeft(0, -7, 0);

    view->ToggleObjectMode(1, false);
    const QImage shown = Frame("contour-rotate-mode");
    EXPECT_TRUE(AnyNear(shown, PixelOf(segment), red));
    EXPECT_TRUE(AnyNear(shown, PixelOf(sphere), green));
    EXPECT_TRUE(AnyNear(shown, PixelOf(ringRight), green));
    EXPECT_TRUE(AnyNear(shown, PixelOf(ringLeft), green));

    // Without the rotate mode no ring.
    view->ToggleObjectMode(1, false);
    const QImage plain = Frame("contour-no-mode");
    EXPECT_TRUE(AnyNear(plain, PixelOf(segment), red));
    EXPECT_FALSE(AnyNear(plain, PixelOf(ringRight), green));

    scene->SetCephalometryTabActive(false);
    const QImage hidden = Frame("contour-tab-hidden");
    EXPECT_FALSE(AnyNear(hidden, PixelOf(segment), red));
    EXPECT_FALSE(AnyNear(hidden, PixelOf(sphere), green));
}

TEST_F(GLWidgetCephalometryTest, AMoveModeDragOnTheRingMovesTheContourInThePictureAsOneUndoStep)
{
    const std::vector<Point> before = Points();
    const GLWidget::CameraState camera = view->GetCameraState();
    view->ToggleObjectMode(2, false);
    DragBetween(Point(0, 7, 0), Point(0, 11, 3));
    const std::vector<Point> after = Points();
    const Vector moved = after[0] - before[0];
    EXPECT_NEAR(moved.x, 0.0f, 1e-5f);
    EXPECT_NEAR(moved.y, 4.0f, 0.3f);
    EXPECT_NEAR(moved.z, 3.0f, 0.3f);
    for (size_t i = 1; i < after.size(); ++i)
        EXPECT_NEAR((after[i] - before[i] - moved).Length(), 0.0f, 1e-4f) << "a rigid move";
    // The drag belonged to the contour, not to the camera.
    EXPECT_EQ(view->GetCameraState().pan, camera.pan);
    Frame("contour-moved");

    HistoryManager* history = HistoryManager::GetInstance();
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_EQ(Points(), before);
    EXPECT_FALSE(history->CanUndo()) << "the drag was one step";
}

TEST_F(GLWidgetCephalometryTest, ARotateModeDragTurnsTheContourAboutItsCentreAndTheReleaseEndsTheTurn)
{
    const std::vector<Point> before = Points();
    view->ToggleObjectMode(1, false);
    // From the right of the ring round to its top: a quarter turn.
    const QPoint press = PixelOf(Point(0, 7, 0));
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, press);
    for (int step = 1; step <= 6; ++step) {
        const double t = step * 3.14159265 / 12.0;
        Tovo::Test::Drag(view.get(), PixelOf(Point(0, 7.0f * static_cast<float>(std::cos(t)),
                                                   7.0f * static_cast<float>(std::sin(t)))));
    }
    const Tovo::Cephalometry::CephalometryContour* contour = analysis->GetContour(0);
    EXPECT_GT(std::fabs(contour->currentAngle - contour->startAngle), 80.0f);
    Frame("contour-turning");
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, PixelOf(Point(0, 0, 7)));
    EXPECT_EQ(contour->startAngle, 0.0f);
    EXPECT_EQ(contour->currentAngle, 0.0f);

    // Distances to the centre kept; (0, 4, -4) went a quarter turn towards +z: (0, 4, 4).
    const std::vector<Point> after = Points();
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR(after[i].Distance(Point()), before[i].Distance(Point()), 1e-3f);
    EXPECT_NEAR(after[2].y, 4.0f, 0.5f);
    EXPECT_NEAR(after[2].z, 4.0f, 0.5f);

    HistoryManager* history = HistoryManager::GetInstance();
    history->Undo();
    EXPECT_EQ(Points(), before);
    EXPECT_FALSE(history->CanUndo()) << "the drag was one step";
}

TEST_F(GLWidgetCephalometryTest, AHelpLineModeDragOnAHelpLineEndMovesThatEndAsOneUndoStep)
{
    scene->GetParameters().pickMode = 33;
    analysis->AddHelpLinePoint(Point(0, -10, 8));
    analysis->AddHelpLinePoint(Point(0, 10, 8));
    HistoryManager::GetInstance()->ClearHistory();
    const Tovo::Cephalometry::CephalometryHelpLine& line = *analysis->GetHelpLine(0);
    const GLWidget::CameraState camera = view->GetCameraState();

    DragBetween(Point(0, 10, 8), Point(0, 12, 12));
    EXPECT_NEAR(line.GetEnd(1).Distance(Point(0, 12, 12)), 0.0f, 0.3f);
    EXPECT_EQ(line.GetEnd(0), Point(0, -10, 8));
    EXPECT_EQ(analysis->GetHelpLineCount(), 1) << "the press started no new help line";
    EXPECT_EQ(view->GetCameraState().pan, camera.pan);
    // The current help line is drawn green where it now runs, no longer where it ran.
    const auto green = [](const QColor& c) { return c.green() > 150 && c.red() < 80 && c.blue() < 80; };
    const QImage moved = Frame("help-line-end-moved");
    EXPECT_TRUE(AnyNear(moved, PixelOf(Point(0, 1, 10)), green));
    EXPECT_FALSE(AnyNear(moved, PixelOf(Point(0, 0, 8)), green));

    HistoryManager* history = HistoryManager::GetInstance();
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_EQ(line.GetEnd(1), Point(0, 10, 8));
    EXPECT_FALSE(history->CanUndo()) << "the drag was one step";
    const QImage undone = Frame("help-line-end-undone");
    EXPECT_TRUE(AnyNear(undone, PixelOf(Point(0, 0, 8)), green));
}

TEST_F(GLWidgetCephalometryTest, TheComparisonAnalysisIsDrawnByItsPlacementAndSwitchesUntilItsPictureGoes)
{
    // Another picture's analysis: a placed landmark and a contour segment, drawn 4 higher.
    auto* otherPicture = new Tovo::Images::InternalImage(scene);
    scene->AddInternalImage(otherPicture, nullptr, false);
    auto* compared = new Cephalometry(scene);
    otherPicture->SetCephalometry(compared);
    auto* landmark = new Tovo::Cephalometry::CephalometryPoint();
    landmark->position = Point(0, -6, -12);
    landmark->placed = true;
    compared->AppendPoint(landmark);
    auto* contour = new Tovo::Cephalometry::CephalometryContour(compared);
    contour->GetPoints().push_back(GeometryObjectPoint(Point(0, -5, 8), 0));
    contour->GetPoints().push_back(GeometryObjectPoint(Point(0, 5, 8), 0));
    compared->GetContours().push_back(contour);
    compared->compareOffset = Point(0, 0, 4);
    scene->SetCephalometryToCompare(compared);
    HistoryManager::GetInstance()->ClearHistory();

    const auto yellow = [](const QColor& c) { return c.red() > 150 && c.green() > 150 && c.blue() < 80; };
    const auto red = [](const QColor& c) { return c.red() > 120 && c.green() < 60 && c.blue() < 60; };
    const Point segment(0, 0, 12), unplacedSegment(0, 0, 8), marker(0, -6, -8);
    Tovo::Geometry::Geometry::CephalometryComparisonDisplay& display = scene->GetCephalometryComparisonDisplay();
    const struct {
        const char* name;
        bool shown, points, contours;
        bool segmentDrawn, markerDrawn;
    } cases[] = {
        {"comparison-shown", true, true, true, true, true},
        {"comparison-without-contours", true, true, false, false, true},
        {"comparison-without-points", true, false, true, true, false},
        {"comparison-hidden", false, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        display.shown = c.shown;
        display.points = c.points;
        display.contours = c.contours;
        const QImage frame = Frame(c.name);
        EXPECT_EQ(AnyNear(frame, PixelOf(segment), yellow), c.segmentDrawn);
        EXPECT_FALSE(AnyNear(frame, PixelOf(unplacedSegment), yellow)) << "drawn by its placement";
        EXPECT_EQ(AnyNear(frame, PixelOf(marker), red), c.markerDrawn);
    }

    // Its picture removed and the step dropped, the analysis is gone and no longer drawn.
    display.shown = true;
    display.points = display.contours = true;
    scene->RemovePicture(1, nullptr);
    HistoryManager::GetInstance()->ClearHistory();
    EXPECT_EQ(scene->GetCurrentCephalometry(), nullptr);
    const QImage after = Frame("comparison-picture-removed");
    EXPECT_FALSE(AnyNear(after, PixelOf(segment), yellow));
    EXPECT_FALSE(AnyNear(after, PixelOf(marker), red));
}

} // namespace

TEST_F(GLWidgetCephalometryTest, TheHandlesShowThroughASeeThroughMeshInFrontOfThePicture)
{
    // A see-through slab (alpha 0.1) between the camera and the picture, covering the ring.
    const float towardsCamera = Normalised(Point(5, 0, 0)).z < Normalised(Point(-5, 0, 0)).z ? 1.0f : -1.0f;
    Tovo::Geometry::GeometryObject* slab = scene->AddGeometryObject(0x20001, L"slab");
    ASSERT_NE(slab, nullptr);
    const Point origin(towardsCamera * 3.0f, -15.0f, -15.0f);
    const Vector x(towardsCamera * 3.0f, 0, 0), y(0, 30, 0), z(0, 0, 30);
    ASSERT_TRUE(slab->CreateBox(origin, x, y, z));
    if (!Tovo::Geometry::HasSceneOrientation(slab->GetSignedVolume()))
        ASSERT_TRUE(slab->CreateBox(origin, y, x, z));
    slab->UpdateBoundingBox();
    slab->GetParameters()->color = Tovo::Math::Color(0.0f, 0.0f, 1.0f, 0.1f);
    const Point ringRight(0, 7, 0), ringLeft(0, -7, 0);

    const QImage plain = Frame("slab-no-mode");
    view->ToggleObjectMode(1, false);
    const QImage ring = Frame("slab-rotate-mode");
    // The ring is drawn before the meshes as well, so the slab blends over it instead of hiding
    // it: some of its green comes through, where the slab over the bare picture has none.
    for (const Point& onRing : {ringRight, ringLeft}) {
        int greenest = 0;
        const QPoint at = PixelOf(onRing);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (ring.valid(at + QPoint(dx, dy)))
                    greenest = std::max(greenest, ring.pixelColor(at + QPoint(dx, dy)).green() -
                                                      plain.pixelColor(at + QPoint(dx, dy)).green());
        EXPECT_GT(greenest, 10) << "no ring behind the slab at " << onRing.y;
    }
}
