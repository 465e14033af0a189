#pragma once
// The job that finds implant safety zones meeting a nerve or another implant's zone.

#include "tovo/geometry/GeometryJob.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/Matrix.h"

#include <string>
#include <utility>
#include <vector>

namespace Tovo::Implants {
class Implant;
class ImplantLayer;
} // namespace Tovo::Implants

namespace Tovo::Geometry {

class GeometryObject;
class Renderable;

/// Full check (checkAll, the default): every drawn nerve (shown or hidden) against every shown
/// implant's safety zone (layer 6) and every pair of shown implants' zones; the conflicts land in
/// conflictPairs as display texts, "name (position)" or "name (position), tooth: n". Single
/// implant (checkAll false): the zone of the implant at implantIndex against the zone of every
/// other shown implant; the indices of the implants in conflict land in conflictingImplants.
///
/// Two placed meshes conflict when a triangle of one pierces a triangle of the other, or when
/// one lies inside the other: a zone is a margin that nothing may enter, so a nerve wholly inside
/// a zone is as much a conflict as one that pierces it. There is no distance threshold: the zone's
/// size is the margin, and surfaces however close do not conflict unless an edge of one reaches
/// the other's plane inside one of its triangles.
class GeometryJobCheckImplantsSafetyZones : public GeometryJob
{
public:
    /// Full check on the scene (may be null), empty outputs.
    explicit GeometryJobCheckImplantsSafetyZones(Geometry* geometry);

    /// Runs the mode checkAll chooses; nothing without a scene or with implantIndex out of range.
    void DoThreadJob() override;

    /// True when the nerve object's mesh, placed by objectMatrix, and the zone layer's mesh,
    /// placed by zoneMatrix, are clear of each other; the boxes are their box hierarchies.
    static bool IsObjectClearOfZone(const GeometryObject& object, const Math::BoundingBox& objectBox,
                                    const Math::Matrix& objectMatrix, const Implants::ImplantLayer& zone,
                                    const Math::BoundingBox& zoneBox, const Math::Matrix& zoneMatrix);
    /// True when the two placed zone layers are clear of each other.
    static bool AreZonesClear(const Implants::ImplantLayer& zoneA, const Math::BoundingBox& boxA,
                              const Math::Matrix& matrixA, const Implants::ImplantLayer& zoneB,
                              const Math::BoundingBox& boxB, const Math::Matrix& matrixB);
    /// True when two closed meshes, each with its box hierarchy and placement, are clear of
    /// each other (the test behind the two above).
    static bool AreMeshesClear(const Renderable& meshA, const Math::BoundingBox& boxA, const Math::Matrix& matrixA,
                               const Renderable& meshB, const Math::BoundingBox& boxB, const Math::Matrix& matrixB);

    /// Brings the conflict marks of implant and of the implants it met up to date with a
    /// single-implant check (after the implant was created, moved or changed by undo); marks of
    /// implants no longer in the scene are dropped. For an implant not in the scene (removed, or
    /// its creation undone) every mark naming it goes, and its own. Nothing for null.
    static void UpdateImplantSafetyZoneConflicts(Geometry* scene, Implants::Implant* implant);

    /// Full check: (nerve name, implant text) and (implant text, implant text), earlier implant first.
    std::vector<std::pair<std::wstring, std::wstring>> conflictPairs;
    /// Single implant: scene indices of the implants whose zone meets the chosen one.
    std::vector<int> conflictingImplants;
    /// Full check (true) or single implant (false).
    bool checkAll = true;
    /// The chosen implant's index in the scene's implant list.
    unsigned implantIndex = 0;

private:
    void CheckAll();
    void CheckOne();
    // The implant's text: "name (position)" and ", tooth: n" when it has a tooth number.
    static std::wstring ImplantText(Implants::Implant& implant, size_t index);
    // The zone layer of a shown implant with parameters, its cell index built; null otherwise.
    static Implants::ImplantLayer* ShownZone(Implants::Implant* implant);
};

} // namespace Tovo::Geometry
