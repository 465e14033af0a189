// The set-up placement of a tooth mesh (its bracket frame moved from one prescription matrix to
// another, applied to its object matrix) against a numpy computation of the same matrices.

#include "JsonValues.h"
#include "SceneFixture.h"

#include "tests/support/PythonReference.h"
#include "tests/support/TestSupport.h"
#include "tests/support/LogCapture.h"

#include "tovo/brackets/BracketTooth.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace Tovo::Test {
namespace {

using Math::Matrix;
using Math::Point;

// Upper tooth 13 and lower tooth 33 (FDI code 256 + 33).
constexpr int UpperToothId = 13 * 256;
constexpr int LowerToothId = (256 + 33) * 256;
// Tooth 11 has index 0, so tooth 13 has index 2. Index and id must name the same tooth:
// GetSetupPlacement gets only the mesh and has to find the bracket record from it.
constexpr int UpperToothIndex = 2;
constexpr int LowerToothIndex = 18;

// Angles are in degrees. They are listed x, y, z but applied z, y, x after the shift; rotations do
// not commute, so another order gives another matrix as soon as two angles are non-zero.
// Placement(0, 0, 0, 0, 0, 90) is a plain quarter turn about z.
Matrix Placement(float tx, float ty, float tz, float ax, float ay, float az)
{
    Matrix m;
    m.Translate(tx, ty, tz);
    m.RotateZ(az);
    m.RotateY(ay);
    m.RotateX(ax);
    return m;
}

class SetupPlacement : public SceneFixture {
protected:
    // A bracket tooth at index with its measurement points and axis.
    Brackets::BracketTooth* AddTooth(int index, const std::array<Point, 4>& measurement, const std::array<Point, 2>& axis)
    {
        // The scene's map keeps this raw pointer, and the returned one only serves for further
        // settings. Use a free index: overwriting an entry would lose the record already stored
        // there.
        auto* tooth = new Brackets::BracketTooth(scene.get(), index);
        for (int i = 0; i < 4; ++i)
            tooth->SetMeasurementPoint(i, Math::GeometryObjectPoint(measurement[static_cast<size_t>(i)], 0), true);
        for (int i = 0; i < 2; ++i)
            tooth->SetAxisPoint(i, Math::GeometryObjectPoint(axis[static_cast<size_t>(i)], 0));
        // Marks the two axis points as usable. It is set for each tooth added here, so a test that
        // wants a tooth without a frame has to clear it after the call.
        tooth->SetAxisComputed(true);
        scene->GetBracketTeeth()[index] = tooth;
        return tooth;
    }
};

TEST_F(SetupPlacement, ToothMeshesMoveWithTheirBracketFrameAsNumpyComputesIt)
{
    // The field upper goes only to the Python reference, while the scene works out the jaw for
    // itself. It must therefore be kept in step with objectId and toothIndex by hand.
    struct Case {
        const char* name;
        int objectId;
        int toothIndex;
        bool upper;
        std::array<Point, 4> measurement;
        std::array<Point, 2> axis;
        Matrix object;
        Matrix from;
        Matrix to;
    };
    // The plane of measurement points 2 and 3 is vertical along their line; points 0 and 1 lie on
    // one side of it, or one on each side (then the jaw decides their order).
    const std::array<Point, 4> bothSides = {Point(1.0f, 2.0f, 0.5f), Point(-1.0f, -1.5f, 0.2f), Point(-2.0f, 1.0f, 0.0f),
                                           Point(2.0f, -1.0f, 0.3f)};
    // Seen from above, the line through points 2 and 3 is x + 2y = 0. Here x + 2y is 8 for point 0
    // and 2 for point 1, so both lie on one side; in the set before it is 5 and -4, one on each
    // side.
    const std::array<Point, 4> oneSide = {Point(3.0f, 2.5f, 0.5f), Point(1.0f, 0.5f, 0.2f), Point(-2.0f, 1.0f, 0.0f),
                                         Point(2.0f, -1.0f, 0.3f)};
    // The axis is slightly tilted against z, so a frame that simply took z as its axis would not
    // match the reference.
    const std::array<Point, 2> axis = {Point(0.2f, 0.1f, 4.0f), Point(-0.5f, 0.3f, -10.0f)};
    // The four cases pair each jaw with each point layout. The second is a small move, at most 0.2
    // in shift and 1.5 degrees in angle between from and to; the others are large ones. The third
    // starts from an identity object matrix.
    const Case cases[] = {
        {"upper tooth, points on both sides, set-up move", UpperToothId, UpperToothIndex, true, bothSides, axis,
         Placement(1.0f, -2.0f, 0.5f, 10.0f, -5.0f, 30.0f), Placement(0.5f, 0.5f, 2.0f, 0.0f, 12.0f, -8.0f),
         Placement(-3.0f, 1.0f, 0.0f, 4.0f, 0.0f, 65.0f)},
        {"lower tooth, points on both sides, stripping", LowerToothId, LowerToothIndex, false, bothSides, axis,
         Placement(0.0f, 3.0f, -1.0f, -15.0f, 5.0f, 0.0f), Placement(2.0f, 0.0f, 1.0f, 7.0f, -3.0f, 11.0f),
         Placement(2.1f, 0.2f, 0.9f, 7.0f, -2.0f, 12.5f)},
        {"upper tooth, points on one side", UpperToothId, UpperToothIndex, true, oneSide, axis, Matrix(),
         Placement(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 90.0f), Placement(5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f)},
        {"lower tooth, points on one side", LowerToothId, LowerToothIndex, false, oneSide, axis,
         Placement(1.0f, 1.0f, 1.0f, 0.0f, 45.0f, 0.0f), Placement(-1.0f, 2.0f, 0.0f, 20.0f, 0.0f, 0.0f),
         Placement(0.0f, 0.0f, 3.0f, 0.0f, 0.0f, -40.0f)},
    };
    QJsonArray requests;
    // Filled in the same order as requests, because the comparison below pairs the two by
    // position.
    std::vector<Matrix> answers;
    for (const Case& c : cases) {
        // GoogleTest has already called SetUp once before the body. Calling it again gives each
        // case its own starting scene; the first and third case add the same mesh id and the same
        // tooth index.
        SetUp();
        Geometry::GeometryObject* tooth = AddMesh(c.objectId, L"Tooth", Point(0.0f, 0.0f, 0.0f));
        tooth->GetParameters()->objectMatrix = c.object;
        AddTooth(c.toothIndex, c.measurement, c.axis);
        answers.push_back(scene->GetSetupPlacement(*tooth, c.from, c.to));
        QJsonArray measurement;
        for (const Point& p : c.measurement)
            measurement.append(Json(p));
        requests.append(QJsonObject{{"measurement", measurement},
                                    {"axis", QJsonArray{Json(c.axis[0]), Json(c.axis[1])}},
                                    {"upper", c.upper},
                                    {"object", Json(c.object)},
                                    {"from", Json(c.from)},
                                    {"to", Json(c.to)}});
    }
    const QJsonArray expected =
        RunPythonReference(SourceDir() + QStringLiteral("/tests/geometry/setup_placement_reference.py"), requests);
    // This must stop the test, not just report: an entry absent from the JSON array would read as
    // 0 below and bury the real cause under sixteen misleading differences.
    ASSERT_EQ(expected.size(), static_cast<int>(answers.size()));
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QJsonArray reference = expected[static_cast<int>(i)].toArray();
        // Elements are compared in the storage order of m, so the reference has to return its
        // matrix flattened the same way. The tolerance leaves room for float rounding against the
        // reference's doubles.
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(answers[i].m[k], reference[k].toDouble(), 2e-4) << "element " << k;
    }
}

TEST_F(SetupPlacement, MeshesWithoutABracketFrameStayWhereTheyAre)
{
    const std::array<Point, 4> points = {Point(1.0f, 2.0f, 0.5f), Point(-1.0f, -1.5f, 0.2f), Point(-2.0f, 1.0f, 0.0f),
                                        Point(2.0f, -1.0f, 0.3f)};
    // Tooth index 0 has a complete bracket tooth: only its own mesh may use it.
    AddTooth(0, points, {Point(0.0f, 0.0f, 4.0f), Point(0.0f, 0.0f, -10.0f)});
    // Tooth 13 has a bracket tooth without an axis: no frame to move by.
    Brackets::BracketTooth* frameless = AddTooth(UpperToothIndex, points, {Point(), Point()});
    // AddTooth has just set this flag, so it can only be cleared afterwards.
    frameless->SetAxisComputed(false);
    Geometry::GeometryObject* toothThirteen = AddMesh(UpperToothId, L"Tooth 13", Point());
    Geometry::GeometryObject* toothThirtyThree = AddMesh(LowerToothId, L"Tooth 33", Point());
    const Matrix from = Placement(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 30.0f);
    const Matrix to = Placement(0.0f, 2.0f, 0.0f, 10.0f, 0.0f, 0.0f);
    // A mesh that has no bracket record is passed over silently. A record that exists but has no
    // axis is worth one log line.
    struct Case {
        const char* name;
        Geometry::GeometryObject* mesh;
        int logLines;
    } cases[] = {
        {"a jaw model", Mesh(MaxillaModelId), 0},
        {"an extra mesh", Mesh(ExtraObjectId), 0},
        {"a tooth without a bracket tooth", toothThirtyThree, 0},
        {"a tooth without an axis", toothThirteen, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The object matrix is deliberately not the identity. An identity result then shows that
        // the placement is a movement relative to the object matrix, not the mesh's new matrix.
        c.mesh->GetParameters()->objectMatrix = Placement(3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 15.0f);
        LogCapture log;
        const Matrix placement = scene->GetSetupPlacement(*c.mesh, from, to);
        // Compared exactly, without a tolerance: a mesh that stays put must get a true identity,
        // not a product that merely comes close to it.
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(placement.m[k], Matrix().m[k]) << "element " << k;
        EXPECT_EQ(log.Lines().size(), c.logLines);
    }
    // The complete tooth itself moves.
    const Matrix moved = scene->GetSetupPlacement(*Mesh(ToothElevenId), from, to);
    // Absolute differences are summed so that changes of opposite sign cannot cancel. Without this
    // check, a function that returned the identity for everything would pass the loop above.
    double change = 0.0;
    for (int k = 0; k < 16; ++k)
        change += std::abs(moved.m[k] - Matrix().m[k]);
    EXPECT_GT(change, 0.1);
}

} // namespace
} // namespace Tovo::Test
