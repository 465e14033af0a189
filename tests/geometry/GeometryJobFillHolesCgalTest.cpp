// Filled scans against CGAL's Polygon Mesh Processing: each scan, cut open from a closed jaw-like
// mesh by a plane or along a ragged border (and punched with round, concave or several holes),
// comes back as a closed surface, outward once handed over in CGAL's winding, free of
// self-intersections, whose volume CGAL measures as ours and as that of the closed mesh cut by
// CGAL at the plane of the picks, and which keeps the scan's faces away from the border and that
// plane in place. A jaw cut open at its base, picked at the border and above it, is closed by a
// base in the plane of the picks that stays within the scan's outline; a ring-shaped one gets a
// base between its outer and inner border and stays open in its middle.

#include "tovo/geometry/GeometryJobFillHoles.h"

#include "tests/geometry/CgalMeshes.h"
#include "tests/geometry/NoisyTorusMesh.h"
#include "tests/geometry/OpenScanMeshes.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/VectorD.h"

#include <CGAL/Polygon_2.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/boost/graph/helpers.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using Tovo::Geometry::GeometryJobFillHoles;
using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::IntraoralFaces;
using Tovo::Math::Point;
using Tovo::Test::ToCgal;

Point OnArch(double degrees, float radius, float z)
{
    const double a = degrees * 3.141592653589793 / 180.0;
    return Point(radius * static_cast<float>(std::cos(a)), radius * static_cast<float>(std::sin(a)), z);
}

/// A disc of faces punched out of the top of the arch: its centre's angle on the arch (degrees)
/// and its radius.
struct Punch {
    double degrees;
    float radius;
};

/// A ragged cut: the faces whose centroid lies below cutHeight + amplitude·sin(waves·angle) +
/// amplitude/2·sin(3·waves·angle + 1) (angle round the z axis) are dropped, so the border runs
/// in steps along the face edges, up and down the arch, as a scanner's border does.
struct Ragged {
    float amplitude;
    double waves;
};

struct ScanCase {
    std::string name;
    Tovo::Test::ArchSolid arch;
    float cutHeight;
    /// Further holes in the top of the arch; overlapping discs make one hole of concave outline.
    std::vector<Punch> punches = {};
    /// A ragged border instead of the clean cut by the plane.
    Ragged ragged = {0.0f, 0.0};
};

// The scan without the faces whose centroid the predicate drops.
std::unique_ptr<GeometryObject> WithoutFaces(const GeometryObject& scan, const std::function<bool(const Point&)>& drop)
{
    std::vector<uint32_t> bits(static_cast<size_t>(scan.GetFaceCount()) / 32 + 1, 0u);
    for (int f = 0; f < scan.GetFaceCount(); ++f) {
        const int32_t* c = scan.GetFaces()[f].corners;
        const Tovo::Geometry::Vertex* v = scan.GetVertices();
        const Point centroid((v[c[0]].position.x + v[c[1]].position.x + v[c[2]].position.x) / 3.0f,
                             (v[c[0]].position.y + v[c[1]].position.y + v[c[2]].position.y) / 3.0f,
                             (v[c[0]].position.z + v[c[1]].position.z + v[c[2]].position.z) / 3.0f);
        if (drop(centroid))
            bits[static_cast<size_t>(f) / 32] |= 1u << (f % 32);
    }
    return std::unique_ptr<GeometryObject>(scan.CreateObjectFromFaceMask(bits, false));
}

// The positions of a face's corners, starting at the smallest (same face, same winding, same key).
using FaceKey = std::array<std::array<float, 3>, 3>;
FaceKey KeyOf(const GeometryObject& mesh, int face)
{
    FaceKey key;
    const int32_t* c = mesh.GetFaces()[face].corners;
    for (int k = 0; k < 3; ++k) {
        const Point& p = mesh.GetVertices()[c[k]].position;
        key[static_cast<size_t>(k)] = {p.x, p.y, p.z};
    }
    std::rotate(key.begin(), std::min_element(key.begin(), key.end()), key.end());
    return key;
}

// The faces of the scan whose corners all lie farther than distance from every border vertex.
std::vector<int> FacesAwayFromBorder(const GeometryObject& scan, float distance)
{
    std::map<std::pair<int, int>, int> directed;
    for (int f = 0; f < scan.GetFaceCount(); ++f) {
        const int32_t* c = scan.GetFaces()[f].corners;
        for (int k = 0; k < 3; ++k)
            ++directed[{c[k], c[(k + 1) % 3]}];
    }
    std::vector<Point> border;
    for (const auto& [edge, count] : directed) {
        if (directed.find({edge.second, edge.first}) == directed.end())
            border.push_back(scan.GetVertices()[edge.first].position);
    }
    std::vector<int> faces;
    for (int f = 0; f < scan.GetFaceCount(); ++f) {
        const int32_t* c = scan.GetFaces()[f].corners;
        bool away = true;
        for (int k = 0; k < 3 && away; ++k) {
            for (const Point& b : border)
                away = away && scan.GetVertices()[c[k]].position.Distance(b) > distance;
        }
        if (away)
            faces.push_back(f);
    }
    return faces;
}

// The plane through the centroids of the three picked faces, its normal towards the scan's side
// (+z in these scans).
struct PicksPlane {
    Tovo::Math::VectorD origin;
    Tovo::Math::VectorD normal;

    PicksPlane(const GeometryObject& scan, const int (&picks)[3])
    {
        Tovo::Math::VectorD c[3];
        for (int k = 0; k < 3; ++k) {
            const int32_t* corners = scan.GetFaces()[picks[k]].corners;
            for (int j = 0; j < 3; ++j)
                c[k] += Tovo::Math::VectorD(scan.GetVertices()[corners[j]].position).Scale(1.0 / 3.0);
        }
        origin = c[0];
        normal = (c[1] - c[0]).Cross(c[2] - c[0]);
        normal.Normalize();
        if (normal.z < 0.0)
            normal = -normal;
    }
    double Height(const Point& p) const { return (Tovo::Math::VectorD(p) - origin).Dot(normal); }
    /// The closed mesh's part on the scan's side of the plane moved by offset along its normal,
    /// cut and closed by CGAL: its volume.
    double VolumeInFront(const GeometryObject& closed, double offset = 0.0) const
    {
        Tovo::Test::CgalMesh mesh = ToCgal(closed);
        // CGAL keeps the side the plane's normal turns away from.
        const Tovo::Test::CgalKernel::Plane_3 plane(-normal.x, -normal.y, -normal.z, normal.Dot(origin) + offset);
        EXPECT_TRUE(PMP::clip(mesh, plane, CGAL::parameters::clip_volume(true)));
        EXPECT_TRUE(CGAL::is_closed(mesh));
        return PMP::volume(mesh);
    }
};

// Closes the open scan with the job of the scene (which outlives the result) at the three picked
// faces, as the objects tab runs it: the result must be closed, free of self-intersections and
// outward once in CGAL's winding; mesh is its CGAL copy.
void FillAndCheck(Tovo::Geometry::Geometry& scene, GeometryObject& open, const int (&picks)[3],
                  std::unique_ptr<GeometryObject>& filled, Tovo::Test::CgalMesh& mesh)
{
    for (int k = 0; k < 3; ++k)
        IntraoralFaces::faces[k] = picks[k];
    GeometryJobFillHoles job(&scene);
    job.SetObject(&open);
    job.Run(nullptr, L"");
    IntraoralFaces::Reset();
    filled.reset(job.TakeResultObject());
    ASSERT_TRUE(job.GetResult());
    ASSERT_TRUE(filled);
    mesh = ToCgal(*filled);
    ASSERT_TRUE(CGAL::is_closed(mesh));
    std::vector<std::pair<Tovo::Test::CgalMesh::Face_index, Tovo::Test::CgalMesh::Face_index>> crossings;
    PMP::self_intersections(mesh, std::back_inserter(crossings));
    EXPECT_EQ(crossings.size(), 0u);
    EXPECT_TRUE(PMP::is_outward_oriented(mesh));
}

TEST(FillHolesAgainstCgal, FilledScansAreClosedAndHoldTheCutPart)
{
    Tovo::Test::ArchSolid narrow;
    narrow.halfWidth = 2.0f;
    narrow.rings = 80;
    Tovo::Test::ArchSolid wide;
    wide.archRadius = 16.0f;
    wide.halfWidth = 4.0f;
    wide.from = 3.0;
    wide.to = 6.42;
    const std::vector<ScanCase> cases = {
        {"arch", Tovo::Test::ArchSolid(), 1.2f},
        {"narrow long arch", narrow, 1.2f},
        {"wide open arch cut high", wide, 2.5f},
        {"arch with a round hole in its top", Tovo::Test::ArchSolid(), 1.2f, {{270, 1.5f}}},
        {"arch with a concave hole in its top", Tovo::Test::ArchSolid(), 1.2f, {{262, 1.4f}, {278, 1.4f}}},
        {"arch with two holes in its top", Tovo::Test::ArchSolid(), 1.2f, {{240, 1.2f}, {300, 1.2f}}},
        {"arch with a ragged border", Tovo::Test::ArchSolid(), 1.2f, {}, {0.4f, 7.0}},
        {"wide arch with a ragged border cut high", wide, 2.5f, {}, {0.5f, 11.0}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tovo::Geometry::Geometry scene;
        GeometryObject closed(nullptr, false);
        ASSERT_TRUE(Tovo::Test::MakeArch(closed, c.arch));
        const float z = c.cutHeight;
        std::unique_ptr<GeometryObject> open;
        if (c.ragged.amplitude > 0.0f) {
            open = WithoutFaces(closed, [&c](const Point& p) {
                const double a = std::atan2(static_cast<double>(p.y), static_cast<double>(p.x));
                const double bottom = c.cutHeight + c.ragged.amplitude * std::sin(c.ragged.waves * a) +
                                      0.5 * c.ragged.amplitude * std::sin(3.0 * c.ragged.waves * a + 1.0);
                return p.z < bottom;
            });
        } else {
            open = Tovo::Test::CutOpen(closed, Point(0, 0, z), Point(0, 1, z), Point(1, 0, z));
        }
        ASSERT_TRUE(open);
        if (!c.punches.empty()) {
            std::vector<Point> centres;
            for (const Punch& punch : c.punches)
                centres.push_back(OnArch(punch.degrees, c.arch.archRadius, c.arch.centreHeight + c.arch.halfHeight));
            open = WithoutFaces(*open, [&](const Point& p) {
                for (size_t k = 0; k < centres.size(); ++k) {
                    if (p.Distance(centres[k]) < c.punches[k].radius)
                        return true;
                }
                return false;
            });
            ASSERT_TRUE(open);
        }
        const float middle = c.arch.archRadius;
        int picks[3];
        picks[0] = Tovo::Test::NearestFace(*open, OnArch(25, middle, z + 0.3f));
        picks[1] = Tovo::Test::NearestFace(*open, OnArch(155, middle, z + 0.3f));
        picks[2] = Tovo::Test::NearestFace(*open, OnArch(270, middle + c.arch.halfWidth, z + 0.3f));
        const PicksPlane base(*open, picks);
        std::unique_ptr<GeometryObject> filled;
        Tovo::Test::CgalMesh mesh;
        ASSERT_NO_FATAL_FAILURE(FillAndCheck(scene, *open, picks, filled, mesh));
        // The scan away from its border (beyond the trimmed and smoothed band) and from the plane
        // of the picks (where it is cut) is kept face for face, in place.
        std::set<FaceKey> kept;
        for (int f = 0; f < filled->GetFaceCount(); ++f)
            kept.insert(KeyOf(*filled, f));
        for (int f : FacesAwayFromBorder(*open, 3.0f)) {
            const int32_t* corners = open->GetFaces()[f].corners;
            bool away = true;
            for (int k = 0; k < 3; ++k)
                away = away && base.Height(open->GetVertices()[corners[k]].position) > 2.0;
            if (away) {
                EXPECT_EQ(kept.count(KeyOf(*open, f)), 1u) << "scan face " << f;
            }
        }
        const double volume = PMP::volume(mesh);
        EXPECT_NEAR(volume, -filled->GetSignedVolume(), 1e-6 * volume);
        // Nothing beyond the plane of the picks; what the smoothing of the border band takes
        // lies within half a millimetre of it.
        EXPECT_LE(volume, base.VolumeInFront(closed) * (1.0 + 1e-6));
        EXPECT_GT(volume, base.VolumeInFront(closed, 0.5));
    }
}


// A jaw cut a little above its middle, so that its walls lean in above the open base and the
// scan's outline, seen along the base, is its border (and fine enough that the cut at the plane of
// the picks leaves short edges along it): closed by the job with the picks at the
// border, and above it (1.5 to 2.5 mm, so that their plane leans against the cut), in either
// order of the first two picks. The result is closed, free of self-intersections, nothing of it
// lies behind the plane of the picks or outside the scan's outline, and its lowest points lie in
// that plane; it holds what CGAL's cut of the closed jaw at that plane holds.
TEST(FillHolesAgainstCgal, ACutJawGetsItsBaseInThePlaneOfThePicksWithinItsOutline)
{
    Tovo::Test::ArchSolid arch;
    arch.archRadius = 26.0f;
    arch.halfWidth = 6.0f;
    arch.halfHeight = 6.0f;
    arch.centreHeight = 6.0f;
    arch.rings = 200;
    arch.sides = 128;
    GeometryObject closed(nullptr, false);
    ASSERT_TRUE(Tovo::Test::MakeArch(closed, arch));
    const float z = 6.42f;
    const std::unique_ptr<GeometryObject> open = Tovo::Test::CutOpen(closed, Point(0, 0, z), Point(0, 1, z), Point(1, 0, z));
    ASSERT_TRUE(open);
    // The outline: the scan's border, seen along the base.
    std::map<int, int> next;
    {
        std::set<std::pair<int, int>> directed;
        for (int f = 0; f < open->GetFaceCount(); ++f) {
            const int32_t* c = open->GetFaces()[f].corners;
            for (int k = 0; k < 3; ++k)
                directed.insert({c[k], c[(k + 1) % 3]});
        }
        for (const auto& [a, b] : directed) {
            if (!directed.count({b, a}))
                next[a] = b;
        }
    }
    ASSERT_GT(next.size(), 100u);
    struct Case {
        const char* name;
        float heights[3];
        bool swapped;
    };
    const std::vector<Case> cases = {
        {"picks at the border", {0.1f, 0.1f, 0.1f}, false},
        {"picks above the border", {1.5f, 2.5f, 2.0f}, false},
        {"picks above the border, the first two swapped", {1.5f, 2.5f, 2.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tovo::Geometry::Geometry scene;
        int picks[3];
        picks[c.swapped ? 1 : 0] = Tovo::Test::NearestFace(*open, OnArch(25, arch.archRadius, z + c.heights[0]));
        picks[c.swapped ? 0 : 1] = Tovo::Test::NearestFace(*open, OnArch(155, arch.archRadius, z + c.heights[1]));
        picks[2] = Tovo::Test::NearestFace(*open, OnArch(270, arch.archRadius + arch.halfWidth, z + c.heights[2]));
        const PicksPlane base(*open, picks);
        std::unique_ptr<GeometryObject> filled;
        Tovo::Test::CgalMesh mesh;
        ASSERT_NO_FATAL_FAILURE(FillAndCheck(scene, *open, picks, filled, mesh));
        // The outline in the plane of the picks.
        Tovo::Math::VectorD u = Tovo::Math::VectorD(1, 0, 0).Cross(base.normal);
        u.Normalize();
        const Tovo::Math::VectorD v = base.normal.Cross(u);
        const auto flat = [&](const Point& p) {
            const Tovo::Math::VectorD d = Tovo::Math::VectorD(p) - base.origin;
            return Tovo::Test::CgalKernel::Point_2(d.Dot(u), d.Dot(v));
        };
        CGAL::Polygon_2<Tovo::Test::CgalKernel> outline;
        for (int a = next.begin()->first, k = 0; k < static_cast<int>(next.size()); a = next[a], ++k)
            outline.push_back(flat(open->GetVertices()[a].position));
        ASSERT_TRUE(outline.is_simple());
        double lowest = HUGE_VAL;
        int outside = 0;
        for (int i = 0; i < filled->GetVertexCount(); ++i) {
            const Point& p = filled->GetVertices()[i].position;
            const double height = base.Height(p);
            lowest = std::min(lowest, height);
            EXPECT_GE(height, -1e-4) << "vertex " << i;
            const Tovo::Test::CgalKernel::Point_2 q = flat(p);
            if (outline.bounded_side(q) == CGAL::ON_UNBOUNDED_SIDE) {
                double nearest = HUGE_VAL;
                for (auto edge = outline.edges_begin(); edge != outline.edges_end(); ++edge)
                    nearest = std::min(nearest, CGAL::to_double(CGAL::squared_distance(*edge, q)));
                outside += nearest > 1e-6 ? 1 : 0;
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_NEAR(lowest, 0.0, 1e-4);
        const double volume = PMP::volume(mesh);
        EXPECT_LE(volume, base.VolumeInFront(closed) * (1.0 + 1e-6));
        EXPECT_GT(volume, base.VolumeInFront(closed, 0.5));
    }
}

// A ring-shaped scan (a noisy torus, as a scanned arch closed round its middle) cut open at its
// base has two border loops there, one inside the other: both are closed by one base, the ring
// between them, in the plane of the picks. The result is closed, free of self-intersections,
// open in the middle (nothing nearer to the ring's axis than its inner border), nothing behind the
// plane, and holds what CGAL's cut of the closed ring at that plane holds.
TEST(FillHolesAgainstCgal, ARingCutOpenAtItsBaseGetsARingShapedBase)
{
    Tovo::Test::NoisyTorus ring;
    ring.rings = 300;
    ring.sides = 80;
    ring.noise = 0.02f;
    GeometryObject closed(nullptr, false);
    ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(closed, ring));
    struct Case {
        const char* name;
        float cut;
        float heights[3];
    };
    const std::vector<Case> cases = {
        {"cut above the middle, picks at the border", 0.5f, {0.1f, 0.1f, 0.1f}},
        {"cut above the middle, picks above the border", 0.5f, {1.5f, 2.5f, 2.0f}},
        {"cut below the middle, picks at the border", -0.5f, {0.1f, 0.1f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float z = c.cut;
        const std::unique_ptr<GeometryObject> open = Tovo::Test::CutOpen(closed, Point(0, 0, z), Point(0, 1, z), Point(1, 0, z));
        ASSERT_TRUE(open);
        // Picked on the outer side: the tube's section meets the height at this distance from
        // its centre line.
        const auto outer = [&](float height) {
            return ring.majorRadius + std::sqrt(ring.minorRadius * ring.minorRadius - height * height);
        };
        int picks[3];
        picks[0] = Tovo::Test::NearestFace(*open, OnArch(25, outer(z + c.heights[0]), z + c.heights[0]));
        picks[1] = Tovo::Test::NearestFace(*open, OnArch(155, outer(z + c.heights[1]), z + c.heights[1]));
        picks[2] = Tovo::Test::NearestFace(*open, OnArch(270, outer(z + c.heights[2]), z + c.heights[2]));
        const PicksPlane base(*open, picks);
        Tovo::Geometry::Geometry scene;
        std::unique_ptr<GeometryObject> filled;
        Tovo::Test::CgalMesh mesh;
        ASSERT_NO_FATAL_FAILURE(FillAndCheck(scene, *open, picks, filled, mesh));
        // The inner border lies where the tube's section meets the cut, on the inner side; the
        // noise moves it by at most 0.02.
        const double inner = ring.majorRadius - std::sqrt(ring.minorRadius * ring.minorRadius - z * z) - 0.05;
        double nearestToAxis = HUGE_VAL;
        for (int i = 0; i < filled->GetVertexCount(); ++i) {
            const Point& p = filled->GetVertices()[i].position;
            EXPECT_GE(base.Height(p), -1e-4) << "vertex " << i;
            nearestToAxis = std::min(nearestToAxis, std::hypot(static_cast<double>(p.x), static_cast<double>(p.y)));
        }
        EXPECT_GT(nearestToAxis, inner);
        const double volume = PMP::volume(mesh);
        EXPECT_LE(volume, base.VolumeInFront(closed) * (1.0 + 1e-6));
        EXPECT_GT(volume, base.VolumeInFront(closed, 0.5));
    }
}

} // namespace
