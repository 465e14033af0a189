/*
 * Builds the list of steps greedily: DoThreadJob moves a candidate stage forward, and
 * ExceedsLimits compares it with the last kept stage. A stage is kept when the one after it goes
 * too far. ExceedsLimits measures the teeth at both stages against the limits stored by SetLimits,
 * so these have to be set before the job runs. The steps and the result flag are reset at the
 * start of a run.
 */
#include "tovo/geometry/GeometryJobCalculateSetupSteps.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/math/Vector.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"

#include <algorithm>
#include <cmath>

namespace Tovo::Geometry {

namespace {

// The final stage of the set-up: the teeth in their treatment position.
constexpr int FinalStage = 100;

} // namespace

GeometryJobCalculateSetupSteps::GeometryJobCalculateSetupSteps(Geometry* geometry) : GeometryJob(geometry) {}

void GeometryJobCalculateSetupSteps::SetLimits(float maximumDeviation, float maximumAngle)
{
    m_MaximumDeviation = maximumDeviation;
    m_MaximumAngle = maximumAngle;
}

bool GeometryJobCalculateSetupSteps::ExceedsLimits(int from, int to) const
{
    float largestMove = 0.0f;
    float smallestCosine = 1.0f;
    for (const auto& [toothIndex, tooth] : m_pGeometry->GetBracketTeeth()) {
        const GeometryObject* object = m_pGeometry->GetObjectOfTooth(static_cast<unsigned>(toothIndex));
        if (!tooth || !object || !GeometryObjectTypes::IsToothId(object->GetObjectId()))
            continue;
        const Math::Matrix before = m_pGeometry->GetToothSetupPlacement(*object, from);
        const Math::Matrix after = m_pGeometry->GetToothSetupPlacement(*object, to);
        const int pointCount = tooth->IsIncisorOrCanine() ? 3 : 4;
        for (int i = 0; i < pointCount; ++i) {
            largestMove = std::max(largestMove,
                                   tooth->GetReferencePoint(i, before).Distance(tooth->GetReferencePoint(i, after)));
            // The axis plane belongs to the tooth and not to a point, so the first pass alone
            // compares it.
            if (i == 0 && tooth->HasAxis()) {
                const float cosine = Geometry::GetSetupAxisPlaneNormal(*tooth, before)
                                         .Dot(Geometry::GetSetupAxisPlaneNormal(*tooth, after));
                smallestCosine = std::min(smallestCosine, cosine);
            }
        }
    }
    if (largestMove > m_MaximumDeviation)
        return true;
    // Rounding can bring the cosine of opposite normals just below -1, where acos gives NaN. A
    // comparison with NaN is false, so the largest turn would pass as within the limit.
    const double cosine = std::max(-1.0, std::min(1.0, static_cast<double>(smallestCosine)));
    return std::acos(cosine) * 180.0 / 3.1415 > m_MaximumAngle;
}

void GeometryJobCalculateSetupSteps::DoThreadJob()
{
    SetResult(false);
    m_Steps.clear();
    if (!m_pGeometry)
        return;
    Utils::ProgressScope scope(m_pProgress, FinalStage);
    if (m_pProgress)
        m_pProgress->SetRange(0, FinalStage);
    m_Steps.push_back(0);
    int candidate = 1;
    while (candidate < FinalStage) {
        const int last = m_Steps.back();
        if (!ExceedsLimits(last, candidate)) {
            ++candidate;
        } else if (candidate == last + 1) {
            Utils::WriteLog("GeometryJobCalculateSetupSteps Too small maximum deviation for one step");
            m_Steps.clear();
            return;
        } else {
            // The candidate stays put and is tested again from the new step. If 0 to 34 passes and
            // 0 to 35 does not, 34 is kept and 34 to 35 comes next; if that fails too, candidate
            // equals last + 1 and the job gives up.
            m_Steps.push_back(candidate - 1);
        }
        if (m_pProgress)
            m_pProgress->SetValue(candidate);
    }
    if (m_Steps.back() != FinalStage)
        m_Steps.push_back(FinalStage);
    SetResult(true);
}

} // namespace Tovo::Geometry
