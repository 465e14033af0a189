// The 3D view under Mesa: construction, picking coordinates, camera operations, navigation input
// and the undo steps they record.
#include "CameraReference.h"
#include "WidgetEvents.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/PrinterViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/studies/Study.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tovo::Components::PrinterViewWidget;
using Tovo::Components::GLWidget;
using Tovo::History::HistoryManager;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;
using Tovo::Test::CameraJson;
using Tovo::Test::ExpectMatrixNear;
using Tovo::Test::MatrixJson;
using Tovo::Test::RunCameraReference;

/// A layout that answers the view's questions and counts its notifications.
class ProbeLayout : public PrinterViewWidget
{
public:
    ProbeLayout() : PrinterViewWidget(true, true) {}
    // The answer is the same whichever view asks. Setting the field lets a test check that drags
    // and fixed views are refused.
    bool IsGLWidgetLocked(GLWidget*) const override { return locked; }
    // The layout gets a pointer, so the value itself is copied here and can still be compared
    // after the view has moved on.
    void OnGLZoomed(const float* delta, GLWidget*) override { zoomed.push_back(*delta); }
    void OnGLPanned(const Point* delta, GLWidget*) override { panned.push_back(*delta); }
    // The matrix is not kept; tests check the turn itself through the camera state and use this
    // count to see how many moves were reported.
    void OnGLRotated(const Matrix*, GLWidget*) override { ++rotated; }

    bool locked = false;
    std::vector<float> zoomed;
    std::vector<Point> panned;
    int rotated = 0;
};

// Meant for cameras that were stored and put back, so the comparison is strict: the pan by its own
// equality, the numbers to within a few rounding steps. A rotation that is computed afresh should
// be compared with ExpectMatrixNear and a tolerance instead. The checks do not stop at a mismatch,
// so one failure lists all differing fields.
void ExpectCameraEqual(const GLWidget::CameraState& a, const GLWidget::CameraState& b)
{
    EXPECT_FLOAT_EQ(a.zoom, b.zoom);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(a.rotation.m[i], b.rotation.m[i]) << "rotation element " << i;
    EXPECT_EQ(a.pan, b.pan);
    EXPECT_EQ(a.viewMode, b.viewMode);
    EXPECT_EQ(a.objectMode, b.objectMode);
    EXPECT_EQ(a.showMaxilla, b.showMaxilla);
    EXPECT_EQ(a.showMandible, b.showMandible);
    EXPECT_EQ(a.clipBoxEnabled, b.clipBoxEnabled);
    EXPECT_EQ(a.showGrid, b.showGrid);
}

/// One wheel event with the given angle delta and buttons held.
void Wheel(QWidget* widget, int delta, Qt::MouseButtons buttons = Qt::NoButton)
{
    // The pixel delta stays empty, so the view has to work from the angle delta, where Qt counts
    // 120 for one notch of a common wheel. The position is the centre of the 400 x 300 view.
    QWheelEvent event(QPointF(200, 150), widget->mapToGlobal(QPoint(200, 150)), QPoint(), QPoint(0, delta), buttons,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so the event may live on the stack and the caller can
    // read the new zoom at once.
    QApplication::sendEvent(widget, &event);
}

/// A camera with every field away from its default.
GLWidget::CameraState OddCamera()
{
    GLWidget::CameraState camera;
    camera.zoom = 1.7f;
    camera.rotation = GLWidget::FixedViewRotation(6, 0.0f);
    camera.pan = Point(4.0f, -9.0f, 2.5f);
    camera.viewMode = 3;
    camera.objectMode = 2;
    camera.showMaxilla = false;
    camera.showMandible = true;
    camera.clipBoxEnabled = true;
    camera.showGrid = true;
    return camera;
}

// The tests share one history that outlives them, so the fixture empties it on both sides of a
// test. Without that, the frequent checks that nothing is left to undo would see steps from an
// earlier test.
class GLWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HistoryManager::GetInstance()->ClearHistory();
        view = std::make_unique<GLWidget>(nullptr, &layout, 0, 0.6f, -1);
        // The expected numbers in the tests rest on this size: half sizes of 200 and 150 pixels
        // and an aspect of 4 / 3.
        view->resize(400, 300);
        view->show();
        // A fatal failure here keeps the test body from running against a window that was not
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override
    {
        // The view goes before the history is cleared, so steps recorded up to its end are dropped
        // too and the next test cannot undo into this view.
        view.reset();
        HistoryManager::GetInstance()->ClearHistory();
    }

    /// Sets the camera to a start state and drags the left button over the points.
    void LeftDrag(const std::vector<QPoint>& points)
    {
        // The camera is left as it is, so callers set the mode first. The list must not be empty.
        // Points a, b, c give a press at a, moves to b and c, and a release at c; with two points
        // there is a single move.
        QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            Tovo::Test::Drag(view.get(), points[i]);
        QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, points.back());
    }

    // Replaces the whole camera: rotation, pan and the display flags return to their defaults
    // along with the given mode and zoom. It records no undo step, so tests can call it between
    // drags without changing the number of steps they expect.
    void SetMode(int viewMode, float zoom = 1.0f)
    {
        GLWidget::CameraState camera;
        camera.zoom = zoom;
        camera.viewMode = viewMode;
        view->SetCameraState(camera);
    }

    // Declared before the view, which holds a pointer to it, so it is destroyed after the view
    // even if TearDown did not run.
    ProbeLayout layout;
    std::unique_ptr<GLWidget> view;
};

TEST_F(GLWidgetTest, ConstructionTakesZoomModesAndSettings)
{
    auto& settings = Tovo::ApplicationSettings::Settings::Instance();
    // The settings are shared by the whole process, so the old values are kept and put back as
    // soon as the view is built.
    const unsigned keptTilt = settings.InitialSagitalViewRotation;
    const bool keptGrid = settings.ShowGridAtStartup;
    settings.InitialSagitalViewRotation = 10;
    settings.ShowGridAtStartup = true;
    GLWidget other(nullptr, nullptr, 3, 0.7f, -1);
    // Restoring before the checks also shows that the view took its own copy: it must still report
    // a tilt of 10 and a visible grid afterwards.
    settings.InitialSagitalViewRotation = keptTilt;
    settings.ShowGridAtStartup = keptGrid;

    EXPECT_FLOAT_EQ(other.GetCameraState().zoom, 0.7f);
    // The reset zoom is a quarter of the zoom given at construction, here 0.7 x 0.25 = 0.175,
    // while the view starts at the full 0.7.
    EXPECT_FLOAT_EQ(other.GetResetZoom(), 0.7f * 0.25f);
    EXPECT_EQ(other.GetCameraState().viewMode, 1);
    EXPECT_EQ(other.GetCameraState().objectMode, 0);
    EXPECT_TRUE(other.GetCameraState().showGrid);
    EXPECT_FLOAT_EQ(other.GetSideViewTilt(), 10.0f);
    EXPECT_EQ(other.focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(other.hasMouseTracking());

    // Without a study the fixed view is the table's rotation at the reset zoom, not fitted.
    other.SetViewDirection(3, true);
    ExpectMatrixNear(other.GetCameraState().rotation, MatrixJson(GLWidget::FixedViewRotation(3, 10.0f)), 1e-12,
                     "view 3");
    EXPECT_FLOAT_EQ(other.GetCameraState().zoom, other.GetResetZoom());
    other.SetViewDirectionNoFit(1);
    // The variant without fitting ends 0.2 above the reset zoom: 0.175 + 0.2 = 0.375.
    EXPECT_FLOAT_EQ(other.GetCameraState().zoom, other.GetResetZoom() + 0.2f);
}

TEST_F(GLWidgetTest, ALayoutConnectsTheToothContourSignalByItsSignature)
{
    // Layouts connect by signature; the view itself sends nothing on it, not even at a right
    // click.
    QSignalSpy contour(view.get(),
                       SIGNAL(SelectToothContour(Tovo::Components::GLWidget*, Tovo::Math::GeometryObjectPoint)));
    // SIGNAL turns the signature into text that Qt matches at run time. A renamed type or
    // namespace would still compile, and would show up here as an invalid spy.
    ASSERT_TRUE(contour.isValid());
    QTest::mouseClick(view.get(), Qt::RightButton, Qt::NoModifier, QPoint(view->width() / 2, view->height() / 2));
    EXPECT_EQ(contour.count(), 0);
}

TEST_F(GLWidgetTest, PickingCoordinatesUseHalfSizesInIntegerDivision)
{
    struct Case {
        int width, height, x, y;
        float nx, ny;
    };
    // The odd size shows the integer halves: 401 / 2 is 200 and 301 / 2 is 150. So x 300 gives
    // (300 - 200) / 200 = 0.5 and y 75 gives (150 - 75) / 150 = 0.5, while the far corner lands
    // just outside the unit range at 1.005 and about -1.007.
    const Case cases[] = {
        {400, 300, 0, 0, -1.0f, 1.0f},         {400, 300, 200, 150, 0.0f, 0.0f},
        {400, 300, 400, 300, 1.0f, -1.0f},     {401, 301, 300, 75, 0.5f, 0.5f},
        {401, 301, 401, 301, 201.0f / 200.0f, -151.0f / 150.0f},
    };
    for (const Case& c : cases) {
        view->resize(c.width, c.height);
        const Point p = view->ScreenToNormalized(c.x, c.y, -0.3f);
        EXPECT_FLOAT_EQ(p.x, c.nx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.ny) << c.x << "," << c.y;
        // The depth passes through unchanged; the conversion touches x and y alone.
        EXPECT_FLOAT_EQ(p.z, -0.3f);
    }

    view->resize(401, 301);
    Point out;
    ASSERT_TRUE(view->NormalizedToView(0.5f, -0.25f, out));
    // x is stretched by the aspect, 0.5 x 401 / 301 or about 0.666, y keeps its value, and z is
    // set to the near end of the pick ray.
    EXPECT_FLOAT_EQ(out.x, 0.5f * 401.0f / 301.0f);
    EXPECT_FLOAT_EQ(out.y, -0.25f);
    EXPECT_FLOAT_EQ(out.z, GLWidget::PickRayNear);
    // A height of zero leaves no aspect to scale by, so the call must report failure instead of
    // dividing.
    view->resize(401, 0);
    EXPECT_FALSE(view->NormalizedToView(0.5f, -0.25f, out));
    // The output is written even on failure: x changes from the 0.666 of the call before to the
    // unscaled 0.5. Callers have to look at the return value, not at the point.
    EXPECT_FLOAT_EQ(out.x, 0.5f);
}

TEST_F(GLWidgetTest, ViewMatrixIsIdentityWhileViewUpdatesAreOff)
{
    view->SetCameraState(OddCamera());
    Matrix m;
    view->GetViewMatrix(m, true, true, true);
    // The tolerance is zero because both sides should come from the same composition with the same
    // inputs.
    ExpectMatrixNear(m, MatrixJson(GLWidget::ComposeViewMatrix(OddCamera(), 400, 300, true, true, true)), 0.0, "on");

    auto& gl = Tovo::OpenGL::GLExtensions::Instance();
    // This switch is global to the process. It goes back on before the checks below so that later
    // tests find their views working.
    gl.SetUpdatesEnabled(false);
    // The matrix still holds the composed view from above, so finding the identity in it
    // afterwards proves that the call overwrote it.
    view->GetViewMatrix(m, true, true, true);
    const float delta = 1.0f;
    // With updates off, zooming and choosing a fixed view must leave the camera alone, which the
    // last comparison with the odd camera confirms.
    view->ZoomBy(&delta);
    view->SetViewDirection(2, true);
    gl.SetUpdatesEnabled(true);
    ExpectMatrixNear(m, MatrixJson(Matrix()), 0.0, "off");
    ExpectCameraEqual(view->GetCameraState(), OddCamera());
}

TEST_F(GLWidgetTest, ZoomByStaysWithinItsLimitsAndPanByAdds)
{
    // Sums outside the range stop at its ends: 4.8 + 1.0 = 5.8 becomes 5.0 and 0.3 - 1.0 = -0.7
    // becomes 0.1. The last row starts on the lower limit and must stay there.
    const struct {
        float start, delta, expected;
    } cases[] = {{1.0f, 0.5f, 1.5f}, {4.8f, 1.0f, 5.0f}, {0.3f, -1.0f, 0.1f}, {0.1f, 0.0f, 0.1f}};
    for (const auto& c : cases) {
        SetMode(1, c.start);
        view->ZoomBy(&c.delta);
        EXPECT_FLOAT_EQ(view->GetCameraState().zoom, c.expected) << c.start << " + " << c.delta;
    }
    const Vector delta(Point(1.5f, -2.0f, 3.0f));
    // The last row above left the zoom at 0.1. Two pans of (1.5, -2, 3) still add up to exactly
    // (3, -4, 6), so PanBy does not scale by the zoom.
    view->PanBy(&delta);
    view->PanBy(&delta);
    EXPECT_EQ(view->GetCameraState().pan, Point(3.0f, -4.0f, 6.0f));
}

TEST_F(GLWidgetTest, ViewDeltaAndThreeDMouseComposeRotationsInTheirOrders)
{
    GLWidget::CameraState start = OddCamera();
    view->SetCameraState(start);

    Matrix delta;
    delta.Translate(1.0f, 2.0f, 3.0f);
    delta.RotateZ(30.0f);
    delta.RotateY(-20.0f);
    delta.RotateX(10.0f);
    // The angles are read back from the matrix so that the reference turns by what the matrix
    // yields, not by the numbers it was built from.
    const Point angles = delta.GetRotationAngles();
    view->ApplyViewDelta(delta);
    const GLWidget::CameraState afterDelta = view->GetCameraState();
    // The translation is added to the pan as it is, although the zoom is 1.7; the 3D mouse below
    // divides by the zoom.
    EXPECT_EQ(afterDelta.pan, start.pan + Vector(Point(1.0f, 2.0f, 3.0f)));

    // Two records are passed, but the first alone moves the camera. Had the 100s of the second
    // counted, zoom and pan would be far from the values expected below.
    const std::vector<Tovo::Components::SpaceMouse::ViewMotion> motion = {{4.0f, -6.0f, 20.0f, 5.0f, -7.0f, 9.0f},
                                                                          {100.0f, 100.0f, 100.0f, 0, 0, 0}};
    EXPECT_EQ(view->Apply3DMouseMotion(motion), 12);
    const GLWidget::CameraState afterMouse = view->GetCameraState();
    // The third value drives the zoom at 0.005 per unit: 1.7 + 20 x 0.005 = 1.8.
    EXPECT_FLOAT_EQ(afterMouse.zoom, start.zoom + 20.0f * 0.005f);
    // The pan is divided by the zoom from before this motion, 4 / 1.7 or about 2.35, not by the
    // new 1.8.
    EXPECT_NEAR(afterMouse.pan.x, afterDelta.pan.x + 4.0f / start.zoom, 1e-5);
    EXPECT_NEAR(afterMouse.pan.y, afterDelta.pan.y - 6.0f / start.zoom, 1e-5);
    EXPECT_FLOAT_EQ(afterMouse.pan.z, afterDelta.pan.z);

    // The two requests list their axes in opposite orders: z, y, x for the view delta and x, y, z
    // for the 3D mouse. The second starts from the rotation the view really reached, so an error
    // in the first does not carry over.
    const QJsonArray answers = RunCameraReference(
        {QJsonObject{{"kind", "euler"},
                     {"steps", QJsonArray{QJsonArray{angles.z, QJsonArray{0, 0, 1}}, QJsonArray{angles.y, QJsonArray{0, 1, 0}},
                                          QJsonArray{angles.x, QJsonArray{1, 0, 0}}}},
                     {"rotation", MatrixJson(start.rotation)}},
         QJsonObject{{"kind", "euler"},
                     {"steps", QJsonArray{QJsonArray{5, QJsonArray{1, 0, 0}}, QJsonArray{-7, QJsonArray{0, 1, 0}},
                                          QJsonArray{9, QJsonArray{0, 0, 1}}}},
                     {"rotation", MatrixJson(afterDelta.rotation)}}});
    ASSERT_EQ(answers.size(), 2);
    ExpectMatrixNear(afterDelta.rotation, answers[0], 1e-6, "view delta");
    ExpectMatrixNear(afterMouse.rotation, answers[1], 1e-6, "3D mouse");

    // The 3D mouse keeps adding to its own undo step while it stays on top.
    view->Apply3DMouseMotion({{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}});
    // One undo takes back both mouse motions and lands on the camera after ApplyViewDelta. With
    // nothing left to undo after that, the view delta itself has recorded no step.
    HistoryManager::GetInstance()->Undo();
    ExpectCameraEqual(view->GetCameraState(), afterDelta);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_EQ(view->Apply3DMouseMotion({}), 0);
}

TEST_F(GLWidgetTest, CameraUndoAndRedoRestoreEveryField)
{
    const GLWidget::CameraState before = OddCamera();
    view->SetCameraState(before);
    // Recording stores the camera as it is now, so it has to come before the change that is to be
    // undone.
    const int id = view->RecordCameraState(nullptr);
    EXPECT_NE(id, 0);
    // The fields not set here keep their defaults, so the two cameras also differ in flags such as
    // the clip box and the grid.
    GLWidget::CameraState after;
    after.zoom = 0.4f;
    after.rotation = GLWidget::FixedViewRotation(2, 0.0f);
    after.pan = Point(-1.0f, 1.0f, -1.0f);
    after.viewMode = 2;
    after.objectMode = 4;
    after.showMandible = false;
    view->SetCameraState(after);

    HistoryManager::GetInstance()->Undo();
    ExpectCameraEqual(view->GetCameraState(), before);
    EXPECT_EQ(view->GetHistoryUpdateCounter(), 0);
    // Redo can bring this camera back only if Undo kept the current one before it restored the
    // old.
    HistoryManager::GetInstance()->Redo();
    ExpectCameraEqual(view->GetCameraState(), after);

    // ResetView is one step of its own and always leaves view mode 1 and object mode 0.
    view->ResetView(nullptr);
    EXPECT_EQ(view->GetCameraState().viewMode, 1);
    EXPECT_EQ(view->GetCameraState().objectMode, 0);
    ExpectMatrixNear(view->GetCameraState().rotation, MatrixJson(GLWidget::FixedViewRotation(0, 0.0f)), 1e-12, "reset");
    HistoryManager::GetInstance()->Undo();
    ExpectCameraEqual(view->GetCameraState(), after);

    // A copied camera is one undo step too.
    GLWidget other(nullptr, nullptr, 4, 1.0f, -1);
    other.SetCameraState(before);
    view->CopyViewState(other, nullptr);
    ExpectCameraEqual(view->GetCameraState(), before);
    HistoryManager::GetInstance()->Undo();
    ExpectCameraEqual(view->GetCameraState(), after);
}

TEST_F(GLWidgetTest, CopiedCameraEndsTheDragUnderWay)
{
    SetMode(1);
    GLWidget other(nullptr, nullptr, 4, 1.0f, -1);
    other.SetCameraState(OddCamera());
    // A rotation drag is under way when a partner view hands its camera over.
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    view->CopyViewState(other, nullptr);
    // The button is still held: the drag must not go on turning the copied camera.
    Tovo::Test::Drag(view.get(), QPoint(240, 120));
    Tovo::Test::Drag(view.get(), QPoint(260, 110));
    ExpectCameraEqual(view->GetCameraState(), other.GetCameraState());
    // The release is checked as well: ending the gesture must not put back a camera remembered
    // from the press.
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(260, 110));
    ExpectCameraEqual(view->GetCameraState(), other.GetCameraState());
}

TEST_F(GLWidgetTest, ClickRecordsNothingAndLeftPressInPickModeArmsNoDrag)
{
    SetMode(1);
    const GLWidget::CameraState start = view->GetCameraState();
    // A press and release without a move between them must not leave an empty step that the user
    // would have to undo.
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    ExpectCameraEqual(view->GetCameraState(), start);

    SetMode(6);
    LeftDrag({QPoint(200, 150), QPoint(230, 160), QPoint(250, 170)});
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    // One matrix element is enough here: 30 pixels to the right would turn the view about the
    // vertical axis and bring this element from 1 down to about 0.87 in the first move.
    EXPECT_EQ(view->GetCameraState().rotation.m[0], 1.0);

    SetMode(1);
    // The same drag in a rotating mode, now refused because the layout reports the view as locked.
    layout.locked = true;
    LeftDrag({QPoint(200, 150), QPoint(230, 160)});
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_EQ(view->GetCameraState().rotation.m[0], 1.0);
}

TEST_F(GLWidgetTest, CentreDragRotatesAboutScreenAxesAsOneUndoStep)
{
    SetMode(1);
    const GLWidget::CameraState start = view->GetCameraState();
    // A press at the centre turns about the screen axes at one degree per pixel: horizontal
    // movement about -y, vertical movement about -x. A press near the border rolls the view
    // instead.
    LeftDrag({QPoint(200, 150), QPoint(210, 140), QPoint(215, 150)});
    // Step 1: dx 10, dy -10; step 2: dx 5, dy 10 (degrees about -x, then about -y).
    const QJsonArray answers = RunCameraReference({QJsonObject{
        {"kind", "euler"},
        {"steps", QJsonArray{QJsonArray{10, QJsonArray{-1, 0, 0}}, QJsonArray{5, QJsonArray{0, -1, 0}},
                             QJsonArray{-10, QJsonArray{-1, 0, 0}}, QJsonArray{10, QJsonArray{0, -1, 0}}}},
        {"rotation", MatrixJson(Matrix())}}});
    ASSERT_EQ(answers.size(), 1);
    // The reference composes the product step 2 x step 1.
    ExpectMatrixNear(view->GetCameraState().rotation, answers[0], 1e-6, "centre drag");
    // The layout hears of the turn once per move, and the press and release add nothing.
    EXPECT_EQ(layout.rotated, 2);

    HistoryManager::GetInstance()->Undo();
    ExpectCameraEqual(view->GetCameraState(), start);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    HistoryManager::GetInstance()->Redo();
    ExpectMatrixNear(view->GetCameraState().rotation, answers[0], 1e-6, "redo");
}

TEST_F(GLWidgetTest, DragOutsideTheCentreBoxRollsByTheCursorQuarter)
{
    // Press, move, and the roll (degrees about (0, 0, -1)) worked out by hand for a 400 x 300 view.
    const struct {
        // The roll is half of b, with x and y taken after the move. First row: dx 5 and dy 8 give
        // a = 5, b = 5 - 8 = -3 and a roll of -1.5. Third row: a = dx = 10, b = 10 + (260 - 200) x
        // 10 / 100 = 16, so the roll is 8.
        QPoint press, move;
        // In the fourth row dx is 10 and dy is -10: a = -(190 - 150) x 10 / 75 = -5.33 and b = a -
        // dy = 4.67, half of which is 7 / 3. In the sixth, a = dx = -10 and b = -10 - (1 - 40 /
        // 100) x 10 = -16, which gives -8.
        double roll;
    } cases[] = {
        {{20, 20}, {25, 28}, -1.5},            // top-left corner: a = dx, b = a - dy
        {{380, 280}, {370, 290}, 10.0},        // bottom-right corner: a = -dx, b = a + dy
        {{250, 60}, {260, 70}, 8.0},           // top band, right half: b = a + (x - 200) dy / 100
        {{50, 200}, {60, 190}, 7.0 / 3.0},     // lower band, left edge: a = -(y - 150) dx / 75
        {{390, 100}, {380, 110}, 7.0 / 3.0},   // upper band, right edge: a = (1 - (y - 75) / 75) dx
        {{150, 10}, {140, 20}, -8.0},          // top edge, left half: b = a - (1 - (x - 100) / 100) dy
    };
    // The rolls are collected into one run of the reference, so the answers must be read in the
    // order of the cases.
    QJsonArray requests;
    for (const auto& c : cases)
        requests.append(QJsonObject{{"kind", "euler"},
                                    {"steps", QJsonArray{QJsonArray{c.roll, QJsonArray{0, 0, -1}}}},
                                    {"rotation", MatrixJson(Matrix())}});
    const QJsonArray answers = RunCameraReference(requests);
    ASSERT_EQ(answers.size(), requests.size());
    int i = 0;
    for (const auto& c : cases) {
        // The camera returns to no rotation before each drag, because the reference starts from
        // the identity for each roll.
        SetMode(1);
        LeftDrag({c.press, c.move});
        ExpectMatrixNear(view->GetCameraState().rotation, answers[i++], 1e-6,
                         "press " + std::to_string(c.press.x()) + "," + std::to_string(c.press.y()));
    }
}

TEST_F(GLWidgetTest, PanAndZoomDragsMoveByTheUnprojectedCursor)
{
    // 40 pixels of a 200-pixel half width are 0.2 of the view; at zoom 1 that is
    // 0.2 x (400 / 300) / 0.05 mm of pan.
    SetMode(2);
    LeftDrag({QPoint(200, 150), QPoint(240, 150)});
    // 0.2 x 1.333 / 0.05 is about 5.33. The factor 4 / 3 applies to x alone, since the height sets
    // the scale of the view.
    EXPECT_NEAR(view->GetCameraState().pan.x, 0.2 * (4.0 / 3.0) / 0.05, 1e-4);
    EXPECT_NEAR(view->GetCameraState().pan.y, 0.0, 1e-4);
    ASSERT_EQ(layout.panned.size(), 1u);

    // The middle button pans in every view mode, at the zoom: 30 pixels of 150 up at zoom 2.
    SetMode(1, 2.0f);
    QTest::mousePress(view.get(), Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
    // As Qt reports a move, no button is named as its cause and the middle one is given as held.
    Tovo::Test::SendMouse(view.get(), QEvent::MouseMove, QPoint(100, 70), Qt::NoButton, Qt::MiddleButton);
    QTest::mouseRelease(view.get(), Qt::MiddleButton, Qt::NoModifier, QPoint(100, 70));
    EXPECT_NEAR(view->GetCameraState().pan.x, 0.0, 1e-4);
    // 30 of 150 pixels are 0.2 of the half height, and the doubled zoom halves the pan: 0.2 / 0.1
    // = 2.
    EXPECT_NEAR(view->GetCameraState().pan.y, 0.2 / (0.05 * 2.0), 1e-4);

    // Zoom: 20 pixels up are 0.2 / 1.5 of the half height, unprojected without the zoom:
    // (0.2 / 1.5 / 0.05) mm, times -0.02.
    SetMode(3);
    LeftDrag({QPoint(200, 150), QPoint(200, 130)});
    // 20 / 150 / 0.05 is about 2.67, and times -0.02 that is -0.053, so dragging up lowers the
    // zoom to about 0.947.
    EXPECT_NEAR(view->GetCameraState().zoom, 1.0 - 0.02 * (20.0 / 150.0) / 0.05, 1e-5);
    // A zoom drag starting above 5 (reached with the wheel) comes down to 5 at its first move.
    SetMode(3, 8.0f);
    LeftDrag({QPoint(200, 150), QPoint(200, 149)});
    // One pixel changes the zoom by less than 0.003, so the fall from 8 to 5 comes from the drag's
    // upper limit, which is lower than the 15 of the wheel.
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, 5.0f);

    // Four drags, four undo steps, back to the first camera.
    for (int step = 0; step < 4; ++step)
        HistoryManager::GetInstance()->Undo();
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    // Undo restores the camera stored with the drag, not the one SetMode put in between, so the
    // last undo reaches the default pan from before the first drag.
    EXPECT_EQ(view->GetCameraState().pan, Point());
}

TEST_F(GLWidgetTest, GesturesPanZoomAndTurnAsOneUndoStepEachAndBlockTheMouse)
{
    // A pan gesture of 40 pixels right, then 30 up, at zoom 1 in a 400 x 300 view, as the
    // middle drag would pan.
    SetMode(1, 1.0f);
    const GLWidget::CameraState start = view->GetCameraState();
    view->PanGestureStep(Qt::GestureStarted, QPointF(0.0, 0.0));
    // Gesture offsets count from the start of the gesture. 40.4 followed by 40 must end at 40
    // pixels, not at 80.4.
    view->PanGestureStep(Qt::GestureUpdated, QPointF(40.4, 0.0));
    // The mouse has no say while a gesture runs.
    LeftDrag({QPoint(200, 150), QPoint(260, 150)});
    view->PanGestureStep(Qt::GestureUpdated, QPointF(40.0, -30.0));
    view->PanGestureStep(Qt::GestureFinished, QPointF(40.0, -30.0));
    EXPECT_NEAR(view->GetCameraState().pan.x, 0.2 * (4.0 / 3.0) / 0.05, 1e-4);
    // 30 pixels up are 0.2 of the half height, and at zoom 1 that is 0.2 / 0.05 = 4. Upward is
    // negative in pixels and positive in the pan.
    EXPECT_NEAR(view->GetCameraState().pan.y, 0.2 / 0.05, 1e-4);
    // The two updates are reported; the start and the finish, which move nothing further, are not.
    EXPECT_EQ(layout.panned.size(), 2u);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(view->GetCameraState().rotation.m[i], start.rotation.m[i]) << "no drag turned the view";
    const GLWidget::CameraState panned = view->GetCameraState();

    // A pinch: the zoom follows the scale within its limits; the view turns about its axis by
    // the angle's change since the last update.
    view->PinchGestureStep(Qt::GestureStarted, false, 1.0, false, 0.0);
    // The flags say whether the scale and the angle that follow them have changed. The scale
    // multiplies the current zoom, 1 x 1.5 = 1.5, whereas the angle is a total from which the view
    // takes the difference.
    view->PinchGestureStep(Qt::GestureUpdated, true, 1.5, true, 30.0);
    // 1.5 x 4 = 6 is held at 5, and the angle adds 45 - 30 = 15 degrees to the 30 already turned.
    view->PinchGestureStep(Qt::GestureUpdated, true, 4.0, true, 45.0);
    view->PinchGestureStep(Qt::GestureFinished, false, 1.0, false, 45.0);
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, 5.0f);
    ASSERT_EQ(layout.zoomed.size(), 2u);
    EXPECT_FLOAT_EQ(layout.zoomed[0], 0.5f);
    // The layout is told the change that really took place, 5 - 1.5 = 3.5, not the 4.5 the scale
    // asked for.
    EXPECT_FLOAT_EQ(layout.zoomed[1], 3.5f);
    EXPECT_EQ(layout.rotated, 2);
    const QJsonArray answers = RunCameraReference({QJsonObject{
        {"kind", "euler"},
        {"steps", QJsonArray{QJsonArray{15, QJsonArray{0, 0, -1}}, QJsonArray{30, QJsonArray{0, 0, -1}}}},
        {"rotation", MatrixJson(panned.rotation)}}});
    ASSERT_EQ(answers.size(), 1);
    ExpectMatrixNear(view->GetCameraState().rotation, answers[0], 1e-6, "pinch turn");

    // Two gestures, two undo steps; the mouse works again.
    HistoryManager::GetInstance()->Undo();
    ExpectCameraEqual(view->GetCameraState(), panned);
    HistoryManager::GetInstance()->Undo();
    ExpectCameraEqual(view->GetCameraState(), start);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    // The undo steps brought back view mode 1, in which a left drag turns the view, so a recorded
    // step shows that the mouse is no longer blocked.
    LeftDrag({QPoint(200, 150), QPoint(210, 150)});
    EXPECT_TRUE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(GLWidgetTest, WheelRunsMergeIntoOneUndoStep)
{
    SetMode(1, 1.0f);
    for (int notch = 0; notch < 3; ++notch)
        Wheel(view.get(), 120);
    // A notch multiplies the zoom by exp(0.05), so three make exp(0.15), about 1.162. Up and down
    // notches cancel exactly in this scheme.
    EXPECT_NEAR(view->GetCameraState().zoom, std::exp(0.15), 1e-5);
    // The layout receives the exponent of the notch, 0.05, not the difference in zoom.
    EXPECT_EQ(layout.zoomed, (std::vector<float>{0.05f, 0.05f, 0.05f}));

    // Another step on top: the next notch starts a new one. A part notch changes nothing but
    // still merges into it.
    GLWidget other(nullptr, nullptr, 0, 1.0f, -1);
    // The step belongs to another view, but the history is shared, so it covers this view's wheel
    // step and ends the run.
    other.RecordCameraInNewSet();
    Wheel(view.get(), -120);
    Wheel(view.get(), -60);
    EXPECT_NEAR(view->GetCameraState().zoom, std::exp(0.10), 1e-5);
    // The full notch and the part notch leave together, which returns the zoom to exp(0.15).
    HistoryManager::GetInstance()->Undo();
    EXPECT_NEAR(view->GetCameraState().zoom, std::exp(0.15), 1e-5);
    // This one takes back the other view's step; the next takes back the three notches as one.
    HistoryManager::GetInstance()->Undo();
    HistoryManager::GetInstance()->Undo();
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, 1.0f);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // Limits 0.1 and 15; a wheel with a button held does nothing.
    SetMode(1, 14.5f);
    // Ten notches in one event: 14.5 x exp(0.5) is about 23.9 and is cut to 15. Downwards, 0.12 x
    // exp(-0.5) is about 0.073 and is raised to 0.1.
    Wheel(view.get(), 1200);
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, 15.0f);
    SetMode(1, 0.12f);
    Wheel(view.get(), -1200);
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, 0.1f);
    Wheel(view.get(), 120, Qt::LeftButton);
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, 0.1f);
}

TEST_F(GLWidgetTest, PressGivesFocusAndReturnTogglesAxes)
{
    QSignalSpy focus(view.get(), &GLWidget::FocusIn);
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(focus.count(), 1);
    // Once the layout names this view as the focused one, a further press must not announce the
    // focus again, so the count stays at 1.
    layout.SetFocusedGLWidget(view.get());
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(focus.count(), 1);

    EXPECT_FALSE(view->AreAxesShown());
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_TRUE(view->AreAxesShown());
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_FALSE(view->AreAxesShown());
}

TEST_F(GLWidgetTest, ShowingAStudyFitsItsMeshesFromTheFixedView)
{
    Tovo::Studies::Study study(true);
    Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
    ASSERT_NE(scene, nullptr);
    // An empty scene (and a study without a volume, although the layout shows volumes) leaves
    // the camera as the fixed view set it: panned by the translation of the scene's orientation,
    // 60 along z for a scene not yet oriented.
    const Point orientationShift(0.0f, 0.0f, 60.0f);
    view->SetStudy(&study, 4);
    // The fixture builds the view with zoom 0.6, so the reset zoom is 0.15.
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, view->GetResetZoom());
    EXPECT_EQ(view->GetCameraState().pan, orientationShift);

    Tovo::Geometry::GeometryObject* box = scene->AddGeometryObject(0x20001, L"box");
    ASSERT_NE(box, nullptr);
    // The box spans 30 x 24 x 12 from its corner. Three different edges make a mix-up of axes show
    // in the fitted zoom or pan.
    ASSERT_TRUE(box->CreateBox(Point(10, 2, -4), Vector(Point(30, 0, 0)), Vector(Point(0, 24, 0)), Vector(Point(0, 0, 12))));
    // Brings the object's box up to date with the new mesh before the scene is asked for the box
    // around its objects.
    box->UpdateBoundingBox();
    // The scene places its meshes in its world: the view fits the box the scene reports.
    const Tovo::Math::BoundingBox world = scene->GetObjectsBoundingBox();
    EXPECT_NEAR(world.max.x - world.min.x, 30.0f, 1e-4f);
    // The camera is moved well away first, so the checks pass only if showing the study sets zoom,
    // rotation, pan and both modes anew.
    view->SetCameraState(OddCamera());
    view->SetStudy(&study, -1);
    // The reference fits from the camera the view should have just before fitting: fixed view 0,
    // panned by the scene's orientation.
    GLWidget::CameraState start;
    start.rotation = GLWidget::FixedViewRotation(0, 0.0f);
    start.pan = orientationShift;
    const QJsonArray answers = RunCameraReference({QJsonObject{{"kind", "fit"},
                                                               {"camera", CameraJson(start)},
                                                               {"width", 400},
                                                               {"height", 300},
                                                               {"min", Tovo::Test::PointJson(world.min)},
                                                               {"max", Tovo::Test::PointJson(world.max)}}});
    ASSERT_EQ(answers.size(), 1);
    const QJsonObject expected = answers[0].toObject();
    const GLWidget::CameraState& fitted = view->GetCameraState();
    EXPECT_NEAR(fitted.zoom, expected["zoom"].toDouble(), 1e-5);
    EXPECT_NEAR(fitted.pan.x, expected["pan"].toArray()[0].toDouble(), 1e-3);
    EXPECT_NEAR(fitted.pan.y, expected["pan"].toArray()[1].toDouble(), 1e-3);
    EXPECT_NEAR(fitted.pan.z, expected["pan"].toArray()[2].toDouble(), 1e-3);
    ExpectMatrixNear(fitted.rotation, MatrixJson(start.rotation), 1e-12, "default view");
    EXPECT_EQ(fitted.viewMode, 1);
    EXPECT_EQ(fitted.objectMode, 0);
    // The study is a local and goes at the end of this test, while the view lives until TearDown,
    // so it is detached here.
    view->SetStudy(nullptr, 0);
    EXPECT_EQ(view->GetStudy(), nullptr);
}

TEST_F(GLWidgetTest, ModeTogglesAreUndoneWithTheCamera)
{
    SetMode(0);
    // Toggling the mode that is already on switches back to 0. The second argument decides whether
    // the change is recorded, so these two calls make two steps: 0 to 1 and 1 to 0.
    view->ToggleViewMode(1, true);
    EXPECT_EQ(view->GetCameraState().viewMode, 1);
    view->ToggleViewMode(1, true);
    EXPECT_EQ(view->GetCameraState().viewMode, 0);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(view->GetCameraState().viewMode, 1);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(view->GetCameraState().viewMode, 0);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    view->ToggleObjectMode(2, false);
    view->ToggleViewMode(6, false);
    EXPECT_EQ(view->GetCameraState().objectMode, 2);
    EXPECT_EQ(view->GetCameraState().viewMode, 6);
    // Without recording, both modes change but the history stays empty, so the toggle that follows
    // is the sole step to undo.
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    view->ToggleObjectMode(2, true);
    EXPECT_EQ(view->GetCameraState().objectMode, 0);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(view->GetCameraState().objectMode, 2);
}

TEST_F(GLWidgetTest, ViewStateAndViewApplyTheirAnglesInOppositeOrders)
{
    // Both requests use 20, -35 and 50 degrees about x, y and z. The first lists z, y, x for
    // SetViewState, the second x, y, z for SetView; with three non-zero angles the two results
    // differ, so swapping the orders would be noticed.
    const QJsonArray answers = RunCameraReference(
        {QJsonObject{{"kind", "euler"},
                     {"steps", QJsonArray{QJsonArray{50, QJsonArray{0, 0, 1}}, QJsonArray{-35, QJsonArray{0, 1, 0}},
                                          QJsonArray{20, QJsonArray{1, 0, 0}}}},
                     {"rotation", MatrixJson(Matrix())}},
         QJsonObject{{"kind", "euler"},
                     {"steps", QJsonArray{QJsonArray{20, QJsonArray{1, 0, 0}}, QJsonArray{-35, QJsonArray{0, 1, 0}},
                                          QJsonArray{50, QJsonArray{0, 0, 1}}}},
                     {"rotation", MatrixJson(Matrix())}}});
    ASSERT_EQ(answers.size(), 2);
    const Point pan(3.0f, -2.0f, 1.0f);
    view->SetViewState(pan, 20.0f, -35.0f, 50.0f, 2.5f, nullptr);
    ExpectMatrixNear(view->GetCameraState().rotation, answers[0], 1e-6, "view state");
    EXPECT_EQ(view->GetCameraState().pan, pan);
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, 2.5f);
    view->SetView(pan, 20.0f, -35.0f, 50.0f, 1.5f, nullptr);
    ExpectMatrixNear(view->GetCameraState().rotation, answers[1], 1e-6, "view");
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, 1.5f);

    // A zero zoom would make the view matrix singular: the view state keeps the smallest zoom,
    // and picking still works.
    view->SetViewState(pan, 0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, GLWidget::MinimumZoom);
    Matrix m;
    view->GetViewMatrix(m, true, true, true);
    // Inversion succeeds only for a matrix that is not singular, which is what picking depends on.
    EXPECT_TRUE(m.Invert());
    // SetView with zoom 0 fits (nothing to fit without a study: the zoom stays).
    view->SetView(pan, 0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, GLWidget::MinimumZoom);

    // The two SetViewState and two SetView calls recorded one step apiece, the last one too,
    // although its zoom did not change. Undoing the four leads back to the 0.6 the fixture built
    // the view with.
    for (int step = 0; step < 4; ++step)
        HistoryManager::GetInstance()->Undo();
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, 0.6f);
}

TEST_F(GLWidgetTest, FixedViewsJawsGridAndClipBoxRecordOneStepEach)
{
    layout.locked = true;
    // A locked view refuses both variants and records nothing, so the rotation remains the
    // identity.
    view->SetFixedView(2, true);
    view->SetFixedViewNoFit(2, true);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_EQ(view->GetCameraState().rotation.m[0], 1.0);
    layout.locked = false;
    view->SetFixedView(2, true);
    ExpectMatrixNear(view->GetCameraState().rotation, MatrixJson(GLWidget::FixedViewRotation(2, 0.0f)), 1e-12, "left");

    {
        // The set ends with this block, before the clip box is switched, so the jaws and the grid
        // share one step and the clip box gets its own.
        Tovo::History::CommandsSet set(true);
        view->SetJawsVisible(false, true, &set);
        view->SetGridShown(true, &set);
    }
    view->SetClipBoxEnabled();
    EXPECT_FALSE(view->GetCameraState().showMaxilla);
    EXPECT_TRUE(view->GetCameraState().showGrid);
    EXPECT_TRUE(view->GetCameraState().clipBoxEnabled);

    HistoryManager::GetInstance()->Undo();
    EXPECT_FALSE(view->GetCameraState().clipBoxEnabled);
    // Steps come off in reverse order: the clip box first, now the jaws and grid together, then
    // the fixed view.
    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(view->GetCameraState().showMaxilla);
    EXPECT_FALSE(view->GetCameraState().showGrid);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(view->GetCameraState().rotation.m[0], 1.0);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // A fixed view recorded into a caller's set joins that set's single step.
    {
        Tovo::History::CommandsSet set(true);
        view->SetFixedViewInSet(5, &set);
        view->SetJawsVisible(true, false, &set);
    }
    ExpectMatrixNear(view->GetCameraState().rotation, MatrixJson(GLWidget::FixedViewRotation(5, 0.0f)), 1e-12, "bottom");
    // One undo must take back the rotation and the hidden lower jaw together, since both were
    // recorded into the same set.
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(view->GetCameraState().rotation.m[0], 1.0);
    EXPECT_TRUE(view->GetCameraState().showMandible);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // Resetting the clip box needs a study and is one step with the camera.
    view->ResetClipBox();
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    Tovo::Studies::Study study(true);
    // Showing the study records no step: after the clip box reset is undone below, the history is
    // empty again.
    view->SetStudy(&study, 0);
    const GLWidget::CameraState shown = view->GetCameraState();
    view->ResetClipBox();
    ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());
    // The camera is changed behind the history's back, so that undoing the clip box reset visibly
    // restores the camera stored with it.
    view->SetCameraState(OddCamera());
    HistoryManager::GetInstance()->Undo();
    ExpectCameraEqual(view->GetCameraState(), shown);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    view->SetStudy(nullptr, 0);
}

} // namespace
