// The set-up steps job and the scene's set-up steps command: teeth go from their initial named
// matrix to their final (live) one by a turn about their box centre and a shift; the scene's
// matrix of every stage equals the one an independent numpy script gives (the turn and the shift
// each growing with the stage), and the steps found equal the steps that script finds; a limit
// one percent already exceeds fails with its log line and leaves the scene and its history as
// they were.

#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobCalculateSetupSteps.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/geometry/Face.h"
#include "tovo/history/HistoryManager.h"

#include "tests/support/TestSupport.h"
#include "tests/support/LogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <vector>

namespace Tovo::Test {
namespace {

using SetupScene = Tovo::Geometry::Geometry;

struct SetupTooth {
    int index;                       // tooth index; 0-2 are incisors and canines
    std::vector<Math::Point> reference;
    bool withAxis;
    Math::Point turnAxis;
    float degrees;
    Math::Point centre;
    Math::Point shift;
};

struct SetupCase {
    const char* name;
    float deviation;
    float angle;
    std::vector<SetupTooth> teeth;
};

const std::vector<Math::Point> SetupCrown = {{1.0f, 0.2f, 0.0f}, {-0.9f, 0.1f, 0.3f}, {0.1f, 1.1f, 4.0f}, {0.0f, -1.2f, 4.2f}};

std::vector<SetupCase> SetupCases()
{
    return {
        {"OneMolarShifted", 2.0f, 1.4f, {{5, SetupCrown, false, {0, 0, 1}, 0.0f, {}, {5.3f, 0.0f, 0.0f}}}},
        {"NoToothMoves", 2.0f, 1.4f, {{5, SetupCrown, true, {0, 0, 1}, 0.0f, {}, {}}}},
        {"TurnsAndShifts",
         1.0f,
         1.4f,
         {{0, SetupCrown, true, {0.0f, 1.0f, 0.2f}, 11.3f, {0.0f, 0.0f, 2.0f}, {0.7f, -1.1f, 0.0f}},
          {3, SetupCrown, false, {1.0f, 0.0f, 0.0f}, 25.0f, {0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.35f}},
          {8, SetupCrown, true, {0.3f, 0.3f, 1.0f}, -7.7f, {1.0f, 1.0f, 1.0f}, {2.9f, 0.4f, -0.6f}}}},
        {"AngleDecides", 50.0f, 2.3f, {{5, SetupCrown, true, {0.0f, 0.0f, 1.0f}, 30.5f, {}, {}}}},
        {"OnePercentTooMuch", 0.01f, 1.4f, {{5, SetupCrown, false, {0, 0, 1}, 0.0f, {}, {5.3f, 0.0f, 0.0f}}}},
    };
}

QJsonArray SetupJson(const Math::Point& p)
{
    return {p.x, p.y, p.z};
}

// The numpy script's answer for the case.
QJsonObject SetupReference(const SetupCase& c)
{
    QJsonArray teeth;
    for (const SetupTooth& t : c.teeth) {
        QJsonArray reference;
        for (const Math::Point& p : t.reference)
            reference.append(SetupJson(p));
        QJsonObject tooth{{"reference", reference},
                          {"front", t.index % 8 <= 2},
                          {"turn", QJsonArray{t.turnAxis.x, t.turnAxis.y, t.turnAxis.z, t.degrees}},
                          {"centre", SetupJson(t.centre)},
                          {"shift", SetupJson(t.shift)}};
        tooth["axis"] = t.withAxis ? QJsonValue(QJsonArray{QJsonArray{0.0, 0.0, -6.0}, QJsonArray{0.2, 0.1, 5.0}})
                                   : QJsonValue();
        teeth.append(tooth);
    }
    const QJsonObject request{{"limits", QJsonArray{c.deviation, c.angle}}, {"teeth", teeth}};
    QProcess process;
    process.start(SystemPython(), {SourceDir() + "/tests/geometry/setup_steps_reference.py"});
    EXPECT_TRUE(process.waitForStarted());
    process.write(QJsonDocument(request).toJson());
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// The numpy matrix of one stage of tooth k.
Math::Matrix StageMatrix(const QJsonObject& reference, std::size_t k, int stage)
{
    const QJsonArray values = reference["matrices"].toArray()[static_cast<int>(k)].toArray()[stage].toArray();
    Math::Matrix m;
    for (int e = 0; e < 16; ++e)
        m.m[e] = values[e].toDouble();
    return m;
}

// An octahedron of radius 1 about centre, its faces turned inward as the scene's closed meshes.
void MakeOctahedron(Tovo::Geometry::GeometryObject& object, const Math::Point& centre)
{
    object.CreateVertices(6);
    object.CreateFaces(8);
    Tovo::Geometry::Vertex* v = object.GetVertices();
    const Math::Vector axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        v[2 * a].position = centre + axes[a];
        v[2 * a + 1].position = centre + (-axes[a]);
    }
    Tovo::Geometry::Face* f = object.GetFaces();
    int n = 0;
    for (int sx = 0; sx < 2; ++sx)
        for (int sy = 0; sy < 2; ++sy)
            for (int sz = 0; sz < 2; ++sz) {
                // (x, y, z) is counter-clockwise seen from outside when an even number of the
                // three corners lie on the negative side; inward is the other order.
                const bool even = (sx + sy + sz) % 2 == 0;
                const int x = sx, y = 2 + sy, z = 4 + sz;
                f[n++] = even ? Tovo::Geometry::Face(x, z, y) : Tovo::Geometry::Face(x, y, z);
            }
    object.RecalculateGeometry();
}

// Fills the scene with the case's teeth: tooth meshes about their turn centres with bracket teeth
// carrying the reference and axis points; the initial named matrix leaves them at rest and their
// live matrix is the numpy matrix of the last stage.
void FillScene(SetupScene& scene, const SetupCase& c, const QJsonObject& reference)
{
    ASSERT_EQ(reference["matrices"].toArray().size(), static_cast<int>(c.teeth.size()));
    std::vector<Tovo::Geometry::GeometryObject*> meshes;
    for (const SetupTooth& t : c.teeth) {
        const int id = SetupScene::GetToothObjectId(static_cast<unsigned>(t.index));
        Tovo::Geometry::GeometryObject* mesh = scene.AddGeometryObject(id, L"tooth");
        ASSERT_TRUE(mesh);
        MakeOctahedron(*mesh, t.centre);
        meshes.push_back(mesh);
        auto* tooth = new Brackets::BracketTooth(&scene, t.index);
        scene.GetBracketTeeth()[t.index] = tooth;
        for (int i = 0; i < 4; ++i)
            tooth->SetReferencePoint(i, Math::GeometryObjectPoint(t.reference[static_cast<std::size_t>(i)], id));
        if (t.withAxis) {
            tooth->SetAxisPoint(0, Math::GeometryObjectPoint(Math::Point(0.0f, 0.0f, -6.0f), id));
            tooth->SetAxisPoint(1, Math::GeometryObjectPoint(Math::Point(0.2f, 0.1f, 5.0f), id));
            tooth->SetAxisComputed(true);
        }
        ASSERT_EQ(tooth->HasAxis(), t.withAxis);
    }
    scene.CreateInitialAndFinalPositions();
    for (std::size_t k = 0; k < meshes.size(); ++k)
        meshes[k]->GetParameters()->objectMatrix = StageMatrix(reference, k, 100);
}

std::vector<int> SetupStepsOf(const QJsonObject& reference)
{
    std::vector<int> steps;
    for (const QJsonValue& v : reference["steps"].toArray())
        steps.push_back(v.toInt());
    return steps;
}

class SetupStepsTest : public ::testing::TestWithParam<SetupCase> {
protected:
    void TearDown() override { History::HistoryManager::GetInstance()->ClearHistory(); }
};

TEST_P(SetupStepsTest, JobFindsTheStepsOfTheReference)
{
    const SetupCase& c = GetParam();
    const QJsonObject reference = SetupReference(c);
    SetupScene scene;
    FillScene(scene, c, reference);
    LogCapture log;
    Tovo::Geometry::GeometryJobCalculateSetupSteps job(&scene);
    job.SetLimits(c.deviation, c.angle);
    job.Run(nullptr, L"");
    const std::vector<int> expected = SetupStepsOf(reference);
    if (reference["steps"].isNull()) {
        EXPECT_FALSE(job.GetResult());
        EXPECT_TRUE(job.GetSteps().empty());
        EXPECT_TRUE(log.Lines().contains("GeometryJobCalculateSetupSteps Too small maximum deviation for one step"));
    } else {
        EXPECT_TRUE(job.GetResult());
        EXPECT_EQ(std::vector<int>(job.GetSteps().begin(), job.GetSteps().end()), expected);
    }
}

// Every stage's matrix of every tooth equals the numpy one.
TEST_P(SetupStepsTest, StageMatricesFollowTheReferenceInterpolation)
{
    const SetupCase& c = GetParam();
    const QJsonObject reference = SetupReference(c);
    SetupScene scene;
    FillScene(scene, c, reference);
    for (std::size_t k = 0; k < c.teeth.size(); ++k) {
        const auto* mesh =
            scene.GetGeometryObject(SetupScene::GetToothObjectId(static_cast<unsigned>(c.teeth[k].index)));
        ASSERT_TRUE(mesh);
        for (int stage = 0; stage <= 100; ++stage) {
            SCOPED_TRACE(testing::Message() << "tooth " << k << " stage " << stage);
            const Math::Matrix expected = StageMatrix(reference, k, stage);
            const Math::Matrix actual = scene.GetSetupStepMatrix(*mesh, stage);
            for (int e = 0; e < 16; ++e)
                ASSERT_NEAR(actual.m[e], expected.m[e], 2e-5) << "element " << e;
        }
    }
}

// The scene's command: the steps become the required set-up steps as one undo step; a failed
// job changes nothing and records nothing.
TEST_P(SetupStepsTest, SceneCommandStoresTheStepsAsOneUndoStep)
{
    const SetupCase& c = GetParam();
    const QJsonObject reference = SetupReference(c);
    SetupScene scene;
    FillScene(scene, c, reference);
    scene.GetParameters().requiredMaxDistance = c.deviation;
    scene.GetParameters().requiredMaxRotation = c.angle;
    scene.GetParameters().requiredSetupSteps = {0, 50, 100};
    History::HistoryManager& history = *History::HistoryManager::GetInstance();
    history.ClearHistory();
    const bool ok = scene.CalculateSetupSteps();
    if (reference["steps"].isNull()) {
        EXPECT_FALSE(ok);
        EXPECT_FALSE(history.CanUndo());
        EXPECT_EQ(scene.GetParameters().requiredSetupSteps, (std::vector<int>{0, 50, 100}));
        return;
    }
    ASSERT_TRUE(ok);
    EXPECT_EQ(scene.GetParameters().requiredSetupSteps, SetupStepsOf(reference));
    ASSERT_TRUE(history.CanUndo());
    history.Undo();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(scene.GetParameters().requiredSetupSteps, (std::vector<int>{0, 50, 100}));
    history.Redo();
    EXPECT_EQ(scene.GetParameters().requiredSetupSteps, SetupStepsOf(reference));
}

INSTANTIATE_TEST_SUITE_P(Cases, SetupStepsTest, ::testing::ValuesIn(SetupCases()),
                         [](const ::testing::TestParamInfo<SetupCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tovo::Test
