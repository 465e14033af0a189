// Values of the measurement kinds against an independent numpy computation on the same points,
// meshes and matrices (tests/measurements/measurement_values.py), segment areas against analytic
// areas, and the texts shown for them.

#include "tests/geometry/BooleanShapes.h"
#include "tests/geometry/SceneFixture.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/Grid.h"
#include "tests/support/TestSupport.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/AngleMeasurement.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/OverbiteMeasurement.h"
#include "tovo/measurements/OverjetMeasurement.h"
#include "tovo/measurements/PlaneToPlaneMeasurement.h"
#include "tovo/measurements/PointToLineMeasurement.h"
#include "tovo/measurements/PointToPlaneMeasurement.h"
#include "tovo/measurements/PointToPTPMeasurement.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/measurements/ReferencePointMeasurement.h"
#include "tovo/measurements/SegmentAreaMeasurement.h"
#include "tovo/measurements/SegmentMeasurement.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cfloat>
#include <array>
#include <cmath>
#include <memory>

namespace Tovo::Test {
namespace {

using Math::GeometryObjectPoint;
using Math::Point;

namespace MeasurementValuesTestCases {

using namespace Measurements;

// The values are floats: besides the 1e-6 tolerance, allow the float rounding of the value itself.
void ExpectValueNear(double actual, double expected, const std::string& what)
{
    // A float holds about 1.2e-7 of relative precision, so two steps of it are added to the fixed
    // 1e-6. For an expected 40 the band is 1e-6 + 9.5e-6, about 1.05e-5; near 0 just the 1e-6 is
    // left. A NaN fails as well, because it lies in no band.
    EXPECT_NEAR(actual, expected, 1e-6 + 2.0 * FLT_EPSILON * std::fabs(expected)) << what;
}

// The elements are written in storage order as one flat list, so the script has to read them in
// that same order.
QJsonArray ToJson(const Math::Matrix& m)
{
    QJsonArray values;
    for (double v : m.m)
        values.append(v);
    return values;
}

// Each coordinate is widened to double before it is written, so the script starts from the same
// values the measurement holds and not from rounded decimal literals.
QJsonArray ToJson(const Point& p)
{
    return QJsonArray{double(p.x), double(p.y), double(p.z)};
}

// Gives the mandible and one tooth poses of their own, so a measurement that forgot a mesh's
// matrix, or used one mesh's matrix for another, would differ from the script's value. Measured
// values and script cases are built side by side in the tests and compared by index.
class MeasurementValuesTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        History::HistorySet scratch;
        // The mandible is translated before it is rotated, the tooth below is rotated before it is
        // translated. Both orders of composition are covered, and none of the angles is a multiple
        // of 90 degrees, so swapped or transposed terms show up in the results.
        Math::Matrix moved;
        moved.Translate(3.5f, -2.25f, 7.0f);
        moved.RotateZ(33.0f);
        moved.RotateX(-12.5f);
        Mesh(MandibleModelId)->SetMatrix(moved, &scratch);
        Math::Matrix tooth;
        tooth.RotateY(71.0f);
        tooth.Translate(-1.0f, 0.5f, 2.0f);
        Mesh(ToothElevenId)->SetMatrix(tooth, &scratch);
    }

    // Adds a three-point plane in world axes that projects free measurements.
    void AddProjectionPlane(const Point& a, const Point& b, const Point& c)
    {
        // The first point goes in through the constructor and the other two are appended; the
        // plane needs all three before it can project. Object id -1 marks points given in world
        // axes, not on a mesh. The plane is then handed to the scene's list and is not deleted
        // here.
        auto* plane = new CustomPlane(scene.get(), L"P", GeometryObjectPoint(a, -1), CustomPlane::Custom);
        History::HistorySet scratch;
        plane->AppendPoint(GeometryObjectPoint(b, -1), &scratch);
        plane->AppendPoint(GeometryObjectPoint(c, -1), &scratch);
        plane->SetProjectMeasurements(true, &scratch);
        scene->GetCustomPlanes().push_back(plane);
        // Kept in the order a, b, c for Case(), so the script projects onto the plane the scene
        // has.
        planePoints = QJsonArray{ToJson(a), ToJson(b), ToJson(c)};
    }

    // The case of points on meshes ids for the independent script.
    QJsonObject Case(const char* kind, const std::vector<GeometryObjectPoint>& points, bool projected) const
    {
        // The two arrays run in parallel: matrices[i] belongs to points[i]. A mesh that carries
        // two of the points therefore has its matrix written twice.
        QJsonArray coordinates, matrices;
        for (const GeometryObjectPoint& p : points) {
            coordinates.append(ToJson(p.point));
            // A fresh matrix for each point, so nothing carries over from the point before it.
            Math::Matrix m;
            scene->GetObjectMatrix(m, p.objectId);
            matrices.append(ToJson(m));
        }
        QJsonObject c{{"kind", kind}, {"points", coordinates}, {"matrices", matrices}};
        // Needs an earlier AddProjectionPlane() in the same test; until then planePoints is an
        // empty array. Unprojected cases leave the key out altogether, even when the scene has a
        // plane.
        if (projected)
            c["plane"] = planePoints;
        return c;
    }

    // The independent values of the cases.
    static QJsonArray Expected(const QJsonArray& cases)
    {
        // The folder and the case file in it are removed when this object goes out of scope, which
        // is after the script has finished reading.
        QTemporaryDir folder;
        const QString path = folder.filePath("cases.json");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(cases).toJson());
        // Closing flushes the buffered text; the script is a separate process and would otherwise
        // find an empty or truncated file.
        file.close();
        QByteArray out;
        const QString script = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/measurements/measurement_values.py");
        // An ASSERT cannot be used in a function that returns a value, so a failing script is
        // reported here and execution goes on. Output that is no JSON array then yields an empty
        // array, which is why callers compare the sizes before they index the result.
        EXPECT_EQ(RunProgram(SystemPython(), {script, path}, &out), 0) << out.constData();
        return QJsonDocument::fromJson(out).array();
    }

    // Corners of the plane most recently added by AddProjectionPlane(), in world axes.
    QJsonArray planePoints;
};

// One input for both sides of the comparison: Build() turns it into a measurement, Case() into
// JSON for the script.
struct PointCase {
    // Chooses the measurement class in Build() and is also passed on to the script as the name of
    // the computation, so both must know the same word.
    const char* kind;
    std::vector<GeometryObjectPoint> points;
    bool projected;
};

// The points cover an unmoved mesh (a and b), the moved mandible (c), the rotated tooth (d) and a
// free world point (e). For an angle the second point is the vertex and the outer two end the
// arms.
std::vector<PointCase> PointCases()
{
    const GeometryObjectPoint a(Point(1.25f, -3.5f, 0.75f), MaxillaModelId, 3);
    const GeometryObjectPoint b(Point(-14.125f, 22.0f, 9.5f), MaxillaModelId, 1);
    const GeometryObjectPoint c(Point(0.3f, 0.7f, -41.9f), MandibleModelId, 2);
    const GeometryObjectPoint d(Point(8.0f, 5.5f, 3.25f), ToothElevenId, 0);
    const GeometryObjectPoint e(Point(-2.0f, 11.0f, 6.0f), -1, 0);
    return {
        {"distance", {a, b}, false},  // one mesh, one matrix
        {"distance", {a, c}, false},  // two meshes, moved mandible
        {"distance", {d, c}, false},  // rotated tooth against moved mandible
        {"distance", {b, e}, true},   // feet on the projection plane
        {"angle", {a, b, c}, false},
        {"angle", {c, d, e}, false},
        {"angle", {d, b, a}, true},
        {"angle", {a, GeometryObjectPoint(Point(0, 0, 0), MaxillaModelId), GeometryObjectPoint(Point(-5, 0, 0), MaxillaModelId)}, false},
        {"polyline", {a, b}, false},
        {"polyline", {a, b, c, d, e}, false},
        {"polyline", {e, d, c}, true},
    };
}

// The constructor takes the first point and the loop appends the rest, so a case needs at least
// one point. The trailing 1 of the distance and the polyline selects the measurements plane for
// projection; the angle has no such selector.
std::unique_ptr<Measurement> Build(Geometry::Geometry* scene, const PointCase& c)
{
    // Held as a std::string so that the comparisons below compare the text and not the addresses
    // of two literals. A kind that is neither "distance" nor "angle" becomes a polyline.
    const std::string kind = c.kind;
    std::unique_ptr<Measurement> m;
    if (kind == "distance")
        m = std::make_unique<PointToPointMeasurement>(scene, L"D", c.points[0], 1);
    else if (kind == "angle")
        m = std::make_unique<AngleMeasurement>(scene, L"A", c.points[0]);
    else
        m = std::make_unique<SegmentMeasurement>(scene, L"S", c.points[0], 1);
    for (std::size_t i = 1; i < c.points.size(); ++i)
        m->AppendPoint(c.points[i]);
    return m;
}

TEST_F(MeasurementValuesTest, DistancesAnglesAndPolylinesEqualTheIndependentComputation)
{
    AddProjectionPlane(Point(0, 0, 1.5f), Point(3, 1, 2.5f), Point(-1, 4, 0.5f));
    QJsonArray cases;
    std::vector<double> values;
    // A single plane is switched on and off between cases. Each value is read before the next
    // switch, so it belongs to the setting its case was written with.
    for (const PointCase& c : PointCases()) {
        // The plane projects every free measurement: build the unprojected cases without it.
        scene->GetCustomPlanes()[0]->SetProjectMeasurements(c.projected, nullptr);
        const std::unique_ptr<Measurement> m = Build(scene.get(), c);
        ASSERT_TRUE(m->IsComplete());
        EXPECT_TRUE(m->HasValue()) << c.kind;
        // Value and case are appended together, which keeps values[i] and cases[i] on the same
        // input. The script is then started once for the whole list.
        values.push_back(m->GetValue());
        cases.append(Case(c.kind, c.points, c.projected));
    }
    const QJsonArray expected = Expected(cases);
    // Must stop the test on a mismatch, since the loop below indexes the expected values by case
    // number.
    ASSERT_EQ(expected.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i)
        ExpectValueNear(values[static_cast<std::size_t>(i)], expected[i].toDouble(),
                        "case " + std::to_string(i) + " " + PointCases()[static_cast<std::size_t>(i)].kind);
}

// Height of the flat, tilted grid at (x, y).
float Tilt(float x, float y)
{
    // Linear in x and y, so grid vertices and outline corners taken from it lie in one plane up to
    // float rounding. Tilt(5.7, -1.9) = 2.85 + 0.57 = 3.42.
    return 0.5f * x - 0.3f * y;
}

// Makes the mesh the scene's current mesh.
void MakeCurrent(Geometry::Geometry& scene, int id)
{
    scene.GetParameters().currentObjectId = id;
    scene.GetParameters().currentItemIsObject = true;
}

// A flat grid of 1 mm cells (seen from above), tilted, as the scene's current mesh.
Geometry::GeometryObject* MakeGrid(Geometry::Geometry& scene, int id)
{
    Geometry::GeometryObject* mesh = scene.AddGeometryObject(id, L"Grid");
    // 24 cells a side give 25 * 25 = 625 vertices and 2 * 24 * 24 = 1152 triangles, and cover x
    // and y from -12 to 12. Outlines drawn on the grid have to stay inside that square.
    const int n = 24;
    mesh->CreateVertices((n + 1) * (n + 1));
    mesh->CreateFaces(2 * n * n);
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const float x = float(i) - 12.0f, y = float(j) - 12.0f;
            // Vertices are stored row by row with n + 1 to a row; the face indices below rely on
            // this layout.
            mesh->GetVertices()[j * (n + 1) + i].position = Point(x, y, Tilt(x, y));
        }
    }
    int f = 0;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // v is the cell's corner with the smallest x and y, and both triangles share the
            // diagonal from v to v + n + 2. For i = 0, j = 1, v is 25 and the faces are (25, 26,
            // 51) and (25, 51, 50), both counter-clockwise seen from above.
            const int v = j * (n + 1) + i;
            mesh->GetFaces()[f++] = Geometry::Face(v, v + 1, v + n + 2);
            mesh->GetFaces()[f++] = Geometry::Face(v, v + n + 2, v + n + 1);
        }
    }
    // Comes after all positions and faces are written, because what it computes from them would
    // otherwise describe an unfinished mesh.
    mesh->RecalculateGeometry();
    MakeCurrent(scene, id);
    return mesh;
}

// The outline's points, counter-clockwise seen from above, and the same reversed.
std::vector<std::vector<Point>> BothWays(const std::vector<Point>& outline)
{
    // The reversed copy also begins at the other end, so the first picked point changes along with
    // the direction.
    return {outline, std::vector<Point>(outline.rbegin(), outline.rend())};
}

// The area of the picked outline, appended one point after the other as the user picks them.
double PickedArea(Geometry::Geometry& scene, int id, const std::vector<Point>& outline)
{
    // The first point is not repeated at the end: the measurement has to close the outline itself.
    // The outline must not be empty, as its first element is read without a check.
    SegmentAreaMeasurement area(&scene, L"Area", GeometryObjectPoint(outline[0], id), 1);
    for (std::size_t i = 1; i < outline.size(); ++i)
        area.AppendPoint(GeometryObjectPoint(outline[i], id));
    EXPECT_TRUE(area.HasValue());
    return area.GetValue();
}

// Since the corners lie off the grid lines, the outline cuts through triangles, and an area that
// merely added up whole faces would miss the tolerance.
TEST_F(MeasurementValuesTest, AreaOfAPatchOfAFlatGridIsThePolygonsAreaWhicheverWayItIsDrawn)
{
    MakeGrid(*scene, 0x20002);
    // Corners in the grid's (x, y), off the grid lines; one outline is not convex.
    const std::vector<std::vector<std::array<float, 2>>> polygons = {
        {{-4.3f, -3.1f}, {5.7f, -1.9f}, {3.2f, 6.4f}, {-5.1f, 4.2f}},
        {{-6.5f, -6.5f}, {6.25f, -6.5f}, {6.25f, -1.5f}, {-1.75f, -1.5f}, {-1.75f, 7.3f}, {-6.5f, 7.3f}},
        {{0.4f, -8.0f}, {7.9f, -3.3f}, {8.6f, 4.4f}, {2.1f, 9.0f}, {-6.7f, 7.1f}, {-9.2f, -0.5f}, {-5.5f, -7.2f}},
    };
    // The grid's plane rises by (0.5, -0.3) per mm: a patch is its shadow on (x, y) times this.
    const double stretch = std::sqrt(1.0 + 0.25 + 0.09);
    for (std::size_t c = 0; c < polygons.size(); ++c) {
        std::vector<Point> outline;
        // Shoelace sum over the shadow on (x, y), in double. The L-shaped outline has a shadow of
        // 12.75 * 5 + 4.75 * 8.8 = 105.55, which times the stretch of 1.1576 gives an expected
        // area of about 122.18 and a tolerance of about 0.012.
        double twiceShadow = 0.0;
        const auto& corners = polygons[c];
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const auto& a = corners[i];
            // The modulo pairs the last corner with the first and so closes the polygon.
            const auto& b = corners[(i + 1) % corners.size()];
            twiceShadow += double(a[0]) * b[1] - double(b[0]) * a[1];
            outline.emplace_back(a[0], a[1], Tilt(a[0], a[1]));
        }
        // The sign of the sum depends on the direction of the corners, hence fabs; one expected
        // value then serves both directions.
        const double expected = 0.5 * std::fabs(twiceShadow) * stretch;
        for (const auto& drawn : BothWays(outline))
            EXPECT_NEAR(PickedArea(*scene, 0x20002, drawn), expected, 1e-4 * expected) << "outline " << c;
    }
}

TEST_F(MeasurementValuesTest, AreaOfACapOfASphereInTheScenesSpaceIsTheCapsAreaWhicheverWayItIsDrawn)
{
    const double radius = 10.0;
    Geometry::GeometryObject* sphere = scene->AddGeometryObject(0x20003, L"Sphere");
    ASSERT_TRUE(MakeSphere(*sphere, Point(1.0f, -2.0f, 3.0f), float(radius), 60, 120));
    // A precondition of the test, checked up front: a sphere whose faces point the wrong way would
    // make the areas below fail for a reason that has nothing to do with the measurement.
    ASSERT_TRUE(Geometry::HasSceneOrientation(sphere->GetSignedVolume()));
    MakeCurrent(*scene, 0x20003);
    // How far the faceted sphere's area falls short of the round one's: its discretisation error.
    double faceted = 0.0;
    for (int f = 0; f < sphere->GetFaceCount(); ++f)
        faceted += sphere->GetFaceArea(f);
    const double pi = 3.141592653589793;
    const double shortfall = 1.0 - faceted / (4.0 * pi * radius * radius);
    // The facets cut below the round surface, so their total must be smaller than 4 * pi * r^2 =
    // 1256.6. The upper limit keeps the tolerance derived from this shortfall tight enough to mean
    // something.
    ASSERT_GT(shortfall, 0.0);
    ASSERT_LT(shortfall, 0.002);
    // Caps around axes off the mesh's rings, outlined by 180 points on the round sphere.
    const int count = 180;
    // The outline polygon misses the circle's slivers: its share of the disc it cuts off.
    const double angle = 2.0 * pi / count;
    // A regular polygon inside a circle covers sin(angle) / angle of the disc. With 180 corners
    // the angle is 0.0349 and the missing share about 0.0002.
    const double chord = 1.0 - std::sin(angle) / angle;
    for (const double polar : {0.35, 0.8, 1.2}) {
        // The scale factors make unit vectors: 0.09 + 0.25 + 0.64 = 0.98, and 0.64 + 0.25 = 0.89
        // for e1. The two are perpendicular, as -0.5 * 0.8 + 0.8 * 0.5 = 0, so their cross product
        // e2 has unit length too.
        const Math::VectorD axis = Math::VectorD(0.3, -0.5, 0.8).Scale(1.0 / std::sqrt(0.98));
        const Math::VectorD e1 = Math::VectorD(0.0, 0.8, 0.5).Scale(1.0 / std::sqrt(0.89));
        const Math::VectorD e2 = axis.Cross(e1);
        std::vector<Point> outline;
        for (int k = 0; k < count; ++k) {
            const double around = 2.0 * pi * k / count;
            // A point at the angle polar from the axis: radius * cos(polar) along it and radius *
            // sin(polar) away from it, turned by around. Its distance from the centre is the
            // radius for each k.
            const Math::VectorD p = axis.Scale(radius * std::cos(polar)) +
                                    (e1.Scale(std::cos(around)) + e2.Scale(std::sin(around))).Scale(radius * std::sin(polar));
            // The offsets repeat the centre given to MakeSphere; change both together or the
            // outline leaves the surface.
            outline.emplace_back(float(1.0 + p.x), float(-2.0 + p.y), float(3.0 + p.z));
        }
        // The area of a round cap. For polar = 0.8 it is 628.32 * (1 - 0.6967), about 190.6. The
        // tolerance below allows twice the facets' shortfall plus twice the outline's missing
        // share, so at most about 0.84 for this cap.
        const double cap = 2.0 * pi * radius * radius * (1.0 - std::cos(polar));
        for (const auto& drawn : BothWays(outline))
            EXPECT_NEAR(PickedArea(*scene, 0x20003, drawn), cap, cap * (2.0 * shortfall + 2.0 * chord))
                << "polar angle " << polar;
    }
}

TEST_F(MeasurementValuesTest, ReferencePointCoordinatesEqualTheIndependentComputation)
{
    History::HistorySet scratch;
    // Set in addition to the mandible's own matrix, so the coordinates depend on both and on the
    // order in which they are applied. The script receives both as well.
    Math::Matrix sceneMatrix;
    sceneMatrix.RotateX(20.0f);
    sceneMatrix.Translate(1.0f, 2.0f, 3.0f);
    scene->GetParameters().sceneMatrix = sceneMatrix;
    const GeometryObjectPoint p(Point(4.5f, -1.25f, 8.0f), MandibleModelId);
    ReferencePointMeasurement reference(scene.get(), L"R", p, 0);
    float out[6];
    reference.GetCoordinates(out[0], out[1], out[2], out[3], out[4], out[5]);
    QJsonObject c = Case("reference", {p}, false);
    c["scene"] = ToJson(sceneMatrix);
    const QJsonArray expected = Expected(QJsonArray{c})[0].toArray();
    // The six results are compared by position, so the script must list them in the order of
    // GetCoordinates' arguments.
    ASSERT_EQ(expected.size(), 6);
    for (int k = 0; k < 6; ++k)
        ExpectValueNear(out[k], expected[k].toDouble(), "coordinate " + std::to_string(k));
}

TEST_F(MeasurementValuesTest, TextsGiveTwoDecimalsUnitAndNameAndNoNumberWithoutAValue)
{
    const GeometryObjectPoint origin(Point(0, 0, 0), -1);
    PointToPointMeasurement distance(scene.get(), L"Width", origin, 1);
    EXPECT_EQ(distance.GetText(), L"- mm. Width");
    // A 3-4-5 triangle, so the expected text is free of rounding questions.
    distance.AppendPoint(GeometryObjectPoint(Point(3.0f, 4.0f, 0.0f), -1));
    EXPECT_EQ(distance.GetText(), L"5.00 mm. Width");
    EXPECT_EQ(distance.GetDisplayText(), distance.GetText());
    EXPECT_EQ(distance.GetUnit(), L"mm");

    AngleMeasurement angle(scene.get(), L"Gonial", GeometryObjectPoint(Point(1, 0, 0), -1));
    // The vertex is the second point. With one arm the angle is incomplete and the text shows a
    // dash; the third point below closes it at atan(1.7320508 / 1) = 60 degrees.
    angle.AppendPoint(origin);
    EXPECT_EQ(angle.GetText(), L"- deg. Gonial");
    angle.AppendPoint(GeometryObjectPoint(Point(1, 1.7320508f, 0), -1));
    EXPECT_EQ(angle.GetText(), L"60.00 deg. Gonial");
    EXPECT_EQ(angle.GetUnit(), L"deg");

    SegmentMeasurement segment(scene.get(), L"Arch", origin, 1);
    EXPECT_EQ(segment.GetText(), L"- mm. Arch");
    // The third decimal is chosen so that the text must round: 2.004 is shown as 2.00.
    segment.AppendPoint(GeometryObjectPoint(Point(0, 2.004f, 0), -1));
    EXPECT_EQ(segment.GetText(), L"2.00 mm. Arch");
    SegmentAreaMeasurement area(scene.get(), L"Patch", origin, 1);
    EXPECT_EQ(area.GetUnit(), L"mm^2");
    EXPECT_EQ(area.GetText(), L"- mm. Patch");

    scene->GetParameters().sceneMatrix = Math::Matrix();
    // With the default scene matrix the point (1.5, -2.25, 3) is shown as X = -x = -1.50, Y = z =
    // 3.00 and Z = -y = 2.25. The shown axes are thus not the scene's own, and a change to the
    // mapping breaks this text.
    ReferencePointMeasurement reference(scene.get(), L"Nasion", GeometryObjectPoint(Point(1.5f, -2.25f, 3.0f), -1), 0);
    EXPECT_EQ(reference.GetText(), L"Nasion\nX:-1.50 (offset:0.00)\nY:3.00 (offset:0.00)\nZ:2.25 (offset:0.00)");
    // The result is a set of coordinates and no single number, so the plain value stays 0.
    EXPECT_EQ(reference.GetValue(), 0.0f);
}

TEST_F(MeasurementValuesTest, DegenerateInputShowsNoNumberAndNoNaN)
{
    const GeometryObjectPoint p(Point(2.5f, 1.0f, -3.0f), MaxillaModelId);
    // Coincident points are no degenerate input: their distance is a genuine zero.
    PointToPointMeasurement same(scene.get(), L"Same", p, 1);
    same.AppendPoint(p);
    EXPECT_TRUE(same.HasValue());
    EXPECT_EQ(same.GetValue(), 0.0f);
    EXPECT_EQ(same.GetText(), L"0.00 mm. Same");
    SegmentMeasurement still(scene.get(), L"Still", p, 1);
    // Repeated points give segments of length zero, which are summed like others: the polyline has
    // a value, and that value is 0.
    still.AppendPoint(p);
    still.AppendPoint(p);
    EXPECT_EQ(still.GetText(), L"0.00 mm. Still");

    // The first point equals the vertex, so this arm has no direction. Dividing by its zero length
    // would give NaN, which must reach neither the value nor the text.
    AngleMeasurement zeroArm(scene.get(), L"Arm", p);
    zeroArm.AppendPoint(p);
    zeroArm.AppendPoint(GeometryObjectPoint(Point(0, 0, 0), MaxillaModelId));
    EXPECT_FALSE(zeroArm.HasValue());
    EXPECT_FALSE(std::isnan(zeroArm.GetValue()));
    EXPECT_EQ(zeroArm.GetText(), L"- deg. Arm");

    MakeGrid(*scene, 0x20002);
    // Three points on one straight line enclose nothing, so the area reports no value instead of a
    // genuine 0.
    SegmentAreaMeasurement line(scene.get(), L"Line", GeometryObjectPoint(Point(-5, 0, 0), 0x20002), 1);
    line.AppendPoint(GeometryObjectPoint(Point(0, 0, 0), 0x20002));
    line.AppendPoint(GeometryObjectPoint(Point(5, 0, 0), 0x20002));
    EXPECT_FALSE(line.HasValue());
    EXPECT_EQ(line.GetValue(), 0.0f);
    EXPECT_EQ(line.GetText(), L"- mm. Line");

    // A cleared measurement is complete with value 0 but shows no number either.
    PointToPointMeasurement cleared(scene.get(), L"Gone", p, 1);
    // This point differs from p, so the distance was not 0 before Clear() and the zero checked
    // below comes from clearing.
    cleared.AppendPoint(GeometryObjectPoint(Point(9, 9, 9), MaxillaModelId));
    cleared.Clear();
    EXPECT_TRUE(cleared.IsComplete());
    EXPECT_EQ(cleared.GetValue(), 0.0f);
    EXPECT_EQ(cleared.GetText(), L"- mm. Gone");
}

TEST_F(MeasurementValuesTest, ProjectionSelectorWithoutItsPlaneMeasuresUnprojected)
{
    // The plane z = 0. It drops the z difference of a and b: 3 remains of (3, 0, 4), against a
    // length of 5 in space.
    AddProjectionPlane(Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0));
    const GeometryObjectPoint a(Point(0, 0, 0), -1), b(Point(3, 0, 4), -1);
    PointToPointMeasurement free(scene.get(), L"F", a, 1);
    free.AppendPoint(b);
    EXPECT_FLOAT_EQ(free.GetValue(), 3.0f);
    // Selector 2 asks for a plane this scene does not have. The measurement falls back to the
    // distance in space and does not borrow the measurements plane.
    PointToPointMeasurement maxilla(scene.get(), L"M", a, 2);
    maxilla.AppendPoint(b);
    EXPECT_FLOAT_EQ(maxilla.GetValue(), 5.0f);
    // The angle always uses the measurements plane, whatever its selector.
    AngleMeasurement angle(scene.get(), L"A", GeometryObjectPoint(Point(1, 0, 5), -1));
    // On z = 0 the arms become (1, 0) and (0, 1), hence 90 degrees. In space the cosine is -25 /
    // 26, about 164 degrees, so a missing projection could not pass.
    angle.AppendPoint(a);
    angle.AppendPoint(GeometryObjectPoint(Point(0, 1, -5), -1));
    EXPECT_NEAR(angle.GetValue(), 90.0f, 1e-4f);
}

TEST_F(MeasurementValuesTest, GridAnglesAreTheAnglesOfTheArmsProjectedOntoTheShownGridPlanes)
{
    // Arms (1, 2, 0) and (0, 1, 3) from the origin: in space acos(2 / sqrt(50)); without y
    // (the grid's x-z plane) 90 degrees; without x atan(3); without z atan(1 / 2).
    const double degrees = 180.0 / 3.141592653589793;
    const double spatial = std::acos(2.0 / std::sqrt(50.0)) * degrees;
    Geometry::Grid* grid = scene->GetGrid();
    ASSERT_NE(grid, nullptr);
    // The grid is put at the origin without rotation, so its planes coincide with the coordinate
    // planes and the expected angles can be worked out by dropping one coordinate.
    grid->SetPosition(Point(0, 0, 0), false);
    grid->SetRotation(0, 0, 0, false);
    AngleMeasurement angle(scene.get(), L"A", GeometryObjectPoint(Point(1, 2, 0), -1));
    angle.AppendPoint(GeometryObjectPoint(Point(0, 0, 0), -1));
    angle.AppendPoint(GeometryObjectPoint(Point(0, 1, 3), -1));

    // Inside this test the struct hides the fixture's Case() function; the script is not used
    // here.
    struct Case {
        bool gridShown;
        bool flags[3];
        double expected[3];
    };
    // The first row has all planes switched on but the grid hidden, so hiding the grid overrides
    // the single flags. In the third row the first flag alone gives output 0 its 90 degrees and
    // leaves the others at 0.
    const Case cases[] = {
        {false, {true, true, true}, {0, 0, 0}},
        {true, {false, false, false}, {0, 0, 0}},
        {true, {true, false, false}, {90.0, 0, 0}},
        {true, {true, true, true}, {90.0, std::atan(3.0) * degrees, std::atan(0.5) * degrees}},
    };
    for (const Case& c : cases) {
        scene->SetGridShown(c.gridShown);
        grid->SetXYGridVisible(c.flags[0]);
        grid->SetYZGridVisible(c.flags[1]);
        grid->SetZXGridVisible(c.flags[2]);
        // Starting from -1 shows that the outputs are really written: an output left untouched
        // would not equal the expected 0.
        float out[3] = {-1, -1, -1};
        // The returned angle is the one in space, about 73.57 degrees, and must be the same in
        // every row. The call also fills out, so it has to come before the loop that reads it.
        ExpectValueNear(angle.GetProjectedAngles(out[0], out[1], out[2]), spatial, "main angle");
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], c.expected[i], 1e-4) << "output " << i << " grid shown " << c.gridShown;
    }
}

// A reference plane through three world points (not projecting anything).
CustomPlane* AddPlane(Geometry::Geometry& scene, const std::array<Point, 3>& p)
{
    auto* plane = new CustomPlane(&scene, L"P", GeometryObjectPoint(p[0], -1), CustomPlane::Custom);
    History::HistorySet scratch;
    plane->AppendPoint(GeometryObjectPoint(p[1], -1), &scratch);
    plane->AppendPoint(GeometryObjectPoint(p[2], -1), &scratch);
    scene.GetCustomPlanes().push_back(plane);
    return plane;
}

// The same nested shape as planePoints: a list of three points of three coordinates.
QJsonArray ToJson(const std::array<Point, 3>& p)
{
    return QJsonArray{ToJson(p[0]), ToJson(p[1]), ToJson(p[2])};
}

TEST_F(MeasurementValuesTest, PointToLinePointToPlaneAndPlaneToPlaneEqualTheIndependentComputation)
{
    const GeometryObjectPoint a(Point(1.25f, -3.5f, 0.75f), MaxillaModelId, 3);
    const GeometryObjectPoint b(Point(-14.125f, 22.0f, 9.5f), MaxillaModelId, 1);
    const GeometryObjectPoint c(Point(0.3f, 0.7f, -41.9f), MandibleModelId, 2);
    const GeometryObjectPoint d(Point(8.0f, 5.5f, 3.25f), ToothElevenId, 0);
    const GeometryObjectPoint e(Point(-2.0f, 11.0f, 6.0f), -1, 0);
    QJsonArray cases;
    std::vector<double> values;
    // Point to line: one mesh, moved meshes, and a point on the line itself (distance 0).
    const GeometryObjectPoint onLine(Point(-6.4375f, 9.25f, 5.125f), MaxillaModelId);
    // The first two points define the line and the third is measured against it. onLine is the
    // midpoint of a and b, for instance x = (1.25 - 14.125) / 2 = -6.4375.
    for (const auto& points : std::vector<std::vector<GeometryObjectPoint>>{{a, b, d}, {c, d, e}, {e, c, a}, {a, b, onLine}}) {
        PointToLineMeasurement line(scene.get(), L"L", points[0], 2);
        line.AppendPoint(points[1]);
        line.AppendPoint(points[2]);
        ASSERT_TRUE(line.HasValue());
        values.push_back(line.GetValue());
        cases.append(Case("point_to_line", points, false));
    }
    // Overbite and overjet: point 0 only turns the view; the meshes are moved and rotated.
    for (const auto& points : std::vector<std::vector<GeometryObjectPoint>>{{e, a, c}, {a, d, c}, {c, b, d}}) {
        OverbiteMeasurement overbite(scene.get(), L"OB", points[0]);
        OverjetMeasurement overjet(scene.get(), L"OJ", points[0]);
        // Both measurements get the same points, so one set of points yields two cases. Value and
        // case are pushed in pairs, overbite first.
        for (std::size_t k = 1; k < 3; ++k) {
            overbite.AppendPointWithHistorySet(points[k], nullptr);
            overjet.AppendPointWithHistorySet(points[k], nullptr);
        }
        ASSERT_TRUE(overbite.HasValue());
        values.push_back(overbite.GetValue());
        cases.append(Case("overbite", points, false));
        values.push_back(overjet.GetValue());
        cases.append(Case("overjet", points, false));
    }
    // Point to plane: a tilted plane, with the point on moved meshes.
    const std::array<Point, 3> tilted = {Point(0, 0, 1.5f), Point(3, 1, 2.5f), Point(-1, 4, 0.5f)};
    const std::array<Point, 3> steep = {Point(2, -1, 0), Point(2.5f, 7, 1), Point(1, 0.5f, 9)};
    CustomPlane* planeA = AddPlane(*scene, tilted);
    CustomPlane* planeB = AddPlane(*scene, steep);
    for (const GeometryObjectPoint& p : {a, c, d, e}) {
        PointToPlaneMeasurement toPlane(scene.get(), L"P", p, planeA);
        ASSERT_TRUE(toPlane.HasValue());
        values.push_back(toPlane.GetValue());
        // The measured plane goes in under a key of its own and projected stays false: "plane" is
        // reserved for the plane that free measurements are projected onto.
        QJsonObject one = Case("point_to_plane", {p}, false);
        one["planeA"] = ToJson(tilted);
        cases.append(one);
    }
    // Plane to plane, both orders (the folded angle is the same).
    for (const auto& pair : {std::make_pair(planeA, planeB), std::make_pair(planeB, planeA)}) {
        // The JSON planes are chosen by comparing the pointer with planeA, so they follow the
        // order of the pair in both rounds.
        PlaneToPlaneMeasurement planes(scene.get(), L"PP", pair.first, pair.second);
        ASSERT_TRUE(planes.HasValue());
        values.push_back(planes.GetValue());
        cases.append(QJsonObject{{"kind", "plane_to_plane"},
                                 {"planeA", ToJson(pair.first == planeA ? tilted : steep)},
                                 {"planeB", ToJson(pair.first == planeA ? steep : tilted)}});
    }
    const QJsonArray expected = Expected(cases);
    ASSERT_EQ(expected.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i)
        ExpectValueNear(values[static_cast<std::size_t>(i)], expected[i].toDouble(),
                        "case " + std::to_string(i) + " " + cases[i].toObject()["kind"].toString().toStdString());
    // These indices depend on the order of the pushes above: the four line cases fill 0 to 3, with
    // onLine last, and the first overbite is 4. Adding a line case means moving both.
    EXPECT_NEAR(values[3], 0.0, 1e-5); // on the line
    EXPECT_GT(values[4], 1.0);          // overbite across the jaws
}

TEST_F(MeasurementValuesTest, PointToToothLineEqualsTheIndependentComputation)
{
    const GeometryObjectPoint a(Point(1.25f, -3.5f, 0.75f), MaxillaModelId, 3);
    const GeometryObjectPoint b(Point(-14.125f, 22.0f, 9.5f), MaxillaModelId, 1);
    const GeometryObjectPoint c(Point(0.3f, 0.7f, -41.9f), MandibleModelId, 2);
    const GeometryObjectPoint d(Point(8.0f, 5.5f, 3.25f), ToothElevenId, 0);
    // The midpoint of a and b in the maxilla's own coordinates. It stays on their line under the
    // mesh's matrix, because all three points share it.
    const GeometryObjectPoint onLine(Point(-6.4375f, 9.25f, 5.125f), MaxillaModelId);
    // Kind 53 measures to the line of kind 49; asking for its value creates kind 49 empty.
    auto* segment = dynamic_cast<PointToPTPMeasurement*>(scene->GetToothMeasurement(53));
    ASSERT_NE(segment, nullptr);
    segment->AppendPoint(d);
    // Has to be checked before GetValue() below, since that call is what creates the entry.
    EXPECT_EQ(scene->GetToothMeasurements().count(49), 0u);
    EXPECT_EQ(segment->GetValue(), 0.0f);
    EXPECT_FALSE(segment->HasValue());
    // The measurement has no name here, so the text ends after the unit and its space.
    EXPECT_EQ(segment->GetText(), L"- mm. ");
    auto* line = dynamic_cast<PointToPointMeasurement*>(scene->GetToothMeasurements().at(49));
    ASSERT_NE(line, nullptr);

    QJsonArray cases;
    std::vector<double> values;
    // The reference on one mesh or across the moved mandible; the point on a rotated tooth, on the
    // mandible, and on the line itself.
    for (const auto& points : std::vector<std::vector<GeometryObjectPoint>>{{a, b, d}, {c, a, d}, {a, c, b}, {a, b, onLine}}) {
        // Relies on a complete measurement starting over when a point is appended: from the second
        // round on, the new pair replaces the previous one, and the segment's single point is
        // replaced likewise.
        line->AppendPoint(points[0]);
        line->AppendPoint(points[1]);
        segment->AppendPoint(points[2]);
        ASSERT_TRUE(segment->HasValue());
        values.push_back(segment->GetValue());
        cases.append(Case("point_to_line", points, false));
    }
    const QJsonArray expected = Expected(cases);
    ASSERT_EQ(expected.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i)
        ExpectValueNear(values[static_cast<std::size_t>(i)], expected[i].toDouble(), "case " + std::to_string(i));
    EXPECT_NEAR(values[3], 0.0, 1e-5);
    Point world;
    EXPECT_FALSE(segment->GetWorldPoint(0, world));

    // A reference of coincident points gives no line and no number.
    line->AppendPoint(a);
    // The segment itself is not touched. It reads its line anew on each query, so losing the
    // line's direction also takes away the value it had a moment ago.
    line->AppendPoint(a);
    EXPECT_FALSE(segment->HasValue());
    EXPECT_EQ(segment->GetValue(), 0.0f);
}

TEST_F(MeasurementValuesTest, PlaneToPlaneAnglesAreExactAndFoldedIntoARightAngle)
{
    // Normals at 0, 60, 90 and 120 degrees from the first plane's (0, 0, 1).
    const std::array<Point, 3> flat = {Point(0, 0, 0), Point(0, 1, 0), Point(1, 0, 0)};
    CustomPlane* base = AddPlane(*scene, flat);
    struct Row {
        float turn;
        double expected;
    } rows[] = {{0.0f, 0.0}, {60.0f, 60.0}, {90.0f, 90.0}, {120.0f, 60.0}, {180.0f, 0.0}};
    // The fold maps an angle above 90 to 180 minus itself, so 120 becomes 60 and 180 becomes 0.
    // The rows 0 and 180 are the strict ones: a cosine off by 1.2e-7 would already give about
    // 0.028 degrees, far outside the 1e-4 allowed.
    for (const Row& row : rows) {
        const double r = row.turn * M_PI / 180.0;
        const float cy = float(std::cos(r)), sz = float(std::sin(r));
        // The plane through the x axis turned about it.
        const std::array<Point, 3> turned = {Point(0, 0, 0), Point(0, cy, sz), Point(1, 0, 0)};
        // Each round adds another plane to the scene, so the list grows in row order: base is 0,
        // then 0, 60 and 90 degrees at 1, 2 and 3.
        CustomPlane* other = AddPlane(*scene, turned);
        PlaneToPlaneMeasurement planes(scene.get(), L"Planes", base, other);
        EXPECT_NEAR(planes.GetValue(), row.expected, 1e-4) << row.turn;
        EXPECT_TRUE(planes.IsComplete());
    }
    // Index 3 is the plane turned by 90 degrees in the loop above; reordering the rows or adding a
    // plane earlier changes which one this is.
    PlaneToPlaneMeasurement right(scene.get(), L"Right", base, scene->GetCustomPlanes()[3]);
    EXPECT_EQ(right.GetText(), L"90.00 deg. Right");
    EXPECT_EQ(right.GetUnit(), L"deg");
}

TEST_F(MeasurementValuesTest, DegenerateLinesAndPlanesShowNoNumber)
{
    const GeometryObjectPoint p(Point(2.5f, 1.0f, -3.0f), MaxillaModelId);
    // The two points that should define the line coincide. Having all three points makes the
    // measurement complete, yet without a direction it has no value: completeness and value are
    // separate questions.
    PointToLineMeasurement noLine(scene.get(), L"NoLine", p, 0);
    noLine.AppendPoint(p);
    noLine.AppendPoint(GeometryObjectPoint(Point(9, 9, 9), MaxillaModelId));
    EXPECT_TRUE(noLine.IsComplete());
    EXPECT_FALSE(noLine.HasValue());
    EXPECT_EQ(noLine.GetValue(), 0.0f);
    EXPECT_EQ(noLine.GetText(), L"- mm. NoLine");

    // A plane from collinear points is no plane.
    CustomPlane* collinear = AddPlane(*scene, {Point(0, 0, 0), Point(1, 1, 1), Point(2, 2, 2)});
    CustomPlane* flat = AddPlane(*scene, {Point(0, 0, 0), Point(0, 1, 0), Point(1, 0, 0)});
    PointToPlaneMeasurement toNothing(scene.get(), L"ToNothing", p, collinear);
    EXPECT_FALSE(toNothing.HasValue());
    EXPECT_FALSE(std::isnan(toNothing.GetValue()));
    EXPECT_EQ(toNothing.GetText(), L"- mm. ToNothing");
    // One usable plane is not enough: the collinear one has no normal, so there is no angle
    // either.
    PlaneToPlaneMeasurement planes(scene.get(), L"Planes", flat, collinear);
    EXPECT_FALSE(planes.HasValue());
    EXPECT_FALSE(std::isnan(planes.GetValue()));
    EXPECT_EQ(planes.GetText(), L"- deg. Planes");
    // A missing plane is accepted and treated like a degenerate one.
    PointToPlaneMeasurement noPlane(scene.get(), L"NoPlane", p, nullptr);
    EXPECT_EQ(noPlane.GetText(), L"- mm. NoPlane");

    PointToLineMeasurement line(scene.get(), L"Line", GeometryObjectPoint(Point(0, 0, 0), -1), 0);
    line.AppendPoint(GeometryObjectPoint(Point(10, 0, 0), -1));
    // The foot on the x axis is (4, 0, 0), which leaves (0, 3, 4) and so a distance of 5.
    line.AppendPoint(GeometryObjectPoint(Point(4, 3, 4), -1));
    EXPECT_EQ(line.GetText(), L"5.00 mm. Line");
    // The plane is z = 0, so the distance is the height 2.5, and the shift by (7, -2) within the
    // plane has no effect.
    PointToPlaneMeasurement above(scene.get(), L"Above", GeometryObjectPoint(Point(7, -2, 2.5f), -1), flat);
    EXPECT_EQ(above.GetText(), L"2.50 mm. Above");
}

} // namespace
} // namespace Tovo::Test

}  // namespace MeasurementValuesTestCases
