// Window commands on the scene's objects as a whole: group or ungroup them all, lock the 3D-scan
// objects against movement, fuse the scanned models onto the reference brick, and take the
// natural head position from the focused 3D view.
#include "MainWindow.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/geometry/FusionAlignment.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/NaturalHeadPosition.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/math/Color.h"
#include "tovo/math/Matrix.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <QAction>
#include <QMessageBox>

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using Tovo::Geometry::GeometryObject;

/// The objects the scanned-brick workflow loads: the reference brick, the scanned brick, the
/// scanned model and the scanned set-up.
bool IsScanObject(const GeometryObject& object)
{
    const std::wstring name = object.GetName();
    return name == L"brick" || name == L"Lego" || name == L"Model" || name == L"Set-up";
}

/// What moves with the object: its group when it has one, else the object itself.
Tovo::Geometry::Moveable* MovingItem(Tovo::Geometry::Geometry& scene, GeometryObject* object)
{
    if (object->GetGroupId() != -1) {
        if (Tovo::Geometry::GeometryGroup* group = scene.GetGroup(object->GetGroupId()))
            return group;
    }
    return object;
}

} // namespace

void MainWindow::GroupAllObjects()
{
    Tovo::Geometry::Geometry* scene = ActiveScene();
    if (!scene)
        return;
    if (!scene->GetGroups().empty()) {
        scene->RemoveAllGroups();
        return;
    }
    Tovo::History::CommandsSet step(true);
    // Drawn objects and the reference brick stay out of the group: they are hidden while it is
    // made, in a set that is never pushed, so their hiding is no step of its own.
    Tovo::History::HistorySet scratch;
    std::vector<GeometryObject*> hidden;
    for (GeometryObject* object : scene->GetObjects()) {
        if ((object->IsUserCreated() || object->GetName() == L"brick") && object->IsVisible()) {
            object->SetVisible(false, &scratch);
            hidden.push_back(object);
        }
    }
    if (Tovo::Geometry::GeometryGroup* group = scene->AddGroup(tr("Group"), false, true, true))
        group->SetColor(Tovo::Math::Color(1.0f, 0.271f, 0.0f, 1.0f).ToRGB());
    for (GeometryObject* object : hidden)
        object->SetVisible(true, &scratch);
}

void MainWindow::LockMovement()
{
    Tovo::Geometry::Geometry* scene = ActiveScene();
    if (!scene)
        return;
    std::vector<GeometryObject*> scanned;
    for (GeometryObject* object : scene->GetObjects()) {
        if (IsScanObject(*object))
            scanned.push_back(object);
    }
    const bool locked = !scanned.empty() && MovingItem(*scene, scanned.front())->IsLocked();
    QAction* lock = GetAction("Lock movement");
    SetActionIcon(GetAction("Fusion and separation"),
                  locked ? QStringLiteral("toolbar/fusion.png") : QStringLiteral("toolbar/fusion_locked.png"));
    SetActionIcon(lock, locked ? QStringLiteral("toolbar/fusion_locked.png") : QStringLiteral("toolbar/fusion_unlocked.png"));
    if (lock)
        lock->setText(locked ? QStringLiteral("Lock movement") : QStringLiteral("Unlock movement"));
    Tovo::History::CommandsSet step(true);
    for (GeometryObject* object : scanned)
        MovingItem(*scene, object)->SetLocked(!locked);
}

void MainWindow::FusionAndSeparationTriggered()
{
    Tovo::Geometry::Geometry* scene = ActiveScene();
    if (!scene)
        return;
    if (!scene->GetGroups().empty()) {
        QMessageBox::information(this, tr("Fusion and separation"), tr("Please ungroup all objects first"),
                                 QMessageBox::Ok);
        return;
    }
    GeometryObject* brick = nullptr;
    GeometryObject* lego = nullptr;
    for (GeometryObject* object : scene->GetObjects()) {
        if (object->GetName() == L"brick")
            brick = object;
        else if (!lego && object->GetName() == L"Lego")
            lego = object;
    }
    // A scanned brick locked against movement keeps every scanned object where it is.
    if (!brick || (lego && lego->IsLocked()))
        return;
    std::unique_ptr<Tovo::History::HistorySet> set(new (std::nothrow) Tovo::History::HistorySet());
    if (!set) {
        Tovo::Utils::WriteLog("MainWindow::FusionAndSeparationTriggered memory error");
        return;
    }
    // The scanned brick goes onto the reference brick; the models scanned with it follow it.
    Tovo::Math::Matrix placement;
    if (lego) {
        Tovo::Math::Matrix fusion;
        if (!Tovo::Geometry::FusionAlignment(lego).ComputeMatrix(fusion)) {
            Tovo::Utils::WriteLog("MainWindow::FusionAndSeparationTriggered no placement for the scanned brick");
            return;
        }
        placement = brick->GetMatrix();
        placement.Multiply(fusion);
        lego->SetMatrix(placement, set.get());
    }
    for (GeometryObject* object : scene->GetObjects()) {
        if (object->GetName() == L"Model" || object->GetName() == L"Set-up")
            object->SetMatrix(placement, set.get());
    }
    Tovo::History::HistoryManager::GetInstance()->PushSet(set.release());
    scene->StateModified();
    scene->UpdateState();
    scene->UpdateGeometry();
}

void MainWindow::SetNaturalHeadPositioningFromCurrentView(float angle)
{
    Tovo::Geometry::Geometry* scene = ActiveScene();
    Tovo::Components::GLWidget* view = currentView ? currentView->GetFocusedGLWidget() : nullptr;
    if (scene && view)
        Tovo::Geometry::NaturalHeadPosition::Apply(*scene, view->GetCameraState().rotation, angle);
}
