#pragma once
// The analysis of one airway of the study's volume.

#include "tovo/geometry/GeometryJob.h"
#include "tovo/math/Plane.h"

#include <cstdint>
#include <memory>

namespace Tovo::Measurements {
class AirwaysMeasurement;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Geometry {

/// Grows the airway's lumen into the measurement's volume mask (air voxels connected to the first
/// path sample, inside the tube between the first and the last section plane), then measures
/// for every path sample the outline of the mask on the sample's section plane and the area it
/// encloses, and marks the sample with the smallest area. Everything it makes is written into
/// the measurement and its mask. Run it with GeometryJob::Run; the result flag tells success.
class AirwayAnalysisJob : public GeometryJob
{
public:
    /// Job on the study's volume for one airway (either may be null: the run then fails).
    AirwayAnalysisJob(Studies::Study* study, Measurements::AirwaysMeasurement* measurement);

    /// The whole analysis.
    void DoThreadJob() override;

    /// Frees earlier bits and makes one cleared bit per voxel; false without memory.
    bool CreateVisitedBits(std::uint32_t width, std::uint32_t height, std::uint32_t layers);
    /// Clears every visited bit.
    void ClearVisitedBits();
    void SetVisited(std::uint32_t x, std::uint32_t y, std::uint32_t z);
    bool IsVisited(std::uint32_t x, std::uint32_t y, std::uint32_t z) const;

    /// Step 1: the lumen into the mask, and the mask's box into the measurement.
    void GrowAirwayMask();
    /// Step 2: the section outline and area of every path sample.
    void CalculateSectionAreas();
    /// The outline and area of one sample (plane with unit normal, sample point); the area is
    /// appended to the measurement's areas.
    void CalculateSectionArea(const Math::Plane& frame, const Math::Point& sample);
    /// Step 3: the first sample of the smallest area becomes the measurement's minimum.
    void FindMinimumSection();

private:
    // The scene point of lattice point (x, y, z) of the volume.
    Math::Point LatticePoint(int x, int y, int z) const;
    // Reports the progress counter.
    void ReportProgress();

    Studies::Study* m_Study;
    Measurements::AirwaysMeasurement* m_Measurement;
    std::int32_t m_ProgressTotal = 0;
    std::int32_t m_ProgressCounter = 0;
    std::unique_ptr<std::uint8_t[]> m_Visited;
    std::uint32_t m_Width = 0;
    std::uint32_t m_Height = 0;
    std::uint32_t m_Layers = 0;
    // Voxel sizes and half extents of the volume, set at the start of a run.
    float m_VoxelSize[3] = {1.0f, 1.0f, 1.0f};
    float m_Half[3] = {0.0f, 0.0f, 0.0f};
};

} // namespace Tovo::Geometry
