#pragma once
// The job that divides the virtual set-up into treatment steps.

#include "tovo/geometry/GeometryJob.h"

#include <cstdint>
#include <vector>

namespace Tovo::Geometry {

/// Finds the set-up stages 0 = s0 < s1 < ... < 100 between which no reference point of a tooth
/// moves further than the maximum deviation and no tooth's axis plane turns by more than the
/// maximum angle (degrees). Stage 100 ends the list without a test. The job fails, with one log
/// line and no steps, when a single percent of the movement already exceeds the limits.
class GeometryJobCalculateSetupSteps : public GeometryJob
{
public:
    /// Job of the scene (may be null): no steps, limits 2.0 and 1.4 degrees.
    explicit GeometryJobCalculateSetupSteps(Geometry* geometry);

    /// The maximum deviation of a reference point and the maximum turn of a tooth between steps.
    void SetLimits(float maximumDeviation, float maximumAngle);

    /// The work step; the result flag tells whether the steps were found.
    void DoThreadJob() override;

    /// The stages found, ascending.
    const std::vector<std::int32_t>& GetSteps() const { return m_Steps; }

private:
    // Whether moving every tooth from stage from to stage to exceeds a limit.
    bool ExceedsLimits(int from, int to) const;

    std::vector<std::int32_t> m_Steps;
    float m_MaximumDeviation = 2.0f;
    float m_MaximumAngle = 1.4f;
};

} // namespace Tovo::Geometry
