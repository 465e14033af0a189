#include "tovo/geometry/ArticulatorTransform.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/zebris/Zebris.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tovo::Geometry::ArticulatorTransform;
using Tovo::Geometry::GeometryParameters;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

bool IsIdentity(const Matrix& m)
{
    const Matrix identity;
    for (int k = 0; k < 16; ++k) {
        if (std::fabs(m.m[k] - identity.m[k]) > 1e-6)
            return false;
    }
    return true;
}

TEST(ArticulatorTransform, DefaultValuesGiveIdentity)
{
    const GeometryParameters p;
    EXPECT_TRUE(IsIdentity(ArticulatorTransform::ComputeArticulatorMatrix(p, nullptr)));
    const ArticulatorTransform withoutScene(nullptr, ArticulatorTransform::ArticulatorFlag);
    EXPECT_TRUE(IsIdentity(withoutScene.GetObjectMatrix(nullptr)));
}

TEST(ArticulatorTransform, MotionsKeepTheirFixedPoints)
{
    struct Case {
        const char* label;
        void (*set)(GeometryParameters&);
        bool rightFixed;
        bool leftFixed;
    } cases[] = {
        {"hinge keeps both condyles", [](GeometryParameters& p) { p.articulatorRotationAngle = 12.0f; }, true, true},
        {"mode 1 swing keeps left condyle",
         [](GeometryParameters& p) {
             p.articulatorRotationMode = 1;
             p.leftCondyleRotationAngle = 8.0f;
         },
         false, true},
        {"mode 2 swing keeps right condyle",
         [](GeometryParameters& p) {
             p.articulatorRotationMode = 2;
             p.rightCondyleRotationAngle = 8.0f;
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GeometryParameters p;
        c.set(p);
        const Matrix m = ArticulatorTransform::ComputeArticulatorMatrix(p, nullptr);
        EXPECT_FALSE(IsIdentity(m));
        EXPECT_EQ(p.rightCondylePoint.Transform(m).Distance(p.rightCondylePoint) < 1e-3f, c.rightFixed);
        EXPECT_EQ(p.leftCondylePoint.Transform(m).Distance(p.leftCondylePoint) < 1e-3f, c.leftFixed);
        // A rigid motion: the distance between incisal point and a condyle is kept.
        EXPECT_NEAR(p.incisalPoint.Transform(m).Distance(p.leftCondylePoint.Transform(m)),
                    p.incisalPoint.Distance(p.leftCondylePoint), 1e-3f);
    }
}

TEST(ArticulatorTransform, HingeOpensIncisalPointDownward)
{
    GeometryParameters p;
    p.sceneMatrix.SetIdentity();
    p.articulatorRotationAngle = 10.0f;
    const Matrix m = ArticulatorTransform::ComputeArticulatorMatrix(p, nullptr);
    // The hinge axis is x through the condyles (y 25, z 36); the incisal point turns on a
    // circle about it in the yz plane.
    const Point moved = p.incisalPoint.Transform(m);
    EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
    const float radius = std::hypot(p.incisalPoint.y - 25.0f, p.incisalPoint.z - 36.0f);
    EXPECT_NEAR(std::hypot(moved.y - 25.0f, moved.z - 36.0f), radius, 1e-3f);
    EXPECT_GT(moved.Distance(p.incisalPoint), 1.0f);
}

TEST(ArticulatorTransform, ProtrusionTranslatesAlongTiltedPlaneNormal)
{
    GeometryParameters p;
    p.sceneMatrix.SetIdentity();
    p.bothCondylesProtrusion = 3.0f;
    p.leftCondyleEminenceAngle = p.rightCondyleEminenceAngle = 0.0f;
    const Matrix m = ArticulatorTransform::ComputeArticulatorMatrix(p, nullptr);
    // Without eminence the motion is 3 mm along the front-back normal of the condylar plane (y).
    const Point shift = Point(0, 0, 0).Transform(m);
    EXPECT_NEAR(std::fabs(shift.y), 3.0f, 1e-4f);
    EXPECT_NEAR(shift.x, 0.0f, 1e-4f);
    EXPECT_NEAR(shift.z, 0.0f, 1e-4f);
    p.leftCondyleEminenceAngle = p.rightCondyleEminenceAngle = 40.0f;
    const Point tilted = Point(0, 0, 0).Transform(ArticulatorTransform::ComputeArticulatorMatrix(p, nullptr));
    EXPECT_NEAR(Point(0, 0, 0).Distance(tilted), 3.0f, 1e-4f);
    EXPECT_GT(std::fabs(tilted.z), 1.0f);
}

TEST(ArticulatorTransform, RecordedFrameMovesTheJawRigidly)
{
    GeometryParameters p;
    p.sceneMatrix.SetIdentity();
    const Point frame[3] = {Point(-45, 2, 0), Point(45, 2, 0), Point(0, 52, -3)};
    const Matrix m = ArticulatorTransform::ComputeArticulatorMatrix(p, frame);
    EXPECT_FALSE(IsIdentity(m));
    EXPECT_NEAR(p.incisalPoint.Transform(m).Distance(p.rightCondylePoint.Transform(m)),
                p.incisalPoint.Distance(p.rightCondylePoint), 1e-3f);
}

// Plain double vectors for the reference, apart from the code's matrices.
struct V3 {
    double x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(double f, V3 a) { return {f * a.x, f * a.y, f * a.z}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// Rodrigues: v turned by degrees about the unit axis k.
V3 Turn(V3 v, V3 k, double degrees)
{
    const double r = degrees * M_PI / 180.0;
    return std::cos(r) * v + std::sin(r) * Cross(k, v) + (Dot(k, v) * (1.0 - std::cos(r))) * k;
}
Point ToPoint(V3 v) { return Point(float(v.x), float(v.y), float(v.z)); }
V3 ToV3(const Point& p) { return {p.x, p.y, p.z}; }

TEST(ArticulatorTransform, RecordedFrameActsInTheArticulatorSpaceOfTheScenePoints)
{
    // The scene's jaw, turned away from the scene's axes: the condyles' midpoint c, the hinge
    // direction X towards the left condyle, the incisal direction Y at right angles to it, and
    // Z = X x Y written out.
    const double phi = 20.0 * M_PI / 180.0, psi = -35.0 * M_PI / 180.0;
    const V3 c{3.0, 20.0, 30.0};
    const V3 axisX{std::cos(phi), std::sin(phi), 0.0};
    const V3 axisY{-std::sin(phi) * std::cos(psi), std::cos(phi) * std::cos(psi), std::sin(psi)};
    const V3 axisZ{std::sin(phi) * std::sin(psi), -std::cos(phi) * std::sin(psi), std::cos(psi)};
    GeometryParameters p;
    p.sceneMatrix.SetIdentity();
    p.rightCondylePoint = ToPoint(c - 44.0 * axisX);
    p.leftCondylePoint = ToPoint(c + 44.0 * axisX);
    p.incisalPoint = ToPoint(c + 48.0 * axisY);
    const V3 jawPoints[] = {ToV3(p.rightCondylePoint), ToV3(p.leftCondylePoint), ToV3(p.incisalPoint),
                            c + 30.0 * axisY - 12.0 * axisZ + 9.0 * axisX};

    // Recorded markers in the articulator space (origin the condyles' midpoint, right condyle on
    // -x, incisal point on +y), moved from those axes by a turn about an axis k and a shift t.
    // The frame's matrix maps the space onto the markers' own axes, the turn back and the shift
    // back, and the scene applies that to its jaw in the scene's articulator frame.
    struct Case {
        const char* label;
        V3 k;
        double degrees;
        V3 shift;
        float hinge;
    } cases[] = {
        {"at the space's axes", {1, 0, 0}, 0.0, {0, 0, 0}, 0.0f},
        {"at the space's axes after the hinge value", {1, 0, 0}, 0.0, {0, 0, 0}, 12.0f},
        {"turned about the hinge axis", {1, 0, 0}, 15.0, {0, 0, 0}, 0.0f},
        {"swung about the up axis", {0, 0, 1}, -6.0, {0, 0, 0}, 0.0f},
        {"shifted", {1, 0, 0}, 0.0, {0.5, 2.5, -1.0}, 0.0f},
        {"turned and shifted after the hinge value", {0, 0.6, 0.8}, 9.0, {1.0, -2.0, 0.5}, 12.0f},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.label);
        p.articulatorRotationAngle = cs.hinge;
        const Matrix values = ArticulatorTransform::ComputeArticulatorMatrix(p, nullptr);
        const Point markers[3] = {ToPoint(cs.shift + Turn({-50, 0, 0}, cs.k, cs.degrees)),
                                  ToPoint(cs.shift + Turn({50, 0, 0}, cs.k, cs.degrees)),
                                  ToPoint(cs.shift + Turn({0, 95, 0}, cs.k, cs.degrees))};
        const Matrix m = ArticulatorTransform::ComputeArticulatorMatrix(p, markers);
        for (const V3& jaw : jawPoints) {
            const V3 d = jaw - c;
            const V3 local = V3{Dot(d, axisX), Dot(d, axisY), Dot(d, axisZ)} - cs.shift;
            const V3 q = Turn(local, cs.k, -cs.degrees);
            const Point want = ToPoint(c + q.x * axisX + q.y * axisY + q.z * axisZ).Transform(values);
            const Point got = ToPoint(jaw).Transform(m);
            EXPECT_NEAR(got.x, want.x, 2e-3f);
            EXPECT_NEAR(got.y, want.y, 2e-3f);
            EXPECT_NEAR(got.z, want.z, 2e-3f);
        }
    }
}

TEST(ArticulatorTransform, TheSceneAppliesTheCurrentJawMotionFrame)
{
    Tovo::Geometry::Geometry scene;
    GeometryParameters& p = scene.GetParameters();
    p.sceneMatrix.SetIdentity();
    Tovo::Geometry::GeometryObject jaw(&scene, false);
    jaw.GetParameters()->movesWithArticulator = true;

    // One examine record of two frames in the recorder's articulator space: the jaw at rest,
    // then moved forward and opened a little (markers 0 and 1 right and left condyle, marker 7
    // the incisal point).
    auto* recording = new Tovo::Zebris::Zebris();
    Tovo::Zebris::ZebrisFrame rest, moved;
    rest.points[0] = Point(-45, 0, 0);
    rest.points[1] = Point(45, 0, 0);
    rest.points[7] = Point(0, 50, 0);
    moved.points[0] = Point(-45, 2, 0);
    moved.points[1] = Point(45, 2, 0);
    moved.points[7] = Point(0, 52, -3);
    recording->GetRecordings().push_back({rest, moved});
    scene.SetZebris(recording);

    // The frame named by the recording and frame indices moves the jaw; indices that name no
    // frame leave the articulator values alone.
    const Point frames[2][3] = {{rest.points[0], rest.points[1], rest.points[7]},
                                {moved.points[0], moved.points[1], moved.points[7]}};
    const Matrix withoutFrame = ArticulatorTransform::ComputeArticulatorMatrix(p, nullptr);
    struct Case {
        int record, frame;
    } cases[] = {{0, 1}, {0, 0}, {0, 2}, {0, -1}, {1, 0}, {-1, 1}};
    for (const Case& c : cases) {
        p.jawMotionRecordingIndex = c.record;
        p.jawMotionFrameIndex = c.frame;
        const Matrix m = ArticulatorTransform(&scene, ArticulatorTransform::ArticulatorFlag).GetArticulatorMatrix(&jaw);
        const bool named = c.record == 0 && (c.frame == 0 || c.frame == 1);
        const Matrix want = named ? ArticulatorTransform::ComputeArticulatorMatrix(p, frames[c.frame]) : withoutFrame;
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(m.m[k], want.m[k], 1e-5) << c.record << " " << c.frame << " " << k;
    }
    // The rest frame leaves the articulator values alone; the moved frame does not.
    const Matrix atRest = ArticulatorTransform::ComputeArticulatorMatrix(p, frames[0]);
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(atRest.m[k], withoutFrame.m[k], 1e-5) << k;
    const Matrix moving = ArticulatorTransform::ComputeArticulatorMatrix(p, frames[1]);
    double difference = 0.0;
    for (int k = 0; k < 16; ++k)
        difference += std::fabs(moving.m[k] - withoutFrame.m[k]);
    EXPECT_GT(difference, 0.1);
    scene.SetZebris(nullptr);
    delete recording;
}

TEST(ArticulatorTransform, RegistrationRangesById)
{
    const int mandiblePoint = 0x10005;
    const int maxillaPoint = 0x0005;
    const int otherPoint = 0x20010;
    struct Case {
        const char* label;
        unsigned id;
        bool comparison;
        bool separately;
        const int* first;
        bool applies;
    } cases[] = {
        {"comparison first study", 0x20001, true, false, nullptr, true},
        {"comparison beyond first study", 0x20201, true, false, nullptr, false},
        {"comparison base model", 0x100, true, false, nullptr, false},
        {"default maxilla", 0x100, false, false, nullptr, true},
        {"default top of mandible range", 0x1FF00, false, false, nullptr, true},
        {"default beyond", 0x1FF01, false, false, nullptr, false},
        {"separately mandible", 0x10100, false, true, &mandiblePoint, true},
        {"separately mandible skips maxilla", 0x100, false, true, &mandiblePoint, false},
        {"separately maxilla", 0xFF00, false, true, &maxillaPoint, true},
        {"separately maxilla skips mandible", 0x10000, false, true, &maxillaPoint, false},
        {"separately single id", 0x20010, false, true, &otherPoint, true},
        {"separately other id", 0x20011, false, true, &otherPoint, false},
        {"separately without points", 0x100, false, true, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ArticulatorTransform::RegistrationAppliesToId(c.id, c.comparison, c.separately, c.first), c.applies);
    }
}

} // namespace
