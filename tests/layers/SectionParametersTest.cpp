// Section geometry: matrices, view mapping, wheel steps and fitting.

#include "tovo/layers/SectionParameters.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using Tovo::Layers::SectionParameters;
using Tovo::Math::Point;
using Tovo::Math::Vector;
using Tovo::Test::ExpectPointNear;

TEST(SectionParameters, AxialViewWithZeroAnglesIsIdentity)
{
    SectionParameters s;
    Vector a(1, 0, 0), b(0, 1, 0);
    const Tovo::Math::Matrix m = s.ComputeMatrix(a, b);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.m[i], (i % 5 == 0) ? 1.0 : 0.0, 1e-9) << i;
    ExpectPointNear(a, Point(1, 0, 0));
    ExpectPointNear(b, Point(0, 1, 0));
    s.m_Center = Point(10, 20, 30);
    ExpectPointNear(s.CenterToView(Vector(1, 0, 0), Vector(0, 1, 0), 0.5f), Point(20, 40, 0));
}

TEST(SectionParameters, SettersClampAndReset)
{
    SectionParameters s;
    s.SetThickness(Vector(-3, 7, 25));
    ExpectPointNear(s.m_Thickness, Point(0, 7, 20));
    s.SetAngles(Vector(10, 20, 30));
    ExpectPointNear(s.m_Angles, Point(10, 20, 30));
    s.Reset();
    ExpectPointNear(s.m_Angles, Point());
    ExpectPointNear(s.m_ViewAngles, Point());
    ExpectPointNear(s.m_Thickness, Point());
}

// The slice views of the DICOM layout (normals against the axes they look along): a section
// turned about one axis leaves the picture of the view along that axis upright, and the other
// two views show their planes turned about it, against the rotation written out with cos and sin.
TEST(SectionParameters, ATurnAboutAnAxisKeepsTheViewAlongItUprightAndTurnsTheOthers)
{
    const struct {
        const char* name;
        Vector a, b;
    } views[] = {{"axial", Vector(-1, 0, 0), Vector(0, 1, 0)},
                 {"coronal", Vector(-1, 0, 0), Vector(0, 0, -1)},
                 {"sagittal", Vector(0, 1, 0), Vector(0, 0, -1)}};
    const float degrees = 30.0f;
    const float c = std::cos(degrees * 3.14159265f / 180.0f), s = std::sin(degrees * 3.14159265f / 180.0f);
    // Right-handed turns about x, y and z.
    const auto turned = [&](int axis, const Vector& p) {
        if (axis == 0)
            return Vector(p.x, c * p.y - s * p.z, s * p.y + c * p.z);
        if (axis == 1)
            return Vector(c * p.x + s * p.z, p.y, -s * p.x + c * p.z);
        return Vector(c * p.x - s * p.y, s * p.x + c * p.y, p.z);
    };
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE("turn about axis " + std::to_string(axis));
        SectionParameters section;
        section.SetAngles(Vector(axis == 0 ? degrees : 0.0f, axis == 1 ? degrees : 0.0f, axis == 2 ? degrees : 0.0f));
        for (const auto& view : views) {
            SCOPED_TRACE(view.name);
            Vector u = view.a, v = view.b;
            section.ComputeMatrix(u, v);
            const Vector normal = view.a.Cross(view.b);
            const bool alongTheAxis = std::fabs((axis == 0 ? normal.x : axis == 1 ? normal.y : normal.z)) > 0.5f;
            if (alongTheAxis) {
                ExpectPointNear(u, view.a, 1e-4f);
                ExpectPointNear(v, view.b, 1e-4f);
            } else {
                const Vector plane = Tovo::Math::Normalized(u.Cross(v));
                ExpectPointNear(plane, turned(axis, normal), 1e-4f);
            }
        }
    }
}

TEST(SectionParameters, WheelStepsMoveOneVoxelAlongTheViewNormal)
{
    const struct { Vector a, b; Point move; } cases[] = {
        {Vector(1, 0, 0), Vector(0, 1, 0), Point(0, 0, -1.2f)},  // axial: z
        {Vector(1, 0, 0), Vector(0, 0, 1), Point(0, 0.9f, 0)},   // coronal: y
        {Vector(0, 1, 0), Vector(0, 0, 1), Point(-0.6f, 0, 0)},  // sagittal: x
    };
    for (const auto& t : cases) {
        SectionParameters s;
        s.MoveAlongNormal(t.a, t.b, 3, 99.0f, 0.2f, 0.3f, 0.4f);
        ExpectPointNear(s.m_Center, t.move);
    }
}

TEST(SectionParameters, ExtentFitsTheVolumeBox)
{
    SectionParameters s;
    EXPECT_FLOAT_EQ(s.GetExtent(400, 300, Vector(1, 0, 0), Vector(0, 1, 0), Vector(200, 150, 80)), 0.5f);
    EXPECT_FLOAT_EQ(s.GetExtent(100, 300, Vector(1, 0, 0), Vector(0, 0, 1), Vector(200, 150, 80)), 2.0f);
}

TEST(SectionParameters, ViewPositionRoundTripsUnderRotation)
{
    SectionParameters s;
    s.SetAngles(Vector(15, -25, 40));
    s.m_Center = Point(3, -4, 5);
    const Vector axes[][2] = {{Vector(1, 0, 0), Vector(0, 1, 0)}, {Vector(1, 0, 0), Vector(0, 0, 1)},
                              {Vector(0, 1, 0), Vector(0, 0, 1)}};
    for (const auto& ax : axes) {
        s.SetCenterFromView(ax[0], ax[1], 17, -9, 0.25f);
        ExpectPointNear(s.CenterToView(ax[0], ax[1], 0.25f), Point(17, -9, 0), 1e-2f);
    }
}

TEST(SectionParameters, ViewFrameIsOrthonormalWithSlabAlongTheNormal)
{
    SectionParameters s;
    s.SetAngles(Vector(0, 0, 30));
    s.SetThickness(Vector(0, 0, 4));
    s.m_Center = Point(1, 2, 3);
    Point offset;
    Vector frame[4];
    s.GetViewFrame(offset, Vector(1, 0, 0), Vector(0, 1, 0), frame);
    EXPECT_NEAR(frame[0].Dot(frame[1]), 0, 1e-5);
    EXPECT_NEAR(frame[3].Length(), 1, 1e-5);
    EXPECT_NEAR(frame[2].Length(), 4, 1e-4);
    EXPECT_NEAR(frame[2].Dot(frame[3]), 4, 1e-4);
    // A turn about z keeps the axial normal, so the offset is the centre's z.
    ExpectPointNear(offset, Point(0, 0, 3));
}

TEST(SectionParameters, RotateInViewKeepsTheTurningViewUpright)
{
    SectionParameters s;
    const Vector a(1, 0, 0), b(0, 1, 0);
    s.RotateInView(a, b, Vector(0, 0, 30));
    EXPECT_NEAR(s.m_ViewAngles.z, 30, 1e-4);
    // The view that turned the section subtracts its own turn: its axes are unchanged.
    Vector u = a, v = b;
    s.ComputeMatrix(u, v);
    ExpectPointNear(u, Point(1, 0, 0), 1e-3f);
    ExpectPointNear(v, Point(0, 1, 0), 1e-3f);
    // Another view sees the plane turned.
    Vector cu(1, 0, 0), cv(0, 0, 1);
    s.ComputeMatrix(cu, cv);
    EXPECT_GT(std::fabs(cu.y), 0.1f);
}
