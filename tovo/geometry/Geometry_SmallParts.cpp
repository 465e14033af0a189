// The scene's small-part removal and mesh optimisation of the current object: the job's mesh
// takes the object's place under its id, name and colour, as one undo step.
#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryJobRemoveSmallObjects.h"
#include "tovo/geometry/GeometryObject.h"

#include <QCoreApplication>

#include <algorithm>

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
bool Geometry::RemoveSmallObjects(int faceThreshold)
{
    GeometryObject* object = GetCurrentGeometryObject();
    if (!object)
        return false;
    GeometryJobRemoveSmallObjects job(this);
    job.SetObjectForRemoval(object, static_cast<unsigned>(std::max(faceThreshold, 0)));
    job.Run(m_Progress, QCoreApplication::translate("QLabel", "Removing small objects...").toStdWString());
    GeometryObject* result = job.TakeResultObject();
    return result && ReplaceObject(object, result);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::OptimizeCurrentObject(int faceThreshold, double minimumAngle, double minimumEdge)
{
    GeometryObject* object = GetCurrentGeometryObject();
    if (!object)
        return false;
    GeometryJobRemoveSmallObjects job(this);
    job.SetObjectForOptimization(object, static_cast<unsigned>(std::max(faceThreshold, 0)), minimumAngle,
                                 minimumEdge);
    job.Run(m_Progress, QCoreApplication::translate("QLabel", "Optimizing...").toStdWString());
    GeometryObject* result = job.TakeResultObject();
    return result && ReplaceObject(object, result);
}

} // namespace Tovo::Geometry
