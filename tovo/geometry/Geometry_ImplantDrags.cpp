// Drags of the current implant's manipulator in the 3D view: rotation, move along an arrow and
// move of the manipulator point, and their ends. The first move of a drag picks the handle under
// the cursor and records the drag's undo step; later moves go on with that handle unrecorded.
#include "tovo/geometry/Geometry.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/implants/Implant.h"

#include <memory>

namespace Tovo::Geometry {

namespace {

/// The implant (may be null) with its handles placed for the hit tests and the rotation frame.
Implants::Implant* WithPlacedManipulator(Implants::Implant* implant)
{
    if (implant)
        implant->PlaceManipulator();
    return implant;
}

} // namespace

bool Geometry::DragCurrentImplant(const Math::Matrix& view, const Math::Point& cursor, bool first, bool rings,
                                  const ImplantDragStep& step)
{
    Implants::Implant* implant = WithPlacedManipulator(GetDraggableImplant());
    if (!implant)
        return false;
    Math::Matrix drag = view;
    drag.Multiply(m_Parameters.sceneMatrix);
    std::unique_ptr<History::HistorySet> set;
    if (first) {
        if (implant->PickManipulatorHandle(drag, cursor, rings) == 0)
            return false;
        set = std::make_unique<History::HistorySet>();
    } else if (implant->activeHandle == 0) {
        return false;
    }
    step(*implant, drag, set.get());
    if (set) {
        RecordParameters(set.get(), set.get());
        History::HistoryManager::GetInstance()->PushSet(set.release());
    }
    UpdateState();
    UpdateGeometry();
    StateModified();
    return true;
}

bool Geometry::RotateCurrentImplant(const Math::Matrix& view, const Math::Point& cursor,
                                    const Math::Vector& viewMovement, const Math::Vector& /*sceneMovement*/,
                                    bool first)
{
    return DragCurrentImplant(view, cursor, first, true,
                              [&](Implants::Implant& implant, const Math::Matrix& drag, History::HistorySet* set) {
                                  implant.RotateByManipulator(drag, cursor, first, viewMovement, first, set);
                              });
}

bool Geometry::MoveCurrentImplantAlongAxis(const Math::Matrix& view, const Math::Point& cursor,
                                           const Math::Vector& sceneMovement, bool first)
{
    return DragCurrentImplant(view, cursor, first, false,
                              [&](Implants::Implant& implant, const Math::Matrix& drag, History::HistorySet* set) {
                                  implant.MoveAlongManipulatorAxis(drag, cursor, sceneMovement, first, set);
                              });
}

bool Geometry::MoveCurrentImplantManipulatorPoint(const Math::Matrix& view, const Math::Point& cursor,
                                                  const Math::Vector& sceneMovement, bool first)
{
    // The implant records its own state at the start; the parameters follow as a second step.
    return DragCurrentImplant(view, cursor, first, false,
                              [&](Implants::Implant& implant, const Math::Matrix& drag, History::HistorySet*) {
                                  implant.MoveManipulatorPoint(drag, cursor, sceneMovement, first);
                              });
}

bool Geometry::EndCurrentImplantMove()
{
    Implants::Implant* implant = WithPlacedManipulator(GetDraggableImplant());
    if (!implant || implant->activeHandle == 0)
        return false;
    implant->EndAxisDrag();
    return true;
}

bool Geometry::EndCurrentImplantRotation()
{
    Implants::Implant* implant = WithPlacedManipulator(GetDraggableImplant());
    if (!implant || implant->activeHandle == 0)
        return false;
    implant->EndRingDrag();
    return true;
}

} // namespace Tovo::Geometry
