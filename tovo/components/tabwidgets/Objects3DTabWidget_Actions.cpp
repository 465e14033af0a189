// The object list's context menus and what their entries, the buttons and the locks do to the
// current object or group of the active scene.
#include "tovo/components/tabwidgets/Objects3DTabWidget.h"

#include "tovo/applicationsettings/Objects3DTabActionsGenerator.h"
#include "tovo/components/FindBestOcclustionWidget.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/OptimizeDialog.h"
#include "tovo/components/PasswordDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryJobFillHoles.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectParameters.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/ObjectEdits.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/TopLevelItems.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/geometry/exporters/GeometryExporter.h"
#include "tovo/geometry/exporters/GeometryObjectExporter.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/math/Color.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QColorDialog>
#include <QDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace Tovo::Components {

namespace {

/// Appends the non-null actions as one section: a separator first when the menu has entries.
void AddSection(QMenu& menu, std::initializer_list<QAction*> actions)
{
    // Stays true until the first non-null action, so a section whose actions are all null adds
    // nothing, not even a separator. Into an empty menu, {a, null, b} gives a, b; a following
    // {null, c} then adds a separator and c.
    bool first = true;
    for (QAction* action : actions) {
        if (!action)
            continue;
        if (first && !menu.actions().isEmpty())
            menu.addSeparator();
        first = false;
        menu.addAction(action);
    }
}

// Goes from the scene's colour to Qt's 0 to 255 channels, to preset the colour dialog;
// ChosenColour is the way back.
QColor DialogColour(const Math::Color& colour)
{
    return QColor(colour.Red255(), colour.Green255(), colour.Blue255());
}

// Takes Qt's channels as fractions from 0 to 1. Alpha is fixed at 1, so a colour picked here is
// opaque whatever the old one was.
Math::Color ChosenColour(const QColor& colour)
{
    return Math::Color(static_cast<float>(colour.redF()), static_cast<float>(colour.greenF()),
                       static_cast<float>(colour.blueF()), 1.0f);
}

/// The text a Rotation/Panning line of the group question shows for one item.
QString TransformLine(const QString& name, const Math::Point& rotation, const Math::Point& translation)
{
    const auto number = [](float value) { return QString::number(static_cast<double>(value), 'f', 2); };
    // The axes are remapped from the scene's to those the user reads, with different signs for
    // turning and moving. Rotation (10, 20, 30) reads X 10.00, Y -30.00, Z 20.00; translation (1,
    // 2, 3) reads X -1.00, Y 3.00, Z -2.00. The name is joined outside the arg calls, so a percent
    // sign in it is never taken for a placeholder.
    return QStringLiteral("- ") + name + QLatin1Char(' ') +
           Objects3DTabWidget::tr("Rotation X: %1, Y: %2, Z: %3")
               .arg(number(rotation.x), number(-rotation.z), number(rotation.y)) +
           QLatin1Char(' ') +
           Objects3DTabWidget::tr("Panning X: %1, Y: %2, Z: %3")
               .arg(number(-translation.x), number(translation.z), number(-translation.y)) +
           QLatin1Char('\n');
}

/// Whether the object holds exactly the three picked points that set the base of its closed
/// copy, all picked on itself (their face indices are its own).
bool HoldsClosingPoints(Geometry::GeometryObject& object)
{
    const std::vector<Math::GeometryObjectPoint>& picked = object.GetParameters()->pickedPoints;
    // The count has to be tested as well, since all_of is true for an empty list. It also lets
    // CreateIntraoralActionTriggered index the points without a further check.
    return picked.size() == Geometry::IntraoralPointCount &&
           std::all_of(picked.begin(), picked.end(), [&object](const Math::GeometryObjectPoint& point) {
               return point.objectId == object.GetObjectId();
           });
}

} // namespace

// Builds the menu afresh for each request from the scene's state: no objects, a current object, or
// a current group. The entries are shared, long-lived actions, so their enabled state is set here
// before they are shown. The slots behind several of them test the locks again, because they are
// public and can be reached without this menu.
void Objects3DTabWidget::CustomListContextMenuRequestedSlot(const QPoint& position)
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    // The key must be one the generator knows: some of the returned actions are used at once, such
    // as the nerve action on the next line.
    const auto action = [this](const char* key) { return m_Generated->GetAction(key); };
    QAction* nerve = action("Create nerve");
    nerve->setEnabled(!scene->IsImplantsLocked());
    QMenu menu(this);
    const auto hiddenAndVisible = [&] {
        // A count of zero turns its action into a null, which AddSection skips. The grouping
        // action, by contrast, stays listed while grouping is locked and is only greyed out.
        const int visible = scene->GetVisibleTopLevelItemCount();
        const int hidden = scene->GetHiddenUngroupedObjectCount();
        m_CreateGroupFromVisible->setEnabled(!scene->IsObjectGroupingLocked());
        // One section for both: a single separator before them.
        AddSection(menu, {hidden ? m_RemoveHidden : nullptr, visible ? m_CreateGroupFromVisible : nullptr});
    };
    // Without objects there is nothing to rename, export or show, so creating a nerve is the only
    // entry offered.
    if (scene->GetObjects().empty()) {
        menu.addAction(nerve);
    } else if (Geometry::GeometryObject* object = scene->GetCurrentGeometryObject()) {
        // The scene can have a current object while no row of the list is current. The menu then
        // shrinks to the Properties entry below.
        if (m_List->currentRow() >= 0) {
            AddSection(menu, {action("Change object name"),
                              HasOwnColours(*object) ? nullptr : action("Change object color"),
                              action("Remove object"), action("Duplicate object"), action("Reverse object")});
            AddSection(menu, {action("Export object"), action("Upload object"), action("Upload object with scan bodies")});
            AddSection(menu, {action("Add inserts to object"), action("Add abutments to object"),
                              action("Cut holes by implants"), action("Cut holes by inserts")});
            hiddenAndVisible();
            if (m_List->count() > 0)
                AddSection(menu, {action("Show all"), action("Hide all")});
            AddSection(menu, {nerve});
            // Creating the closed copy and inverting the points both need the full set of points,
            // so they are greyed out until it is there; picking the points remains available.
            const bool threePoints = HoldsClosingPoints(*object);
            QAction* create = action("Create closed model from scan");
            QAction* inverse = action("Inverse points");
            create->setEnabled(threePoints);
            inverse->setEnabled(threePoints);
            AddSection(menu, {action("Pick points for closing"), create, inverse});
            // The nerve entries concern drawn objects only, so they are left out for every other
            // mesh.
            if (object->IsUserCreated()) {
                for (QAction* nerveAction : {m_SetNerveDiameter, m_SetNervePoints, m_FinishNervePoints})
                    nerveAction->setEnabled(!scene->IsImplantsLocked());
                // One place in the menu serves both ends of the picking: it finishes while the
                // scene is picking points for a new object, and otherwise offers to go on picking.
                AddSection(menu, {scene->IsNewGeometryObjectPickMode() ? m_FinishNervePoints : m_SetNervePoints,
                                  m_SetNerveDiameter});
            }
        }
        AddSection(menu, {action("Properties")});
    } else if (scene->GetCurrentGroup()) {
        QAction* removeGroup = action("Remove group (ungroup objects)");
        removeGroup->setEnabled(!scene->IsObjectGroupingLocked());
        AddSection(menu, {action("Change group name"), action("Change group color"), removeGroup,
                          action("Duplicate group"), action("Reverse group")});
        AddSection(menu, {action("Export object"), action("Upload object")});
        if (m_List->count() > 0)
            AddSection(menu, {action("Show all"), action("Hide all")});
        AddSection(menu, {nerve});
        hiddenAndVisible();
    } else {
        // Objects exist but neither an object nor a group is current, so no menu opens at all.
        return;
    }
    // The position is relative to the list's viewport and must be made global for exec. That call
    // blocks until the menu closes; the menu does not own the added actions, so they outlive it.
    menu.exec(m_List->viewport()->mapToGlobal(position));
}

// Cancelling leaves the confirmed flag false and the name alone. An empty text that is confirmed
// is passed on like any other.
void Objects3DTabWidget::ChangeObjectNameActionTriggered()
{
    Geometry::GeometryObject* object = CurrentObject();
    if (!object)
        return;
    bool confirmed = false;
    const QString name = QInputDialog::getText(this, tr("Change object name"), tr("New name:"), QLineEdit::Normal,
                                               QString::fromStdWString(object->GetName()), &confirmed);
    if (confirmed)
        object->SetName(name.toStdWString(), true);
}

void Objects3DTabWidget::ChangeGroupNameActionTriggered()
{
    Geometry::GeometryGroup* group = CurrentGroup();
    if (!group)
        return;
    bool confirmed = false;
    const QString name = QInputDialog::getText(this, tr("Change group name"), tr("New name:"), QLineEdit::Normal,
                                               QString::fromStdWString(group->GetName()), &confirmed);
    if (confirmed)
        group->SetName(name.toStdWString());
}

// Repeats the test with which the menu hides this entry, so calling the slot directly cannot
// recolour a mesh that has no single colour.
void Objects3DTabWidget::ChangeObjectColorActionTriggered()
{
    Geometry::GeometryObject* object = CurrentObject();
    if (!object || HasOwnColours(*object))
        return;
    const QColor chosen = QColorDialog::getColor(DialogColour(object->GetParameters()->color), this, QString());
    // The dialog returns an invalid colour when it is cancelled, which is how a cancel is told
    // from choosing black.
    if (chosen.isValid())
        object->SetColor(ChosenColour(chosen), nullptr);
}

void Objects3DTabWidget::ChangeGroupColorActionTriggered()
{
    Geometry::GeometryGroup* group = CurrentGroup();
    if (!group)
        return;
    const QColor chosen = QColorDialog::getColor(DialogColour(group->GetParameters()->color), this, QString());
    if (chosen.isValid())
        group->SetColor(ChosenColour(chosen).ToRGB());
}

// Relies on a current object implying an active scene, so Scene() is used without a check. The
// duplicate, reverse and small-object slots rest on the same rule.
void Objects3DTabWidget::RemoveObjectActionTriggered()
{
    if (Geometry::GeometryObject* object = CurrentObject())
        Scene()->RemoveObjectById(object->GetObjectId(), nullptr);
}

// The lock is tested here as well as in the menu, which only greys the entry out. Removing a group
// changes the grouping, so it falls under the grouping lock and not the movement lock.
void Objects3DTabWidget::RemoveGroupActionTriggered()
{
    if (Geometry::GeometryGroup* group = CurrentGroup(); group && !IsGroupingLocked())
        Geometry::TopLevelItems::RemoveGroup(*Scene(), group);
}

void Objects3DTabWidget::RemoveHiddenObjectsActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        Geometry::TopLevelItems::RemoveHidden(*scene);
}

void Objects3DTabWidget::DuplicateObjectActionTriggered()
{
    if (CurrentObject())
        Scene()->DuplicateCurrentObject(false);
}

// Runs the same scene command as Duplicate; the flag alone makes the difference. CurrentObject
// serves only as a test, as the scene finds its current object itself.
void Objects3DTabWidget::ReverseObjectActionTriggered()
{
    if (CurrentObject())
        Scene()->DuplicateCurrentObject(true);
}

void Objects3DTabWidget::DuplicateGroupActionTriggered()
{
    if (CurrentGroup())
        Scene()->DuplicateCurrentGroup(false);
}

void Objects3DTabWidget::ReverseGroupActionTriggered()
{
    if (CurrentGroup())
        Scene()->DuplicateCurrentGroup(true);
}

void Objects3DTabWidget::ShowAllActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        Geometry::TopLevelItems::SetVisible(*scene, true);
}

void Objects3DTabWidget::HideAllActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        Geometry::TopLevelItems::SetVisible(*scene, false);
}

// Selection goes by object id, not by name or position: the range runs from 0 to the last maxilla
// id. The mandible's slot passes its own first and last id.
void Objects3DTabWidget::ShowMaxillaWithTeethOnlyActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        Geometry::TopLevelItems::ShowObjectsInIdRange(*scene, 0, Geometry::GeometryObjectTypes::GetMaxillaLastObjectId());
}

void Objects3DTabWidget::ShowMandibleWithTeethOnlyActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        Geometry::TopLevelItems::ShowObjectsInIdRange(*scene, Geometry::GeometryObjectTypes::GetMandibleFirstObjectId(),
                                                      Geometry::GeometryObjectTypes::GetMandibleLastObjectId());
}

void Objects3DTabWidget::MoveUpToFirstContact()
{
    if (Geometry::Geometry* scene = Scene())
        scene->MoveUpToFirstContact();
}

// Works on the current item through its Moveable base, so objects and groups take the same path.
// This is the item's own flag, separate from the password lock on movements that
// LockActionTriggered handles for the whole scene.
void Objects3DTabWidget::ToggleSelectedObjectMovementLock()
{
    if (Geometry::Moveable* current = Scene() ? Scene()->GetCurrentItem() : nullptr)
        current->SetLocked(!current->IsLocked());
}

// Drawing a nerve is bound to the implants lock, as in the menu. The name is translated when the
// object is made, so it is stored in the language in use at that moment.
void Objects3DTabWidget::CreateNerveObjectActionTriggered()
{
    if (Geometry::Geometry* scene = Scene(); scene && !scene->IsImplantsLocked())
        scene->AddNewGeometryObject(tr("Nerve").toStdWString());
}

void Objects3DTabWidget::FinishSetNerveObjectPointsActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        scene->LeavePickMode();
}

// Does nothing, without a message, while movements are locked. The current object is tried first
// and the group only when there is none.
void Objects3DTabWidget::ResetTransformationsButtonTriggered()
{
    Geometry::Geometry* scene = Scene();
    if (!scene || scene->IsObjectMovementsLocked())
        return;
    if (Geometry::GeometryObject* object = scene->GetCurrentGeometryObject())
        scene->ResetTransformOfObject(object);
    else if (Geometry::GeometryGroup* group = scene->GetCurrentGroup())
        scene->ResetTransformOfGroup(group);
}

void Objects3DTabWidget::RemoveSmallObjectsActionTriggered()
{
    if (!CurrentObject())
        return;
    bool confirmed = false;
    const int threshold =
        QInputDialog::getInt(this, tr("Remove small objects"), tr("Face treshold:"), 20000, 0, 2147483647, 1000, &confirmed);
    // The order of the test matters: after a cancel the command is not run and no error is shown.
    // The scene returns false when no part reaches the threshold, which is reported rather than
    // silently ignored.
    if (confirmed && !Scene()->RemoveSmallObjects(threshold))
        QMessageBox::critical(this, tr("Remove small objects"), tr("No part of the object has that many faces."),
                              QMessageBox::Ok);
}

// Presets the dialog with 20000 faces in steps of 1000, an edge of 0.15 and an angle of 7, then
// reads the user's values back only if the dialog was accepted.
void Objects3DTabWidget::OptimizationActionTriggered()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    OptimizeDialog dialog(this);
    dialog.SetFaceThreshold(20000, 1000);
    dialog.SetMinTriangleEdge(0.15);
    dialog.SetMinAngle(7.0);
    // The scene takes the angle before the edge, the reverse of the order in which the dialog was
    // filled. Both are floats, so swapping them would compile without a warning.
    if (dialog.exec() == QDialog::Accepted)
        scene->OptimizeCurrentObject(dialog.GetFaceThreshold(), static_cast<float>(dialog.GetMinAngle()),
                                     static_cast<float>(dialog.GetMinTriangleEdge()));
}

void Objects3DTabWidget::SplitObjectClicked()
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetPickingMode(SplitPickMode, nullptr);
}

// LeavePickMode takes no mode, so this is the same call that ends the picking of nerve points: it
// leaves whichever mode is on.
void Objects3DTabWidget::CancelSplitObjectClicked()
{
    if (Geometry::Geometry* scene = Scene())
        scene->LeavePickMode();
}

// The flag chooses the reach: false for the current item here, true for every object in the slot
// below.
void Objects3DTabWidget::ApplyTransformationsButtonTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        Geometry::ObjectEdits::ApplyTransformations(*scene, false);
}

void Objects3DTabWidget::ApplyTransformationsOnAllButtonTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        Geometry::ObjectEdits::ApplyTransformations(*scene, true);
}

void Objects3DTabWidget::SetNerveObjectDiameterActionTriggered()
{
    Geometry::GeometryObject* object = CurrentObject();
    if (!object)
        return;
    // The object keeps the tube's distance from its centre line; the user reads a diameter.
    bool confirmed = false;
    // A stored 1.5 is shown as 3.000, and entering 4 stores 2. The limits of 0 and 20 apply to the
    // diameter, so the stored value lies between 0 and 10. The doubling here and the halving below
    // must stay paired, or each confirmation would change the tube.
    const double diameter =
        QInputDialog::getDouble(this, tr("Change nerve diameter"), tr("Diameter:"),
                                2.0 * static_cast<double>(object->GetParameters()->nerveDiameter), 0.0, 20.0, 3, &confirmed);
    if (confirmed)
        object->SetNerveDiameter(static_cast<float>(diameter / 2.0));
}

void Objects3DTabWidget::SetNerveObjectPointsActionTriggered()
{
    if (Geometry::Geometry* scene = Scene(); scene && !scene->IsImplantsLocked())
        Geometry::ObjectEdits::StartNerveObjectPoints(*scene);
}

// Shared by the four implant commands. The command gets the scene and a list to fill with the
// indices of implants it left unchanged, which gives three outcomes: a plain failure, a full
// success that stays silent, and a partial success that names the implants left out.
void Objects3DTabWidget::ChangeObjectByImplants(
    const std::function<bool(Geometry::Geometry&, std::vector<int>*)>& command, bool cutting)
{
    if (!CurrentObject())
        return;
    Geometry::Geometry* scene = Scene();
    const QString title = cutting ? tr("Cut error") : tr("Add error");
    const QString text = cutting ? tr("Error during geometry cut") : tr("Error during geometry add");
    std::vector<int> unchanged;
    // On failure the list is not looked at: the general error replaces the per-implant warning, so
    // the user sees one message and not two.
    if (!command(*scene, &unchanged)) {
        QMessageBox::critical(this, title, text, QMessageBox::Ok);
        return;
    }
    if (unchanged.empty())
        return;
    QStringList names;
    const std::vector<Implants::Implant*>& implants = scene->GetImplants();
    for (int index : unchanged) {
        const Implants::Implant* implant = implants[static_cast<size_t>(index)];
        // The indices count from 0 into the scene's implant list, while the user counts from 1: an
        // unnamed implant at index 2 is listed as "Implant 3".
        names << (implant->GetName().empty() ? tr("Implant %1").arg(index + 1)
                                             : QString::fromStdWString(implant->GetName()));
    }
    const QString list = names.join(QStringLiteral(", "));
    QMessageBox::warning(this, title,
                         text + QStringLiteral("\n")
                             + (cutting ? tr("These implants could not be cut: %1")
                                        : tr("These implants could not be added: %1")).arg(list),
                         QMessageBox::Ok);
}

void Objects3DTabWidget::PickIntraoralPointsActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        Geometry::ObjectEdits::StartPickingObjectPoints(*scene);
}

// Checks the points itself, since the menu's greyed entry does not protect a direct call. The
// points must still belong to the current object, because their face indices mean nothing on
// another mesh.
void Objects3DTabWidget::CreateIntraoralActionTriggered()
{
    Geometry::GeometryObject* object = CurrentObject();
    if (!object || !HoldsClosingPoints(*object))
        return;
    const std::vector<Math::GeometryObjectPoint>& picked = object->GetParameters()->pickedPoints;
    // The faces are handed over in shared static state, so they must be written before
    // AddClosedCopy is called. The order of picking is kept, which is why swapping the first two
    // points matters to the result.
    for (std::size_t k = 0; k < Geometry::IntraoralPointCount; ++k)
        Geometry::IntraoralFaces::faces[k] = picked[k].index;
    // Success needs no message, as the new object appears in the list through the scene's
    // notifications. A scan without an open border is reported as information, not as an error,
    // since nothing went wrong.
    switch (Geometry::GeometryJobFillHoles::AddClosedCopy(Scene(), object, m_Progress)) {
    case Geometry::ClosedCopyOutcome::Added:
        break;
    case Geometry::ClosedCopyOutcome::AlreadyClosed:
        QMessageBox::information(this, tr("Create closed model from scan"),
                                 tr("\"%1\" has no open border: there was nothing to fill, and no copy was made.")
                                     .arg(QString::fromStdWString(object->GetName())),
                                 QMessageBox::Ok);
        break;
    case Geometry::ClosedCopyOutcome::Failed:
        QMessageBox::critical(this, tr("Create error"), tr("The model could not be closed"), QMessageBox::Ok);
        break;
    }
}

void Objects3DTabWidget::InverseIntraoralPointsActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        Geometry::ObjectEdits::SwapFirstPickedPoints(*scene);
}

// In CutObjectByInserts the first flag chooses cutting over adding and the second inserts over
// abutments: (false, false) adds abutments, (false, true) adds inserts, (true, true) cuts by
// inserts. The last argument of ChangeObjectByImplants must agree with the first flag, as it picks
// the wording of the messages.
void Objects3DTabWidget::AddAbutmentsToObjectTriggered()
{
    ChangeObjectByImplants([](Geometry::Geometry& s, std::vector<int>* u) { return s.CutObjectByInserts(false, false, u); },
                           false);
}

void Objects3DTabWidget::AddInsertsToObjectTriggered()
{
    ChangeObjectByImplants([](Geometry::Geometry& s, std::vector<int>* u) { return s.CutObjectByInserts(false, true, u); },
                           false);
}

void Objects3DTabWidget::CutObjectByInsertsTriggered()
{
    ChangeObjectByImplants([](Geometry::Geometry& s, std::vector<int>* u) { return s.CutObjectByInserts(true, true, u); },
                           true);
}

void Objects3DTabWidget::CutObjectByImplantsTriggered()
{
    ChangeObjectByImplants([](Geometry::Geometry& s, std::vector<int>* u) { return s.CutObjectByImplants(u); }, true);
}

// Takes both jaws through the default arguments. Connecting a signal that carries a checked flag
// straight to CreateGroupClicked would pass that flag as the maxilla argument.
void Objects3DTabWidget::CreateGroupFromAllVisibleObjectsActionTriggered()
{
    CreateGroupClicked();
}

// The dialog gets the scene before it runs and lives on the stack to the end of the slot, so its
// parameters can still be read after it closes.
void Objects3DTabWidget::FindBestOcclusionClicked()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    FindBestOcclustionWidget dialog(parentWidget());
    dialog.SetGeometry(scene);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The progress object has to be set before the search starts, as FindBestOcclusion itself is
    // given only the parameters.
    scene->SetProgress(m_Progress);
    scene->FindBestOcclusion(dialog.GetParameters());
}

void Objects3DTabWidget::CreateGroupClicked(bool maxilla, bool mandible)
{
    Geometry::Geometry* scene = Scene();
    if (!scene || scene->IsObjectGroupingLocked())
        return;
    // The top-level visible items either share one placement, or the user decides whether the
    // group bakes their placements into the vertices.
    QString report;
    // Starts true, so with no item or just one there is nothing to compare and no question is
    // asked.
    bool equal = true;
    bool first = true;
    Math::Point firstRotation;
    Math::Point firstTranslation;
    const auto visit = [&](const QString& name, bool known, const Math::Point& rotation, const Math::Point& translation) {
        // An item whose placement the scene cannot give is left out of both the report and the
        // comparison, so it cannot trigger the question by itself.
        if (!known)
            return;
        report += TransformLine(name, rotation, translation);
        if (first) {
            firstRotation = rotation;
            firstTranslation = translation;
            first = false;
            return;
        }
        // Each axis may differ by up to 0.001, measured from the first item and not from the
        // previous one. With x translations of 0, 0.0008 and 0.0016 the third counts as different,
        // although it lies within the tolerance of the second.
        const auto same = [](const Math::Point& a, const Math::Point& b) {
            return std::abs(a.x - b.x) <= 0.001f && std::abs(a.y - b.y) <= 0.001f && std::abs(a.z - b.z) <= 0.001f;
        };
        equal = equal && same(rotation, firstRotation) && same(translation, firstTranslation);
    };
    for (Geometry::GeometryObject* object : scene->GetObjects()) {
        // A group id of -1 marks a top-level item. Members of a group are skipped because the
        // group's own placement stands for them in the loop below.
        if (object->GetGroupId() != -1 || !object->IsVisible())
            continue;
        Math::Point rotation;
        Math::Point translation;
        const bool known = scene->GetObjectTransform(object, rotation, translation);
        visit(QString::fromStdWString(object->GetName()), known, rotation, translation);
    }
    for (Geometry::GeometryGroup* group : scene->GetGroups()) {
        if (group->GetGroupId() != -1 || !group->IsVisible())
            continue;
        Math::Point rotation;
        Math::Point translation;
        const bool known = scene->GetGroupTransform(group, rotation, translation);
        visit(QString::fromStdWString(group->GetName()), known, rotation, translation);
    }
    bool bake = false;
    // The report lists every compared item, including those that agree, so the user can see which
    // one stands out.
    if (!equal) {
        const QString question =
            tr("There is a following difference in transformations in grouped objects:") + QStringLiteral("\n\n") +
            report + QLatin1Char('\n') + tr("Do you want to apply those transformations on all objects?");
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, tr("Create group"), question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancel, which the Escape key also gives, makes no group. No still makes the group but
        // leaves the vertices as they are; only Yes bakes the placements in.
        if (answer == QMessageBox::Cancel)
            return;
        bake = answer == QMessageBox::Yes;
    }
    scene->AddGroup(tr("Group"), bake, maxilla, mandible);
}

// A current object goes to the object exporter. For a group the scene exporter gets the whole
// scene, with the same two numbers as in UploadActionTriggered, so a change to one call should be
// weighed for the other.
void Objects3DTabWidget::ExportActionTriggered()
{
    if (Geometry::GeometryObject* object = CurrentObject()) {
        Geometry::Exporters::GeometryObjectExporter exporter;
        exporter.ExportToFile(object, m_Progress, this);
    } else if (CurrentGroup()) {
        Geometry::Exporters::GeometryExporter exporter;
        exporter.ExportToFile(Scene(), 2, 0, m_Progress, this);
    }
}

// Needs no test of the scene: without one there is neither a current object nor a current group,
// and the slot returns before using it.
void Objects3DTabWidget::UploadActionTriggered()
{
    Geometry::Geometry* scene = Scene();
    if (Geometry::GeometryObject* object = CurrentObject()) {
        Geometry::Exporters::GeometryObjectExporter exporter;
        exporter.Upload(object, m_Progress, this);
        return;
    }
    Geometry::GeometryGroup* group = CurrentGroup();
    if (!group)
        return;
    bool guideOrWafer = false;
    // One wafer or drill guide among the visited items blocks the upload of the whole group. An
    // item that is not a mesh fails the cast and is passed over, so it never blocks by itself.
    group->ForEachItem([&](Geometry::Item3D* item) {
        const auto* object = dynamic_cast<const Geometry::GeometryObject*>(item);
        const int id = object ? object->GetObjectId() : -1;
        if (object && (Geometry::GeometryObject::IsWaferId(id) || Geometry::GeometryObject::IsDrillGuideId(id)))
            guideOrWafer = true;
    });
    if (guideOrWafer) {
        QMessageBox::critical(this, tr("Upload error"),
                              tr("Uploading group of objects with wafer or drillguide is not possible."),
                              QMessageBox::Ok);
        return;
    }
    Geometry::Exporters::GeometryExporter exporter;
    exporter.Upload(scene, 2, 0, m_Progress, this);
}

void Objects3DTabWidget::UploadWithScanBodiesActionTriggered()
{
    Geometry::GeometryObject* object = CurrentObject();
    if (!object)
        return;
    // One mesh of the visible implants' scan bodies, each where its implant holds it, and the
    // object in its world placement; it never enters the scene or the history.
    std::vector<Math::Point> vertices;
    std::vector<Geometry::Face> faces;
    const auto append = [&](const Geometry::Renderable& mesh, const Math::Matrix& matrix) {
        // Taken before the vertices are added, as faces index into the joined list. If 100
        // vertices are already there, a face (0, 1, 2) becomes (100, 101, 102). Only positions and
        // faces are carried over.
        const int base = static_cast<int>(vertices.size());
        for (int v = 0; v < mesh.GetVertexCount(); ++v)
            vertices.push_back(mesh.GetVertices()[v].position.Transform(matrix));
        for (int f = 0; f < mesh.GetFaceCount(); ++f) {
            const std::int32_t* corners = mesh.GetFaces()[f].corners;
            faces.emplace_back(corners[0] + base, corners[1] + base, corners[2] + base);
        }
    };
    for (Implants::Implant* implant : Scene()->GetImplants()) {
        // Hidden implants, and those without a definition or this layer, are skipped. If none
        // remains, the object is uploaded on its own.
        Implants::ImplantLayer* layer =
            implant->IsVisible() && implant->GetDefinition() ? implant->GetDefinition()->GetLayer(11) : nullptr;
        if (!layer)
            continue;
        // The scan body's mesh is the one made from its mesh file, placed as the implant draws it.
        layer->BuildFileObject();
        const Geometry::GeometryObject* scanBody = layer->GetFileObject();
        if (!scanBody || scanBody->GetVertexCount() == 0)
            continue;
        // Starts from the implant's place in the scene and adds the layer's turn and offset, then
        // the mesh's own matrix. Rotations and translations do not commute, so changing the order
        // of these calls would shift the scan body against its implant.
        Math::Matrix matrix = Scene()->GetItemMatrix(implant);
        matrix.RotateX(-90.0f);
        matrix.RotateY(static_cast<float>(layer->GetRotation()));
        matrix.Translate(0.0f, static_cast<float>(layer->GetOffset()), 0.0f);
        matrix.Multiply(scanBody->GetMatrix());
        append(*scanBody, matrix);
    }
    append(*object, object->GetWorldMatrix());
    // The vertices already carry their placements, so the joined mesh gets a default matrix and
    // not the object's, which would place it twice.
    Geometry::GeometryObject* upload = Geometry::Geometry::CreateObjectFromMesh(
        static_cast<int>(vertices.size()), static_cast<int>(faces.size()), vertices.data(), faces.data(), Math::Matrix());
    if (!upload)
        return;
    // The joined mesh takes the name and id of the object, so the exporter sees it under the same
    // identity.
    upload->SetNameAndId(object->GetName(), object->GetObjectId());
    Geometry::Exporters::GeometryObjectExporter exporter;
    exporter.Upload(upload, m_Progress, this);
    // The mesh was made outside the scene, so this slot has to let go of it once the exporter
    // returns. It is deleted only when Release says so.
    if (upload->Release())
        delete upload;
}

// A modal dialog whose figures are read once, before it opens. Every widget is a child of the
// dialog on the stack and is destroyed with it.
void Objects3DTabWidget::ShowObjectPropertiesActionTriggered()
{
    Geometry::GeometryObject* object = CurrentObject();
    if (!object)
        return;
    QDialog dialog;
    dialog.setWindowTitle(tr("Object propeties"));
    auto* grid = new QGridLayout(&dialog);
    const Math::Color& colour = object->GetParameters()->color;
    auto* swatch = new QWidget(&dialog);
    swatch->setMinimumSize(40, 16);
    // The casts cut off the fraction, so a channel of 0.5 gives 127. The object's stored colour is
    // shown even for a mesh drawn with its own texture or vertex colours.
    swatch->setStyleSheet(QStringLiteral("background-image: url(none); background-color: rgb(%1, %2, %3);")
                              .arg(static_cast<int>(colour.r * 255.0f))
                              .arg(static_cast<int>(colour.g * 255.0f))
                              .arg(static_cast<int>(colour.b * 255.0f)));
    grid->addWidget(new QLabel(tr("Object name:"), &dialog), 0, 0);
    grid->addWidget(new QLabel(QString::fromStdWString(object->GetName()), &dialog), 0, 1);
    grid->addWidget(new QLabel(tr("Color:"), &dialog), 1, 0);
    grid->addWidget(swatch, 1, 1);
    grid->addWidget(new QLabel(tr("Surface:"), &dialog), 2, 0);
    // Six significant digits: 1234.5678 reads 1234.57, and from a million upwards the text turns
    // to exponent form, such as 1.23457e+06.
    grid->addWidget(new QLabel(QString::number(static_cast<double>(object->GetSurfaceArea()), 'g', 6), &dialog), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("mm^2"), &dialog), 2, 2);
    grid->addWidget(new QLabel(tr("Volume:"), &dialog), 3, 0);
    grid->addWidget(new QLabel(QString::number(static_cast<double>(object->GetVolume()), 'g', 6), &dialog), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("mm^3"), &dialog), 3, 2);
    grid->addWidget(new QLabel(tr("Number of faces:"), &dialog), 4, 0);
    grid->addWidget(new QLabel(QString::number(object->GetFaceCount()), &dialog), 4, 1);
    auto* invert = new QPushButton(tr("Invert"), &dialog);
    // Flips the faces at once on each press, and Close does not take that back. The connection is
    // bound to the dialog, so the captured object is not used after the dialog is gone.
    connect(invert, &QPushButton::clicked, &dialog, [object] { object->FlipFaces(); });
    grid->addWidget(invert, 5, 0);
    auto* close = new QPushButton(tr("Close"), &dialog);
    connect(close, &QPushButton::clicked, &dialog, &QDialog::close);
    grid->addWidget(close, 6, 4);
    dialog.adjustSize();
    // The width is known only after adjustSize has laid out the labels, so this order is needed
    // for the limit to fit the contents.
    dialog.setMaximumWidth(dialog.width());
    dialog.exec();
}

void Objects3DTabWidget::ObjectMovementsLockActionTriggered()
{
    LockActionTriggered(false);
}

void Objects3DTabWidget::ObjectGroupingLockActionTriggered()
{
    LockActionTriggered(true);
}

// Serves both locks in three states. Without a lock it asks for a new password and creates one;
// with a lock that is closed it asks for the password; with a lock that is not closed it only
// tells the user, so a second lock is never laid over the first.
void Objects3DTabWidget::LockActionTriggered(bool grouping)
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    // The locks bind every user alike, as the main window's lock dialog makes them.
    const bool exists = grouping ? scene->HasObjectGroupingLock() : scene->HasObjectMovementsLock();
    if (exists) {
        const bool closed = grouping ? scene->IsObjectGroupingLocked() : scene->IsObjectMovementsLocked();
        if (!closed) {
            if (grouping)
                QMessageBox::information(this, tr("Object grouping lock"), tr("Object grouping are already locked!"));
            else
                QMessageBox::information(this, tr("Object movements lock"), tr("Object movements are already locked!"));
            return;
        }
        // The dialog is built with false to enter an existing password and, further down, with
        // true to choose a new one. Here it must get the lock's stored password through Init
        // before it runs.
        PasswordDialog dialog(false, this);
        dialog.Init(grouping ? scene->GetObjectGroupingLockPassword() : scene->GetObjectMovementsLockPassword());
        if (dialog.exec() != QDialog::Accepted)
            return;
        const QByteArray password = QByteArray::fromStdString(dialog.GetTextPassword());
        // The entered password is handed to the scene, which keeps the lock itself:
        // HasObjectGroupingLock and IsObjectGroupingLocked are separate questions, and likewise
        // for movements.
        if (grouping)
            scene->SetObjectGroupingEnteredPassword(password);
        else
            scene->SetObjectMovementsEnteredPassword(password);
        return;
    }
    PasswordDialog dialog(true, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QByteArray password = QByteArray::fromStdString(dialog.GetTextPassword());
    if (grouping)
        scene->CreateObjectGroupingLock(password, QByteArray());
    else
        scene->CreateObjectMovementsLock(password, QByteArray());
}

} // namespace Tovo::Components
