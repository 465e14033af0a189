// Cutting a mesh by planes: the two-sided plane cut, the prism clip, the front-only plane clip,
// the cache of vertices on cut edges and the edge check that reports open or over-used edges.
#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/VectorD.h"

#include "tovo/utils/Log.h"
#include "tovo/utils/NamedColors.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

namespace Tovo::Geometry {

namespace {

// One int holds a vertex's position relative to one prism wall. The front bit has the lowest hex
// digit to itself, so the sum of three corners' flags, masked with 0xF, counts the corners in
// front: 0x031 + 0x030 + 0x031 = 0x092 gives 2.
constexpr int InFrontBit = 0x001;
// The limit bits are set within the wall's length, but the cap bits outside the prism's height, so
// a position beside the wall and between the caps has 0x030 or 0x031.
constexpr int StartLimitBit = 0x010;
constexpr int EndLimitBit = 0x020;
constexpr int LimitBits = StartLimitBit | EndLimitBit;
constexpr int BeyondFirstCapBit = 0x100;
constexpr int BeyondSecondCapBit = 0x200;
constexpr int BeyondCapBits = BeyondFirstCapBit | BeyondSecondCapBit;

// Both directions of an edge share one key, so the faces on either side find the same entry: (7,
// 3) and (3, 7) both give 3 in the upper half and 7 in the lower.
uint64_t EdgeKey(int a, int b)
{
    if (a > b)
        std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// The corner whose side differs from the other two: 0 when corners 1 and 2 agree, else 1 when
// corners 0 and 2 agree, else 2.
int LoneCorner(int f0, int f1, int f2)
{
    // Only the front bit counts, so the plain 0 and 1 of the plane cuts and the wider prism flags
    // both work: fronts of 1, 0, 1 give corner 1. Three equal sides would also give 0, so callers
    // first make sure that the face crosses.
    if ((f1 & InFrontBit) == (f2 & InFrontBit))
        return 0;
    if ((f0 & InFrontBit) == (f2 & InFrontBit))
        return 1;
    return 2;
}

// Copies the mesh into the work arrays, placing every vertex by matrix; flags and side codes 0.
void FillWorkArrays(const Vertex* meshVertices, int vertexCount, const Face* meshFaces, int faceCount,
                    const Math::Matrix* matrix, std::vector<ClipVertex>& vertices, std::vector<WorkFace>& faces)
{
    vertices.resize(static_cast<size_t>(vertexCount));
    for (int v = 0; v < vertexCount; ++v) {
        ClipVertex& work = vertices[static_cast<size_t>(v)];
        work = ClipVertex();
        work.vertex = meshVertices[v];
        if (matrix)
            work.vertex.position = work.vertex.position.Transform(*matrix);
    }
    faces.resize(static_cast<size_t>(faceCount));
    for (int f = 0; f < faceCount; ++f) {
        WorkFace& work = faces[static_cast<size_t>(f)];
        work = WorkFace();
        static_cast<Face&>(work) = meshFaces[f];
    }
}

// Every mesh face is its own origin.
void StartOrigins(int faceCount, std::vector<int>& origins)
{
    // Origins run parallel to the work faces. Whoever appends a piece appends its origin too; cap
    // triangles come last and have no entry, which is how CopySourceAttributes knows them.
    origins.resize(static_cast<size_t>(faceCount));
    for (int f = 0; f < faceCount; ++f)
        origins[static_cast<size_t>(f)] = f;
}

// Weights of p with respect to the triangle (a, b, c), p in its plane; the nearest corner alone
// when the triangle has no area.
void Barycentric(const Math::Point& p, const Math::Point& a, const Math::Point& b, const Math::Point& c,
                 double weights[3])
{
    const Math::Vector ab = b - a;
    const Math::Vector ac = c - a;
    const Math::Vector ap = p - a;
    const double d00 = ab.Dot(ab);
    const double d01 = ab.Dot(ac);
    const double d11 = ac.Dot(ac);
    const double d20 = ap.Dot(ab);
    const double d21 = ap.Dot(ac);
    // This is the squared length of ab × ac. Comparing it with d00 · d11 makes the limit
    // independent of the triangle's size. With a = (0,0,0), b = (2,0,0), c = (0,2,0) and p =
    // (1,0,0) it is 16, and the weights are 0.5, 0.5 and 0.
    const double denominator = d00 * d11 - d01 * d01;
    if (denominator > 1e-12 * (d00 * d11) && denominator > 0.0) {
        weights[1] = (d11 * d20 - d01 * d21) / denominator;
        weights[2] = (d00 * d21 - d01 * d20) / denominator;
        weights[0] = 1.0 - weights[1] - weights[2];
        return;
    }
    const double distances[3] = {p.Distance(a), p.Distance(b), p.Distance(c)};
    const int nearest = static_cast<int>(std::min_element(distances, distances + 3) - distances);
    for (int k = 0; k < 3; ++k)
        weights[k] = k == nearest ? 1.0 : 0.0;
}

// A new face made from a split face: its normal and flags, the given corners and side code.
WorkFace PieceOf(const WorkFace& source, int a, int b, int c, int32_t side)
{
    // A piece lies in its source's plane, so the normal carries over. The split mark is not
    // copied, or the piece would be passed over as already replaced.
    WorkFace piece(a, b, c, side);
    piece.normal = source.normal;
    piece.flags = source.flags;
    return piece;
}

// Splits the first faceCount work faces by one plane (vertex flags already set): faces wholly in
// front get code 10, wholly behind 11, crossing faces are replaced by pieces. The back pieces are
// built only when withBack is set; each piece's origin (the mesh face it came from) is appended
// to origins. Each section edge runs along the front part's border in the scene's winding
// (SceneOrientation.h), which is the turn the section builder links and fills.
void SplitByPlane(const Math::Plane& plane, std::vector<ClipVertex>& vertices, std::vector<WorkFace>& faces,
                  int faceCount, bool withBack, std::vector<Math::MeshEdge>& segments, std::vector<int>& origins)
{
    GeometryObject::EdgeSplitCache cache;
    for (int f = 0; f < faceCount; ++f) {
        WorkFace& face = faces[static_cast<size_t>(f)];
        if (face.split)
            continue;
        const int f0 = vertices[static_cast<size_t>(face.corners[0])].index;
        const int f1 = vertices[static_cast<size_t>(face.corners[1])].index;
        const int f2 = vertices[static_cast<size_t>(face.corners[2])].index;
        const int sum = f0 + f1 + f2;
        if (sum == 3) {
            face.sideCode = WorkFace::FrontSide;
            continue;
        }
        if (sum == 0) {
            face.sideCode = WorkFace::BackSide;
            continue;
        }
        // Counting on from the lone corner only rotates the face, so the pieces keep its winding.
        // Corners 5, 8, 9 with 5 alone in front and splits p = 20, q = 21 give the front piece (5,
        // 20, 21), the back pieces (20, 8, 9) and (20, 9, 21), and the section edge 20 to 21.
        const int k = LoneCorner(f0, f1, f2);
        const int lone = face.corners[k];
        const int next = face.corners[(k + 1) % 3];
        const int last = face.corners[(k + 2) % 3];
        const bool front = (vertices[static_cast<size_t>(lone)].index & InFrontBit) != 0;
        face.split = true;
        const int p = GeometryObject::GetEdgeSplitVertex(cache, plane, vertices, lone, next);
        const int q = GeometryObject::GetEdgeSplitVertex(cache, plane, vertices, lone, last);
        segments.emplace_back(front ? p : q, front ? q : p);
        const int32_t loneSide = front ? WorkFace::FrontSide : WorkFace::BackSide;
        const int32_t otherSide = front ? WorkFace::BackSide : WorkFace::FrontSide;
        const WorkFace source = face; // faces may reallocate below
        if (front || withBack) {
            faces.push_back(PieceOf(source, lone, p, q, loneSide));
            origins.push_back(f);
        }
        // With a lone corner behind, the front part is the four-sided rest of the face, which
        // takes two triangles.
        if (!front || withBack) {
            faces.push_back(PieceOf(source, p, next, last, otherSide));
            faces.push_back(PieceOf(source, p, last, q, otherSide));
            origins.insert(origins.end(), 2, f);
        }
    }
}

// Links, joins and fills the plane's section; false when an outline could not be closed or filled.
// The builder gives each part cap triangles of the scene's winding, so that each cap closes its
// part with the same winding as the faces around it.
bool CloseSection(Math::ClippingPlane& plane, const std::vector<ClipVertex>& vertices, std::vector<WorkFace>& faces)
{
    bool closed = plane.BuildShapes(vertices);
    // The call stands to the left of && closed, so joining and filling still run for the other
    // outlines when an earlier step has failed.
    closed = plane.MergeShapes(vertices) && closed;
    return plane.FillShapes(vertices, faces) && closed;
}

// The prism of a polygon swept along a direction, in the object's own space.
struct Prism
{
    // Corner i has the same index in bottom and top, and wall i runs from corner i to corner i +
    // 1, with the last wall leading back to corner 0.
    std::vector<Math::Point> bottom;
    std::vector<Math::Point> top;
    std::vector<Math::ClippingPlane> sides;
    std::vector<Math::Plane> startLimits;
    std::vector<Math::Plane> endLimits;
    Math::Plane firstCap;
    Math::Plane secondCap;

    int Count() const { return static_cast<int>(sides.size()); }
    const Math::ClippingPlane& Previous(int i) const { return sides[static_cast<size_t>((i + Count() - 1) % Count())]; }
    const Math::ClippingPlane& Next(int i) const { return sides[static_cast<size_t>((i + 1) % Count())]; }

    // The side flags of a position for side wall i.
    int Flags(const Math::Point& p, int i) const
    {
        const size_t s = static_cast<size_t>(i);
        int flags = 0;
        if (sides[s].GetPlane().IsInFront(p, DBL_EPSILON))
            flags |= InFrontBit;
        if (startLimits[s].IsInFront(p, DBL_EPSILON))
            flags |= StartLimitBit;
        if (endLimits[s].IsInFront(p, DBL_EPSILON))
            flags |= EndLimitBit;
        if (!firstCap.IsInFront(p, DBL_EPSILON))
            flags |= BeyondFirstCapBit;
        if (!secondCap.IsInFront(p, DBL_EPSILON))
            flags |= BeyondSecondCapBit;
        return flags;
    }
};

// Builds the prism of polygon (at least three points) and direction in the space that
// (extra × scene × object placement)⁻¹ maps to.
Prism MakePrism(const std::vector<Math::Point>& polygon, const Math::Point& direction, const Math::Matrix& toScene)
{
    std::vector<Math::Point> points = polygon;
    Math::Vector normal;
    // The fan of triangles from point 0 also gives the right sign for a concave polygon. Points
    // (0,0,0), (1,0,0), (1,1,0) give a normal along -z, so their order is kept for a direction
    // along +z and reversed for one along -z: the walls face the same way however the polygon was
    // drawn.
    for (size_t i = 1; i + 1 < points.size(); ++i)
        normal = normal + (points[0] - points[i]).Cross(points[i + 1] - points[i]);
    normal.Normalize();
    Math::Vector unitDirection(direction);
    unitDirection.Normalize();
    if (unitDirection.Dot(normal) > 0.0f)
        std::reverse(points.begin(), points.end());

    // The polygon is brought into the object's space rather than the mesh into the scene, so the
    // mesh's own vertices serve unchanged and the parts need no mapping back.
    Math::Matrix inverse = toScene;
    inverse.Invert();
    Prism prism;
    const size_t n = points.size();
    for (const Math::Point& p : points) {
        prism.bottom.push_back(p.Transform(inverse));
        prism.top.push_back((p + Math::Vector(direction)).Transform(inverse));
    }
    prism.sides.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const Math::Point& ei = prism.bottom[i];
        const Math::Point& ej = prism.bottom[j];
        prism.sides[i].SetPlane(ei, ej, prism.top[j]);
        // The limits lie 0.1 outside the wall's ends, so a cut right at a prism corner is not lost
        // to rounding. For a wall from x = 0 to x = 10 they stand at -0.1 and 10.1: x = 10.05
        // still counts, x = 10.2 does not.
        Math::Vector unit = ej - ei;
        unit.Normalize();
        Math::Plane start;
        start.SetFromPointAndNormal(ei + unit * -0.1f, ej - ei);
        Math::Plane end;
        end.SetFromPointAndNormal(ej + unit * 0.1f, ei - ej);
        prism.startLimits.push_back(start);
        prism.endLimits.push_back(end);
    }
    prism.firstCap.SetFromPointAndNormal(prism.bottom[0], prism.top[0] - prism.bottom[0]);
    prism.secondCap.SetFromPointAndNormal(prism.top[0], prism.bottom[0] - prism.top[0]);
    return prism;
}

// Whether h, projected on the prism's first cap, lies inside the polygon: the winding angle of
// the polygon around h is ±2π.
bool IsInsidePolygon(const Prism& prism, const Math::Point& h)
{
    const float twoPi = 6.2831853f;
    float sum = 0.0f;
    const int n = prism.Count();
    for (int l = 0; l < n; ++l) {
        // Each wall is seen from h under an angle, signed by the side of the wall h is on. From
        // the centre of a square, four angles of π/2 with one sign add up to ±2π; from outside
        // they cancel out. Since both signs are accepted below, it does not matter which way the
        // walls face.
        Math::Vector u = prism.bottom[static_cast<size_t>(l)] - h;
        Math::Vector w = prism.bottom[static_cast<size_t>((l + 1) % n)] - h;
        u.Normalize();
        w.Normalize();
        const float dot = u.Dot(w);
        // Rounding can push the dot product of unit vectors past ±1, where acos gives no number.
        const float angle = dot > 1.0f ? 0.0f : (dot < -1.0f ? 3.14159265f : std::acos(dot));
        if (prism.sides[static_cast<size_t>(l)].GetPlane().IsInFront(h, DBL_EPSILON))
            sum += angle;
        else
            sum -= angle;
    }
    return std::fabs(twoPi - sum) < 0.01f || std::fabs(sum + twoPi) < 0.01f;
}

} // namespace

// Gives the vertex where the plane meets edge a–b, making it on the first request and returning
// the same number afterwards, so adjoining pieces share it and no gap opens along the cut. The
// ends must lie on different sides, and the cache must hold splits of this plane alone.
int GeometryObject::GetEdgeSplitVertex(EdgeSplitCache& cache, const Math::Plane& plane,
                                       std::vector<ClipVertex>& vertices, int a, int b)
{
    if (a > b)
        std::swap(a, b);
    // The entry is made with the number that the vertex appended at the end will get, so vertices
    // must not grow in between.
    const auto inserted = cache.emplace(EdgeKey(a, b), static_cast<int>(vertices.size()));
    if (!inserted.second)
        return inserted.first->second;
    const Math::Point pa = vertices[static_cast<size_t>(a)].vertex.position;
    const Math::Point pb = vertices[static_cast<size_t>(b)].vertex.position;
    Math::Point split = plane.IntersectLine(pa, pb);
    // An edge whose ends both lie on the plane, to rounding, meets it anywhere along its line:
    // the split stays on the edge, at the end nearer to the plane.
    const Math::VectorD along = Math::VectorD(pb) - Math::VectorD(pa);
    const double at = (Math::VectorD(split) - Math::VectorD(pa)).Dot(along) / along.Dot(along);
    // The negated test also catches a quotient that is no number, as when both ends coincide (0 /
    // 0).
    if (!(at >= 0.0 && at <= 1.0))
        split = std::fabs(plane.SignedDistance(pa)) <= std::fabs(plane.SignedDistance(pb)) ? pa : pb;
    vertices.emplace_back(split);
    return inserted.first->second;
}

bool GeometryObject::FindEdgeSplitVertex(const EdgeSplitCache& cache, int a, int b, int& vertex)
{
    const auto found = cache.find(EdgeKey(a, b));
    if (found == cache.end())
        return false;
    vertex = found->second;
    return true;
}

// Carries texture coordinates and vertex colours over to a part just made from the work arrays.
// The part's vertex numbers are read from the work vertices' index, so this has to run before
// another part is made from the same arrays.
void GeometryObject::CopySourceAttributes(GeometryObject& part, const std::vector<WorkFace>& faces,
                                          const std::vector<ClipVertex>& vertices, int32_t sideCode,
                                          const std::vector<int>& origins) const
{
    const bool textured = m_TextureCoordinates && m_TextureCoordinateCount >= m_FaceCount;
    const bool primary = m_PrimaryColors && m_PrimaryColorCount >= m_VertexCount;
    const bool secondary = m_SecondaryColors && m_SecondaryColorCount >= m_VertexCount;
    if (part.GetFaceCount() == 0 || (!textured && !primary && !secondary))
        return;
    // A part missing an array is left without it rather than with records that match nothing.
    const bool withTexture = textured && part.CreateTextureCooridnates(static_cast<unsigned>(part.GetFaceCount()));
    const bool withPrimary = primary && part.CreateVertexPrimaryColors(static_cast<unsigned>(part.GetVertexCount()));
    const bool withSecondary =
        secondary && part.CreateVertexSecondaryColors(static_cast<unsigned>(part.GetVertexCount()));
    const auto blend = [](const Math::Color* colors, const int32_t* corners, const double weights[3]) {
        double channels[4] = {0.0, 0.0, 0.0, 0.0};
        for (int k = 0; k < 3; ++k) {
            const Math::Color& c = colors[corners[k]];
            channels[0] += weights[k] * c.r;
            channels[1] += weights[k] * c.g;
            channels[2] += weights[k] * c.b;
            channels[3] += weights[k] * c.a;
        }
        return Math::Color(static_cast<float>(channels[0]), static_cast<float>(channels[1]),
                           static_cast<float>(channels[2]), static_cast<float>(channels[3]));
    };
    // The part's faces are the chosen work faces in order, its vertices numbered by the work
    // vertices' index. Cap faces have no origin: zero texture coordinates.
    int written = 0;
    for (size_t f = 0; f < faces.size(); ++f) {
        const WorkFace& face = faces[f];
        if (face.split || face.sideCode != sideCode)
            continue;
        // Counted before the origin test, because a cap face also takes a place in the part;
        // skipping it would shift the records of the faces after it.
        const int target = written++;
        const int origin = f < origins.size() ? origins[f] : -1;
        if (origin < 0)
            continue;
        const int32_t* source = m_Faces[origin].corners;
        for (int k = 0; k < 3; ++k) {
            const int corner = face.corners[k];
            const int partVertex = vertices[static_cast<size_t>(corner)].index;
            // The work vertices begin with the mesh's own in the same order, so a lower number is
            // a mesh vertex and a higher one a split vertex.
            const bool sourceVertex = corner < m_VertexCount;
            double weights[3] = {0.0, 0.0, 0.0};
            if (sourceVertex) {
                weights[source[0] == corner ? 0 : (source[1] == corner ? 1 : 2)] = 1.0;
            } else {
                Barycentric(vertices[static_cast<size_t>(corner)].vertex.position,
                            vertices[static_cast<size_t>(source[0])].vertex.position,
                            vertices[static_cast<size_t>(source[1])].vertex.position,
                            vertices[static_cast<size_t>(source[2])].vertex.position, weights);
            }
            if (withTexture) {
                const float* uv = m_TextureCoordinates[origin].values;
                double u = 0.0;
                double v = 0.0;
                for (int c = 0; c < 3; ++c) {
                    u += weights[c] * uv[2 * c];
                    v += weights[c] * uv[2 * c + 1];
                }
                part.m_TextureCoordinates[target].values[2 * k] = static_cast<float>(u);
                part.m_TextureCoordinates[target].values[2 * k + 1] = static_cast<float>(v);
            }
            // A vertex shared by several faces is written once for each. At a split on a mesh edge
            // the opposite corner weighs next to nothing, so the faces on both sides agree to
            // rounding.
            if (withPrimary)
                part.m_PrimaryColors[partVertex] =
                    sourceVertex ? m_PrimaryColors[corner] : blend(m_PrimaryColors.get(), source, weights);
            if (withSecondary)
                part.m_SecondaryColors[partVertex] =
                    sourceVertex ? m_SecondaryColors[corner] : blend(m_SecondaryColors.get(), source, weights);
        }
    }
}

// Cuts the mesh in two. The vertices are placed in the scene, where the plane is given, split and
// capped there, then mapped back before the parts are made. False means that the section could not
// be closed; the parts are delivered all the same.
bool GeometryObject::CutByPlane(const Math::Matrix& a, const Math::Matrix& b, Math::ClippingPlane& plane,
                                std::vector<GeometryObject*>& output)
{
    // Process-wide so that repeated cuts of large meshes reuse their storage.
    static std::vector<ClipVertex> vertices;
    static std::vector<WorkFace> faces;

    Math::Matrix m;
    m.Multiply(b);
    m.Multiply(a);
    m.Multiply(GetMatrix());
    FillWorkArrays(m_Vertices.get(), m_VertexCount, m_Faces.get(), m_FaceCount, &m, vertices, faces);
    const Math::Plane& cut = plane.GetPlane();
    for (ClipVertex& vertex : vertices)
        vertex.index = cut.IsInFront(vertex.vertex.position, DBL_EPSILON) ? 1 : 0;

    std::vector<Math::MeshEdge> segments;
    std::vector<int> origins;
    StartOrigins(m_FaceCount, origins);
    SplitByPlane(cut, vertices, faces, m_FaceCount, true, segments, origins);
    for (const Math::MeshEdge& segment : segments)
        plane.AddEdge(segment);
    const bool closed = CloseSection(plane, vertices, faces);
    if (!closed)
        Utils::WriteLog("GeometryObject::CutByPlane section left open (%d)", static_cast<int>(segments.size()));

    // Only now, with the section filled, may the positions leave the scene's space, because the
    // plane is given in that space.
    Math::Matrix inverse = m;
    inverse.Invert();
    for (ClipVertex& vertex : vertices)
        vertex.vertex.position = vertex.vertex.position.Transform(inverse);

    for (int32_t side : {WorkFace::FrontSide, WorkFace::BackSide}) {
        GeometryObject* part =
            CreateObjectFromFaces(faces, vertices, side, m_Parameters, m_SectionEdges, GetOwner(), true);
        if (part) {
            CopySourceAttributes(*part, faces, vertices, side, origins);
        } else {
            // A side without faces still yields an object, an empty one, so output gains the front
            // part and then the back part, and the order tells them apart. Only a failed
            // allocation leaves a part out.
            part = new (std::nothrow) GeometryObject(GetOwner(), false);
            if (!part)
                continue;
            part->SetParameters(m_Parameters);
        }
        part->SetObjectId(m_Id);
        part->CalculateNormals();
        part->UpdateBoundingBox();
        output.push_back(part);
    }
    return closed;
}

// Makes a new object, owned by the caller, from the part in front of the plane; null when there is
// none. With fillCap the plane takes the section in work vertex numbers and caps it; without, it
// takes the open outline numbered by the result's own vertices.
GeometryObject* GeometryObject::ClipInsideByPlane(const Math::Matrix& sceneMatrix, const Math::Matrix& extraMatrix,
                                                  Math::ClippingPlane& plane, bool fillCap, bool* sectionClosed)
{
    static std::vector<ClipVertex> vertices;
    static std::vector<WorkFace> faces;

    Math::Matrix m;
    m.Multiply(extraMatrix);
    m.Multiply(sceneMatrix);
    m.Multiply(m_Parameters.objectMatrix);
    FillWorkArrays(m_Vertices.get(), m_VertexCount, m_Faces.get(), m_FaceCount, &m, vertices, faces);
    const Math::Plane& cut = plane.GetPlane();
    for (ClipVertex& vertex : vertices)
        vertex.index = cut.IsInFront(vertex.vertex.position, DBL_EPSILON) ? InFrontBit : 0;

    std::vector<Math::MeshEdge> segments;
    std::vector<int> origins;
    StartOrigins(m_FaceCount, origins);
    SplitByPlane(cut, vertices, faces, m_FaceCount, false, segments, origins);
    bool closed = true;
    if (fillCap) {
        for (const Math::MeshEdge& segment : segments)
            plane.AddEdge(segment);
        closed = CloseSection(plane, vertices, faces);
        if (!closed)
            Utils::WriteLog("GeometryObject::ClipInsideByPlane section left open (%d)", static_cast<int>(segments.size()));
    }
    if (sectionClosed)
        *sectionClosed = closed;

    GeometryObject* result =
        CreateObjectFromFaces(faces, vertices, WorkFace::FrontSide, m_Parameters, m_SectionEdges, GetOwner(), true);
    if (!result)
        return nullptr;
    CopySourceAttributes(*result, faces, vertices, WorkFace::FrontSide, origins);
    result->SetSourceId(m_Id);
    Utils::WriteLog("  Inside object with %d faces and %d vertices:", result->GetFaceCount(), result->GetVertexCount());
    if (!fillCap) {
        // The index now holds each vertex's number in the result. Both ends of a section edge
        // belong to a front piece, so both have one. Done before the part was made, this would
        // write side flags into the edges.
        for (const Math::MeshEdge& segment : segments) {
            Math::MeshEdge renumbered = segment;
            renumbered.firstVertex = vertices[static_cast<size_t>(segment.firstVertex)].index;
            renumbered.secondVertex = vertices[static_cast<size_t>(segment.secondVertex)].index;
            plane.AddEdge(renumbered);
        }
    }
    // The outcome does not stop the clip. Without a cap the rim edges have one face each, so they
    // end up among the result's bad edges.
    result->CheckEdges(false);
    return result;
}

// Tells beforehand whether ClipByPrism would meet a face that it does not cut, namely one that
// crosses a wall and also reaches past a cap. ClipByPrism makes no cuts along the caps, so such a
// face would interrupt the section. The mesh is not changed.
bool GeometryObject::CanClipByPrism(const Math::Matrix& sceneMatrix, const Math::Matrix& extraMatrix,
                                    const std::vector<Math::Point>& polygon, const Math::Point& direction)
{
    static std::vector<int32_t> flags;
    if (polygon.size() < 3)
        return false;
    if (!IsVisible())
        return true;
    Math::Matrix toScene;
    toScene.Multiply(extraMatrix);
    toScene.Multiply(sceneMatrix);
    toScene.Multiply(GetMatrix());
    const Prism prism = MakePrism(polygon, direction, toScene);
    flags.resize(static_cast<size_t>(m_VertexCount));
    for (int i = 0; i < prism.Count(); ++i) {
        for (int v = 0; v < m_VertexCount; ++v)
            flags[static_cast<size_t>(v)] = prism.Flags(m_Vertices[v].position, i);
        for (int f = 0; f < m_FaceCount; ++f) {
            const int32_t* c = m_Faces[f].corners;
            const int f0 = flags[static_cast<size_t>(c[0])];
            const int f1 = flags[static_cast<size_t>(c[1])];
            const int f2 = flags[static_cast<size_t>(c[2])];
            const int any = f0 | f1 | f2;
            // A face is no obstacle when its corners share a cap bit, being then wholly beyond
            // that cap, or when no corner is on the inner side of one of the limits. Corners with
            // 0x100, 0x100 and 0x200 share none.
            if ((f0 & f1 & f2 & BeyondCapBits) != 0 || (any & LimitBits) != LimitBits)
                continue;
            // Flags 0x031, 0x030 and 0x130 give a count of 1 with a cap bit set: the wall cuts a
            // face that sticks out past the first cap.
            const int crossing = (f0 + f1 + f2) & 0xF;
            if ((crossing == 1 || crossing == 2) && (any & BeyondCapBits) != 0)
                return false;
        }
    }
    return true;
}

// Divides a visible object into the parts inside and outside the prism. Each wall in turn splits
// the faces it crosses; then the sections are trimmed and filled, the remaining faces are sorted
// by their centres, and the new parts are appended for the caller to own. True means that the clip
// ran; sectionsClosed tells whether the sections closed too.
bool GeometryObject::ClipByPrism(const Math::Matrix& sceneMatrix, const Math::Matrix& extraMatrix,
                                 const std::vector<Math::Point>& polygon, const Math::Point& direction,
                                 std::vector<GeometryObject*>& parts, bool insideVisible, int hiddenPartGroupId,
                                 bool* sectionsClosed)
{
    static std::vector<ClipVertex> vertices;
    static std::vector<WorkFace> faces;
    if (polygon.size() < 3 || !IsVisible())
        return false;
    Math::Matrix toScene;
    toScene.Multiply(extraMatrix);
    toScene.Multiply(sceneMatrix);
    toScene.Multiply(GetMatrix());
    Prism prism = MakePrism(polygon, direction, toScene);
    const int n = prism.Count();
    FillWorkArrays(m_Vertices.get(), m_VertexCount, m_Faces.get(), m_FaceCount, nullptr, vertices, faces);
    std::vector<int> origins;
    StartOrigins(m_FaceCount, origins);

    EdgeSplitCache cache;
    for (int i = 0; i < n; ++i) {
        Math::ClippingPlane& wall = prism.sides[static_cast<size_t>(i)];
        const Math::Plane& wallPlane = wall.GetPlane();
        for (ClipVertex& vertex : vertices)
            vertex.index = prism.Flags(vertex.vertex.position, i);
        const auto flagOf = [](int vertex) { return vertices[static_cast<size_t>(vertex)].index; };
        // Pieces appended from here on wait for the next wall; this pass looks only at faces that
        // were there when it began.
        const size_t passFaces = faces.size();
        for (size_t f = 0; f < passFaces; ++f) {
            const WorkFace face = faces[f];
            if (face.split)
                continue;
            const int f0 = flagOf(face.corners[0]);
            const int f1 = flagOf(face.corners[1]);
            const int f2 = flagOf(face.corners[2]);
            const int crossing = (f0 + f1 + f2) & 0xF;
            // To be cut, a face must lie wholly between the caps, have corners on both sides of
            // the wall and have at least one corner on the inner side of each limit.
            if (((f0 | f1 | f2) & BeyondCapBits) != 0 || (crossing != 1 && crossing != 2) ||
                ((f0 | f1 | f2) & LimitBits) != LimitBits)
                continue;
            const int k = LoneCorner(f0, f1, f2);
            const int lone = face.corners[k];
            const int next = face.corners[(k + 1) % 3];
            const int last = face.corners[(k + 2) % 3];
            const auto withinWall = [&](const Math::Point& p) {
                return prism.startLimits[static_cast<size_t>(i)].IsInFront(p, DBL_EPSILON) &&
                       prism.endLimits[static_cast<size_t>(i)].IsInFront(p, DBL_EPSILON);
            };
            const Math::Point& loneAt = vertices[static_cast<size_t>(lone)].vertex.position;
            // The limit bits alone are not enough: a large face can reach over both limits and
            // still cross the wall's plane outside its length. For a wall from 0 to 10, crossings
            // at 12 and 15 leave the face whole, while one crossing at 9 is enough for a cut.
            if (!withinWall(wallPlane.IntersectLine(loneAt, vertices[static_cast<size_t>(next)].vertex.position)) &&
                !withinWall(wallPlane.IntersectLine(loneAt, vertices[static_cast<size_t>(last)].vertex.position)))
                continue;
            faces[f].split = true;
            const bool loneInFront = (flagOf(lone) & InFrontBit) != 0;
            const int p = GetEdgeSplitVertex(cache, wallPlane, vertices, lone, next);
            const int q = GetEdgeSplitVertex(cache, wallPlane, vertices, lone, last);
            // In the scene's winding, as in SplitByPlane.
            Math::MeshEdge section(loneInFront ? p : q, loneInFront ? q : p);

            // Where this wall's cut crosses a neighbouring wall's section, both share the vertex.
            const struct {
                // Each row offers one cut edge to one neighbouring wall: the edge runs from the
                // lone corner to corner, vertex is the split on it, and other is the split on the
                // second cut edge, the far end of this section edge.
                int neighbour;
                int corner;
                int vertex;
                int other;
            } calls[4] = {{(i + n - 1) % n, next, p, q},
                          {(i + n - 1) % n, last, q, p},
                          {(i + 1) % n, next, p, q},
                          {(i + 1) % n, last, q, p}};
            for (const auto& call : calls) {
                Math::ClippingPlane& neighbour = prism.sides[static_cast<size_t>(call.neighbour)];
                if (!neighbour.SplitSectionEdge(i, lone, call.corner, call.vertex, loneInFront))
                    continue;
                wall.AddCornerVertex(Math::ClippingPlane::CornerRecord(call.vertex, 1, call.neighbour));
                // The section edge remembers the neighbour it meets and on which side of that wall
                // its far end lies. If several rows succeed, the last one's values stay.
                section.data = call.neighbour;
                section.flag = neighbour.GetPlane().IsInFront(vertices[static_cast<size_t>(call.other)].vertex.position,
                                                              DBL_EPSILON);
            }
            wall.AddEdge(section);
            faces.push_back(PieceOf(face, lone, p, q, WorkFace::Unclassified));
            faces.push_back(PieceOf(face, p, next, last, WorkFace::Unclassified));
            faces.push_back(PieceOf(face, p, last, q, WorkFace::Unclassified));
            // The pieces inherit the origin of the face they replace, so the entry still names a
            // mesh face after cuts by several walls.
            const int origin = origins[f];
            origins.insert(origins.end(), 3, origin);
        }
        // Faces that share a split edge but were not split themselves take the new vertex too.
        for (size_t f = 0; f < passFaces; ++f) {
            const WorkFace face = faces[f];
            if (face.split)
                continue;
            // A split vertex sits between corners on different sides, so a face lying wholly on
            // one side cannot have one on its edges.
            const int crossing =
                (flagOf(face.corners[0]) + flagOf(face.corners[1]) + flagOf(face.corners[2])) & 0xF;
            if (crossing != 1 && crossing != 2)
                continue;
            for (int k = 0; k < 3; ++k) {
                int s = 0;
                if (!FindEdgeSplitVertex(cache, face.corners[k], face.corners[(k + 1) % 3], s))
                    continue;
                faces[f].split = true;
                const int c0 = face.corners[k];
                const int c1 = face.corners[(k + 1) % 3];
                const int c2 = face.corners[(k + 2) % 3];
                // Left whole, the face would keep edge c0–c1 where its neighbour now has two
                // edges, and the mesh would be open there. Corners 4, 7, 9 with vertex 30 on 4–7
                // become (4, 30, 9) and (30, 7, 9).
                faces.push_back(PieceOf(face, c0, s, c2, face.sideCode));
                faces.push_back(PieceOf(face, s, c1, c2, face.sideCode));
                const int origin = origins[f];
                origins.insert(origins.end(), 2, origin);
                break;
            }
        }
        // The same edge meets the next wall at another point, so the splits must not carry over.
        cache.clear();
    }

    // All walls are trimmed before the first is closed, because each is handled together with both
    // its neighbours.
    for (int i = 0; i < n; ++i)
        prism.sides[static_cast<size_t>(i)].TrimSectionEdges(vertices, prism.Previous(i), prism.Next(i));
    bool closed = true;
    for (int i = 0; i < n; ++i) {
        Math::ClippingPlane& wall = prism.sides[static_cast<size_t>(i)];
        wall.MarkSectionFaces(vertices, faces, prism.Previous(i), prism.Next(i));
        closed = CloseSection(wall, vertices, faces) && closed;
    }
    if (!closed)
        Utils::WriteLog("GeometryObject::ClipByPrism section left open (%d)", n);
    if (sectionsClosed)
        *sectionsClosed = closed;

    bool anyInside = false;
    bool anyOutside = false;
    const float third = 1.0f / 3.0f;
    for (WorkFace& face : faces) {
        if (!face.split && face.sideCode == WorkFace::Unclassified) {
            const int any = vertices[static_cast<size_t>(face.corners[0])].index |
                            vertices[static_cast<size_t>(face.corners[1])].index |
                            vertices[static_cast<size_t>(face.corners[2])].index;
            // The cap bits come out the same for each wall, so no particular wall's flags are
            // needed here. One corner past a cap puts the face outside.
            if ((any & BeyondCapBits) != 0) {
                face.sideCode = WorkFace::BackSide;
            } else {
                Math::Point h;
                for (int corner : face.corners) {
                    // Projecting removes the height along the prism, so the face can be compared
                    // with the polygon. The centre is used because corners can lie exactly on a
                    // wall; projected corners (0,0,0), (3,0,0) and (0,3,0) give (1,1,0).
                    const Math::Point projected =
                        prism.firstCap.ProjectPoint(vertices[static_cast<size_t>(corner)].vertex.position);
                    h = Math::Point(h.x + projected.x, h.y + projected.y, h.z + projected.z);
                }
                h = Math::Point(h.x * third, h.y * third, h.z * third);
                face.sideCode = IsInsidePolygon(prism, h) ? WorkFace::FrontSide : WorkFace::BackSide;
            }
        }
        if (!face.split) {
            anyInside = anyInside || face.sideCode == WorkFace::FrontSide;
            anyOutside = anyOutside || face.sideCode == WorkFace::BackSide;
        }
    }

    Utils::WriteLog("Clipped object with %d faces and %d vertices to:", m_FaceCount, m_VertexCount);
    const struct {
        int32_t side;
        bool visible;
        const char* line;
    } sides[2] = {{WorkFace::FrontSide, insideVisible, "  Inside object with %d faces and %d vertices:"},
                  {WorkFace::BackSide, !insideVisible, "  Outside object with %d faces and %d vertices:"}};
    for (const auto& side : sides) {
        GeometryObject* part =
            CreateObjectFromFaces(faces, vertices, side.side, m_Parameters, m_SectionEdges, GetOwner(), true);
        if (!part)
            continue;
        CopySourceAttributes(*part, faces, vertices, side.side, origins);
        part->SetSourceId(m_Id);
        GeometryObjectParameters* parameters = part->GetParameters();
        // A grouped part stays visible even on the hidden side, but moves to the group given by
        // the caller; an ungrouped one there is hidden.
        const bool grouped = parameters->groupId != -1;
        parameters->visible = side.visible || grouped;
        if (!side.visible) {
            if (grouped) {
                parameters->groupId = hiddenPartGroupId;
            } else if (anyInside && anyOutside) {
                // A new name and colour are given only when the object really came apart. If it
                // lies wholly on the hidden side, its one part keeps both.
                std::wstring name;
                parameters->color.SetRGB(static_cast<uint32_t>(Utils::NextNamedColor(name)));
                parameters->name = name;
            }
        }
        parts.push_back(part);
        Utils::WriteLog(side.line, part->GetFaceCount(), part->GetVertexCount());
    }
    m_SectionEdges.clear();
    m_BadEdges.clear();
    return true;
}

// Checks that each edge belongs to exactly two faces, whatever their winding. Other edges are
// appended to m_BadEdges, behind those already there. An empty mesh passes; running out of memory
// gives false with nothing appended.
bool GeometryObject::CheckEdges(bool logEachEdge)
{
    // Directed corner pairs bucketed by their first vertex and sorted within each bucket: the key
    // order of a map of maps, in linear passes with small sorts and no per-edge allocation.
    if (m_FaceCount == 0)
        return true;
    // The buckets cover only the span of vertex numbers in use: corners running from 1000 to 1200
    // need 201 of them.
    int lowest = m_Faces[0].corners[0];
    int highest = lowest;
    for (int f = 0; f < m_FaceCount; ++f) {
        for (int c : m_Faces[f].corners) {
            lowest = std::min(lowest, c);
            highest = std::max(highest, c);
        }
    }
    const size_t range = static_cast<size_t>(static_cast<int64_t>(highest) - lowest + 1);
    std::vector<uint32_t> start;
    std::vector<uint32_t> cursor;
    std::vector<int> second;
    try {
        start.assign(range + 1, 0u);
        cursor.resize(range);
        second.resize(static_cast<size_t>(m_FaceCount) * 6);
    } catch (const std::bad_alloc&) {
        Utils::WriteLog("GeometryObject::CheckEdges memory error (%d)", m_FaceCount);
        return false;
    }
    for (int f = 0; f < m_FaceCount; ++f) {
        // Counting one slot further on lets the running sum below turn counts into bucket starts:
        // a single face 5, 6, 7 gives 0, 2, 2, 2 and then 0, 2, 4, 6, so bucket v lies between
        // start[v] and start[v + 1].
        for (int c : m_Faces[f].corners)
            start[static_cast<size_t>(c - lowest) + 1] += 2;
    }
    for (size_t v = 0; v < range; ++v)
        start[v + 1] += start[v];
    std::copy(start.begin(), start.end() - 1, cursor.begin());
    for (int f = 0; f < m_FaceCount; ++f) {
        const int32_t* c = m_Faces[f].corners;
        for (int k = 0; k < 3; ++k) {
            const size_t bucket = static_cast<size_t>(c[k] - lowest);
            // Both partners are stored for each corner, so an edge with two faces shows up twice
            // in the bucket of either end.
            second[cursor[bucket]++] = c[(k + 1) % 3];
            second[cursor[bucket]++] = c[(k + 2) % 3];
        }
    }
    int bad = 0;
    for (size_t v = 0; v < range; ++v) {
        const auto begin = second.begin() + start[v];
        const auto end = second.begin() + start[v + 1];
        std::sort(begin, end);
        for (auto run = begin; run != end;) {
            const auto runEnd = std::upper_bound(run, end, *run);
            const int count = static_cast<int>(runEnd - run);
            // One face means an open edge, three or more an overused one. The edge is met from
            // both ends, so an open edge 3–7 is recorded as 3–7 and 7–3 and counts as two in the
            // log.
            if (count != 2) {
                const int first = static_cast<int>(v) + lowest;
                if (logEachEdge)
                    Utils::WriteLog("edge %d - %d counter: %d", first, *run, count);
                m_BadEdges.emplace_back(first, *run);
                ++bad;
            }
            run = runEnd;
        }
    }
    if (bad != 0)
        Utils::WriteLog("Bad edges %d", bad);
    return bad == 0;
}

} // namespace Tovo::Geometry
