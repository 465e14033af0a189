// Voxel-face surfaces of the volume: the sweeps against a literal reference, closed and manifold
// meshes checked by VTK, enclosed volumes, placement in the volume's frame, the quality grids,
// mask surfaces with their colours, progress and failures.

#include "DicomCorpus.h"

#include "tests/geometry/MeshCutTestSupport.h"
#include "tests/support/CoreBinding.h"
#include "tests/support/MeshCheck.h"
#include "tests/support/RecordingProgress.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerMask.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/math/ClippingPlane.h"
#include "tovo/math/Color.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/utils/Platform.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include <cmath>
#include <cstring>
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace VolumeSurfacesTestCases {

using namespace Tovo::Layers;

using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::Vertex;
using Tovo::Math::Point;
using Tovo::Test::RecordingProgress;

namespace {

constexpr std::uint16_t Bone = 32768 + 1500;
constexpr std::uint16_t Air = 32768 - 1000;
constexpr std::uint16_t WindowLow = 32768 + 300;
constexpr std::uint16_t WindowHigh = 32768 + 3071;

using Selector = std::function<bool(std::uint32_t c, std::uint32_t r, std::uint32_t l)>;

// A volume of w x h x n voxels: Bone where the selector says so, Air elsewhere; the 3D display
// window selects Bone.
void MakeVolume(LayerContainer& volume, std::uint32_t w, std::uint32_t h, std::uint32_t n, float vx, float vy,
                float vz, const Selector& selected)
{
    volume.Clear();
    volume.SetVoxelSizes(vx, vy, vz);
    for (std::uint32_t l = 0; l < n; ++l) {
        Layer* layer = volume.AddLayer();
        ASSERT_TRUE(layer->Allocate(w, h, 16));
        for (std::uint32_t r = 0; r < h; ++r)
            for (std::uint32_t c = 0; c < w; ++c)
                layer->GetData()[r * w + c] = selected(c, r, l) ? Bone : Air;
        layer->UpdateMinMax();
    }
    volume.UpdateValueRange();
    volume.GetParameters().m_nVolumeRangeLow = WindowLow;
    volume.GetParameters().m_nVolumeRangeHigh = WindowHigh;
}

// A ball of radius rad voxels around a centre given in voxel units.
Selector Ball(float cc, float cr, float cl, float rad)
{
    return [=](std::uint32_t c, std::uint32_t r, std::uint32_t l) {
        const float dc = c + 0.5f - cc, dr = r + 0.5f - cr, dl = l + 0.5f - cl;
        return dc * dc + dr * dr + dl * dl <= rad * rad;
    };
}

// Blobs of a smoothed random field over w x h x n voxels (seeded): thin necks, one-voxel bridges
// and pits, where thinning a surface is most likely to pinch it. They keep four voxels off the
// volume's sides, so that even the coarsest grid's outermost cells (which the thinning of the
// bit planes leaves as they are) stay clear.
Selector Blobs(std::uint32_t w, std::uint32_t h, std::uint32_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto at = [=](std::int64_t c, std::int64_t r, std::int64_t l) { return std::size_t((l * h + r) * w + c); };
    std::vector<float> field(std::size_t(w) * h * n);
    for (float& value : field)
        value = unit(random);
    // Three passes of a 3 x 3 x 3 mean, the borders left as they are.
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<float> blurred = field;
        for (std::int64_t l = 1; l + 1 < n; ++l)
            for (std::int64_t r = 1; r + 1 < h; ++r)
                for (std::int64_t c = 1; c + 1 < w; ++c) {
                    float sum = 0.0f;
                    for (int dl = -1; dl <= 1; ++dl)
                        for (int dr = -1; dr <= 1; ++dr)
                            for (int dc = -1; dc <= 1; ++dc)
                                sum += field[at(c + dc, r + dr, l + dl)];
                    blurred[at(c, r, l)] = sum / 27.0f;
                }
        field.swap(blurred);
    }
    return [=](std::uint32_t c, std::uint32_t r, std::uint32_t l) {
        return c > 3 && r > 3 && l > 3 && c + 4 < w && r + 4 < h && l + 4 < n && field[at(c, r, l)] > 0.505f;
    };
}

// A stack of packed bit planes (one per slice and the all-clear plane on top), as the surface
// jobs build it, with plain access for the reference and the test's own selections.
struct Stack {
    std::uint32_t w, h;
    std::vector<std::unique_ptr<std::uint32_t[]>> owned;

    Stack(std::uint32_t w, std::uint32_t h, std::size_t n) : w(w), h(h)
    {
        for (std::size_t i = 0; i <= n; ++i)
            owned.emplace_back(new std::uint32_t[std::size_t(w) * h / 32 + 1]());
    }
    std::vector<std::uint32_t*> Planes() const
    {
        std::vector<std::uint32_t*> planes;
        for (const auto& plane : owned)
            planes.push_back(plane.get());
        return planes;
    }
    std::size_t Slices() const { return owned.size() - 1; }
    bool Get(std::size_t s, std::int64_t r, std::int64_t c) const
    {
        if (s >= owned.size() || r < 0 || c < 0 || r >= h || c >= w)
            return false;
        const std::size_t i = std::size_t(r) * w + std::size_t(c);
        return (owned[s][i / 32] >> (i % 32)) & 1u;
    }
    void Set(std::size_t s, std::uint32_t r, std::uint32_t c, bool on = true)
    {
        const std::size_t i = std::size_t(r) * w + c;
        if (on)
            owned[s][i / 32] |= 1u << (i % 32);
        else
            owned[s][i / 32] &= ~(1u << (i % 32));
    }
    long Count() const
    {
        long n = 0;
        for (std::size_t s = 0; s < owned.size(); ++s)
            for (std::uint32_t r = 0; r < h; ++r)
                for (std::uint32_t c = 0; c < w; ++c)
                    n += Get(s, r, c);
        return n;
    }
    // Runs the container's thinning over the stack, with a separate all-clear outside.
    void Filter()
    {
        const std::unique_ptr<std::uint32_t[]> clear(new std::uint32_t[std::size_t(w) * h / 32 + 1]());
        LayerContainer::FilterBitmaps(Planes(), clear.get(), w, h);
    }
};

// The stack the iso-surface job of quality 3 or 4 builds: one bit where the sample lies in
// lo + 1 .. hi, then thinned as if the slices lay inside one more clear row and column on each
// side (so that the thinning reaches the voxels on the sides of the volume too).
Stack WindowStack(const LayerContainer& volume)
{
    const Layer* first = volume.GetLayer(0);
    Stack stack(first->GetWidth(), first->GetHeight(), volume.GetLayerCount());
    Stack wide(stack.w + 2, stack.h + 2, volume.GetLayerCount());
    const std::uint16_t lo = volume.GetParameters().m_nVolumeRangeLow, hi = volume.GetParameters().m_nVolumeRangeHigh;
    for (std::uint32_t l = 0; l < volume.GetLayerCount(); ++l)
        for (std::uint32_t r = 0; r < stack.h; ++r)
            for (std::uint32_t c = 0; c < stack.w; ++c) {
                const std::uint16_t v = volume.GetLayer(l)->GetData()[r * stack.w + c];
                wide.Set(l, r + 1, c + 1, v > lo && v <= hi);
            }
    wide.Filter();
    for (std::uint32_t l = 0; l < volume.GetLayerCount(); ++l)
        for (std::uint32_t r = 0; r < stack.h; ++r)
            for (std::uint32_t c = 0; c < stack.w; ++c)
                stack.Set(l, r, c, wide.Get(l, r + 1, c + 1));
    return stack;
}

// The mesh before smoothing: the container's two sweeps over a stack into a free mesh object,
// on the volume's own grid.
struct RawMesh {
    GeometryObject object{nullptr, false};
    std::vector<Tovo::Math::Color> colors;
};

bool BuildRaw(LayerContainer& volume, const Stack& stack, RawMesh& mesh,
              const Tovo::Measurements::AirwaysMeasurement* airways = nullptr)
{
    float vx = 0, vy = 0, vz = 0;
    volume.GetVoxelSizes(0, vx, vy, vz);
    volume.SetIsoGrid(stack.w * vx * 0.5f, stack.h * vy * 0.5f, stack.Slices() * vz * 0.5f, vx, vy, vz);
    std::int32_t triangles = -1, vertices = -1;
    LayerContainer::VoxelFaceSlabs slabs;
    if (!volume.CountVoxelFaces(stack.Planes(), stack.w, stack.h, slabs, triangles, vertices))
        return false;
    if (!mesh.object.CreateFaces(unsigned(triangles)) || !mesh.object.CreateVertices(unsigned(vertices)))
        return false;
    mesh.colors.assign(std::size_t(vertices), Tovo::Math::Color(0.5f, 0.5f, 0.5f, 0.5f));
    return volume.BuildVoxelFaces(stack.Planes(), stack.w, stack.h, slabs, mesh.object.GetFaces(),
                                  mesh.object.GetVertices(), mesh.colors.data(), airways);
}

// Sum of p0 . (p1 x p2) / 6 in double: the enclosed volume with the sign of the facing
// (positive when the corners run counter-clockwise seen from outside).
double SignedVolume(const GeometryObject& object)
{
    double sum = 0.0;
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const Face& face = object.GetFaces()[f];
        const Point& a = object.GetVertices()[face.corners[0]].position;
        const Point& b = object.GetVertices()[face.corners[1]].position;
        const Point& c = object.GetVertices()[face.corners[2]].position;
        sum += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) + double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) +
                double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) / 6.0;
    }
    return sum;
}

// The same faces, corner positions and corner normals, bit for bit.
void ExpectSameMesh(const GeometryObject& a, const GeometryObject& b)
{
    ASSERT_EQ(a.GetFaceCount(), b.GetFaceCount());
    ASSERT_EQ(a.GetVertexCount(), b.GetVertexCount());
    for (int f = 0; f < a.GetFaceCount(); ++f)
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(a.GetFaces()[f].corners[k], b.GetFaces()[f].corners[k]) << "face " << f;
    for (int v = 0; v < a.GetVertexCount(); ++v) {
        const Vertex& p = a.GetVertices()[v];
        const Vertex& q = b.GetVertices()[v];
        ASSERT_EQ(std::make_tuple(p.position.x, p.position.y, p.position.z, p.normal.x, p.normal.y, p.normal.z),
                  std::make_tuple(q.position.x, q.position.y, q.position.z, q.normal.x, q.normal.y, q.normal.z))
            << "vertex " << v;
    }
}

// Positions after moving every vertex, iterations times, to the mean of the corners of the
// faces around it (each face counted once per corner it shares), in double.
std::vector<Point> SmoothReference(const GeometryObject& object, int iterations)
{
    const std::size_t n = std::size_t(object.GetVertexCount());
    std::vector<std::array<double, 3>> p(n), sum(n);
    std::vector<int> count(n, 0);
    for (std::size_t v = 0; v < n; ++v) {
        const Point& q = object.GetVertices()[v].position;
        p[v] = {q.x, q.y, q.z};
    }
    for (int i = 0; i < iterations; ++i) {
        std::fill(sum.begin(), sum.end(), std::array<double, 3>{0, 0, 0});
        std::fill(count.begin(), count.end(), 0);
        for (int f = 0; f < object.GetFaceCount(); ++f) {
            const Face& face = object.GetFaces()[f];
            for (int a : face.corners)
                for (int b : face.corners) {
                    for (int k = 0; k < 3; ++k)
                        sum[a][k] += p[b][k];
                    ++count[a];
                }
        }
        for (std::size_t v = 0; v < n; ++v)
            if (count[v] > 0)
                for (int k = 0; k < 3; ++k)
                    p[v][k] = sum[v][k] / count[v];
    }
    std::vector<Point> out;
    for (const auto& q : p)
        out.emplace_back(float(q[0]), float(q[1]), float(q[2]));
    return out;
}

void ExpectClosedAndManifold(const GeometryObject& object, double expectedVolume)
{
    const Tovo::Test::VtkMeshReport report = Tovo::Test::CheckMeshWithVtk(Tovo::Test::StlTriangles(object));
    ASSERT_TRUE(report.ran) << "the VTK checker did not run";
    EXPECT_EQ(report.triangles, object.GetFaceCount());
    EXPECT_EQ(report.boundaryEdges, 0);
    EXPECT_EQ(report.nonManifoldEdges, 0);
    if (expectedVolume > 0) {
        EXPECT_NEAR(std::fabs(report.volume), expectedVolume, expectedVolume * 1e-5);
    }
}

// The sweeps as written out in plain terms: every voxel, its six neighbours, the two triangles
// of each exposed face with the corner triples of the face table, and one ordered map from
// (corner column + 10000 x corner row + 100000000 x sheet) to a vertex index per slice edge. A
// corner whose eight voxels are all selected but two at opposite ends of a diagonal has two
// sheets: the faces of the clear voxel in the corner's column use sheet 1.
struct Reference {
    std::vector<Face> faces;
    std::vector<Point> positions;
};

Reference ReferenceSweep(const Stack& stack, float ox, float oy, float oz, float sx, float sy, float sz)
{
    // (column, row, slice) offsets of the six corners of the two triangles of each face.
    static const int table[6][6][3] = {
        {{0, 0, 1}, {0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {0, 1, 0}},
        {{1, 0, 1}, {1, 1, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}},
        {{0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}, {1, 1, 0}},
        {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}},
        {{0, 1, 1}, {1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}},
    };
    Reference out;
    std::map<std::uint32_t, std::map<unsigned, int>> maps; // slice edge -> key -> index
    for (std::uint32_t s = 0; s <= stack.Slices(); ++s) {
        for (std::uint32_t r = 0; r < stack.h; ++r)
            for (std::uint32_t c = 0; c < stack.w; ++c) {
                if (!stack.Get(s, r, c))
                    continue;
                const bool neighbour[6] = {stack.Get(s, r, std::int64_t(c) - 1), stack.Get(s, r, c + 1),
                                           stack.Get(s, std::int64_t(r) - 1, c), stack.Get(s, r + 1, c),
                                           s > 0 && stack.Get(s - 1, r, c), stack.Get(s + 1, r, c)};
                for (int d = 0; d < 6; ++d) {
                    if (neighbour[d])
                        continue;
                    int index[6];
                    const std::int64_t clearColumn = std::int64_t(c) + (d == 0 ? -1 : d == 1 ? 1 : 0);
                    for (int k = 0; k < 6; ++k) {
                        const std::uint32_t x = c + table[d][k][0], y = r + table[d][k][1], z = s + table[d][k][2];
                        std::vector<std::array<std::int64_t, 3>> clear;
                        for (std::int64_t dz : {-1, 0})
                            for (std::int64_t dy : {-1, 0})
                                for (std::int64_t dx : {-1, 0})
                                    if (!stack.Get(std::size_t(std::int64_t(z) + dz), std::int64_t(y) + dy, std::int64_t(x) + dx))
                                        clear.push_back({std::int64_t(x) + dx, std::int64_t(y) + dy, std::int64_t(z) + dz});
                        const bool pinched = clear.size() == 2 && clear[0][0] != clear[1][0] &&
                                             clear[0][1] != clear[1][1] && clear[0][2] != clear[1][2];
                        auto& map = maps[z];
                        const unsigned key = x + y * 10000u + (pinched && clearColumn == x ? 100000000u : 0u);
                        const auto it = map.find(key);
                        if (it != map.end()) {
                            index[k] = it->second;
                        } else {
                            index[k] = int(out.positions.size());
                            map[key] = index[k];
                            out.positions.emplace_back(ox - float(x) * sx, float(y) * sy - oy, oz - float(z) * sz);
                        }
                    }
                    out.faces.emplace_back(index[0], index[1], index[2]);
                    out.faces.emplace_back(index[3], index[4], index[5]);
                }
            }
        maps.erase(s); // edge s is touched by no later slice
    }
    return out;
}

class ColorByPosition : public Tovo::Measurements::AirwaysMeasurement {
public:
    ColorByPosition() : AirwaysMeasurement(nullptr) {}
    void ColorPoint(const Point& p, Tovo::Math::Color& color) const override { color = Tovo::Math::Color(p.x, p.y, p.z, 1.0f); }
};

// Edges used by one face and by more than two faces, counted in an edge map of the test's own.
std::pair<int, int> OpenAndOverusedEdges(const GeometryObject& mesh)
{
    std::map<std::pair<int, int>, int> uses;
    for (int f = 0; f < mesh.GetFaceCount(); ++f)
        for (int k = 0; k < 3; ++k) {
            const int a = mesh.GetFaces()[f].corners[k], b = mesh.GetFaces()[f].corners[(k + 1) % 3];
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    std::pair<int, int> counts{0, 0};
    for (const auto& edge : uses) {
        counts.first += edge.second == 1;
        counts.second += edge.second > 2;
    }
    return counts;
}

// Vertices whose faces do not form one fan around them (two surfaces touching at a point).
int PinchedVertices(const GeometryObject& mesh)
{
    std::vector<std::map<int, int>> links(std::size_t(mesh.GetVertexCount()));
    std::vector<int> uses(std::size_t(mesh.GetVertexCount()), 0);
    int pinched = 0;
    for (int f = 0; f < mesh.GetFaceCount(); ++f)
        for (int k = 0; k < 3; ++k) {
            const std::int32_t* c = mesh.GetFaces()[f].corners;
            ++uses[std::size_t(c[k])];
            links[std::size_t(c[k])][c[(k + 1) % 3]] = c[(k + 2) % 3];
        }
    for (std::size_t v = 0; v < links.size(); ++v) {
        if (links[v].empty())
            continue;
        // Around one fan the link of the vertex is a single loop through every face.
        int steps = 0;
        int at = links[v].begin()->first;
        do {
            const auto next = links[v].find(at);
            if (next == links[v].end())
                break;
            at = next->second;
            ++steps;
        } while (at != links[v].begin()->first && steps <= uses[v]);
        pinched += steps != uses[v] || int(links[v].size()) != uses[v];
    }
    return pinched;
}

// A selection on a volume of w x h x n voxels of 0.3 mm, named for the trace.
struct SelectionCase {
    const char* name;
    std::uint32_t w, h, n;
    Selector selected;
};

// Runs check on the iso-surface of every quality of every case.
void CheckEveryQuality(const std::vector<SelectionCase>& cases, const std::function<void(GeometryObject&)>& check)
{
    for (const SelectionCase& k : cases) {
        SCOPED_TRACE(k.name);
        LayerContainer volume;
        MakeVolume(volume, k.w, k.h, k.n, 0.3f, 0.3f, 0.3f, k.selected);
        for (int quality : {4, 3, 2, 1, 0}) {
            SCOPED_TRACE(quality);
            std::unique_ptr<Tovo::Geometry::Geometry> scene(
                volume.CreateIsoSurface(0x10700, L"", Tovo::Math::Matrix(), quality));
            ASSERT_NE(scene, nullptr);
            check(*scene->GetObjects().front());
        }
    }
}

// A small head: a skull shell of an ellipsoid and a half-ring arch in its lower part, in a
// 128 x 128 x 100 volume.
Selector Head()
{
    return [](std::uint32_t c, std::uint32_t r, std::uint32_t l) {
        const float x = (c - 64.0f) / 55.0f, y = (r - 64.0f) / 60.0f, z = (l - 50.0f) / 47.5f;
        const float head = x * x + y * y + z * z;
        const float ax = (c - 64.0f) / 37.5f, ay = (r - 82.5f) / 30.0f;
        const float ring = std::sqrt(ax * ax + ay * ay);
        const bool arch = r < 82 && l > 15 && l < 35 && ring > 0.78f && ring < 1.0f;
        return head <= 1.0f && (head > 0.82f || arch);
    };
}

} // namespace

// ------------------------------------------------------------------------------------------------
// The sweeps

TEST(VolumeSurfaceSweeps, MatchTheLiteralReferenceOnRandomStacks)
{
    struct Case {
        std::uint32_t w, h, n;
        double density;
    };
    // Widths below, at and across the 32-bit word size, rows that start inside a word.
    const Case cases[] = {{1, 1, 1, 1.0}, {1, 7, 3, 0.5}, {5, 3, 4, 0.5},  {31, 4, 3, 0.4},
                          {32, 3, 2, 0.6}, {33, 5, 3, 0.3}, {37, 11, 4, 0.5}, {64, 2, 3, 0.9},
                          {70, 9, 5, 0.1}, {13, 13, 6, 0.97}};
    std::mt19937 random(20261214);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.w << " x " << k.h << " x " << k.n << " density " << k.density);
        Stack stack(k.w, k.h, k.n);
        std::bernoulli_distribution pick(k.density);
        for (std::uint32_t s = 0; s < k.n; ++s)
            for (std::uint32_t r = 0; r < k.h; ++r)
                for (std::uint32_t c = 0; c < k.w; ++c)
                    stack.Set(s, r, c, pick(random));
        LayerContainer volume;
        const float ox = 7.25f, oy = 3.5f, oz = 11.0f, sx = 0.3f, sy = 0.35f, sz = 0.5f;
        volume.SetIsoGrid(ox, oy, oz, sx, sy, sz);
        const Reference ref = ReferenceSweep(stack, ox, oy, oz, sx, sy, sz);
        // Swept as one slab and split into slabs on threads: the same arrays every time (a
        // stack of n slices has n + 1 planes; more slabs than planes are not made).
        for (const std::size_t slabCount : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(k.n + 1),
                                            std::size_t(k.n + 5), std::size_t(0)}) {
            SCOPED_TRACE(testing::Message() << "slabs asked " << slabCount);
            std::int32_t triangles = -1, vertices = -1;
            LayerContainer::VoxelFaceSlabs slabs;
            ASSERT_TRUE(volume.CountVoxelFaces(stack.Planes(), k.w, k.h, slabs, triangles, vertices, slabCount));
            ASSERT_EQ(std::size_t(triangles), ref.faces.size());
            ASSERT_EQ(std::size_t(vertices), ref.positions.size());
            // The arrays start as bytes of no meaning, as the surface job's unwritten ones do:
            // every record is written whole.
            std::vector<Face> faces(ref.faces.size() + 1);
            std::vector<Vertex> verts(ref.positions.size() + 1);
            std::memset(static_cast<void*>(faces.data()), 0xA5, faces.size() * sizeof(Face));
            std::memset(static_cast<void*>(verts.data()), 0xA5, verts.size() * sizeof(Vertex));
            ASSERT_TRUE(volume.BuildVoxelFaces(stack.Planes(), k.w, k.h, slabs, faces.data(), verts.data(), nullptr,
                                               nullptr));
            for (std::size_t f = 0; f < ref.faces.size(); ++f) {
                for (int j = 0; j < 3; ++j)
                    ASSERT_EQ(faces[f].corners[j], ref.faces[f].corners[j]) << "face " << f;
                ASSERT_EQ(faces[f].flags, Face::SmoothFlag) << "face " << f;
                ASSERT_EQ(faces[f].normal, Point(0, 0, 0)) << "face " << f;
            }
            for (std::size_t v = 0; v < ref.positions.size(); ++v) {
                ASSERT_FLOAT_EQ(verts[v].position.x, ref.positions[v].x) << "vertex " << v;
                ASSERT_FLOAT_EQ(verts[v].position.y, ref.positions[v].y) << "vertex " << v;
                ASSERT_FLOAT_EQ(verts[v].position.z, ref.positions[v].z) << "vertex " << v;
                ASSERT_EQ(verts[v].displacement, Point(0, 0, 0)) << "vertex " << v;
                ASSERT_EQ(verts[v].normal, Point(0, 0, 0)) << "vertex " << v;
            }
        }
    }
}

#if defined(__linux__)
TEST(VolumeSurfaceSweeps, ThreadsThatSweepSeveralSlabsGiveTheArraysOfOneSweep)
{
    // A thread keeps its corner maps from one slab to the next it takes: on one core it sweeps
    // every slab after the one before it, on two mostly not. One plane a slab puts a slab
    // boundary on every edge, and the dense noise gives corners where two cones touch there, so
    // that a slab takes corners of both kinds from the slab before it; with a few planes a slab
    // each map holds the corners of several edges of a slab before the next slab takes it.
    constexpr std::uint32_t w = 37, h = 29, n = 23;
    Stack stack(w, h, n);
    std::mt19937 random(20261231);
    std::bernoulli_distribution pick(0.6);
    for (std::uint32_t s = 0; s < n; ++s)
        for (std::uint32_t r = 0; r < h; ++r)
            for (std::uint32_t c = 0; c < w; ++c)
                stack.Set(s, r, c, pick(random));
    LayerContainer volume;
    volume.SetIsoGrid(5.0f, 4.0f, 3.0f, 0.25f, 0.3f, 0.4f);
    const Reference ref = ReferenceSweep(stack, 5.0f, 4.0f, 3.0f, 0.25f, 0.3f, 0.4f);
    for (const auto& [cores, slabCount] : {std::pair<std::size_t, std::size_t>{1, n + 1}, {1, 6}, {2, n + 1}, {2, 6}}) {
        Tovo::Test::CoreBinding binding(cores);
        ASSERT_TRUE(binding.Bound());
        SCOPED_TRACE(testing::Message() << binding.Cores() << " cores, " << slabCount << " slabs");
        std::int32_t triangles = -1, vertices = -1;
        LayerContainer::VoxelFaceSlabs slabs;
        ASSERT_TRUE(volume.CountVoxelFaces(stack.Planes(), w, h, slabs, triangles, vertices, slabCount));
        ASSERT_EQ(slabs.size(), slabCount);
        ASSERT_TRUE(std::any_of(slabs.begin(), slabs.end(), [](const auto& slab) { return !slab.pinchedEdges.empty(); }));
        ASSERT_EQ(std::size_t(triangles), ref.faces.size());
        ASSERT_EQ(std::size_t(vertices), ref.positions.size());
        std::vector<Face> faces(ref.faces.size());
        std::vector<Vertex> verts(ref.positions.size());
        ASSERT_TRUE(volume.BuildVoxelFaces(stack.Planes(), w, h, slabs, faces.data(), verts.data(), nullptr, nullptr));
        for (std::size_t f = 0; f < ref.faces.size(); ++f)
            for (int j = 0; j < 3; ++j)
                ASSERT_EQ(faces[f].corners[j], ref.faces[f].corners[j]) << "face " << f;
        for (std::size_t v = 0; v < ref.positions.size(); ++v) {
            ASSERT_FLOAT_EQ(verts[v].position.x, ref.positions[v].x) << "vertex " << v;
            ASSERT_FLOAT_EQ(verts[v].position.y, ref.positions[v].y) << "vertex " << v;
            ASSERT_FLOAT_EQ(verts[v].position.z, ref.positions[v].z) << "vertex " << v;
        }
    }
}
#endif

TEST(VolumeSurfaceSweeps, SmallSelectionsGiveTheirFaceAndCornerCounts)
{
    struct Case {
        const char* name;
        std::uint32_t w, h, n;
        std::vector<std::array<std::uint32_t, 3>> voxels; // (slice, row, column)
        int triangles, vertices;
    };
    const Case cases[] = {
        {"one voxel", 1, 1, 1, {{0, 0, 0}}, 12, 8},
        {"one voxel inside a larger grid", 4, 3, 3, {{1, 1, 2}}, 12, 8},
        {"two neighbours in a row", 4, 3, 2, {{0, 1, 1}, {0, 1, 2}}, 20, 12},
        {"two neighbours across slices", 2, 2, 3, {{1, 0, 0}, {2, 0, 0}}, 20, 12},
        {"two neighbours across rows", 3, 3, 1, {{0, 0, 2}, {0, 1, 2}}, 20, 12},
        {"a 2 x 2 x 2 block touching the last slice", 3, 3, 2,
         {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}}, 48, 26},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Stack stack(k.w, k.h, k.n);
        for (const auto& v : k.voxels)
            stack.Set(v[0], v[1], v[2]);
        LayerContainer volume;
        std::int32_t triangles = -1, vertices = -1;
        LayerContainer::VoxelFaceSlabs slabs;
        ASSERT_TRUE(volume.CountVoxelFaces(stack.Planes(), k.w, k.h, slabs, triangles, vertices));
        EXPECT_EQ(triangles, k.triangles);
        EXPECT_EQ(vertices, k.vertices);
    }
}

TEST(VolumeSurfaceSweeps, VertexMapGivesEachCornerOneIndex)
{
    LayerContainer volume;
    volume.SetIsoGrid(10.0f, 5.0f, 2.0f, 0.5f, 0.25f, 1.0f);
    LayerContainer::IsoVertexMap map;
    ASSERT_TRUE(map.Reset(4, 3));
    std::vector<Vertex> vertices(4);
    std::int32_t count = 0;
    EXPECT_EQ(volume.GetOrCreateIsoVertex(4, 3, 2, map, vertices.data(), count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_FLOAT_EQ(vertices[0].position.x, 10.0f - 4 * 0.5f);
    EXPECT_FLOAT_EQ(vertices[0].position.y, 3 * 0.25f - 5.0f);
    EXPECT_FLOAT_EQ(vertices[0].position.z, 2.0f - 2 * 1.0f);
    // A corner already in the map keeps its index and writes no vertex.
    vertices[1].position = Point(-1, -1, -1);
    EXPECT_EQ(volume.GetOrCreateIsoVertex(4, 3, 7, map, vertices.data(), count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_FLOAT_EQ(vertices[1].position.x, -1.0f);
    EXPECT_EQ(volume.GetOrCreateIsoVertex(0, 0, 2, map, vertices.data(), count), 1);
    // After a restart every corner is new again.
    map.Restart(count);
    EXPECT_EQ(volume.GetOrCreateIsoVertex(4, 3, 3, map, vertices.data(), count), 2);
    // The second sheet of a corner is a vertex of its own at the same place.
    EXPECT_EQ(volume.GetOrCreateIsoVertex(4, 3, 3, map, vertices.data(), count, 1), 3);
    EXPECT_EQ(volume.GetOrCreateIsoVertex(4, 3, 3, map, vertices.data(), count, 1), 3);
    EXPECT_EQ(count, 4);
    EXPECT_FLOAT_EQ(vertices[3].position.x, vertices[2].position.x);
    EXPECT_FLOAT_EQ(vertices[3].position.y, vertices[2].position.y);
    EXPECT_FLOAT_EQ(vertices[3].position.z, vertices[2].position.z);

    LayerContainer::IsoVertexMap keys;
    ASSERT_TRUE(keys.Reset(2, 2));
    std::int32_t counter = 5;
    volume.AddIsoVertexKey(1, 2, keys, counter);
    volume.AddIsoVertexKey(1, 2, keys, counter);
    volume.AddIsoVertexKey(2, 1, keys, counter);
    volume.AddIsoVertexKey(2, 1, keys, counter, 1);
    volume.AddIsoVertexKey(2, 1, keys, counter, 1);
    EXPECT_EQ(counter, 8);
}

// ------------------------------------------------------------------------------------------------
// Iso-surfaces

TEST(VolumeIsoSurface, VolumesFilledWithSmallBlocksKeepTheBlocksThatAreNoSpurs)
{
    // The thinning reaches the voxels on the sides of the volume as it reaches those inside: a
    // lone voxel (or a row of two) is a spur wherever it lies and gives nothing; a 2 x 2 x 2
    // block, each voxel with three neighbours, stays: 6 sides of 4 squares, 48 triangles over the
    // 26 corners of its outside.
    struct Case {
        std::uint32_t w, h, n;
        int triangles, vertices;
    };
    for (const Case& k : {Case{1, 1, 1, 0, 0}, Case{2, 1, 1, 0, 0}, Case{2, 2, 2, 48, 26}}) {
        SCOPED_TRACE(testing::Message() << k.w << " x " << k.h << " x " << k.n);
        LayerContainer volume;
        MakeVolume(volume, k.w, k.h, k.n, 0.3f, 0.4f, 0.5f, [](auto, auto, auto) { return true; });
        std::unique_ptr<Tovo::Geometry::Geometry> scene(
            volume.CreateIsoSurface(0x10700, L"ignored", Tovo::Math::Matrix(), 4));
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->GetObjects().size(), 1u);
        const GeometryObject& object = *scene->GetObjects().front();
        EXPECT_EQ(object.GetFaceCount(), k.triangles);
        EXPECT_EQ(object.GetVertexCount(), k.vertices);
        if (k.triangles > 0)
            ExpectClosedAndManifold(object, 0.0);
    }
}

TEST(VolumeIsoSurface, BallIsClosedManifoldAndEnclosesItsVoxels)
{
    LayerContainer volume;
    // Asymmetric sizes, voxel sizes and placement, so that a swapped axis shows.
    MakeVolume(volume, 30, 26, 22, 0.3f, 0.35f, 0.5f, Ball(13.2f, 14.1f, 10.3f, 8.3f));
    const Stack stack = WindowStack(volume);
    const long voxels = stack.Count();
    ASSERT_GT(voxels, 1500);
    const double voxelVolume = 0.3 * 0.35 * 0.5;

    RawMesh raw;
    ASSERT_TRUE(BuildRaw(volume, stack, raw));
    // Before smoothing: exactly the selected voxels' volume, every triangle clockwise seen from
    // outside (a negative signed volume), closed and manifold by VTK's count.
    EXPECT_NEAR(SignedVolume(raw.object), -voxels * voxelVolume, voxels * voxelVolume * 1e-6);
    EXPECT_NEAR(raw.object.GetVolume(), voxels * voxelVolume, voxels * voxelVolume * 1e-5);
    ExpectClosedAndManifold(raw.object, voxels * voxelVolume);

    for (int quality : {4, 3}) {
        SCOPED_TRACE(quality);
        std::unique_ptr<Tovo::Geometry::Geometry> scene(
            volume.CreateIsoSurface(0x10700, L"", Tovo::Math::Matrix(), quality));
        ASSERT_NE(scene, nullptr);
        const GeometryObject& object = *scene->GetObjects().front();
        if (quality == 4) {
            // No optimisation: the smoothed mesh keeps the sweeps' faces, corners and facing,
            // and each corner went ten times to the mean of the corners of its faces.
            EXPECT_EQ(object.GetFaceCount(), raw.object.GetFaceCount());
            EXPECT_EQ(object.GetVertexCount(), raw.object.GetVertexCount());
            for (int f = 0; f < object.GetFaceCount(); ++f)
                ASSERT_EQ(object.GetFaces()[f].corners[2], raw.object.GetFaces()[f].corners[2]);
            const std::vector<Point> smoothed = SmoothReference(raw.object, 10);
            for (int v = 0; v < object.GetVertexCount(); ++v) {
                const Point& p = object.GetVertices()[v].position;
                ASSERT_NEAR(p.x, smoothed[v].x, 1e-4) << "vertex " << v;
                ASSERT_NEAR(p.y, smoothed[v].y, 1e-4) << "vertex " << v;
                ASSERT_NEAR(p.z, smoothed[v].z, 1e-4) << "vertex " << v;
            }
        } else {
            EXPECT_LT(object.GetFaceCount(), raw.object.GetFaceCount());
        }
        for (int f = 0; f < object.GetFaceCount(); ++f)
            ASSERT_TRUE(object.GetFaces()[f].flags & Face::SmoothFlag);
        ExpectClosedAndManifold(object, 0.0);
        // Smoothing shrinks a ball a little but not much.
        EXPECT_LT(object.GetVolume(), voxels * voxelVolume);
        EXPECT_GT(object.GetVolume(), 0.8 * voxels * voxelVolume);
    }
}

TEST(VolumeIsoSurface, PlaneCutsOfTheSurfaceGiveClosedParts)
{
    // A ball with a bar through it on an asymmetric grid: the raw voxel faces (corners on the
    // grid, so some planes pass through corners and along faces), the smoothed surface and the
    // thinned one, each cut as the scene cuts meshes.
    LayerContainer volume;
    const Selector ball = Ball(13.2f, 14.1f, 10.3f, 7.5f);
    MakeVolume(volume, 30, 26, 22, 0.3f, 0.35f, 0.5f, [&](std::uint32_t c, std::uint32_t r, std::uint32_t l) {
        return ball(c, r, l) || (r >= 12 && r < 16 && l >= 8 && l < 12 && c >= 2 && c < 28);
    });
    RawMesh raw;
    ASSERT_TRUE(BuildRaw(volume, WindowStack(volume), raw));
    {
        SCOPED_TRACE("voxel faces");
        Tovo::Test::ExpectPlaneCutsClosed(raw.object, 24);
    }
    for (int quality : {4, 3}) {
        SCOPED_TRACE(quality);
        std::unique_ptr<Tovo::Geometry::Geometry> scene(
            volume.CreateIsoSurface(0x10700, L"", Tovo::Math::Matrix(), quality));
        ASSERT_NE(scene, nullptr);
        Tovo::Test::ExpectPlaneCutsClosed(*scene->GetObjects().front(), 24);
    }
}

TEST(VolumeIsoSurface, EveryQualityOfThinBlobsAndOfAHeadIsClosedManifoldAndCutsIntoClosedParts)
{
    // Thinning collapses short edges and flat corners; between two blobs a neck or a pit one
    // voxel wide offers edges whose two ends share a further neighbour, which a collapse would
    // join into one edge of four faces. A head's shell gives long section outlines around a
    // hole. Each quality's surface must stay closed and manifold, and cut into closed parts:
    // by planes spread around the middle, and by planes through the volume's centre, where the
    // axis planes run through grid corners and so through smoothed corners.
    const std::vector<SelectionCase> cases = {{"blobs 1", 40, 36, 32, Blobs(40, 36, 32, 1)},
                                              {"blobs 2", 40, 36, 32, Blobs(40, 36, 32, 2)},
                                              {"head", 128, 128, 100, Head()}};
    const Tovo::Math::Vector normals[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0.3f, 0.2f, 0.93f}, {0.9f, 0.3f, 0.2f}};
    CheckEveryQuality(cases, [&](GeometryObject& object) {
        ASSERT_GT(object.GetFaceCount(), 400);
        ExpectClosedAndManifold(object, 0.0);
        EXPECT_EQ(OpenAndOverusedEdges(object), std::make_pair(0, 0));
        Tovo::Test::ExpectPlaneCutsClosed(object, 6);
        for (Tovo::Math::Vector normal : normals) {
            normal.Normalize();
            SCOPED_TRACE(testing::Message() << "cut " << normal.x << " " << normal.y << " " << normal.z);
            Tovo::Math::Vector u = normal.Cross(std::fabs(normal.z) < 0.9f ? Tovo::Math::Vector(0, 0, 1)
                                                                            : Tovo::Math::Vector(1, 0, 0));
            u.Normalize();
            const Tovo::Math::Vector v = normal.Cross(u);
            const Point centre(0.0f, 0.0f, 0.0f);
            Tovo::Math::ClippingPlane plane;
            plane.SetPlane(centre, centre + v, centre + u);
            std::vector<GeometryObject*> parts;
            object.CutByPlane(Tovo::Math::Matrix(), Tovo::Math::Matrix(), plane, parts);
            ASSERT_EQ(parts.size(), 2u);
            for (GeometryObject* part : parts) {
                EXPECT_GT(part->GetFaceCount(), 0);
                EXPECT_EQ(OpenAndOverusedEdges(*part), std::make_pair(0, 0));
                delete part;
            }
        }
    });
}

TEST(VolumeIsoSurface, BlocksTouchingAtEdgesAndCornersNoiseAndTheVolumeSidesGiveManifoldSurfaces)
{
    // Voxels that meet only along an edge or at a corner would give the voxel faces an edge of
    // four faces or a vertex where two surfaces touch; the surface must part them (or join
    // them) wherever they lie: inside the volume, on its outer rows, columns and slices, and
    // all over a field of noise. Every quality must be closed, manifold at edges and vertices,
    // and cut into closed parts.
    const auto block = [](std::uint32_t c0, std::uint32_t r0, std::uint32_t l0, std::uint32_t size) {
        return [=](std::uint32_t c, std::uint32_t r, std::uint32_t l) {
            return c >= c0 && c < c0 + size && r >= r0 && r < r0 + size && l >= l0 && l < l0 + size;
        };
    };
    const auto both = [](Selector a, Selector b) {
        return [=](std::uint32_t c, std::uint32_t r, std::uint32_t l) { return a(c, r, l) || b(c, r, l); };
    };
    const auto noise = [](std::uint32_t w, std::uint32_t h, unsigned seed, int percent) {
        return [=](std::uint32_t c, std::uint32_t r, std::uint32_t l) {
            std::uint32_t x = (l * h + r) * w + c + seed * 2654435761u;
            x ^= x >> 16;
            x *= 0x7feb352du;
            x ^= x >> 15;
            x *= 0x846ca68bu;
            x ^= x >> 16;
            return int(x % 100u) < percent;
        };
    };
    const std::vector<SelectionCase> cases = {
        {"edge in a slice", 20, 20, 16, both(block(4, 4, 4, 5), [=](std::uint32_t c, std::uint32_t r, std::uint32_t l) {
             return c >= 9 && c < 14 && r >= 9 && r < 14 && l >= 4 && l < 9;
         })},
        {"edge across slices", 20, 20, 20, both(block(4, 4, 4, 5), [=](std::uint32_t c, std::uint32_t r, std::uint32_t l) {
             return c >= 4 && c < 9 && r >= 9 && r < 14 && l >= 9 && l < 14;
         })},
        {"corner", 20, 20, 20, both(block(4, 4, 4, 5), block(9, 9, 9, 5))},
        {"edge along a side", 12, 12, 14, both(block(0, 0, 2, 5), block(0, 5, 7, 5))},
        {"corner of a sheet on a side", 12, 12, 14, both(block(5, 1, 2, 5), [](std::uint32_t c, std::uint32_t r, std::uint32_t l) {
             return r == 0 && c < 5 && l >= 7 && l < 12;
         })},
        {"ball through the sides", 24, 22, 20, Ball(4.0f, 11.0f, 10.0f, 11.0f)},
        {"noise", 24, 22, 20, noise(24, 22, 1, 50)},
    };
    CheckEveryQuality(cases, [](GeometryObject& object) {
        ASSERT_GT(object.GetFaceCount(), 0);
        EXPECT_EQ(OpenAndOverusedEdges(object), std::make_pair(0, 0));
        EXPECT_TRUE(Tovo::Test::IsClosedAndConsistent(object));
        EXPECT_EQ(PinchedVertices(object), 0);
        Tovo::Test::ExpectPlaneCutsClosed(object, 6);
    });
}

TEST(VolumeIsoSurface, ClearVoxelsMeetingAtACornerOrAlongAnEdgeLeaveManifoldSurfaces)
{
    // Unselected voxels inside a block: two that meet only at a corner, the six others around
    // that corner selected, give the voxel faces a corner where two cones of faces touch; the
    // thinning cannot part them, since it only clears voxels. Each orientation of the pair, a pit
    // meeting a hollow, chains of such voxels through the block and across the slabs of a
    // parallel sweep, clear pairs along an edge and sparse clear noise: the voxel faces enclose
    // exactly the selected voxels, and every quality's surface is closed and manifold at edges
    // and vertices. The surfaces of the small configurations also cut into closed parts.
    using Voxel = std::array<std::uint32_t, 3>; // column, row, slice
    const auto blockWithout = [](std::uint32_t lo, std::uint32_t hi, std::uint32_t slices, std::vector<Voxel> clear) {
        return [=](std::uint32_t c, std::uint32_t r, std::uint32_t l) {
            const bool inside = c >= lo && c < hi && r >= lo && r < hi && l >= 2 && l + 2 < slices;
            return inside && std::find(clear.begin(), clear.end(), Voxel{c, r, l}) == clear.end();
        };
    };
    const auto chain = [](std::uint32_t from, std::uint32_t to, const std::function<Voxel(std::uint32_t)>& at) {
        std::vector<Voxel> voxels;
        for (std::uint32_t i = from; i < to; ++i)
            voxels.push_back(at(i));
        return voxels;
    };
    const auto sparse = [](int percent) {
        return [=](std::uint32_t c, std::uint32_t r, std::uint32_t l) {
            std::uint32_t x = (l * 16 + r) * 16 + c;
            x = (x ^ 61u ^ (x >> 16)) * 9u;
            x = (x ^ (x >> 4)) * 0x27d4eb2du;
            x ^= x >> 15;
            const bool inside = c >= 2 && c < 14 && r >= 2 && r < 14 && l >= 2 && l < 14;
            return inside && int(x % 100u) >= percent;
        };
    };
    const std::vector<SelectionCase> cases = {
        {"hollow of two voxels meeting at a corner", 14, 14, 14, blockWithout(2, 12, 14, {{6, 6, 6}, {7, 7, 7}})},
        {"the pair mirrored in columns", 14, 14, 14, blockWithout(2, 12, 14, {{7, 6, 6}, {6, 7, 7}})},
        {"the pair mirrored in rows", 14, 14, 14, blockWithout(2, 12, 14, {{6, 7, 6}, {7, 6, 7}})},
        {"the pair mirrored in slices", 14, 14, 14, blockWithout(2, 12, 14, {{6, 6, 7}, {7, 7, 6}})},
        {"pit meeting a hollow at a corner", 14, 14, 14, blockWithout(2, 12, 14, {{2, 6, 6}, {3, 7, 7}})},
        {"diagonal chain through the block", 14, 14, 14,
         blockWithout(2, 12, 14, chain(2, 12, [](std::uint32_t i) { return Voxel{i, i, i}; }))},
        {"mirrored diagonal chain through the block", 14, 14, 14,
         blockWithout(2, 12, 14, chain(2, 12, [](std::uint32_t i) { return Voxel{13 - i, i, i}; }))},
        {"zigzag chain through every slice of a long block", 12, 12, 40,
         blockWithout(2, 10, 40, chain(2, 38, [](std::uint32_t l) { return Voxel{5 + l % 2, 5 + l % 2, l}; }))},
        {"hollow of two voxels along an edge", 14, 14, 14, blockWithout(2, 12, 14, {{6, 6, 6}, {7, 7, 6}})},
        {"hollow of two voxels along an edge across slices", 14, 14, 14, blockWithout(2, 12, 14, {{6, 6, 6}, {6, 7, 7}})},
    };
    const std::vector<SelectionCase> noise = {
        {"block with a tenth of its voxels clear", 16, 16, 16, sparse(10)},
        {"block with a quarter of its voxels clear", 16, 16, 16, sparse(25)},
    };
    std::vector<SelectionCase> all = cases;
    all.insert(all.end(), noise.begin(), noise.end());
    for (const SelectionCase& k : all) {
        SCOPED_TRACE(k.name);
        LayerContainer volume;
        MakeVolume(volume, k.w, k.h, k.n, 0.3f, 0.3f, 0.3f, k.selected);
        const Stack stack = WindowStack(volume);
        RawMesh raw;
        ASSERT_TRUE(BuildRaw(volume, stack, raw));
        EXPECT_NEAR(SignedVolume(raw.object), -stack.Count() * 0.027, stack.Count() * 0.027 * 1e-6);
        EXPECT_EQ(OpenAndOverusedEdges(raw.object), std::make_pair(0, 0));
        EXPECT_EQ(PinchedVertices(raw.object), 0);
    }
    const auto expectManifold = [](const GeometryObject& object) {
        ASSERT_GT(object.GetFaceCount(), 0);
        EXPECT_EQ(OpenAndOverusedEdges(object), std::make_pair(0, 0));
        EXPECT_TRUE(Tovo::Test::IsClosedAndConsistent(object));
        EXPECT_EQ(PinchedVertices(object), 0);
    };
    CheckEveryQuality(all, [&](GeometryObject& object) {
        expectManifold(object);
        Tovo::Test::ExpectPlaneCutsClosed(object, 6);
    });
}

TEST(VolumeIsoSurface, BoxCornersLieWhereTheVolumeFramePutsThem)
{
    LayerContainer volume;
    // A box of voxels columns 3..8, rows 2..5, layers 1..6 in an 17 x 11 x 9 volume.
    MakeVolume(volume, 17, 11, 9, 0.3f, 0.45f, 0.8f, [](std::uint32_t c, std::uint32_t r, std::uint32_t l) {
        return c >= 3 && c <= 8 && r >= 2 && r <= 5 && l >= 1 && l <= 6;
    });
    RawMesh raw;
    ASSERT_TRUE(BuildRaw(volume, WindowStack(volume), raw));
    raw.object.UpdateBoundingBox();
    const Tovo::Math::BoundingBox box = raw.object.GetBoundingBox();
    const Point a = volume.VoxelToPoint(Point(3, 2, 1));
    const Point b = volume.VoxelToPoint(Point(9, 6, 7));
    EXPECT_NEAR(box.min.x, std::min(a.x, b.x), 1e-5);
    EXPECT_NEAR(box.max.x, std::max(a.x, b.x), 1e-5);
    EXPECT_NEAR(box.min.y, std::min(a.y, b.y), 1e-5);
    EXPECT_NEAR(box.max.y, std::max(a.y, b.y), 1e-5);
    EXPECT_NEAR(box.min.z, std::min(a.z, b.z), 1e-5);
    EXPECT_NEAR(box.max.z, std::max(a.z, b.z), 1e-5);
    // Every corner is a grid corner of the volume: its voxel coordinates are whole numbers.
    for (int v = 0; v < raw.object.GetVertexCount(); ++v) {
        const Point p = volume.PointToVoxel(raw.object.GetVertices()[v].position);
        ASSERT_NEAR(p.x, std::round(p.x), 1e-3);
        ASSERT_NEAR(p.y, std::round(p.y), 1e-3);
        ASSERT_NEAR(p.z, std::round(p.z), 1e-3);
    }
    EXPECT_EQ(raw.object.GetFaceCount(), 2 * 2 * (6 * 4 + 6 * 6 + 4 * 6));
}

TEST(VolumeIsoSurface, RequestNamesPlacesAndNumbersTheObject)
{
    LayerContainer volume;
    MakeVolume(volume, 12, 12, 8, 0.5f, 0.5f, 0.5f, Ball(6, 6, 4, 3.5f));
    volume.GetParameters().m_nVolumeRangeLow = 33068;
    volume.GetParameters().m_nVolumeRangeHigh = 35839;
    Tovo::Math::Matrix placement;
    placement.Translate(1.5f, -2.0f, 3.0f);
    Tovo::Test::LogCapture log;
    std::unique_ptr<Tovo::Geometry::Geometry> first(volume.CreateIsoSurface(0x10700, L"Bone", placement, 4));
    std::unique_ptr<Tovo::Geometry::Geometry> second(volume.CreateIsoSurface(0x10700, L"Bone", placement, 4));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const GeometryObject& object = *first->GetObjects().front();
    EXPECT_EQ(object.GetName(), L"300 3071");
    EXPECT_EQ(object.GetObjectId(), 0x10700);
    EXPECT_EQ(second->GetObjects().front()->GetObjectId(), 0x10700); // each request brings its id
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(object.GetMatrix().m[i], placement.m[i]);
    EXPECT_EQ(volume.GetJobText(), L"Creating 3D object");
    const QStringList lines = log.Lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Filter bitmaps started")));
    const QString created = QStringLiteral("Created geometry in ");
    int found = 0;
    for (const QString& line : lines)
        if (line.startsWith(created)) {
            ++found;
            EXPECT_TRUE(line.endsWith(QStringLiteral("ms. Faces: %1, Vertices: %2")
                                          .arg(object.GetFaceCount())
                                          .arg(object.GetVertexCount())))
                << line.toStdString();
        }
    EXPECT_EQ(found, 2);
}

TEST(VolumeIsoSurface, EmptyOrInvertedWindowSelectsNothing)
{
    LayerContainer volume;
    MakeVolume(volume, 6, 5, 4, 0.5f, 0.5f, 0.5f, Ball(3, 2.5f, 2, 2.0f));
    struct Window {
        const char* name;
        std::uint16_t lo, hi;
    };
    const Window windows[] = {{"lo = hi at the bone value", Bone, Bone},
                              {"ends swapped around the bone value", WindowHigh, WindowLow},
                              {"window below every sample", 100, 200}};
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        volume.GetParameters().m_nVolumeRangeLow = w.lo;
        volume.GetParameters().m_nVolumeRangeHigh = w.hi;
        std::unique_ptr<Tovo::Geometry::Geometry> scene(volume.CreateIsoSurface(1, L"", Tovo::Math::Matrix(), 3));
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetObjects().front()->GetFaceCount(), 0);
        EXPECT_EQ(scene->GetObjects().front()->GetVertexCount(), 0);
    }
}

TEST(VolumeIsoSurface, SelectsTheSamplesAboveTheLowEndUpToTheHighEnd)
{
    struct Case {
        std::uint16_t lo, hi;
        std::uint32_t w;
    };
    // Windows at the ends of the sample range, of one and two values; widths on and off the
    // 32-sample words.
    const Case cases[] = {{0, 65535, 64}, {0, 65535, 37}, {1000, 1000, 64}, {32767, 32769, 64},
                          {32767, 32769, 37}, {65534, 65535, 96}, {0, 1, 33}, {0, 0, 64}, {40000, 30000, 64}};
    std::mt19937 random(8);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.lo << " .. " << k.hi << ", width " << k.w);
        // Samples at and next to both ends of the window and of the sample range, mostly inside
        // the window (so that thinning leaves a selection to compare).
        const int lo = k.lo, hi = k.hi;
        std::vector<std::uint16_t> inside, outside;
        for (int v : {0, 1, lo - 1, lo, lo + 1, hi - 1, hi, hi + 1, 65534, 65535}) {
            if (v >= 0 && v <= 65535)
                (v > lo && v <= hi ? inside : outside).push_back(std::uint16_t(v));
        }
        std::bernoulli_distribution fromInside(inside.empty() ? 0.0 : 0.7);
        LayerContainer volume;
        MakeVolume(volume, k.w, 6, 5, 0.5f, 0.5f, 0.5f, [](auto, auto, auto) { return false; });
        for (std::uint32_t l = 0; l < 5; ++l) {
            for (std::uint32_t i = 0; i < k.w * 6; ++i) {
                const std::vector<std::uint16_t>& values = fromInside(random) ? inside : outside;
                volume.GetLayer(l)->GetData()[i] = values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
            }
        }
        volume.GetParameters().m_nVolumeRangeLow = k.lo;
        volume.GetParameters().m_nVolumeRangeHigh = k.hi;
        const Stack stack = WindowStack(volume);
        RawMesh raw;
        ASSERT_TRUE(BuildRaw(volume, stack, raw));
        std::unique_ptr<Tovo::Geometry::Geometry> scene(volume.CreateIsoSurface(1, L"", Tovo::Math::Matrix(), 4));
        ASSERT_NE(scene, nullptr);
        const GeometryObject& object = *scene->GetObjects().front();
        ASSERT_EQ(object.GetFaceCount(), raw.object.GetFaceCount());
        ASSERT_EQ(object.GetVertexCount(), raw.object.GetVertexCount());
        for (int f = 0; f < object.GetFaceCount(); ++f)
            for (int j = 0; j < 3; ++j)
                ASSERT_EQ(object.GetFaces()[f].corners[j], raw.object.GetFaces()[f].corners[j]);
        EXPECT_EQ(object.GetFaceCount() > 0, !inside.empty());
    }
}

TEST(VolumeIsoSurface, JobsInARowOnOtherWindowsAndGridsGiveTheSurfacesEachGivesAlone)
{
    // A ball of bone around a smaller ball of denser samples; the full window selects the outer
    // ball, the narrow one the inner one. Planes of 64 x 48 samples fill their words, so the
    // word after the last sample is only padding. Jobs on the two windows and on the volume's
    // own grid and a resampled one follow each other: each gives the surface its first run gave,
    // whatever job came before, and on the volume's grid the faces the reference sweep of the
    // window's voxels gives.
    constexpr std::uint16_t Dense = 32768 + 2500, NarrowLow = 32768 + 2000;
    LayerContainer volume;
    MakeVolume(volume, 64, 48, 40, 0.3f, 0.3f, 0.3f, Ball(32.0f, 24.0f, 20.0f, 16.0f));
    const Selector inner = Ball(30.0f, 25.0f, 21.0f, 9.0f);
    for (std::uint32_t l = 0; l < 40; ++l)
        for (std::uint32_t r = 0; r < 48; ++r)
            for (std::uint32_t c = 0; c < 64; ++c)
                if (inner(c, r, l))
                    volume.GetLayer(l)->GetData()[r * 64 + c] = Dense;
    const std::uint16_t lows[2] = {WindowLow, NarrowLow};
    std::map<std::pair<int, int>, std::unique_ptr<Tovo::Geometry::Geometry>> first;
    int outerFaces = 0, innerFaces = 0;
    for (const auto& [window, quality] : std::vector<std::pair<int, int>>{{0, 4}, {1, 2}, {0, 2}, {1, 4}, {0, 4}, {1, 2}, {0, 2}, {1, 4}}) {
        SCOPED_TRACE(testing::Message() << "window " << window << ", quality " << quality);
        volume.GetParameters().m_nVolumeRangeLow = lows[window];
        std::unique_ptr<Tovo::Geometry::Geometry> scene(volume.CreateIsoSurface(1, L"", Tovo::Math::Matrix(), quality));
        ASSERT_NE(scene, nullptr);
        const GeometryObject& object = *scene->GetObjects().front();
        if (quality == 4) {
            RawMesh raw;
            ASSERT_TRUE(BuildRaw(volume, WindowStack(volume), raw));
            ASSERT_EQ(object.GetFaceCount(), raw.object.GetFaceCount());
            for (int f = 0; f < object.GetFaceCount(); ++f)
                for (int j = 0; j < 3; ++j)
                    ASSERT_EQ(object.GetFaces()[f].corners[j], raw.object.GetFaces()[f].corners[j]) << "face " << f;
            (window == 0 ? outerFaces : innerFaces) = object.GetFaceCount();
        }
        auto& earlier = first[{window, quality}];
        if (!earlier) {
            ExpectClosedAndManifold(object, 0.0);
            earlier = std::move(scene);
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(ExpectSameMesh(object, *earlier->GetObjects().front()));
    }
    // The windows select different balls.
    EXPECT_GT(innerFaces, 0);
    EXPECT_GT(outerFaces, 2 * innerFaces);
}

TEST(VolumeIsoSurface, QualityGridsCoarsenTheCellsAroundTheSameBall)
{
    LayerContainer volume;
    MakeVolume(volume, 40, 36, 30, 0.3f, 0.3f, 0.6f, Ball(20.5f, 17.5f, 15.2f, 12.0f));
    const Stack stack = WindowStack(volume);
    const double ballVolume = stack.Count() * 0.3 * 0.3 * 0.6;
    std::map<int, int> faces;
    std::map<int, double> volumes;
    // Cells of 2, 1.5 and 1 times the mean voxel size (0.4 mm), then the volume's own grid.
    for (int quality : {0, 1, 2, 4}) {
        SCOPED_TRACE(quality);
        std::unique_ptr<Tovo::Geometry::Geometry> scene(volume.CreateIsoSurface(9, L"", Tovo::Math::Matrix(), quality));
        ASSERT_NE(scene, nullptr);
        const GeometryObject& object = *scene->GetObjects().front();
        faces[quality] = object.GetFaceCount();
        ExpectClosedAndManifold(object, 0.0);
        // Smoothing shrinks the ball the more the coarser the cells are.
        volumes[quality] = object.GetVolume();
        EXPECT_LT(object.GetVolume(), ballVolume);
        EXPECT_GT(object.GetVolume(), 0.5 * ballVolume);
        // The ball stays where it is in the volume's frame.
        const Tovo::Math::BoundingBox box = object.GetBoundingBox();
        const Point centre = volume.VoxelToPoint(Point(20.5f, 17.5f, 15.2f));
        EXPECT_NEAR((box.min.x + box.max.x) / 2, centre.x, 0.6);
        EXPECT_NEAR((box.min.y + box.max.y) / 2, centre.y, 0.6);
        EXPECT_NEAR((box.min.z + box.max.z) / 2, centre.z, 0.6);
    }
    // Finer cells give more faces and less shrinkage.
    EXPECT_LT(faces[0], faces[1]);
    EXPECT_LT(faces[1], faces[2]);
    EXPECT_LT(faces[2], faces[4]);
    EXPECT_LT(volumes[0], volumes[1]);
    EXPECT_LT(volumes[1], volumes[2]);
    EXPECT_LT(volumes[2], volumes[4]);
}

TEST(VolumeIsoSurface, ReportsProgressOverTheWholeRange)
{
    LayerContainer volume;
    MakeVolume(volume, 10, 9, 7, 0.5f, 0.5f, 0.5f, Ball(5, 4.5f, 3.5f, 3.0f));
    RecordingProgress progress;
    volume.SetProgress(&progress, L"");
    std::unique_ptr<Tovo::Geometry::Geometry> scene(volume.CreateIsoSurface(1, L"", Tovo::Math::Matrix(), 3));
    volume.SetProgress(nullptr, L"");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(progress.ranges.size(), 1u);
    EXPECT_EQ(progress.ranges[0], std::make_pair(0, 3 * 7 + 27));
    ASSERT_FALSE(progress.values.empty());
    EXPECT_EQ(progress.values.back(), 3 * 7 + 27);
    // Three sweeps of 8 planes and the smoothing step, then 22 more.
    EXPECT_EQ(progress.values[progress.values.size() - 2], 3 * 8 + 1 + 22);
    for (std::size_t i = 1; i < progress.values.size(); ++i)
        EXPECT_GE(progress.values[i], progress.values[i - 1]);
}

#if defined(__linux__)
TEST(VolumeIsoSurface, SameSurfaceOnEveryNumberOfCores)
{
    // A noisy ball through enough slices and with enough corners that the selection, the
    // thinning of its planes, the sweeps (131 planes, which no slab count divides) and the
    // smoothing all split into slabs on every number of cores tried, the surface crossing every
    // slab boundary. Each split must give the one-core arrays bit for bit, and the one-core
    // surface is closed with the scene's facing.
    LayerContainer volume;
    std::mt19937 random(7);
    constexpr std::uint32_t w = 90, h = 84, n = 130;
    std::vector<char> noise(std::size_t(w) * h * n);
    for (char& voxel : noise)
        voxel = std::bernoulli_distribution(0.3)(random);
    const Selector ball = Ball(44.5f, 40.0f, 66.0f, 38.0f);
    MakeVolume(volume, w, h, n, 0.3f, 0.35f, 0.25f, [&](std::uint32_t c, std::uint32_t r, std::uint32_t l) {
        return ball(c, r, l) != (noise[(std::size_t(l) * h + r) * w + c] != 0);
    });
    std::unique_ptr<Tovo::Geometry::Geometry> single;
    {
        Tovo::Test::CoreBinding one(1);
        ASSERT_TRUE(one.Bound());
        // The job's threads follow the binding, or the runs below would all split alike.
        ASSERT_EQ(Tovo::Utils::Platform::WorkerThreads(), 1u);
        Tovo::Test::LogCapture log;
        single.reset(volume.CreateIsoSurface(1, L"", Tovo::Math::Matrix(), 4));
        // The noise takes the thinning more than one sweep, so that later sweeps, which thin
        // only some planes, run too.
        EXPECT_GT(log.Lines().filter(QStringLiteral("Total deleted")).size(), 3);
    }
    ASSERT_NE(single, nullptr);
    const GeometryObject& b = *single->GetObjects().front();
    // Enough corners for three slabs of smoothing.
    ASSERT_GT(b.GetVertexCount(), 150000);
    EXPECT_LT(SignedVolume(b), 0.0);
    {
        // Closed: every edge run as often one way as the other (the noise leaves some edges
        // with four faces).
        std::vector<std::uint64_t> edges, reversed;
        for (int f = 0; f < b.GetFaceCount(); ++f)
            for (int k = 0; k < 3; ++k) {
                const std::uint64_t from = std::uint32_t(b.GetFaces()[f].corners[k]);
                const std::uint64_t to = std::uint32_t(b.GetFaces()[f].corners[(k + 1) % 3]);
                edges.push_back(from << 32 | to);
                reversed.push_back(to << 32 | from);
            }
        std::sort(edges.begin(), edges.end());
        std::sort(reversed.begin(), reversed.end());
        EXPECT_TRUE(edges == reversed);
    }
    for (const std::size_t cores : {std::size_t(2), std::size_t(3), std::size_t(8), std::size_t(CPU_SETSIZE)}) {
        std::unique_ptr<Tovo::Geometry::Geometry> parallel;
        Tovo::Test::CoreBinding binding(cores);
        ASSERT_TRUE(binding.Bound());
        SCOPED_TRACE(testing::Message() << binding.Cores() << " cores");
        ASSERT_EQ(Tovo::Utils::Platform::WorkerThreads(), binding.Cores());
        parallel.reset(volume.CreateIsoSurface(1, L"", Tovo::Math::Matrix(), 4));
        ASSERT_NE(parallel, nullptr);
        ASSERT_NO_FATAL_FAILURE(ExpectSameMesh(*parallel->GetObjects().front(), b));
    }
}
#endif

TEST(VolumeIsoSurface, EmptyVolumeOrVoxelsWithoutSizeGiveNothing)
{
    LayerContainer volume;
    EXPECT_EQ(volume.CreateIsoSurface(1, L"", Tovo::Math::Matrix(), 3), nullptr);
    ColorByPosition airways;
    EXPECT_EQ(volume.CreateIsoSurfaceFromMask(1, L"", nullptr, Tovo::Math::Matrix(), &airways), nullptr);
    // Voxel sizes of 0 leave no cell size for the quality grids (they would be infinitely fine).
    MakeVolume(volume, 4, 4, 4, 0.0f, 0.0f, 0.0f, [](auto, auto, auto) { return true; });
    for (int quality : {0, 1, 2}) {
        SCOPED_TRACE(quality);
        EXPECT_EQ(volume.CreateIsoSurface(1, L"", Tovo::Math::Matrix(), quality), nullptr);
    }
}

// ------------------------------------------------------------------------------------------------
// Mask surfaces

namespace {

// A mask set of the volume with the bits of the selector set (owned by the volume).
LayerMaskContainer* AddMaskSet(LayerContainer& volume, const Selector& selected)
{
    auto* set = new LayerMaskContainer(&volume);
    volume.InsertMaskSet(volume.GetMaskSets().size(), set);
    for (std::uint32_t l = 0; l < volume.GetLayerCount(); ++l) {
        const Layer* layer = volume.GetLayer(l);
        EXPECT_TRUE(set->AddLayerMask(layer, nullptr));
        LayerMask* mask = set->GetLayerMask(layer);
        for (std::uint32_t r = 0; r < layer->GetHeight(); ++r)
            for (std::uint32_t c = 0; c < layer->GetWidth(); ++c)
                mask->SetBit(c, r, selected(c, r, l));
    }
    return set;
}

Stack MaskStack(const LayerContainer& volume, const Selector& selected)
{
    const Layer* first = volume.GetLayer(0);
    Stack stack(first->GetWidth(), first->GetHeight(), volume.GetLayerCount());
    for (std::uint32_t l = 0; l < volume.GetLayerCount(); ++l)
        for (std::uint32_t r = 0; r < stack.h; ++r)
            for (std::uint32_t c = 0; c < stack.w; ++c)
                stack.Set(l, r, c, selected(c, r, l) && volume.GetLayer(l)->GetData()[r * stack.w + c] != 0);
    stack.Filter();
    return stack;
}

} // namespace

TEST(VolumeMaskSurface, MaskBallIsClosedAndColouredAtItsCorners)
{
    LayerContainer volume;
    // Every sample is air except one slab: the mask, not the samples, chooses the voxels.
    MakeVolume(volume, 24, 20, 16, 0.3f, 0.35f, 0.5f, [](auto, auto, std::uint32_t l) { return l == 3; });
    const Selector ball = Ball(11.2f, 9.7f, 8.1f, 6.2f);
    AddMaskSet(volume, [](auto, auto, auto) { return false; });
    LayerMaskContainer* set = AddMaskSet(volume, ball);
    ColorByPosition airways;
    std::unique_ptr<Tovo::Geometry::Geometry> scene(
        volume.CreateIsoSurfaceFromMask(0x10800, L"Airway", set, Tovo::Math::Matrix(), &airways));
    ASSERT_NE(scene, nullptr);
    const GeometryObject& object = *scene->GetObjects().front();
    // The mesh carries the name it was asked for: it is merged into the active scene as it is.
    EXPECT_EQ(object.GetName(), L"Airway");
    EXPECT_EQ(object.GetObjectId(), 0x10800);

    const Stack stack = MaskStack(volume, ball);
    RawMesh raw;
    ASSERT_TRUE(BuildRaw(volume, stack, raw, &airways));
    const double voxelVolume = 0.3 * 0.35 * 0.5;
    EXPECT_NEAR(raw.object.GetVolume(), stack.Count() * voxelVolume, stack.Count() * voxelVolume * 1e-5);
    ExpectClosedAndManifold(raw.object, stack.Count() * voxelVolume);
    // Not optimised: the job's mesh has the sweeps' faces; every corner took the colour of its
    // position before smoothing.
    ASSERT_EQ(object.GetFaceCount(), raw.object.GetFaceCount());
    ASSERT_EQ(object.GetPrimaryColorCount(), raw.object.GetVertexCount());
    for (int v = 0; v < object.GetVertexCount(); ++v) {
        const Point& p = raw.object.GetVertices()[v].position;
        const Tovo::Math::Color& c = object.GetPrimaryColors()[v];
        ASSERT_FLOAT_EQ(c.r, p.x);
        ASSERT_FLOAT_EQ(c.g, p.y);
        ASSERT_FLOAT_EQ(c.b, p.z);
        ASSERT_FLOAT_EQ(c.a, 1.0f);
    }
    ExpectClosedAndManifold(object, 0.0);

    // Without a set the first set of the volume is used: it is empty here.
    std::unique_ptr<Tovo::Geometry::Geometry> first(
        volume.CreateIsoSurfaceFromMask(1, L"", nullptr, Tovo::Math::Matrix(), &airways));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetObjects().front()->GetFaceCount(), 0);
}

TEST(VolumeMaskSurface, NeedsAnAirwayMeasurementAndAMaskSet)
{
    LayerContainer volume;
    MakeVolume(volume, 8, 8, 4, 0.5f, 0.5f, 0.5f, [](auto, auto, auto) { return true; });
    ColorByPosition airways;
    // No mask set in the volume and none given.
    EXPECT_EQ(volume.CreateIsoSurfaceFromMask(1, L"", nullptr, Tovo::Math::Matrix(), &airways), nullptr);
    LayerMaskContainer* set = AddMaskSet(volume, [](auto c, auto r, auto) { return c > 2 && r > 2; });
    // No airway measurement.
    EXPECT_EQ(volume.CreateIsoSurfaceFromMask(1, L"", set, Tovo::Math::Matrix(), nullptr), nullptr);
    std::unique_ptr<Tovo::Geometry::Geometry> scene(
        volume.CreateIsoSurfaceFromMask(1, L"", set, Tovo::Math::Matrix(), &airways));
    ASSERT_NE(scene, nullptr);
    EXPECT_GT(scene->GetObjects().front()->GetFaceCount(), 0);
}

}  // namespace VolumeSurfacesTestCases
