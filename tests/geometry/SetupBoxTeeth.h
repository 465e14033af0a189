#pragma once
// Box teeth of the set-up's tests: an upper tooth's mesh as a box, its bracket tooth with the
// contact points in the middle of its sides across x, the upper arch curve on which the copy
// from the arch lays out teeth 11 to 14 of that width side by side, and the gap between two
// such boxes.

#include "tests/geometry/BooleanShapes.h"

#include "tovo/arches/ArchCurve.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/measurements/Measurement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Tovo::Test {

/// Tooth index's mesh (id) as a box width along x, 6 deep and 10 high around the origin, contact
/// point 0 on its -x side and 1 on its +x side; with a tooth contour unless told otherwise.
inline Geometry::GeometryObject* AddBoxTooth(Geometry::Geometry& scene, int index, int id, float width,
                                             bool contour = true)
{
    Geometry::GeometryObject* mesh = scene.AddGeometryObject(id, L"Tooth");
    EXPECT_TRUE(MakeBox(*mesh, Math::Point(-width / 2, -3, -5), Math::Point(width / 2, 3, 5)));
    auto* tooth = new Brackets::BracketTooth(&scene, index);
    const Math::Point points[4] = {Math::Point(-width / 2, 0, 0), Math::Point(width / 2, 0, 0), Math::Point(0, 3, 0),
                                   Math::Point(0, -3, 0)};
    for (int i = 0; i < 4; ++i) {
        tooth->SetMeasurementPoint(i, Math::GeometryObjectPoint(points[i], id), true);
        tooth->SetReferencePoint(i, Math::GeometryObjectPoint(points[i], id));
    }
    tooth->SetAxisPoint(0, Math::GeometryObjectPoint(Math::Point(0.0f, 0.0f, 4.0f), id));
    tooth->SetAxisPoint(1, Math::GeometryObjectPoint(Math::Point(0.0f, 0.0f, -10.0f), id));
    tooth->SetAxisComputed(true);
    scene.GetBracketTeeth()[index] = tooth;
    if (contour)
        scene.GetToothContours()[index] = new Contours::ToothContour(&scene);
    scene.OrderObjects();
    return mesh;
}

/// A round upper arch curve, teeth 11 to 14 measured width wide on the upper model (id).
inline void MeasureUpperTeethOnCurve(Geometry::Geometry& scene, float width, int modelId)
{
    scene.GetUpperArchCurve()->GetPoints() = {Math::Point(-25, -5, 0), Math::Point(-18, 18, 0), Math::Point(0, 28, 0),
                                              Math::Point(18, 18, 0), Math::Point(25, -5, 0)};
    for (int index = 0; index < 4; ++index) {
        Measurements::Measurement* measurement = scene.GetToothMeasurement(index);
        measurement->SetPoint(0, Math::GeometryObjectPoint(Math::Point(0, 0, 0), modelId, 0));
        measurement->SetPoint(1, Math::GeometryObjectPoint(Math::Point(width, 0, 0), modelId, 0));
    }
}

// The smallest distance between two boxes of the given half sizes around their frames' origins
// (rigid frames): points every 0.05 mm over the faces of each, each point's distance to the
// other box taken in that box's frame by clamping to its extents. It can only exceed the true
// distance, by at most 0.04.
inline double BoxGap(const Math::Matrix& a, const Math::Matrix& b, const Math::Point& half)
{
    double best = 1e9;
    const auto towards = [&](const Math::Matrix& from, Math::Matrix to) {
        ASSERT_TRUE(to.Invert());
        const double h[3] = {half.x, half.y, half.z};
        for (int axis = 0; axis < 3; ++axis) {
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            const int nu = static_cast<int>(std::ceil(2 * h[u] / 0.05));
            const int nv = static_cast<int>(std::ceil(2 * h[v] / 0.05));
            for (const double side : {-h[axis], h[axis]})
                for (int i = 0; i <= nu; ++i)
                    for (int j = 0; j <= nv; ++j) {
                        double c[3];
                        c[axis] = side;
                        c[u] = -h[u] + 2 * h[u] * i / nu;
                        c[v] = -h[v] + 2 * h[v] * j / nv;
                        const Math::Point world = Math::Point(static_cast<float>(c[0]), static_cast<float>(c[1]),
                                                              static_cast<float>(c[2]))
                                                      .Transform(from);
                        const Math::Point local = world.Transform(to);
                        const double q[3] = {local.x, local.y, local.z};
                        double squared = 0.0;
                        for (int k = 0; k < 3; ++k) {
                            const double out = std::max(0.0, std::abs(q[k]) - h[k]);
                            squared += out * out;
                        }
                        best = std::min(best, squared);
                    }
        }
    };
    towards(a, b);
    towards(b, a);
    return std::sqrt(best);
}

} // namespace Tovo::Test
