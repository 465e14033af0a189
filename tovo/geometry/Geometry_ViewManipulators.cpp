// Manipulator hit tests of the current item and implant for the 3D view, the implant's
// manipulator drags, and what a click or a double click selects.

#include "tovo/geometry/Geometry.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/implants/Implant.h"

#include <limits>
#include <memory>

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
Implants::Implant* Geometry::GetDraggableImplant() const
{
    if (!ApplicationSettings::Settings::Instance().MoveAndRotateImplantsIn3DView || IsImplantsLocked())
        return nullptr;
    if (!(m_Parameters.showImplants || m_Parameters.showAbutments || m_Parameters.showInserts ||
          m_Parameters.showSleeves) ||
        !(m_ImplantsTabShown || m_DrillGuideTabShown))
        return nullptr;
    Implants::Implant* implant = GetCurrentImplant();
    return implant && implant->IsVisible() ? implant : nullptr;
}

// ----------------------------------------------------------------------------------------------
int Geometry::HitTestCurrentItemManipulator(const Math::Matrix& view, float x, float y, bool rotate, bool scale)
{
    if (!IsDragAllowed())
        return 0;
    GeometryObject* object = GetCurrentGeometryObject();
    Moveable* item = object ? static_cast<Moveable*>(object) : GetCurrentGroup();
    if (!item || !item->IsVisible() || item->IsLocked() || (scale && !item->IsWaxUp()))
        return 0;
    // Arrows move only while a tab offers the item tools; rings turn the item from any tab.
    if (!rotate && !(m_ImplantsTabShown || m_ObjectsTabShown || IsSetupToolOn()))
        return 0;
    item->PlaceManipulator();
    return item->HitTestManipulator(GetDragMatrix(view, item), Math::Point(x, y, 0.0f), rotate);
}

// ----------------------------------------------------------------------------------------------
int Geometry::HitTestImplantManipulator(const Math::Matrix& view, float x, float y, bool rotate)
{
    Implants::Implant* implant = GetDraggableImplant();
    if (!implant || implant->IsLocked())
        return 0;
    implant->PlaceManipulator();
    return implant->HitTestManipulator(GetDragMatrix(view, implant), Math::Point(x, y, 0.0f), rotate);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::RotateImplantByManipulator(const Math::Matrix& view, const Math::Point& last,
                                          const Math::Vector& screenDelta, const Math::Vector& worldDelta,
                                          bool first)
{
    Implants::Implant* implant = GetDraggableImplant();
    if (!implant || implant->IsLocked())
        return false;
    const Math::Matrix drag = GetDragMatrix(view, implant);
    // The ring follows the cursor: the point the drag reached on the screen.
    const Math::Point cursor = last + screenDelta;
    if (first && implant->PickManipulatorHandle(drag, last, true) == 0)
        return false;
    if (implant->activeHandle == 0)
        return false;
    std::unique_ptr<History::HistorySet> set;
    if (first)
        set = std::make_unique<History::HistorySet>();
    implant->RotateByManipulator(drag, first ? last : cursor, first, worldDelta, first, set.get());
    if (set && set->GetCommandCount() > 0)
        History::HistoryManager::GetInstance()->PushSet(set.release());
    UpdateGeometry();
    StateModified();
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::MoveImplantByManipulator(const Math::Matrix& view, const Math::Point& last,
                                        const Math::Vector& worldDelta, bool first)
{
    Implants::Implant* implant = GetDraggableImplant();
    if (!implant || implant->IsLocked())
        return false;
    const Math::Matrix drag = GetDragMatrix(view, implant);
    if (first && implant->PickManipulatorHandle(drag, last, false) == 0)
        return false;
    if (implant->activeHandle == 0)
        return false;
    std::unique_ptr<History::HistorySet> set;
    if (first)
        set = std::make_unique<History::HistorySet>();
    implant->MoveAlongManipulatorAxis(drag, last, worldDelta, first, set.get());
    if (set && set->GetCommandCount() > 0)
        History::HistoryManager::GetInstance()->PushSet(set.release());
    UpdateGeometry();
    StateModified();
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::MoveImplantPivotByManipulator(const Math::Matrix& view, const Math::Point& last,
                                             const Math::Vector& worldDelta, bool first)
{
    Implants::Implant* implant = GetDraggableImplant();
    if (!implant || implant->IsLocked())
        return false;
    const Math::Matrix drag = GetDragMatrix(view, implant);
    if (!first && implant->activeHandle == 0)
        return false;
    // The implant records its own undo step when the drag starts.
    implant->MoveManipulatorPoint(drag, last, worldDelta, first);
    if (implant->activeHandle == 0)
        return false;
    UpdateGeometry();
    StateModified();
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::PickImplantAt(float x, float y, const Math::Matrix& view)
{
    Math::Matrix viewProjection = view;
    viewProjection.Multiply(m_Parameters.sceneMatrix);
    Implants::Implant* nearest = nullptr;
    float nearestDepth = std::numeric_limits<float>::max();
    for (Implants::Implant* implant : m_Implants) {
        float depth = 0.0f;
        if (implant->IsVisible() && implant->PickAxis(x, y, depth, viewProjection) && depth < nearestDepth) {
            nearest = implant;
            nearestDepth = depth;
        }
    }
    if (!nearest)
        return false;
    SetActiveImplantObject(nearest, nullptr);
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::PickForDoubleClick(float x, float y, const Math::Matrix& view, bool& implantHit,
                                  bool& picturePlaneHit)
{
    implantHit = picturePlaneHit = false;
    m_PickedPicturePlane = nullptr;
    if ((m_Parameters.showImplants || m_Parameters.showAbutments) && PickImplantAt(x, y, view)) {
        implantHit = true;
        return true;
    }
    float depth = 0.0f;
    m_PickedPicturePlane = GetPictureUnderCursor(Math::Point(x, y, 0.0f), view, depth);
    picturePlaneHit = m_PickedPicturePlane != nullptr;
    return picturePlaneHit;
}

} // namespace Tovo::Geometry
