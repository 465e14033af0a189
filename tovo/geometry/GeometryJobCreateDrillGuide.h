#pragma once
// The job that builds a surgical drill guide from the drill-guide region picked on the models.

#include "tovo/geometry/DrillGuideRegion.h"
#include "tovo/geometry/GeometryJob.h"

namespace Tovo::Geometry {

class GeometryObject;

class GeometryJobCreateDrillGuide : public GeometryJob
{
public:
    /// Job on the scene: empty region, both options false, no guide.
    explicit GeometryJobCreateDrillGuide(Geometry* geometry);
    /// Deletes a guide that nobody took.
    ~GeometryJobCreateDrillGuide();

    GeometryJobCreateDrillGuide(const GeometryJobCreateDrillGuide&) = delete;
    GeometryJobCreateDrillGuide& operator=(const GeometryJobCreateDrillGuide&) = delete;

    /// Copies the region's points, height, additional height and thickness and stores the options
    /// ("Add sleeves", "Fill the entire drill guide region").
    void SetInput(const DrillGuideRegion& region, bool withSleeves, bool fillRegion);
    /// Builds the guide.
    void DoThreadJob() override;

    /// Hands the built guide to the caller (null when none was built); the job forgets it.
    GeometryObject* TakeGuide();
    /// Whether some step of the last run failed while a guide was still built.
    bool GetPartialFailure() const { return m_PartialFailure; }

private:
    DrillGuideRegion m_Region;
    bool m_WithSleeves = false;
    bool m_FillRegion = false;
    bool m_PartialFailure = false;
    GeometryObject* m_Guide = nullptr;
};

} // namespace Tovo::Geometry
