// Scene-wide operations that act on the scene as a whole: deselecting the current implant and the
// two loops over all mesh objects (render-data flags, visibility snapshot).

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"

#include <new>

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
void Geometry::ClearSelectedImplant(bool record)
{
    if (m_Parameters.currentImplantIndex == -1)
        return;
    if (record) {
        // The scope closes (and commits) before the index changes, so undo brings the implant back.
        History::CommandsSet scope(true);
        if (auto* command = new (std::nothrow) History::Geometry::HistoryCommandGeometry(
                &scope, History::Geometry::HistoryCommandGeometry::ParametersChanged, this, &m_Parameters))
            scope.AddCommand(command);
    }
    m_Parameters.currentImplantIndex = -1;
}

// ----------------------------------------------------------------------------------------------
void Geometry::InvalidateObjectsRenderData(bool rebuild)
{
    for (GeometryObject* object : m_Objects)
        if (object)
            object->InvalidateRenderData(rebuild);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SaveObjectsVisibility()
{
    for (GeometryObject* object : m_Objects)
        if (object)
            object->SaveVisible();
}

} // namespace Tovo::Geometry
