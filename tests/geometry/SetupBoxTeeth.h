#pragma once
// Box teeth of the set-up's tests: an upper tooth's mesh as a box, its bracket tooth with the
// contact points in the middle of its sides across x, and the upper arch curve on which the copy
// from the arch lays out teeth 11 to 14 of that width side by side.

#include "tests/geometry/BooleanShapes.h"

#include "tovo/arches/ArchCurve.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/measurements/Measurement.h"

#include <gtest/gtest.h>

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

} // namespace Tovo::Test
