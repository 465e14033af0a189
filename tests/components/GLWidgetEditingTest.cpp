// The 3D view's menus, dialogs, manipulator and handle drags, keyboard nudges and bracket keys
// under Mesa: each reaches the scene's own operation and leaves the undo steps the user expects.
#include "PopupAnswers.h"
#include "WidgetEvents.h"

#include "tests/support/DoubleClick.h"
#include "tovo/applicationsettings/Settings.h"
#include "tests/brackets/CrownFixture.h"
#include "tests/geometry/FacingJawsMesh.h"
#include "tests/geometry/FiorelliArchFixture.h"
#include "tests/geometry/SetupBoxTeeth.h"
#include "tests/geometry/ThreeCrownMaxilla.h"
#include "tests/support/PythonReference.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestSupport.h"
#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/FiorelliArch.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/components/CustomViewLayout.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/ListView.h"
#include "tovo/components/PrinterViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/opengl/BigImageWithMatrix.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using Tovo::Components::CustomViewLayout;
using Tovo::Components::GLWidget;
using Tovo::Geometry::Geometry;
using Tovo::History::HistoryManager;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;
using Tovo::Test::FindAction;
using Tovo::Test::MenuTexts;
using Tovo::Test::WhenShown;

/// A layout that lets the view edit everything it shows.
class EditingLayout : public Tovo::Components::PrinterViewWidget
{
public:
    EditingLayout() : PrinterViewWidget(true, false) {}
};

class GLWidgetEditingTest : public ::testing::Test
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
        Tovo::Test::LetGoOfModifiers(view.get());
        HistoryManager::GetInstance()->ClearHistory();
    }
    void TearDown() override
    {
        view.reset();
        HistoryManager::GetInstance()->ClearHistory();
    }

    /// The widget pixel where a scene point appears.
    QPoint PixelOf(const Point& scenePoint) const
    {
        Matrix m;
        view->GetViewMatrix(m, true, true, true);
        m.Multiply(scene->GetParameters().sceneMatrix);
        const Point p = scenePoint.Transform(m);
        const int w2 = view->width() / 2, h2 = view->height() / 2;
        return QPoint(static_cast<int>(std::lround(p.x * w2 + w2)), static_cast<int>(std::lround(h2 - p.y * h2)));
    }

    void RightPress(const QPoint& position)
    {
        Tovo::Test::SendMouse(view.get(), QEvent::MouseButtonPress, position, Qt::RightButton, Qt::RightButton);
        Tovo::Test::SendMouse(view.get(), QEvent::MouseButtonRelease, position, Qt::RightButton, Qt::NoButton);
    }

    /// A box mesh made the current item.
    Tovo::Geometry::GeometryObject* AddCurrentBox()
    {
        Tovo::Geometry::GeometryObject* box = scene->AddGeometryObject(0x20001, L"box");
        if (!box || !box->CreateBox(Point(-10, -10, -10), Vector(Point(20, 0, 0)), Vector(Point(0, 20, 0)),
                                    Vector(Point(0, 0, 20))))
            return nullptr;
        box->UpdateBoundingBox();
        box->UpdateManipulatorAxes();
        scene->GetParameters().currentObjectId = box->GetObjectId();
        scene->GetParameters().currentItemIsObject = true;
        // The scene offers the manipulator (rings and arrows).
        scene->GetParameters().manipulatorRotate = true;
        HistoryManager::GetInstance()->ClearHistory();
        return box;
    }

    /// A third of the fitted zoom: the manipulator's arrows (20 mm) stay inside the view.
    void ZoomOut()
    {
        GLWidget::CameraState camera = view->GetCameraState();
        camera.zoom /= 3.0f;
        view->SetCameraState(camera);
    }

    EditingLayout layout;
    Tovo::Studies::Study study{true};
    Geometry* scene = nullptr;
    std::unique_ptr<GLWidget> view;
};

// ---- Tooth-contour menu and its spacing dialogs ----

TEST_F(GLWidgetEditingTest, ToothContourMenuOffersTheEntriesOfThePointKind)
{
    const Point distancePoint(0, 0, 0), strippingPoint(5, 0, 5);
    scene->SetToothContourCurvePoints({{21 * 256, 1, distancePoint}, {11 * 256, 2, strippingPoint}});
    const QPoint distancePixel = PixelOf(distancePoint), strippingPixel = PixelOf(strippingPoint);
    ASSERT_GT((distancePixel - strippingPixel).manhattanLength(), 10);

    // Hidden curves: no menu, and the right press goes on to pick.
    EXPECT_FALSE(view->ShowToothContourMenu(distancePixel));
    scene->SetShowCurves(true);
    scene->SetShowCurvesInGlobalScope(true);
    EXPECT_FALSE(view->ShowToothContourMenu(QPoint(5, 5)));

    QStringList shown;
    WhenShown([&shown](QWidget* popup) {
        shown = MenuTexts(qobject_cast<QMenu*>(popup));
        popup->grab().save(QDir::current().filePath("GLWidgetToothContourMenu.png"));
        popup->close();
    });
    EXPECT_TRUE(view->ShowToothContourMenu(distancePixel));
    EXPECT_EQ(shown, QStringList({"Set minimal tooth distance"}));

    WhenShown([&shown](QWidget* popup) {
        shown = MenuTexts(qobject_cast<QMenu*>(popup));
        popup->close();
    });
    // The right press opens the same menu.
    RightPress(strippingPixel);
    EXPECT_EQ(shown, QStringList({"Set tooth mesial stripping", "Set tooth distal stripping"}));

    // A layout that hides the objects offers no menu.
    Tovo::Components::BaseViewWidgetState state = layout.GetViewState();
    state.show3DObjects = false;
    layout.SetViewState(state);
    EXPECT_FALSE(view->ShowToothContourMenu(distancePixel));
}

struct SpacingCase {
    const char* name;
    int tooth;
    const char* action;
    const char* title;
    const char* label;
    int kind;
    int side;
    double minimum;
    double maximum;
};

class GLWidgetSpacingTest : public GLWidgetEditingTest, public ::testing::WithParamInterface<SpacingCase>
{
};

TEST_P(GLWidgetSpacingTest, DialogEditsTheToothSideWithinItsRangeAsOneUndoStep)
{
    const SpacingCase& c = GetParam();
    scene->SetToothContourCurvePoints({{c.tooth, c.kind, Point()}});
    scene->SetShowCurves(true);
    scene->SetShowCurvesInGlobalScope(true);
    HistoryManager* history = HistoryManager::GetInstance();
    history->ClearHistory();

    // Cancelled: nothing stored, nothing recorded.
    WhenShown([&c](QWidget* popup) {
        QAction* action = FindAction(qobject_cast<QMenu*>(popup), c.action);
        ASSERT_NE(action, nullptr);
        WhenShown([](QWidget* dialog) { qobject_cast<QInputDialog*>(dialog)->reject(); });
        popup->close();
        action->trigger();
    });
    ASSERT_TRUE(view->ShowToothContourMenu(PixelOf(Point())));
    EXPECT_FALSE(history->CanUndo());

    // Accepted with a value beyond the range: the dialog keeps it at the range's end.
    double shownMinimum = 0, shownMaximum = 0;
    QString shownTitle, shownLabel;
    WhenShown([&](QWidget* popup) {
        QAction* action = FindAction(qobject_cast<QMenu*>(popup), c.action);
        ASSERT_NE(action, nullptr);
        WhenShown([&](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            shownTitle = input->windowTitle();
            shownLabel = input->labelText();
            shownMinimum = input->doubleMinimum();
            shownMaximum = input->doubleMaximum();
            input->setDoubleValue(c.maximum + 3.0);
            input->accept();
        });
        popup->close();
        action->trigger();
    });
    ASSERT_TRUE(view->ShowToothContourMenu(PixelOf(Point())));
    EXPECT_EQ(shownTitle, c.title);
    EXPECT_EQ(shownLabel, c.label);
    EXPECT_DOUBLE_EQ(shownMinimum, c.minimum);
    EXPECT_DOUBLE_EQ(shownMaximum, c.maximum);
    EXPECT_DOUBLE_EQ(scene->GetToothSpacingValue(c.tooth, c.kind, c.side), c.maximum);
    // Only the one side changed.
    // A minimum distance has no sides; a stripping has two.
    for (int side : {1, 2}) {
        if (c.kind == 2 && side != c.side) {
            EXPECT_DOUBLE_EQ(scene->GetToothSpacingValue(c.tooth, c.kind, side), 0.0) << "side " << side;
        }
    }
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_DOUBLE_EQ(scene->GetToothSpacingValue(c.tooth, c.kind, c.side), 0.0);
    EXPECT_FALSE(history->CanUndo());
}

// Tooth 21 is coded 21 x 256 (a lower right tooth 41-48): its distal side is side 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, GLWidgetSpacingTest,
    ::testing::Values(
        SpacingCase{"MinimumDistance", 21 * 256, "Set minimal tooth distance", "Set minimum tooth distance",
                    "Distance:", 1, 0, 0.0, 5.0},
        SpacingCase{"LowerToothDistal", 21 * 256, "Set tooth distal stripping", "Set tooth distal stripping (-)",
                    "Stripping:", 2, 1, -2.0, 2.0},
        SpacingCase{"LowerToothMesial", 21 * 256, "Set tooth mesial stripping", "Set tooth mesial stripping (-)",
                    "Stripping:", 2, 2, -2.0, 2.0},
        SpacingCase{"UpperToothDistal", 11 * 256, "Set tooth distal stripping", "Set tooth distal stripping (-)",
                    "Stripping:", 2, 2, -2.0, 2.0},
        SpacingCase{"SecondRangeLowerToothMesial", 300 * 256, "Set tooth mesial stripping",
                    "Set tooth mesial stripping (-)", "Stripping:", 2, 2, -2.0, 2.0}),
    [](const ::testing::TestParamInfo<SpacingCase>& info) { return std::string(info.param.name); });

// ---- The cell menu of the custom layout ----

TEST_F(GLWidgetEditingTest, CellMenuShowsOnlyWhenEnabledAndSetsTheCellModelAsOneUndoStep)
{
    Tovo::ApplicationSettings::Settings& settings = Tovo::ApplicationSettings::Settings::Instance();
    const bool allowed = settings.AllowModCustomWidget;
    settings.AllowModCustomWidget = true;
    bool shown = false;
    QTimer* watch = WhenShown([&shown](QWidget* popup) {
        shown = true;
        popup->close();
    });
    // The flag is off at construction.
    RightPress(QPoint(20, 20));
    // A menu run by the press would have been seen while it ran; one only popped up is shown now.
    EXPECT_FALSE(shown);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    delete watch;

    view->SetCellMenuEnabled(true);
    QStringList top, models, notes;
    WhenShown([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        top = MenuTexts(menu);
        QMenu* modelMenu = FindAction(menu, "Set model")->menu();
        models = MenuTexts(modelMenu);
        notes = MenuTexts(FindAction(menu, "Set note")->menu());
        popup->close();
        FindAction(modelMenu, "Top")->trigger();
    });
    RightPress(QPoint(20, 20));
    settings.AllowModCustomWidget = allowed;
    EXPECT_EQ(top, QStringList({"Set model", "Set picture", "Set note"}));
    EXPECT_EQ(models, QStringList({"Back", "Front", "Top", "Bottom", "Left", "Right"}));
    EXPECT_EQ(notes, QStringList({"Set note", "Set newest note", "Set oldest note"}));

    // The view stands in cell 1, entry 2 of the record.
    const CustomViewLayout& cells = study.GetCustomViewLayout();
    EXPECT_EQ(cells.contentKind[2], CustomViewLayout::ModelCell);
    EXPECT_EQ(cells.modelSide[2], 5);
    EXPECT_EQ(cells.modelSide[1], 2) << "another cell changed";
    HistoryManager* history = HistoryManager::GetInstance();
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_EQ(study.GetCustomViewLayout().modelSide[2], CustomViewLayout().modelSide[2]);
    EXPECT_FALSE(history->CanUndo());
}

TEST_F(GLWidgetEditingTest, PickNoteAppliesEverySelectedRowAsItsOwnStepAndCancelChangesNothing)
{
    const std::uint8_t first = scene->AddRegionNote(L"first", 0, 0, 0, false, 0);
    const std::uint8_t second = scene->AddRegionNote(L"second", 0, 0, 0, false, 0);
    ASSERT_NE(scene->GetRegionNote(first), nullptr);
    ASSERT_NE(scene->GetRegionNote(second), nullptr);
    ASSERT_NE(first, second);
    // The rows show the notes' texts, not their titles.
    scene->GetRegionNote(first)->SetTextAndDate(L"implant site", 2026, 1, 2, false);
    scene->GetRegionNote(second)->SetTextAndDate(L"sinus floor", 2026, 1, 3, false);
    HistoryManager* history = HistoryManager::GetInstance();
    history->ClearHistory();

    WhenShown([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Pick note");
        dialog->findChild<QPushButton*>("cancelButton")->click();
    });
    view->SetNoteActionTriggered();
    EXPECT_FALSE(history->CanUndo());

    QStringList rows;
    WhenShown([&rows](QWidget* dialog) {
        auto* list = dialog->findChild<Tovo::Components::ListView*>("pickList");
        for (int row = 0; row < list->model()->rowCount(); ++row)
            rows << list->model()->index(row, 0).data().toString();
        list->selectAll();
        dialog->findChild<QPushButton*>("applyButton")->click();
    });
    view->SetNoteActionTriggered();
    EXPECT_EQ(rows, QStringList({"implant site", "sinus floor"}));
    const CustomViewLayout& cells = study.GetCustomViewLayout();
    EXPECT_EQ(cells.contentKind[2], CustomViewLayout::NoteCell);
    EXPECT_EQ(cells.noteSelector[2], second);
    history->Undo();
    EXPECT_EQ(study.GetCustomViewLayout().noteSelector[2], first);
    history->Undo();
    EXPECT_EQ(study.GetCustomViewLayout().contentKind[2], CustomViewLayout::ModelCell);
    EXPECT_FALSE(history->CanUndo());

    // The newest and oldest notes need no dialog.
    view->SetOldestNoteActionTriggered();
    EXPECT_EQ(study.GetCustomViewLayout().noteSelector[2], CustomViewLayout::OldestNote);
    EXPECT_EQ(study.GetCustomViewLayout().modelIndex[2], 0);
}

// ---- The picture-plane opacity dialog of the double click ----

class GLWidgetOpacityTest : public GLWidgetEditingTest
{
protected:
    /// Loads picture plane 1 and answers the pixel of its middle.
    QPoint LoadPlane()
    {
        view->makeCurrent();
        QImage picture(200, 120, QImage::Format_ARGB32);
        picture.fill(Qt::gray);
        plane = scene->GetPicturePlane(1);
        if (!plane->LoadFromQImage(picture))
            return {};
        plane->SetOpacity(0.6f);
        Point corners[4];
        plane->GetCorners(corners);
        view->SetFixedView(1, false);
        view->SetViewDirection(1);
        return PixelOf(Point((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f,
                             (corners[0].z + corners[2].z) * 0.5f));
    }

    void DoubleClick(const QPoint& position)
    {
        Tovo::Test::DoubleClick(view.get(), position);
    }

    Tovo::OpenGL::BigImageWithMatrix* plane = nullptr;
};

TEST_F(GLWidgetOpacityTest, AcceptedDialogIsOneUndoStepAndCancelRestoresThePicture)
{
    const QPoint middle = LoadPlane();
    ASSERT_NE(plane, nullptr);
    {
        Matrix m;
        view->GetViewMatrix(m, true, true, true);
        float x = 0, y = 0, depth = 0;
        view->ScreenToNormalized(middle.x(), middle.y(), x, y);
        ASSERT_EQ(scene->GetPictureUnderCursor(Point(x, y, 0), m, depth), plane);
    }
    HistoryManager* history = HistoryManager::GetInstance();
    history->ClearHistory();

    // Cancelled after moving the slider and hiding the handles: the picture as before.
    float previewed = -1.0f;
    WhenShown([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Set image opacity");
        dialog->findChild<QSlider*>()->setValue(dialog->findChild<QSlider*>()->minimum());
        dialog->findChild<QCheckBox*>()->setChecked(false);
        previewed = plane->GetOpacity();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    DoubleClick(middle);
    EXPECT_FLOAT_EQ(previewed, 0.0f);
    EXPECT_FLOAT_EQ(plane->GetOpacity(), 0.6f);
    EXPECT_TRUE(plane->AreHandlesVisible());
    EXPECT_EQ(scene->GetPickedPicturePlane(), nullptr);
    // The double click's selection is the only step, and undoing it leaves the picture alone.
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_FLOAT_EQ(plane->GetOpacity(), 0.6f);
    EXPECT_FALSE(history->CanUndo());

    WhenShown([&](QWidget* dialog) {
        dialog->findChild<QSlider*>()->setValue(dialog->findChild<QSlider*>()->maximum());
        dialog->findChild<QCheckBox*>()->setChecked(false);
        qobject_cast<QDialog*>(dialog)->accept();
    });
    QSignalSpy plain(view.get(), &GLWidget::DoubleClick);
    DoubleClick(middle);
    EXPECT_EQ(plain.count(), 0) << "a hit is no plain double click";
    EXPECT_FLOAT_EQ(plane->GetOpacity(), 1.0f);
    EXPECT_FALSE(plane->AreHandlesVisible());
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_FLOAT_EQ(plane->GetOpacity(), 0.6f);

    // Off the picture the view reports a plain double click.
    DoubleClick(QPoint(2, 2));
    EXPECT_EQ(plain.count(), 1);
}

TEST_F(GLWidgetOpacityTest, PictureWithNegativeOpacityOpensNoDialog)
{
    const QPoint middle = LoadPlane();
    ASSERT_NE(plane, nullptr);
    plane->SetOpacity(-0.5f);
    bool shown = false;
    QTimer* watch = WhenShown([&shown](QWidget* dialog) {
        shown = true;
        dialog->close();
    });
    DoubleClick(middle);
    // A dialog run by the click would have been seen while it ran; one only opened is shown now.
    EXPECT_FALSE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    delete watch;
    EXPECT_FLOAT_EQ(plane->GetOpacity(), -0.5f);
}

// ---- Manipulator drags and keyboard nudges of the current item ----

/// Where a scene point lands in normalised view coordinates.
Point Normalised(const GLWidget& view, const Geometry& scene, const Point& scenePoint)
{
    Matrix m;
    view.GetViewMatrix(m, true, true, true);
    m.Multiply(scene.GetParameters().sceneMatrix);
    return scenePoint.Transform(m);
}

TEST_F(GLWidgetEditingTest, ArrowDragMovesTheItemAlongItsAxisAsOneUndoStep)
{
    Tovo::Geometry::GeometryObject* box = AddCurrentBox();
    ASSERT_NE(box, nullptr);
    scene->UseObjectsTab(true);
    view->SetFixedView(0, false);
    ZoomOut();
    box->PlaceManipulator();
    const Point arrow = box->GetPivot() + Vector(box->xAxisHandle) * 0.7f;
    const QPoint press = PixelOf(arrow);
    {
        Matrix m;
        view->GetViewMatrix(m, true, true, true);
        float x = 0, y = 0;
        view->ScreenToNormalized(press.x(), press.y(), x, y);
        ASSERT_EQ(scene->HitTestCurrentItemManipulator(m, x, y, false, false), Tovo::Geometry::Moveable::XArrow);
    }
    const Matrix before = box->GetMatrix();
    const GLWidget::CameraState camera = view->GetCameraState();

    // Without an object mode the press turns the camera and leaves the item.
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, press);
    Tovo::Test::Drag(view.get(), press + QPoint(30, 0));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, press + QPoint(30, 0));
    EXPECT_EQ(box->GetMatrix().m[12], before.m[12]);
    view->SetCameraState(camera);
    HistoryManager* history = HistoryManager::GetInstance();
    history->ClearHistory();

    view->ToggleObjectMode(2, false);
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, press);
    for (int step = 1; step <= 4; ++step)
        Tovo::Test::Drag(view.get(), press + QPoint(10 * step, 0));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, press + QPoint(40, 0));
    // The box went along its x arrow, towards where the cursor went.
    const Vector moved = Point().Transform(box->GetMatrix()) - Point().Transform(before);
    const Vector axis(box->xAxisHandle);
    EXPECT_GT(moved.Length(), 1.0f);
    EXPECT_NEAR(std::fabs(moved.x * axis.x + moved.y * axis.y + moved.z * axis.z),
                moved.Length() * axis.Length(), 1e-3f * moved.Length() * axis.Length());
    EXPECT_GT(Normalised(*view, *scene, Point().Transform(box->GetMatrix())).x,
              Normalised(*view, *scene, Point().Transform(before)).x + 0.02f);
    // The camera stayed: the drag belonged to the manipulator.
    EXPECT_EQ(view->GetCameraState().pan, camera.pan);
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(box->GetMatrix().m[i], before.m[i], 1e-9) << "element " << i;
    EXPECT_FALSE(history->CanUndo()) << "the drag was one step";
}

TEST_F(GLWidgetEditingTest, ControlDragOfAJawRecomputesALiveOcclusionMapOnRelease)
{
    // Two facing jaws 2 mm apart whose occlusal sides wave, so that any move changes the contacts.
    const auto addJaw = [&](int id, bool upper) {
        Tovo::Geometry::GeometryObject* jaw = scene->AddGeometryObject(id, upper ? L"Maxilla" : L"Mandible");
        Tovo::Test::JawSlab slab;
        slab.columns = 41;
        slab.rows = 25;
        slab.originX = -10.0f;
        slab.originY = -6.0f;
        slab.upper = upper;
        slab.height = upper ? [](float x, float y) { return 1.0f + 0.5f * std::sin(0.4f * x) * std::cos(0.3f * y); }
                            : [](float x, float y) { return -1.0f - 0.5f * std::cos(0.3f * x) * std::sin(0.4f * y); };
        return jaw && Tovo::Test::BuildJawSlab(*jaw, slab) ? jaw : nullptr;
    };
    Tovo::Geometry::GeometryObject* maxilla = addJaw(0, true);
    ASSERT_NE(maxilla, nullptr);
    ASSERT_NE(addJaw(0x10000, false), nullptr);
    scene->OrderObjects();
    scene->GetParameters().currentObjectId = maxilla->GetObjectId();
    scene->GetParameters().currentItemIsObject = true;
    // The articulator tab lets the user grab a jaw directly.
    scene->SetArticulatorTabActive(true);
    scene->SetLiveOcclusion(true);
    scene->CalculateOcclusionMap(true, nullptr);
    ASSERT_TRUE(scene->IsOcclusionMapShown());
    const auto before = scene->GetOcclusionHistogram();
    view->SetFixedView(0, false);
    HistoryManager* history = HistoryManager::GetInstance();
    history->ClearHistory();

    const QPoint press = PixelOf(Point(0, 0, 2.5f));
    const Matrix start = maxilla->GetMatrix();
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::ControlModifier, press);
    for (int step = 1; step <= 3; ++step)
        Tovo::Test::Drag(view.get(), press + QPoint(8 * step, 0));
    EXPECT_NE(maxilla->GetMatrix().m[12], start.m[12]) << "the jaw follows the cursor";
    EXPECT_EQ(scene->GetOcclusionHistogram(), before) << "not recomputed while the jaw moves";
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::ControlModifier, press + QPoint(24, 0));

    // On release the map shows the contacts of the new position: those of a full recomputation.
    EXPECT_TRUE(scene->IsOcclusionMapShown());
    const auto released = scene->GetOcclusionHistogram();
    EXPECT_NE(released, before);
    scene->StartOcclusionCalculation();
    EXPECT_EQ(released, scene->GetOcclusionHistogram());
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_FALSE(history->CanUndo()) << "the drag was one step";
    EXPECT_EQ(maxilla->GetMatrix().m[12], start.m[12]);
}

TEST_F(GLWidgetEditingTest, NudgeRunsStayOneUndoStepWhileOnTop)
{
    Tovo::Geometry::GeometryObject* box = AddCurrentBox();
    ASSERT_NE(box, nullptr);
    view->SetFixedView(0, false);
    HistoryManager* history = HistoryManager::GetInstance();
    history->ClearHistory();
    const Qt::KeyboardModifiers move = Qt::ControlModifier | Qt::AltModifier;
    auto centre = [&] { return Normalised(*view, *scene, Point().Transform(box->GetMatrix())); };
    const Point start = centre();

    QTest::keyClick(view.get(), Qt::Key_Left, move);
    QTest::keyClick(view.get(), Qt::Key_Left, move);
    EXPECT_NEAR(centre().x - start.x, -0.01f, 1e-5f);
    EXPECT_NEAR(centre().y - start.y, 0.0f, 1e-5f);
    QTest::keyClick(view.get(), Qt::Key_Up, move);
    EXPECT_NEAR(centre().y - start.y, 0.005f, 1e-5f);
    history->Undo();
    EXPECT_NEAR(centre().x, start.x, 1e-5f);
    EXPECT_NEAR(centre().y, start.y, 1e-5f);
    EXPECT_FALSE(history->CanUndo());

    // Another step in between splits the run.
    QTest::keyClick(view.get(), Qt::Key_Right, move);
    view->ToggleViewMode(2, true);
    QTest::keyClick(view.get(), Qt::Key_Right, move);
    history->Undo();
    EXPECT_NEAR(centre().x - start.x, 0.005f, 1e-5f);
    history->Undo();
    history->Undo();
    EXPECT_NEAR(centre().x, start.x, 1e-5f);
    EXPECT_FALSE(history->CanUndo());
}

TEST_F(GLWidgetEditingTest, AltShiftArrowsTurnTheItemInTheViewPlane)
{
    Tovo::Geometry::GeometryObject* box = AddCurrentBox();
    ASSERT_NE(box, nullptr);
    view->SetFixedView(0, false);
    const Point corner(10, -10, 10);
    auto screenAngle = [&] {
        const Point pivot = Normalised(*view, *scene, box->GetPivot());
        const Point p = Normalised(*view, *scene, corner.Transform(box->GetMatrix()));
        // Screen y is stretched by the aspect: compare in pixels.
        return std::atan2((p.y - pivot.y) * 150.0, (p.x - pivot.x) * 200.0) * 180.0 / M_PI;
    };
    const double start = screenAngle();
    const Qt::KeyboardModifiers turn = Qt::AltModifier | Qt::ShiftModifier;
    struct Case {
        Qt::Key key;
        double degrees;
    };
    for (const Case& c : {Case{Qt::Key_Right, 1.0}, Case{Qt::Key_Down, 5.0}, Case{Qt::Key_Up, -5.0}}) {
        const double before = screenAngle();
        QTest::keyClick(view.get(), c.key, turn);
        EXPECT_NEAR(std::abs(screenAngle() - before), std::abs(c.degrees), 1e-3) << "key " << c.key;
    }
    // Right, Down and Up add up to one degree, all one undo step.
    EXPECT_NEAR(std::abs(screenAngle() - start), 1.0, 1e-3);
    HistoryManager::GetInstance()->Undo();
    EXPECT_NEAR(screenAngle(), start, 1e-3);
}

// ---- Cursors ----

/// Whether the view shows the named cursor picture of the resources with its hot spot (9, 10).
bool ShowsCursor(const GLWidget& view, const char* name)
{
    const QCursor cursor = view.cursor();
    const QImage expected = QPixmap(QString(":/resources/cursors/%1.png").arg(name)).toImage();
    return !expected.isNull() && cursor.hotSpot() == QPoint(9, 10) &&
           cursor.pixmap().toImage().convertToFormat(expected.format()) == expected;
}

TEST_F(GLWidgetEditingTest, HoverCursorNamesWhatAPressWouldGrab)
{
    Tovo::Geometry::GeometryObject* box = AddCurrentBox();
    ASSERT_NE(box, nullptr);
    scene->UseObjectsTab(true);
    view->SetFixedView(0, false);
    ZoomOut();
    view->ToggleObjectMode(2, false);
    box->PlaceManipulator();
    const QPoint arrow = PixelOf(box->GetPivot() + Vector(box->xAxisHandle) * 0.7f);
    const Point curvePoint(-8, 0, -8);
    scene->SetToothContourCurvePoints({{21 * 256, 1, curvePoint}});
    scene->SetShowCurves(true);
    scene->SetShowCurvesInGlobalScope(true);
    view->updateGL();

    Tovo::Test::Hover(view.get(), arrow);
    EXPECT_TRUE(ShowsCursor(*view, "mouseleftred")) << "over the x arrow";
    Tovo::Test::Hover(view.get(), PixelOf(curvePoint));
    EXPECT_TRUE(ShowsCursor(*view, "mouseright")) << "over a tooth-contour curve point";
    Tovo::Test::Hover(view.get(), QPoint(3, view->height() / 2));
    EXPECT_TRUE(ShowsCursor(*view, "main")) << "over nothing";
    const QRect letter = view->GetHotSpot(GLWidget::LetterButton0);
    ASSERT_FALSE(letter.isEmpty()) << "the frame laid out no letter buttons";
    Tovo::Test::Hover(view.get(), letter.center());
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    // Every cursor picture is in the resources.
    for (const char* name : {"main", "mouseboth", "mouseleft", "mouseright", "mousebothblue", "mouseleftblue",
                             "mouserightblue", "mousebothred", "mouseleftred", "mouserightred", "mousebothyellow",
                             "mouseleftyellow", "mouserightyellow"})
        EXPECT_FALSE(QPixmap(QString(":/resources/cursors/%1.png").arg(name)).isNull()) << name;
    QPixmap(":/resources/cursors/mouseleftred.png").scaled(128, 128).save(QDir::current().filePath("GLWidgetCursor.png"));
}

// ---- Handles of picture planes and of the cut shape; the bracket keys ----

/// The front view with the zoom that shows 10 mm as about 100 pixels.
void FrontViewAtTenPixelsPerMillimetre(GLWidget& view, const std::function<QPoint(const Point&)>& pixelOf)
{
    view.SetFixedView(0, false);
    const QPoint a = pixelOf(Point(0, 0, 0));
    const QPoint b = pixelOf(Point(10, 0, 0));
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    ASSERT_GT(length, 0.0);
    GLWidget::CameraState camera = view.GetCameraState();
    camera.zoom *= static_cast<float>(100.0 / length);
    view.SetCameraState(camera);
}

TEST_F(GLWidgetEditingTest, PicturePlaneArrowIsHoveredGrabbedAndDraggedAsOneUndoStep)
{
    const auto pixelOf = [this](const Point& p) { return PixelOf(p); };
    FrontViewAtTenPixelsPerMillimetre(*view, pixelOf);
    scene->SetStudyToolFlag(true);
    scene->GetParameters().xRayPlaneImageIndices[0] = 0;
    Tovo::OpenGL::BigImageWithMatrix& plane = *scene->GetPicturePlane(0);
    plane.GetMoveManipulator().visible = true;
    plane.GetFrameManipulator().SetSize(40.0f, 20.0f);
    const QPoint arrow = PixelOf(Point(14, 0, 0));
    const QPoint edge = PixelOf(Point(-20, 0, 6));
    const GLWidget::CameraState camera = view->GetCameraState();

    Tovo::Test::Hover(view.get(), arrow);
    EXPECT_TRUE(ShowsCursor(*view, "mouseleftred")) << "over the x arrow";
    Tovo::Test::Hover(view.get(), edge);
    EXPECT_TRUE(ShowsCursor(*view, "mouseleft")) << "over the frame's edge";
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    const Point before = plane.GetCenter().Transform(plane.GetMatrix());
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, arrow);
    for (int step = 1; step <= 4; ++step)
        Tovo::Test::Drag(view.get(), arrow + QPoint(10 * step, 7 * step));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, arrow + QPoint(40, 28));
    // The plane went along x only, as far as the cursor went across (about 4 mm).
    const Point after = plane.GetCenter().Transform(plane.GetMatrix());
    EXPECT_NEAR(std::fabs(after.x - before.x), 4.0f, 0.3f);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.z, before.z);
    EXPECT_NEAR(PixelOf(after).x() - PixelOf(before).x(), 40, 3);
    EXPECT_EQ(view->GetCameraState().rotation.m[0], camera.rotation.m[0]);
    EXPECT_EQ(view->GetCameraState().pan, camera.pan);
    HistoryManager* history = HistoryManager::GetInstance();
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_EQ(plane.GetCenter().Transform(plane.GetMatrix()), before);
    EXPECT_FALSE(history->CanUndo()) << "the drag was one step";
    // Without the scene's editing tools the press turns the camera instead.
    scene->SetStudyToolFlag(false);
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, arrow);
    Tovo::Test::Drag(view.get(), arrow + QPoint(30, 0));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, arrow + QPoint(30, 0));
    EXPECT_EQ(plane.GetCenter().Transform(plane.GetMatrix()), before);
}

TEST_F(GLWidgetEditingTest, RegionNoteLabelIsHoveredAndDraggedByItsAnchorAsOneUndoStep)
{
    // A note anchored at the middle of the view; its label lies just above and right of it.
    auto* note = new Tovo::Notes::RegionNote(scene);
    note->SetTitle(L"Note");
    note->SetStoredText(L"Text");
    note->SetStoredVisible(true);
    note->SetStoredPosition(Point(0.0f, 0.0f, 0.0f));
    scene->GetRegionNotes()[0] = note;
    scene->SetNotesTabActive(true);
    view->updateGL();
    const QPoint anchor(view->width() / 2, view->height() / 2);

    Tovo::Test::Hover(view.get(), anchor + QPoint(4, -4));
    EXPECT_TRUE(ShowsCursor(*view, "mouseleft")) << "over the label";
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, anchor);
    for (int step = 1; step <= 4; ++step)
        Tovo::Test::Drag(view.get(), anchor + QPoint(10 * step, -5 * step));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, anchor + QPoint(40, -20));
    // The anchor went as far as the cursor, in the view's normalised coordinates (y up).
    const Point moved = note->GetPosition();
    EXPECT_NEAR(moved.x, 40.0f / (view->width() / 2.0f), 0.01f);
    EXPECT_NEAR(moved.y, 20.0f / (view->height() / 2.0f), 0.01f);
    HistoryManager* history = HistoryManager::GetInstance();
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_EQ(note->GetPosition(), Point(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(history->CanUndo()) << "the drag was one step";
}

TEST_F(GLWidgetEditingTest, CutShapeCornerFollowsTheCursorAndRingsColourTheCursor)
{
    const auto pixelOf = [this](const Point& p) { return PixelOf(p); };
    FrontViewAtTenPixelsPerMillimetre(*view, pixelOf);
    scene->GetParameters().pickMode = 1;
    // A square facing the front view, 30 deep.
    scene->GetParameters().cutPolylinePoints = {Point(-10, 0, -10), Point(10, 0, -10), Point(10, 0, 10),
                                                Point(-10, 0, 10)};
    scene->GetParameters().cutDirection = Point(0, 30, 0);
    view->updateGL();

    const QPoint corner = PixelOf(Point(10, 0, -10));
    Tovo::Test::Hover(view.get(), corner);
    EXPECT_TRUE(ShowsCursor(*view, "mouseboth")) << "over a corner";
    // The ring about y faces the view: a point of it half-way between two chord ends.
    const double a = 45.0 * 3.1415 / 180.0;
    const QPoint ring = PixelOf(Point(static_cast<float>(5 * std::sin(a)), 0, static_cast<float>(5 * std::cos(a))));
    Tovo::Test::Hover(view.get(), ring);
    EXPECT_TRUE(ShowsCursor(*view, "mousebothblue")) << "over the ring about y";
    Tovo::Test::Hover(view.get(), PixelOf(Point(-5, 0, -6)));
    EXPECT_TRUE(ShowsCursor(*view, "main")) << "over nothing";
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    const std::vector<Point> before = scene->GetParameters().cutPolylinePoints;
    const GLWidget::CameraState camera = view->GetCameraState();
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, corner);
    for (int step = 1; step <= 3; ++step)
        Tovo::Test::Drag(view.get(), corner + QPoint(10 * step, -10 * step));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, corner + QPoint(30, -30));
    EXPECT_FALSE(scene->IsCutPolylineGrabbed());
    // The corner stayed on the corners' plane (y = 0) under the cursor.
    const Point moved = scene->GetParameters().cutPolylinePoints[1];
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
    const QPoint at = PixelOf(moved);
    EXPECT_NEAR(at.x(), corner.x() + 30, 1);
    EXPECT_NEAR(at.y(), corner.y() - 30, 1);
    EXPECT_EQ(scene->GetParameters().cutPolylinePoints[0], before[0]);
    EXPECT_EQ(view->GetCameraState().pan, camera.pan);
    HistoryManager* history = HistoryManager::GetInstance();
    history->Undo();
    EXPECT_EQ(scene->GetParameters().cutPolylinePoints, before);
    EXPECT_FALSE(history->CanUndo()) << "the drag was one step";
}

TEST_F(GLWidgetEditingTest, ArrowKeysTurnTheSelectedBracketOneUndoStepEach)
{
    auto* tooth = new Tovo::Brackets::BracketTooth(scene, 2);
    scene->GetBracketTeeth()[2] = tooth;
    scene->GetParameters().selectedBracketTooth = 2;
    scene->SetKindOfTools(1);
    tooth->SetRefineOn(true);
    HistoryManager* history = HistoryManager::GetInstance();
    history->ClearHistory();
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Right})
        QTest::keyClick(view.get(), key);
    EXPECT_EQ(tooth->GetRefineAngleUpDown(), 1.0f);
    EXPECT_EQ(tooth->GetRefineAngleLeftRight(), 1.0f);
    tooth->SetRefineOn(false);
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_EQ(tooth->GetAngulation(), 1.0f);
    int steps = 0;
    for (; history->CanUndo(); ++steps)
        history->Undo();
    EXPECT_EQ(steps, 7) << "one step per key";
    EXPECT_EQ(tooth->GetRefineAngleUpDown(), 0.0f);
    EXPECT_EQ(tooth->GetRefineAngleLeftRight(), 0.0f);
    EXPECT_EQ(tooth->GetAngulation(), 0.0f);
}

/// Turns the camera to look along the scene's z axis.
void LookAlongZ(GLWidget& view)
{
    GLWidget::CameraState camera = view.GetCameraState();
    for (int fixed = 0; fixed < 6; ++fixed) {
        const Matrix rotation = GLWidget::FixedViewRotation(fixed, 0.0f);
        if (std::fabs(Point(0, 0, 1).Transform(rotation).z) > 0.99f) {
            camera.rotation = rotation;
            break;
        }
    }
    camera.pan = Point();
    view.SetCameraState(camera);
}

TEST_F(GLWidgetEditingTest, BracketHandleIsGrabbedAndDraggedAsOneUndoStep)
{
    const auto pixelOf = [this](const Point& p) { return PixelOf(p); };
    FrontViewAtTenPixelsPerMillimetre(*view, pixelOf);
    Tovo::Geometry::GeometryObject* crown = scene->AddGeometryObject(11 * 256, L"Tooth 11");
    ASSERT_NE(crown, nullptr);
    Tovo::Test::MakeCrown(crown);
    auto* tooth = new Tovo::Brackets::BracketTooth(scene, 0);
    scene->GetBracketTeeth()[0] = tooth;
    Tovo::Test::PlaceCrownBracket(*tooth, crown);
    scene->GetParameters().currentToothIndex = 0;
    // The arches tab with the brackets shown while editing orthodontically.
    scene->SetArchesTabShown(true);
    scene->SetShowBrackets(true);
    scene->SetOrthodonticEditing(true);
    HistoryManager::GetInstance()->ClearHistory();
    const Tovo::Brackets::BracketSettings& settings = tooth->GetSettings();
    const float start = settings.contourPosition;
    const Point f0 = settings.GetBracketFramePoint(0);
    const Vector incisal = f0 - settings.GetBracketFramePoint(2);
    // The Y handle's incisal half, above the crown; dragged 1 mm further along it.
    const QPoint grab = PixelOf(f0 + incisal * 0.6f);
    const QPoint end = PixelOf(f0 + incisal * 0.7f);
    const GLWidget::CameraState camera = view->GetCameraState();
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, grab);
    EXPECT_EQ(scene->GetDragKind(), 7);
    for (int step = 1; step <= 4; ++step)
        Tovo::Test::Drag(view.get(), grab + (end - grab) * step / 4);
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, end);
    EXPECT_NEAR(settings.contourPosition - start, 1.0f, 0.15f);
    // Placed again at its new position.
    Tovo::Test::ExpectPointNear(settings.GetBracketFramePoint(0),
                                Tovo::Test::CrownBracketPoint(settings.contourPosition, settings.mesioDistalRatio));
    EXPECT_EQ(view->GetCameraState().pan, camera.pan);
    HistoryManager* history = HistoryManager::GetInstance();
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_EQ(settings.contourPosition, start);
    EXPECT_EQ(settings.GetBracketFramePoint(0), f0);
    EXPECT_FALSE(history->CanUndo()) << "the drag was one step";
}

TEST_F(GLWidgetEditingTest, RightPressWithPointPickingGivesTheDrillGuidePlanePointUnderIt)
{
    LookAlongZ(*view);
    scene->UseDrillGuideTab(true);
    scene->GetParameters().pickMode = 27;
    const std::vector<Point> plane{Point(-20, -20, 5), Point(20, -20, 7), Point(-20, 20, 6)};
    scene->GetParameters().drillGuideRegion.points = plane;
    HistoryManager::GetInstance()->ClearHistory();
    qRegisterMetaType<Point>();
    QSignalSpy picked(view.get(), &GLWidget::AdditionalPointPicked);
    const QPoint pixel = PixelOf(Point(3, 4, 6));
    RightPress(pixel);
    ASSERT_EQ(picked.count(), 1);
    const Point point = qvariant_cast<Point>(picked.at(0).at(1));
    // On the region's plane, with its shift onto the working plane (1 mm below) under the pixel.
    const Vector normal = Tovo::Math::Normalized((plane[2] - plane[0]).Cross(plane[1] - plane[0]));
    EXPECT_NEAR(normal.Dot(point - plane[0]), 0.0f, 1e-3f);
    EXPECT_LE((PixelOf(point + normal * -1.0f) - pixel).manhattanLength(), 1);

    // Without point picking the press gives no view point.
    scene->GetParameters().pickMode = 0;
    RightPress(pixel);
    EXPECT_EQ(picked.count(), 1);
}

TEST_F(GLWidgetEditingTest, RightPressInToothPointModeAddsAReferencePointOnTheMesh)
{
    LookAlongZ(*view);
    ASSERT_NE(AddCurrentBox(), nullptr);
    auto* tooth = new Tovo::Brackets::BracketTooth(scene, 0);
    scene->GetBracketTeeth()[0] = tooth;
    scene->GetParameters().selectedBracketTooth = 0;
    scene->SetKindOfTools(1);
    const Matrix identity;
    RightPress(PixelOf(Point(2, 3, 0)));
    EXPECT_EQ(tooth->GetReferencePoint(0, identity), Point()) << "tooth-point placing is off";

    scene->SwitchToothPointPicking(true);
    RightPress(PixelOf(Point(2, 3, 0)));
    const Point placed = tooth->GetReferencePoint(0, identity);
    EXPECT_NEAR(placed.x, 2.0f, 0.5f);
    EXPECT_NEAR(placed.y, 3.0f, 0.5f);
    EXPECT_NEAR(std::fabs(placed.z), 10.0f, 1e-3f) << "on the box's face towards the viewer";
}

TEST_F(GLWidgetEditingTest, RightClickOnASegmentedToothMakesItTheCurrentItem)
{
    LookAlongZ(*view);
    // Tooth 11 (kind 11) left of the centre, the maxilla's model mesh (kind 0) right of it.
    Tovo::Geometry::GeometryObject* tooth = scene->AddGeometryObject(11 * 256, L"11");
    Tovo::Geometry::GeometryObject* model = scene->AddGeometryObject(0, L"Maxilla");
    ASSERT_TRUE(tooth && model);
    ASSERT_TRUE(tooth->CreateBox(Point(-30, -5, -5), Vector(Point(10, 0, 0)), Vector(Point(0, 10, 0)),
                                 Vector(Point(0, 0, 10))));
    ASSERT_TRUE(model->CreateBox(Point(20, -5, -5), Vector(Point(10, 0, 0)), Vector(Point(0, 10, 0)),
                                 Vector(Point(0, 0, 10))));
    tooth->UpdateBoundingBox();
    model->UpdateBoundingBox();
    HistoryManager::GetInstance()->ClearHistory();
    const auto isCurrent = [&](int id) {
        return scene->GetParameters().currentItemIsObject && scene->GetParameters().currentObjectId == id;
    };
    const struct {
        int stage;
        Point at;
        bool selects;
    } cases[] = {{3, Point(-25, 0, 0), false}, {5, Point(25, 0, 0), false}, {5, Point(-25, 0, 0), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " at x " << c.at.x);
        scene->GetParameters().segmentationStage = c.stage;
        RightPress(PixelOf(c.at));
        EXPECT_EQ(isCurrent(11 * 256), c.selects);
        EXPECT_EQ(HistoryManager::GetInstance()->CanUndo(), c.selects);
    }
    // The choice is one undo step.
    HistoryManager::GetInstance()->Undo();
    EXPECT_FALSE(isCurrent(11 * 256));
}

// ---- The set-up's arch handles: tooth spheres and contact labels ----

/// Box teeth on a procedural jaw, measured 7 mm wide on the jaw's arch curve and copied from it
/// into the set-up, seen from above at 6 pixels per millimetre with the arches shown: by default
/// 11 to 14 and 21 on the maxilla.
class GLWidgetArchHandlesTest : public GLWidgetEditingTest
{
protected:
    static constexpr float Width = 7.0f;

    void SetUp() override
    {
        GLWidgetEditingTest::SetUp();
        BuildJaw(true);
    }

    /// The jaw's model, its box teeth and arch curve (the upper one: 11 to 14 and 21; the lower
    /// one: 31 to 34 and 41), its teeth copied into the set-up and the view from above.
    void BuildJaw(bool upper)
    {
        const int model = upper ? 0 : 0x10000;
        BuildProceduralJaw(*scene->AddGeometryObject(model, upper ? L"Maxilla" : L"Mandible"),
                           Tovo::Test::ThreeCrownMaxilla());
        first = upper ? 0 : 16;
        other = upper ? 8 : 24;
        curve = upper ? scene->GetUpperArchCurve() : scene->GetLowerArchCurve();
        teeth = {first, first + 1, first + 2, first + 3, other};
        for (const int index : teeth)
            meshes[index] = Tovo::Test::AddBoxTooth(*scene, index, IdOf(index), Width);
        if (upper) {
            Tovo::Test::MeasureUpperTeethOnCurve(*scene, Width, model);
        } else {
            curve->GetPoints() = {Point(-25, -5, 0), Point(-18, 18, 0), Point(0, 28, 0), Point(18, 18, 0),
                                  Point(25, -5, 0)};
            for (int index = first; index < first + 4; ++index)
                MeasureWidth(index, model);
        }
        MeasureWidth(other, model);
        scene->SetSetupFromArch();
        scene->SetShowArches(true);
        view->SetFixedView(TopView, false);
        const QPoint a = PixelOf(Point(0, 0, 0));
        const QPoint b = PixelOf(Point(10, 0, 0));
        GLWidget::CameraState camera = view->GetCameraState();
        camera.zoom *= static_cast<float>(60.0 / std::hypot(b.x() - a.x(), b.y() - a.y()));
        view->SetCameraState(camera);
        HistoryManager::GetInstance()->ClearHistory();
    }

    /// Tooth index measured Width wide on the model.
    void MeasureWidth(int index, int model)
    {
        Tovo::Measurements::Measurement* measurement = scene->GetToothMeasurement(index);
        measurement->SetPoint(0, Tovo::Math::GeometryObjectPoint(Point(0, 0, 0), model, 0));
        measurement->SetPoint(1, Tovo::Math::GeometryObjectPoint(Point(Width, 0, 0), model, 0));
    }

    /// The mesh id of tooth index: its tooth number x 256, lower teeth among the mandible's ids.
    static int IdOf(int index)
    {
        const int number = 10 * (index / 8 + 1) + index % 8 + 1;
        return (index < 16 ? number : 0x100 + number) * 256;
    }

    /// The normalised view point of a widget pixel, as the view takes a cursor.
    std::pair<float, float> Normalised(const QPoint& pixel) const
    {
        const int w2 = view->width() / 2, h2 = view->height() / 2;
        return {static_cast<float>(pixel.x() - w2) / w2, static_cast<float>(h2 - pixel.y()) / h2};
    }

    /// The world point a tooth's mesh puts at its own point p.
    Point OnTooth(int index, const Point& p) const { return p.Transform(meshes.at(index)->GetWorldMatrix()); }

    /// The pixel of the sphere of a tooth: the middle of its measurement points 2 and 3.
    QPoint SphereOf(int index) const { return PixelOf(OnTooth(index, Point(0, 0, 0))); }

    /// A left press at from, moves through path and the release at its end.
    void DragThrough(const QPoint& from, const std::vector<QPoint>& path)
    {
        QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, from);
        for (const QPoint& p : path)
            Tovo::Test::Drag(view.get(), p);
        QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, path.back());
    }

    /// The reference's gap and layout after the cursor went from press through path dragging
    /// tooth index, from the curve as it was before.
    QJsonObject ReferenceDrag(int index, const QPoint& press, const std::vector<QPoint>& path,
                              const std::map<int, float>& gaps) const
    {
        QJsonArray points, pixels{QJsonArray{press.x(), press.y()}};
        for (const Point& p : curve->GetPoints())
            points.append(QJsonArray{p.x, p.y, p.z});
        for (const QPoint& p : path)
            pixels.append(QJsonArray{p.x(), p.y()});
        QJsonObject widths, spacing;
        for (const int tooth : teeth) {
            widths[QString::number(tooth)] = Width;
            spacing[QString::number(tooth)] = QJsonArray{0.0, gaps.count(tooth) ? gaps.at(tooth) : 0.0, 0.0};
        }
        Matrix m;
        view->GetViewMatrix(m, true, true, true);
        const auto values = [](const Matrix& matrix) {
            QJsonArray entries;
            for (const double v : matrix.m)
                entries.append(v);
            return entries;
        };
        const QJsonObject request{{"points", points},     {"startA", curve->GetStartTooth(0)},
                                  {"startB", curve->GetStartTooth(1)},
                                  {"widths", widths},     {"spacing", spacing},
                                  {"tooth", index},       {"view", values(m)},
                                  {"jaw", values(jaw)},   {"size", QJsonArray{view->width(), view->height()}},
                                  {"path", pixels}};
        const QJsonArray answers = Tovo::Test::RunPythonReference(
            Tovo::Test::SourceDir() + QStringLiteral("/tests/components/arch_handle_drag.py"), QJsonArray{request});
        return answers.isEmpty() ? QJsonObject() : answers[0].toObject();
    }

    /// The cursor's pixels taking tooth index's middle 3 mm farther from inner's middle, as the
    /// teeth are seen, in four moves.
    std::vector<QPoint> AwayFrom(int inner, int index) const
    {
        const Point from = OnTooth(index, Point(0, 0, 0));
        const Vector way = Tovo::Math::Normalized(from - OnTooth(inner, Point(0, 0, 0)));
        std::vector<QPoint> path;
        for (int step = 1; step <= 4; ++step)
            path.push_back(PixelOf(from + way * (0.75f * static_cast<float>(step))));
        return path;
    }

    /// Tooth index's handle dragged from press through path: its gap and the teeth as the
    /// reference has them, the gap about the 3 mm the cursor went.
    void DragAsTheReference(int index, const QPoint& press, const std::vector<QPoint>& path, float within)
    {
        const QJsonObject expected = ReferenceDrag(index, press, path, {});
        const std::map<int, Point> middles = ToothMiddles();
        DragThrough(press, path);
        EXPECT_NEAR(curve->GetToothAdjustment(index), expected["gap"].toDouble(), 1e-3);
        EXPECT_NEAR(curve->GetToothAdjustment(index), 3.0, within) << "about as far as the cursor went";
        ExpectTeethFollowTheLayout(middles, expected);
    }

    /// Undone in one step, the drag leaves no gap before tooth index and every tooth's matrix as
    /// before.
    void ExpectOneStepUndone(int index, const std::map<int, std::array<double, 16>>& before)
    {
        HistoryManager* history = HistoryManager::GetInstance();
        ASSERT_TRUE(history->CanUndo());
        history->Undo();
        EXPECT_EQ(curve->GetToothAdjustment(index), 0.0f);
        EXPECT_EQ(ToothMatrices(), before);
        EXPECT_FALSE(history->CanUndo()) << "the drag was one step";
    }

    /// The view drawn and read back (Mesa keeps the back buffer as it was drawn when it swaps).
    QImage Drawn()
    {
        view->updateGL();
        view->makeCurrent();
        glReadBuffer(GL_BACK);
        return view->grabFrameBuffer(false);
    }

    /// The middle of every tooth's sides (world), by tooth index.
    std::map<int, Point> ToothMiddles() const
    {
        std::map<int, Point> middles;
        for (const int index : teeth)
            middles[index] = Point((Vector(OnTooth(index, Point(-Width / 2, 0, 0))) +
                                    Vector(OnTooth(index, Point(Width / 2, 0, 0)))) *
                                   0.5f);
        return middles;
    }

    /// Each tooth's middle went as far as the middle of its boundaries from the reference's
    /// layout before to the one after.
    void ExpectTeethFollowTheLayout(const std::map<int, Point>& middlesBefore, const QJsonObject& reference) const
    {
        const auto middle = [this](const QJsonObject& layout, int index) {
            const QJsonArray pair = layout[QString::number(index)].toArray();
            const auto point = [&](int k) {
                const QJsonArray p = pair[k].toArray();
                return Vector(Point(static_cast<float>(p[0].toDouble()), static_cast<float>(p[1].toDouble()),
                                    static_cast<float>(p[2].toDouble())));
            };
            return pair.size() == 2 ? Vector(Point((point(0) + point(1)) * 0.5f).Transform(jaw)) : Vector();
        };
        const std::map<int, Point> middlesAfter = ToothMiddles();
        for (const int index : teeth) {
            SCOPED_TRACE(index);
            const Vector expected = middle(reference["after"].toObject(), index) -
                                    middle(reference["before"].toObject(), index);
            Tovo::Test::ExpectPointNear(Vector(middlesAfter.at(index) - middlesBefore.at(index)), expected, 5e-3f);
        }
    }

    /// The entries of every tooth's own matrix, by tooth index.
    std::map<int, std::array<double, 16>> ToothMatrices() const
    {
        std::map<int, std::array<double, 16>> matrices;
        for (const auto& [index, mesh] : meshes) {
            const Matrix& m = mesh->GetParameters()->objectMatrix;
            std::copy(std::begin(m.m), std::end(m.m), matrices[index].begin());
        }
        return matrices;
    }

    // The fixed view that looks down the z axis.
    static constexpr int TopView = 4;
    std::map<int, Tovo::Geometry::GeometryObject*> meshes;
    /// The first tooth index of each side of the jaw, the jaw's teeth and its arch curve.
    int first = 0, other = 8;
    std::vector<int> teeth;
    Tovo::Arches::ArchCurve* curve = nullptr;
    /// Where the jaw's arches are drawn, as the test placed the jaw.
    Matrix jaw;
};

TEST_F(GLWidgetArchHandlesTest, HitTestFindsContactLabelsAndToothSpheresOnlyWhileTheArchesShow)
{
    ASSERT_FALSE(scene->GetParameters().virtualSetup.contactIndex.empty());
    const auto [firstContact, contactIndex] = *scene->GetParameters().virtualSetup.contactIndex.begin();
    const Point label = scene->GetParameters().virtualSetup.contacts[static_cast<size_t>(contactIndex)].point;
    Matrix m;
    view->GetViewMatrix(m, true, true, true);
    struct Case {
        const char* what;
        bool shown;
        QPoint pixel;
        std::pair<int, int> expected;
    } cases[] = {
        {"arches hidden, over a sphere", false, SphereOf(1), {-1, 0}},
        {"a contact's label", true, PixelOf(label), {firstContact.first, 1}},
        {"tooth 12's sphere", true, SphereOf(1), {IdOf(1), 2}},
        {"tooth 14's sphere", true, SphereOf(3), {IdOf(3), 2}},
        {"an empty place", true, PixelOf(Point(0, -30, 0)), {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->SetShowArches(c.shown);
        const auto [x, y] = Normalised(c.pixel);
        EXPECT_EQ(scene->HitTestArchHandle(x, y, m), c.expected);
    }
    // The view grabs a sphere as the scene's handle and leaves the camera; hovering shows it.
    scene->SetShowArches(true);
    Tovo::Test::Hover(view.get(), SphereOf(1));
    EXPECT_TRUE(ShowsCursor(*view, "mouseleft"));
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, SphereOf(1));
    EXPECT_EQ(scene->GetDragKind(), 22);
    EXPECT_EQ(scene->GetDragIndex(), IdOf(1));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, SphereOf(1));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "a press without a move changes nothing";
}

TEST_F(GLWidgetArchHandlesTest, DraggedSphereOpensTheGapBeforeItsToothAsNumpyDoesInOneUndoStep)
{
    const std::map<int, std::array<double, 16>> before = ToothMatrices();
    // Tooth 12 away from 11.
    DragAsTheReference(1, SphereOf(1), AwayFrom(0, 1), 0.3f);
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(ToothMatrices()[0][k], before.at(0)[k], 1e-9) << "11 before the gap stays";
    const QString folder = Tovo::Test::ScreenshotFolder("tests/components/GLWidgetArchHandles-screenshots");
    EXPECT_TRUE(Drawn().save(folder + QStringLiteral("/ToothSphereDragged.png")));

    ExpectOneStepUndone(1, before);
}

TEST_F(GLWidgetArchHandlesTest, DraggedGapsStayWithinZeroAndTenMillimetres)
{
    curve->SetToothAdjustment(2, 3.0f, nullptr);
    scene->SetSetupFromArch();
    HistoryManager::GetInstance()->ClearHistory();
    const Point middle = OnTooth(2, Point(0, 0, 0));
    const Vector way = Tovo::Math::Normalized(middle - OnTooth(1, Point(0, 0, 0)));
    struct Case {
        const char* what;
        float distance;
        float gap;
    } cases[] = {{"15 mm out from 3", 15.0f, 10.0f}, {"5 mm in from 3", -5.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint press = SphereOf(2);
        std::vector<QPoint> path;
        for (int step = 1; step <= 5; ++step)
            path.push_back(PixelOf(middle + way * (c.distance * static_cast<float>(step) / 5.0f)));
        const QJsonObject expected = ReferenceDrag(2, press, path, {{2, 3.0f}});
        const std::map<int, Point> middles = ToothMiddles();
        DragThrough(press, path);
        EXPECT_EQ(curve->GetToothAdjustment(2), c.gap);
        EXPECT_EQ(expected["gap"].toDouble(), c.gap);
        ExpectTeethFollowTheLayout(middles, expected);
        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(curve->GetToothAdjustment(2), 3.0f);
    }
}

TEST_F(GLWidgetArchHandlesTest, DraggedContactLabelOpensTheGapBetweenItsTeeth)
{
    // A contact's gap is the space before its tooth farther from the middle line; at the middle
    // line, before the tooth of quadrant 2.
    struct Case {
        const char* what;
        int first, second, outer, inner;
    } cases[] = {{"12 and 13", 1, 2, 2, 1}, {"21 and 11 at the middle", 8, 0, 8, 0}};
    const Tovo::Geometry::VirtualSetup& setup = scene->GetParameters().virtualSetup;
    // With the contour tab showing, the press also chooses the contact for stripping.
    scene->SetContourTabActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto contact = setup.contactIndex.find({IdOf(c.first), IdOf(c.second)});
        ASSERT_NE(contact, setup.contactIndex.end());
        const Point label = setup.contacts[static_cast<size_t>(contact->second)].point;
        const QPoint press = PixelOf(label);
        const Vector way = Tovo::Math::Normalized(OnTooth(c.outer, Point(0, 0, 0)) - OnTooth(c.inner, Point(0, 0, 0)));
        std::vector<QPoint> path;
        for (int step = 1; step <= 4; ++step)
            path.push_back(PixelOf(label + way * (0.5f * static_cast<float>(step))));
        const QJsonObject expected = ReferenceDrag(c.outer, press, path, {});
        const std::map<int, std::array<double, 16>> before = ToothMatrices();
        const std::map<int, Point> middles = ToothMiddles();
        QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, press);
        EXPECT_EQ(scene->GetDragKind(), 21);
        EXPECT_EQ(setup.chosenContact, IdOf(c.first)) << "the press chooses the contact too";
        for (const QPoint& p : path)
            Tovo::Test::Drag(view.get(), p);
        QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, path.back());
        EXPECT_NEAR(curve->GetToothAdjustment(c.outer), expected["gap"].toDouble(), 1e-3);
        EXPECT_NEAR(curve->GetToothAdjustment(c.outer), 2.0, 0.3);
        ExpectTeethFollowTheLayout(middles, expected);
        // The contacts were measured again: the two teeth now stand about 2 mm apart.
        EXPECT_NEAR(setup.GetContactDistance(IdOf(c.first)), 2.0f, 0.3f);
        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(ToothMatrices(), before);
        EXPECT_EQ(curve->GetToothAdjustment(c.outer), 0.0f);
    }
}

/// Teeth 31 to 34 and 41 on a procedural mandible, shown registered: turned by a quarter turn
/// about the z axis (three points of no mesh, taken as stored, around the origin onto the same
/// points turned), so that its arches are drawn turned as well.
class GLWidgetLowerArchHandlesTest : public GLWidgetArchHandlesTest
{
protected:
    void SetUp() override
    {
        GLWidgetEditingTest::SetUp();
        Tovo::Geometry::GeometryParameters& parameters = scene->GetParameters();
        for (const Point& p : {Point(6, 0, 0), Point(-3, 4, 0), Point(-3, -4, 0)}) {
            parameters.comparisonPoints.emplace_back(p, -1);
            parameters.basePoints.emplace_back(Point(-p.y, p.x, p.z));
        }
        view->SetUseSetUpTransform(true);
        // The teeth are read where this view shows them, the preview's registration included
        // (the view hands the flag to the scene only while it paints or handles the mouse).
        scene->SetSuperimpositionShown(true);
        BuildJaw(false);
        // x -> y, y -> -x (column-major).
        jaw.m[0] = 0.0;
        jaw.m[1] = 1.0;
        jaw.m[4] = -1.0;
        jaw.m[5] = 0.0;
    }

    /// The middle of the blue pixels within 20 pixels of near: where a sphere is drawn.
    static QPoint BlueMiddle(const QImage& image, const QPoint& near)
    {
        long sumX = 0, sumY = 0, count = 0;
        for (int y = std::max(0, near.y() - 20); y < std::min(image.height(), near.y() + 21); ++y)
            for (int x = std::max(0, near.x() - 20); x < std::min(image.width(), near.x() + 21); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.blue() > c.red() + 60 && c.blue() > c.green() + 60) {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
            }
        return count ? QPoint(static_cast<int>(sumX / count), static_cast<int>(sumY / count)) : QPoint(-1, -1);
    }
};

TEST_F(GLWidgetLowerArchHandlesTest, SphereOnARegisteredMandibleIsGrabbedAndDraggedWhereItIsDrawn)
{
    const std::map<int, std::array<double, 16>> before = ToothMatrices();
    // Tooth 32's sphere as drawn.
    const QString folder = Tovo::Test::ScreenshotFolder("tests/components/GLWidgetArchHandles-screenshots");
    const QImage shown = Drawn();
    EXPECT_TRUE(shown.save(folder + QStringLiteral("/LowerToothSpheres.png")));
    const QPoint drawn = BlueMiddle(shown, SphereOf(17));
    ASSERT_GE(drawn.x(), 0) << "the sphere is drawn";
    EXPECT_LE((drawn - SphereOf(17)).manhattanLength(), 3);
    Matrix m;
    view->GetViewMatrix(m, true, true, true);
    const auto [x, y] = Normalised(drawn);
    EXPECT_EQ(scene->HitTestArchHandle(x, y, m), std::make_pair(IdOf(17), 2));
    // 32 away from 31 as the teeth are seen; the cursor goes straight where the arch bends.
    DragAsTheReference(17, drawn, AwayFrom(16, 17), 0.5f);
    EXPECT_TRUE(Drawn().save(folder + QStringLiteral("/LowerToothSphereDragged.png")));

    ExpectOneStepUndone(17, before);
}

TEST_F(GLWidgetArchHandlesTest, FirstDrawOfAnEmptyCurveBuildsItFromTheMeasuredTeeth)
{
    // Teeth 21 to 23 measured as well: both sides have three or more.
    for (int index = 8; index < 11; ++index) {
        Tovo::Measurements::Measurement* measurement = scene->GetToothMeasurement(index);
        const float x = 6.0f * static_cast<float>(index - 7);
        measurement->SetPoint(0, Tovo::Math::GeometryObjectPoint(Point(x, 20, 0), 0, 0));
        measurement->SetPoint(1, Tovo::Math::GeometryObjectPoint(Point(x + Width, 20, 0), 0, 0));
    }
    curve->GetPoints().clear();
    view->updateGL();
    EXPECT_EQ(curve->GetPoints().size(), 5u);
}

TEST_F(GLWidgetArchHandlesTest, OnACompleteThreeDArchTheSphereDragMovesItsOffset)
{
    Tovo::Arches::FiorelliArch& arch = scene->GetFiorelliArch();
    Tovo::Test::MakeCompleteFiorelliArch(arch);
    scene->SetSetupFrom3DArch();
    HistoryManager::GetInstance()->ClearHistory();
    const std::map<int, std::array<double, 16>> before = ToothMatrices();
    const std::vector<Point> placed = arch.GetPositions()[0];
    // Tooth 12 (pair 1 of quadrant 1) outwards along its place on the 3D arch by 2 mm.
    const Point start = placed[2], end = placed[3];
    const Vector way = Tovo::Math::Normalized(end - start);
    const Point middle = OnTooth(1, Point(0, 0, 0));
    Matrix m;
    view->GetViewMatrix(m, true, true, true);
    {
        const auto [x, y] = Normalised(SphereOf(1));
        EXPECT_EQ(scene->HitTestArchHandle(x, y, m), std::make_pair(IdOf(1), 2));
    }
    std::vector<QPoint> path;
    for (int step = 1; step <= 4; ++step)
        path.push_back(PixelOf(middle + way * (0.5f * static_cast<float>(step))));
    DragThrough(SphereOf(1), path);
    EXPECT_NEAR(arch.GetToothOffset(12), 2.0f, 0.3f);
    // 12 and the teeth after it moved along the 3D arch by that offset; 11 stayed.
    const float moved = arch.GetPositions()[0][2].Distance(start);
    EXPECT_NEAR(moved, arch.GetToothOffset(12), 0.05f);
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(ToothMatrices()[0][k], before.at(0)[k], 1e-9) << "11 stays";
    for (const int index : {1, 2, 3})
        EXPECT_NEAR(OnTooth(index, Point(0, 0, 0)).Distance(Point(static_cast<float>(before.at(index)[12]),
                                                               static_cast<float>(before.at(index)[13]),
                                                               static_cast<float>(before.at(index)[14]))),
                    moved, 0.1f)
            << index;
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(arch.GetToothOffset(12), 0.0f);
    EXPECT_EQ(ToothMatrices(), before);
}

} // namespace
