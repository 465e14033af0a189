#pragma once
// The job that cuts holes for every visible implant's cutting layer into a copy of one scene object.

#include "tovo/geometry/GeometryJob.h"

namespace Tovo::Geometry {

class GeometryObject;

class GeometryJobCutObjectByImplants : public GeometryJob
{
public:
    /// Job on the scene: no object to cut, no result.
    explicit GeometryJobCutObjectByImplants(Geometry* geometry);
    /// Deletes a result that nobody took.
    ~GeometryJobCutObjectByImplants();

    GeometryJobCutObjectByImplants(const GeometryJobCutObjectByImplants&) = delete;
    GeometryJobCutObjectByImplants& operator=(const GeometryJobCutObjectByImplants&) = delete;

    /// Sets the scene object to change (not owned).
    void SetObjectToCut(GeometryObject* object);
    /// Builds the changed copy.
    void DoThreadJob() override;

    /// Hands the changed copy to the caller (null when none was made); the job forgets it.
    GeometryObject* TakeResult();

private:
    GeometryObject* m_Result = nullptr;
    GeometryObject* m_ObjectToCut = nullptr;
};

} // namespace Tovo::Geometry
