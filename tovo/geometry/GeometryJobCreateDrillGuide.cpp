#include "tovo/geometry/GeometryJobCreateDrillGuide.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/utils/Log.h"

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
GeometryJobCreateDrillGuide::GeometryJobCreateDrillGuide(Geometry* geometry) : GeometryJob(geometry) {}

// ----------------------------------------------------------------------------------------------
GeometryJobCreateDrillGuide::~GeometryJobCreateDrillGuide()
{
    delete m_Guide;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobCreateDrillGuide::SetInput(const DrillGuideRegion& region, bool withSleeves, bool fillRegion)
{
    m_Region.points = region.points;
    m_Region.height = region.height;
    m_Region.additionalHeight = region.additionalHeight;
    m_Region.thickness = region.thickness;
    m_WithSleeves = withSleeves;
    m_FillRegion = fillRegion;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobCreateDrillGuide::DoThreadJob()
{
    // The guide construction (z-buffer body, sleeves, holes) is the drill-guide area's work and
    // is not part of this build yet: the job builds nothing, so its launcher reports failure.
    m_PartialFailure = false;
    SetResult(false);
    Utils::WriteLog("GeometryJobCreateDrillGuide::DoThreadJob not available (1)");
}

// ----------------------------------------------------------------------------------------------
GeometryObject* GeometryJobCreateDrillGuide::TakeGuide()
{
    GeometryObject* guide = m_Guide;
    m_Guide = nullptr;
    return guide;
}

} // namespace Tovo::Geometry
