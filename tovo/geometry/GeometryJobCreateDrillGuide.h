#pragma once
// The job that builds a surgical drill guide from the drill-guide region picked on the models.

#include "tovo/geometry/DrillGuideRegion.h"
#include "tovo/geometry/GeometryJob.h"
#include "tovo/math/Matrix.h"

namespace Tovo::Implants {
class ImplantLayer;
}

namespace Tovo::Geometry {

class GeometryObject;

/// The first step of a drill-guide run that could not do its part, so that the user can be told
/// what to change.
enum class DrillGuideStep : int {
    None,
    /// No model surface inside the outline on the side the region's plane faces: no guide.
    ModelSurface,
    /// Sleeves were asked for, but no shown implant has a sleeve (none has an insert).
    SleeveInserts,
    /// The sleeves could not be joined to the guide.
    SleeveUnion,
    /// The implants' holes could not be cut out of the guide.
    Holes,
    /// The sleeves could not be trimmed where they reach into the models.
    SleeveTrim,
};

class GeometryJobCreateDrillGuide : public GeometryJob
{
public:
    /// Layer of the implants joined to the guide as sleeves.
    static constexpr int SleeveBodyLayer = 4;
    /// Layer of the implants cut out of the guide as drill holes.
    static constexpr int HoleLayer = 5;

    /// Job on the scene: empty region, both options false, no guide.
    explicit GeometryJobCreateDrillGuide(Geometry* geometry);
    /// Deletes a guide that nobody took.
    ~GeometryJobCreateDrillGuide();

    GeometryJobCreateDrillGuide(const GeometryJobCreateDrillGuide&) = delete;
    GeometryJobCreateDrillGuide& operator=(const GeometryJobCreateDrillGuide&) = delete;

    /// Copies the region's points, height, additional height and thickness and stores the options
    /// ("Add sleeves", "Fill the entire drill guide region").
    void SetInput(const DrillGuideRegion& region, bool withSleeves, bool fillRegion);
    /// Builds the guide: the shell between the model surface and its offset over the outline, in
    /// a 0.1 mm depth grid of the region's frame, then the implants' sleeves joined and their
    /// holes cut out.
    void DoThreadJob() override;

    /// Hands the built guide to the caller (null when none was built); the job forgets it.
    GeometryObject* TakeGuide();
    /// Whether some step of the last run failed while a guide was still built.
    bool GetPartialFailure() const { return m_PartialFailure; }
    /// The first step of the last run that failed (None when every step did its part).
    DrillGuideStep GetFailedStep() const { return m_FailedStep; }

    /// The union of the layer layerKey of every visible implant, in world coordinates (object
    /// matrix the inverse scene matrix); null when no implant has the layer or a union failed
    /// (which also sets the partial-failure flag).
    GeometryObject* GetAllImplantLayersObject(int layerKey, double epsilon);
    /// A new object of the scene (may be null), not listed in it, whose vertices are the layer's
    /// placed by matrix and whose faces are the layer's, with the inverse scene matrix as its
    /// object matrix; null when the layer has no mesh or the arrays cannot be had.
    static GeometryObject* CreateLayerObject(Geometry* scene, const Implants::ImplantLayer& layer,
                                             const Math::Matrix& matrix);

private:
    // The boolean of a and b by operation with the tolerance; null when it gives nothing.
    GeometryObject* RunBoolean(GeometryObject* a, GeometryObject* b, int operation, double epsilon) const;
    // Advances the progress by steps (nothing without a progress).
    void Advance(int steps);
    // Notes the step as failed unless an earlier one was; a step after which the guide is still
    // built also sets the partial-failure flag.
    void Failed(DrillGuideStep step, bool partial);

    DrillGuideRegion m_Region;
    bool m_WithSleeves = false;
    bool m_FillRegion = false;
    bool m_PartialFailure = false;
    DrillGuideStep m_FailedStep = DrillGuideStep::None;
    GeometryObject* m_Guide = nullptr;
    GeometryObject* m_SleeveCut = nullptr;
};

} // namespace Tovo::Geometry
