// Scene items on the slice view without a window: implant cuts against VTK's vtkCutter, the
// implant records the mouse grabs (rings, end-on implants, outline-only and locked implants),
// implant and manipulator drags with their undo steps, measurements on and off the slice, the
// panoramic curve's sampling, and a picture of a slice with a jaw, an implant, a measurement
// and the manipulator.
#include "tests/layers/VolumePhantom.h"
#include "tests/components/WidgetEvents.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/ImplantsLibraryDialog.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/geometry/importers/ImportParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/layers/ToothMark.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/studies/Study.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// These tests build a phantom study in memory, attach a slice view that is never shown, and send
// it synthetic mouse and key events. A test first sets up scene items, then creates the view, and
// reads back its outline and mark records, its mouse mode codes, its image and the items'
// matrices. The scene is usually changed directly, so a view that already exists needs
// UpdateAndRepaint before its records are read again. Undo is checked by emptying the shared
// history, doing one gesture, undoing once and finding nothing left to undo. The declaration here
// lets an implant pointer travel in a QVariant, which the signal spy on ImplantSelected depends
// on.
Q_DECLARE_METATYPE(Tovo::Implants::Implant*)

namespace {

using Tovo::Components::DICOMWidget;
using Tovo::Components::ImplantOutline;
using Tovo::Components::SliceContext;
using Tovo::History::HistoryManager;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;

/// The segments (both ends) where VTK's vtkCutter cuts the triangles (volume points) by a plane.
std::vector<std::pair<Point, Point>> VtkCut(const QJsonArray& triangles, const Tovo::Math::Plane& plane,
                                            const Point& origin)
{
    // The plane goes out as a point and a normal in the same volume millimetres as the triangles,
    // so the answer can be compared without any conversion.
    const QJsonObject planeJson{{"origin", QJsonArray{origin.x, origin.y, origin.z}},
                                {"normal", QJsonArray{plane.normal.x, plane.normal.y, plane.normal.z}}};
    QProcess python;
    python.start("/usr/bin/python3", {VELISTRA_SOURCE_DIR "/tests/components/mesh_cut_reference.py"});
    // EXPECT is used rather than ASSERT because a fatal assertion needs a function returning void.
    // If the helper fails, parsing yields an empty array, at(0) of it is undefined, and the
    // function returns no segments, so the caller has to check the count.
    EXPECT_TRUE(python.waitForStarted(10000));
    python.write(QJsonDocument(QJsonObject{{"triangles", triangles}, {"planes", QJsonArray{planeJson}}})
                     .toJson(QJsonDocument::Compact));
    // Closing the channel gives the script end of file on its standard input, so a reader that
    // waits for the whole document can go on. The wait that follows allows up to 300 seconds.
    python.closeWriteChannel();
    python.waitForFinished(300000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::vector<std::pair<Point, Point>> segments;
    const QJsonArray answers = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    for (const QJsonValue& value : answers.at(0).toArray()) {
        const QJsonArray e = value.toArray();
        // Six numbers make one segment: the first three are one end, the last three the other.
        segments.emplace_back(Point(e[0].toDouble(), e[1].toDouble(), e[2].toDouble()),
                              Point(e[3].toDouble(), e[4].toDouble(), e[5].toDouble()));
    }
    return segments;
}

// With a tilt of 0 the implant's axis stays along z, which is end-on for the axial slice. At z = 5
// the 10 mm body of the fixture then spans z 5 to -5 and is cut by the slice at z 0.
Matrix Placement(float x, float y, float z, float tiltX)
{
    Matrix m;
    m.Translate(x, y, z);
    m.RotateX(tiltX);
    return m;
}

// Rounds a screen position to the nearest pixel and drops its depth. A grip can therefore lie up
// to half a pixel away in x and in y from the computed position, which is why angles made from
// such pixels are compared loosely.
QPoint Pixel(const Point& p)
{
    return QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

// Fixture with one phantom study, its active scene and a library entry to make implants from.
// Views created in a test body point at the study; as locals they are destroyed before the
// fixture's members, so the study outlives them.
class SliceItems : public testing::Test
{
protected:
    static constexpr std::uint32_t W = 41, H = 31, N = 21;

    void SetUp() override
    {
        // The history is a singleton shared by the tests in this process, so steps of an earlier
        // test would otherwise still be there to undo. The outline setting is a singleton too and
        // is reset here and in TearDown.
        HistoryManager::GetInstance()->ClearHistory();
        Tovo::ApplicationSettings::Settings::Instance().ShowImplantsOutlineOnly = false;
        study = std::make_unique<Tovo::Studies::Study>(true);
        Tovo::Test::MakePhantom(study->GetLayerContainer(), W, H, N, 0.5f, 0.4f, 0.6f);
        study->GetLayerContainer().GetParameters().m_nImageRangeLow = 0;
        study->GetLayerContainer().GetParameters().m_nImageRangeHigh = 65535;
        scene = study->GetActiveGeometry();
        // With an identity scene matrix, scene and volume millimetres coincide, so the tests pass
        // the same points to the scene and to the slice frame.
        scene->GetParameters().sceneMatrix.SetIdentity();
        scene->UseImplantsTab(true);
        // A body of 10 mm, radius 2 tapering to 1.5, its top at z = 0.
        entry.GetLayer(0)->SetHeights({10.0});
        // One height needs two radii, one for each end of the segment. The body runs from z 0 down
        // to -10, so its middle is (0, 0, -5) and its radius there 1.75.
        entry.GetLayer(0)->SetRadii({2.0, 1.5});
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the history is emptied while the
        // study still exists.
        Tovo::ApplicationSettings::Settings::Instance().ShowImplantsOutlineOnly = false;
        HistoryManager::GetInstance()->ClearHistory();
    }

    // The new implant is read from the end of the scene's list, because CreateImplant itself only
    // reports success. This relies on new implants being appended.
    Tovo::Implants::Implant* AddImplant(const Matrix& placement, const Tovo::Implants::ImplantSettings& from)
    {
        EXPECT_TRUE(scene->CreateImplant(&from, placement));
        return scene->GetImplants().back();
    }

    /// The axial view (volume x right, y down) of the study.
    std::unique_ptr<DICOMWidget> AxialView(Tovo::Components::BaseViewWidget* owner = nullptr, float zoom = -1.0f)
    {
        // The state is read, changed and set as a whole so that its other fields keep their
        // values, and it is set before the study arrives. Zoom is in millimetres per pixel: at 0.2
        // the 400 pixels of width cover 80 mm. The default of -1 leaves the view to find its own
        // zoom, so tests read the real value back from GetViewState.
        auto view = std::make_unique<DICOMWidget>(Vector(1, 0, 0), Vector(0, 1, 0), 1.0f, owner);
        view->resize(400, 300);
        Tovo::Components::DICOMWidgetState state = view->GetViewState();
        state.zoom = zoom;
        view->SetViewState(state);
        view->SetStudy(study.get());
        return view;
    }

    // Returns a snapshot of the slice's plane and axes. Zoom and pan are not taken from it but
    // passed to ToScreen separately, so a test must use the view's current values for both.
    SliceContext Frame(const DICOMWidget& view)
    {
        SliceContext frame;
        view.GetSliceFrame(frame);
        return frame;
    }

    // The fixture owns the study; scene is a plain pointer obtained from it and is usable only
    // while the study lives.
    std::unique_ptr<Tovo::Studies::Study> study;
    Tovo::Geometry::Geometry* scene = nullptr;
    Tovo::Implants::ImplantSettings entry;
};

// Cuts the same body twice, once by the view and once by VTK, and compares the corners on screen.
// It then checks the axis, handle and centre of the record, which are what the mouse code and the
// drag tests work with.
TEST_F(SliceItems, ImplantCutMatchesVtkCutterAndSpansTheBodyRecord)
{
    Tovo::Implants::Implant* implant = AddImplant(Placement(1.0f, 2.0f, 4.0f, 30.0f), entry);
    auto view = AxialView();
    ASSERT_EQ(view->GetImplantOutlines().size(), 1u);
    const ImplantOutline& record = view->GetImplantOutlines().front();
    EXPECT_EQ(record.implant, implant);
    ASSERT_EQ(record.outlines.size(), 1) << "one closed loop of a solid body";
    const QPolygonF& loop = record.outlines.front();

    const SliceContext frame = Frame(*view);
    const float zoom = view->GetViewState().zoom;
    const Matrix world = scene->GetItemMatrix(implant);
    const Tovo::Implants::ImplantLayer& body = *implant->GetDefinition()->GetLayer(0);
    QJsonArray triangles;
    for (int f = 0; f < body.GetFaceCount(); ++f)
        for (int c = 0; c < 3; ++c) {
            // The corners are brought into world coordinates with the matrix the scene holds for
            // the implant, then written flat, nine numbers to a triangle.
            Point p = body.GetVertices()[body.GetFaces()[f].corners[c]].position.Transform(world);
            triangles.append(p.x);
            triangles.append(p.y);
            triangles.append(p.z);
        }
    const auto segments = VtkCut(triangles, frame.plane, frame.origin);
    // An empty answer, as after a failed helper run, would leave the loops below with nothing to
    // compare, so the test stops here.
    ASSERT_GT(segments.size(), 20u);
    // Every end VTK finds is a corner of the drawn loop, and the loop has no other corners.
    const float tolerance = 1e-4f / zoom;
    // Neighbouring segments share an end, so a closed loop of 24 segments delivers 48 ends that
    // collapse to 24 corners. They are merged after conversion to pixels, and dividing 1e-4 mm by
    // the zoom gives the matching pixel distance: 0.001 pixels at 0.1 mm a pixel.
    std::vector<Point> ends;
    for (const auto& [a, b] : segments)
        for (const Point& p : {a, b}) {
            const Point s = frame.ToScreen(p, zoom, view->GetViewState().pan);
            if (std::none_of(ends.begin(), ends.end(), [&](const Point& e) { return (e - s).Length() < tolerance; }))
                ends.push_back(s);
        }
    // Equal counts together with a match for each end leave no room for extra corners. A loop that
    // repeated its first corner at the end would fail this count.
    EXPECT_EQ(static_cast<std::size_t>(loop.size()), ends.size());
    for (const Point& e : ends)
        EXPECT_TRUE(std::any_of(loop.begin(), loop.end(), [&](const QPointF& q) {
            return std::hypot(q.x() - e.x, q.y() - e.y) < 2.0 * tolerance;
        })) << e.x << ", " << e.y;

    // The body ends lie at the loop's extremes along the drawn axis, the handle beyond them.
    const Vector axis = Tovo::Math::Normalized(record.bodyEnd - record.bodyStart);
    // Each corner is projected on the axis with bodyStart as zero, so the smallest value must be 0
    // and the largest the body's length. The huge start values are replaced by the first corner.
    double low = 1e9, high = -1e9;
    for (const QPointF& q : loop) {
        const double t = (Point(q.x(), q.y(), 0) - record.bodyStart).Dot(axis);
        low = std::min(low, t);
        high = std::max(high, t);
    }
    EXPECT_NEAR(low, 0.0, 1e-2);
    EXPECT_NEAR(high, (record.bodyEnd - record.bodyStart).Length(), 1e-2);
    // The handle sticks out 20 pixels before the body and 25 after it, whatever the zoom. For a
    // body of length L its middle is therefore at L / 2 + 2.5 pixels and not at the body's middle.
    EXPECT_NEAR((record.bodyStart - record.handleStart).Length(), 20.0f, 1e-2);
    EXPECT_NEAR((record.handleEnd - record.bodyEnd).Length(), 25.0f, 1e-2);
    // The rotation centre is the handle's middle on the slice plane, in scene orientation.
    Point centre = record.centre;
    EXPECT_NEAR(frame.plane.Distance(centre), 0.0, 1e-4);
    const Point middle = frame.ToScreen(centre, zoom, view->GetViewState().pan);
    EXPECT_NEAR(middle.x, (record.handleStart.x + record.handleEnd.x) / 2, 1e-2);
    EXPECT_NEAR(middle.y, (record.handleStart.y + record.handleEnd.y) / 2, 1e-2);
}

TEST_F(SliceItems, ImplantRecordsFollowTheDisplayAndLocks)
{
    Tovo::Implants::ImplantSettings hollow;
    hollow.GetLayer(0)->SetHeights({10.0});
    hollow.GetLayer(0)->SetRadii({2.0, 2.0});
    hollow.GetLayer(0)->SetWallRadius(1.0);
    // One row of the table: how the implant is set up, how many records the view should then hold,
    // and how many polygons the record should carry.
    struct Case {
        const char* name;
        bool hollowBody, outlineOnly, locked, missed;
        int records, polygons;
    };
    // Outline-only display still yields a record, just without polygons, so the implant stays
    // grabbable. A locked implant gives no record at all. The missed one stands at z 40, spans 40
    // to 30 and never reaches the slice at z 0.
    const Case cases[] = {
        {"ring", true, false, false, false, 1, 1},
        {"outline only", false, true, false, false, 1, 0},
        {"locked", false, false, true, false, 0, 0},
        {"missed", false, false, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop walks a copy of the list because RemoveImplant changes the scene's own one.
        // Without the removal, implants of earlier cases would add to the record count.
        for (Tovo::Implants::Implant* old : std::vector<Tovo::Implants::Implant*>(scene->GetImplants()))
            scene->RemoveImplant(old);
        Tovo::ApplicationSettings::Settings::Instance().ShowImplantsOutlineOnly = c.outlineOnly;
        // Upright: the axial slice sees the axis end-on.
        Tovo::Implants::Implant* implant =
            AddImplant(Placement(-2.0f, 1.0f, c.missed ? 40.0f : 5.0f, 0.0f), c.hollowBody ? hollow : entry);
        // The lock is set before the view is created, so the first records the view builds already
        // take it into account.
        implant->SetLocked(c.locked);
        auto view = AxialView();
        ASSERT_EQ(view->GetImplantOutlines().size(), static_cast<std::size_t>(c.records));
        // With no record there is no front() to read, and the count just checked is the whole
        // expectation.
        if (!c.records)
            continue;
        const ImplantOutline& record = view->GetImplantOutlines().front();
        ASSERT_EQ(record.outlines.size(), c.polygons);
        // Seen end-on, the axis shrinks to a point and has no direction on the screen, so both
        // handle ends fall together and the handle gives nothing to turn by.
        EXPECT_TRUE(record.handleStart == record.handleEnd) << "end-on";
        const Point axis = view->GetViewState().zoom > 0 ? record.handleStart : Point();
        // Mode 5 is the body move used by the drag test below, 6 the turn and 0 no grab. The
        // offset (2, 1) is about 2.2 pixels from the axis point and still grabs; 9 pixels away
        // does not.
        EXPECT_EQ(view->ImplantModeAt(Pixel(axis) + QPoint(2, 1)), 5) << "moved from its axis point";
        EXPECT_EQ(view->ImplantModeAt(Pixel(axis) + QPoint(9, 0)), 0) << "never rotated";
        if (c.hollowBody) {
            // Filled between the wall (1 mm) and the outside (2 mm), empty inside the wall.
            const float px = 1.5f / view->GetViewState().zoom;
            // Both circles are in one polygon, so the fill rule makes the hole. A ray from the
            // axis crosses the 1 mm and the 2 mm circle, an even number, and counts as outside;
            // from 1.5 mm outwards it crosses one border and counts as inside.
            const QPolygonF& ring = record.outlines.front();
            EXPECT_FALSE(ring.containsPoint(QPointF(axis.x, axis.y), Qt::OddEvenFill));
            EXPECT_TRUE(ring.containsPoint(QPointF(axis.x + px, axis.y), Qt::OddEvenFill));
            EXPECT_TRUE(ring.containsPoint(QPointF(axis.x, axis.y - px), Qt::OddEvenFill));
        }
    }
}

TEST_F(SliceItems, ImplantIsDrawnInItsOwnColourAfterAColourChange)
{
    // The entry is red when the implant is made and only the implant is turned blue afterwards. A
    // view that took its colour from the library entry would still draw red.
    entry.SetColor(Tovo::Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
    // Upright: the axial slice cuts the body into a filled disc around its axis.
    AddImplant(Placement(-2.0f, 1.0f, 5.0f, 0.0f), entry);
    // The colour change applies to the selected implant, so there must be one. Adding the implant
    // is what made it current.
    ASSERT_NE(scene->GetCurrentImplant(), nullptr);
    // "Change color" of the implants tab.
    scene->SetSelectedImplantColor(Tovo::Math::Color(0.0f, 0.0f, 1.0f, 1.0f));
    auto view = AxialView();
    ASSERT_EQ(view->GetImplantOutlines().size(), 1u);
    const QImage shot = view->grab().toImage();
    // Inside the disc, a millimetre off the axis: blue laid over the grey slice, no red.
    const Point axis = view->GetImplantOutlines().front().handleStart;
    // The body spans z 5 to -5 here, so the slice cuts it halfway, where its radius is 1.75 mm.
    // One millimetre off the axis is inside that disc, and truncating to whole pixels can only
    // bring the spot closer to the axis.
    const QColor inside = shot.pixelColor(Pixel(axis) + QPoint(static_cast<int>(1.0f / view->GetViewState().zoom), 0));
    EXPECT_GT(inside.blue(), inside.red() + 100) << inside.name().toStdString();
    EXPECT_GT(inside.blue(), inside.green() + 100) << inside.name().toStdString();
}

TEST_F(SliceItems, ImplantMoveAndTurnDragsAreOneUndoStepEach)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    Tovo::Implants::Implant* implant = AddImplant(Placement(1.0f, 2.0f, 4.0f, 60.0f), entry);
    auto view = AxialView(nullptr, 0.2f);
    ASSERT_EQ(view->GetImplantOutlines().size(), 1u);
    // Creating the implant may have left steps of its own. Starting from an empty history is what
    // lets one Undo followed by a false CanUndo prove a single step.
    history.ClearHistory();
    const Matrix before = implant->GetMatrix();

    // 20 pixels to the right at 0.2 mm a pixel: 4 mm along x (the scene shares the volume's
    // millimetres).
    ImplantOutline record = view->GetImplantOutlines().front();
    // The record was copied, not referenced, because the view rebuilds its records while the
    // implant is dragged. The middle of the body lies well away from the handle's free ends.
    const QPoint body = Pixel(record.bodyStart + (record.bodyEnd - record.bodyStart) * 0.5f);
    ASSERT_EQ(view->ImplantModeAt(body), 5);
    Tovo::Test::Press(view.get(), body);
    // Two drag events are sent on purpose: if each mouse move recorded its own step, one Undo
    // would not empty the history.
    Tovo::Test::Drag(view.get(), body + QPoint(10, 0));
    Tovo::Test::Drag(view.get(), body + QPoint(20, 0));
    Tovo::Test::Release(view.get(), body + QPoint(20, 0));
    const Matrix moved = implant->GetMatrix();
    EXPECT_NEAR(moved.m[12] - before.m[12], 4.0, 1e-4);
    EXPECT_NEAR(moved.m[13] - before.m[13], 0.0, 1e-4);
    EXPECT_NEAR(moved.m[14] - before.m[14], 0.0, 1e-4);
    history.Undo();
    EXPECT_FALSE(history.CanUndo()) << "one step";
    EXPECT_NEAR(implant->GetMatrix().m[12], before.m[12], 1e-6);

    // A quarter turn of the handle about its middle turns the implant about the slice normal
    // through the record's centre.
    view->UpdateAndRepaint();
    // The implant was put back by the history and not by the mouse, so the view is repainted and
    // the record fetched again before a new grip is computed from it.
    record = view->GetImplantOutlines().front();
    const Point middle = record.handleStart + (record.handleEnd - record.handleStart) * 0.5f;
    const Vector along = Tovo::Math::Normalized(record.handleEnd - record.handleStart);
    // Five pixels short of the handle's end. As the handle reaches 25 pixels past the body, the
    // grip is 20 pixels beyond the body end, where a press means turn (6) and not move (5).
    const float reach = (record.handleEnd - middle).Length() - 5.0f;
    const QPoint grip = Pixel(middle + along * reach);
    ASSERT_EQ(view->ImplantModeAt(grip), 6);
    Tovo::Test::Press(view.get(), grip);
    // The vector along rotated by a quarter turn: (1, 0) becomes (0, 1). Their sum has length
    // 1.4142, so scaling it by 0.7071 keeps the mouse on the circle of radius reach, first at 45
    // degrees and then at 90.
    const Vector across(-along.y, along.x, 0.0f);
    Tovo::Test::Drag(view.get(), Pixel(middle + (along + across) * (reach * 0.7071f)));
    Tovo::Test::Drag(view.get(), Pixel(middle + across * reach));
    Tovo::Test::Release(view.get(), Pixel(middle + across * reach));
    Matrix change = implant->GetMatrix();
    Matrix inverse = before;
    // The new matrix times the inverse of the old one is the movement alone, free of the original
    // placement. It can then be tried on any scene point: the turning centre must not move.
    inverse.Invert();
    change.Multiply(inverse);
    // The centre stays, z stays, and x turns within the slice by about 90 degrees
    // (pixel positions round the angle).
    const Point centre = record.centre.Transform(change);
    EXPECT_NEAR((centre - record.centre).Length(), 0.0f, 1e-3);
    // Subtracting the transformed origin removes the shift and leaves a pure direction.
    const Vector z = Tovo::Math::Normalized(Point(0, 0, 1).Transform(change) - Point().Transform(change));
    EXPECT_NEAR(z.z, 1.0f, 1e-5);
    const Vector x = Tovo::Math::Normalized(Point(1, 0, 0).Transform(change) - Point().Transform(change));
    // The absolute value accepts either sense of turn. The 0.02 margin allows for grips rounded to
    // pixels: a sine of 0.98 belongs to about 78.5 degrees.
    EXPECT_NEAR(std::fabs(x.y), 1.0f, 0.02f);
    history.Undo();
    EXPECT_FALSE(history.CanUndo()) << "one step";
}

TEST_F(SliceItems, NervePointsNearTheSliceAreMarkedAndDraggedInOneStep)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    const int id = 0x50001;
    Tovo::Geometry::GeometryObject* nerve = scene->AddGeometryObject(id, L"nerve");
    ASSERT_NE(nerve, nullptr);
    nerve->SetUserCreated(true);
    // Diameter 2 means a radius of 1 mm. A point at distance d from the slice shows a circle of
    // radius sqrt(1 - d * d): 1 mm or 10 pixels at zoom 0.1 for d = 0, nothing left for d = 1, and
    // no mark for d = 1.5.
    nerve->GetParameters()->nerveDiameter = 2.0f;
    // On the slice, at the canal's radius, beyond it.
    for (const Point& p : {Point(2.0f, 1.0f, 0.0f), Point(-3.0f, -1.0f, -1.0f), Point(0.0f, 2.0f, -1.5f)})
        nerve->AddNervePoint(p);
    Tovo::Geometry::GeometryParameters& parameters = scene->GetParameters();
    parameters.pickMode = 28;
    parameters.newObjectId = parameters.currentObjectId = id;
    parameters.currentItemIsObject = true;
    history.ClearHistory();

    auto view = AxialView(nullptr, 0.1f);
    // This refers to the view's own list, so it is used only up to the press. After the drag the
    // points are read from the nerve itself.
    const auto& marks = view->GetNerveMarks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].index, 0);
    EXPECT_NEAR(marks[0].radius, 10.0f, 1e-3) << "the full radius on the slice";
    EXPECT_EQ(marks[1].index, 1);
    EXPECT_NEAR(marks[1].radius, 0.0f, 1e-3) << "kept though its circle vanishes";
    const Point expected = Frame(*view).ToScreen(Point(2.0f, 1.0f, 0.0f), 0.1f, view->GetViewState().pan);
    EXPECT_NEAR(marks[0].position.x, expected.x, 1e-3);
    EXPECT_NEAR(marks[0].position.y, expected.y, 1e-3);

    // The grip is 3.6 pixels off the mark's centre, inside its 10 pixel circle. The point must
    // follow the mouse's movement and not jump to the mouse, or the offset would add 0.3 mm in x
    // and 0.2 mm in y to the result.
    const QPoint grip = Pixel(marks[0].position) + QPoint(3, 2);
    EXPECT_EQ(view->HoverCodeAt(grip), 1);
    Tovo::Test::Press(view.get(), grip);
    EXPECT_EQ(view->GetMouseMode(), 1);
    Tovo::Test::Drag(view.get(), grip + QPoint(5, 0));
    Tovo::Test::Drag(view.get(), grip + QPoint(10, -10));
    Tovo::Test::Release(view.get(), grip + QPoint(10, -10));
    // 10 pixels right and up at 0.1 mm: (+1, -1).
    const Point moved = nerve->GetNervePoints()[0];
    EXPECT_NEAR(moved.x, 3.0f, 1e-4);
    EXPECT_NEAR(moved.y, 0.0f, 1e-4);
    EXPECT_NEAR(moved.z, 0.0f, 1e-4);
    history.Undo();
    EXPECT_FALSE(history.CanUndo()) << "one step";
    EXPECT_NEAR(nerve->GetNervePoints()[0].x, 2.0f, 1e-6);
}

TEST_F(SliceItems, ToothIconsAreSelectedCentredDraggedAndAskForImplants)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    Tovo::Layers::PanoramicCurves& curves = volume.GetParameters().m_Curves;
    // The points are filled in first and the tooth marks created afterwards, since the marks lie
    // along the curve. At 0.5 mm a pixel the view covers 200 by 150 mm, enough for a curve 120 mm
    // wide.
    curves.m_nActiveCurve = 0;
    // Long enough for gaps between the teeth, seen at 0.5 mm a pixel.
    curves.m_vecPoints[0] = {Point(-60.0f, 30.0f, 0.0f), Point(0.0f, -40.0f, 0.0f), Point(60.0f, 30.0f, 0.0f)};
    curves.CreateDefaultToothMarks();
    curves.Update();
    volume.InitCurveSection(0);
    history.ClearHistory();
    // Built by hand instead of with AxialView, because curve mode and the cross line switch have
    // to be in the state before the study is set.
    auto view = std::make_unique<DICOMWidget>(Vector(1, 0, 0), Vector(0, 1, 0), 1.0f, nullptr);
    view->resize(400, 300);
    Tovo::Components::DICOMWidgetState state = view->GetViewState();
    // Curve editing hides the cross lines, which would otherwise take presses on the centre.
    state.curveMode = true;
    state.crossLinesEnabled = false;
    state.zoom = 0.5f;
    view->SetViewState(state);
    view->SetStudy(study.get());
    EXPECT_EQ(view->GetCurvePointMarks().size(), 3u);
    volume.GetParameters().m_fPanoramicThickness = 10.0f;
    volume.GetParameters().m_fSliceStep = 1.0f;
    view->UpdateAndRepaint();
    const QString pictures = QStringLiteral(VELISTRA_BINARY_DIR "/test-pictures");
    QDir().mkpath(pictures);
    ASSERT_TRUE(view->GetSliceImage()->save(pictures + "/slice-curve.png"));

    // An icon well inside the view. Undo replaces the curves, so they are looked up afresh.
    const auto marks = [&volume]() -> std::vector<Tovo::Layers::ToothMark>& {
        return volume.GetParameters().m_Curves.m_vecToothMarks[0];
    };
    const SliceContext frame = Frame(*view);
    const float zoom = view->GetViewState().zoom;
    // The list size stands for "not found" and also ends the loop at the first hit, so centre
    // keeps the position of the chosen icon. The margins of 60 and 40 pixels leave room for the 20
    // pixel drag later on.
    std::size_t index = marks().size();
    Point centre;
    for (std::size_t i = 0; i < marks().size() && index == marks().size(); ++i) {
        centre = frame.ToScreen(marks()[i].m_Point, zoom, view->GetViewState().pan);
        if (centre.x > 60 && centre.x < 340 && centre.y > 40 && centre.y < 260)
            index = i;
    }
    ASSERT_LT(index, marks().size());
    const int key = marks()[index].m_nKey;
    QSignalSpy positions(view.get(), &DICOMWidget::ToothPositionSelected);
    // The spy stores signal arguments as QVariants, so the pointer type is registered before the
    // spy is made.
    qRegisterMetaType<Tovo::Implants::Implant*>();
    QSignalSpy implants(view.get(), &DICOMWidget::ImplantSelected);
    QSignalSpy library(view.get(), &DICOMWidget::AddImplantFromLibrary);

    // A press selects the icon and centres the slices on it.
    const QPoint press = Pixel(centre) + QPoint(1, 1);
    Tovo::Test::Press(view.get(), press);
    Tovo::Test::Release(view.get(), press);
    // The mode is read after the release and is still 24: releasing the button does not reset it
    // here.
    EXPECT_EQ(view->GetMouseMode(), 24);
    EXPECT_EQ(view->GetSelectedMarkKey(), key);
    ASSERT_EQ(positions.count(), 1);
    EXPECT_EQ(positions.at(0).at(0).toInt(), key);
    EXPECT_EQ(volume.GetParameters().m_Curves.CountSelectedImplantMarks(), 1);
    const Point mainCentre = volume.GetSectionCenter(1.0f, false);
    const Point expected = marks()[index].m_Point;
    // The allowed difference is the zoom, which is one pixel expressed in millimetres, here 0.5.
    EXPECT_NEAR(mainCentre.x, expected.x, zoom);
    EXPECT_NEAR(mainCentre.y, expected.y, zoom);
    // The same pixel again selects without centring again.
    Tovo::Test::Press(view.get(), press);
    Tovo::Test::Release(view.get(), press);
    EXPECT_EQ(positions.count(), 1);

    // With an implant on that tooth the press announces the implant instead.
    Tovo::Implants::Implant* implant = AddImplant(Placement(30.0f, 0.0f, 0.0f, 0.0f), entry);
    // The tooth number equal to the mark's key ties the implant to the icon. The press is one
    // pixel further right because a repeated press on the same pixel announces nothing, as just
    // shown.
    implant->GetImplantParameters().toothNumber = key;
    Tovo::Test::Press(view.get(), press + QPoint(1, 0));
    Tovo::Test::Release(view.get(), press + QPoint(1, 0));
    ASSERT_EQ(implants.count(), 1);
    EXPECT_EQ(implants.at(0).at(0).value<Tovo::Implants::Implant*>(), implant);
    EXPECT_EQ(positions.count(), 1);

    // A drag moves the icon along the curve in one undo step.
    history.ClearHistory();
    const float before = marks()[index].m_fPosition;
    Tovo::Test::Press(view.get(), press);
    Tovo::Test::Drag(view.get(), press + QPoint(10, 0));
    Tovo::Test::Drag(view.get(), press + QPoint(20, 0));
    Tovo::Test::Release(view.get(), press + QPoint(20, 0));
    // The drag must change the mark's stored position along the curve by a clear amount; otherwise
    // the undo check below would pass without any movement.
    EXPECT_GT(std::fabs(marks()[index].m_fPosition - before), 0.2f);
    history.Undo();
    EXPECT_FLOAT_EQ(marks()[index].m_fPosition, before) << "one step for the drag";

    // A double click on an icon asks the library for an implant (the dialog is cancelled here);
    // elsewhere it deselects.
    view->UpdateAndRepaint();
    bool dialogShown = false;
    // Queued before the double click because the dialog blocks inside it: the timer fires in the
    // dialog's own event loop and rejects it, which lets SendMouse return. If no dialog opened,
    // the flag would still be false when it is checked.
    QTimer::singleShot(0, [&dialogShown] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<Tovo::Components::ImplantsLibraryDialog*>(window);
                dialog && dialog->isVisible()) {
                dialogShown = true;
                dialog->reject();
            }
    });
    const std::size_t implantCount = scene->GetImplants().size();
    Tovo::Test::SendMouse(view.get(), QEvent::MouseButtonDblClick, press);
    EXPECT_EQ(library.count(), 1);
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(scene->GetImplants().size(), implantCount);
    // The corner pixel has no icon, so the library signal stays at one and the selection is
    // emptied.
    Tovo::Test::SendMouse(view.get(), QEvent::MouseButtonDblClick, QPoint(2, 2));
    EXPECT_EQ(library.count(), 1);
    EXPECT_EQ(volume.GetParameters().m_Curves.CountSelectedImplantMarks(), 0);
}

TEST_F(SliceItems, CentringOnAnImplantFitsItsHeightInOneUndoStep)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    Tovo::Implants::Implant* implant = AddImplant(Placement(-3.0f, 2.0f, 5.0f, 20.0f), entry);
    auto view = AxialView(nullptr, 0.05f);
    history.ClearHistory();
    const Tovo::Components::DICOMWidgetState before = view->GetViewState();
    view->CenterOnImplant(implant, true);
    // 50 mm over the widget's 300 pixels of height give 0.1667 mm a pixel; fitting the width of
    // 400 would give 0.125. The body counts with its full 10 mm although it is tilted.
    EXPECT_NEAR(view->GetViewState().zoom, 50.0f / 300.0f, 1e-6) << "10 mm of body and 40 mm";
    // The body box's centre, on the slice, at the widget centre.
    Point centre = Point(0.0f, 0.0f, -5.0f).Transform(scene->GetItemMatrix(implant));
    // The frame is taken after centring. The middle of the body generally lies off the slice, so
    // it is dropped onto the plane before being compared with the widget centre.
    const SliceContext frame = Frame(*view);
    const Point screen = frame.ToScreen(frame.plane.ProjectPoint(centre), view->GetViewState().zoom, view->GetViewState().pan);
    EXPECT_NEAR(screen.x, 200.0f, 1e-3);
    EXPECT_NEAR(screen.y, 150.0f, 1e-3);
    history.Undo();
    EXPECT_FALSE(history.CanUndo()) << "one step";
    EXPECT_FLOAT_EQ(view->GetViewState().zoom, before.zoom);
    EXPECT_FLOAT_EQ(view->GetViewState().pan.x, before.pan.x);

    // Curve mode keeps the view where it is.
    Tovo::Components::DICOMWidgetState curve = view->GetViewState();
    curve.curveMode = true;
    view->SetViewState(curve);
    view->CenterOnImplant(implant, true);
    // In curve mode the call must leave no undo step either, not just an unchanged zoom.
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FLOAT_EQ(view->GetViewState().zoom, before.zoom);
}

TEST_F(SliceItems, PanoramicCurveSamplesGrowWithSegmentLength)
{
    struct Case {
        float length;
        int samples;
    };
    // One sample for each full 5 mm, but at least 10 a segment: 49 mm would give 9 and is raised
    // to 10, 55 mm gives 11 and 100 mm gives 20. The last sample sits on the end point.
    for (const Case c : {Case{30.0f, 10}, Case{49.0f, 10}, Case{55.0f, 11}, Case{100.0f, 20}}) {
        const auto samples = DICOMWidget::PanoramicCurveSamples({Point(0, 0, 0), Point(c.length, 0, 0)});
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(c.samples)) << c.length;
        EXPECT_NEAR(samples.back().x, c.length, 1e-4);
    }
    EXPECT_TRUE(DICOMWidget::PanoramicCurveSamples({Point(3, 4, 0)}).empty());
    // Through three points the curve passes every control point with a smooth joint.
    const auto bent = DICOMWidget::PanoramicCurveSamples({Point(0, 0, 0), Point(20, 10, 0), Point(40, 0, 0)});
    // Each segment is about 22.4 mm long and gets the minimum of 10 samples. Number 9 ends the
    // first segment and number 10 begins the second, so the middle point appears twice and 8
    // mirrors 11.
    ASSERT_EQ(bent.size(), 20u);
    EXPECT_NEAR(bent[9].x, 20.0f, 1e-4);
    EXPECT_NEAR(bent[10].y, 10.0f, 1e-4);
    EXPECT_NEAR(bent[8].y, bent[11].y, 1e-3) << "symmetric about the middle point";
}

TEST_F(SliceItems, MeasurementsAreDrawnOnlyWhenEveryPointLiesOnTheSlice)
{
    scene->SetMeasurementsTabActive(true, false);
    auto view = AxialView();
    // A copy of the slice taken before any measurement exists, so a hidden measurement can be
    // proven to leave the picture untouched.
    const QImage bare = *view->GetSliceImage();
    struct Case {
        float offSlice;
        bool drawn;
    };
    // The values bracket a limit of about 0.1 mm. Only the second point leaves the slice, yet the
    // marker of the first, still at z 0, must vanish with it.
    for (const Case c : {Case{0.0f, true}, Case{0.09f, true}, Case{0.11f, false}}) {
        SCOPED_TRACE(c.offSlice);
        // The list holds plain pointers, so clearing it alone would not free the measurements of
        // the previous case.
        for (auto* old : scene->GetMeasurements())
            delete old;
        scene->GetMeasurements().clear();
        // The slice lies at z 0.
        auto* measurement = new Tovo::Measurements::PointToPointMeasurement(scene, L"m", 0);
        measurement->AppendPoint(Tovo::Math::GeometryObjectPoint(Point(-3.0f, 1.0f, 0.0f), -1));
        measurement->AppendPoint(Tovo::Math::GeometryObjectPoint(Point(4.0f, -2.0f, c.offSlice), -1));
        scene->GetMeasurements().push_back(measurement);
        // The single measurement has index 0, so an index of 1 means it is drawn as one that is
        // not current.
        scene->GetParameters().currentMeasurementIndex = 1;
        view->UpdateAndRepaint();
        const SliceContext frame = Frame(*view);
        const QPoint marker = Pixel(frame.ToScreen(Point(-3.0f, 1.0f, 0.0f), view->GetViewState().zoom, view->GetViewState().pan));
        EXPECT_EQ(view->GetSliceImage()->pixelColor(marker) == QColor(0, 0, 255), c.drawn);
        EXPECT_EQ(*view->GetSliceImage() != bare, c.drawn);
    }
}

/// A small ellipsoid mesh written as OBJ: the jaw of the manipulator tests and the picture.
QString WriteEllipsoid(const QTemporaryDir& folder)
{
    // Writes 13 rings of 24 vertices around (1, -1, 0) with half axes 7, 4.5 and 3 mm, then the
    // two poles, and joins them with 624 triangles. Returns an empty string if the file cannot be
    // opened.
    const QString path = folder.filePath("jaw.obj");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // Declared after the file, so on return the stream is destroyed first and flushes its buffer,
    // then the file closes. The caller therefore gets the path of a complete file.
    QTextStream out(&file);
    const int rings = 14, sectors = 24;
    const double pi = 3.14159265358979;
    for (int i = 1; i < rings; ++i)
        for (int j = 0; j < sectors; ++j) {
            const double t = pi * i / rings, p = 2 * pi * j / sectors;
            out << "v " << 1 + 7 * std::sin(t) * std::cos(p) << ' ' << -1 + 4.5 * std::sin(t) * std::sin(p) << ' '
                << 3 * std::cos(t) << '\n';
        }
    out << "v 1 -1 3\nv 1 -1 -3\n";
    // OBJ counts vertices from 1. The rings take 1 to 312, so the poles are 313 and 314. The
    // remainder in the lambda closes the seam: at(1, 24) is at(1, 0), vertex 1.
    const int top = (rings - 1) * sectors + 1, bottom = top + 1;
    const auto at = [&](int i, int j) { return (i - 1) * sectors + (j % sectors) + 1; };
    for (int j = 0; j < sectors; ++j) {
        out << "f " << top << ' ' << at(1, j + 1) << ' ' << at(1, j) << '\n';
        out << "f " << bottom << ' ' << at(rings - 1, j) << ' ' << at(rings - 1, j + 1) << '\n';
        for (int i = 1; i < rings - 1; ++i) {
            out << "f " << at(i, j) << ' ' << at(i, j + 1) << ' ' << at(i + 1, j + 1) << '\n';
            out << "f " << at(i, j) << ' ' << at(i + 1, j + 1) << ' ' << at(i + 1, j) << '\n';
        }
    }
    return path;
}

// Adds a loaded jaw as the current item and a layout that owns the manipulator settings for its
// views. Tests pass the layout to AxialView; their views are locals and so are gone before the
// layout is destroyed.
class SliceManipulator : public SliceItems
{
protected:
    void SetUp() override
    {
        // The base fixture must run first, since it creates the study and the scene that the jaw
        // is loaded into.
        SliceItems::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(scene->LoadMandibleFile(WriteEllipsoid(folder).toStdWString(),
                                            Tovo::Geometry::Importers::ImportParameters(), nullptr));
        jaw = scene->GetObjects().back();
        scene->GetParameters().currentObjectId = jaw->GetObjectId();
        scene->GetParameters().currentItemIsObject = true;
        // The pivot is given in scene millimetres and lies at z 0, on the axial slice, so its
        // expected pixel and the centre of the turns can be computed directly.
        jaw->GetParameters()->manipulatorPoints[0] = Point(2.0f, -1.0f, 0.0f);
        jaw->GetParameters()->activeManipulatorPoint = 0;
        layout.SetShowOutline(true);
        // Cleared last, so that loading the jaw does not count among the steps a test undoes.
        HistoryManager::GetInstance()->ClearHistory();
    }

    /// The world placement of the jaw.
    Matrix JawMatrix()
    {
        Matrix m;
        scene->GetObjectMatrix(m, jaw->GetObjectId());
        return m;
    }

    QTemporaryDir folder;
    Tovo::Geometry::GeometryObject* jaw = nullptr;
    Tovo::Components::DICOMViewWidget layout;
};

TEST_F(SliceManipulator, TheFirstOutlineBuildsTheMeshBoxHierarchy)
{
    // Checked before the view exists, so the tree found afterwards can only come from drawing the
    // first outline.
    ASSERT_FALSE(jaw->IsBoundBoxCalculated());
    auto view = AxialView(&layout, 0.1f);
    EXPECT_NE(jaw->GetCollisionTree(), nullptr) << "later slices cut only the faces near them";
}

TEST_F(SliceManipulator, TheManipulatorMovesAndTurnsTheCurrentItemInOneStepEach)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    auto view = AxialView(&layout, 0.1f);
    ASSERT_TRUE(view->IsManipulatorShown());
    const Point pivot = view->GetManipulatorCentre();
    const Point expected = Frame(*view).ToScreen(Point(2.0f, -1.0f, 0.0f), 0.1f, view->GetViewState().pan);
    EXPECT_NEAR(pivot.x, expected.x, 1e-3);
    EXPECT_NEAR(pivot.y, expected.y, 1e-3);

    // Move kind: the centre moves freely, the arms along one screen axis.
    struct Grab {
        // An offset in pixels from the pivot and the mode a press there should start. Code 16,
        // above the centre, is the arm that moves along screen x, as the drag below shows; 0 means
        // nothing is grabbed.
        QPoint offset;
        int mode;
    };
    for (const Grab g : {Grab{QPoint(1, 1), 15}, Grab{QPoint(1, -12), 16}, Grab{QPoint(14, 2), 17}, Grab{QPoint(30, 30), 0}})
        EXPECT_EQ(view->ManipulatorModeAt(Pixel(pivot) + g.offset, Qt::NoModifier), g.mode) << g.offset.x();
    EXPECT_EQ(view->ManipulatorModeAt(Pixel(pivot) + QPoint(60, 40), Qt::ControlModifier), 15) << "Ctrl: anywhere";

    const Matrix before = JawMatrix();
    // The press starts 12 pixels above the pivot and the drag ends level with it. Those 12 pixels
    // would be 1.2 mm in y if the arm did not hold that axis.
    Tovo::Test::Press(view.get(), Pixel(pivot) + QPoint(1, -12));
    EXPECT_EQ(view->GetMouseMode(), 16);
    Tovo::Test::Drag(view.get(), Pixel(pivot) + QPoint(11, -5));
    Tovo::Test::Drag(view.get(), Pixel(pivot) + QPoint(31, 0));
    Tovo::Test::Release(view.get(), Pixel(pivot) + QPoint(31, 0));
    // 30 pixels of 0.1 mm along screen x (x of the volume and the scene); the y of the mouse is
    // ignored.
    const Matrix moved = JawMatrix();
    EXPECT_NEAR(moved.m[12] - before.m[12], 3.0, 1e-4);
    EXPECT_NEAR(moved.m[13] - before.m[13], 0.0, 1e-4);
    EXPECT_NEAR(moved.m[14] - before.m[14], 0.0, 1e-4);
    history.Undo();
    EXPECT_FALSE(history.CanUndo()) << "one step";

    // Rotate kind: a quarter turn on the circle turns the jaw about the slice normal through its
    // pivot.
    view->SetOperationSubMode(1);
    history.ClearHistory();
    // The new kind is checked only after a repaint. The pixel of the pivot is still valid, because
    // the undo has put the jaw back where it was.
    view->UpdateAndRepaint();
    ASSERT_EQ(view->GetActiveManipulatorKind(), 1);
    // The circle has a radius of 90 pixels. The point (40, 20) lies about 45 pixels from the
    // pivot, inside it, and grabs nothing unless Shift is held. The drag passes (64, 64), 90.5
    // pixels out, and so stays on the circle.
    const QPoint onCircle = Pixel(pivot) + QPoint(90, 0);
    ASSERT_EQ(view->ManipulatorModeAt(onCircle, Qt::NoModifier), 18);
    EXPECT_EQ(view->ManipulatorModeAt(Pixel(pivot) + QPoint(40, 20), Qt::NoModifier), 0);
    EXPECT_EQ(view->ManipulatorModeAt(Pixel(pivot) + QPoint(40, 20), Qt::ShiftModifier), 18);
    Tovo::Test::Press(view.get(), onCircle);
    Tovo::Test::Drag(view.get(), Pixel(pivot) + QPoint(64, 64));
    Tovo::Test::Drag(view.get(), Pixel(pivot) + QPoint(0, 90));
    Tovo::Test::Release(view.get(), Pixel(pivot) + QPoint(0, 90));
    Matrix change = JawMatrix();
    Matrix inverse = before;
    inverse.Invert();
    change.Multiply(inverse);
    const Point scenePivot(2.0f, -1.0f, 0.0f);
    EXPECT_NEAR((scenePivot.Transform(change) - scenePivot).Length(), 0.0f, 1e-3);
    const Vector x = Tovo::Math::Normalized(Point(1, 0, 0).Transform(change) - Point().Transform(change));
    EXPECT_NEAR(std::fabs(x.y), 1.0f, 1e-3);
    EXPECT_NEAR(x.z, 0.0f, 1e-5);
    history.Undo();
    EXPECT_FALSE(history.CanUndo()) << "one step";

    // Scale kind on a mesh that is no wax-up: nothing changes and nothing is recorded, but the
    // drag still counts as an edit of the (saved) study.
    view->SetOperationSubMode(4);
    history.ClearHistory();
    view->UpdateAndRepaint();
    QTemporaryDir saveFolder;
    // Saving gives a study that is not modified. Without this the later check could not tell the
    // scale drag from the edits made earlier in the test.
    study->SetSavePath(QDir(saveFolder.path()).filePath("study").toStdWString(), nullptr, false);
    ASSERT_TRUE(study->SaveStudyFile());
    ASSERT_FALSE(study->IsModified());
    Tovo::Test::Press(view.get(), Pixel(pivot));
    EXPECT_EQ(view->GetMouseMode(), 23);
    Tovo::Test::Drag(view.get(), Pixel(pivot) + QPoint(0, -4));
    Tovo::Test::Release(view.get(), Pixel(pivot) + QPoint(0, -4));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(study->IsModified());
    // The comparison allows no rounding error, so it also shows that the two undos above restored
    // the stored matrix itself and did not apply an opposite movement.
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(JawMatrix().m[i], before.m[i]);
}

TEST_F(SliceManipulator, PivotHandlesShowTheirCursorOnlyWhileTheSceneTakesViewPoints)
{
    auto view = AxialView(&layout, 0.1f);
    view->SetOperationSubMode(3);
    view->UpdateAndRepaint();
    ASSERT_TRUE(view->IsManipulatorShown());
    const QPoint centre = Pixel(view->GetManipulatorCentre()) + QPoint(1, 1);
    const QPoint arm = Pixel(view->GetManipulatorCentre()) + QPoint(1, -12);
    // The same two spots are hovered before and after the view points are set, so only the state
    // of the scene can account for the changed cursor.
    Tovo::Test::Hover(view.get(), centre);
    EXPECT_EQ(view->cursor().shape(), Qt::SizeAllCursor);
    Tovo::Test::Hover(view.get(), arm);
    EXPECT_EQ(view->cursor().shape(), Qt::SizeHorCursor);

    // Three view points taken: the handles give no cursor, yet a press still grabs the pivot.
    scene->GetParameters().planePoints = {Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0)};
    ASSERT_FALSE(scene->CanAddViewPoint());
    Tovo::Test::Hover(view.get(), centre);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    Tovo::Test::Hover(view.get(), arm);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    Tovo::Test::Press(view.get(), centre);
    EXPECT_EQ(view->GetMouseMode(), 19);
    Tovo::Test::Release(view.get(), centre);
    scene->GetParameters().planePoints.clear();
}

// Sends one complete key stroke straight to the widget, which therefore needs neither focus nor a
// visible window. Since the key is released each time, a run that becomes one undo step has to be
// joined across separate strokes.
void SendKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

/// Degrees by which change turns scene x about scene z.
double TurnAboutZ(const Matrix& change)
{
    // The difference of two transformed points drops the shift. The result lies between -180 and
    // 180 degrees, enough for the small turns tested here.
    const Vector x = Tovo::Math::Normalized(Point(1, 0, 0).Transform(change) - Point().Transform(change));
    return std::atan2(x.y, x.x) * 180.0 / 3.14159265358979;
}

TEST_F(SliceManipulator, ArrowKeysAndMovementCommandsNudgeTheItemOneStepPerRun)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    auto view = AxialView(&layout, 0.1f);
    ASSERT_TRUE(view->IsManipulatorShown());
    const Matrix before = JawMatrix();
    // Saved, the study is unmodified until the first nudge.
    QTemporaryDir saveFolder;
    study->SetSavePath(QDir(saveFolder.path()).filePath("study").toStdWString(), nullptr, false);
    ASSERT_TRUE(study->SaveStudyFile());
    ASSERT_FALSE(study->IsModified());
    for (int i = 0; i < 3; ++i)
        SendKey(view.get(), Qt::Key_Right);
    EXPECT_TRUE(study->IsModified());
    // A fourth key in another direction still belongs to the run: the one Undo below takes back
    // the three steps right and the step down together.
    SendKey(view.get(), Qt::Key_Down);
    // A pixel of 0.1 mm per key along the view's x and y.
    EXPECT_NEAR(JawMatrix().m[12] - before.m[12], 0.3, 1e-4);
    EXPECT_NEAR(JawMatrix().m[13] - before.m[13], 0.1, 1e-4);
    history.Undo();
    EXPECT_FALSE(history.CanUndo()) << "the run is one step";
    EXPECT_NEAR(JawMatrix().m[12], before.m[12], 1e-6);

    view->SetOperationSubMode(1);
    view->UpdateAndRepaint();
    history.ClearHistory();
    // Down turns by 5 degrees and Up by 5 back, Left by 1 back, so the running totals are 5, 10, 9
    // and 4. Absolute values are compared, which leaves the sense of the turn open but still
    // catches a wrong sign between keys.
    struct Turn {
        int key;
        double degrees;
    };
    double total = 0.0;
    for (const Turn t : {Turn{Qt::Key_Down, 5.0}, Turn{Qt::Key_Down, 5.0}, Turn{Qt::Key_Left, -1.0}, Turn{Qt::Key_Up, -5.0}}) {
        SendKey(view.get(), t.key);
        total += t.degrees;
        Matrix change = JawMatrix();
        Matrix inverse = before;
        inverse.Invert();
        change.Multiply(inverse);
        EXPECT_NEAR(std::fabs(TurnAboutZ(change)), std::fabs(total), 1e-3) << t.key;
        const Point pivot(2.0f, -1.0f, 0.0f);
        EXPECT_NEAR((pivot.Transform(change) - pivot).Length(), 0.0f, 1e-4) << "about the pivot";
    }
    history.Undo();
    EXPECT_FALSE(history.CanUndo()) << "the run is one step";

    // The layout's movement commands act whatever the manipulator kind.
    view->MovementCommand(1);
    EXPECT_NEAR(JawMatrix().m[12] - before.m[12], -0.1, 1e-4) << "left";
    view->MovementCommand(99);
    EXPECT_NEAR(JawMatrix().m[12] - before.m[12], -0.1, 1e-4) << "no such command";
}

TEST_F(SliceManipulator, PictureOfASliceWithJawImplantMeasurementAndManipulator)
{
    AddImplant(Placement(-4.0f, 1.5f, 4.0f, 50.0f), entry);
    scene->SetMeasurementsTabActive(true, false);
    auto* measurement = new Tovo::Measurements::PointToPointMeasurement(scene, L"m", 0);
    measurement->AppendPoint(Tovo::Math::GeometryObjectPoint(Point(3.0f, 3.5f, 0.0f), -1));
    measurement->AppendPoint(Tovo::Math::GeometryObjectPoint(Point(8.0f, -3.0f, 0.0f), -1));
    measurement->SetLabelPosition(Point(7.0f, 4.5f, 0.0f), false);
    scene->GetMeasurements().push_back(measurement);
    // Index 0 makes this measurement the current one, unlike in the test of hidden measurements.
    scene->GetParameters().currentMeasurementIndex = 0;
    auto view = AxialView(&layout);
    // These two checks make sure that the manipulator and the implant are really present before
    // the picture is kept.
    ASSERT_TRUE(view->IsManipulatorShown());
    ASSERT_EQ(view->GetImplantOutlines().size(), 1u);
    const QImage shot = view->grab().toImage();
    const QString folderPath = QStringLiteral(VELISTRA_BINARY_DIR "/test-pictures");
    QDir().mkpath(folderPath);
    // The picture is saved before the pixel check, so it can still be looked at when that check
    // fails.
    ASSERT_TRUE(shot.save(folderPath + "/slice-items.png"));
    // The manipulator's green centre square.
    EXPECT_EQ(shot.pixelColor(Pixel(view->GetManipulatorCentre())), QColor(0, 255, 0));
}

} // namespace
