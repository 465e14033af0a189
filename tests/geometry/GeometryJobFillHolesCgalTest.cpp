// Filled scans against CGAL's Polygon Mesh Processing: each scan, cut open from a closed jaw-like
// mesh by a plane or along a ragged border (and punched with round, concave or several holes),
// comes back as a closed surface, outward once handed over in CGAL's winding, free of
// self-intersections, whose volume CGAL measures as ours, which holds the capped cut part and
// which keeps the scan's faces away from the border in place.

#include "tovo/geometry/GeometryJobFillHoles.h"

#include "tests/geometry/CgalMeshes.h"
#include "tests/geometry/OpenScanMeshes.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"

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
        IntraoralFaces::faces[0] = Tovo::Test::NearestFace(*open, OnArch(25, middle, z + 0.3f));
        IntraoralFaces::faces[1] = Tovo::Test::NearestFace(*open, OnArch(155, middle, z + 0.3f));
        IntraoralFaces::faces[2] = Tovo::Test::NearestFace(*open, OnArch(270, middle + c.arch.halfWidth, z + 0.3f));
        GeometryJobFillHoles job(&scene);
        job.SetObject(open.get());
        job.Run(nullptr, L"");
        IntraoralFaces::Reset();
        std::unique_ptr<GeometryObject> filled(job.TakeResultObject());
        ASSERT_TRUE(job.GetResult());
        ASSERT_TRUE(filled);
        // The scan away from its border (beyond the trimmed and smoothed band) is kept face for
        // face, in place.
        std::set<FaceKey> kept;
        for (int f = 0; f < filled->GetFaceCount(); ++f)
            kept.insert(KeyOf(*filled, f));
        for (int f : FacesAwayFromBorder(*open, 3.0f))
            EXPECT_EQ(kept.count(KeyOf(*open, f)), 1u) << "scan face " << f;
        const Tovo::Test::CgalMesh mesh = ToCgal(*filled);
        ASSERT_TRUE(CGAL::is_closed(mesh));
        std::vector<std::pair<Tovo::Test::CgalMesh::Face_index, Tovo::Test::CgalMesh::Face_index>> crossings;
        PMP::self_intersections(mesh, std::back_inserter(crossings));
        EXPECT_EQ(crossings.size(), 0u);
        EXPECT_TRUE(PMP::is_outward_oriented(mesh));
        const double volume = PMP::volume(mesh);
        EXPECT_NEAR(volume, -filled->GetSignedVolume(), 1e-6 * volume);
        Tovo::Math::ClippingPlane plane;
        plane.SetPlane(Point(0, 0, z), Point(0, 1, z), Point(1, 0, z));
        std::unique_ptr<GeometryObject> capped(closed.ClipInsideByPlane(Tovo::Math::Matrix(), Tovo::Math::Matrix(), plane, true));
        ASSERT_TRUE(capped);
        EXPECT_GT(volume, PMP::volume(ToCgal(*capped)));
    }
}

} // namespace
