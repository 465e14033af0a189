// The scene's distance maps: the occlusion map (how far the opposing jaw is from every vertex of
// the jaw meshes, with its colours and distance bands) and the collision map (the vertices of
// faces that cross a face of another mesh). Both keep their per-vertex working data in the
// meshes' secondary colours: world position in the first three floats, the distance or the
// collision flag in the fourth.

#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/OcclusionPalette.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"
#include "tovo/geometry/OcclusionJaws.h"

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovo::Geometry {

namespace {

// Every extra matrix the articulator transform knows.
constexpr int AllTransformFlags = 255;
using OcclusionJaws::NoContact;
// Upper limits (excluded) of the first eight distance bands; the ninth takes the rest.
constexpr double BandLimits[GeometryObject::OcclusionClassCount - 1] = {0.0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4};

int BandOf(float distance)
{
    int band = 0;
    // The test is negated so that a NaN, which is below nothing, runs through to the last band
    // instead of stopping in band 0.
    while (band < GeometryObject::OcclusionClassCount - 1 && !(distance < BandLimits[band]))
        ++band;
    return band;
}

// Counts a contact distance between -0.5 and 1.5 mm (both excluded) in its 0.01 mm bin.
void CountInHistogram(std::array<std::int32_t, 200>& histogram, float distance)
{
    // Written as a negated range so that a NaN is dropped too. The lower limit also keeps the
    // value cast to an unsigned bin below from being negative.
    if (!(distance > -0.5f && distance < 1.5f))
        return;
    // The shift by 0.5 puts -0.5 mm at bin 0, so 0.25 mm goes to bin 75. The clamp on the next
    // line keeps a value that rounds up to 200 inside the array.
    const auto bin = static_cast<std::size_t>((distance + 0.5) * 100.0);
    ++histogram[std::min<std::size_t>(bin, histogram.size() - 1)];
}

// Guards the loops that index the colour records by vertex number: colours may be absent, or left
// over from a mesh with another vertex count.
bool HasColorPerVertex(const GeometryObject* object)
{
    return object->GetSecondaryColors() && object->GetSecondaryColorCount() == object->GetVertexCount();
}

using OcclusionJaws::IsLowerJaw;
using OcclusionJaws::IsUpperJaw;

// The cast turns a negative id into a very large number, so such a mesh is refused as well. The
// limit itself, 0x20000, is still accepted.
bool TakesOcclusionColors(const GeometryObject* object)
{
    return static_cast<std::uint32_t>(object->GetObjectId()) <= 0x20000u;
}

// Writes every vertex's world position into its secondary colour.
void StoreWorldPositions(GeometryObject* object, const Math::Matrix& world)
{
    // Needs one colour record per vertex, which the callers make sure of first. The fourth float
    // is left as it was, and CalculateOcclusion relies on that for meshes a partial refresh leaves
    // out.
    const Vertex* vertices = object->GetVertices();
    Math::Color* records = object->GetSecondaryColors();
    for (int v = 0; v < object->GetVertexCount(); ++v) {
        const Math::Point p = vertices[v].position.Transform(world);
        records[v].r = p.x;
        records[v].g = p.y;
        records[v].b = p.z;
    }
}

// Advances a progress (may be null) one step at a time.
class ProgressSteps
{
public:
    // The progress is borrowed, not owned, and has to outlive this object.
    explicit ProgressSteps(Utils::Progress* progress) : m_Progress(progress) {}
    void Advance()
    {
        ++m_Value;
        if (m_Progress)
            m_Progress->SetValue(m_Value);
    }

private:
    Utils::Progress* m_Progress;
    int m_Value = 0;
};

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::SetOcclusionObjects(const std::set<int>& ids)
{
    // The set stays in force for later runs until it is replaced. An empty set means that every
    // mesh is recomputed, not that none is.
    m_OcclusionObjects = ids;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::IsInOcclusionPair(GeometryObject* object, bool excludeGingiva)
{
    // A mesh counts only if it and the outermost item that holds it are both visible, so hiding a
    // whole group takes its parts out of the maps.
    if (!object->IsVisible())
        return false;
    Moveable* outermost = GetOutermostItem(object);
    if (outermost && !outermost->IsVisible())
        return false;
    // Gingiva meshes are left out only once segmentation is finished, and only when the caller
    // asks for it.
    if (excludeGingiva && IsSegmentationFinished()) {
        const int id = object->GetObjectId();
        if (GeometryObjectTypes::IsMaxillaGingivaId(id) || GeometryObjectTypes::IsMandibleGingivaId(id))
            return false;
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::CalculateOcclusion()
{
    const OcclusionPalette palette(m_Parameters.occlusionContactOnly);
    const ArticulatorTransform transform(this, AllTransformFlags);

    // One step for each mesh that takes colours and one for each visible upper and lower pair:
    // four such meshes, two of them upper and two lower, give 4 + 4 = 8.
    int total = 0;
    for (GeometryObject* object : m_Objects)
        total += TakesOcclusionColors(object) ? 1 : 0;
    for (GeometryObject* upper : m_Objects) {
        if (!IsUpperJaw(upper) || !IsInOcclusionPair(upper, false))
            continue;
        for (GeometryObject* lower : m_Objects)
            total += IsLowerJaw(lower) && IsInOcclusionPair(lower, false) ? 1 : 0;
    }
    const Utils::ProgressScope scope(m_Progress, total);
    if (m_Progress)
        m_Progress->SetRange(0, total);
    ProgressSteps steps(m_Progress);
    QElapsedTimer timer;
    timer.start();
    m_OcclusionHistogram.fill(0);

    // A mesh whose colours are made in this run has no distances yet (one added while the map is
    // shown), so it is recomputed even when a partial refresh leaves it out.
    std::vector<char> fresh(m_Objects.size(), 0);
    // Holds fresh by reference, so the answer for a mesh is final only after its turn in the next
    // loop has set the flag. The pair loop runs after that and sees the finished flags.
    const auto recomputed = [this, &fresh](size_t i) {
        return m_OcclusionObjects.empty() || fresh[i] || m_OcclusionObjects.count(m_Objects[i]->GetObjectId()) > 0;
    };

    // Runs parallel to m_Objects and is filled even for meshes without occlusion colours, so that
    // one index serves both. The object list must not change during the run.
    std::vector<Math::Matrix> world(m_Objects.size());
    for (size_t i = 0; i < m_Objects.size(); ++i) {
        GeometryObject* object = m_Objects[i];
        world[i] = GetWorldMatrix(transform, object);
        if (!TakesOcclusionColors(object))
            continue;
        // Colours of the right size are kept, not made anew, because a mesh left out of a partial
        // refresh still needs the fourth float it holds.
        if (object->GetSecondaryColorCount() != object->GetVertexCount()) {
            object->CreateVertexSecondaryColors(static_cast<unsigned>(object->GetVertexCount()));
            fresh[i] = 1;
        }
        object->CalculateBoundBox();
        // Creating the colours may have failed, so the size is checked again before anything is
        // written to them.
        if (HasColorPerVertex(object)) {
            StoreWorldPositions(object, world[i]);
            // Only recomputed meshes start again from NoContact. A vertex for which no pair stores
            // a distance keeps that value into the statistics below.
            if (recomputed(i)) {
                Math::Color* records = object->GetSecondaryColors();
                for (int v = 0; v < object->GetVertexCount(); ++v)
                    records[v].a = NoContact;
                object->InvalidateRenderData(true);
            }
        }
        steps.Advance();
    }

    // Runs only after the first loop has finished with all meshes, since a pair needs the
    // positions, boxes and matrices of both its sides.
    for (size_t i = 0; i < m_Objects.size(); ++i) {
        GeometryObject* upper = m_Objects[i];
        if (!IsUpperJaw(upper) || !IsInOcclusionPair(upper, true))
            continue;
        for (size_t j = 0; j < m_Objects.size(); ++j) {
            GeometryObject* lower = m_Objects[j];
            if (!IsLowerJaw(lower) || !IsInOcclusionPair(lower, true))
                continue;
            if (!HasColorPerVertex(upper) || !HasColorPerVertex(lower))
                continue;
            CalculateOcclusionDistances(upper, upper->GetBoundBox(), world[i], recomputed(i), lower,
                                        lower->GetBoundBox(), world[j], recomputed(j));
            steps.Advance();
        }
    }

    // Only written to the log, as one figure by which two runs can be compared.
    double distanceSum = 0.0;
    for (GeometryObject* object : m_Objects) {
        object->InvalidateRenderData(true);
        if (!HasColorPerVertex(object))
            continue;
        Math::Color* records = object->GetSecondaryColors();
        // Meshes outside the occlusion id range that carry colours are set to plain white, so that
        // no earlier map shows on them.
        if (!TakesOcclusionColors(object)) {
            for (int v = 0; v < object->GetVertexCount(); ++v)
                records[v] = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
            continue;
        }
        int counts[GeometryObject::OcclusionClassCount] = {};
        float areas[GeometryObject::OcclusionClassCount] = {};
        const Face* faces = object->GetFaces();
        // The faces must be summed before the vertex loop, which replaces the distances with
        // palette colours. A face counts whole in the band of its mean: corners at 0.1, 0.3 and
        // 0.5 average 0.3, so all its area goes to band 2.
        for (int f = 0; f < object->GetFaceCount(); ++f) {
            const int32_t* c = faces[f].corners;
            const float mean = (records[c[0]].a + records[c[1]].a + records[c[2]].a) * 0.33333334f;
            areas[BandOf(mean)] += object->GetFaceArea(f);
        }
        for (int v = 0; v < object->GetVertexCount(); ++v) {
            // Read into a local first, because the record is overwritten with its colour three
            // lines further on.
            const float d = records[v].a;
            ++counts[BandOf(d)];
            CountInHistogram(m_OcclusionHistogram, d);
            records[v] = palette.ColorOf(d);
            // Large distances are capped and deep overlaps weigh a fixed 5: 3.0 adds 1.2, 0.4 adds
            // 0.4 and -0.5 adds 5.0.
            distanceSum += d >= 1.2 ? 1.2 : (d < -0.2 ? 5.0 : static_cast<double>(d));
        }
        object->ResetOcclusionStatistics();
        for (int band = 0; band < GeometryObject::OcclusionClassCount; ++band)
            object->SetOcclusionStatistics(band, counts[band], areas[band]);
    }
    Utils::WriteLog("Oclussion calculated in %d ms, distance %.4f", static_cast<int>(timer.elapsed()), distanceSum);
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::CalculateCollisions()
{
    const ArticulatorTransform transform(this, AllTransformFlags);
    QElapsedTimer timer;
    timer.start();
    m_CollidingFaceCount = 0;

    // Parts of one group never collide with each other.
    const auto sameGroup = [this](GeometryObject* a, GeometryObject* b) {
        // An id of -1 means no group, so two ungrouped meshes are still tested against each other.
        // For grouped ones the id from GetItemGroupId decides.
        return a->GetGroupId() != -1 && b->GetGroupId() != -1 && GetItemGroupId(a) == GetItemGroupId(b);
    };
    // One step per mesh plus one per pair outside a common group: three ungrouped meshes give 3 +
    // 3 = 6.
    int total = static_cast<int>(m_Objects.size());
    for (size_t i = 0; i < m_Objects.size(); ++i)
        for (size_t j = i + 1; j < m_Objects.size(); ++j)
            total += sameGroup(m_Objects[i], m_Objects[j]) ? 0 : 1;
    const Utils::ProgressScope scope(m_Progress, total);
    if (m_Progress)
        m_Progress->SetRange(0, total);
    ProgressSteps steps(m_Progress);

    std::vector<Math::Matrix> world(m_Objects.size());
    std::vector<bool> takesPart(m_Objects.size(), false);
    std::vector<bool> coloured(m_Objects.size(), false);
    for (size_t i = 0; i < m_Objects.size(); ++i) {
        GeometryObject* object = m_Objects[i];
        world[i] = GetWorldMatrix(transform, object);
        // Unlike the occlusion map, this one asks for colours on every run, whatever the mesh
        // already has. The result is remembered because the last loop may colour only meshes where
        // this worked.
        coloured[i] = object->CreateVertexSecondaryColors(static_cast<unsigned>(object->GetVertexCount()));
        if (coloured[i]) {
            StoreWorldPositions(object, world[i]);
            // A hidden mesh gets positions and colours but takes no part in the pairs. Bounding
            // boxes are therefore refreshed only for meshes the pair loop will read.
            if (IsInOcclusionPair(object, false)) {
                object->CalculateBoundBox();
                takesPart[i] = true;
            }
        } else {
            // The colours of an earlier map would be read as this one's: the mesh is shown
            // without collision colours.
            object->ClearSecondaryColors();
        }
        object->InvalidateRenderData(true);
        steps.Advance();
    }

    for (size_t i = 0; i < m_Objects.size(); ++i) {
        if (!takesPart[i])
            continue;
        // Starting at i + 1 tests each pair once and never a mesh against itself.
        for (size_t j = i + 1; j < m_Objects.size(); ++j) {
            GeometryObject* a = m_Objects[i];
            GeometryObject* b = m_Objects[j];
            if (sameGroup(a, b) || !takesPart[j])
                continue;
            CalculateCollidingFaces(a, a->GetBoundBox(), world[i], b, b->GetBoundBox(), world[j]);
            steps.Advance();
        }
    }

    for (size_t i = 0; i < m_Objects.size(); ++i) {
        GeometryObject* object = m_Objects[i];
        if (!coloured[i] || !HasColorPerVertex(object))
            continue;
        Math::Color* records = object->GetSecondaryColors();
        for (int v = 0; v < object->GetVertexCount(); ++v) {
            // Turns the flag into a colour: a fourth float of 0 gives (1, 0, 0), red, and one of 1
            // gives white. This overwrites the stored positions, so it has to wait until all pairs
            // are done.
            const float free = records[v].a < 0.1f ? 0.0f : 1.0f;
            records[v] = Math::Color(1.0f, free, free, 1.0f);
        }
    }
    Utils::WriteLog("Collision calculated in %d ms. Collision triangles: %d", static_cast<int>(timer.elapsed()),
                    m_CollidingFaceCount);
    return true;
}

} // namespace Tovo::Geometry
