// Geometric questions the scene answers from several look-ups: the superimposition of the
// comparison model, the objects of the other jaw that can touch a moving object, the
// direction of a bracket wire and how far the teeth of the virtual set-up move.

#include "tovo/geometry/Geometry.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/OcclusionJaws.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/Plane.h"
#include "tovo/math/RigidInterpolation.h"
#include "tovo/math/Vector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Tovo::Geometry {

namespace {

// The set-up step of the final position; step 0 is the initial one.
constexpr int FinalSetupStep = 100;

// Sum over i of (p_i − p_{i+1}) × (p_{i+2} − p_{i+1}): a normal of the point sequence's
// overall plane, not normalised.
Math::Vector SequenceNormal(const std::vector<Math::Point>& points)
{
    Math::Vector sum;
    for (size_t i = 0; i + 2 < points.size(); ++i)
        sum = sum + (points[i] - points[i + 1]).Cross(points[i + 2] - points[i + 1]);
    return sum;
}

// Rotation into the frame of the sequence normal and the normal of the plane that stands on
// segment i along it.
Math::Matrix SegmentFrame(const std::vector<Math::Point>& points, size_t i, const Math::Vector& normal)
{
    Math::Plane plane;
    plane.SetFromPoints(points[i], points[i + 1], points[i + 1] + normal);
    Math::Matrix frame;
    frame.SetRotationFromAxes(normal, Math::Vector(plane.normal));
    return frame;
}

} // namespace

// ----------------------------------------------------------------------------------------------
Math::Matrix Geometry::GetSuperimpositionMatrix() const
{
    const std::vector<Math::GeometryObjectPoint>& comparison = m_Parameters.comparisonPoints;
    const std::vector<Math::VolumePoint>& base = m_Parameters.basePoints;
    const size_t n = std::min(comparison.size(), base.size());
    if (n == 0)
        return Math::Matrix();

    // A point whose object is gone stays out of the centroid; for the rotation it is taken as
    // stored (GetObjectSceneMatrix answers the identity for an unknown id).
    std::vector<Math::Point> carried(n);
    std::vector<Math::Point> basePoints(n);
    Math::Vector comparisonSum;
    int taken = 0;
    Math::Vector baseSum;
    for (size_t i = 0; i < n; ++i) {
        carried[i] = comparison[i].point.Transform(GetObjectSceneMatrix(comparison[i].objectId));
        if (GetGeometryObject(comparison[i].objectId)) {
            comparisonSum = comparisonSum + Math::Vector(carried[i]);
            ++taken;
        }
        basePoints[i] = base[i].point;
        baseSum = baseSum + Math::Vector(base[i].point);
    }
    const Math::Vector s = taken ? comparisonSum * (1.0f / static_cast<float>(taken)) : Math::Vector();
    const Math::Vector t = baseSum * (1.0f / static_cast<float>(n));

    Math::Matrix rotation;
    if (n >= 3) {
        const Math::Vector normalC = SequenceNormal(carried);
        const Math::Vector normalB = SequenceNormal(basePoints);
        Math::Matrix sum;
        for (size_t i = 0; i + 1 < n; ++i) {
            Math::Matrix segment = SegmentFrame(basePoints, i, normalB);
            segment.Invert();
            segment.Multiply(SegmentFrame(carried, i, normalC));
            if (i == 0)
                sum = segment;
            else
                sum.Add(segment);
        }
        sum.MultiplyScalar(1.0 / static_cast<double>(n - 1));
        const Math::Point angles = sum.GetRotationAngles();
        rotation.RotateZ(angles.z);
        rotation.RotateY(angles.y);
        rotation.RotateX(angles.x);
    }

    Math::Matrix result;
    result.Translate(t.x, t.y, t.z);
    result.Multiply(rotation);
    result.Translate(-s.x, -s.y, -s.z);
    return result;
}

// ----------------------------------------------------------------------------------------------
std::set<int> Geometry::GetOverlappingJawObjects(int objectId)
{
    std::set<int> result{objectId};
    const ArticulatorTransform articulator(this, 0xFF);
    struct Candidate {
        int id;
        Math::BoundingBox box;
        Math::Matrix world;
    };
    std::vector<Candidate> upper;
    std::vector<Candidate> lower;
    for (GeometryObject* object : m_Objects) {
        if (!object)
            continue;
        const int id = object->GetObjectId();
        const uint32_t key = static_cast<uint32_t>(id);
        const bool isUpper = key <= 0xFF00u;
        const bool isLower = key >= 0x10000u && key <= 0x1FF00u;
        if ((!isUpper && !isLower) || !object->IsVisible())
            continue;
        if (IsSegmentationFinished()
            && (isUpper ? GeometryObjectTypes::IsMaxillaGingivaId(id) : GeometryObjectTypes::IsMandibleGingivaId(id)))
            continue;
        Moveable* outermost = GetOutermostItem(object);
        if (outermost != object && !(outermost && outermost->IsVisible()))
            continue;
        Math::Matrix world;
        world.Multiply(articulator.GetObjectMatrix(object));
        world.Multiply(m_Parameters.sceneMatrix);
        world.Multiply(object->GetMatrix());
        // The upper boxes grown by the occlusion's reach: a lower jaw that does not touch an
        // upper one may still lie within the distances the occlusion map shows.
        Math::BoundingBox box = object->GetBoundingBox();
        if (isUpper) {
            const Math::Vector reach(OcclusionJaws::OcclusionReach, OcclusionJaws::OcclusionReach,
                                     OcclusionJaws::OcclusionReach);
            box.min -= reach;
            box.max += reach;
        }
        (isUpper ? upper : lower).push_back({id, box, world});
    }
    for (const Candidate& u : upper) {
        for (const Candidate& l : lower) {
            if ((objectId == u.id || objectId == l.id) && u.box.Intersects(u.world, l.box, l.world)) {
                result.insert(u.id);
                result.insert(l.id);
            }
        }
    }
    return result;
}

// ----------------------------------------------------------------------------------------------
float Geometry::GetWireDirectionAngle(const Math::Point& p0, const Math::Point& p1, const Math::Point& p2,
                                      const Math::Point& p3, float t, const Math::Vector& reference)
{
    // Each neighbouring segment counts in steps of 0.05 of distance, at most 30 steps, from the
    // end of the segment it meets.
    constexpr float Step = 0.05f;
    constexpr int Steps = 30;
    const auto unit = [](Math::Vector v) {
        v.Normalize();
        return v;
    };
    const Math::Point q = p1 + (p2 - p1) * t;
    const Math::Vector a = unit(p1 - p0);
    const Math::Vector b = unit(p2 - p1);
    const Math::Vector c = unit(p3 - p2);
    Math::Vector w = b;
    const auto blend = [&](float distance, const Math::Vector& neighbour) {
        const int k = static_cast<int>(distance / Step);
        if (k > Steps)
            w = w + b * static_cast<float>(Steps);
        else
            w = w + b * static_cast<float>(k) + neighbour * static_cast<float>(Steps - k);
    };
    blend(Math::Vector(p2, q).Length(), c);
    blend(Math::Vector(p1, q).Length(), a);
    w.Normalize();
    const float cosine = std::max(-1.0f, std::min(1.0f, w.Dot(reference)));
    const float angle = static_cast<float>(std::acos(cosine) * 180.0 / 3.141592653589793);
    const Math::Vector m = reference.Cross(Math::Vector(0.0f, 0.0f, 1.0f));
    return w.Dot(m) < 0.0f ? angle : 360.0f - angle;
}

// ---- Set-up movement range ----

Math::Matrix Geometry::GetSetupStepMatrix(const GeometryObject& object, int step) const
{
    const Math::Matrix& live = object.GetParameters()->objectMatrix;
    const NamedMatrices::NamedMatrixMap& matrices = object.GetNamedMatrixMap();
    const auto initial = matrices.find(GetInitialMatrixId());
    // The set-up moves teeth only; the jaws and other meshes stay where they are.
    if (step >= FinalSetupStep || initial == matrices.end() || !GeometryObjectTypes::IsToothId(object.GetObjectId()))
        return live;
    const Math::BoundingBox& box = object.GetBoundBox();
    const Math::VectorD centre = (Math::VectorD(box.min) + Math::VectorD(box.max)).Scale(0.5);
    return Math::InterpolateRigidMotion(initial->second, live, centre,
                                        static_cast<double>(std::max(step, 0)) / FinalSetupStep);
}

Math::Matrix Geometry::GetToothSetupPlacement(const GeometryObject& object, int step) const
{
    Math::Matrix placement = GetSetupStepMatrix(object, step);
    placement.Multiply(object.GetParameters()->placementMatrix);
    return placement;
}

Math::Vector Geometry::GetSetupAxisPlaneNormal(const Brackets::BracketTooth& tooth, const Math::Matrix& placement)
{
    Math::Plane plane;
    plane.SetFromPoints(tooth.GetAxisPoint(0, placement), tooth.GetAxisPoint(1, placement),
                        tooth.GetReferencePoint(0, placement));
    return Math::Vector(plane.normal);
}

void Geometry::GetSetupMovementRange(float& currentMin, float& currentMax, float& overallMin, float& overallMax,
                                     float& currentMinCosine, float& overallMinCosine)
{
    currentMin = 100000.0f;
    currentMax = 0.0f;
    overallMin = 100000.0f;
    overallMax = 0.0f;
    currentMinCosine = 1.0f;
    overallMinCosine = 1.0f;
    const int step = m_Parameters.setupStep;
    for (const auto& [toothIndex, tooth] : m_BracketTeeth) {
        GeometryObject* object = GetObjectOfTooth(static_cast<unsigned>(toothIndex));
        if (!tooth || !object || !GeometryObjectTypes::IsToothId(object->GetObjectId()))
            continue;
        // The placement reads the parameter block's step: step 0 for the start position.
        m_Parameters.setupStep = 0;
        const Math::Matrix start = GetToothSetupPlacement(*object, m_Parameters.setupStep);
        m_Parameters.setupStep = step;
        const Math::Matrix current = GetToothSetupPlacement(*object, m_Parameters.setupStep);
        const bool isCurrent =
            m_Parameters.currentItemIsObject && m_Parameters.currentObjectId == object->GetObjectId();
        const int pointCount = tooth->IsIncisorOrCanine() ? 3 : 4;
        for (int i = 0; i < pointCount; ++i) {
            if (i == 0 && tooth->HasAxis()) {
                const float c = GetSetupAxisPlaneNormal(*tooth, start).Dot(GetSetupAxisPlaneNormal(*tooth, current));
                overallMinCosine = std::min(overallMinCosine, c);
                if (isCurrent)
                    currentMinCosine = std::min(currentMinCosine, c);
            }
            const float d = tooth->GetReferencePoint(i, start).Distance(tooth->GetReferencePoint(i, current));
            overallMin = std::min(overallMin, d);
            overallMax = std::max(overallMax, d);
            if (isCurrent) {
                currentMin = std::min(currentMin, d);
                currentMax = std::max(currentMax, d);
            }
        }
    }
    m_Parameters.setupStep = step;
    if (currentMin > 99999.0f)
        currentMin = 0.0f;
    if (overallMin > 99999.0f)
        overallMin = 0.0f;
}

} // namespace Tovo::Geometry
