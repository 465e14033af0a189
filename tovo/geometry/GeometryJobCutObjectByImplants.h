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

    /// Layer of the implants that cuts objects (the channel).
    static constexpr int ChannelLayer = 7;
    /// Boolean tolerance of every implant step (2^-23).
    static constexpr double Tolerance = 1.1920928955078125e-7;

    /// A copy of object in the scene's world frame changed by the layer layerKey of every visible
    /// implant, one boolean of operation (GeometryJobBoolean's codes) per implant, carrying the
    /// object's parameter block and id; the progress runs 0 to the number of visible implants.
    /// Null, with one log line that names jobName, when no visible implant has the layer or a
    /// boolean fails: a change that was not made in full is not handed on.
    static GeometryObject* ChangeByImplantLayers(Geometry* scene, GeometryObject* object, int layerKey, int operation,
                                                 Utils::Progress* progress, const char* jobName);

private:
    GeometryObject* m_Result = nullptr;
    GeometryObject* m_ObjectToCut = nullptr;
};

} // namespace Tovo::Geometry
