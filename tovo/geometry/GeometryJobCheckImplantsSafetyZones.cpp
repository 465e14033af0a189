/*
 * Finds the shown implants whose safety zones meet each other or a user-created object. CheckAll
 * and CheckOne get each zone from ShownZone and pass it with its box and matrix to AreMeshesClear.
 * That places both meshes in the scene, searches their box hierarchies for crossing triangles and,
 * when none cross, tests whether one mesh encloses the other. CheckAll records pairs of display
 * texts, CheckOne records implant indexes. UpdateImplantSafetyZoneConflicts runs a job in CheckOne
 * mode and turns its indexes into marks kept on both implants of a pair.
 */
#include "tovo/geometry/GeometryJobCheckImplantsSafetyZones.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/utils/Progress.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Tovo::Geometry {

namespace {

constexpr int SafetyZoneLayer = 6;

struct P3 {
    double x = 0.0, y = 0.0, z = 0.0;
};
P3 operator-(const P3& a, const P3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 operator+(const P3& a, const P3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 operator*(const P3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 Cross(const P3& a, const P3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(const P3& a) { return std::sqrt(Dot(a, a)); }

// Applies a matrix stored column by column, with the translation in m[12] to m[14]. An identity
// matrix with m[12] = 5 takes (1, 2, 3) to (6, 2, 3).
P3 Place(const Math::Point& p, const Math::Matrix& matrix)
{
    const double* m = matrix.m;
    const double x = p.x, y = p.y, z = p.z;
    const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
    // An affine matrix gives w = 1 and the division changes nothing. A w of 0 sends the point to
    // the origin, which keeps infinities out of the boxes and triangles computed from it.
    const double inv = w == 0.0 ? 0.0 : 1.0 / w;
    return {(m[0] * x + m[4] * y + m[8] * z + m[12]) * inv, (m[1] * x + m[5] * y + m[9] * z + m[13]) * inv,
            (m[2] * x + m[6] * y + m[10] * z + m[14]) * inv};
}

using Triangle = std::array<P3, 3>;

// Whether an edge of `edges` crosses the plane of `face` at a point inside it. Corners count as in
// front of a plane beyond 2^-52; a crossing lies inside the face when its three edge planes (each
// through an edge and the face's normal) give it the same answer.
bool EdgeCrossesFace(const Triangle& face, const Triangle& edges)
{
    constexpr double Tolerance = 2.220446049250313e-16;
    P3 n = Cross(face[1] - face[0], face[2] - face[0]);
    const double length = Length(n);
    // A face without area has no normal, so no plane to cross; dividing by the length would fill
    // everything after it with NaN.
    if (length == 0.0)
        return false;
    n = n * (1.0 / length);
    P3 sides[3];
    for (int e = 0; e < 3; ++e) {
        // The edge crossed with the normal lies in the face's plane and points away from the
        // triangle. This holds for either winding, because the normal comes from the same corners
        // and turns with them.
        const P3 across = Cross(face[(e + 1) % 3] - face[e], n);
        const double l = Length(across);
        sides[e] = l == 0.0 ? across : across * (1.0 / l);
    }
    const auto inFront = [&](const P3& p) { return Dot(p - face[0], n) > Tolerance; };
    for (int e = 0; e < 3; ++e) {
        const P3& p = edges[e];
        const P3& q = edges[(e + 1) % 3];
        // Both ends on one side means no crossing, so coplanar triangles never count. A corner
        // exactly on the plane counts as behind: an edge that comes from the front and ends on the
        // face is examined further, one that comes from behind is not.
        if (inFront(p) == inFront(q))
            continue;
        // The crossing stays on the edge also where an end within the tolerance decided the sides.
        const double dp = Dot(p - face[0], n), dq = Dot(q - face[0], n);
        const double t = dp == dq ? 0.0 : std::clamp(dp / (dp - dq), 0.0, 1.0);
        const P3 x = p + (q - p) * t;
        // Take the face (0,0,0), (1,0,0), (0,1,0) and an edge from (0.25,0.25,1) to
        // (0.25,0.25,-1). Here dp = 1 and dq = -1, so t = 0.5 and x = (0.25,0.25,0). The distances
        // to the three sides are -0.25, about -0.35 and -0.25; all three answers are false, they
        // agree, and the edge crosses.
        const bool first = Dot(x - face[0], sides[0]) > Tolerance;
        if (first == (Dot(x - face[1], sides[1]) > Tolerance) && first == (Dot(x - face[2], sides[2]) > Tolerance))
            return true;
    }
    return false;
}

// Whether one triangle pierces the other.
bool TrianglesCross(const Triangle& a, const Triangle& b) { return EdgeCrossesFace(a, b) || EdgeCrossesFace(b, a); }

// A mesh with its vertices placed in the scene and its box hierarchy.
class PlacedMesh
{
public:
    // Places every vertex once, so that the many triangle tests later only look up finished
    // points. The box hierarchy has to belong to this mesh, since its face numbers are used as
    // indexes into the mesh's faces.
    PlacedMesh(const Renderable& mesh, const Math::BoundingBox& root, const Math::Matrix& matrix)
        : m_Mesh(mesh)
        , m_Root(root)
        , m_Matrix(matrix)
    {
        const Vertex* vertices = mesh.GetVertices();
        // A negative count cast to size_t would ask for an enormous reservation.
        m_Placed.reserve(static_cast<size_t>(std::max(mesh.GetVertexCount(), 0)));
        for (int v = 0; v < mesh.GetVertexCount(); ++v)
            m_Placed.push_back(Place(vertices[v].position, matrix));
    }

    const Math::BoundingBox& Root() const { return m_Root; }
    bool IsEmpty() const { return m_Mesh.GetFaceCount() <= 0 || m_Placed.empty(); }
    // Needs at least one vertex; AreMeshesClear asks IsEmpty before it calls this.
    const P3& Vertex0() const { return m_Placed.front(); }

    // Neither the face number nor its corner indexes are range-checked, so they must fit the mesh.
    Triangle PlacedFace(int32_t face) const
    {
        const Face& f = m_Mesh.GetFaces()[face];
        return {m_Placed[static_cast<size_t>(f.corners[0])], m_Placed[static_cast<size_t>(f.corners[1])],
                m_Placed[static_cast<size_t>(f.corners[2])]};
    }

    // The scene box of a box of the hierarchy: the box of its eight placed corners.
    void PlacedBox(const Math::BoundingBox& box, P3& low, P3& high) const
    {
        low = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
               std::numeric_limits<double>::infinity()};
        // The box starts inside out, low at plus and high at minus infinity, so the first corner
        // sets both ends.
        high = low * -1.0;
        for (int c = 0; c < 8; ++c) {
            // The three bits of c choose max or min per axis: c = 5 (binary 101) is max x, min y,
            // max z.
            const Math::Point corner((c & 1) ? box.max.x : box.min.x, (c & 2) ? box.max.y : box.min.y,
                                     (c & 4) ? box.max.z : box.min.z);
            const P3 p = Place(corner, m_Matrix);
            // Under an affine matrix the result encloses everything the turned box holds, though
            // often with room to spare. An overlap of two such boxes is therefore only a hint,
            // while a gap between them is proof.
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
    }

    // Winding number of the closed mesh around p (±1 inside, 0 outside).
    double WindingNumber(const P3& p) const
    {
        // Adds up the signed solid angle under which p sees each face and divides by the full
        // sphere, 4 pi. The sign depends on the winding of the faces, which is why AreMeshesClear
        // takes the absolute value. The cost grows with the number of faces, as no box hierarchy
        // helps here.
        double total = 0.0;
        for (int f = 0; f < m_Mesh.GetFaceCount(); ++f) {
            const Triangle t = PlacedFace(f);
            const P3 a = t[0] - p, b = t[1] - p, c = t[2] - p;
            const double la = Length(a), lb = Length(b), lc = Length(c);
            const double numerator = Dot(a, Cross(b, c));
            const double denominator = la * lb * lc + Dot(a, b) * lc + Dot(b, c) * la + Dot(c, a) * lb;
            // With p at the origin and corners at distance 1 on the three axes, numerator and
            // denominator are both 1; atan2 gives pi/4 and the angle is pi/2, an eighth of the
            // sphere. atan2 also copes with a zero or negative denominator, which faces seen under
            // a wide angle produce.
            total += 2.0 * std::atan2(numerator, denominator);
        }
        return total / (4.0 * 3.141592653589793);
    }

private:
    const Renderable& m_Mesh;
    const Math::BoundingBox& m_Root;
    Math::Matrix m_Matrix;
    std::vector<P3> m_Placed;
};

bool BoxesOverlap(const PlacedMesh& a, const Math::BoundingBox& boxA, const PlacedMesh& b,
                  const Math::BoundingBox& boxB)
{
    P3 lowA, highA, lowB, highB;
    a.PlacedBox(boxA, lowA, highA);
    b.PlacedBox(boxB, lowB, highB);
    // Touching boxes count as overlapping, so flat boxes around faces in one plane are not ruled
    // out.
    return lowA.x <= highB.x && lowB.x <= highA.x && lowA.y <= highB.y && lowB.y <= highA.y && lowA.z <= highB.z
        && lowB.z <= highA.z;
}

// Whether the surfaces under boxA and boxB cross. A box with children hands its faces down:
// every face that reaches into a child's cell is listed by that child.
bool SurfacesCross(const PlacedMesh& a, const Math::BoundingBox& boxA, const PlacedMesh& b,
                   const Math::BoundingBox& boxB)
{
    // This test ends most of the work early: a gap between two boxes rules out all pairs of faces
    // beneath them.
    if (!BoxesOverlap(a, boxA, b, boxB))
        return false;
    // The hierarchy of A is followed down to its leaves first, then that of B, so the face loops
    // below run on two leaves. A face listed by several children may be tested more than once,
    // which costs time but cannot change a yes or no answer.
    if (!boxA.children.empty()) {
        return std::any_of(boxA.children.begin(), boxA.children.end(), [&](const Math::BoundingBox& child) {
            return SurfacesCross(a, child, b, boxB);
        });
    }
    if (!boxB.children.empty()) {
        return std::any_of(boxB.children.begin(), boxB.children.end(), [&](const Math::BoundingBox& child) {
            return SurfacesCross(a, boxA, b, child);
        });
    }
    for (int32_t faceA : boxA.faces) {
        const Triangle ta = a.PlacedFace(faceA);
        for (int32_t faceB : boxB.faces) {
            if (TrianglesCross(ta, b.PlacedFace(faceB)))
                return true;
        }
    }
    return false;
}

} // namespace

// ----------------------------------------------------------------------------------------------
GeometryJobCheckImplantsSafetyZones::GeometryJobCheckImplantsSafetyZones(Geometry* geometry) : GeometryJob(geometry)
{
}

// ----------------------------------------------------------------------------------------------
bool GeometryJobCheckImplantsSafetyZones::AreMeshesClear(const Renderable& meshA, const Math::BoundingBox& boxA,
                                                         const Math::Matrix& matrixA, const Renderable& meshB,
                                                         const Math::BoundingBox& boxB, const Math::Matrix& matrixB)
{
    const PlacedMesh a(meshA, boxA, matrixA);
    const PlacedMesh b(meshB, boxB, matrixB);
    // A mesh without faces or vertices meets nothing. This has to come before Vertex0, which reads
    // the first element of the vertex list.
    if (a.IsEmpty() || b.IsEmpty())
        return true;
    if (SurfacesCross(a, a.Root(), b, b.Root()))
        return false;
    // The surfaces keep apart: the meshes are either apart or one holds the other whole, which
    // any one vertex tells.
    if (!BoxesOverlap(a, a.Root(), b, b.Root()))
        return true;
    // Both directions are needed, since either mesh may be the one inside. The winding number is
    // near 0 outside and near 1 or -1 inside, so 0.5 separates the two cases despite rounding.
    return std::fabs(b.WindingNumber(a.Vertex0())) < 0.5 && std::fabs(a.WindingNumber(b.Vertex0())) < 0.5;
}

// ----------------------------------------------------------------------------------------------
bool GeometryJobCheckImplantsSafetyZones::IsObjectClearOfZone(const GeometryObject& object,
                                                              const Math::BoundingBox& objectBox,
                                                              const Math::Matrix& objectMatrix,
                                                              const Implants::ImplantLayer& zone,
                                                              const Math::BoundingBox& zoneBox,
                                                              const Math::Matrix& zoneMatrix)
{
    return AreMeshesClear(object, objectBox, objectMatrix, zone, zoneBox, zoneMatrix);
}

// ----------------------------------------------------------------------------------------------
bool GeometryJobCheckImplantsSafetyZones::AreZonesClear(const Implants::ImplantLayer& zoneA,
                                                        const Math::BoundingBox& boxA, const Math::Matrix& matrixA,
                                                        const Implants::ImplantLayer& zoneB,
                                                        const Math::BoundingBox& boxB, const Math::Matrix& matrixB)
{
    return AreMeshesClear(zoneA, boxA, matrixA, zoneB, boxB, matrixB);
}

// ----------------------------------------------------------------------------------------------
void GeometryJobCheckImplantsSafetyZones::DoThreadJob()
{
    if (!m_pGeometry)
        return;
    if (checkAll)
        CheckAll();
    else
        CheckOne();
}

// ----------------------------------------------------------------------------------------------
std::wstring GeometryJobCheckImplantsSafetyZones::ImplantText(Implants::Implant& implant, size_t index)
{
    // The number shown is the list index plus one. Index 0 with tooth number 36 gives the name
    // followed by " (1), tooth: 36", where the word for tooth is translated; a negative tooth
    // number leaves that part out.
    std::wstring text = implant.GetName() + L" (" + std::to_wstring(index + 1) + L")";
    const int tooth = implant.GetImplantParameters().toothNumber;
    if (tooth >= 0)
        text += L", " + QCoreApplication::translate("QObject", "tooth: ").toStdWString() + std::to_wstring(tooth);
    return text;
}

// ----------------------------------------------------------------------------------------------
Implants::ImplantLayer* GeometryJobCheckImplantsSafetyZones::ShownZone(Implants::Implant* implant)
{
    // Gives null for an implant that takes no part in the check: a null entry, a hidden one, or
    // one without parameters, definition or zone layer. A non-null result thus also tells callers
    // that the implant pointer can be used.
    if (!implant || !implant->IsVisible() || !implant->GetParameters() || !implant->GetDefinition())
        return nullptr;
    Implants::ImplantLayer* zone = implant->GetDefinition()->GetLayer(SafetyZoneLayer);
    // The cell trees are requested before the zone is handed out, because SurfacesCross finds its
    // faces through the boxes.
    if (zone)
        implant->BuildLayerCellTrees();
    return zone;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobCheckImplantsSafetyZones::CheckAll()
{
    const std::vector<GeometryObject*>& objects = m_pGeometry->GetObjects();
    std::vector<Implants::Implant*>& implants = m_pGeometry->GetImplants();
    std::vector<GeometryObject*> nerves;
    for (GeometryObject* object : objects) {
        if (object && object->IsUserCreated())
            nerves.push_back(object);
    }
    const int total = static_cast<int>(nerves.size() + implants.size());
    const Utils::ProgressScope scope(m_pProgress, total);
    if (m_pProgress) {
        m_pProgress->SetRange(0, total);
        m_pProgress->SetValue(0);
    }

    for (GeometryObject* nerve : nerves) {
        // Done once per object, before the inner loop reads its box for each implant.
        nerve->CalculateBoundBox();
        const Math::Matrix nerveMatrix = m_pGeometry->GetItemMatrix(nerve);
        for (size_t i = 0; i < implants.size(); ++i) {
            const Implants::ImplantLayer* zone = ShownZone(implants[i]);
            if (zone
                && !IsObjectClearOfZone(*nerve, nerve->GetBoundBox(), nerveMatrix, *zone, zone->GetBoundingBox(),
                                        m_pGeometry->GetItemMatrix(implants[i])))
                conflictPairs.emplace_back(nerve->GetName(), ImplantText(*implants[i], i));
        }
        if (m_pProgress)
            m_pProgress->Step();
    }

    for (size_t i = 0; i < implants.size(); ++i) {
        const Implants::ImplantLayer* zone = ShownZone(implants[i]);
        if (zone) {
            const Math::Matrix matrix = m_pGeometry->GetItemMatrix(implants[i]);
            // Starting at i + 1 tests each pair once and no implant against itself: four implants
            // give 3 + 2 + 1 = 6 tests.
            for (size_t j = i + 1; j < implants.size(); ++j) {
                const Implants::ImplantLayer* other = ShownZone(implants[j]);
                if (other
                    && !AreZonesClear(*zone, zone->GetBoundingBox(), matrix, *other, other->GetBoundingBox(),
                                      m_pGeometry->GetItemMatrix(implants[j])))
                    conflictPairs.emplace_back(ImplantText(*implants[i], i), ImplantText(*implants[j], j));
            }
        }
        if (m_pProgress && implants[i] && implants[i]->IsVisible())
            m_pProgress->Step();
    }
}

// ----------------------------------------------------------------------------------------------
void GeometryJobCheckImplantsSafetyZones::CheckOne()
{
    std::vector<Implants::Implant*>& implants = m_pGeometry->GetImplants();
    // An index past the end, or below an implant without a shown zone, leaves the list of
    // conflicts as it was.
    if (implantIndex >= implants.size())
        return;
    const Implants::ImplantLayer* zone = ShownZone(implants[implantIndex]);
    if (!zone)
        return;
    const Math::Matrix matrix = m_pGeometry->GetItemMatrix(implants[implantIndex]);
    for (size_t j = 0; j < implants.size(); ++j) {
        if (j == implantIndex)
            continue;
        const Implants::ImplantLayer* other = ShownZone(implants[j]);
        if (other
            && !AreZonesClear(*zone, zone->GetBoundingBox(), matrix, *other, other->GetBoundingBox(),
                              m_pGeometry->GetItemMatrix(implants[j])))
            conflictingImplants.push_back(static_cast<int>(j));
    }
}

// ----------------------------------------------------------------------------------------------
void GeometryJobCheckImplantsSafetyZones::UpdateImplantSafetyZoneConflicts(Geometry* scene, Implants::Implant* implant)
{
    // Keeps the marks mutual: when one implant lists another, the other lists it too. To do so it
    // first removes the old marks of this implant on both sides, then adds the ones a new check
    // finds.
    if (!scene || !implant)
        return;
    std::vector<Implants::Implant*>& implants = scene->GetImplants();
    const auto found = std::find(implants.begin(), implants.end(), implant);
    if (found == implants.end()) {
        // Taken out of the scene (removed, or its creation undone): no implant left keeps it as
        // a partner, and it keeps none.
        for (Implants::Implant* other : implants) {
            std::vector<const Implants::Implant*>& marks = other->GetSafetyZoneConflicts();
            marks.erase(std::remove(marks.begin(), marks.end(), implant), marks.end());
        }
        implant->GetSafetyZoneConflicts().clear();
        return;
    }
    const auto inScene = [&implants](const Implants::Implant* member) {
        return std::find(implants.begin(), implants.end(), member) != implants.end();
    };
    for (Implants::Implant* other : implants) {
        std::vector<const Implants::Implant*>& marks = other->GetSafetyZoneConflicts();
        // Empties the implant's own list, and takes the implant and partners no longer in the
        // scene out of the other lists. Partners are compared by pointer and not read. Without
        // this step, a repeated update would add the same marks again.
        marks.erase(std::remove_if(marks.begin(), marks.end(),
                                   [&](const Implants::Implant* partner) {
                                       return partner == implant || other == implant || !inScene(partner);
                                   }),
                    marks.end());
    }
    GeometryJobCheckImplantsSafetyZones job(scene);
    job.checkAll = false;
    job.implantIndex = static_cast<unsigned>(found - implants.begin());
    // The conflicts are read on the next line, so the check must have finished when Run returns.
    // For a hidden implant the check finds nothing, and its old marks are simply gone.
    job.Run(nullptr, std::wstring());
    for (int other : job.conflictingImplants) {
        Implants::Implant* partner = implants[static_cast<size_t>(other)];
        // If A was marked with B and now meets only C, the clean-up has emptied the entries
        // between A and B, and this adds C to A and A to C.
        implant->GetSafetyZoneConflicts().push_back(partner);
        partner->GetSafetyZoneConflicts().push_back(implant);
    }
}

} // namespace Tovo::Geometry
