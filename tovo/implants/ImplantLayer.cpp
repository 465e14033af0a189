#include "tovo/implants/ImplantLayer.h"

#include "tovo/geometry/BoundBoxGrid.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/opengl/VertexBuffer.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace Tovo::Implants {

namespace {

constexpr double Pi = 3.141592653589793;
// The most vertices a generated layer may have: far more than any implant part needs (a few
// thousand), few enough that a damaged profile cannot keep a load busy for long.
constexpr double MaxGeneratedVertices = 1 << 18;

// The growing vertex and face lists of one build.
struct MeshLists {
    std::vector<Math::Point> vertices;
    std::vector<Geometry::Face> faces;

    // Appends a ring of sides points around centre and returns the index of its first point.
    // The angle of point k is k · (360 / sides, integer division) + angleOffset degrees, rounded
    // to single precision; its cosine and sine too.
    int AddRing(const Math::Point& centre, double radius, int sides, double angleOffset)
    {
        const int first = static_cast<int>(vertices.size());
        const int step = 360 / sides;
        for (int k = 0; k < sides; ++k) {
            const float degrees = static_cast<float>(k * step + angleOffset);
            const double radians = static_cast<double>(degrees) * Pi / 180.0;
            const float c = static_cast<float>(std::cos(radians));
            const float s = static_cast<float>(std::sin(radians));
            vertices.emplace_back(centre.x + static_cast<float>(radius * c), centre.y + static_cast<float>(radius * s),
                                  centre.z);
        }
        return first;
    }

    // Two triangles per side between rings a and b (indices modulo sides), in the pattern
    // (a_k, b_(k+1), b_k), (a_k, a_(k+1), b_(k+1)) when crossed, else (a_k, b_k, b_(k+1)),
    // (a_k, b_(k+1), a_(k+1)).
    void AddBand(int a, int b, int sides, bool crossed)
    {
        for (int k = 0; k < sides; ++k) {
            const int k1 = (k + 1) % sides;
            if (crossed) {
                faces.emplace_back(a + k, b + k1, b + k);
                faces.emplace_back(a + k, a + k1, b + k1);
            } else {
                faces.emplace_back(a + k, b + k, b + k1);
                faces.emplace_back(a + k, b + k1, a + k1);
            }
        }
    }

    // Closes ring o whose centre vertex was appended just before: an inner ring of sides / 2
    // points halfway to the centre, three faces per outer pair and a fan from the centre, so
    // no long thin triangles meet at the rim. Orientation 0 faces up (+z), 1 down.
    void AddCap(int o, int sides, int orientation)
    {
        const int centre = static_cast<int>(vertices.size()) - 1;
        const int half = sides / 2;
        const int inner = static_cast<int>(vertices.size());
        for (int j = 0; j < sides; j += 2) {
            const Math::Point& a = vertices[o + j];
            const Math::Point& b = vertices[o + (j + 1) % sides];
            const Math::Point& c = vertices[centre];
            vertices.emplace_back(((a.x + b.x) * 0.5f + c.x) * 0.5f, ((a.y + b.y) * 0.5f + c.y) * 0.5f,
                                  ((a.z + b.z) * 0.5f + c.z) * 0.5f);
        }
        for (int j = 0; j < sides; j += 2) {
            const int o0 = o + j;
            const int o1 = o + (j + 1) % sides;
            const int o2 = o + (j + 2) % sides;
            const int m = inner + j / 2;
            const int m1 = inner + (j / 2 + 1) % half;
            if (orientation == 0) {
                faces.emplace_back(o2, o1, m);
                faces.emplace_back(o1, o0, m);
                faces.emplace_back(o2, m, m1);
            } else {
                faces.emplace_back(m, o1, o2);
                faces.emplace_back(m, o0, o1);
                faces.emplace_back(m1, m, o2);
            }
        }
        for (int i = 0; i < half; ++i) {
            const int m = inner + i;
            const int m1 = inner + (i + 1) % half;
            if (orientation == 0)
                faces.emplace_back(centre, m1, m);
            else
                faces.emplace_back(centre, m, m1);
        }
    }
};

// Cell sizes of the first two levels of the cell index; deeper levels halve the second.
constexpr float FirstLevelCellSize = 10.0f;
constexpr float SecondLevelCellSize = 5.0f;
// Halving levels below the second (cells 2.5, 1.25 and 0.625).
constexpr int DeeperLevels = 3;
// Margin around the layer's box before the first split.
constexpr float FirstLevelMargin = 0.001f;
// Cells with fewer vertices or fewer faces are not split further.
constexpr size_t MinimumSplitCount = 50;
// A layer's grid has as many cells along an axis as its size asks for (at least one); the
// upper limit only guards against a profile read from a damaged library entry.
constexpr int MinimumGridCells = 1;
constexpr int MaximumGridCells = 64;

bool IsWorthSplitting(const Math::BoundingBox& cell)
{
    return cell.vertices.size() >= MinimumSplitCount && cell.faces.size() >= MinimumSplitCount;
}

// Whether a grid of cellSize over a box of the given size has more than one cell along some axis.
bool IsSplitByGrid(const Math::Vector& size, float cellSize)
{
    return Geometry::BoundBoxGridCellCount(size.x, cellSize, MinimumGridCells, MaximumGridCells) > 1
        || Geometry::BoundBoxGridCellCount(size.y, cellSize, MinimumGridCells, MaximumGridCells) > 1
        || Geometry::BoundBoxGridCellCount(size.z, cellSize, MinimumGridCells, MaximumGridCells) > 1;
}

// Steps (rings) of a solid segment: one per whole millimetre of height, at least one.
double SegmentSteps(double height)
{
    const double steps = std::trunc(height);
    return steps == 0.0 ? 1.0 : steps;
}

} // namespace

ImplantLayer::ImplantLayer() = default;

ImplantLayer::~ImplantLayer() = default;

void ImplantLayer::CopyFrom(const ImplantLayer& other)
{
    m_SegmentCount = other.m_SegmentCount;
    m_Offset = other.m_Offset;
    m_Derived = other.m_Derived;
    m_Radii = other.m_Radii;
    m_Heights = other.m_Heights;
    m_TopSegmentAngle = other.m_TopSegmentAngle;
    m_Rotation = other.m_Rotation;
    m_Hollow = other.m_Hollow;
    m_WallRadius = other.m_WallRadius;
    m_FileName = other.m_FileName;
    m_MeshData = other.m_MeshData;
    m_OverrideSet = other.m_OverrideSet;
    m_Override = other.m_Override;
}

void ImplantLayer::SetSegmentCount(int n)
{
    m_SegmentCount = std::max(n, 0);
    if (m_SegmentCount == 0) {
        m_Radii.clear();
        m_Heights.clear();
        return;
    }
    m_Radii.resize(static_cast<size_t>(m_SegmentCount) + 1, 1.0);
    m_Heights.resize(static_cast<size_t>(m_SegmentCount), 1.0);
}

void ImplantLayer::SetHeights(std::vector<double> heights)
{
    m_Heights = std::move(heights);
    m_SegmentCount = static_cast<int>(m_Heights.size());
}

void ImplantLayer::SetRadii(std::vector<double> radii)
{
    m_Radii = std::move(radii);
}

void ImplantLayer::SetSegmentHeight(int i, double value)
{
    if (i >= 0 && static_cast<size_t>(i) < m_Heights.size())
        m_Heights[static_cast<size_t>(i)] = value;
}

void ImplantLayer::SetSegmentRadius(int i, double value)
{
    if (i >= 0 && static_cast<size_t>(i) < m_Radii.size())
        m_Radii[static_cast<size_t>(i)] = value;
}

bool ImplantLayer::AppendSegment(float height)
{
    m_Heights.push_back(height);
    ++m_SegmentCount;
    m_Offset -= height;
    if (m_Radii.empty())
        m_Radii.push_back(1.0);
    m_Radii.push_back(m_Radii.back());
    return Generate();
}

void ImplantLayer::BuildFileObject()
{
    if (m_FileObject || m_MeshData.empty())
        return;
    m_FileObject = std::make_unique<Geometry::GeometryObject>(nullptr, false);
    if (!m_FileObject->LoadRawMesh(m_MeshData.data(), m_MeshData.size()))
        Utils::WriteLog("ImplantLayer::BuildFileObject refused mesh data (%d bytes)",
                        static_cast<int>(m_MeshData.size()));
    m_FileObject->UpdateBoundingBox();
}

bool ImplantLayer::ExportToBuffer(unsigned char** data, uint32_t* size)
{
    SetStlOutputs(data, size);
    return GetStlData();
}

void ImplantLayer::SetSides(int sides)
{
    sides = std::clamp(sides, 10, 360);
    m_Sides = sides - sides % 2;
}

void ImplantLayer::SetWallRadius(double radius)
{
    m_WallRadius = radius;
    m_Hollow = true;
}

double ImplantLayer::GetHeight() const
{
    return std::accumulate(m_Heights.begin(), m_Heights.end(), 0.0);
}

double ImplantLayer::GetMaxRadius() const
{
    return m_Radii.empty() ? 0.0 : *std::max_element(m_Radii.begin(), m_Radii.end());
}

bool ImplantLayer::IsBuildable() const
{
    // The profile comes from library files: a short vector, a value that is not a number or a
    // height that asks for more rings than any array can hold must be refused before a build
    // grows its lists, not met as undefined behaviour or exhausted memory on the way.
    const int n = m_SegmentCount;
    if (n < 0 || m_Radii.size() < static_cast<size_t>(n) + (n > 0 ? 1 : 0) || m_Heights.size() < static_cast<size_t>(n))
        return false;
    double rings = 2.0;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(m_Heights[i]) || !std::isfinite(m_Radii[i]) || !std::isfinite(m_Radii[i + 1]))
            return false;
        rings += m_Hollow ? 1.0 : std::max(SegmentSteps(m_Heights[i]), 0.0);
    }
    // Caps add at most sides / 2 + 1 vertices and 2 · sides faces each, four caps at most.
    const double vertexBound = (rings + 4.0) * m_Sides;
    return vertexBound <= MaxGeneratedVertices;
}

bool ImplantLayer::Generate()
{
    const int n = m_SegmentCount;
    const int sides = m_Sides;
    if (!IsBuildable()) {
        Utils::WriteLog("Implant::Generate profile error [%d]", n);
        return false;
    }
    // The next Draw makes the buffer of the new mesh.
    m_VertexBuffer.reset();

    MeshLists mesh;
    if (!m_Hollow) {
        const float tilt =
            m_Heights.empty() ? 0.0f : static_cast<float>(std::tan(m_TopSegmentAngle * Pi / 180.0) * m_Heights[0]);
        Math::Point c(tilt, 0.0f, static_cast<float>(-m_Offset));
        int upper = -1;
        int lower = -1;
        for (int i = 0; i < n; ++i) {
            const double steps = SegmentSteps(m_Heights[i]);
            if (steps < 0.0)
                continue;
            const int e = static_cast<int>(steps);
            const float dx = i == 0 ? tilt / static_cast<float>(e) : 0.0f;
            for (int p = 1; p <= e; ++p) {
                if (upper < 0) {
                    upper = mesh.AddRing(c, m_Radii[i], sides, m_AngleOffset);
                    mesh.vertices.push_back(c);
                    mesh.AddCap(upper, sides, 0);
                }
                c.z -= static_cast<float>(m_Heights[i] / e);
                c.x -= dx;
                const double radius = m_Radii[i] + (m_Radii[i + 1] - m_Radii[i]) * p / e;
                lower = mesh.AddRing(c, radius, sides, m_AngleOffset);
                mesh.AddBand(upper, lower, sides, true);
                upper = lower;
            }
            if (i == 0 && m_SplitFirstSegment && n > 1 && lower >= 0) {
                mesh.vertices.push_back(c);
                mesh.AddCap(lower, sides, 1);
                m_FirstPartFaceCount = static_cast<int>(mesh.faces.size());
                mesh.vertices.push_back(c);
                mesh.AddCap(lower, sides, 0);
            }
        }
        if (lower >= 0) {
            mesh.vertices.push_back(c);
            mesh.AddCap(lower, sides, 1);
        }
    } else if (n > 0) {
        // A tube stays upright: the tilt of the top segment is not applied to the hollow form.
        Math::Point c(0.0f, 0.0f, static_cast<float>(-m_Offset));
        const int innerTop = mesh.AddRing(c, m_WallRadius, sides, m_AngleOffset);
        int upper = mesh.AddRing(c, m_Radii[0], sides, m_AngleOffset);
        mesh.AddBand(innerTop, upper, sides, false);
        for (int v = 0; v < n; ++v) {
            c.z -= static_cast<float>(m_Heights[v]);
            const int lower = mesh.AddRing(c, m_Radii[v + 1], sides, m_AngleOffset);
            mesh.AddBand(upper, lower, sides, false);
            upper = lower;
        }
        const int innerBottom = mesh.AddRing(c, m_WallRadius, sides, m_AngleOffset);
        mesh.AddBand(upper, innerBottom, sides, false);
        mesh.AddBand(innerBottom, innerTop, sides, false);
    }

    if (!CreateMesh(static_cast<unsigned>(mesh.vertices.size()), static_cast<unsigned>(mesh.faces.size())))
        return false;
    Math::Matrix turn;
    turn.RotateZ(static_cast<float>(m_Rotation));
    Geometry::Vertex* vertices = GetVertices();
    for (size_t v = 0; v < mesh.vertices.size(); ++v)
        vertices[v] = Geometry::Vertex(mesh.vertices[v].Transform(turn));
    std::copy(mesh.faces.begin(), mesh.faces.end(), GetFaces());
    m_BoundingBox = Math::BoundingBox();
    m_CellTreeBuilt = false;
    ComputeNormals();
    UpdateBoundingBox();
    return true;
}

void ImplantLayer::ComputeNormals()
{
    Geometry::Vertex* vertices = GetVertices();
    Geometry::Face* faces = GetFaces();
    for (int v = 0; v < GetVertexCount(); ++v)
        vertices[v].normal = Math::Point();
    for (int f = 0; f < GetFaceCount(); ++f) {
        Geometry::Face& face = faces[f];
        const Math::Point& p0 = vertices[face.corners[0]].position;
        const Math::Point& p1 = vertices[face.corners[1]].position;
        const Math::Point& p2 = vertices[face.corners[2]].position;
        Math::Vector normal = (p2 - p1).Cross(p0 - p1);
        for (int32_t corner : face.corners)
            vertices[corner].normal += normal;
        normal.Normalize();
        face.normal = normal;
    }
    for (int v = 0; v < GetVertexCount(); ++v) {
        Math::Vector normal(vertices[v].normal);
        normal.Normalize();
        vertices[v].normal = normal;
    }
}

void ImplantLayer::UpdateBoundingBox()
{
    const Geometry::Vertex* vertices = GetVertices();
    if (GetVertexCount() == 0) {
        m_BoundingBox = Math::BoundingBox();
        return;
    }
    m_BoundingBox.Reset(vertices[0].position);
    for (int v = 1; v < GetVertexCount(); ++v)
        m_BoundingBox.IncludePoint(vertices[v].position);
}

void ImplantLayer::BuildCellTree()
{
    if (m_CellTreeBuilt)
        return;
    m_CellTreeBuilt = true;
    Math::BoundingBox& root = m_BoundingBox;
    root.children.clear();
    root.vertices.resize(static_cast<size_t>(GetVertexCount()));
    std::iota(root.vertices.begin(), root.vertices.end(), 0);
    root.faces.resize(static_cast<size_t>(GetFaceCount()));
    std::iota(root.faces.begin(), root.faces.end(), 0);

    const Math::Vector margin(FirstLevelMargin, FirstLevelMargin, FirstLevelMargin);
    const Math::Vector size = Math::Vector(root.max, root.min) + margin * 2.0f;
    if (!IsSplitByGrid(size, FirstLevelCellSize))
        return;
    Math::Point gridMin = root.min;
    gridMin -= margin;
    const Geometry::Vertex* vertices = GetVertices();
    const Geometry::Face* faces = GetFaces();
    const int secondLevelTag = Geometry::SplitBoundBoxIntoGrid(root, gridMin, size, FirstLevelCellSize, root.tag + 1,
                                                               vertices, faces, MinimumGridCells, MaximumGridCells);
    for (Math::BoundingBox& child : root.children) {
        if (!IsWorthSplitting(child))
            continue;
        const Math::Vector childSize(child.max, child.min);
        if (!IsSplitByGrid(childSize, SecondLevelCellSize))
            continue;
        const int deeperTag = Geometry::SplitBoundBoxIntoGrid(child, child.min, childSize, SecondLevelCellSize,
                                                              secondLevelTag, vertices, faces, MinimumGridCells,
                                                              MaximumGridCells);
        for (Math::BoundingBox& grandchild : child.children)
            SplitCell(grandchild, SecondLevelCellSize * 0.5f, deeperTag, DeeperLevels);
    }
}

void ImplantLayer::SplitCell(Math::BoundingBox& cell, float size, int tag, int depth)
{
    if (depth == 0 || !IsWorthSplitting(cell))
        return;
    const Math::Vector cellSize(cell.max, cell.min);
    if (!IsSplitByGrid(cellSize, size))
        return;
    const int childTag = Geometry::SplitBoundBoxIntoGrid(cell, cell.min, cellSize, size, tag, GetVertices(),
                                                         GetFaces(), MinimumGridCells, MaximumGridCells);
    for (Math::BoundingBox& child : cell.children)
        SplitCell(child, size * 0.5f, childTag, depth - 1);
}

} // namespace Tovo::Implants
