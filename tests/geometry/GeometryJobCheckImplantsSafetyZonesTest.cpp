// The implant safety-zone check: placed zone pairs in a table of crossing, touching, nested and
// apart cases; thousands of random placements of a zone around drawn nerves compared with a
// nearest distance and inside test over every triangle pair; the scene's full and single
// implant runs with their texts; the conflict marks of the scene's implants through creation,
// moves, removal, undo and redo against the pairs of the exact zone prisms.
#include "SceneFixture.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/GeometryJobCheckImplantsSafetyZones.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace Tovo::Test {
namespace {

using Geometry::GeometryJobCheckImplantsSafetyZones;
using Implants::ImplantLayer;

// The random placements' share of the way in or out: beyond it a pair surely crosses or keeps apart.
constexpr double Tolerance = 1e-4;

// ---- Brute force: every triangle pair, in double ---------------------------------------------

struct D3 {
    double x, y, z;
};
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator*(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Clamp(double t) { return std::min(1.0, std::max(0.0, t)); }

using Tri = std::array<D3, 3>;

// Nearest point of triangle abc to p, by the Voronoi regions of its corners and edges.
D3 NearestOnTriangle(D3 p, D3 a, D3 b, D3 c)
{
    const D3 ab = b - a, ac = c - a, ap = p - a;
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const D3 bp = p - b;
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const D3 cp = p - c;
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denom = 1.0 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Nearest points of segments p1q1 and p2q2.
void NearestOnSegments(D3 p1, D3 q1, D3 p2, D3 q2, D3& c1, D3& c2)
{
    const D3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r), c = Dot(d1, r), b = Dot(d1, d2);
    const double denom = a * e - b * b;
    double s = denom > 1e-18 ? Clamp((b * f - c * e) / denom) : 0.0;
    double t = (b * s + f) / e;
    if (t < 0) {
        t = 0;
        s = Clamp(-c / a);
    } else if (t > 1) {
        t = 1;
        s = Clamp((b - c) / a);
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Parameter along the ray o + t·d where it meets triangle abc (Möller–Trumbore), or −1.
double RayHit(D3 o, D3 d, const Tri& t)
{
    const D3 e1 = t[1] - t[0], e2 = t[2] - t[0], p = Cross(d, e2);
    const double det = Dot(e1, p);
    if (std::fabs(det) < 1e-15)
        return -1.0;
    const D3 s = o - t[0];
    const double u = Dot(s, p) / det;
    const D3 q = Cross(s, e1);
    const double v = Dot(d, q) / det;
    if (u < 0 || v < 0 || u + v > 1)
        return -1.0;
    return Dot(e2, q) / det;
}

struct Box {
    D3 low, high;
};

// A mesh placed in the scene, with the box of every face.
struct Placed {
    std::vector<D3> vertices;
    std::vector<std::array<int32_t, 3>> faces;
    std::vector<Box> boxes;

    Placed(const Geometry::Renderable& mesh, const Math::Matrix& matrix)
    {
        const double* m = matrix.m;
        for (int v = 0; v < mesh.GetVertexCount(); ++v) {
            const Math::Point& p = mesh.GetVertices()[v].position;
            vertices.push_back({m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]});
        }
        for (int f = 0; f < mesh.GetFaceCount(); ++f) {
            const Geometry::Face& face = mesh.GetFaces()[f];
            faces.push_back({face.corners[0], face.corners[1], face.corners[2]});
            const Tri t = Face(faces.size() - 1);
            boxes.push_back({{std::min({t[0].x, t[1].x, t[2].x}), std::min({t[0].y, t[1].y, t[2].y}),
                              std::min({t[0].z, t[1].z, t[2].z})},
                             {std::max({t[0].x, t[1].x, t[2].x}), std::max({t[0].y, t[1].y, t[2].y}),
                              std::max({t[0].z, t[1].z, t[2].z})}});
        }
    }
    Tri Face(size_t f) const { return {vertices[faces[f][0]], vertices[faces[f][1]], vertices[faces[f][2]]}; }

    // Inside by the parity of the crossings of a slanted ray.
    bool Holds(D3 p) const
    {
        const D3 direction{0.5773, 0.6123, 0.5401};
        int crossings = 0;
        for (size_t f = 0; f < faces.size(); ++f)
            crossings += RayHit(p, direction, Face(f)) > 0.0 ? 1 : 0;
        return crossings % 2 == 1;
    }
};

struct Nearest {
    double distance = 1e300;
    D3 onA{}, onB{};
};

// Nearest points of the two surfaces (distance 0 where an edge crosses a triangle).
Nearest BruteNearest(const Placed& a, const Placed& b)
{
    Nearest best;
    auto consider = [&best](D3 pa, D3 pb) {
        const D3 d = pb - pa;
        const double distance = std::sqrt(Dot(d, d));
        if (distance < best.distance)
            best = {distance, pa, pb};
    };
    for (size_t i = 0; i < a.faces.size(); ++i) {
        const Tri ta = a.Face(i);
        for (size_t j = 0; j < b.faces.size(); ++j) {
            const Tri tb = b.Face(j);
            // Triangles whose boxes lie further apart than the best so far cannot improve it.
            const Box& ba = a.boxes[i];
            const Box& bb = b.boxes[j];
            const bool far = ba.low.x - bb.high.x > best.distance || bb.low.x - ba.high.x > best.distance
                || ba.low.y - bb.high.y > best.distance || bb.low.y - ba.high.y > best.distance
                || ba.low.z - bb.high.z > best.distance || bb.low.z - ba.high.z > best.distance;
            if (far)
                continue;
            for (int k = 0; k < 3; ++k) {
                consider(ta[k], NearestOnTriangle(ta[k], tb[0], tb[1], tb[2]));
                consider(NearestOnTriangle(tb[k], ta[0], ta[1], ta[2]), tb[k]);
                for (int l = 0; l < 3; ++l) {
                    D3 ca, cb;
                    NearestOnSegments(ta[k], ta[(k + 1) % 3], tb[l], tb[(l + 1) % 3], ca, cb);
                    consider(ca, cb);
                }
                // An edge through the other triangle.
                const D3 edgeA = ta[(k + 1) % 3] - ta[k];
                const double ha = RayHit(ta[k], edgeA, tb);
                if (ha >= 0.0 && ha <= 1.0)
                    consider(ta[k] + edgeA * ha, ta[k] + edgeA * ha);
                const D3 edgeB = tb[(k + 1) % 3] - tb[k];
                const double hb = RayHit(tb[k], edgeB, ta);
                if (hb >= 0.0 && hb <= 1.0)
                    consider(tb[k] + edgeB * hb, tb[k] + edgeB * hb);
            }
        }
    }
    return best;
}

// ---- Meshes ----------------------------------------------------------------------------------

// A solid cylinder layer along −z from z 0, with its cell index.
std::unique_ptr<ImplantLayer> Cylinder(double radius, double height, int sides = 16)
{
    auto layer = std::make_unique<ImplantLayer>();
    layer->SetHeights({height});
    layer->SetRadii({radius, radius});
    layer->SetSides(sides);
    EXPECT_TRUE(layer->Generate());
    layer->BuildCellTree();
    return layer;
}

Math::Matrix Moved(float x, float y, float z, const Math::Matrix& matrix = Math::Matrix())
{
    Math::Matrix moved;
    moved.Translate(x, y, z);
    moved.Multiply(matrix);
    return moved;
}

bool ZonesClear(const ImplantLayer& a, const Math::Matrix& ma, const ImplantLayer& b, const Math::Matrix& mb)
{
    return GeometryJobCheckImplantsSafetyZones::AreZonesClear(a, a.GetBoundingBox(), ma, b, b.GetBoundingBox(), mb);
}

TEST(ImplantSafetyZones, ZonePairsConflictWhenTheyCrossOrNestHoweverCloseOtherwise)
{
    // Zone A: radius 1, 4 long, 16 sides; zone B the same or as given. B is moved by (dx, 0, dz).
    // Touching side by side is left to the random placements below (16 sides step by 22 degrees).
    struct Case {
        const char* what;
        double radiusB, heightB;
        float dx, dz;
        bool clear;
    };
    const Case cases[] = {
        {"apart by a millimetre", 1.0, 4.0, 3.0f, 0.0f, true},
        {"side by side 1e-3 apart", 1.0, 4.0, 2.001f, 0.0f, true},
        {"side by side 1e-5 apart", 1.0, 4.0, 2.00001f, 0.0f, true},
        {"crossing", 1.0, 4.0, 1.5f, 1.0f, false},
        // Caps in one plane: the edges of one end on the other's cap, inside its triangles.
        {"end on end, caps coplanar", 1.0, 4.0, 0.3f, -4.0f, false},
        {"end on end 1e-3 into each other", 1.0, 4.0, 0.3f, -3.999f, false},
        {"end on end 1e-3 apart", 1.0, 4.0, 0.3f, -4.001f, true},
        {"end on end 1e-5 apart", 1.0, 4.0, 0.3f, -4.00001f, true},
        {"small zone wholly inside", 0.2, 1.0, 0.1f, -1.5f, false},
        {"large zone wholly around", 3.0, 9.0, 0.0f, 2.5f, false},
    };
    const auto a = Cylinder(1.0, 4.0);
    Math::Matrix tilt; // the whole pair turned: the test runs in scene space
    tilt.RotateX(23.0f);
    tilt.RotateZ(-41.0f);
    for (const Case& c : cases) {
        const auto b = Cylinder(c.radiusB, c.heightB);
        const Math::Matrix mb = Moved(c.dx, 0.0f, c.dz);
        Math::Matrix tiltedB = tilt;
        tiltedB.Multiply(mb);
        EXPECT_EQ(ZonesClear(*a, Math::Matrix(), *b, mb), c.clear) << c.what;
        EXPECT_EQ(ZonesClear(*b, mb, *a, Math::Matrix()), c.clear) << c.what << " (swapped)";
        EXPECT_EQ(ZonesClear(*a, tilt, *b, tiltedB), c.clear) << c.what << " (turned)";
    }
    ImplantLayer empty;
    EXPECT_TRUE(ZonesClear(*a, Math::Matrix(), empty, Math::Matrix()));
}

using ImplantSafetyZonesScene = SceneFixture;

// A drawn nerve whose mesh is a cylinder of the radius lying along x, 12 long, centred at 0.
Geometry::GeometryObject* AddNerve(Geometry::Geometry& scene, int id, double radius)
{
    const auto tube = Cylinder(radius, 12.0, 20);
    Math::Matrix along;
    along.RotateY(90.0f);
    along.Translate(0.0f, 0.0f, 6.0f);
    Geometry::GeometryObject* nerve = scene.AddGeometryObject(id, L"Nerve");
    nerve->SetUserCreated(true);
    nerve->CreateVertices(static_cast<unsigned>(tube->GetVertexCount()));
    nerve->CreateFaces(static_cast<unsigned>(tube->GetFaceCount()));
    for (int v = 0; v < tube->GetVertexCount(); ++v)
        nerve->GetVertices()[v].position = tube->GetVertices()[v].position.Transform(along);
    std::copy(tube->GetFaces(), tube->GetFaces() + tube->GetFaceCount(), nerve->GetFaces());
    nerve->RecalculateGeometry();
    return nerve;
}

TEST_F(ImplantSafetyZonesScene, RandomZonesAroundNervesAreFlaggedExactlyWhenTheyMeet)
{
    std::vector<Geometry::GeometryObject*> nerves;
    const double nerveRadii[] = {0.6, 1.2, 2.5};
    for (int n = 0; n < 3; ++n) {
        nerves.push_back(AddNerve(*scene, 0x30001 + n, nerveRadii[n]));
        nerves.back()->CalculateBoundBox();
    }
    std::mt19937 random(2028);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int conflicts = 0, clears = 0, touching = 0;
    for (int placement = 0; placement < 250; ++placement) {
        Geometry::GeometryObject* nerve = nerves[static_cast<size_t>(placement % 3)];
        const Placed placedNerve(*nerve, Math::Matrix());
        const double radius = 0.3 + 1.2 * unit(random);
        const auto zone = Cylinder(radius, 2.0 + 3.0 * unit(random));
        Math::Matrix turn;
        turn.RotateX(static_cast<float>(360.0 * unit(random)));
        turn.RotateY(static_cast<float>(360.0 * unit(random)));
        const double angle = 2.0 * 3.141592653589793 * unit(random);
        const double reach = nerveRadii[placement % 3] + 4.0 * unit(random);
        const Math::Matrix start =
            Moved(static_cast<float>(-4.0 + 8.0 * unit(random)), static_cast<float>(reach * std::cos(angle)),
                  static_cast<float>(reach * std::sin(angle)), turn);

        // The placement as drawn, then moved along its nearest approach until the surfaces touch,
        // just cross (5e-4 in) and just keep apart (5e-4 off), and onto the nerve's axis.
        const Nearest first = BruteNearest(Placed(*zone, start), placedNerve);
        std::vector<Math::Matrix> variants{start};
        if (first.distance > 1e-6) {
            const D3 toward = (first.onB - first.onA) * (1.0 / first.distance);
            for (double step : {first.distance, first.distance + 5e-4, first.distance - 5e-4}) {
                const D3 shift = toward * step;
                variants.push_back(Moved(static_cast<float>(shift.x), static_cast<float>(shift.y),
                                         static_cast<float>(shift.z), start));
            }
        }
        variants.push_back(Moved(0.0f, static_cast<float>(-start.m[13]), static_cast<float>(-start.m[14]), start));

        for (size_t v = 0; v < variants.size(); ++v) {
            const Placed placedZone(*zone, variants[v]);
            const double distance = BruteNearest(placedZone, placedNerve).distance;
            const bool nested = placedNerve.Holds(placedZone.vertices[0]) || placedZone.Holds(placedNerve.vertices[0]);
            const bool clear = GeometryJobCheckImplantsSafetyZones::IsObjectClearOfZone(
                *nerve, nerve->GetBoundBox(), Math::Matrix(), *zone, zone->GetBoundingBox(), variants[v]);
            // Surfaces that only touch (variant 1) may go either way: no distance decides.
            const bool meets = distance <= Tolerance || nested;
            const bool onlyTouching = v == 1 && !nested;
            if (meets && !onlyTouching) {
                ASSERT_FALSE(clear) << "missed: placement " << placement << " variant " << v << " distance "
                                    << distance << (nested ? " nested" : "");
            } else if (!onlyTouching && distance > 2.0 * Tolerance) {
                ASSERT_TRUE(clear) << "false alarm: placement " << placement << " variant " << v << " distance "
                                   << distance;
            }
            conflicts += meets ? 1 : 0;
            clears += meets ? 0 : 1;
            touching += distance < 1e-5 ? 1 : 0;
        }
    }
    // The placements reach every kind of case.
    EXPECT_GT(conflicts, 80);
    EXPECT_GT(clears, 60);
    EXPECT_GT(touching, 40);
}

// A library entry with a 10 mm body of radius 2.
std::unique_ptr<Implants::ImplantSettings> TenMillimetreEntry()
{
    auto entry = std::make_unique<Implants::ImplantSettings>();
    entry->GetLayer(0)->SetHeights({10.0});
    entry->GetLayer(0)->SetRadii({2.0, 2.0});
    return entry;
}

TEST_F(ImplantSafetyZonesScene, FullAndSingleChecksNameTheImplantsInConflict)
{
    const auto entry = TenMillimetreEntry();
    // A and B overlap; C overlaps both but is hidden; D stands far away. The nerve runs through B
    // alone.
    const float xs[] = {0.0f, 3.0f, 1.5f, 60.0f};
    const wchar_t* names[] = {L"A", L"B", L"C", L"D"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(scene->CreateImplant(entry.get(), Moved(xs[i], 40.0f, 0.0f)));
        scene->GetImplants().back()->SetName(names[i]);
    }
    scene->GetImplants()[0]->GetImplantParameters().toothNumber = 36;
    scene->GetImplants()[2]->GetParameters()->visible = false;
    // The zones reach less than 3.8 around the axes.
    ASSERT_LT(scene->GetImplants()[0]->GetDefinition()->GetLayer(6)->GetMaxRadius(), 3.8);
    Geometry::GeometryObject* nerve = AddNerve(*scene, 0x30001, 0.5);
    Math::Matrix alongY;
    alongY.RotateZ(90.0f);
    Math::Matrix throughB = scene->GetParameters().sceneMatrix;
    throughB.Invert();
    throughB.Multiply(Moved(5.5f, 40.0f, -5.0f, alongY));
    nerve->GetParameters()->objectMatrix = throughB;
    nerve->SetVisible(false, nullptr); // a hidden nerve still counts

    GeometryJobCheckImplantsSafetyZones full(scene.get());
    full.Run(nullptr, L"");
    using Pair = std::pair<std::wstring, std::wstring>;
    const std::vector<Pair> expected{{L"Nerve", L"B (2)"}, {L"A (1), tooth: 36", L"B (2)"}};
    EXPECT_EQ(full.conflictPairs, expected);

    struct Single {
        unsigned index;
        std::vector<int> conflicting;
    };
    const Single singles[] = {{0, {1}}, {1, {0}}, {2, {}}, {3, {}}, {4, {}}};
    for (const Single& s : singles) {
        GeometryJobCheckImplantsSafetyZones one(scene.get());
        one.checkAll = false;
        one.implantIndex = s.index;
        one.Run(nullptr, L"");
        EXPECT_EQ(one.conflictingImplants, s.conflicting) << "implant " << s.index;
        EXPECT_TRUE(one.conflictPairs.empty());
    }
}

// The zone of a 10 mm body of radius r is a stack of frusta over regular n-gons with a corner on
// +x, its widest ring R within the 0.05 mm ring merging of r + S (S the safety-zone size). Two
// such parallel zones at
// the same height, the second displaced by t, meet exactly when t lies in the zone's n-gon
// scaled by 2 (their difference body): |t| ≤ 2 R cos(π/n) / cos(φ), φ the angle of t from the
// middle of its n-gon side.
double MeetingDistance(double circumradius, int sides, double angle)
{
    const double step = 2.0 * M_PI / sides;
    const double phi = std::fmod(std::fmod(angle, step) + step, step) - step / 2.0;
    return 2.0 * circumradius * std::cos(M_PI / sides) / std::cos(phi);
}

TEST_F(ImplantSafetyZonesScene, ConflictMarksOfBothImplantsFollowEveryEditRemovalAndUndo)
{
    const auto entry = TenMillimetreEntry();
    const double size = ApplicationSettings::Settings::Instance().GetSafetyZoneSize();
    double circumradius = 0.0;
    History::HistoryManager* history = History::HistoryManager::GetInstance();

    // Where each implant stands (x, y; all at z 0), kept by the test alongside the scene.
    std::map<const Implants::Implant*, std::pair<double, double>> where;
    const auto objectMatrix = [&](double x, double y) {
        Math::Matrix m = scene->GetParameters().sceneMatrix;
        m.Invert();
        m.Multiply(Moved(static_cast<float>(x), static_cast<float>(y), 0.0f));
        return m;
    };
    int sides = 0;
    const auto expectMarksAsThePrisms = [&](const char* step) {
        SCOPED_TRACE(step);
        const std::vector<Implants::Implant*>& implants = scene->GetImplants();
        for (Implants::Implant* a : implants) {
            std::set<const Implants::Implant*> expected;
            for (Implants::Implant* b : implants) {
                if (a == b)
                    continue;
                const double dx = where.at(b).first - where.at(a).first;
                const double dy = where.at(b).second - where.at(a).second;
                if (std::hypot(dx, dy) <= MeetingDistance(circumradius, sides, std::atan2(dy, dx)))
                    expected.insert(b);
            }
            const std::vector<const Implants::Implant*>& marks = a->GetSafetyZoneConflicts();
            EXPECT_EQ(std::set<const Implants::Implant*>(marks.begin(), marks.end()), expected)
                << "implant " << (std::find(implants.begin(), implants.end(), a) - implants.begin());
            EXPECT_EQ(marks.size(), expected.size()) << "a partner marked twice";
            EXPECT_EQ(scene->IsInObjectPairs(a), !expected.empty());
        }
    };
    const auto create = [&](double x, double y) {
        EXPECT_TRUE(scene->CreateImplant(entry.get(), Moved(static_cast<float>(x), static_cast<float>(y), 0.0f)));
        where[scene->GetImplants().back()] = {x, y};
        return scene->GetImplants().back();
    };

    Implants::Implant* a = create(0.0, 40.0);
    const ImplantLayer* zone = a->GetDefinition()->GetLayer(6);
    sides = zone->GetSides();
    circumradius = zone->GetMaxRadius();
    ASSERT_NEAR(circumradius, 2.0 + size, 0.05);

    // Distances just inside and just outside the limit, towards a corner and towards a side.
    struct Case {
        double angle; // degrees from +x
        double offset; // from the meeting distance
    };
    const double halfSide = 180.0 / sides;
    const Case cases[] = {{0.0, -0.01}, {0.0, 0.01}, {halfSide, -0.01}, {halfSide, 0.01},
                          {90.0 + halfSide / 2, -0.01}, {90.0 + halfSide / 2, 0.01}};
    for (const Case& near : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << near.angle << " offset " << near.offset);
        history->ClearHistory();
        while (scene->GetImplants().size() > 1)
            scene->RemoveImplant(scene->GetImplants().back());
        history->ClearHistory();
        const double angle = near.angle * M_PI / 180.0;
        const double d = MeetingDistance(circumradius, sides, angle) + near.offset;
        Implants::Implant* b = create(d * std::cos(angle), 40.0 + d * std::sin(angle));
        expectMarksAsThePrisms("created");
        // A third implant just inside A's zone on the other side.
        Implants::Implant* c = create(-MeetingDistance(circumradius, sides, M_PI) + 0.01, 40.0);
        expectMarksAsThePrisms("third created");

        // B moved to the other side of the limit and back by undo.
        const double moved = MeetingDistance(circumradius, sides, angle) - near.offset;
        b->SetMatrix(objectMatrix(moved * std::cos(angle), 40.0 + moved * std::sin(angle)), true);
        const auto before = where[b];
        where[b] = {moved * std::cos(angle), 40.0 + moved * std::sin(angle)};
        expectMarksAsThePrisms("moved");
        history->Undo();
        where[b] = before;
        expectMarksAsThePrisms("move undone");
        history->Redo();
        where[b] = {moved * std::cos(angle), 40.0 + moved * std::sin(angle)};
        expectMarksAsThePrisms("move redone");

        // A, the partner of both, removed; undo brings it and its pairs back.
        scene->RemoveImplant(a);
        expectMarksAsThePrisms("A removed");
        EXPECT_TRUE(a->GetSafetyZoneConflicts().empty());
        history->Undo();
        expectMarksAsThePrisms("removal undone");
        history->Redo();
        expectMarksAsThePrisms("removal redone");
        history->Undo();

        // The creation of C undone and redone.
        history->Undo(); // the move
        where[b] = before;
        history->Undo(); // C's creation
        expectMarksAsThePrisms("creation of C undone");
        EXPECT_TRUE(c->GetSafetyZoneConflicts().empty());
        history->Redo();
        expectMarksAsThePrisms("creation of C redone");
    }
}

TEST_F(ImplantSafetyZonesScene, TheIndexFormChecksTheImplantAtTheIndexOnly)
{
    const auto entry = TenMillimetreEntry();
    ASSERT_TRUE(scene->CreateImplant(entry.get(), Moved(0.0f, 40.0f, 0.0f)));
    ASSERT_TRUE(scene->CreateImplant(entry.get(), Moved(3.0f, 40.0f, 0.0f)));
    Implants::Implant* a = scene->GetImplants()[0];
    Implants::Implant* b = scene->GetImplants()[1];
    ASSERT_EQ(a->GetSafetyZoneConflicts(), std::vector<const Implants::Implant*>{b});
    // B carried 30 mm away without a check: the marks still tell of the old place.
    Math::Matrix far = scene->GetParameters().sceneMatrix;
    far.Invert();
    far.Multiply(Moved(33.0f, 40.0f, 0.0f));
    b->GetImplantParameters().objectMatrix = far;
    for (const int index : {2, -1, 100}) {
        SCOPED_TRACE(index);
        scene->UpdateImplantSafetyZoneConflicts(index);
        EXPECT_TRUE(a->HasSafetyZoneConflict()) << "no implant at the index: nothing checked";
        EXPECT_TRUE(b->HasSafetyZoneConflict());
    }
    scene->UpdateImplantSafetyZoneConflicts(1);
    EXPECT_FALSE(a->HasSafetyZoneConflict());
    EXPECT_FALSE(b->HasSafetyZoneConflict());
    EXPECT_FALSE(scene->IsInObjectPairs(a));
}

} // namespace
} // namespace Tovo::Test
