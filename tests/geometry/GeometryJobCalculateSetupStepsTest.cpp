// The set-up steps job and the scene's set-up steps command: the steps found for teeth whose
// set-up matrices at every stage an independent numpy script gives (a turn about a centre and a
// shift, each growing with the stage) equal the steps that script finds; a limit one percent
// already exceeds fails with its log line and leaves the scene and its history as they were.

#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobCalculateSetupSteps.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"

#include "tests/support/TestSupport.h"
#include "tests/utils/LogCapture.h"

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

// Fills the scene with the case's teeth: tooth meshes at rest, bracket teeth with the reference
// and axis points and the numpy set-up matrix of every stage.
void FillScene(SetupScene& scene, const SetupCase& c, const QJsonObject& reference)
{
    const QJsonArray matrices = reference["matrices"].toArray();
    for (std::size_t k = 0; k < c.teeth.size(); ++k) {
        const SetupTooth& t = c.teeth[k];
        const int id = SetupScene::GetToothObjectId(static_cast<unsigned>(t.index));
        ASSERT_TRUE(scene.AddGeometryObject(id, L"tooth"));
        auto* tooth = new Brackets::BracketTooth(&scene, t.index);
        scene.GetBracketTeeth()[t.index] = tooth;
        for (int i = 0; i < 4; ++i)
            tooth->SetReferencePoint(i, Math::GeometryObjectPoint(t.reference[static_cast<std::size_t>(i)], id));
        if (t.withAxis) {
            tooth->SetAxisPoint(0, Math::GeometryObjectPoint(Math::Point(0.0f, 0.0f, -6.0f), id));
            tooth->SetAxisPoint(1, Math::GeometryObjectPoint(Math::Point(0.2f, 0.1f, 5.0f), id));
            tooth->SetAxisComputed(true);
        }
        const QJsonArray stages = matrices[static_cast<int>(k)].toArray();
        ASSERT_EQ(stages.size(), 101);
        for (int s = 0; s <= 100; ++s) {
            Math::Matrix m;
            for (int e = 0; e < 16; ++e)
                m.m[e] = stages[s].toArray()[e].toDouble();
            tooth->SetSetupMatrix(s, m);
        }
        ASSERT_EQ(tooth->HasAxis(), t.withAxis);
    }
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
        EXPECT_TRUE(log.Messages().contains("GeometryJobCalculateSetupSteps Too small maximum deviation for one step"));
    } else {
        EXPECT_TRUE(job.GetResult());
        EXPECT_EQ(std::vector<int>(job.GetSteps().begin(), job.GetSteps().end()), expected);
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
