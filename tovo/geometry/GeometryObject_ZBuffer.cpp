// Closed solids between a top and a bottom depth image (wafers, drill-guide bodies): the depth
// columns are voxelised, cleaned so that the voxel surface is a closed manifold, and the faces
// between solid and empty voxels are emitted as quads and smoothed.

#include "tovo/geometry/GeometryObject.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/geometryjob/ZBuffer.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace Tovo::Geometry {

namespace {

// Edge neighbours in the order left, right, up, down; corner neighbours up-left, up-right,
// down-right, down-left. The touch fixes visit the edge neighbours, then the corners.
constexpr int EdgeDx[4] = {-1, 1, 0, 0};
constexpr int EdgeDy[4] = {0, 0, -1, 1};
constexpr int CornerDx[4] = {-1, 1, 1, -1};
constexpr int CornerDy[4] = {-1, -1, 1, 1};
// For each corner, the two edge neighbours that share it (indices into EdgeDx/EdgeDy).
constexpr int CornerEdges[4][2] = {{2, 0}, {2, 1}, {3, 1}, {3, 0}};

// Number of smoothing passes over the voxel surface.
constexpr int SmoothingPasses = 10;

// The depth columns [start, end) of a grid, with existence of cells.
struct ColumnGrid {
    int32_t* start;
    int32_t* end;
    int width;
    int height;

    bool Exists(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    int Index(int x, int y) const { return y * width + x; }
    // Whether depth d lies in cell (x, y); false for a cell outside the grid.
    bool LiesIn(int x, int y, int d) const
    {
        if (!Exists(x, y))
            return false;
        const int n = Index(x, y);
        return start[n] <= d && d < end[n];
    }
    int EdgeSupport(int x, int y, int d) const
    {
        int count = 0;
        for (int k = 0; k < 4; ++k)
            count += LiesIn(x + EdgeDx[k], y + EdgeDy[k], d) ? 1 : 0;
        return count;
    }
};

// Interval [s, e) of cell (x, y) as a pair; empty for a cell outside the grid.
void CellInterval(const ColumnGrid& grid, int x, int y, int32_t& s, int32_t& e)
{
    if (!grid.Exists(x, y)) {
        s = 0;
        e = 0;
        return;
    }
    const int n = grid.Index(x, y);
    s = grid.start[n];
    e = grid.end[n];
}

// Step 3 of a filled cell: the depths it shares with a corner neighbour but with neither edge
// neighbour of that corner are cut off, from the shorter side. The first such depth is found by
// jumping over the two edge neighbours' intervals instead of testing depth after depth.
void TrimCornerContacts(const ColumnGrid& grid, int x, int y)
{
    const int n = grid.Index(x, y);
    for (int k = 0; k < 4; ++k) {
        const int cx = x + CornerDx[k];
        const int cy = y + CornerDy[k];
        if (!grid.Exists(cx, cy))
            continue;
        int32_t a = grid.start[n];
        int32_t b = grid.end[n];
        int32_t cornerStart, cornerEnd, s1, e1, s2, e2;
        CellInterval(grid, cx, cy, cornerStart, cornerEnd);
        CellInterval(grid, x + EdgeDx[CornerEdges[k][0]], y + EdgeDy[CornerEdges[k][0]], s1, e1);
        CellInterval(grid, x + EdgeDx[CornerEdges[k][1]], y + EdgeDy[CornerEdges[k][1]], s2, e2);
        int64_t d = std::max(a, cornerStart);
        const int64_t last = std::min(b, cornerEnd);
        while (d < last) {
            if (s1 <= d && d < e1)
                d = e1;
            else if (s2 <= d && d < e2)
                d = e2;
            else
                break;
        }
        if (d < last) {
            b = static_cast<int32_t>(d);
            a = static_cast<int32_t>(d + 1);
        }
        if (a != grid.start[n] || b != grid.end[n]) {
            if (grid.end[n] - b < a - grid.start[n])
                grid.end[n] = b;
            else
                grid.start[n] = a;
        }
    }
}

// Steps 1 to 4 of a filled cell; true when a step reported a change.
bool ProcessFilledCell(const ColumnGrid& grid, int x, int y)
{
    const int n = grid.Index(x, y);
    const int32_t s = grid.start[n];
    const int32_t e = grid.end[n];
    if (grid.EdgeSupport(x, y, s) + (s + 1 < e ? 1 : 0) < 3) {
        grid.start[n] = s + 1;
        return true;
    }
    if (grid.EdgeSupport(x, y, e - 1) + (e - 2 >= s ? 1 : 0) < 3) {
        grid.end[n] = e - 1;
        return true;
    }
    TrimCornerContacts(grid, x, y);

    int neighbours[8][2];
    for (int k = 0; k < 4; ++k) {
        neighbours[k][0] = x + EdgeDx[k];
        neighbours[k][1] = y + EdgeDy[k];
        neighbours[4 + k][0] = x + CornerDx[k];
        neighbours[4 + k][1] = y + CornerDy[k];
    }
    for (const auto& cell : neighbours) {
        if (grid.Exists(cell[0], cell[1]) && grid.end[n] == grid.start[grid.Index(cell[0], cell[1])]) {
            grid.end[n] -= 1;
            return true;
        }
    }
    for (const auto& cell : neighbours) {
        if (grid.Exists(cell[0], cell[1]) && grid.start[n] == grid.end[grid.Index(cell[0], cell[1])]) {
            grid.start[n] += 1;
            return true;
        }
    }
    return false;
}

// One walk of EstimateZBufferGap from (x, y) in direction sign·u: the start depth that stops
// it (noneValue when it leaves the filled region first), the lowest end depth lowering m, and
// the last cell visited.
int WalkToStart(int x, int y, float ux, float uy, int sign, int width, int height, int limit, int noneValue,
                const int32_t* start, const int32_t* end, const uint8_t* mask, int& m, int& endX, int& endY)
{
    for (int s = 1;; ++s) {
        const int cx = x + sign * static_cast<int>(std::roundf(static_cast<float>(s) * ux));
        const int cy = y + sign * static_cast<int>(std::roundf(static_cast<float>(s) * uy));
        if (s == 1) {
            endX = cx;
            endY = cy;
        }
        if (cx < 0 || cy < 0 || cx >= width || cy >= height)
            return noneValue;
        const int n = cy * width + cx;
        if (!mask[n])
            return noneValue;
        if (end[n] > 0 && end[n] < m)
            m = end[n];
        endX = cx;
        endY = cy;
        if (start[n] > 0 && start[n] <= limit)
            return start[n];
    }
}

// Level of a depth: truncated toward zero, clamped so that no conversion overflows.
int32_t ToLevel(float value)
{
    constexpr float bound = 1.0e9f;
    if (!(value > -bound))
        return -static_cast<int32_t>(bound);
    if (value > bound)
        return static_cast<int32_t>(bound);
    return static_cast<int32_t>(value);
}

// Working columns of one build.
struct SolidColumns {
    int width = 0;
    int height = 0;
    int levels = 0;
    int fallback = 0;
    bool slope = false;
    std::vector<int32_t> lo;
    std::vector<int32_t> hi;
    std::vector<uint8_t> valid;
    std::vector<int32_t> floor;

    bool SolidAt(int n, int z) const { return lo[static_cast<size_t>(n)] <= z && z < hi[static_cast<size_t>(n)]; }
};

// Where a walk writes: null arrays count only.
struct SolidOutput {
    Vertex* vertices = nullptr;
    Face* faces = nullptr;
    int vertexCount = 0;
    int faceCount = 0;
};

} // namespace

// ----------------------------------------------------------------------------------------------
void GeometryObject::FilterZBufferPair(int32_t* start, int32_t* end, uint8_t* mask, int width, int height,
                                       int32_t emptyStart, int32_t emptyEnd)
{
    if (!start || !end || !mask || width <= 0 || height <= 0)
        return;
    const ColumnGrid grid{start, end, width, height};
    for (;;) {
        int changes = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int n = grid.Index(x, y);
                for (;;) {
                    const bool changed = mask[n] && ProcessFilledCell(grid, x, y);
                    if (end[n] <= start[n]) {
                        mask[n] = 0;
                        start[n] = emptyStart;
                        end[n] = emptyEnd;
                    }
                    if (!changed)
                        break;
                    ++changes;
                }
            }
        }
        if (changes == 0)
            return;
        Utils::WriteLog("Repeating filters [%d]", changes);
    }
}

// ----------------------------------------------------------------------------------------------
int GeometryObject::EstimateZBufferGap(int x, int y, int width, int height, int limit, int noneValue,
                                       const int32_t* start, const int32_t* end, int32_t* out,
                                       const uint8_t* mask)
{
    if (!start || !end || !mask)
        return noneValue;
    const int cx = static_cast<int>(std::floor(width * 0.5));
    const int cy = static_cast<int>(std::floor(height * 0.75));
    Math::Vector u(static_cast<float>(x - cx), static_cast<float>(y - cy), 0.0f);
    // The centre cell has no direction to the centre; it looks along its row, so that both walks
    // move away from it and the two ends never coincide.
    if (x == cx && y == cy)
        u = Math::Vector(1.0f, 0.0f, 0.0f);
    u.Normalize();

    int m = limit;
    int forwardX = x, forwardY = y, backwardX = x, backwardY = y;
    int a = WalkToStart(x, y, u.x, u.y, 1, width, height, limit, noneValue, start, end, mask, m, forwardX, forwardY);
    int b = WalkToStart(x, y, u.x, u.y, -1, width, height, limit, noneValue, start, end, mask, m, backwardX,
                        backwardY);
    if (a == noneValue)
        a = m;
    if (b == noneValue)
        b = m;

    const auto filled = [&](int nx, int ny) { return mask[ny * width + nx] != 0; };
    const bool atEdge = x == 0 || y == 0 || x == width - 1 || y == height - 1 || !filled(x - 1, y)
        || !filled(x + 1, y) || !filled(x, y - 1) || !filled(x, y + 1);
    if (atEdge && out)
        out[y * width + x] = m;

    const Math::Point here(static_cast<float>(x), static_cast<float>(y), 0.0f);
    const Math::Point forward(static_cast<float>(forwardX), static_cast<float>(forwardY), 0.0f);
    const Math::Point backward(static_cast<float>(backwardX), static_cast<float>(backwardY), 0.0f);
    const float ratio = here.Distance(forward) / backward.Distance(forward);
    return static_cast<int>(std::roundf(static_cast<float>(b - a) * ratio)) + a;
}

// ----------------------------------------------------------------------------------------------
int GeometryObject::GetGridVertex(int x, int y, int level, GridLayerMap& layer, Vertex* vertices, int& vertexCount,
                                  const Math::Vector& cellSize)
{
    const int found = layer.Find(x, y);
    if (found >= 0)
        return found;
    const int index = vertexCount++;
    layer.Store(x, y, index);
    if (vertices) {
        vertices[index] = Vertex(Math::Point(static_cast<float>(x) * cellSize.x, static_cast<float>(y) * cellSize.y,
                                             static_cast<float>(level) * cellSize.z));
    }
    return index;
}

// ----------------------------------------------------------------------------------------------
int GeometryObject::RegisterGridKey(int x, int y, GridLayerMap& layer, int& vertexCount)
{
    return GetGridVertex(x, y, 0, layer, nullptr, vertexCount, Math::Vector());
}

namespace {

// One corner of an emitted triangle: grid corner, level and whether it belongs to the upper map.
struct QuadCorner {
    int dx;
    int dy;
    int dz;
    bool upper;
};

// Emits the faces of every solid voxel (count only when output's arrays are null), level by
// level with the two layer maps of the current and the next level.
void WalkVoxelFaces(SolidColumns& columns, GridLayerMap layers[2], const Math::Vector& cell, SolidOutput& output)
{
    const int width = columns.width;
    const int height = columns.height;
    auto emitQuad = [&](int x, int y, int h, GridLayerMap& lower, GridLayerMap& upper, const QuadCorner (&q)[6]) {
        int corners[6];
        for (int k = 0; k < 6; ++k) {
            GridLayerMap& layer = q[k].upper ? upper : lower;
            corners[k] = output.vertices
                ? GeometryObject::GetGridVertex(x + q[k].dx, y + q[k].dy, h + q[k].dz, layer, output.vertices,
                                                output.vertexCount, cell)
                : GeometryObject::RegisterGridKey(x + q[k].dx, y + q[k].dy, layer, output.vertexCount);
        }
        if (output.faces) {
            output.faces[output.faceCount] = Face(corners[0], corners[1], corners[2]);
            output.faces[output.faceCount + 1] = Face(corners[3], corners[4], corners[5]);
        }
        output.faceCount += 2;
    };

    // Corner tables of the six faces: triangle 1 then triangle 2, as (dx, dy, level offset, upper map).
    static const QuadCorner Bottom[6] = {{0, 0, 0, false}, {1, 0, 0, false}, {0, 1, 0, false},
                                         {1, 0, 0, false}, {1, 1, 0, false}, {0, 1, 0, false}};
    static const QuadCorner Left[6] = {{0, 1, 1, true}, {0, 0, 1, true}, {0, 0, 0, false},
                                       {0, 1, 1, true}, {0, 0, 0, false}, {0, 1, 0, false}};
    static const QuadCorner Right[6] = {{1, 0, 1, true}, {1, 1, 1, true}, {1, 0, 0, false},
                                        {1, 1, 1, true}, {1, 1, 0, false}, {1, 0, 0, false}};
    static const QuadCorner Front[6] = {{0, 0, 1, true}, {1, 0, 1, true}, {0, 0, 0, false},
                                        {1, 0, 1, true}, {1, 0, 0, false}, {0, 0, 0, false}};
    static const QuadCorner Back[6] = {{1, 1, 1, true}, {0, 1, 1, true}, {0, 1, 0, false},
                                       {1, 1, 1, true}, {0, 1, 0, false}, {1, 1, 0, false}};
    static const QuadCorner Top[6] = {{1, 0, 0, true}, {0, 0, 0, true}, {0, 1, 0, true},
                                      {1, 0, 0, true}, {0, 1, 0, true}, {1, 1, 0, true}};

    for (int z = 0; z < columns.levels; ++z) {
        GridLayerMap& lower = layers[z & 1];
        GridLayerMap& upper = layers[(z + 1) & 1];
        upper.Clear();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int n = y * width + x;
                if (!columns.valid[static_cast<size_t>(n)] || !columns.SolidAt(n, z))
                    continue;
                const int32_t lo = columns.lo[static_cast<size_t>(n)];
                const int32_t floorLevel = columns.floor[static_cast<size_t>(n)];
                if (z - 1 < lo) {
                    int h = z;
                    if (columns.slope && lo == 0) {
                        h = GeometryObject::EstimateZBufferGap(x, y, width, height, columns.levels, columns.fallback,
                                                               columns.lo.data(), columns.hi.data(),
                                                               columns.floor.data(), columns.valid.data());
                    }
                    emitQuad(x, y, h, lower, lower, Bottom);
                }
                // A side face where the neighbour column is missing, invalid or not solid at z;
                // at the solid's outer border the slope lowers it to the column's floor.
                const auto side = [&](bool inside, int neighbour, const QuadCorner (&q)[6]) {
                    const bool border = !inside || !columns.valid[static_cast<size_t>(neighbour)];
                    if (!border && columns.SolidAt(neighbour, z))
                        return;
                    const int h = columns.slope && border && z < floorLevel ? floorLevel : z;
                    emitQuad(x, y, h, lower, upper, q);
                };
                side(x > 0, n - 1, Left);
                side(x < width - 1, n + 1, Right);
                side(y > 0, n - width, Front);
                side(y < height - 1, n + width, Back);
                if (z + 1 >= columns.hi[static_cast<size_t>(n)])
                    emitQuad(x, y, z + 1, upper, upper, Top);
            }
        }
    }
}

// Steps 1 to 10 of the solid: the unsmoothed voxel surface with the levels shifted back by
// zmin and every face smooth; null when the sizes differ or memory fails.
std::unique_ptr<GeometryObject> BuildVoxelSolid(ZBuffer& top, ZBuffer& bottom, float sx, float sy, float sz,
                                                Geometry* owner)
{
    if (top.columns != bottom.columns || top.rows != bottom.rows) {
        Utils::WriteLog("GeometryObject::CreateObjectFromZTopAndBottomZBuffers Error different buffer sizes");
        return nullptr;
    }
    SolidColumns columns;
    columns.width = std::max(top.columns, 0);
    columns.height = std::max(top.rows, 0);
    columns.slope = ApplicationSettings::Settings::Instance().CreateWaferSlope;
    const size_t count = static_cast<size_t>(columns.width) * static_cast<size_t>(columns.height);
    if (top.depth.size() < count || bottom.depth.size() < count) {
        Utils::WriteLog("GeometryObject::CreateObjectFromZTopAndBottomZBuffers Error different buffer sizes");
        return nullptr;
    }

    for (size_t i = 0; i < count; ++i) {
        if (std::fabs(bottom.depth[i] - top.depth[i]) < 0.1f) {
            bottom.depth[i] = bottom.emptyDepth;
            top.depth[i] = top.emptyDepth;
        }
    }
    float zmin = top.emptyDepth;
    float zmax = bottom.emptyDepth;
    for (size_t i = 0; i < count; ++i) {
        const float b = bottom.depth[i];
        if (b > bottom.emptyDepth + 1.0f && b < bottom.limitDepth - 1.0f) {
            zmin = std::min(zmin, b);
            zmax = std::max(zmax, b);
        }
        const float t = top.depth[i];
        if (t < top.emptyDepth - 1.0f && t > top.limitDepth + 1.0f) {
            zmin = std::min(zmin, t);
            zmax = std::max(zmax, t);
        }
    }
    columns.levels = std::max(ToLevel((zmax - zmin) / sz) + 1, 0);

    GridLayerMap layers[2];
    try {
        columns.lo.resize(count);
        columns.hi.resize(count);
        columns.valid.resize(count);
        columns.floor.resize(count);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!layers[0].Allocate(columns.width, columns.height) || !layers[1].Allocate(columns.width, columns.height))
        return nullptr;

    int fallback = -1;
    for (size_t i = 0; i < count; ++i) {
        float& b = bottom.depth[i];
        float& t = top.depth[i];
        if (bottom.emptyDepth + 1.0f > b || t > top.emptyDepth - 1.0f) {
            columns.valid[i] = 0;
            b = top.emptyDepth;
            t = bottom.emptyDepth;
        } else {
            columns.valid[i] = 1;
            b -= zmin;
            t -= zmin;
        }
        columns.lo[i] = ToLevel((b - 0.0001f) / sz);
        columns.hi[i] = ToLevel((t + 0.0001f) / sz);
        if (columns.hi[i] > 0 && (fallback < 0 || columns.hi[i] < fallback))
            fallback = columns.hi[i];
    }
    columns.fallback = fallback < 0 ? columns.levels : fallback;

    GeometryObject::FilterZBufferPair(columns.lo.data(), columns.hi.data(), columns.valid.data(), columns.width,
                                      columns.height, ToLevel((top.emptyDepth - 0.0001f) / sz),
                                      ToLevel((bottom.emptyDepth - 0.0001f) / sz));
    // Only columns that reach the lowest level get a slope floor from the estimate; every other
    // column's floor is its own start, which leaves its side faces at their voxel levels.
    columns.floor = columns.lo;

    const Math::Vector cell(sx, sy, sz);
    SolidOutput counted;
    WalkVoxelFaces(columns, layers, cell, counted);

    std::unique_ptr<GeometryObject> object(new (std::nothrow) GeometryObject(owner, false));
    if (!object || !object->CreateVertices(static_cast<unsigned>(counted.vertexCount))
        || !object->CreateFaces(static_cast<unsigned>(counted.faceCount)))
        return nullptr;
    layers[0].Clear();
    layers[1].Clear();
    SolidOutput filled;
    filled.vertices = object->GetVertices();
    filled.faces = object->GetFaces();
    WalkVoxelFaces(columns, layers, cell, filled);

    Vertex* vertices = object->GetVertices();
    for (int v = 0; v < filled.vertexCount; ++v)
        vertices[v].position.z += zmin;
    Face* faces = object->GetFaces();
    for (int f = 0; f < filled.faceCount; ++f)
        faces[f].flags |= Face::SmoothFlag;
    return object;
}

// Step 11: each pass moves every vertex to the mean of the corners it shares faces with
// (each face adds its two other corners).
bool SmoothVoxelSolid(GeometryObject& object)
{
    const int vertexCount = object.GetVertexCount();
    std::vector<Math::Vector> sums;
    std::vector<int> counters;
    try {
        sums.resize(static_cast<size_t>(vertexCount));
        counters.resize(static_cast<size_t>(vertexCount));
    } catch (const std::bad_alloc&) {
        return false;
    }
    Vertex* vertices = object.GetVertices();
    const Face* faces = object.GetFaces();
    for (int pass = 0; pass < SmoothingPasses; ++pass) {
        for (int f = 0; f < object.GetFaceCount(); ++f) {
            const int32_t* c = faces[f].corners;
            for (int k = 0; k < 3; ++k) {
                sums[static_cast<size_t>(c[k])] = sums[static_cast<size_t>(c[k])]
                    + Math::Vector(vertices[c[(k + 1) % 3]].position) + Math::Vector(vertices[c[(k + 2) % 3]].position);
                counters[static_cast<size_t>(c[k])] += 2;
            }
        }
        for (int v = 0; v < vertexCount; ++v) {
            const size_t i = static_cast<size_t>(v);
            if (counters[i] > 0) {
                const Math::Vector mean = sums[i] * (1.0f / static_cast<float>(counters[i]));
                vertices[v].position = Math::Point(mean.x, mean.y, mean.z);
            }
            sums[i] = Math::Vector();
            counters[i] = 0;
        }
    }
    return true;
}

} // namespace

// ----------------------------------------------------------------------------------------------
GeometryObject* GeometryObject::CreateVoxelObjectFromZBuffers(ZBuffer& top, ZBuffer& bottom, float sx, float sy,
                                                              float sz, Geometry* owner)
{
    std::unique_ptr<GeometryObject> object = BuildVoxelSolid(top, bottom, sx, sy, sz, owner);
    if (!object)
        return nullptr;
    object->FinishBuiltMesh();
    return object.release();
}

// ----------------------------------------------------------------------------------------------
GeometryObject* GeometryObject::CreateObjectFromZTopAndBottomZBuffers(ZBuffer& top, ZBuffer& bottom, float sx,
                                                                      float sy, float sz, Geometry* owner)
{
    std::unique_ptr<GeometryObject> object = BuildVoxelSolid(top, bottom, sx, sy, sz, owner);
    if (!object || !SmoothVoxelSolid(*object))
        return nullptr;
    object->FinishBuiltMesh();
    return object.release();
}

} // namespace Tovo::Geometry
