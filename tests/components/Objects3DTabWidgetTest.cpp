// The Objects 3D tab as a clinician uses it on the sample study (the CT series of
// scripts/sample_data.py with its jaw scan as the mandible): the jaw selected, hidden and shown,
// renamed, recoloured, made transparent, moved and turned from the list and its boxes, then
// duplicated, mirrored, grouped and the group edited and dissolved, each edit one undo step,
// with the list following the scene after every refresh; uploaded with an implant's scan body.
#include "tests/support/DoubleClick.h"
#include "tests/support/ScreenshotFolder.h"
#include "tovo/components/tabwidgets/Objects3DTabWidget.h"

#include "tests/components/ModalAnswers.h"
#include "tests/components/SampleTabFixture.h"
#include "tests/components/SkinShots.h"
#include "tests/geometry/exporters/ExportersTestSupport.h"
#include "tests/support/RawMeshBox.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/Slider.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/GeometryObjectParameters.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/geometry/exporters/StlxFormat.h"
#include "tovo/geometry/importers/ImportParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/math/Color.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QLabel>
#include <QMatrix4x4>
#include <QVector3D>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

namespace Tovo::Test {
namespace {

using Components::Objects3DTabWidget;
using Geometry::GeometryGroup;
using Geometry::GeometryObject;

QString ShotDir()
{
    return Tovo::Test::ScreenshotFolder("tests/components/Objects3DTab-screenshots");
}

// Sum of the signed tetrahedra a . (b x c) / 6 over the faces, in the mesh's own coordinates.
double SignedVolume(const GeometryObject& mesh)
{
    double sum = 0.0;
    // Each face spans a tetrahedron with the origin, counted positive or negative by its winding;
    // over a closed mesh the parts outside the body cancel, so the origin may lie anywhere. The
    // corners (1,0,0), (0,1,0), (0,0,1) add 1 here and 1/6 to the result; with two corners swapped
    // they add -1/6. The sign therefore tells the winding, and the size tells the volume.
    for (int f = 0; f < mesh.GetFaceCount(); ++f) {
        const int* c = mesh.GetFaces()[f].corners;
        const Math::Point& a = mesh.GetVertices()[c[0]].position;
        const Math::Point& b = mesh.GetVertices()[c[1]].position;
        const Math::Point& d = mesh.GetVertices()[c[2]].position;
        // The float coordinates are widened before they are multiplied, so that the small
        // differences between large products are not lost in float rounding.
        sum += double(a.x) * (double(b.y) * d.z - double(b.z) * d.y) - double(a.y) * (double(b.x) * d.z - double(b.z) * d.x) +
               double(a.z) * (double(b.x) * d.y - double(b.y) * d.x);
    }
    return sum / 6.0;
}

// Shows the tab on the sample study and drives it with mouse and keyboard. The tests rely on two
// habits: Refresh after an edit, so that the list and the boxes are read in their new state, and
// the jaw being the last object and so the last row. Controls are found by their object names,
// which makes these names part of what the tests check.
class Objects3DTab : public SampleTabFixture<Objects3DTabWidget> {
protected:
    void SetUp() override
    {
        ShowTab("Objects 3D", QSize(340, 720));
        // A fatal assertion returns from the function it stands in and no further, so a failure
        // inside ShowTab is asked for here, before the scene is used.
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(Scene().GetObjects().empty());
    }

    // Both lookups run afresh at every call. findChild gives null when no child of that type has
    // the name, and the callers use the result at once, so the name must be one that the tab sets.
    Components::ListWidget* List() { return tab->findChild<Components::ListWidget*>("objectsList"); }
    Components::DoubleSpinBox* Box(const char* name) { return tab->findChild<Components::DoubleSpinBox*>(name); }

    // Right-clicks the row and picks the menu entry with this text (the menu's entries are
    // noted in entries, "-" for a separator); the modal windows the entry opens are answered by
    // answers.
    void MenuEntry(int row, const QString& text, std::deque<std::function<void(QWidget*)>> answers = {},
                   QStringList* entries = nullptr)
    {
        // The left click makes the row current before its menu is opened. If another row was
        // current, this adds an undo step of its own, which the step counts in the tests include.
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          List()->visualItemRect(List()->item(row)).center());
        Refresh();
        // The place is taken again after the refresh, since the refresh may have changed the rows.
        const QRect rect = List()->visualItemRect(List()->item(row));
        bool picked = false;
        // The menu holds the emit further down until it is closed, so the handler must be queued
        // first; the zero timer fires once the menu's event loop runs. Its references to picked
        // and entries stay valid because this method has not returned by then.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QStringList texts;
            for (QAction* action : menu->actions())
                texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
            // The texts are noted before an entry is picked, so the caller gets them even when the
            // wanted entry is absent or disabled.
            if (entries)
                *entries = texts;
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->text() == text && action->isEnabled()) {
                    // Return triggers the active action, as when a user walks the menu with the
                    // keyboard. A disabled entry does not get this far and leaves picked false.
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    picked = true;
                    return;
                }
            // Reached when no entry matched, also for the empty text that a test passes to read
            // the menu without choosing from it. Without the close, the menu would stay open and
            // the emit would not return.
            menu->close();
        });
        // The answers have to stand ready before the menu opens, because an entry's dialog blocks
        // as soon as it is picked.
        ModalAnswers modal(std::move(answers));
        emit List()->customContextMenuRequested(rect.center());
        EXPECT_TRUE(picked || text.isEmpty()) << text.toStdString();
        // An answer left over means that an expected window did not open. The wait gives windows
        // that come up after the menu has closed time to appear.
        ASSERT_TRUE(WaitUntil([&modal] { return modal.AllUsed(); }));
        QCoreApplication::processEvents();
        Refresh();
    }

    // Clicks the jaw's row (the last one): the jaw becomes the current object, which is answered.
    GeometryObject* SelectJaw()
    {
        // Depends on the jaw being the last object. When the jaw was not current before, the click
        // is an undo step, so tests that count from here read UndoSteps after this call.
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          List()->visualItemRect(List()->item(List()->count() - 1)).center());
        Refresh();
        return Scene().GetCurrentGeometryObject();
    }

    // Gives the control the keyboard focus, as a click would (a closed dialog leaves no active window).
    void Focus(QWidget* control)
    {
        // Qt gives keyboard focus to a widget in the active window, so the tab is activated first.
        // Activation may arrive later through the event loop, hence the wait instead of a plain
        // check.
        QApplication::setActiveWindow(tab.get());
        control->setFocus();
        ASSERT_TRUE(WaitUntil([control] { return control->hasFocus(); })) << control->objectName().toStdString();
    }

    // Types the value into the box as the user does: focus, select all, type, Enter.
    void TypeValue(Components::DoubleSpinBox* box, double value)
    {
        // A disabled box would swallow the keys without a word; the check names the box instead.
        ASSERT_TRUE(box->isEnabled()) << box->objectName().toStdString();
        Focus(box);
        box->selectAll();
        // The text has two decimals, so the value that arrives may differ from the wanted one by
        // up to 0.005. That is why the placements typed this way are compared with a tolerance of
        // 0.01.
        QTest::keyClicks(box, QString::number(value, 'f', 2));
        // The selected old text is replaced by the typing, and Return commits the new one as a
        // finished entry.
        QTest::keyClick(box, Qt::Key_Return);
        Refresh();
    }

    void Shot(const QString& name)
    {
        SaveInBothSkins(tab.get(), ShotDir(), name);
    }

};


TEST_F(Objects3DTab, ClinicianEditsTheJawThroughTheListOneUndoStepEach)
{
    // There is no group yet, so rows and objects agree one to one and the jaw's row is the object
    // count less one.
    const int objects = static_cast<int>(Scene().GetObjects().size());
    ASSERT_EQ(List()->count(), objects);
    EXPECT_TRUE(List()->isEnabled());
    const int jawRow = objects - 1;
    GeometryObject* jaw = Scene().GetObjects().back();
    EXPECT_EQ(List()->item(jawRow)->text(), QString::fromStdWString(jaw->GetName()));
    EXPECT_EQ(List()->item(jawRow)->checkState(), Qt::Checked);

    // Selecting the row makes the jaw current.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      List()->visualItemRect(List()->item(jawRow)).center());
    Refresh();
    ASSERT_EQ(Scene().GetCurrentGeometryObject(), jaw);
    EXPECT_EQ(List()->currentRow(), jawRow);
    // Selecting is itself recorded. The absolute counts below build on this 1: hide 2, show 3,
    // name 4, colour 5, transparency 6, panning 7, rotation 8.
    EXPECT_EQ(UndoSteps(), 1);

    // The check box hides and shows it.
    List()->item(jawRow)->setCheckState(Qt::Unchecked);
    Refresh();
    EXPECT_FALSE(jaw->IsVisible());
    EXPECT_EQ(UndoSteps(), 2);
    List()->item(jawRow)->setCheckState(Qt::Checked);
    Refresh();
    EXPECT_TRUE(jaw->IsVisible());
    EXPECT_EQ(UndoSteps(), 3);

    // Renamed and recoloured from the menu.
    MenuEntry(jawRow, QStringLiteral("Change object name"), {EnterText(QStringLiteral("Lower jaw"))});
    EXPECT_EQ(jaw->GetName(), L"Lower jaw");
    EXPECT_EQ(List()->item(jawRow)->text(), QStringLiteral("Lower jaw"));
    EXPECT_EQ(UndoSteps(), 4);
    MenuEntry(jawRow, QStringLiteral("Change object color"), {PickColour(QColor(200, 40, 10))});
    EXPECT_EQ(jaw->GetParameters()->color.Red255(), 200);
    EXPECT_EQ(jaw->GetParameters()->color.Green255(), 40);
    EXPECT_EQ(jaw->GetParameters()->color.Blue255(), 10);
    // The row carries the colour as one number with red in the lowest byte: 200 + 40 * 256 + 10 *
    // 65536 = 665800. With red and blue exchanged the icon would get the wrong colour though the
    // object's own colour is right.
    EXPECT_EQ(List()->item(jawRow)->data(Qt::UserRole).toUInt(), 200u + (40u << 8) + (10u << 16));
    EXPECT_EQ(UndoSteps(), 5);

    // A drag of the transparency slider is one step.
    auto* slider = tab->findChild<Components::Slider*>("transparency");
    ASSERT_TRUE(slider->isEnabled());
    // The slider reads opacity in percent: 100 goes with alpha 1, and the 40 at the end of the
    // drag with alpha 0.4.
    EXPECT_EQ(slider->value(), 100);
    Focus(slider);
    // Three values without a refresh between them play one drag. They must merge into a single
    // step, or one Undo would bring back 60 and not 100.
    for (int value : {80, 60, 40})
        slider->setValue(value);
    Refresh();
    EXPECT_NEAR(jaw->GetParameters()->color.a, 0.4f, 1e-6f);
    EXPECT_EQ(UndoSteps(), 6);
    Shot("object-selected");

    // Without the pivot the boxes show the placement; a typed panning X moves the jaw to the
    // patient's left (scene -x) by that much, a typed rotation turns it; one step each.
    tab->findChild<QCheckBox*>("usePivot")->setChecked(false);
    // The placement is read from the scene and not from the boxes, so that what the boxes show can
    // be compared with an independent value.
    Math::Point rotation;
    Math::Point before;
    ASSERT_TRUE(Scene().GetObjectTransform(jaw, rotation, before));
    EXPECT_NEAR(Box("panningX")->value(), -before.x, 1e-2);
    // The box shows the scene's x with its sign turned. With before.x at 2 it shows -2; 3 is
    // typed, and the scene's x becomes -3, which is 5 less than before.
    TypeValue(Box("panningX"), -before.x + 5.0);
    Math::Point after;
    ASSERT_TRUE(Scene().GetObjectTransform(jaw, rotation, after));
    EXPECT_NEAR(after.x, before.x - 5.0f, 1e-2f);
    // The other two axes must stay put, which also shows that the typed value reached the right
    // axis.
    EXPECT_NEAR(after.y, before.y, 1e-2f);
    EXPECT_NEAR(after.z, before.z, 1e-2f);
    EXPECT_NEAR(Box("panningX")->value(), -after.x, 1e-2);
    EXPECT_EQ(UndoSteps(), 7);
    TypeValue(Box("rotationX"), 10.0);
    ASSERT_TRUE(Scene().GetObjectTransform(jaw, rotation, after));
    EXPECT_NEAR(rotation.x, 10.0f, 1e-2f);
    EXPECT_NEAR(Box("rotationX")->value(), 10.0, 1e-2);
    EXPECT_EQ(UndoSteps(), 8);

    // Undo walks back through the steps, the list following.
    History::HistoryManager::GetInstance()->Undo();
    // These two take back the rotation and then the panning, steps 8 and 7, so both values are
    // checked against the state before the typing.
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    ASSERT_TRUE(Scene().GetObjectTransform(jaw, rotation, after));
    EXPECT_NEAR(after.x, before.x, 1e-2f);
    EXPECT_NEAR(rotation.x, 0.0f, 1e-2f);
    // Then the transparency and the colour.
    for (int i = 0; i < 2; ++i)
        History::HistoryManager::GetInstance()->Undo();
    // Four steps are undone by now and the colour was the last of them. The name was given one
    // step earlier, so it must still be the new one.
    Refresh();
    EXPECT_NEAR(jaw->GetParameters()->color.a, 1.0f, 1e-6f);
    EXPECT_EQ(jaw->GetName(), L"Lower jaw");
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    // The row is compared with the object's present name, and the next line makes sure that this
    // is no longer the typed one; together they show that the list followed the undo.
    EXPECT_EQ(List()->item(jawRow)->text(), QString::fromStdWString(jaw->GetName()));
    EXPECT_NE(jaw->GetName(), L"Lower jaw");
}

TEST_F(Objects3DTab, DuplicatesMirrorsAndGroupsTheJawThenDissolvesTheGroup)
{
    GeometryObject* jaw = Scene().GetObjects().back();
    const int objects = static_cast<int>(Scene().GetObjects().size());
    const int jawRow = objects - 1;

    // The mirrored copy: x negated, the source untouched.
    MenuEntry(jawRow, QStringLiteral("Reverse object"));
    ASSERT_EQ(static_cast<int>(Scene().GetObjects().size()), objects + 1);
    GeometryObject* mirror = Scene().GetCurrentGeometryObject();
    ASSERT_NE(mirror, nullptr);
    ASSERT_NE(mirror, jaw);
    // Equal counts let the loop below compare vertices by index. It looks at every 97th one, 0,
    // 97, 194 and so on, a sample spread over the whole mesh that keeps the number of checks
    // small.
    ASSERT_EQ(mirror->GetVertexCount(), jaw->GetVertexCount());
    for (int v = 0; v < jaw->GetVertexCount(); v += 97) {
        EXPECT_FLOAT_EQ(mirror->GetVertices()[v].position.x, -jaw->GetVertices()[v].position.x);
        EXPECT_FLOAT_EQ(mirror->GetVertices()[v].position.y, jaw->GetVertices()[v].position.y);
    }
    // The mirror keeps the scene's winding: its signed volume has the jaw's sign and size.
    EXPECT_NEAR(SignedVolume(*mirror), SignedVolume(*jaw), 1e-3 * std::abs(SignedVolume(*jaw)));
    ASSERT_EQ(List()->count(), objects + 1);
    EXPECT_EQ(List()->currentRow(), List()->count() - 1);
    EXPECT_EQ(UndoSteps(), 2); // the selection of the jaw's row, then the copy

    // Hide all unticks every row; show all brings every one back; one step each.
    MenuEntry(jawRow, QStringLiteral("Hide all"));
    for (int row = 0; row < List()->count(); ++row)
        EXPECT_EQ(List()->item(row)->checkState(), Qt::Unchecked) << row;
    // The mirror was current, so opening the menu on the jaw's row added the selection as step 3,
    // and Hide all is step 4. For Show all the jaw is current already, and the count grows by one
    // alone.
    EXPECT_EQ(UndoSteps(), 4);
    MenuEntry(jawRow, QStringLiteral("Show all"));
    for (GeometryObject* object : Scene().GetObjects())
        EXPECT_TRUE(object->IsVisible());
    EXPECT_EQ(UndoSteps(), 5);

    // Both share one placement: the group is made without a question.
    QStringList entries;
    MenuEntry(jawRow, QStringLiteral("Create group from all visible objects"), {}, &entries);
    EXPECT_TRUE(entries.contains(QStringLiteral("Remove object")));
    ASSERT_EQ(Scene().GetGroups().size(), 1u);
    GeometryGroup* group = Scene().GetGroups().front();
    EXPECT_EQ(Scene().GetCurrentGroup(), group);
    // One row for the mirror and one for the group have joined the original ones. The group's row
    // stands first, so the rows of the objects have moved down by one.
    ASSERT_EQ(List()->count(), objects + 2);
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_FALSE(List()->item(0)->isHidden());
    EXPECT_TRUE(List()->item(0)->font().italic());
    EXPECT_EQ(List()->item(0)->foreground().color(), QColor(255, 0, 0));
    // The members keep their rows but these are hidden, so code that walks the rows must still
    // count them.
    for (int row = 1; row < List()->count(); ++row)
        EXPECT_TRUE(List()->item(row)->isHidden()) << row;
    // The steps so far depend on which row was current before each menu, so the rest of the test
    // counts from here.
    const int afterGroup = UndoSteps();
    Shot("group");
    // The group's row shows the group mark over its colour square: the dark outline of the mark's
    // upper square runs down the square's left side, 6 pixels in.
    const QPixmap mark(QStringLiteral(":/resources/group.png"));
    EXPECT_EQ(mark.size(), QSize(64, 64));
    const QImage groupIcon = List()->item(0)->icon().pixmap(128, 64).toImage();
    // The pixel positions below hold for this size alone, so it is checked before a pixel is read.
    ASSERT_EQ(groupIcon.size(), QSize(128, 64));
    EXPECT_LT(qGray(groupIcon.pixel(7, 21)), 60);
    const QImage objectIcon = List()->item(1)->icon().pixmap(128, 64).toImage();
    EXPECT_EQ(objectIcon.pixel(7, 21), objectIcon.pixel(20, 21)) << "a mesh's square is plain";

    // The group's menu: renamed and recoloured; its transparency and position move every member.
    MenuEntry(0, QStringLiteral("Change group name"), {EnterText(QStringLiteral("Both jaws"))}, &entries);
    EXPECT_TRUE(entries.contains(QStringLiteral("Remove group (ungroup objects)")));
    // A group's row has a menu of its own: it offers to dissolve the group where a mesh's menu
    // offers to remove the object.
    EXPECT_FALSE(entries.contains(QStringLiteral("Remove object")));
    EXPECT_EQ(group->GetName(), L"Both jaws");
    EXPECT_EQ(List()->item(0)->text(), QStringLiteral("Both jaws"));
    MenuEntry(0, QStringLiteral("Change group color"), {PickColour(QColor(10, 200, 30))});
    EXPECT_EQ(group->GetParameters()->color.Green255(), 200);
    // Name and colour make two steps; the group was current already, so the clicks on its row add
    // none.
    EXPECT_EQ(UndoSteps(), afterGroup + 2);

    // With the pivot on, a box takes a movement from where the object stands and not its
    // placement, so the typed 3 below is a distance.
    tab->findChild<QCheckBox*>("usePivot")->setChecked(true);
    Math::Point rotation;
    Math::Point jawBefore;
    Math::Point mirrorBefore;
    ASSERT_TRUE(Scene().GetObjectTransform(jaw, rotation, jawBefore));
    ASSERT_TRUE(Scene().GetObjectTransform(mirror, rotation, mirrorBefore));
    TypeValue(Box("panningY"), 3.0); // the shown Y is the scene z
    Math::Point jawAfter;
    Math::Point mirrorAfter;
    ASSERT_TRUE(Scene().GetObjectTransform(jaw, rotation, jawAfter));
    ASSERT_TRUE(Scene().GetObjectTransform(mirror, rotation, mirrorAfter));
    // The movements are compared rather than the places, which need not be equal for the members
    // to travel together.
    EXPECT_NEAR(jawAfter.z - jawBefore.z, mirrorAfter.z - mirrorBefore.z, 1e-3f);
    // Two objects that did not move would pass the line above as well. Typing 3 has to give more
    // than 1 along z and y together, which rules that out.
    EXPECT_GT(std::abs(jawAfter.z - jawBefore.z) + std::abs(jawAfter.y - jawBefore.y), 1.0f);
    // With the pivot every box reads 0 again after the refresh.
    EXPECT_EQ(Box("panningY")->value(), 0.0);
    EXPECT_EQ(UndoSteps(), afterGroup + 3);

    // Turned, made transparent, hidden and shown from its row: the members follow, one step each.
    Math::Point jawTurnBefore;
    ASSERT_TRUE(Scene().GetObjectTransform(jaw, jawTurnBefore, jawAfter));
    TypeValue(Box("rotationZ"), 15.0);
    Math::Point jawTurn;
    Math::Point mirrorTurn;
    ASSERT_TRUE(Scene().GetObjectTransform(jaw, jawTurn, jawAfter));
    ASSERT_TRUE(Scene().GetObjectTransform(mirror, mirrorTurn, mirrorAfter));
    // Both members started from one placement and turned as one, so their angles must agree and
    // not merely their changes.
    EXPECT_NEAR(jawTurn.x, mirrorTurn.x, 1e-2f);
    EXPECT_NEAR(jawTurn.y, mirrorTurn.y, 1e-2f);
    EXPECT_NEAR(jawTurn.z, mirrorTurn.z, 1e-2f);
    // The sum over the three axes does not depend on which scene axis the box's Z stands for. The
    // typed 15 degrees have to leave more than 10, so a group that stayed still fails here.
    EXPECT_GT(std::abs(jawTurn.x - jawTurnBefore.x) + std::abs(jawTurn.y - jawTurnBefore.y) +
                  std::abs(jawTurn.z - jawTurnBefore.z),
              10.0f);
    EXPECT_EQ(UndoSteps(), afterGroup + 4);
    auto* slider = tab->findChild<Components::Slider*>("transparency");
    ASSERT_TRUE(slider->isEnabled());
    Focus(slider);
    for (int value : {90, 70, 50})
        slider->setValue(value);
    Refresh();
    // The drag ends at 50, which is alpha 0.5 on the group's own colour, and it counts as one step
    // like the drag on a single mesh.
    EXPECT_NEAR(group->GetParameters()->color.a, 0.5f, 1e-6f);
    EXPECT_EQ(UndoSteps(), afterGroup + 5);
    List()->item(0)->setCheckState(Qt::Unchecked);
    Refresh();
    EXPECT_FALSE(group->IsVisible());
    // A hidden group takes no transparency; the slider comes back with the group when its row is
    // checked again.
    EXPECT_FALSE(slider->isEnabled());
    List()->item(0)->setCheckState(Qt::Checked);
    Refresh();
    EXPECT_TRUE(group->IsVisible());
    EXPECT_EQ(UndoSteps(), afterGroup + 7);
    // The last step was the showing, so undoing it leaves the row unchecked. The redo that follows
    // restores the state from which the later counts go on.
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(List()->item(0)->checkState(), Qt::Unchecked);
    History::HistoryManager::GetInstance()->Redo();
    Refresh();

    // Dissolving the group ungroups both and is undone whole.
    MenuEntry(0, QStringLiteral("Remove group (ungroup objects)"));
    EXPECT_TRUE(Scene().GetGroups().empty());
    EXPECT_EQ(jaw->GetGroupId(), -1);
    EXPECT_EQ(mirror->GetGroupId(), -1);
    EXPECT_EQ(List()->count(), objects + 1);
    for (int row = 0; row < List()->count(); ++row)
        EXPECT_FALSE(List()->item(row)->isHidden()) << row;
    // One more than the seven before: undo followed by redo left the count where it was, and
    // taking both objects out of the group was recorded as a single step.
    EXPECT_EQ(UndoSteps(), afterGroup + 8);
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    ASSERT_EQ(Scene().GetGroups().size(), 1u);
    // The group is fetched from the scene again instead of through the earlier pointer, since
    // after remove and undo the scene may hold another object in its place.
    EXPECT_EQ(jaw->GetGroupId(), Scene().GetGroups().front()->GetId());
    EXPECT_EQ(List()->count(), objects + 2);
    History::HistoryManager::GetInstance()->Redo();
    Refresh();

    // The copy removed from its menu, then every hidden object removed at once.
    const int mirrorRow = List()->count() - 1;
    MenuEntry(mirrorRow, QStringLiteral("Remove object"));
    EXPECT_EQ(static_cast<int>(Scene().GetObjects().size()), objects);
    // Unchecking makes the jaw the one hidden object of the scene, so the menu entry below has to
    // take away exactly one.
    List()->item(jawRow)->setCheckState(Qt::Unchecked);
    Refresh();
    MenuEntry(jawRow, QStringLiteral("Remove all hidden objects"));
    EXPECT_EQ(static_cast<int>(Scene().GetObjects().size()), objects - 1);
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(static_cast<int>(Scene().GetObjects().size()), objects);
}

TEST_F(Objects3DTab, RemovingHiddenAndGroupingVisibleObjectsShareOneSectionOfTheMenu)
{
    const int jawRow = List()->count() - 1;
    MenuEntry(jawRow, QStringLiteral("Duplicate object"));
    GeometryObject* copy = Scene().GetCurrentGeometryObject();
    ASSERT_NE(copy, nullptr);
    // Hidden directly on the object, with no step through the list. Now the scene has something
    // hidden to remove and something visible to group, as the two entries need.
    copy->SetVisible(false, nullptr);
    Refresh();
    QStringList entries;
    // The empty text picks nothing; the call reads the menu's entries and closes it.
    MenuEntry(jawRow, QString(), {}, &entries);
    const int group = entries.indexOf(QStringLiteral("Create group from all visible objects"));
    // Also catches an entry that is absent, for which indexOf gives -1. Two entries have to stand
    // before it so that group - 1 and group - 2 are valid positions.
    ASSERT_GE(group, 2) << entries.join(", ").toStdString();
    EXPECT_EQ(entries[group - 1], QStringLiteral("Remove all hidden objects"));
    // The separator directly before the two entries makes them one section: line, remove hidden,
    // create group.
    EXPECT_EQ(entries[group - 2], QStringLiteral("-"));
}

TEST_F(Objects3DTab, DifferentPlacementsAskBeforeGroupingAndCancelMakesNoGroup)
{
    const int jawRow = List()->count() - 1;
    MenuEntry(jawRow, QStringLiteral("Duplicate object"));
    GeometryObject* copy = Scene().GetCurrentGeometryObject();
    ASSERT_NE(copy, nullptr);
    tab->findChild<QCheckBox*>("usePivot")->setChecked(true);
    // The copy is the current object, so it alone moves by 4 and the jaw stays. This difference in
    // placement is what brings up the question.
    TypeValue(Box("panningX"), 4.0);
    const int steps = UndoSteps();

    QString question;
    MenuEntry(jawRow, QStringLiteral("Create group from all visible objects"),
              {Click(QMessageBox::Cancel, &question)});
    EXPECT_TRUE(Scene().GetGroups().empty());
    EXPECT_EQ(UndoSteps(), steps + 1); // only the click that made the jaw current
    // The question names the object that stands elsewhere and the value in which it differs, so
    // the user can judge what grouping would mean.
    EXPECT_TRUE(question.contains(QString::fromStdWString(copy->GetName()))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Panning X: "))) << question.toStdString();

    // No is an answer to the question, not a way out: the group is made all the same. The answers
    // are installed before the click because the question blocks inside it.
    ModalAnswers modal({Click(QMessageBox::No)});
    QTest::mouseClick(tab->findChild<QPushButton*>("createGroup"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&modal] { return modal.AllUsed(); }));
    Refresh();
    EXPECT_EQ(Scene().GetGroups().size(), 1u);
    // One step came with the selection in the cancelled attempt and one with the group made now.
    EXPECT_EQ(UndoSteps(), steps + 2);
}

TEST_F(Objects3DTab, AGroupOfOneJawTakesOnlyThatJawsMeshes)
{
    // Only two boxes shown, one of each jaw, both unmoved: the group is made without a question.
    for (GeometryObject* object : Scene().GetObjects())
        object->GetParameters()->visible = false;
    // The id decides the jaw: 0x100 lies below 0x10000 and belongs with the upper one, 0x10100
    // lies above it and belongs with the lower one. The names play no part in the check.
    GeometryObject* upper = Scene().AddGeometryObject(0x100, L"Upper box");
    GeometryObject* lower = Scene().AddGeometryObject(0x10100, L"Lower box");
    ASSERT_TRUE(upper->CreateBox(Math::Point(0, 0, 0), {5, 0, 0}, {0, 5, 0}, {0, 0, 5}));
    ASSERT_TRUE(lower->CreateBox(Math::Point(0, 0, -10), {5, 0, 0}, {0, 5, 0}, {0, 0, 5}));
    // Drops what the setup recorded, so that the single Undo below takes back the group and
    // nothing else.
    History::HistoryManager::GetInstance()->ClearHistory();
    Refresh();
    // Qt lists a slot with default arguments once for each number of arguments that may be given.
    // A call by name needs the matching form, so the presence of all three is checked before they
    // are used.
    const QMetaObject& meta = *tab->metaObject();
    for (const char* signature : {"CreateGroupClicked(bool,bool)", "CreateGroupClicked(bool)", "CreateGroupClicked()"})
        EXPECT_GE(meta.indexOfSlot(signature), 0) << signature;

    // The first flag takes in the upper jaw's meshes and the second the lower jaw's. The call goes
    // by name, as a connection made from text would.
    ASSERT_TRUE(QMetaObject::invokeMethod(tab.get(), "CreateGroupClicked", Q_ARG(bool, true), Q_ARG(bool, false)));
    ASSERT_EQ(Scene().GetGroups().size(), 1u);
    const int groupId = Scene().GetGroups().front()->GetId();
    EXPECT_EQ(upper->GetGroupId(), groupId);
    EXPECT_EQ(lower->GetGroupId(), -1);
    // Both boxes have to be free again, or the second call could not show which of them it takes.
    History::HistoryManager::GetInstance()->Undo();
    ASSERT_TRUE(Scene().GetGroups().empty());
    // The first flag alone, false: the mandible's stays true, so the lower box joins alone.
    ASSERT_TRUE(QMetaObject::invokeMethod(tab.get(), "CreateGroupClicked", Q_ARG(bool, false)));
    // With the first flag false, the upper box stays out and the lower one joins through the
    // default of the second flag.
    ASSERT_EQ(Scene().GetGroups().size(), 1u);
    EXPECT_EQ(upper->GetGroupId(), -1);
    EXPECT_EQ(lower->GetGroupId(), Scene().GetGroups().front()->GetId());
}

TEST_F(Objects3DTab, PropertiesShowTheFacesAndVolumeAdmeshFindsInTheSameMesh)
{
    // admesh reads the scan the jaw was imported from (the import places it rigidly).
    QProcess admesh;
    admesh.start(QStringLiteral("admesh"), {sample->filePath("jaw.stl")});
    // A large scan takes time to read, hence the limit of two minutes; a program that is absent
    // fails here and not later in the parsing.
    ASSERT_TRUE(admesh.waitForFinished(120000));
    const QString report = QString::fromLocal8Bit(admesh.readAllStandardOutput());
    // The line holds two counts after the colon. Both are matched, and the first is the one
    // compared with the dialog.
    const QRegularExpressionMatch facets =
        QRegularExpression(QStringLiteral("Number of facets\\s*:\\s*(\\d+)\\s+(\\d+)")).match(report);
    const QRegularExpressionMatch volume = QRegularExpression(QStringLiteral("Volume\\s*:\\s*([0-9.]+)")).match(report);
    // If the report's wording differed, the captures would be empty strings and read as 0, so the
    // match is checked first and the report is printed when it fails.
    ASSERT_TRUE(facets.hasMatch() && volume.hasMatch()) << report.toStdString();
    // admesh gives no area: numpy sums the triangles' half cross products of the same file.
    QByteArray area;
    // Half the length of the cross product of two sides is a triangle's area: sides of 3 and 4 at
    // a right angle give a length of 12 and an area of 6. The sum runs in float64, so rounding
    // stays far below the tolerance used later.
    ASSERT_EQ(RunProgram(SystemPython(),
                         {QStringLiteral("-c"),
                          QStringLiteral("import sys, meshio, numpy\n"
                                         "m = meshio.read(sys.argv[1])\n"
                                         "t = m.points[m.cells_dict['triangle']].astype(numpy.float64)\n"
                                         "c = numpy.cross(t[:, 1] - t[:, 0], t[:, 2] - t[:, 0])\n"
                                         "print(0.5 * numpy.linalg.norm(c, axis=1).sum())\n"),
                          sample->filePath("jaw.stl")},
                         &area),
              0);

    QStringList shown;
    const int jawRow = List()->count() - 1;
    // The dialog is modal and gone when MenuEntry returns, so the handler copies the label texts
    // while it is open and then closes it with its own button.
    MenuEntry(jawRow, QStringLiteral("Properties"), {[&shown](QWidget* window) {
                  for (QLabel* label : window->findChildren<QLabel*>())
                      shown << label->text();
                  EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
                  EXPECT_TRUE(window->grab().save(ShotDir() + "/properties.png"));
                  QPushButton* close = ButtonText(window, QStringLiteral("Close"));
                  ASSERT_NE(close, nullptr);
                  QTest::mouseClick(close, Qt::LeftButton);
              }});
    const int faces = shown.indexOf(QStringLiteral("Number of faces:"));
    const int volumeRow = shown.indexOf(QStringLiteral("Volume:"));
    const int surfaceRow = shown.indexOf(QStringLiteral("Surface:"));
    // A title that is absent gives -1, and the value would then be read from position 0, the first
    // label. The three checks keep the +1 below on the label that follows its title.
    ASSERT_GE(faces, 0);
    ASSERT_GE(volumeRow, 0);
    ASSERT_GE(surfaceRow, 0);
    // The tolerances are relative, one part in ten thousand, because both values are shown as
    // rounded text. The face count is compared as text and must agree exactly.
    EXPECT_NEAR(shown.at(surfaceRow + 1).toDouble(), area.trimmed().toDouble(), 1e-4 * area.trimmed().toDouble());
    EXPECT_EQ(shown.at(faces + 1), facets.captured(1));
    EXPECT_NEAR(shown.at(volumeRow + 1).toDouble(), volume.captured(1).toDouble(), 1e-4 * volume.captured(1).toDouble());
}

TEST_F(Objects3DTab, OptimisationAsksItsSettingsAndReplacesTheJawInOneStep)
{
    GeometryObject* jaw = SelectJaw();
    ASSERT_NE(jaw, nullptr);
    // Everything to be compared is copied now, since the jaw is replaced in the scene. After the
    // second run the old pointer serves for comparison alone.
    const int faces = jaw->GetFaceCount();
    const double volume = SignedVolume(*jaw);
    const std::wstring name = jaw->GetName();
    const std::uint32_t colour = jaw->GetParameters()->color.ToRGB();
    const int steps = UndoSteps();
    QAction* optimise = tab->findChild<QAction*>("optimization");
    ASSERT_NE(optimise, nullptr);

    // Cancel changes nothing; the dialog offers the usual settings and cannot be resized.
    {
        // The first answer reads the defaults and then cancels. Checking them here matters because
        // the second run types two of the three fields and leaves the angle as offered.
        ModalAnswers modal({[](QWidget* window) {
            EXPECT_EQ(window->windowTitle(), QStringLiteral("Optimization"));
            EXPECT_EQ(window->findChild<QSpinBox*>("faceThreshold")->value(), 20000);
            EXPECT_EQ(window->findChild<QSpinBox*>("faceThreshold")->singleStep(), 1000);
            EXPECT_DOUBLE_EQ(window->findChild<QDoubleSpinBox*>("minAngle")->value(), 7.0);
            EXPECT_DOUBLE_EQ(window->findChild<QDoubleSpinBox*>("minTriangleEdge")->value(), 0.15);
            // Equal smallest and largest sizes are how a window of fixed size shows itself.
            EXPECT_EQ(window->minimumSize(), window->maximumSize());
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
            EXPECT_TRUE(window->grab().save(ShotDir() + "/optimization.png"));
            window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        }});
        optimise->trigger();
        ASSERT_TRUE(modal.AllUsed());
    }
    Refresh();
    // The same pointer is still current, so Cancel has not even put an equal copy in the jaw's
    // place.
    EXPECT_EQ(Scene().GetCurrentGeometryObject(), jaw);
    EXPECT_EQ(UndoSteps(), steps);

    // Every part kept (threshold 0), triangles shorter than 1 mm merged away.
    {
        // The field's whole text is selected before typing, so that the digits replace the default
        // and are not added to it.
        ModalAnswers modal({[](QWidget* window) {
            auto* edge = window->findChild<QDoubleSpinBox*>("minTriangleEdge");
            edge->selectAll();
            QTest::keyClicks(edge, QStringLiteral("1.00"));
            auto* threshold = window->findChild<QSpinBox*>("faceThreshold");
            threshold->selectAll();
            QTest::keyClicks(threshold, QStringLiteral("0"));
            window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        }});
        optimise->trigger();
        ASSERT_TRUE(modal.AllUsed());
    }
    Refresh();
    GeometryObject* optimised = Scene().GetObjects().back();
    // The result is a new object in the last place of the list, which is also why the last row is
    // read below.
    ASSERT_NE(optimised, jaw);
    EXPECT_LT(optimised->GetFaceCount(), faces);
    // Merging must shrink the mesh but not ruin it: a result with less than a hundredth of the
    // faces counts as a failure. For 50000 faces that limit would be 500.
    EXPECT_GT(optimised->GetFaceCount(), faces / 100);
    EXPECT_EQ(optimised->GetName(), name);
    EXPECT_EQ(optimised->GetParameters()->color.ToRGB(), colour);
    // The jaw keeps its shape and the scene's winding.
    EXPECT_NEAR(SignedVolume(*optimised), volume, 0.05 * std::abs(volume));
    EXPECT_EQ(List()->item(List()->count() - 1)->text(), QString::fromStdWString(name));
    // Removing the old mesh and adding the new one are one step, so a single Undo brings the jaw
    // back with its full face count.
    EXPECT_EQ(UndoSteps(), steps + 1);
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(Scene().GetObjects().back()->GetFaceCount(), faces);
}

// "Upload object with scan bodies" on the jaw with an implant that holds a scan body (a mesh file
// box, as the scan-body library gives it, turned by the rotation box's 90 degrees): the uploaded
// file holds the jaw and the scan body's faces, the scan body where the 3D view draws it (the
// implant's placement, then -90 degrees about x, its rotation about y and its offset along y,
// composed here by Qt's own matrix).
TEST_F(Objects3DTab, UploadWithScanBodiesHoldsTheScanBodyWhereItIsDrawn)
{
    // The folder is emptied before the upload, so the one file found afterwards must come from
    // this test.
    const QString uploadFolder = QString::fromStdWString(ApplicationSettings::Settings::Instance().GetUploadFolder());
    QDir(uploadFolder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(uploadFolder));
    QFile::remove(QString::fromStdWString(ApplicationSettings::Settings::Instance().GetApplicationFolder() +
                                          ApplicationSettings::Settings::GetApplicationName() + L"Uploads.xml"));

    // A minimal implant: one height of 10 and a radius of 2.05 at both ends. The scan body is a
    // layer of its own with a mesh, and its offset, rotation and angle offset are all nonzero, so
    // that leaving one out or adding one shows in the corners.
    Implants::ImplantSettings entry;
    entry.GetLayer(0)->SetHeights({10.0});
    entry.GetLayer(0)->SetRadii({2.05, 2.05});
    Implants::ImplantLayer* scanBody = entry.GetLayer(11);
    scanBody->SetMeshData(RawBox(0.0f, 3.0f, 0.0f, 4.0f, -1.0f, 1.0f));
    scanBody->SetOffset(-14.0);
    scanBody->SetRotation(90.0);
    // The angle offset belongs to the layer's own mesh, not to the scan body's file mesh.
    scanBody->SetAngleOffset(30.0);
    // The shift and the two turns use different axes and uneven angles, so a changed order or sign
    // would move the corners by far more than the tolerance.
    Math::Matrix placement;
    placement.Translate(5.0f, -20.0f, 10.0f);
    placement.RotateX(20.0f);
    placement.RotateZ(35.0f);
    ASSERT_TRUE(Scene().CreateImplant(&entry, placement));
    Implants::Implant* implant = Scene().GetImplants().back();
    ASSERT_EQ(implant->GetDefinition()->GetLayer(11)->GetVertexCount(), 0) << "the mesh is in the file object";

    GeometryObject* jaw = SelectJaw();
    ASSERT_NE(jaw, nullptr);
    // The two windows come one after the other, the confirmation first and then the message about
    // the upload, and they are answered in that order.
    MenuEntry(List()->count() - 1, QStringLiteral("Upload object with scan bodies"),
              {ClickText(QStringLiteral("Confirm")), Click(QMessageBox::Ok)});
    const QStringList files = QDir(uploadFolder).entryList({QStringLiteral("*.stlx")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(' ').toStdString();
    const auto& key = ApplicationSettings::Settings::Instance().StlxScrambleKey;
    // The decoder takes its sixteen bytes as hexadecimal text, 32 digits in all.
    const QString keyHex = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key.data()), 16).toHex());
    const QJsonObject decoded = RunExportersTool(
        "decode_stlx.py", {uploadFolder + files.front(), keyHex, QString::number(Geometry::Exporters::StlxFormat::SizeMask)});
    const QJsonArray vertices = decoded["vertices"].toArray();
    // A box adds its 8 corners, and 12 triangles, two on each of its six sides. The sums also show
    // that the jaw went into the file whole.
    EXPECT_EQ(vertices.size(), jaw->GetVertexCount() + 8);
    EXPECT_EQ(decoded["faces"].toArray().size(), jaw->GetFaceCount() + 12);

    const Math::Matrix world = Scene().GetItemMatrix(implant);
    QMatrix4x4 drawn;
    // The scene's matrix is stored column by column. Row 1 of column 3, the shift along y, is m[3
    // * 4 + 1], which is m[13]; reading it row by row would transpose the placement.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            drawn(row, column) = static_cast<float>(world.m[column * 4 + row]);
    // Qt multiplies on the right, so a point meets these calls from the last to the first: offset,
    // turn about y, turn about x, placement. The corner (0,0,0) goes to (0,-14,0), stays there in
    // the turn about y and arrives at (0,0,14) before the implant's placement is applied. The
    // angle offset of 30 degrees has no part in it.
    drawn.rotate(-90.0f, 1.0f, 0.0f, 0.0f);
    drawn.rotate(90.0f, 0.0f, 1.0f, 0.0f);
    drawn.translate(0.0f, -14.0f, 0.0f);
    for (const float x : {0.0f, 3.0f})
        for (const float y : {0.0f, 4.0f})
            for (const float z : {-1.0f, 1.0f}) {
                // The order of the vertices in the file is left open: each of the eight expected
                // corners looks for its nearest vertex and must find one within a thousandth.
                const QVector3D expected = drawn.map(QVector3D(x, y, z));
                double nearest = 1e9;
                for (const QJsonValue& value : vertices) {
                    const QJsonArray p = value.toArray();
                    nearest = std::min(nearest, double(QVector3D(float(p[0].toDouble()), float(p[1].toDouble()),
                                                                 float(p[2].toDouble())).distanceToPoint(expected)));
                }
                EXPECT_LT(nearest, 1e-3) << "scan body corner " << x << ", " << y << ", " << z;
            }
}

TEST_F(Objects3DTab, CuttingImplantHolesNamesTheImplantWhoseHoleCouldNotBeCut)
{
    // Sleeve settings that give implants a channel; the implant stands at no finite point, so
    // its hole cannot be cut.
    Scene().GetParameters().insertDiameter = 5.0f;
    Scene().GetParameters().insertHeightToStopper = 15.0f;
    Implants::ImplantSettings entry;
    entry.GetLayer(0)->SetHeights({10.0});
    entry.GetLayer(0)->SetRadii({2.0, 2.0});
    Math::Matrix nowhere;
    nowhere.Translate(std::nanf(""), 0.0f, 0.0f);
    // The implant is made at a valid place first and moved afterwards, so that its creation
    // succeeds and the cut is the step that fails.
    ASSERT_TRUE(Scene().CreateImplant(&entry, Math::Matrix()));
    Implants::Implant* implant = Scene().GetImplants().back();
    implant->SetName(L"Lost implant", nullptr);
    implant->SetMatrix(nowhere, false);
    // Guards the setup: without this layer the test would not be asking for the cut it is about.
    ASSERT_NE(implant->GetDefinition()->GetLayer(7), nullptr);

    GeometryObject* jaw = SelectJaw();
    ASSERT_NE(jaw, nullptr);
    // The jaw is replaced under the same id, so the id is the way to find its successor.
    const int id = jaw->GetObjectId();
    const int faces = jaw->GetFaceCount();
    const int steps = UndoSteps();
    QAction* cut = tab->findChild<QAction*>("Cut holes by implants");
    ASSERT_NE(cut, nullptr);
    QString message;
    {
        ModalAnswers modal({Click(QMessageBox::Ok, &message)});
        cut->trigger();
        ASSERT_TRUE(modal.AllUsed());
    }
    Refresh();
    // Two parts are expected in one message: that the cut failed, and the name of the implant. The
    // name was set above so that it can be recognised.
    EXPECT_TRUE(message.contains(QStringLiteral("Error during geometry cut"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("These implants could not be cut: Lost implant"))) << message.toStdString();
    // The jaw is replaced by its copy, unchanged, as one step.
    const GeometryObject* copy = Scene().GetGeometryObject(id);
    // Another object under the same id, with the same number of faces: the failed hole left the
    // mesh as it was, though the replacement is still recorded.
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, jaw);
    EXPECT_EQ(copy->GetFaceCount(), faces);
    EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST_F(Objects3DTab, RemoveSmallObjectsReplacesTheJawByItsLargePartsInOneStep)
{
    GeometryObject* jaw = SelectJaw();
    ASSERT_NE(jaw, nullptr);
    const int faces = jaw->GetFaceCount();
    const double volume = SignedVolume(*jaw);
    const int steps = UndoSteps();
    QAction* remove = tab->findChild<QAction*>("removeSmallObjects");
    ASSERT_NE(remove, nullptr);
    // Builds the answer to the dialog. It notes the value on offer before setting its own; offered
    // is a pointer into the test, which must outlive the answer, as the variable below does.
    const auto threshold = [](int value, int* offered) {
        return [value, offered](QWidget* window) {
            auto* dialog = qobject_cast<QInputDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Remove small objects"));
            *offered = dialog->intValue();
            dialog->setIntValue(value);
            dialog->accept();
        };
    };

    // Above the whole jaw nothing would be left: the message says so and the jaw stays.
    int offered = 0;
    QString message;
    {
        // No part can have more faces than the whole jaw, so one more than that refuses every
        // part, whatever the jaw consists of.
        ModalAnswers modal({threshold(faces + 1, &offered), Click(QMessageBox::Ok, &message)});
        remove->trigger();
        ASSERT_TRUE(modal.AllUsed());
    }
    Refresh();
    // The value on offer is the same 20000 that the optimisation dialog starts from.
    EXPECT_EQ(offered, 20000);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(Scene().GetCurrentGeometryObject(), jaw);
    // The refused attempt leaves no step behind that the user would have to undo.
    EXPECT_EQ(UndoSteps(), steps);

    // With a threshold of one face every part is kept: a new mesh of the same shape, one step.
    {
        ModalAnswers modal({threshold(1, &offered)});
        remove->trigger();
        ASSERT_TRUE(modal.AllUsed());
    }
    Refresh();
    GeometryObject* kept = Scene().GetObjects().back();
    ASSERT_NE(kept, jaw);
    // All faces are still there, and the volume may differ by a millionth at most, much less than
    // after an optimisation, because triangles are sorted into parts here but not changed.
    EXPECT_EQ(kept->GetFaceCount(), faces);
    EXPECT_NEAR(SignedVolume(*kept), volume, 1e-6 * std::abs(volume));
    EXPECT_EQ(UndoSteps(), steps + 1);
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    // Undo puts back the very same object and not a copy of it, which the comparison of the
    // pointers shows.
    EXPECT_EQ(Scene().GetObjects().back(), jaw);
}

TEST_F(Objects3DTab, ApplyTransformationBakesTheMoveIntoTheVerticesAndUndoTakesItBack)
{
    GeometryObject* jaw = SelectJaw();
    ASSERT_NE(jaw, nullptr);
    auto* apply = tab->findChild<QPushButton*>("applyTransformation");
    ASSERT_TRUE(apply->isEnabled());
    // Copied by value before anything is applied, because applying rewrites the vertices this is
    // compared with.
    const Math::Point firstLocal = jaw->GetVertices()[0].position;
    Math::Matrix world = jaw->GetWorldMatrix();
    // The seen place of a vertex is its own position taken through the world matrix. The test
    // follows this product: typing moves it, applying must leave it alone.
    const Math::Point firstWorld = firstLocal.Transform(world);

    tab->findChild<QCheckBox*>("usePivot")->setChecked(false);
    Math::Point rotation;
    Math::Point moved;
    ASSERT_TRUE(Scene().GetObjectTransform(jaw, rotation, moved));
    // The jaw needs a placement other than zero first, or applying would have nothing to carry
    // over.
    TypeValue(Box("panningX"), -moved.x + 5.0); // the scene -x by 5
    world = jaw->GetWorldMatrix();
    const Math::Point movedWorld = firstLocal.Transform(world);
    EXPECT_NEAR(movedWorld.x, firstWorld.x - 5.0f, 1e-2f);
    const int steps = UndoSteps();
    Shot("before-apply");

    QTest::mouseClick(apply, Qt::LeftButton);
    Refresh();
    // The vertices carry the move, the jaw stays where it was seen and reads no transform.
    world = jaw->GetWorldMatrix();
    // The move has passed from the matrix into the vertex. With no turn involved, a vertex at 1
    // under a shift of -5 is seen at -4; afterwards the vertex itself is at -4 and the shift is 0.
    const Math::Point bakedWorld = jaw->GetVertices()[0].position.Transform(world);
    EXPECT_NEAR(bakedWorld.x, movedWorld.x, 1e-3f);
    EXPECT_NEAR(bakedWorld.y, movedWorld.y, 1e-3f);
    EXPECT_NEAR(bakedWorld.z, movedWorld.z, 1e-3f);
    ASSERT_TRUE(Scene().GetObjectTransform(jaw, rotation, moved));
    EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
    // The box has to follow as well: without the pivot it shows the placement, which is now zero.
    EXPECT_NEAR(Box("panningX")->value(), 0.0, 1e-3);
    EXPECT_EQ(UndoSteps(), steps + 1);

    // On all: every object reads no transform afterwards.
    QTest::mouseClick(tab->findChild<QPushButton*>("applyTransformationOnAll"), Qt::LeftButton);
    Refresh();
    for (GeometryObject* object : Scene().GetObjects()) {
        Math::Point position;
        // Objects for which the scene gives no transform are passed over. For the others the sum
        // of the absolute values checks three axes at once, with no chance of opposite signs
        // cancelling.
        if (Scene().GetObjectTransform(object, rotation, position)) {
            EXPECT_NEAR(std::abs(position.x) + std::abs(position.y) + std::abs(position.z), 0.0f, 1e-3f);
        }
    }
    // One step for the whole scene, however many objects it touched.
    EXPECT_EQ(UndoSteps(), steps + 2);

    History::HistoryManager::GetInstance()->Undo();
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    // Two steps back, the vertices are the first ones again. The typed move came earlier and is
    // still in force, so the vertex is seen at the moved place.
    EXPECT_NEAR(jaw->GetVertices()[0].position.x, firstLocal.x, 1e-4f);
    EXPECT_NEAR(jaw->GetVertices()[0].position.y, firstLocal.y, 1e-4f);
    world = jaw->GetWorldMatrix();
    EXPECT_NEAR(firstLocal.Transform(world).x, movedWorld.x, 1e-3f);
}

TEST_F(Objects3DTab, SplitButtonsFollowThePickModeAndCancelLeavesIt)
{
    auto* split = tab->findChild<QPushButton*>("splitObject");
    auto* cancel = tab->findChild<QPushButton*>("cancelSplitObject");
    ASSERT_TRUE(split->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
    QTest::mouseClick(split, Qt::LeftButton);
    Refresh();
    // Mode 6 waits for the pick that splits and 0 means that nothing is being picked. The buttons
    // follow this value: one starts the mode, the other ends it.
    EXPECT_EQ(Scene().GetParameters().pickMode, 6);
    EXPECT_FALSE(split->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
    // Entering the mode is recorded, and so is leaving it, so Undo after Cancel goes back to
    // waiting for the pick.
    EXPECT_EQ(UndoSteps(), 1);
    Shot("splitting");
    QTest::mouseClick(cancel, Qt::LeftButton);
    Refresh();
    EXPECT_EQ(Scene().GetParameters().pickMode, 0);
    EXPECT_TRUE(split->isEnabled());
    EXPECT_EQ(UndoSteps(), 2);
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(Scene().GetParameters().pickMode, 6);
    EXPECT_TRUE(cancel->isEnabled());

    // A comparison study splits nothing.
    study->SetComparison(true);
    Refresh();
    // The undo above left mode 6 in force. Both buttons are off because of the comparison, then,
    // and not because the picking has ended.
    EXPECT_FALSE(split->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
}

TEST_F(Objects3DTab, SplitPickShowsThePickedPartAndListsTheRestUncheckedUnderAColourName)
{
    // The jaw becomes two boxes apart, x 0 to 10 (faces 0-11) and x 20 to 30 (faces 12-23).
    GeometryObject* jaw = Scene().GetObjects().back();
    // Kept because the picked part is to take over the jaw's name while the rest gets another one.
    const std::wstring jawName = jaw->GetName();
    std::vector<std::uint8_t> first = RawBox(0, 10, 0, 10, 0, 10);
    const std::vector<std::uint8_t> second = RawBox(20, 30, 0, 10, 0, 10);
    std::vector<std::uint8_t> both;
    // Appends a number with its lowest byte first: 24 becomes the bytes 24, 0, 0, 0.
    const auto putU32 = [&both](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            both.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    // Each box is u32 8, 8 x 12 bytes of positions, u32 12, 12 x 12 bytes of corners.
    putU32(16);
    // Bytes 4 to 99 are the 96 bytes of positions, without the count before them. The two blocks
    // follow one another, so the second box's vertices get the numbers 8 to 15.
    both.insert(both.end(), first.begin() + 4, first.begin() + 100);
    both.insert(both.end(), second.begin() + 4, second.begin() + 100);
    putU32(24);
    both.insert(both.end(), first.begin() + 104, first.end());
    // The corners of the second box still count from 0. Each is read back from its four bytes and
    // raised by 8, so corner 3 becomes 11; without this both sets of faces would lie on the first
    // box.
    for (size_t at = 104; at < second.size(); at += 4) {
        std::uint32_t corner = 0;
        for (int i = 0; i < 4; ++i)
            corner |= static_cast<std::uint32_t>(second[at + static_cast<size_t>(i)]) << (8 * i);
        putU32(corner + 8);
    }
    ASSERT_TRUE(jaw->LoadRawMesh(both.data(), both.size()));
    jaw->RecalculateGeometry();
    const int rows = List()->count();

    QTest::mouseClick(tab->findChild<QPushButton*>("splitObject"), Qt::LeftButton);
    Refresh();
    ASSERT_EQ(Scene().GetParameters().pickMode, 6);
    // Read after the mode was entered, so that the difference below measures the pick alone. The
    // picked face 14 lies in the range 12 to 23 and so on the far box.
    const int steps = UndoSteps();
    // The 3D view hands the scene the face under the cursor: one of the far box.
    EXPECT_TRUE(Scene().AddGeometryObjectPoint(
        Math::GeometryObjectPoint(Math::Point(25, 5, 10), jaw->GetObjectId(), 14), Math::Matrix()));
    Refresh();

    // A successful pick ends the mode by itself, with no click on Cancel.
    EXPECT_EQ(Scene().GetParameters().pickMode, 0);
    EXPECT_EQ(UndoSteps(), steps + 1);
    // Two parts take the place of one jaw, which makes one more row.
    ASSERT_EQ(List()->count(), rows + 1);
    int picked = 0;
    int rest = 0;
    for (int row = 0; row < List()->count(); ++row) {
        // No group exists here, so a row's number is also the object's place in the scene.
        GeometryObject* object = Scene().GetObjects()[static_cast<size_t>(row)];
        EXPECT_EQ(List()->item(row)->text(), QString::fromStdWString(object->GetName()));
        // A part names the jaw as its source; objects without that origin are not looked at.
        if (object->GetSourceId() != jaw->GetObjectId() || object == jaw)
            continue;
        EXPECT_EQ(object->GetFaceCount(), 12);
        if (object->IsVisible()) {
            ++picked;
            // The first vertex is enough to tell the boxes apart: one spans x 20 to 30, the other
            // 0 to 10. The picked part must be the far one.
            EXPECT_GE(object->GetVertices()[0].position.x, 20.0f);
            EXPECT_EQ(object->GetName(), jawName);
            EXPECT_EQ(List()->item(row)->checkState(), Qt::Checked);
        } else {
            ++rest;
            EXPECT_LE(object->GetVertices()[0].position.x, 10.0f);
            // The remaining part must have a name of its own, not the jaw's and not an empty one,
            // so that the two rows can be told apart.
            EXPECT_NE(object->GetName(), jawName);
            EXPECT_FALSE(object->GetName().empty());
            EXPECT_EQ(List()->item(row)->checkState(), Qt::Unchecked);
        }
    }
    // Counted so that the checks in the loop cannot pass merely because no part was found.
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(rest, 1);
    Shot("split");

    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(List()->count(), rows);
    ASSERT_NE(Scene().GetGeometryObject(jaw->GetObjectId()), nullptr);
    // Both boxes are back in one mesh of 24 faces under the old id.
    EXPECT_EQ(Scene().GetGeometryObject(jaw->GetObjectId())->GetFaceCount(), 24);
}

TEST_F(Objects3DTab, DrawnNerveTakesItsDiameterAndGoesOnPickingFromItsMenu)
{
    const int jawRow = List()->count() - 1;
    MenuEntry(jawRow, QStringLiteral("Create nerve"));
    GeometryObject* nerve = Scene().GetCurrentGeometryObject();
    ASSERT_NE(nerve, nullptr);
    ASSERT_TRUE(nerve->IsUserCreated());
    // The new nerve is the current object, so the current row is its row. It is kept because the
    // later menus are opened on it.
    const int nerveRow = List()->currentRow();
    ASSERT_GE(nerveRow, 0);

    QStringList entries;
    // Creating a nerve starts the picking of its points at once; the menu therefore offers to
    // finish, and the entry to start is absent until that is done.
    MenuEntry(nerveRow, QStringLiteral("Finish nerve points"), {}, &entries);
    EXPECT_TRUE(entries.contains(QStringLiteral("Set nerve diameter")));
    EXPECT_FALSE(entries.contains(QStringLiteral("Set nerve points")));
    EXPECT_EQ(Scene().GetParameters().pickMode, 0);
    const int steps = UndoSteps();

    // The menu offers the points again; the dialog shows the diameter, twice the tube's radius.
    MenuEntry(nerveRow, QStringLiteral("Set nerve points"), {}, &entries);
    EXPECT_FALSE(entries.contains(QStringLiteral("Finish nerve points")));
    // Mode 28 takes points for this nerve. It differs from the mode for splitting, and the scene
    // counts it among those that build a new object.
    EXPECT_EQ(Scene().GetParameters().pickMode, 28);
    EXPECT_TRUE(Scene().IsNewGeometryObjectPickMode());
    EXPECT_EQ(UndoSteps(), steps + 1);
    double shown = 0.0;
    // The handler reads the value on offer before it sets another, so one opening checks both
    // directions of the conversion.
    MenuEntry(nerveRow, QStringLiteral("Set nerve diameter"), {[&shown](QWidget* window) {
                  auto* dialog = qobject_cast<QInputDialog*>(window);
                  ASSERT_NE(dialog, nullptr);
                  shown = dialog->doubleValue();
                  dialog->setDoubleValue(4.5);
                  dialog->accept();
              }});
    // Despite its name, nerveDiameter holds half of what the dialog shows: 1.5 appears as 3.0, and
    // the entered 4.5 is stored as 2.25.
    EXPECT_DOUBLE_EQ(shown, 3.0);
    EXPECT_FLOAT_EQ(nerve->GetParameters()->nerveDiameter, 2.25f);
    EXPECT_EQ(UndoSteps(), steps + 2);
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_FLOAT_EQ(nerve->GetParameters()->nerveDiameter, 1.5f);
}

TEST_F(Objects3DTab, PhantomTeethComeInUnderTheirCodesAndAMeshIsAssignedATooth)
{
    // The stock models are copied into the temporary folder, which the program makes at its start.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdWString(ApplicationSettings::Settings::Instance().GetTemporaryFolder())));
    // Taken before the tooth is assigned: assigning gives an existing mesh a new id and adds no
    // object, so the later counts start from this number.
    const std::size_t objects = Scene().GetObjects().size();
    // The jaw becomes the lower left central incisor; the tooth is not offered again.
    GeometryObject* jaw = SelectJaw();
    ASSERT_NE(jaw, nullptr);
    // Builds the answer to the tooth dialog. It notes how many teeth are on offer and applies the
    // wanted one; if that is not in the list, it cancels, so the second round ends cleanly too.
    const auto assign = [](const QString& tooth, int* offered) {
        return [tooth, offered](QWidget* window) {
            auto* teeth = window->findChild<QComboBox*>();
            ASSERT_NE(teeth, nullptr);
            *offered = teeth->count();
            const int index = teeth->findText(tooth);
            if (index < 0) {
                ClickText(QStringLiteral("Cancel"))(window);
                return;
            }
            teeth->setCurrentIndex(index);
            EXPECT_TRUE(window->grab().save(ShotDir() + "/assign-tooth.png"));
            ClickText(QStringLiteral("Apply"))(window);
        };
    };
    int offered = 0;
    {
        // The slot is called directly and its dialog blocks inside the call, so the answer is
        // installed first.
        ModalAnswers modal({assign(QStringLiteral("Tooth 31"), &offered)});
        tab->AsignObjectAsToothActionTriggered();
        ASSERT_TRUE(modal.AllUsed());
    }
    EXPECT_EQ(offered, 32);
    EXPECT_EQ(jaw->GetName(), L"Tooth 31");
    // Tooth 31 goes with 287, which is 256 + 31. The phantom teeth further down use this number
    // times 256: 73472 for the first import and 73473 for the second.
    EXPECT_EQ(jaw->GetObjectId(), 287);
    // Under its new id the jaw is no longer the scene's current object: the user clicks it again.
    Refresh();
    ASSERT_EQ(SelectJaw(), jaw);
    {
        ModalAnswers modal({assign(QStringLiteral("Tooth 31"), &offered)});
        tab->AsignObjectAsToothActionTriggered();
        ASSERT_TRUE(modal.AllUsed());
    }
    // One tooth fewer than the 32 before, because the assigned one is taken. The cancelled dialog
    // leaves the id as it was.
    EXPECT_EQ(offered, 31);
    EXPECT_EQ(jaw->GetObjectId(), 287);

    const auto chooseTooth = [](const QString& text) {
        return [text](QWidget* window) {
            auto* dialog = qobject_cast<QInputDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose phantom teeth"));
            // The phantom teeth are not limited by what is assigned: all 32 are on offer although
            // tooth 31 is already in the scene.
            EXPECT_EQ(dialog->comboBoxItems().size(), 32);
            dialog->setTextValue(text);
            dialog->accept();
        };
    };
    // The same tooth twice: the second import must stand beside the first and not replace it.
    for (int round = 0; round < 2; ++round) {
        ModalAnswers modal({chooseTooth(QStringLiteral("Tooth 31"))});
        tab->AddPhantomTeeth();
        ASSERT_TRUE(modal.AllUsed());
    }
    // The second import of the same tooth takes the next id.
    GeometryObject* first = Scene().GetGeometryObject(287 * 256);
    GeometryObject* second = Scene().GetGeometryObject(287 * 256 + 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Scene().GetObjects().size(), objects + 2);
    EXPECT_GT(first->GetFaceCount(), 100);
    // Closed, in the scene's winding.
    EXPECT_LT(SignedVolume(*first), 0.0);
    EXPECT_EQ(List()->count(), static_cast<int>(objects) + 2);
    Shot("phantom-teeth");

    // Cancel answers the preselected first tooth, 11.
    {
        // Rejecting this dialog still brings a tooth in: the one preselected, 11, whose id is 11 *
        // 256 = 2816.
        ModalAnswers modal({[](QWidget* window) { qobject_cast<QDialog*>(window)->reject(); }});
        tab->AddPhantomTeeth();
        ASSERT_TRUE(modal.AllUsed());
    }
    EXPECT_NE(Scene().GetGeometryObject(11 * 256), nullptr);

}

TEST_F(Objects3DTab, AFailedPhantomToothLeavesTheNextImportAnOrdinaryObject)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdWString(ApplicationSettings::Settings::Instance().GetTemporaryFolder())));
    const std::size_t objects = Scene().GetObjects().size();
    // The objects present now, by address. The import below is then found as the one that is not
    // among them, without relying on its place or its name.
    const std::set<const GeometryObject*> before(Scene().GetObjects().begin(), Scene().GetObjects().end());
    // A typed text that names no tooth: no model file, nothing comes in.
    {
        ModalAnswers modal({[](QWidget* window) {
            auto* dialog = qobject_cast<QInputDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            dialog->setTextValue(QStringLiteral("No such tooth"));
            dialog->accept();
        }});
        tab->AddPhantomTeeth();
        ASSERT_TRUE(modal.AllUsed());
    }
    // The refused text must leave the scene as it was. What it may leave behind unseen, a tooth's
    // name or id waiting for the next import, is what the rest of the test looks for.
    ASSERT_EQ(Scene().GetObjects().size(), objects);

    // The next model file is imported as the window's "Import 3D model file" does.
    study->SetModelToImport(sample->filePath("jaw.stl").toStdWString(), Geometry::Importers::ImportParameters(),
                            std::wstring(), nullptr);
    // Load carries out the import that was set just before, so the two calls belong together.
    ASSERT_TRUE(study->Load(nullptr));
    ASSERT_EQ(Scene().GetObjects().size(), objects + 1);
    const GeometryObject* imported = nullptr;
    for (const GeometryObject* object : Scene().GetObjects())
        if (!before.count(object))
            imported = object;
    ASSERT_NE(imported, nullptr);
    // rfind with start 0 looks at the beginning alone: it gives 0 for a name that starts with
    // Tooth and npos for the others.
    EXPECT_NE(imported->GetName().rfind(L"Tooth", 0), 0u) << "named " << QString::fromStdWString(imported->GetName()).toStdString();
    // Ids from 0x20000 lie above those of both jaws, which end at 0xFF00 and 0x1FF00 in the test
    // of the shown jaws.
    EXPECT_GE(imported->GetObjectId(), 0x20000) << "an additional object, not a tooth of the maxilla";
}

TEST_F(Objects3DTab, OneJawWithItsTeethShownAloneAndTheMandibleMovedUpToTheMaxilla)
{
    // The jaw scan once more, as the maxilla: both jaws in one place, touching.
    study->SetMaxillaMeshToImport(sample->filePath("jaw.stl").toStdWString(), Geometry::Importers::ImportParameters(),
                                  nullptr);
    ASSERT_TRUE(study->Load(nullptr));
    // The imports are setup. With the history empty, the counts below start at 0.
    History::HistoryManager::GetInstance()->ClearHistory();
    Refresh();
    GeometryObject* maxilla = Scene().GetGeometryObject(0);
    GeometryObject* mandible = Scene().GetGeometryObject(0x10000);
    ASSERT_NE(maxilla, nullptr);
    ASSERT_NE(mandible, nullptr);
    // Checks both directions: an object is visible exactly when its id lies in the range. The
    // second loop compares the check marks with the objects, so a list that did not follow fails
    // even when the scene is right.
    const auto onlyShown = [this](unsigned first, unsigned last) {
        for (GeometryObject* object : Scene().GetObjects()) {
            const auto id = static_cast<unsigned>(object->GetObjectId());
            EXPECT_EQ(object->IsVisible(), id >= first && id <= last) << id;
        }
        for (int row = 0; row < List()->count(); ++row) {
            const QString name = List()->item(row)->text();
            const bool shown = List()->item(row)->checkState() == Qt::Checked;
            EXPECT_EQ(shown, Scene().GetObjects()[static_cast<std::size_t>(row)]->IsVisible())
                << name.toStdString();
        }
    };

    QAction* upper = tab->findChild<QAction*>("showMaxillaWithTeethOnly");
    QAction* lower = tab->findChild<QAction*>("showMandibleWithTeethOnly");
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(upper->text(), QStringLiteral("Show maxilla with teeth only"));
    EXPECT_EQ(lower->text(), QStringLiteral("Show mandible with teeth only"));
    upper->trigger();
    Refresh();
    // The maxilla has id 0 and its teeth the ids up to 0xFF00; the mandible and its teeth lie
    // 0x10000 higher.
    onlyShown(0, 0xFF00);
    EXPECT_EQ(UndoSteps(), 1);
    lower->trigger();
    Refresh();
    onlyShown(0x10000, 0x1FF00);
    // Showing one jaw and hiding the other is a single step, so one Undo returns to the maxilla
    // alone and the next to both jaws.
    EXPECT_EQ(UndoSteps(), 2);
    Shot("mandible-only");
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    onlyShown(0, 0xFF00);
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_TRUE(maxilla->IsVisible());
    EXPECT_TRUE(mandible->IsVisible());

    // Touching jaws stay where they are.
    const Math::Point touching = mandible->GetParameters()->objectMatrix.GetTranslation();
    // Two copies of one scan in the same place already touch, so the call has nothing to bring
    // together and must leave the mandible alone.
    tab->MoveUpToFirstContact();
    EXPECT_FLOAT_EQ(mandible->GetParameters()->objectMatrix.GetTranslation().x, touching.x);
    // Apart, the mandible comes one millimetre along x per call, unrecorded.
    mandible->Translate(Math::Vector(0.0f, 0.0f, -60.0f), false, nullptr);
    // Makes sure that the 60 millimetres along z really parted the jaws; otherwise the calls below
    // would be the touching case again.
    ASSERT_FALSE(Scene().CheckObjectsCollision(maxilla, mandible));
    const Math::Point apart = mandible->GetParameters()->objectMatrix.GetTranslation();
    const int steps = UndoSteps();
    // One call is one step of the approach: the first leaves x one higher than at the start and
    // the second two higher. The jaws are parted along z, so these two small steps along x can be
    // watched one by one.
    for (int call = 1; call <= 2; ++call) {
        tab->MoveUpToFirstContact();
        const Math::Point now = mandible->GetParameters()->objectMatrix.GetTranslation();
        EXPECT_NEAR(now.x, apart.x + static_cast<float>(call), 1e-4f);
        EXPECT_NEAR(now.y, apart.y, 1e-4f);
        EXPECT_NEAR(now.z, apart.z, 1e-4f);
    }
    // Repeated calls would otherwise fill the history with a step for each millimetre.
    EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(Objects3DTab, DoubleClickOnTheRightOfTheIconLocksTheJawAgainstMovementAsOneStep)
{
    GeometryObject* jaw = SelectJaw();
    ASSERT_NE(jaw, nullptr);
    ASSERT_FALSE(jaw->IsLocked());
    const int steps = UndoSteps();
    const int jawRow = List()->count() - 1;
    // The rectangle is asked from the list, which draws the icon, so the click follows the row's
    // real layout.
    const QRect icon = List()->GetItemIconRect(List()->item(jawRow));
    ASSERT_TRUE(icon.isValid());
    // Three quarters across is the middle of the right half. An icon from x 4 with a width of 40
    // is hit at 34, well away from the left half with the colour.
    const QPoint lockHalf(icon.x() + icon.width() * 3 / 4, icon.center().y());
    Tovo::Test::DoubleClick(List()->viewport(), lockHalf);
    Refresh();
    EXPECT_TRUE(jaw->IsLocked());
    // The row carries the lock in its own data field, three after the one that holds the colour,
    // so both the object and its row are checked.
    EXPECT_TRUE(List()->item(jawRow)->data(Qt::UserRole + 3).toBool());
    EXPECT_EQ(UndoSteps(), steps + 1);
    Shot("jaw-locked");
    // The slot toggles it back; undo locks it again.
    tab->ToggleSelectedObjectMovementLock();
    Refresh();
    EXPECT_FALSE(jaw->IsLocked());
    EXPECT_FALSE(List()->item(jawRow)->data(Qt::UserRole + 3).toBool());
    // Unlocking through the slot was recorded too; undoing it brings the lock back.
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_TRUE(jaw->IsLocked());
}

TEST_F(Objects3DTab, WithoutAStudyTheListIsEmptyAndEverythingIsOff)
{
    // The fixture has already shown a study in the tab, so the checks below are about controls
    // being emptied and switched off again, not about their state at the start.
    tab->Update(nullptr);
    EXPECT_EQ(List()->count(), 0);
    EXPECT_FALSE(List()->isEnabled());
    EXPECT_FALSE(tab->findChild<QPushButton*>("createGroup")->isEnabled());
    EXPECT_FALSE(tab->findChild<QPushButton*>("splitObject")->isEnabled());
    EXPECT_FALSE(tab->findChild<QPushButton*>("applyTransformation")->isEnabled());
    EXPECT_FALSE(tab->findChild<Components::Slider*>("transparency")->isEnabled());
    EXPECT_FALSE(Box("panningX")->isEnabled());
    // The lock is an action and not a button, and it must be off as well, since there is no object
    // whose movement it could lock.
    EXPECT_FALSE(tab->findChild<QAction*>("objectMovementsLock")->isEnabled());
    Shot("no-study");
}

} // namespace
} // namespace Tovo::Test
