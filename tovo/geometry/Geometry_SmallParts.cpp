// The scene's small-part removal and mesh optimisation of the current object: the job's mesh
// takes the object's place under its id, name and colour, as one undo step. A job that keeps no
// part leaves the object as it is.
#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryJobRemoveSmallObjects.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/utils/Log.h"

#include <QCoreApplication>

#include <algorithm>

namespace Tovo::Geometry {

namespace {

/// The job's mesh; null when it made none or kept no face (every part below the threshold),
/// so that the object is never replaced by nothing.
GeometryObject* TakeKeptMesh(GeometryJobRemoveSmallObjects& job)
{
    GeometryObject* result = job.TakeResultObject();
    if (!result || result->GetFaceCount() > 0)
        return result;
    Utils::WriteLog("Geometry::RemoveSmallObjects no part has enough faces; the object is kept");
    if (result->Release())
        delete result;
    return nullptr;
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Geometry::RemoveSmallObjects(int faceThreshold)
{
    GeometryObject* object = GetCurrentGeometryObject();
    if (!object)
        return false;
    GeometryJobRemoveSmallObjects job(this);
    job.SetObjectForRemoval(object, static_cast<unsigned>(std::max(faceThreshold, 0)));
    job.Run(m_Progress, QCoreApplication::translate("QLabel", "Removing small objects...").toStdWString());
    GeometryObject* result = TakeKeptMesh(job);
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
    GeometryObject* result = TakeKeptMesh(job);
    return result && ReplaceObject(object, result);
}

} // namespace Tovo::Geometry
