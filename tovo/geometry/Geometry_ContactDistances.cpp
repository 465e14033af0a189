// Contact distances and crossing faces between two meshes, found by walking their box
// hierarchies side by side: the occlusion map, the trial poses of the best-occlusion search and
// the collision map measure only the vertex or face pairs of leaf boxes that can touch. The
// occlusion map spreads its pairs over threads; the trial poses are already scored in parallel.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/OcclusionJaws.h"
#include "tovo/geometry/TrianglePlanes.h"
#include "tovo/utils/ParallelSlabs.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <vector>

namespace Tovo::Geometry {

namespace {

// Distance limit (excluded) and normal-direction limit of one kind of contact measure.
struct ContactLimits {
    float distance;
    float direction;
};
constexpr ContactLimits OcclusionLimits{OcclusionJaws::OcclusionReach, 0.7f};
constexpr ContactLimits TrialLimits{1.2f, 0.3f};

// The records that carry a world position and a distance: the secondary colours (r, g, b, a)
// and the trial working arrays (x, y, z, w).
Math::Point PositionOf(const Math::Color& record) { return Math::Point(record.r, record.g, record.b); }
Math::Point PositionOf(const Math::Point4& record) { return Math::Point(record.x, record.y, record.z); }
float& DistanceOf(Math::Color& record) { return record.a; }
float& DistanceOf(Math::Point4& record) { return record.w; }
float& DistanceOf(float& distance) { return distance; }

// Margin added to half the reach when boxes are grown: a vertex may lie just outside its leaf box
// (the hierarchy hands out vertices with a tolerance), and placed corners carry float rounding,
// so two vertices a little closer than the reach can sit in grown boxes that only touch, which
// the face-plane test counts as apart. The margin only admits more leaf pairs; each vertex pair
// is still judged by its exact distance.
constexpr float GrowthMargin = 1e-3f;

// Whether two placed boxes may hold a pair closer than reach. Both boxes are grown by half the
// reach (and the margin) first: two surfaces a little apart sit in leaf boxes that do not
// overlap, and comparing only overlapping leaves would leave such vertices without the distance
// they are measured for. (Growing both also keeps a flat leaf box from giving degenerate face
// planes.)
bool MayTouch(const Math::BoundingBox& boxA, const Math::Matrix& matrixA, const Math::BoundingBox& boxB,
              const Math::Matrix& matrixB, float reach)
{
    if (reach <= 0.0f)
        return boxA.Intersects(matrixA, boxB, matrixB);
    Math::BoundingBox grownA(boxA.min, boxA.max);
    grownA.Expand(0.5f * reach + GrowthMargin);
    Math::BoundingBox grownB(boxB.min, boxB.max);
    grownB.Expand(0.5f * reach + GrowthMargin);
    return grownA.Intersects(matrixA, grownB, matrixB);
}

// The dual walk over two hierarchies: descends a's children first, then b's; visits a pair
// whose boxes both list faces when neither has children, or also after descending when
// visitAfterDescent is set.
template <typename Visit>
void WalkBoxPairs(const Math::BoundingBox& boxA, const Math::Matrix& matrixA, const Math::BoundingBox& boxB,
                  const Math::Matrix& matrixB, float reach, bool visitAfterDescent, Visit& visit)
{
    if (!MayTouch(boxA, matrixA, boxB, matrixB, reach))
        return;
    bool descended = false;
    if (!boxA.children.empty()) {
        for (const Math::BoundingBox& child : boxA.children)
            WalkBoxPairs(child, matrixA, boxB, matrixB, reach, visitAfterDescent, visit);
        descended = true;
    } else if (!boxB.children.empty()) {
        for (const Math::BoundingBox& child : boxB.children)
            WalkBoxPairs(boxA, matrixA, child, matrixB, reach, visitAfterDescent, visit);
        descended = true;
    }
    if (descended && !visitAfterDescent)
        return;
    if (!boxA.faces.empty() && !boxB.faces.empty())
        visit(boxA, boxB);
}

// One side of a contact measure: the object (vertex normals), its world matrix, the records it
// reads positions from and the records (or plain floats) whose distances it lowers (null: none).
template <typename Record, typename Distance = Record>
struct ContactSide {
    const GeometryObject* object;
    const Math::Matrix& matrix;
    const Record* positions;
    Distance* distances;

    // Unit world direction of vertex v's normal, relative to its world position p.
    Math::Vector WorldNormal(int32_t v, const Math::Point& p) const
    {
        const Vertex& vertex = object->GetVertices()[v];
        Math::Vector n = (vertex.position + Math::Vector(vertex.normal)).Transform(matrix) - p;
        n.Normalize();
        return n;
    }
};

// Leaf pair of a contact measure: every vertex of box a against every vertex of box b.
template <typename RecordA, typename RecordB, typename DistanceA = RecordA, typename DistanceB = RecordB>
struct VertexPairs {
    ContactSide<RecordA, DistanceA> a;
    ContactSide<RecordB, DistanceB> b;
    ContactLimits limits;

    void operator()(const Math::BoundingBox& boxA, const Math::BoundingBox& boxB) const
    {
        // Squared lengths reject far pairs cheaply; the slack keeps every pair whose float
        // length could still fall below the limit for the exact comparison below.
        const float coarse = limits.distance * limits.distance * 1.0001f;
        for (int32_t va : boxA.vertices) {
            const Math::Point pa = PositionOf(a.positions[va]);
            bool haveNormalA = false;
            Math::Vector normalA;
            for (int32_t vb : boxB.vertices) {
                const Math::Point pb = PositionOf(b.positions[vb]);
                Math::Vector d = pb - pa;
                if (d.x * d.x + d.y * d.y + d.z * d.z > coarse)
                    continue;
                const float length = d.Length();
                if (length >= limits.distance)
                    continue;
                if (!haveNormalA) {
                    normalA = a.WorldNormal(va, pa);
                    haveNormalA = true;
                }
                const Math::Vector normalB = b.WorldNormal(vb, pb);
                d.Normalize();
                // Scene normals point into the body: facing surfaces have opposite normals, so
                // b's normal is taken against -d. Both pointing at the other vertex means each
                // lies inside the other's body.
                const float dotA = normalA.Dot(d);
                const float dotB = -normalB.Dot(d);
                float value;
                if (dotA <= limits.direction && dotB <= limits.direction)
                    value = length;
                else if (dotA > limits.direction && dotB > limits.direction)
                    value = -length;
                else
                    continue;
                if (a.distances && value < DistanceOf(a.distances[va]))
                    DistanceOf(a.distances[va]) = value;
                if (b.distances && value < DistanceOf(b.distances[vb]))
                    DistanceOf(b.distances[vb]) = value;
            }
        }
    }
};

template <typename RecordA, typename RecordB>
void MeasureContacts(const Math::BoundingBox& boxA, const Math::BoundingBox& boxB, bool visitAfterDescent,
                     const VertexPairs<RecordA, RecordB>& pairs)
{
    WalkBoxPairs(boxA, pairs.a.matrix, boxB, pairs.b.matrix, pairs.limits.distance, visitAfterDescent, pairs);
}

// Vertices of both meshes below which the walk stays on one thread.
constexpr size_t VerticesForThreads = 100000;

// The same measure spread over threads: the walk below each child of a's root is a task, taken
// by the next free thread (the serial walk descends exactly these after its root test). Each
// thread lowers distances of its own, and every record then takes the lowest of them. A minimum
// does not depend on the order it is taken in, so the records end exactly as the walk on one
// thread leaves them.
template <typename Record>
void MeasureContactsInParallel(const Math::BoundingBox& boxA, const Math::BoundingBox& boxB,
                               const VertexPairs<Record, Record>& pairs)
{
    const auto countOf = [](const auto& side) {
        return side.distances ? static_cast<size_t>(side.object->GetVertexCount()) : size_t(0);
    };
    const size_t threads = std::min(Utils::Platform::WorkerThreads(), boxA.children.size());
    if (threads < 2 || countOf(pairs.a) + countOf(pairs.b) < VerticesForThreads) {
        MeasureContacts(boxA, boxB, false, pairs);
        return;
    }
    if (!MayTouch(boxA, pairs.a.matrix, boxB, pairs.b.matrix, pairs.limits.distance))
        return;

    struct Lowest {
        std::vector<float> a, b;
    };
    std::vector<Lowest> lowest(threads);
    std::atomic<size_t> next{0};
    Utils::ParallelSlabs(threads, 1, [&](size_t from, size_t to) {
        for (size_t t = from; t < to; ++t) {
            Lowest& own = lowest[t];
            own.a.assign(countOf(pairs.a), std::numeric_limits<float>::infinity());
            own.b.assign(countOf(pairs.b), std::numeric_limits<float>::infinity());
            const VertexPairs<Record, Record, float, float> ownPairs{
                {pairs.a.object, pairs.a.matrix, pairs.a.positions, pairs.a.distances ? own.a.data() : nullptr},
                {pairs.b.object, pairs.b.matrix, pairs.b.positions, pairs.b.distances ? own.b.data() : nullptr},
                pairs.limits};
            for (size_t child = next++; child < boxA.children.size(); child = next++)
                WalkBoxPairs(boxA.children[child], pairs.a.matrix, boxB, pairs.b.matrix, pairs.limits.distance,
                             false, ownPairs);
        }
    });

    const auto takeLowest = [&](auto& side, std::vector<float> Lowest::*member) {
        Utils::ParallelSlabs(countOf(side), 100000, [&](size_t from, size_t to) {
            for (const Lowest& own : lowest) {
                const std::vector<float>& values = own.*member;
                for (size_t v = from; v < to; ++v) {
                    if (values[v] < DistanceOf(side.distances[v]))
                        DistanceOf(side.distances[v]) = values[v];
                }
            }
        });
    };
    takeLowest(pairs.a, &Lowest::a);
    takeLowest(pairs.b, &Lowest::b);
}

bool HasSecondaryPositions(const GeometryObject* object)
{
    return object && object->GetSecondaryColors() && object->GetSecondaryColorCount() == object->GetVertexCount();
}

bool HasTrialPositions(const GeometryObject* object, const std::vector<Math::Point4>& trial)
{
    return object && trial.size() >= static_cast<size_t>(object->GetVertexCount());
}

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::CalculateOcclusionDistances(GeometryObject* a, const Math::BoundingBox& boxA,
                                           const Math::Matrix& matrixA, bool updateA, GeometryObject* b,
                                           const Math::BoundingBox& boxB, const Math::Matrix& matrixB, bool updateB)
{
    if ((!updateA && !updateB) || !HasSecondaryPositions(a) || !HasSecondaryPositions(b))
        return;
    const VertexPairs<Math::Color, Math::Color> pairs{
        {a, matrixA, a->GetSecondaryColors(), updateA ? a->GetSecondaryColors() : nullptr},
        {b, matrixB, b->GetSecondaryColors(), updateB ? b->GetSecondaryColors() : nullptr},
        OcclusionLimits};
    MeasureContactsInParallel(boxA, boxB, pairs);
}

// ----------------------------------------------------------------------------------------------
void Geometry::CalculateTrialDistances(const GeometryObject* a, const Math::BoundingBox& boxA,
                                       const Math::Matrix& matrixA, const GeometryObject* b,
                                       const Math::BoundingBox& boxB, const Math::Matrix& matrixB,
                                       std::vector<Math::Point4>& trialA, std::vector<Math::Point4>& trialB)
{
    if (!HasTrialPositions(a, trialA) || !HasTrialPositions(b, trialB))
        return;
    const VertexPairs<Math::Point4, Math::Point4> pairs{
        {a, matrixA, trialA.data(), trialA.data()}, {b, matrixB, trialB.data(), trialB.data()}, TrialLimits};
    MeasureContacts(boxA, boxB, true, pairs);
}

// ----------------------------------------------------------------------------------------------
void Geometry::CalculateTrialDistancesOfFirst(const GeometryObject* a, const Math::BoundingBox& boxA,
                                              const Math::Matrix& matrixA, const GeometryObject* b,
                                              const Math::BoundingBox& boxB, const Math::Matrix& matrixB,
                                              std::vector<Math::Point4>& trialA)
{
    if (!HasTrialPositions(a, trialA) || !HasSecondaryPositions(b))
        return;
    const VertexPairs<Math::Point4, Math::Color> pairs{
        {a, matrixA, trialA.data(), trialA.data()}, {b, matrixB, b->GetSecondaryColors(), nullptr}, TrialLimits};
    MeasureContacts(boxA, boxB, true, pairs);
}

// ----------------------------------------------------------------------------------------------
void Geometry::CalculateTrialDistancesOfSecond(const GeometryObject* a, const Math::BoundingBox& boxA,
                                               const Math::Matrix& matrixA, const GeometryObject* b,
                                               const Math::BoundingBox& boxB, const Math::Matrix& matrixB,
                                               std::vector<Math::Point4>& trialB)
{
    if (!HasSecondaryPositions(a) || !HasTrialPositions(b, trialB))
        return;
    const VertexPairs<Math::Color, Math::Point4> pairs{
        {a, matrixA, a->GetSecondaryColors(), nullptr}, {b, matrixB, trialB.data(), trialB.data()}, TrialLimits};
    MeasureContacts(boxA, boxB, true, pairs);
}

// ----------------------------------------------------------------------------------------------
void Geometry::CalculateCollidingFaces(GeometryObject* a, const Math::BoundingBox& boxA, const Math::Matrix& matrixA,
                                       GeometryObject* b, const Math::BoundingBox& boxB, const Math::Matrix& matrixB)
{
    if (!a || !b)
        return;
    auto visit = [&](const Math::BoundingBox& leafA, const Math::BoundingBox& leafB) {
        for (GeometryObject* object : {a, b}) {
            if (object->GetSecondaryColorCount() != object->GetVertexCount())
                object->CreateVertexSecondaryColors(static_cast<unsigned>(object->GetVertexCount()));
        }
        Math::Color* recordsA = a->GetSecondaryColors();
        Math::Color* recordsB = b->GetSecondaryColors();
        if (!recordsA || !recordsB)
            return;
        const Face* facesA = a->GetFaces();
        const Face* facesB = b->GetFaces();
        for (int32_t f : leafA.faces) {
            const int32_t* cf = facesA[f].corners;
            const TrianglePlanes planes(PositionOf(recordsA[cf[0]]), PositionOf(recordsA[cf[1]]),
                                        PositionOf(recordsA[cf[2]]));
            for (int32_t g : leafB.faces) {
                const int32_t* cg = facesB[g].corners;
                const Math::Point corners[3] = {PositionOf(recordsB[cg[0]]), PositionOf(recordsB[cg[1]]),
                                                PositionOf(recordsB[cg[2]])};
                if (!planes.Crosses(corners))
                    continue;
                m_CollidingFaceCount += 2;
                for (int k = 0; k < 3; ++k) {
                    recordsA[cf[k]].a = 0.0f;
                    recordsB[cg[k]].a = 0.0f;
                }
            }
        }
    };
    WalkBoxPairs(boxA, matrixA, boxB, matrixB, 0.0f, false, visit);
}

} // namespace Tovo::Geometry
