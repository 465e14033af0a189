// Point editing on the slice view, driven by mouse events: the current measurement's points and
// label and the current custom plane's points (through the scene's measurement drag), the
// panoramic curve's points and the pick tool's placements, the right-button menu and the
// panoramic curve choice, the airway control points and the airway path points of the pick
// tool, each drag and choice checked as one undo step.
#include "tests/components/WidgetEvents.h"
#include "tests/layers/VolumePhantom.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TitleBar.h"

#include "tovo/components/DICOMWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/layers/LayerMask.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace SlicePointsTest {

using Tovo::Components::DICOMWidget;
using Tovo::Components::SliceContext;
using Tovo::History::HistoryManager;
using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Point;
using Tovo::Math::Vector;

QPoint Pixel(const Point& p)
{
    return QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

void ExpectNear(const Point& actual, const Point& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

QStringList Texts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QString("|") : action->text());
    return texts;
}

QAction* ActionOf(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

class SlicePoints : public testing::Test
{
protected:
    void SetUp() override
    {
        HistoryManager::GetInstance()->ClearHistory();
        study = std::make_unique<Tovo::Studies::Study>(true);
        Tovo::Test::MakePhantom(study->GetLayerContainer(), 41, 31, 21, 0.5f, 0.4f, 0.6f);
        scene = study->GetActiveGeometry();
        scene->GetParameters().sceneMatrix.SetIdentity();
        // The axial view at 0.1 mm per pixel: 10 pixels right and up move a point by (+1, -1, 0)
        // (the scene shares the volume's millimetres).
        view = std::make_unique<DICOMWidget>(Vector(1, 0, 0), Vector(0, 1, 0), 1.0f, nullptr);
        view->resize(400, 300);
        Tovo::Components::DICOMWidgetState state = view->GetViewState();
        state.zoom = 0.1f;
        view->SetViewState(state);
        view->SetStudy(study.get());
    }
    void TearDown() override { HistoryManager::GetInstance()->ClearHistory(); }

    QPoint ScreenOf(const Point& scenePoint)
    {
        SliceContext frame;
        view->GetSliceFrame(frame);
        return Pixel(view->SceneToScreenPoint(scenePoint, frame));
    }

    /// A press, two drag steps ending 10 pixels right and up, and the release.
    void DragBy10(QPoint from)
    {
        Tovo::Test::Press(view.get(), from);
        Tovo::Test::Drag(view.get(), from + QPoint(4, -3));
        Tovo::Test::Drag(view.get(), from + QPoint(10, -10));
        Tovo::Test::Release(view.get(), from + QPoint(10, -10));
    }

    /// A new airway of the scene whose mask becomes the volume's active mask, with control
    /// points at the scene points (each with its voxel); the airways are shown.
    Tovo::Measurements::AirwaysMeasurement* AirwayOfActiveMask(std::initializer_list<Point> points)
    {
        Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
        auto* airway = new Tovo::Measurements::AirwaysMeasurement(scene);
        scene->GetAirwaysMeasurements().push_back(airway);
        EXPECT_TRUE(airway->CreateMask(study.get(), nullptr));
        volume.SetActiveMask(static_cast<int>(volume.GetMaskSets().size()) - 1, nullptr);
        for (const Point& p : points) {
            Tovo::Measurements::AirwayPathPoint control;
            Tovo::Measurements::AirwaysMeasurement::VoxelOf(volume, p, control.voxel);
            control.point = GeometryObjectPoint(p, -1);
            airway->AddControlPoint(control, study.get());
        }
        scene->SetAirwaysTabActive(true);
        view->UpdateAndRepaint();
        return airway;
    }

    /// Marks the lumen of an upright airway through the volume's centre in the airway's mask:
    /// columns 17-23 and rows 12-18 of layers 2-18 (scene y from -1.4 to 1.4 mm).
    void FillLumen(Tovo::Measurements::AirwaysMeasurement& airway)
    {
        Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
        for (std::uint32_t l = 2; l <= 18; ++l) {
            const Tovo::Layers::Layer* layer = volume.GetLayer(l);
            if (!airway.GetMask()->HasLayerMask(layer)) {
                ASSERT_TRUE(airway.GetMask()->AddLayerMask(layer, nullptr));
            }
            Tovo::Layers::LayerMask* bits = airway.GetMask()->GetLayerMask(layer);
            for (std::uint32_t r = 12; r <= 18; ++r)
                for (std::uint32_t c = 17; c <= 23; ++c)
                    bits->SetBit(c, r, true);
        }
    }

    /// A new airway of the scene whose mask becomes the active mask: the upright lumen, a path
    /// along scene z from -4 to 4 mm, and every section of the given area (mm2) inside the
    /// volume's box; null when its mask cannot be made.
    Tovo::Measurements::AirwaysMeasurement* UprightAirway(float area)
    {
        Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
        auto* airway = new Tovo::Measurements::AirwaysMeasurement(scene);
        scene->GetAirwaysMeasurements().push_back(airway);
        if (!airway->CreateMask(study.get(), nullptr))
            return nullptr;
        volume.SetActiveMask(static_cast<int>(volume.GetMaskSets().size()) - 1, nullptr);
        for (const Point& p : {Point(0.0f, 0.0f, -4.0f), Point(0.0f, 0.0f, 4.0f)}) {
            Tovo::Measurements::AirwayPathPoint control;
            Tovo::Measurements::AirwaysMeasurement::VoxelOf(volume, p, control.voxel);
            control.point = GeometryObjectPoint(p, -1);
            airway->AddControlPoint(control, study.get());
        }
        // The second point analysed the phantom; the lumen and its areas are laid in by hand
        // instead.
        airway->GetMask()->Clear();
        FillLumen(*airway);
        EXPECT_GT(airway->GetSamples().size(), 2u);
        airway->GetAreas().assign(airway->GetSamples().size(), area);
        Tovo::Measurements::AirwayPathPoint low, high;
        high.voxel[0] = 40, high.voxel[1] = 30, high.voxel[2] = 20;
        airway->SetBox(low, high);
        return airway;
    }

    /// Saves the study into a temporary folder, which clears its modified mark.
    void SaveUnmodified()
    {
        study->SetSavePath(QDir(saveFolder.path()).filePath("study").toStdWString(), nullptr, false);
        ASSERT_TRUE(study->SaveStudyFile());
        ASSERT_FALSE(study->IsModified());
    }

    std::unique_ptr<Tovo::Studies::Study> study;
    Tovo::Geometry::Geometry* scene = nullptr;
    std::unique_ptr<DICOMWidget> view;
    QTemporaryDir saveFolder;
};

TEST_F(SlicePoints, MeasurementPointsLabelAndPlanePointsAreDraggedInOneStepEach)
{
    scene->SetMeasurementsTabActive(true, false);
    auto* measurement = new Tovo::Measurements::PointToPointMeasurement(scene, L"m", 0);
    measurement->AppendPoint(GeometryObjectPoint(Point(-3.0f, 1.0f, 0.0f), -1));
    measurement->AppendPoint(GeometryObjectPoint(Point(4.0f, -2.0f, 0.05f), -1));
    measurement->SetLabelPosition(Point(5.0f, 4.0f, 0.0f), false);
    scene->GetMeasurements().push_back(measurement);
    scene->GetParameters().currentMeasurementIndex = 0;
    auto* plane = new Tovo::Measurements::CustomPlane(scene, L"p", GeometryObjectPoint(Point(6.0f, 5.0f, 0.0f), -1),
                                                      Tovo::Measurements::CustomPlane::Custom);
    plane->AppendPoint(GeometryObjectPoint(Point(-6.0f, 5.0f, 2.0f), -1), nullptr);
    plane->AppendPoint(GeometryObjectPoint(Point(0.0f, -5.0f, 30.0f), -1), nullptr);
    scene->GetCustomPlanes().push_back(plane);
    scene->GetParameters().currentPlaneIndex = 0;
    view->UpdateAndRepaint();
    HistoryManager& history = *HistoryManager::GetInstance();
    history.ClearHistory();

    const auto measurementPoint = [&](int i) {
        Point p;
        measurement->GetWorldPoint(i, p);
        return p;
    };
    const auto planePoint = [&](int i) {
        Point p;
        plane->GetPlanePoint(i, p);
        return p;
    };
    struct Case {
        const char* what;
        Point grab;
        int mode;
        std::function<Point()> moved;
    } cases[] = {
        {"second measurement point", Point(4.0f, -2.0f, 0.05f), 9, [&] { return measurementPoint(1); }},
        {"label", Point(5.0f, 4.0f, 0.0f), 25, [&] { return measurement->GetLabelPosition(); }},
        // The plane need not lie on the slice: its second point is 2 mm off it.
        {"plane point", Point(-6.0f, 5.0f, 2.0f), 14, [&] { return planePoint(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Point before = c.moved();
        const Point otherBefore = measurementPoint(0);
        const QPoint grip = ScreenOf(c.grab) + QPoint(2, -1);
        EXPECT_EQ(view->HoverCodeAt(grip), 1);
        DragBy10(grip);
        EXPECT_EQ(view->GetMouseMode(), c.mode);
        EXPECT_EQ(scene->GetMouseActionCode(), 0) << "the release lets the point go";
        ExpectNear(c.moved(), before + Vector(1.0f, -1.0f, 0.0f), 1e-4f);
        ExpectNear(measurementPoint(0), otherBefore, 0.0f);
        ASSERT_TRUE(history.CanUndo());
        history.Undo();
        EXPECT_FALSE(history.CanUndo()) << "one undo step per drag";
        ExpectNear(c.moved(), before, 1e-6f);
        history.ClearHistory();
        view->UpdateAndRepaint();
    }

    // A measurement with a point 0.2 mm off the slice is neither grabbed at its points nor at
    // its label; the press falls through to a view drag.
    measurement->SetPoint(1, GeometryObjectPoint(Point(4.0f, -2.0f, 0.2f), -1));
    view->UpdateAndRepaint();
    for (const Point& grab : {Point(-3.0f, 1.0f, 0.0f), Point(5.0f, 4.0f, 0.0f)}) {
        const QPoint grip = ScreenOf(grab);
        EXPECT_EQ(view->HoverCodeAt(grip), 0);
        Tovo::Test::Press(view.get(), grip);
        EXPECT_EQ(view->GetMouseMode(), 4);
        Tovo::Test::Release(view.get(), grip);
    }
    EXPECT_EQ(scene->GetMouseActionCode(), 0);
    EXPECT_FALSE(history.CanUndo());

    // Without the measurements tab nothing is grabbed.
    scene->SetMeasurementsTabActive(false, false);
    EXPECT_EQ(view->MeasurementModeAt(ScreenOf(Point(-6.0f, 5.0f, 2.0f))), 0);
}

TEST_F(SlicePoints, PickToolPlacesAtMostFiveCurvePointsAndDragsThemInOneStep)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    view->ChoosePanoramicCurve(1);
    Tovo::Layers::PanoramicCurves& curves = study->GetLayerContainer().GetParameters().m_Curves;
    ASSERT_TRUE(view->GetViewState().curveMode);
    curves.GetActivePoints().clear();
    curves.m_vecToothMarks[curves.GetActiveIndex()].clear();
    view->SetOperationMode(6, true);
    view->UpdateAndRepaint();
    history.ClearHistory();

    const QPoint clicks[] = {{120, 200}, {150, 120}, {200, 90}, {250, 120}, {280, 200}, {300, 250}};
    for (const QPoint& click : clicks) {
        Tovo::Test::Press(view.get(), click);
        Tovo::Test::Release(view.get(), click);
    }
    ASSERT_EQ(curves.GetActivePoints().size(), 5u) << "the sixth click places nothing";
    const std::vector<Point>& marks = view->GetCurvePointMarks();
    ASSERT_EQ(marks.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_LE((Point(clicks[i].x(), clicks[i].y(), 0) - marks[static_cast<std::size_t>(i)]).Length(), 1.0f) << i;
    int steps = 0;
    for (; history.CanUndo(); ++steps)
        history.Undo();
    EXPECT_EQ(steps, 5) << "one undo step per placed point";
    EXPECT_TRUE(curves.GetActivePoints().empty());
    for (int i = 0; i < 5; ++i)
        history.Redo();
    view->UpdateAndRepaint();

    // A drag of the third point, with the pick tool still chosen, moves it by the mouse: 10
    // pixels right and up at 0.1 mm, (+1, -1).
    history.ClearHistory();
    const Point before = curves.GetActivePoints()[2];
    const QPoint grip = Pixel(view->GetCurvePointMarks()[2]) + QPoint(2, 1);
    EXPECT_EQ(view->HoverCodeAt(grip), 1);
    DragBy10(grip);
    EXPECT_EQ(view->GetMouseMode(), 10);
    ExpectNear(curves.GetActivePoints()[2], before + Vector(1.0f, -1.0f, 0.0f), 1e-4f);
    EXPECT_EQ(curves.GetActivePoints().size(), 5u);
    history.Undo();
    EXPECT_FALSE(history.CanUndo());
    ExpectNear(curves.GetActivePoints()[2], before, 1e-6f);
}

TEST_F(SlicePoints, PickToolPlacesMeasurementPointsWhereClicked)
{
    scene->SetMeasurementsTabActive(true, false);
    scene->GetParameters().pickMode = 7;
    view->SetOperationMode(6, true);
    SliceContext frame;
    view->GetSliceFrame(frame);
    const Point targets[] = {Point(-3.0f, 2.0f, 0.0f), Point(5.0f, -1.0f, 0.0f)};
    for (const Point& target : targets) {
        const QPoint click = ScreenOf(target);
        Tovo::Test::Press(view.get(), click);
        Tovo::Test::Drag(view.get(), click + QPoint(20, 0));
        Tovo::Test::Release(view.get(), click + QPoint(20, 0));
    }
    ASSERT_EQ(scene->GetMeasurements().size(), 1u);
    Tovo::Measurements::Measurement* measurement = scene->GetMeasurements()[0];
    for (int i = 0; i < 2; ++i) {
        Point p;
        ASSERT_TRUE(measurement->GetWorldPoint(i, p));
        // Within a pixel of the click, on the slice; the moves after the click drag nothing.
        ExpectNear(p, targets[i], 0.1f);
    }
    EXPECT_EQ(view->GetViewState().pan.x, 0.0f);
}

TEST_F(SlicePoints, TheMenuOffersWhatLiesUnderTheMouseAndItsCurveActionsEditTheCurve)
{
    Tovo::Layers::PanoramicCurves& curves = study->GetLayerContainer().GetParameters().m_Curves;
    const QPoint empty(30, 30);
    EXPECT_EQ(view->ContextMenuAt(empty), nullptr) << "an empty menu is not shown";

    // Implants are offered while implants are planned, disabled while they are locked.
    scene->UseImplantsTab(true);
    {
        const std::unique_ptr<QMenu> menu = view->ContextMenuAt(empty);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Texts(*menu), (QStringList{"Add maxilla implant", "Add mandible implant"}));
        EXPECT_TRUE(menu->actions().at(0)->isEnabled());
    }
    scene->UseImplantsTab(false);

    // The mandible's default arch, shortened to three points.
    view->ChoosePanoramicCurve(2);
    study->GetLayerContainer().RemoveCurvePoint(4);
    study->GetLayerContainer().RemoveCurvePoint(3);
    view->UpdateAndRepaint();
    const std::size_t count = curves.GetActivePoints().size();
    ASSERT_GE(count, 3u);
    ASSERT_LT(count, 5u);
    HistoryManager& history = *HistoryManager::GetInstance();
    history.ClearHistory();
    const QPoint onSecond = Pixel(view->GetCurvePointMarks()[1]) + QPoint(1, 1);
    struct Case {
        QPoint at;
        QStringList texts;
    } cases[] = {
        {empty, {"Remove all points"}},
        {onSecond, {"Remove point", "Add point before", "Add point after", "Remove all points"}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QMenu> menu = view->ContextMenuAt(c.at);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Texts(*menu), c.texts);
    }

    // A picture of the menu over a curve point, with the view behind it.
    {
        const std::unique_ptr<QMenu> menu = view->ContextMenuAt(onSecond);
        menu->adjustSize();
        EXPECT_TRUE(menu->grab().save(QDir::current().filePath("DICOMWidgetCurveMenu.png")));
        EXPECT_TRUE(view->grab().save(QDir::current().filePath("DICOMWidgetCurve.png")));
    }

    // The point-after action inserts the midpoint of the second and third points.
    const std::vector<Point> before = curves.GetActivePoints();
    std::unique_ptr<QMenu> menu = view->ContextMenuAt(onSecond);
    ActionOf(*menu, "Add point after")->trigger();
    ASSERT_EQ(curves.GetActivePoints().size(), count + 1);
    const Point midpoint((before[1].x + before[2].x) * 0.5f, (before[1].y + before[2].y) * 0.5f,
                         (before[1].z + before[2].z) * 0.5f);
    ExpectNear(curves.GetActivePoints()[2], midpoint, 1e-4f);
    ActionOf(*menu, "Remove point")->trigger();
    EXPECT_EQ(curves.GetActivePoints().size(), count);
    ActionOf(*menu, "Remove all points")->trigger();
    EXPECT_TRUE(curves.GetActivePoints().empty());
    int steps = 0;
    for (; history.CanUndo(); ++steps)
        history.Undo();
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(curves.GetActivePoints(), before);
}

TEST_F(SlicePoints, TheMenuOffersTheNervePointsOfTheDrawnNerve)
{
    const int id = 0x50001;
    Tovo::Geometry::GeometryObject* nerve = scene->AddGeometryObject(id, L"nerve");
    ASSERT_NE(nerve, nullptr);
    nerve->SetUserCreated(true);
    nerve->GetParameters()->nerveDiameter = 2.0f;
    for (const Point& p : {Point(2.0f, 1.0f, 0.0f), Point(-3.0f, -1.0f, 0.0f)})
        nerve->AddNervePoint(p);
    Tovo::Geometry::GeometryParameters& parameters = scene->GetParameters();
    parameters.pickMode = 28;
    parameters.newObjectId = parameters.currentObjectId = id;
    parameters.currentItemIsObject = true;
    view->UpdateAndRepaint();
    ASSERT_EQ(view->GetNerveMarks().size(), 2u);
    HistoryManager::GetInstance()->ClearHistory();

    const QPoint onFirst = Pixel(view->GetNerveMarks()[0].position);
    std::unique_ptr<QMenu> menu = view->ContextMenuAt(onFirst);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Texts(*menu), (QStringList{"Remove point", "|", "Add point before", "Add point after", "|",
                                         "Finish nerve points"}));
    ActionOf(*menu, "Add point before")->trigger();
    ASSERT_EQ(nerve->GetNervePoints().size(), 3u);
    ExpectNear(nerve->GetNervePoints()[0], Point(2.0f, 1.0f, 0.0f), 1e-6f);
    ActionOf(*menu, "Finish nerve points")->trigger();
    EXPECT_NE(scene->GetParameters().pickMode, 28);
    HistoryManager::GetInstance()->Undo();
}

TEST_F(SlicePoints, ThePanoramicCurveChoiceIsOneStepWithTheViewAndTheCurve)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    const Tovo::Layers::PanoramicCurves& curves = study->GetLayerContainer().GetParameters().m_Curves;
    QSignalSpy changed(view.get(), &DICOMWidget::PanoramicCurveTypeChanged);
    view->SetOverlayEnabled(true);
    history.ClearHistory();

    struct Case {
        int choice;
        bool curveMode;
        bool editing;
        int activeCurve;
        int emitted;
    } cases[] = {{1, true, true, 0, 1}, {2, true, true, 1, 2}, {0, false, false, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        view->ChoosePanoramicCurve(c.choice);
        EXPECT_EQ(view->GetViewState().curveMode, c.curveMode);
        EXPECT_EQ(view->GetViewState().crossLinesEnabled, !c.curveMode);
        EXPECT_EQ(curves.m_bEditing, c.editing);
        EXPECT_EQ(curves.GetActiveIndex(), c.activeCurve);
        EXPECT_EQ(changed.count(), c.emitted);
        EXPECT_EQ(view->GetPanoramicCurveChoice(), c.choice);
        if (c.curveMode) {
            EXPECT_FALSE(curves.m_vecPoints[c.activeCurve].empty()) << "a new curve starts with its default arch";
        }
    }
    // Three choices, three undo steps, back to the start.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(history.CanUndo());
        history.Undo();
    }
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(view->GetViewState().curveMode);
    EXPECT_TRUE(view->GetViewState().crossLinesEnabled);
    EXPECT_FALSE(curves.m_bEditing);
    EXPECT_TRUE(curves.m_vecPoints[0].empty());

    // The curve button asks through the dialog; choosing "Maxilla" there enters curve mode.
    view->SetCurveButtonShown(true);
    view->grab();
    const QRect button = view->GetButtonRect(3);
    ASSERT_FALSE(button.isEmpty());
    EXPECT_EQ(view->HoverCodeAt(button.center()), 1);
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QInputDialog*>(widget); dialog && dialog->isVisible()) {
                EXPECT_EQ(dialog->windowTitle(), "Set panoramic curve");
                EXPECT_TRUE(Tovo::Test::TitleShowsWhole(*dialog)) << "the dialog is " << dialog->width() << " wide";
                Tovo::Test::WithTitleBar(*dialog).save(Tovo::Test::ScreenshotFolder("screenshots") +
                                                       "/set-panoramic-curve.png");
                dialog->setTextValue("Maxilla");
                dialog->accept();
            }
    });
    Tovo::Test::Press(view.get(), button.center());
    Tovo::Test::Release(view.get(), button.center());
    EXPECT_TRUE(view->GetViewState().curveMode);
    EXPECT_EQ(curves.GetActiveIndex(), 0);
}

TEST_F(SlicePoints, HoverShowsTheCursorOfWhatAPressWouldGrab)
{
    view->grab();
    const Tovo::Components::CrossGeometry& g = view->GetCrossGeometry();
    ASSERT_EQ(g.line1State, 2);
    ASSERT_EQ(g.line2State, 2);
    ASSERT_TRUE(view->AreLine1HandlesAtEnds());
    // A point of a line at a distance from its end away from the labels (bottom or right).
    const auto fromEnd = [](const Point* ends, float pixels) {
        const bool firstFar = ends[0].x + ends[0].y > ends[1].x + ends[1].y;
        const Point& end = firstFar ? ends[0] : ends[1];
        const Point& other = firstFar ? ends[1] : ends[0];
        const Vector towards = Tovo::Math::Normalized(other - end);
        return Pixel(end + towards * pixels);
    };
    const QPixmap turning(":/resources/cursors/rotate.png");
    ASSERT_FALSE(turning.isNull());
    struct Case {
        const char* what;
        QPoint at;
        Qt::CursorShape shape;
    } cases[] = {
        {"button", view->GetButtonRect(1).center(), Qt::PointingHandCursor},
        {"crossing", QPoint(200, 150), Qt::SizeAllCursor},
        {"line 1", fromEnd(g.line1, 100.0f), Qt::SizeHorCursor},
        {"line 2", fromEnd(g.line2, 100.0f), Qt::SizeVerCursor},
        {"slab handle of line 1", fromEnd(g.line1, 10.0f), Qt::SplitHCursor},
        {"slab handle of line 2", fromEnd(g.line2, 10.0f), Qt::SplitVCursor},
        {"turning zone", fromEnd(g.line1, 35.0f), Qt::BitmapCursor},
        {"empty", QPoint(300, 60), Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tovo::Test::Hover(view.get(), c.at);
        EXPECT_EQ(view->cursor().shape(), c.shape);
    }
    Tovo::Test::Hover(view.get(), fromEnd(g.line2, 35.0f));
    EXPECT_EQ(view->cursor().pixmap().toImage(), turning.toImage());
    EXPECT_EQ(view->cursor().hotSpot(), QPoint(9, 10));
}

TEST_F(SlicePoints, TheDensityReadOutShowsTheSampleUnderTheMouse)
{
    // The phantom's voxel (c, r, l) has its centre at x = (20.5 - c - 0.5) x 0.5 mm, y = (r + 0.5 -
    // 15.5) x 0.4 mm, z = (10.5 - l - 0.5) x 0.6 mm (columns run against x, layers against z);
    // the axial slice lies at z 0, in layer 10.
    view->SetDensityValueShown(true);
    SliceContext frame;
    view->GetSliceFrame(frame);
    const auto centreOf = [](int c, int r, int l) {
        return Point((20.5f - c - 0.5f) * 0.5f, (r + 0.5f - 15.5f) * 0.4f, (10.5f - l - 0.5f) * 0.6f);
    };
    struct Case {
        Point volumePoint;
        int expected;
    } cases[] = {
        {centreOf(19, 16, 10), Tovo::Test::PhantomValue(19, 16, 10) - 32768},
        {centreOf(30, 9, 10), Tovo::Test::PhantomValue(30, 9, 10) - 32768},
        {centreOf(2, 27, 10), Tovo::Test::PhantomValue(2, 27, 10) - 32768},
        {Point(-12.0f, 0.0f, 0.0f), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Tovo::Test::Hover(view.get(), Pixel(frame.ToScreen(c.volumePoint, 0.1f, view->GetViewState().pan)));
        EXPECT_EQ(view->GetDensityValue(), c.expected);
    }
}

TEST_F(SlicePoints, TheAirwayOverlayShowsThePathAndTheSectionUnderTheMouse)
{
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    Tovo::Measurements::AirwaysMeasurement* airway = UprightAirway(12.5f);
    ASSERT_NE(airway, nullptr);
    ASSERT_EQ(volume.GetActiveMask(), airway->GetMask());
    const auto fillLumen = [&] { FillLumen(*airway); };
    Tovo::Measurements::AirwayPathPoint low, high;
    high.voxel[0] = 40, high.voxel[1] = 30, high.voxel[2] = 20;

    // The sagittal view (volume y right, z down), where the read-out applies. The window spans
    // every sample, so that the slice is not a white field under the white read-out labels.
    volume.SetImageRange(0, 65535);
    view = std::make_unique<DICOMWidget>(Vector(0, 1, 0), Vector(0, 0, 1), 1.0f, nullptr);
    view->resize(400, 300);
    Tovo::Components::DICOMWidgetState state = view->GetViewState();
    state.zoom = 0.05f;
    view->SetViewState(state);
    view->SetStudy(study.get());
    const QColor red(255, 0, 0);
    // The colour within a pixel of the point (the hover lands on whole pixels).
    const auto colourNear = [&](const Point& scenePoint, const QColor& colour) {
        const QPoint at = ScreenOf(scenePoint);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (view->GetSliceImage()->pixelColor(at + QPoint(dx, dy)) == colour)
                    return true;
        return false;
    };
    const auto redAt = [&](const Point& scenePoint) { return colourNear(scenePoint, red); };
    const Point onPath(0.0f, 0.0f, 2.0f), onSection(0.0f, 0.8f, 1.0f), beyondLumen(0.0f, 2.2f, 1.0f);
    EXPECT_FALSE(redAt(onPath)) << "nothing while the airways are not shown";

    scene->SetAirwaysTabActive(true);
    view->UpdateAndRepaint();
    EXPECT_TRUE(redAt(onPath));
    EXPECT_FALSE(redAt(onSection));

    // A hover inside the lumen reads the section's area and draws its line across the airway.
    Tovo::Test::Hover(view.get(), ScreenOf(Point(0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(view->IsAirwayAreaShown());
    EXPECT_NEAR(view->GetAirwayArea(), 12.5f, 1e-4f);
    EXPECT_TRUE(redAt(onSection));
    EXPECT_FALSE(redAt(beyondLumen)) << "the line ends where the lumen ends";
    EXPECT_TRUE(view->grab().save(QDir::current().filePath("DICOMWidgetAirway.png")));
    // Outside the lumen nothing is read.
    Tovo::Test::Hover(view.get(), ScreenOf(Point(0.0f, 3.0f, 1.0f)));
    EXPECT_FALSE(view->IsAirwayAreaShown());
    EXPECT_FALSE(redAt(onSection));

    // After an analysis, the smallest section shows as a light grey line across the lumen with
    // its area as a label (the areas and the lumen are laid down again over the analysis').
    airway->RunAnalysis(study.get());
    ASSERT_TRUE(airway->IsComplete());
    ASSERT_EQ(volume.GetActiveMask(), airway->GetMask());
    fillLumen();
    std::vector<float>& areas = airway->GetAreas();
    areas.assign(airway->GetSamples().size(), 20.0f);
    const std::size_t smallest = areas.size() / 3;
    areas[smallest] = 7.5f;
    airway->SetMinimumIndex(static_cast<int>(smallest));
    airway->SetBox(low, high);
    const QImage withoutMinimum = *view->GetSliceImage();
    view->SetMinimumSectionShown(true);
    const Point minimum = airway->GetSamples()[smallest].point.point;
    const QColor grey(230, 230, 230);
    EXPECT_TRUE(colourNear(minimum + Vector(0.0f, -0.8f, 0.0f), grey));
    EXPECT_FALSE(colourNear(minimum + Vector(0.0f, -2.2f, 0.0f), grey));
    EXPECT_NE(*view->GetSliceImage(), withoutMinimum);
    EXPECT_TRUE(view->grab().save(QDir::current().filePath("DICOMWidgetAirwayMinimum.png")));
    // The area label answers the hover with the pointing hand: the white of its box, found
    // where the picture changed, right of the grey line.
    QPoint onLabel(-1, -1);
    const QImage& withMinimum = *view->GetSliceImage();
    for (int y = 0; y < withMinimum.height() && onLabel.x() < 0; ++y)
        for (int x = 0; x < withMinimum.width() && onLabel.x() < 0; ++x)
            if (withMinimum.pixelColor(x, y) == QColor(Qt::white) && withoutMinimum.pixelColor(x, y) != QColor(Qt::white) &&
                withMinimum.pixelColor(x + 3, y + 3) == QColor(Qt::white))
                onLabel = QPoint(x + 3, y + 3);
    ASSERT_GE(onLabel.x(), 0) << "the label's box";
    EXPECT_EQ(view->HoverCodeAt(onLabel), 1);
    view->SetMinimumSectionShown(false);
    EXPECT_EQ(*view->GetSliceImage(), withoutMinimum);
    EXPECT_EQ(view->HoverCodeAt(onLabel), 0) << "no label, no hand";

    // A control point 0.2 mm off the slice hides the path.
    Tovo::Measurements::AirwayPathPoint moved = airway->GetState().controlPoints[1];
    moved.point.point.x = 0.2f;
    airway->GetState().controlPoints[1] = moved;
    view->UpdateAndRepaint();
    EXPECT_FALSE(redAt(onPath));
}

// Of several airways over the voxel under the mouse, the first with a section there gives the
// read-out, whichever airways follow it: one with a lumen there but no sections, one without a
// lumen there.
TEST_F(SlicePoints, TheAirwayReadOutKeepsTheSectionAnEarlierAirwayFound)
{
    Tovo::Measurements::AirwaysMeasurement* analysed = UprightAirway(12.5f);
    ASSERT_NE(analysed, nullptr);
    auto* unanalysed = new Tovo::Measurements::AirwaysMeasurement(scene);
    scene->GetAirwaysMeasurements().push_back(unanalysed);
    ASSERT_TRUE(unanalysed->CreateMask(study.get(), nullptr));
    FillLumen(*unanalysed);
    auto* elsewhere = new Tovo::Measurements::AirwaysMeasurement(scene);
    scene->GetAirwaysMeasurements().push_back(elsewhere);
    ASSERT_TRUE(elsewhere->CreateMask(study.get(), nullptr));

    const Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    Tovo::Measurements::AirwayPathPoint sample;
    sample.point = GeometryObjectPoint(Point(0.0f, 0.0f, 1.0f), -1);
    Tovo::Measurements::AirwaysMeasurement::VoxelOf(volume, sample.point.point, sample.voxel);
    const Tovo::Layers::Layer* layer = volume.GetLayer(static_cast<std::size_t>(sample.voxel[2]));
    using List = std::vector<Tovo::Measurements::AirwaysMeasurement*>;
    const struct {
        const char* name;
        List airways;
        bool found;
    } cases[] = {
        {"the analysed one alone", {analysed}, true},
        {"then one without sections", {analysed, unanalysed}, true},
        {"then one without a lumen there", {analysed, elsewhere}, true},
        {"after the other two", {unanalysed, elsewhere, analysed}, true},
        {"none with a section", {unanalysed, elsewhere}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tovo::Math::Plane plane;
        float area = -1.0f;
        EXPECT_EQ(DICOMWidget::AirwaySectionAt(c.airways, layer, sample, plane, area), c.found);
        if (c.found) {
            EXPECT_NEAR(area, 12.5f, 1e-4f);
        }
    }
}

TEST_F(SlicePoints, AirwayControlPointsAreDraggedInOneStepAndTheAnalysisReruns)
{
    // Two control points on the axial slice through the volume's centre. The dragged one ends at
    // (5, -3.2, 0): voxel column (20.5 x 0.5 - 5) / 0.5 = 10.5, row (-3.2 + 15.5 x 0.4) / 0.4 =
    // 7.5 and layer (10.5 x 0.6 - 0) / 0.6 = 10.5, each truncated.
    Tovo::Measurements::AirwaysMeasurement* airway =
        AirwayOfActiveMask({Point(-3.0f, 1.0f, 0.0f), Point(4.0f, -2.2f, 0.0f)});
    const std::vector<Tovo::Measurements::AirwayPathPoint> samplesBefore = airway->GetSamples();
    ASSERT_GT(samplesBefore.size(), 10u);
    const QPoint grip = ScreenOf(Point(4.0f, -2.2f, 0.0f)) + QPoint(2, -1);
    EXPECT_EQ(view->HoverCodeAt(grip), 1);
    HistoryManager& history = *HistoryManager::GetInstance();
    history.ClearHistory();
    SaveUnmodified();

    DragBy10(grip);
    EXPECT_EQ(view->GetMouseMode(), 26);
    const Tovo::Measurements::AirwayPathPoint& moved = airway->GetState().controlPoints[1];
    ExpectNear(moved.point.point, Point(5.0f, -3.2f, 0.0f), 1e-4f);
    EXPECT_EQ(moved.point.objectId, -1);
    EXPECT_EQ(std::vector<int>(moved.voxel, moved.voxel + 3), (std::vector<int>{10, 7, 10}));
    ExpectNear(airway->GetState().controlPoints[0].point.point, Point(-3.0f, 1.0f, 0.0f), 0.0f);
    // The path now runs to the moved point, and the release analysed it again.
    ASSERT_FALSE(airway->GetSamples().empty());
    EXPECT_LT((airway->GetSamples().back().point.point - moved.point.point).Length(), 0.3f);
    EXPECT_TRUE(airway->IsComplete());
    EXPECT_TRUE(study->IsModified());

    // One undo step gives back the point and its path.
    ASSERT_TRUE(history.CanUndo());
    history.Undo();
    EXPECT_FALSE(history.CanUndo()) << "one undo step per drag";
    ExpectNear(airway->GetState().controlPoints[1].point.point, Point(4.0f, -2.2f, 0.0f), 0.0f);
    ASSERT_EQ(airway->GetSamples().size(), samplesBefore.size());
    for (std::size_t i = 0; i < samplesBefore.size(); ++i)
        ExpectNear(airway->GetSamples()[i].point.point, samplesBefore[i].point.point, 0.0f);
    history.Redo();
    ExpectNear(airway->GetState().controlPoints[1].point.point, Point(5.0f, -3.2f, 0.0f), 1e-4f);
    EXPECT_LT((airway->GetSamples().back().point.point - Point(5.0f, -3.2f, 0.0f)).Length(), 0.3f);
    history.ClearHistory();

    // Not grabbed: while the airways are hidden, when the airway's mask is not the active one,
    // and when a control point lies 0.2 mm off the slice.
    const QPoint movedGrip = ScreenOf(Point(5.0f, -3.2f, 0.0f));
    ASSERT_EQ(view->HoverCodeAt(movedGrip), 1);
    struct Case {
        const char* what;
        std::function<void()> change, restore;
    } cases[] = {
        {"airways hidden", [&] { scene->SetAirwaysTabActive(false); }, [&] { scene->SetAirwaysTabActive(true); }},
        {"other mask active", [&] { study->GetLayerContainer().SetActiveMask(-1, nullptr); },
         [&] { study->GetLayerContainer().SetActiveMask(0, nullptr); }},
        {"off the slice", [&] { airway->GetState().controlPoints[0].point.point.z = 0.2f; },
         [&] { airway->GetState().controlPoints[0].point.point.z = 0.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        view->UpdateAndRepaint();
        EXPECT_EQ(view->HoverCodeAt(movedGrip), 0);
        Tovo::Test::Press(view.get(), movedGrip);
        EXPECT_EQ(view->GetMouseMode(), 4);
        Tovo::Test::Release(view.get(), movedGrip);
        c.restore();
        view->UpdateAndRepaint();
        ASSERT_EQ(view->HoverCodeAt(movedGrip), 1);
    }
    ExpectNear(airway->GetState().controlPoints[1].point.point, Point(5.0f, -3.2f, 0.0f), 1e-4f);
}

TEST_F(SlicePoints, PickToolPlacesAirwayPathPointsInTheAirwayPickMode)
{
    Tovo::Measurements::AirwaysMeasurement* airway = AirwayOfActiveMask({});
    Tovo::Components::DICOMWidgetState state = view->GetViewState();
    state.operationMode = 6;
    view->SetViewState(state);
    HistoryManager& history = *HistoryManager::GetInstance();
    const auto click = [&](const Point& at) {
        Tovo::Test::Press(view.get(), ScreenOf(at));
        Tovo::Test::Release(view.get(), ScreenOf(at));
    };

    // Outside the airway pick mode a click places nothing.
    history.ClearHistory();
    click(Point(-3.0f, 1.0f, 0.0f));
    EXPECT_EQ(airway->GetPointCount(), 0);

    scene->SetAirwayBoxPicking();
    ASSERT_TRUE(scene->IsAirwayPickMode());
    history.ClearHistory();
    // Voxels: column (10.25 - x) / 0.5, row (y + 6.2) / 0.4, layer 6.3 / 0.6, truncated (each
    // clicked half-way between voxel borders, the pixel being 0.1 mm).
    const struct {
        Point at;
        int voxel[3];
    } clicks[] = {{Point(-3.0f, 0.8f, 0.0f), {26, 17, 10}}, {Point(4.0f, -2.4f, 0.0f), {12, 9, 10}}};
    for (const auto& c : clicks)
        click(c.at);
    ASSERT_EQ(airway->GetPointCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const Tovo::Measurements::AirwayPathPoint& placed = airway->GetState().controlPoints[std::size_t(i)];
        ExpectNear(placed.point.point, clicks[i].at, 0.1f);
        EXPECT_EQ(placed.point.objectId, -1);
        EXPECT_EQ(std::vector<int>(placed.voxel, placed.voxel + 3), std::vector<int>(clicks[i].voxel, clicks[i].voxel + 3));
    }
    EXPECT_GT(airway->GetSamples().size(), 10u) << "the path runs through the placed points";
    EXPECT_EQ(view->GetMouseMode(), 0) << "a placement starts no drag";

    // Each placement is one undo step.
    history.Undo();
    EXPECT_EQ(airway->GetPointCount(), 1);
    EXPECT_TRUE(airway->GetSamples().empty());
    history.Undo();
    EXPECT_EQ(airway->GetPointCount(), 0);
    EXPECT_FALSE(history.CanUndo());

    // Without a study the scene refuses the point; without an airway of the active mask too.
    EXPECT_FALSE(scene->AddAirwaysPoint(Point(), 1, 1, 1, nullptr));
    study->GetLayerContainer().SetActiveMask(-1, nullptr);
    history.ClearHistory();
    click(Point(-3.0f, 0.8f, 0.0f));
    EXPECT_EQ(airway->GetPointCount(), 0);
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(SlicePoints, DragsThatEditTheStudyMarkItModified)
{
    scene->SetMeasurementsTabActive(true, false);
    auto* measurement = new Tovo::Measurements::PointToPointMeasurement(scene, L"m", 0);
    measurement->AppendPoint(GeometryObjectPoint(Point(-3.0f, 1.0f, 0.0f), -1));
    measurement->AppendPoint(GeometryObjectPoint(Point(4.0f, -2.0f, 0.0f), -1));
    scene->GetMeasurements().push_back(measurement);
    scene->GetParameters().currentMeasurementIndex = 0;
    AirwayOfActiveMask({Point(-6.0f, 4.0f, 0.0f), Point(6.0f, 4.0f, 0.0f)});
    const struct {
        const char* what;
        Point grab;
        int mode;
        bool modifies;
    } cases[] = {
        {"measurement point", Point(4.0f, -2.0f, 0.0f), 9, true},
        {"airway control point", Point(-6.0f, 4.0f, 0.0f), 26, true},
        {"view pan", Point(-10.0f, -10.0f, 0.0f), 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveUnmodified();
        DragBy10(ScreenOf(c.grab));
        EXPECT_EQ(view->GetMouseMode(), c.mode);
        EXPECT_EQ(study->IsModified(), c.modifies);
        HistoryManager::GetInstance()->ClearHistory();
    }
}

} // namespace SlicePointsTest
