#pragma once
// The job that subtracts or unites every visible implant's insert or abutment layer with a copy of one scene object.

#include "tovo/geometry/GeometryJob.h"

#include <vector>

namespace Tovo::Geometry {

class GeometryObject;

class GeometryJobCutObjectByInserts : public GeometryJob
{
public:
    /// Job on the scene: no object to cut, no result.
    explicit GeometryJobCutObjectByInserts(Geometry* geometry);
    /// Deletes a result that nobody took.
    ~GeometryJobCutObjectByInserts();

    GeometryJobCutObjectByInserts(const GeometryJobCutObjectByInserts&) = delete;
    GeometryJobCutObjectByInserts& operator=(const GeometryJobCutObjectByInserts&) = delete;

    /// Sets the scene object to change (not owned) and the options: subtract (true) or unite, the
    /// insert layer (true) or the abutment layer.
    void SetObjectToCut(GeometryObject* object, bool subtract, bool useInserts);
    /// Builds the changed copy.
    void DoThreadJob() override;

    /// Hands the changed copy to the caller (null when none was made); the job forgets it.
    GeometryObject* TakeResult();
    /// Indices (in the scene's implant list) of the visible implants whose boolean failed in the
    /// last run: the result holds the object without their change.
    const std::vector<int>& GetUnchangedImplants() const { return m_UnchangedImplants; }

    /// Layer of the implants with the insert shown in the scene.
    static constexpr int InsertLayer = 8;
    /// Layer of the implants with the abutment.
    static constexpr int AbutmentLayer = 1;

private:
    GeometryObject* m_Result = nullptr;
    GeometryObject* m_ObjectToCut = nullptr;
    bool m_Subtract = true;
    bool m_UseInserts = true;
    std::vector<int> m_UnchangedImplants;
};

} // namespace Tovo::Geometry
