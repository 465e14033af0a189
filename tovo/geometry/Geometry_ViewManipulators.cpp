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

namespace {

// The axis of a hit handle, arrow or ring: the x pair (0x09) 1, the z pair (0x12) 2, the y pair
// (0x24) 4, nothing 0.
int HandleAxis(int handle)
{
    if (handle & (Moveable::XArrow | Moveable::XRing))
        return Moveable::XArrow;
    if (handle & (Moveable::ZArrow | Moveable::ZRing))
        return Moveable::ZArrow;
    if (handle & (Moveable::YArrow | Moveable::YRing))
        return Moveable::YArrow;
    return 0;
}

} // namespace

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
    // The arches tab and the bracket tooth measurement own the mouse while they work.
    if (!IsDragAllowed() || m_ArchesTabShown || m_BracketMeasurementActive)
        return 0;
    GeometryObject* object = GetCurrentGeometryObject();
    Moveable* item = object ? static_cast<Moveable*>(object) : GetCurrentGroup();
    if (!item || !item->IsVisible() || item->IsLocked() || (scale && !item->IsWaxUp()))
        return 0;
    // Arrows move only while a tab offers the item tools; rings turn the item from any tab.
    if (!rotate && !(m_ImplantsTabShown || m_ObjectsTabShown || IsSetupToolOn()))
        return 0;
    item->PlaceManipulator();
    return HandleAxis(item->HitTestManipulator(GetDragMatrix(view, item), Math::Point(x, y, 0.0f), rotate));
}

// ----------------------------------------------------------------------------------------------
int Geometry::HitTestImplantManipulator(const Math::Matrix& view, float x, float y, bool rotate)
{
    Implants::Implant* implant = GetDraggableImplant();
    if (!implant || implant->IsLocked())
        return 0;
    implant->PlaceManipulator();
    return HandleAxis(implant->HitTestManipulator(GetDragMatrix(view, implant), Math::Point(x, y, 0.0f), rotate));
}

} // namespace Tovo::Geometry
