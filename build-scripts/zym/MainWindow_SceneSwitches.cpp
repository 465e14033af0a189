// What the active scene shows: the implants and their parts, the drawn nerves, the scans kept
// under a name and the set-up teeth; and the two objects the window starts afresh (the nerves)
// and the wax-up tooth of a tooth button.
#include "MainWindow.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/tabwidgets/WaxUpTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/studies/Study.h"

#include <memory>

namespace {

/// Whether the object is one of the set-up's teeth.
bool IsSetupTooth(const Tovo::Geometry::GeometryObject& object)
{
    // With the search position fixed at 0, rfind can only match at the very start, so this is a
    // prefix test: "Tooth:11" passes, "My Tooth:11" does not.
    return object.GetName().rfind(L"Tooth:", 0) == 0;
}

/// Pushes the set as one undo step when it holds anything; true when it did.
bool PushUnlessEmpty(std::unique_ptr<Tovo::History::HistorySet> set)
{
    // An empty set dies here with its unique_ptr, so a switch that changed nothing leaves no blank
    // undo step behind.
    if (set->GetCommandCount() == 0)
        return false;
    // After release() this function no longer deletes the set; the caller's pointer is already
    // null because it was moved in.
    Tovo::History::HistoryManager::GetInstance()->PushSet(set.release());
    return true;
}

} // namespace

// The new value is the negation of the scene's own flag, so no second copy of the state is kept
// here. Without a history set, this switch pushes no undo step.
void MainWindow::ToggleImplantSafetyZonesVisibilityActionTriggered()
{
    if (Tovo::Geometry::Geometry* scene = ActiveScene())
        scene->SetShowImplantsSafetyZones(!scene->GetParameters().showImplantsSafetyZones, nullptr);
}

// One state is read for the whole scene and its opposite is given to the user-created objects, so
// a mixed scene ends uniform. With visible true, a shown nerve is hidden and an already hidden one
// is skipped; a single undo step covers them all.
void MainWindow::ToggleNervesVisibilityTriggered()
{
    Tovo::Geometry::Geometry* scene = ActiveScene();
    if (!scene)
        return;
    const bool visible = scene->AreUserObjectsVisible();
    auto set = std::make_unique<Tovo::History::HistorySet>();
    for (Tovo::Geometry::GeometryObject* object : scene->GetObjects()) {
        if (object->IsUserCreated() && object->IsVisible() == visible)
            object->SetVisible(!visible, set.get());
    }
    // Nothing recorded means nothing changed, so the redraw and the study refresh are left out
    // too.
    if (!PushUnlessEmpty(std::move(set)))
        return;
    scene->UpdateDrawing();
    ViewsChanged();
    StudyChanged();
}

// The member pointer tells the shared setter which flag to write. The flag negated in the second
// argument must be the same one, or the switch would follow another part's state.
void MainWindow::ImplantsActionTriggered()
{
    if (Tovo::Geometry::Geometry* scene = ActiveScene())
        scene->SetShowImplantPart(&Tovo::Geometry::GeometryParameters::showImplants,
                                  !scene->GetParameters().showImplants);
}

void MainWindow::ImplantsAxisActionTriggered()
{
    if (Tovo::Geometry::Geometry* scene = ActiveScene())
        scene->SetShowImplantPart(&Tovo::Geometry::GeometryParameters::implantDisplayFlag1,
                                  !scene->GetParameters().implantDisplayFlag1);
}

void MainWindow::AbutmentAxisActionTriggered()
{
    if (Tovo::Geometry::Geometry* scene = ActiveScene())
        scene->SetShowImplantPart(&Tovo::Geometry::GeometryParameters::implantDisplayFlag2,
                                  !scene->GetParameters().implantDisplayFlag2);
}

void MainWindow::AbutmentActionTriggered()
{
    if (Tovo::Geometry::Geometry* scene = ActiveScene())
        scene->SetShowImplantAbutments(!scene->GetParameters().showAbutments);
}

void MainWindow::GuidingActionTriggered()
{
    if (Tovo::Geometry::Geometry* scene = ActiveScene())
        scene->SetShowImplantLayer9(!scene->GetParameters().showImplantLayer9);
}

// Each object whose name matches exactly is flipped by its own state, not brought to a common one:
// a shown and a hidden namesake swap places. No undo step is pushed.
void MainWindow::ToggleNamedObjectsVisibility(const std::wstring& name)
{
    Tovo::Geometry::Geometry* scene = ActiveScene();
    if (!scene)
        return;
    for (Tovo::Geometry::GeometryObject* object : scene->GetObjects()) {
        if (object->GetName() == name)
            object->SetVisible(!object->IsVisible(), nullptr);
    }
}

void MainWindow::VirtualSetupActionTriggered()
{
    Tovo::Geometry::Geometry* scene = ActiveScene();
    if (!scene)
        return;
    auto set = std::make_unique<Tovo::History::HistorySet>();
    bool visible = false;
    bool first = true;
    for (Tovo::Geometry::GeometryObject* object : scene->GetObjects()) {
        if (!IsSetupTooth(*object))
            continue;
        // The first tooth decides for the whole set-up. If it is hidden and the second is shown,
        // visible becomes true and both end up shown.
        if (first)
            visible = !object->IsVisible();
        first = false;
        object->SetVisible(visible, set.get());
    }
    if (!PushUnlessEmpty(std::move(set)))
        return;
    ViewsChanged();
    StudyChanged();
}

void MainWindow::RestartNamedObject(const std::wstring& name)
{
    Tovo::Geometry::Geometry* scene = ActiveScene();
    if (!scene)
        return;
    Tovo::History::CommandsSet scope(true);
    for (Tovo::Geometry::GeometryObject* object : scene->GetObjects()) {
        if (object->GetName() == name) {
            scene->RemoveObjectById(object->GetObjectId(), &scope);
            // Only the first namesake is removed. Leaving at once also avoids walking on through
            // the object list after a removal.
            break;
        }
    }
    // Runs whether or not an old object was found, so the first use simply creates one.
    scene->AddNewGeometryObject(name);
    // The slice views pick the new nerve's points.
    if (currentView)
        currentView->SetSliceViewMode(6);
}

// The new tooth takes the visibility of the first set-up tooth, so it does not appear alone in a
// hidden set-up. Without a scene or any such tooth it starts visible.
void MainWindow::AddWaxUpToothFromButton(const QString& number)
{
    if (!currentStudy)
        return;
    bool visible = true;
    if (Tovo::Geometry::Geometry* scene = ActiveScene()) {
        for (Tovo::Geometry::GeometryObject* object : scene->GetObjects()) {
            if (IsSetupTooth(*object)) {
                visible = object->IsVisible();
                break;
            }
        }
    }
    currentStudy->AddWaxUpTooth(number.toStdWString(),
                                Tovo::Components::WaxUpTabWidget::ToothPlacement(*currentStudy, number), 0.0f,
                                visible);
}
