#pragma once
// The job that cuts holes for every visible implant's cutting layer into a copy of one scene object.

#include "tovo/geometry/GeometryJob.h"

#include <vector>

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

    /// Indices (in the scene's implant list) of the visible implants whose boolean failed in the
    /// last run: the result holds the object without their change.
    const std::vector<int>& GetUnchangedImplants() const { return m_UnchangedImplants; }

    /// A copy of object changed by the layer layerKey of every visible implant, one boolean of
    /// operation (GeometryJobBoolean's codes) per implant, carrying the object's parameter block
    /// and id; the progress runs 0 to the number of visible implants. A changed copy lies in the
    /// scene's world frame; a copy that no boolean changed keeps the object's matrices. A failed
    /// boolean leaves the copy as the implants before made it, logs one line naming jobName and
    /// puts the implant's index into unchangedImplants. Null only when the copy cannot be made.
    static GeometryObject* ChangeByImplantLayers(Geometry* scene, GeometryObject* object, int layerKey, int operation,
                                                 Utils::Progress* progress, const char* jobName,
                                                 std::vector<int>& unchangedImplants);

private:
    GeometryObject* m_Result = nullptr;
    GeometryObject* m_ObjectToCut = nullptr;
    std::vector<int> m_UnchangedImplants;
};

} // namespace Tovo::Geometry
