// The window's commands on the scene's objects as a whole, in the real window with the sample CT
// open: grouping all objects (drawn objects and the reference brick left out) and ungrouping
// them, locking the 3D-scan objects against movement, and the fusion of the scanned brick onto
// the reference brick with the scanned model following it; and the Objects 3D tab's mesh
// optimisation of the imported jaw, run behind the window's progress dialog.
#include "MainWindow.h"
#include "tests/components/ModalAnswers.h"
#include "tests/components/SampleStudyFixture.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/ProgressDialog.h"
#include "tovo/components/tabwidgets/Objects3DTabWidget.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectParameters.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/Color.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Tovo::Geometry::GeometryObject;
using Tovo::History::HistoryManager;
using Tovo::Math::Point;

// A 4 x 2 x 1 box open at the bottom and at y = 0 (its largest faces look along z), as a scanned
// brick is seen by the scanner.
const std::array<std::array<int, 3>, 8> kOpenBoxFaces = {
    {{4, 5, 7}, {4, 7, 6}, {3, 2, 6}, {3, 6, 7}, {2, 0, 4}, {2, 4, 6}, {1, 3, 7}, {1, 7, 5}}};

// The bits of i pick the corner: bit 0 sets x to 0 or 4, bit 1 sets y to 0 or 2, bit 2 sets z to 0
// or 1. Corner 6 (binary 110) is (0, 2, 1). The triples of kOpenBoxFaces index corners in this
// numbering, so the two must change together.
Point OpenBoxCorner(int i)
{
    return Point((i & 1) ? 4.f : 0.f, (i & 2) ? 2.f : 0.f, (i & 4) ? 1.f : 0.f);
}

// Each case gets its own window with the sample CT open and adds small meshes whose names give
// them their part in the command: "brick" is the reference brick, "Lego" the scanned brick,
// "Model" and "Set-up" the other scans.
class MainWindowObjectCommands : public Tovo::Test::ShellSampleFixture
{
protected:
    // The base set-up comes first because sample is read below. Its fatal failures only return
    // from the base method, hence the check before going on.
    void SetUp() override
    {
        ShellSampleFixture::SetUp();
        if (HasFatalFailure())
            return;
        Tovo::Test::BoxAnswerer boxes;
        window.OpenStudyAtStartup(sample->filePath("ct/s000.dcm").toStdWString());
        ASSERT_NE(window.GetStudy(), nullptr);
        scene = window.GetStudy()->GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
    }

    /// A mesh of the scene: the open box placed by placement, or a small tetrahedron at corner.
    GeometryObject* AddMesh(int id, const wchar_t* name, const Tovo::Math::Matrix* box, const Point& corner = Point())
    {
        // The scene keeps the object; callers hold a plain pointer that ends with its removal from
        // the scene.
        GeometryObject* object = scene->AddGeometryObject(id, name);
        // A fatal assertion needs a function returning void, so this one records the failure and
        // returns null.
        EXPECT_NE(object, nullptr);
        if (!object)
            return nullptr;
        // The box has 8 corners and 8 triangles (four sides of two), the tetrahedron 4 of each.
        const int vertices = box ? 8 : 4;
        object->CreateVertices(vertices);
        object->CreateFaces(box ? 8 : 4);
        for (int i = 0; i < vertices; ++i) {
            const Point tetra[4] = {corner, Point(corner.x + 1, corner.y, corner.z),
                                    Point(corner.x, corner.y + 1, corner.z), Point(corner.x, corner.y, corner.z + 1)};
            // The box's placement goes into the vertices and the object's matrix is left alone, as
            // in a scan that comes with its own coordinates. tetra[i] is read only without a box,
            // when i stays below 4.
            object->GetVertices()[i].position = box ? OpenBoxCorner(i).Transform(*box) : tetra[i];
        }
        const std::array<std::array<int, 3>, 4> tetraFaces = {{{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}}};
        for (int f = 0; f < object->GetFaceCount(); ++f) {
            const std::array<int, 3>& corners = box ? kOpenBoxFaces[static_cast<std::size_t>(f)]
                                                    : tetraFaces[static_cast<std::size_t>(f)];
            object->GetFaces()[f] = Tovo::Geometry::Face(corners[0], corners[1], corners[2]);
        }
        // Has to come last: positions and faces were written directly into the object's arrays.
        object->RecalculateGeometry();
        return object;
    }

    MainWindow window;
    // Not owned: the active geometry of the window's study, valid while that study stays open.
    Tovo::Geometry::Geometry* scene = nullptr;
};

// Three objects stay out of the group for three different reasons: the brick by its name, the
// nerve as a drawn object, the last because it is hidden. The same command groups when the scene
// has no group and ungroups when it has one.
TEST_F(MainWindowObjectCommands, GroupAllLeavesDrawnObjectsAndTheBrickOutAndUngroupsAgain)
{
    GeometryObject* maxilla = AddMesh(0, L"Maxilla", nullptr, Point(0, 0, 0));
    GeometryObject* model = AddMesh(0x20010, L"Model", nullptr, Point(5, 0, 0));
    GeometryObject* brick = AddMesh(0x20011, L"brick", nullptr, Point(10, 0, 0));
    GeometryObject* nerve = AddMesh(0x20012, L"Nerve", nullptr, Point(15, 0, 0));
    GeometryObject* hiddenOne = AddMesh(0x20013, L"Hidden", nullptr, Point(20, 0, 0));
    nerve->SetUserCreated(true);
    hiddenOne->GetParameters()->visible = false;
    scene->OrderObjects();
    // Clearing the history here lets the step counts below cover the command alone.
    HistoryManager::GetInstance()->ClearHistory();

    window.GroupAllObjects();
    ASSERT_EQ(scene->GetGroups().size(), 1u);
    Tovo::Geometry::GeometryGroup* group = scene->GetGroups().front();
    for (GeometryObject* member : {maxilla, model})
        EXPECT_EQ(member->GetGroupId(), group->GetId()) << member->GetObjectId();
    // A group id of -1 means the object is in no group.
    for (GeometryObject* outside : {brick, nerve, hiddenOne})
        EXPECT_EQ(outside->GetGroupId(), -1) << outside->GetObjectId();
    // The ones left out are shown as before.
    EXPECT_TRUE(brick->IsVisible());
    EXPECT_TRUE(nerve->IsVisible());
    EXPECT_FALSE(hiddenOne->IsVisible());
    const Tovo::Math::Color& colour = group->GetParameters()->color;
    EXPECT_EQ(colour.Red255(), 255);
    EXPECT_EQ(colour.Green255(), 69);
    EXPECT_EQ(colour.Blue255(), 0);
    EXPECT_EQ(Tovo::Test::UndoSteps(), 1);

    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(scene->GetGroups().empty());
    EXPECT_EQ(maxilla->GetGroupId(), -1);
    EXPECT_TRUE(brick->IsVisible());
    // The group is looked up in the scene again after the redo; the pointer taken before the undo
    // is not used any more.
    HistoryManager::GetInstance()->Redo();
    ASSERT_EQ(scene->GetGroups().size(), 1u);

    // With a group in the scene the command ungroups everything, one step again.
    window.GroupAllObjects();
    EXPECT_TRUE(scene->GetGroups().empty());
    EXPECT_EQ(maxilla->GetGroupId(), -1);
    EXPECT_EQ(model->GetGroupId(), -1);
    // The redone grouping is one step and the ungrouping the second.
    EXPECT_EQ(Tovo::Test::UndoSteps(), 2);
}

// The lock goes to the object itself when it stands alone and to its group when it has one. The
// maxilla is no scan object and stays free throughout.
TEST_F(MainWindowObjectCommands, LockMovementLocksEveryScanObjectOrItsGroupAndTheSecondUnlocks)
{
    GeometryObject* maxilla = AddMesh(0, L"Maxilla", nullptr, Point(0, 0, 0));
    GeometryObject* brick = AddMesh(0x20010, L"brick", nullptr, Point(5, 0, 0));
    GeometryObject* lego = AddMesh(0x20011, L"Lego", nullptr, Point(10, 0, 0));
    GeometryObject* model = AddMesh(0x20012, L"Model", nullptr, Point(15, 0, 0));
    GeometryObject* setup = AddMesh(0x20013, L"Set-up", nullptr, Point(20, 0, 0));
    scene->OrderObjects();
    // The set-up moves with a group: the group takes the lock.
    for (GeometryObject* other : {maxilla, brick, lego, model})
        other->GetParameters()->visible = false;
    // The group is made from the visible objects, so with the other four hidden it holds the
    // set-up alone.
    Tovo::Geometry::GeometryGroup* group = scene->AddGroup(QStringLiteral("Set-up group"), false, true, true);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(setup->GetGroupId(), group->GetId());
    for (GeometryObject* other : {maxilla, brick, lego, model})
        other->GetParameters()->visible = true;
    // Drops whatever building the scene recorded, so that the first lock counts as step one.
    HistoryManager::GetInstance()->ClearHistory();

    window.LockMovement();
    for (GeometryObject* scanned : {brick, lego, model})
        EXPECT_TRUE(scanned->IsLocked()) << scanned->GetObjectId();
    EXPECT_TRUE(group->IsLocked());
    EXPECT_FALSE(maxilla->IsLocked());
    EXPECT_EQ(Tovo::Test::UndoSteps(), 1);

    window.LockMovement();
    for (GeometryObject* scanned : {brick, lego, model})
        EXPECT_FALSE(scanned->IsLocked()) << scanned->GetObjectId();
    EXPECT_FALSE(group->IsLocked());
    EXPECT_EQ(Tovo::Test::UndoSteps(), 2);
    // One undo takes back the whole unlocking, for single objects and the group alike.
    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(lego->IsLocked());
    EXPECT_TRUE(group->IsLocked());
}

// The reference brick here is only a tetrahedron with a placement: the result is measured in the
// frame of its matrix, not against its shape. Both placements are turned as well as shifted, so a
// fusion that ignored a rotation would fail.
TEST_F(MainWindowObjectCommands, FusionPutsTheScannedBrickOnTheReferenceBrickAndTheModelFollows)
{
    Tovo::Math::Matrix brickPlacement;
    brickPlacement.Translate(10, 20, 30);
    brickPlacement.RotateZ(30);
    Tovo::Math::Matrix scanned;
    scanned.Translate(50, -7, 3);
    scanned.RotateY(40);
    scanned.RotateX(-25);
    GeometryObject* brick = AddMesh(0x20010, L"brick", nullptr, Point(0, 0, 0));
    brick->GetParameters()->objectMatrix = brickPlacement;
    // The scan's placement sits in the vertices, so this object's own matrix starts as identity.
    GeometryObject* lego = AddMesh(0x20011, L"Lego", &scanned);
    GeometryObject* model = AddMesh(0x20012, L"Model", nullptr, Point(3, 3, 3));
    scene->OrderObjects();
    HistoryManager::GetInstance()->ClearHistory();

    window.FusionAndSeparationTriggered();
    // Seen from the reference brick, the scanned box lies with its largest faces across z,
    // centred in x and y, its top at z = 0 and its size kept.
    Tovo::Math::Matrix toBrick = brick->GetMatrix();
    ASSERT_TRUE(toBrick.Invert());
    // Inverse of the brick's matrix times the scanned brick's: a vertex goes into the scene first
    // and from there into the brick's frame.
    Tovo::Math::Matrix legoInBrick = toBrick;
    legoInBrick.Multiply(lego->GetMatrix());
    Tovo::Math::BoundingBox bounds;
    for (int i = 0; i < lego->GetVertexCount(); ++i) {
        const Point placed = lego->GetVertices()[i].position.Transform(legoInBrick);
        // Starting from the first vertex keeps the box to placed points only.
        if (i == 0)
            bounds.Reset(placed);
        else
            bounds.IncludePoint(placed);
    }
    // Minimum and maximum cancel out when the box is centred. The expected box runs from -2 to 2
    // in x, -1 to 1 in y and -1 to 0 in z.
    EXPECT_NEAR(bounds.min.x + bounds.max.x, 0.0f, 1e-3f);
    EXPECT_NEAR(bounds.min.y + bounds.max.y, 0.0f, 1e-3f);
    EXPECT_NEAR(bounds.max.z, 0.0f, 1e-3f);
    EXPECT_NEAR(bounds.max.x - bounds.min.x, 4.0f, 1e-3f);
    EXPECT_NEAR(bounds.max.y - bounds.min.y, 2.0f, 1e-3f);
    EXPECT_NEAR(bounds.max.z - bounds.min.z, 1.0f, 1e-3f);
    // The model takes the scanned brick's placement.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(model->GetMatrix().m[i], lego->GetMatrix().m[i], 1e-9) << i;
    // Two objects moved, yet a single step is recorded.
    EXPECT_EQ(Tovo::Test::UndoSteps(), 1);
    HistoryManager::GetInstance()->Undo();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(lego->GetMatrix().m[i], Tovo::Math::Matrix().m[i], 1e-9) << i;
        EXPECT_NEAR(model->GetMatrix().m[i], Tovo::Math::Matrix().m[i], 1e-9) << i;
    }
    HistoryManager::GetInstance()->ClearHistory();

    // A scanned brick locked against movement keeps everything where it is.
    lego->GetParameters()->locked = true;
    // A placement that differs from the scanned brick's: had the model followed, its x shift of 1
    // would be overwritten.
    Tovo::Math::Matrix moved;
    moved.Translate(1, 2, 3);
    model->GetParameters()->objectMatrix = moved;
    window.FusionAndSeparationTriggered();
    // Element 12 of the matrix is the shift along x.
    EXPECT_NEAR(model->GetMatrix().m[12], 1.0, 1e-9);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // Without a scanned brick the model goes back to the reference brick's frame origin: no placement.
    lego->GetParameters()->locked = false;
    // The lego pointer must not be used after this.
    scene->RemoveObjectById(lego->GetObjectId(), nullptr);
    // The model still carries the shift (1, 2, 3) here, so an identity matrix afterwards shows
    // that the command reset it.
    window.FusionAndSeparationTriggered();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(model->GetMatrix().m[i], Tovo::Math::Matrix().m[i], 1e-9) << i;
}

TEST_F(MainWindowObjectCommands, FusionWithGroupsAsksToUngroupFirstAndMovesNothing)
{
    AddMesh(0x20010, L"brick", nullptr, Point(0, 0, 0));
    Tovo::Math::Matrix scanned;
    scanned.Translate(50, -7, 3);
    GeometryObject* lego = AddMesh(0x20011, L"Lego", &scanned);
    scene->OrderObjects();
    ASSERT_NE(scene->AddGroup(QStringLiteral("Group"), false, true, true), nullptr);
    HistoryManager::GetInstance()->ClearHistory();
    const double before = lego->GetMatrix().m[12];

    // In place before the command, because a modal box would otherwise wait for a click.
    Tovo::Test::BoxAnswerer boxes;
    window.FusionAndSeparationTriggered();
    // Fatal, since front() below needs a non-empty list.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.titles.front(), QStringLiteral("Fusion and separation"));
    EXPECT_EQ(boxes.texts.front(), QStringLiteral("Please ungroup all objects first"));
    EXPECT_EQ(lego->GetMatrix().m[12], before);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

// Goes through real clicks and keys, so the window must be on screen and the list filled before
// the first click.
TEST_F(MainWindowObjectCommands, TheTabsOptimisationReplacesTheJawBehindTheProgressDialogInOneStep)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ImportSampleJaw(window);
    if (HasFatalFailure())
        return;
    auto* tab = window.findChild<Tovo::Components::Objects3DTabWidget*>();
    ASSERT_NE(tab, nullptr);
    tab->show();
    tab->raise();
    auto* list = tab->findChild<Tovo::Components::ListWidget*>("objectsList");
    ASSERT_TRUE(Tovo::Test::WaitUntil([list] { return list->isVisible() && list->count() > 0; }));
    // The last row stands for the scene's last object, the jaw just imported; the assertion below
    // confirms it.
    QListWidgetItem* jawRow = list->item(list->count() - 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(jawRow).center());
    GeometryObject* jaw = scene->GetCurrentGeometryObject();
    ASSERT_NE(jaw, nullptr);
    ASSERT_EQ(jaw, scene->GetObjects().back());
    // Kept as a number because the run replaces the jaw object.
    const int faces = jaw->GetFaceCount();
    HistoryManager::GetInstance()->ClearHistory();

    // Every part kept, triangles shorter than 1 mm merged away; the progress dialog is left to
    // the run, anything else would be closed.
    {
        // The first handler fills in the options dialog; the second deals with what is shown after
        // it. Both must be set before the action is triggered, as the dialog blocks.
        Tovo::Test::ModalAnswers modal({[](QWidget* window) {
                                            auto* edge = window->findChild<QDoubleSpinBox*>("minTriangleEdge");
                                            // Selecting the old value makes the typed text replace
                                            // it.
                                            edge->selectAll();
                                            QTest::keyClicks(edge, QStringLiteral("1.00"));
                                            auto* threshold = window->findChild<QSpinBox*>("faceThreshold");
                                            threshold->selectAll();
                                            QTest::keyClicks(threshold, QStringLiteral("0"));
                                            window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                                        },
                                        [](QWidget* shown) {
                                            auto* dialog = qobject_cast<QDialog*>(shown);
                                            // A progress dialog is a QDialog too, so it has to be
                                            // excluded explicitly.
                                            if (dialog && !qobject_cast<QProgressDialog*>(shown))
                                                dialog->reject();
                                        }});
        tab->findChild<QAction*>("optimization")->trigger();
    }
    // The result is read without waiting, so the run must be over by the end of the block above.
    ASSERT_NE(window.GetProgressDialog(), nullptr);
    EXPECT_EQ(window.GetProgressDialog()->labelText(), QStringLiteral("Optimizing..."));
    EXPECT_FALSE(window.GetProgressDialog()->isVisible());
    GeometryObject* optimised = scene->GetObjects().back();
    ASSERT_NE(optimised, jaw);
    EXPECT_LT(optimised->GetFaceCount(), faces);
    // The lower bound catches a mesh that collapsed: 50000 faces must leave more than 500.
    EXPECT_GT(optimised->GetFaceCount(), faces / 100);
    EXPECT_EQ(list->item(list->count() - 1)->text(), QString::fromStdWString(optimised->GetName()));
    EXPECT_EQ(Tovo::Test::UndoSteps(), 1);
    window.GetAction("Undo")->trigger();
    // Looked up in the scene afresh, and compared by face count rather than by pointer.
    EXPECT_EQ(scene->GetObjects().back()->GetFaceCount(), faces);
}

} // namespace
