#pragma once
// The job that drops the small loose pieces of a scanned mesh.

#include "tovo/geometry/GeometryJob.h"

#include <cstdint>
#include <vector>

namespace Tovo::Geometry {

class GeometryObject;

/// Splits the faces of one object into parts (faces that share a vertex belong to the same
/// part), keeps the faces of every part of at least the minimum size and builds a new object of
/// them (the source's id, source id and parameter block, unused vertices dropped, the others in
/// their order). With optimisation the new mesh is then thinned. The source is not changed.
class GeometryJobRemoveSmallObjects : public GeometryJob
{
public:
    /// Job of the scene (may be null): no objects, minimum part size 20000, no optimisation.
    explicit GeometryJobRemoveSmallObjects(Geometry* geometry);

    /// Removal only: the source and the minimum part size (in faces).
    void SetObjectForRemoval(GeometryObject* source, unsigned minimumPartSize);
    /// Removal, then thinning with the minimum angle (degrees) and minimum triangle edge.
    void SetObjectForOptimization(GeometryObject* source, unsigned minimumPartSize, double minimumAngle,
                                  double minimumEdge);

    /// The work step: labels the parts, builds the result (and thins it).
    void DoThreadJob() override;

    /// The new object (null until made, or when the job failed); the caller takes ownership.
    GeometryObject* TakeResultObject();

    /// Part number of every face (faces sharing a vertex share a part; parts numbered in the
    /// order of their lowest face) and the face count of every part. False when working memory
    /// cannot be had.
    static bool LabelParts(const GeometryObject& source, std::vector<int32_t>& partOfFace,
                           std::vector<unsigned>& partSizes);

private:
    // Sends the next progress step.
    void AdvanceProgress();
    // The object of the faces whose keep bit is set; null when an array cannot be had.
    GeometryObject* BuildResult(const std::vector<bool>& keep, unsigned keptCount) const;

    GeometryObject* m_Result = nullptr;
    GeometryObject* m_Source = nullptr;
    int32_t m_ProgressStep = 0;
    int32_t m_ProgressStepCount = 1;
    float m_MinimumPartSize = 20000.0f;
    float m_MinimumEdge = 0.15f;
    float m_MinimumAngle = 7.0f;
    bool m_Optimize = false;
};

} // namespace Tovo::Geometry
