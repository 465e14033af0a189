// The scene digest (checked against an independent python3 hashlib re-implementation of the feed
// order over a dumped scene), the model-original test, and the distance-map switches with undo.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/math/MD5.h"
#include "tovo/utils/Progress.h"

#include "tests/geometry/SceneFixture.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Tovo::Geometry::Geometry;
using Tovo::Geometry::GeometryObject;
using Tovo::History::HistoryManager;

// Adds a mesh: a tetrahedron scaled and shifted by the id, with a translated object matrix.
GeometryObject* AddTetrahedron(Geometry& scene, int id, float shift)
{
    Tovo::Math::Matrix matrix;
    matrix.Translate(shift, -2.5f * shift, 0.3f);
    // A shift of 1 moves the mesh by (1, -2.5, 0.3). The matrix stays apart from the vertex
    // positions, which are written untransformed below.
    GeometryObject* object = scene.AddGeometryObject(id, L"mesh", matrix);
    if (!object || !object->CreateVertices(4) || !object->CreateFaces(4))
        return nullptr;
    // The uneven decimals exercise the digest's cut to whole thousandths: -0.0004 becomes 0,
    // -3.3333 becomes -3333 and 9.87654 becomes 9876.
    const Tovo::Math::Point corners[4] = {
        {shift, 0.0f, 0.0f}, {shift + 10.25f, -0.0004f, 1.0f}, {shift, 7.125f, -3.3333f}, {shift - 1.5f, 2.0f, 9.87654f}};
    for (int i = 0; i < 4; ++i)
        object->GetVertices()[i].position = corners[i];
    // Neighbouring faces run along their shared edge in opposite directions, for example 1 to 0 in
    // the first face and 0 to 1 in the second, which keeps the winding consistent.
    const int faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    for (int f = 0; f < 4; ++f)
        object->GetFaces()[f] = Tovo::Geometry::Face(faces[f][0], faces[f][1], faces[f][2]);
    // The positions were written straight into the vertex array, so the box has to be brought up
    // to date by hand; the pivot test reads its centre.
    object->UpdateBoundingBox();
    return object;
}

// Turns the 16 digest bytes into 32 lower-case hex digits, the form in which Python's hexdigest
// prints them.
std::string DigestHex(const Geometry& scene)
{
    Tovo::Math::MD5 digest;
    scene.CalculateMD5(digest);
    unsigned char bytes[16];
    digest.Final(bytes);
    return QByteArray(reinterpret_cast<const char*>(bytes), 16).toHex().toStdString();
}

// Writes the numbers that make up the model, one value or list per line, for the python oracle.
void DumpScene(const Geometry& scene, QTextStream& out)
{
    const Tovo::Geometry::GeometryParameters& p = scene.GetParameters();
    // Seventeen significant digits bring a float or double back unchanged when the script parses
    // the text, so no difference can come from the dump itself.
    auto number = [](double value) { return QString::number(value, 'g', 17); };
    auto matrix = [&](const Tovo::Math::Matrix& m) {
        QStringList values;
        for (double element : m.m)
            values << number(element);
        return values.join(' ');
    };
    out << "floats";
    // The script feeds values in the order it reads them, so this order is part of the expected
    // digest. Note that the right condyle's point comes first, while for the angles the left one
    // does.
    for (float value : {p.rightCondylePoint.x, p.rightCondylePoint.y, p.rightCondylePoint.z, p.leftCondylePoint.x,
                        p.leftCondylePoint.y, p.leftCondylePoint.z, p.articulatorRotationAngle,
                        p.leftCondyleRotationAngle, p.rightCondyleRotationAngle, p.leftCondyleEminenceAngle,
                        p.rightCondyleEminenceAngle, p.bothCondylesProtrusion})
        out << ' ' << number(value);
    out << "\nmode " << p.articulatorRotationMode << "\nscene " << matrix(p.sceneMatrix) << '\n';
    for (const GeometryObject* object : scene.GetObjects()) {
        // The mesh's own id is not written, because it is no part of the digest. The group id
        // stands on this line, but the script holds it back and feeds it after the matrix, just
        // before the face corners.
        const auto* parameters = object->GetParameters();
        out << "object " << int(parameters->visible) << ' ' << int(parameters->movesWithArticulator) << ' '
            << parameters->groupId << "\nmatrix " << matrix(parameters->objectMatrix) << "\ncorners";
        // A mesh without faces still gets its "corners" word, and the script needs that line to
        // feed the held group id.
        for (int f = 0; f < object->GetFaceCount(); ++f)
            for (int corner : object->GetFaces()[f].corners)
                out << ' ' << corner;
        out << "\nvertices";
        for (int v = 0; v < object->GetVertexCount(); ++v) {
            const Tovo::Math::Point& position = object->GetVertices()[v].position;
            out << ' ' << number(position.x) << ' ' << number(position.y) << ' ' << number(position.z);
        }
        out << '\n';
    }
    // Groups follow after all the meshes, and unlike a mesh a group does feed its own id.
    for (const Tovo::Geometry::GeometryGroup* group : scene.GetGroups()) {
        const auto& item = group->GetGroupParameters().item;
        out << "group " << int(item.visible) << ' ' << int(item.movesWithArticulator) << ' ' << group->GetId()
            << '\n';
    }
}

// The feed order and encodings, written from the file format's description, not from the code.
const char* kDigestScript = R"PY(
import hashlib, struct, sys
md5 = hashlib.md5()
def f32(v): return struct.unpack('<f', struct.pack('<f', float(v)))[0]
def put_int(v): md5.update(struct.pack('<i', v))
def put_float(v):
    scaled = f32(v) * 1000.0
    put_int(int(scaled) if -2147483649.0 < scaled < 2147483648.0 else -2147483648)
def put_byte(v): md5.update(bytes([int(v) & 0xFF]))
groups = []
for line in open(sys.argv[1]):
    word, *values = line.split()
    if word == 'floats':
        for v in values: put_float(v)
    elif word == 'mode': put_int(int(values[0]))
    elif word in ('scene', 'matrix'):
        for v in values: put_float(v)
    elif word == 'object':
        put_byte(values[0]); put_byte(values[1]); pending_group = int(values[2])
    elif word == 'corners':
        put_int(pending_group)
        for v in values: put_int(int(v))
    elif word == 'vertices':
        for v in values: put_float(v)
    elif word == 'group':
        put_byte(values[0]); put_byte(values[1]); put_int(int(values[2]))
print(md5.hexdigest())
)PY";

// Uses a bare scene instead of the shared fixture, so each test adds just the meshes it needs. The
// HistoryManager is one instance for the whole process, hence the clearing before and after every
// test.
class GeometryDigest : public testing::Test {
protected:
    void SetUp() override { HistoryManager::GetInstance()->ClearHistory(); }
    void TearDown() override
    {
        // Steps refer to the scene: they go before it.
        HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }

    std::unique_ptr<Geometry> scene = std::make_unique<Geometry>();
};

TEST_F(GeometryDigest, FeedOrderMatchesIndependentPythonDigest)
{
    Tovo::Geometry::GeometryParameters& p = scene->GetParameters();
    // Values with a fourth decimal tell cutting from rounding: -36.0009 is fed as -36000, where
    // rounding would give -36001.
    p.rightCondylePoint = {45.5f, 25.0f, -36.0009f};
    p.articulatorRotationAngle = -1.2345f;
    p.leftCondyleRotationAngle = 0.5f;
    p.rightCondyleEminenceAngle = 33.3f;
    p.bothCondylesProtrusion = 2.0005f;
    p.articulatorRotationMode = 2;
    p.sceneMatrix.Translate(1.5f, -7.25f, 0.001f);
    ASSERT_NE(AddTetrahedron(*scene, 0x10000, 1.0f), nullptr);
    ASSERT_NE(AddTetrahedron(*scene, 0x10700, -4.75f), nullptr);
    ASSERT_NE(scene->AddGroup("jaws", false, true, true), nullptr);
    ASSERT_NE(AddTetrahedron(*scene, 0x20001, 12.0f), nullptr);
    // A hidden mesh makes its visible byte 0, so a digest that ignored the flag or fed a constant
    // 1 would not match.
    scene->GetObjects().back()->GetParameters()->visible = false;

    QTemporaryDir folder;
    QFile dump(folder.filePath("scene.txt"));
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly | QIODevice::Text));
    {
        // The inner scope ends the stream, whose destructor flushes its buffer into the file
        // before the file is closed.
        QTextStream out(&dump);
        DumpScene(*scene, out);
    }
    dump.close();
    QFile script(folder.filePath("digest.py"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(kDigestScript);
    // Closing writes out the buffered script, so the Python process started below finds it
    // complete.
    script.close();
    QByteArray out;
    ASSERT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(), {script.fileName(), dump.fileName()}, &out), 0);
    // Python's print ends the digest with a newline, which trimmed() takes off before the
    // comparison.
    EXPECT_EQ(DigestHex(*scene), out.trimmed().toStdString());
}

TEST_F(GeometryDigest, OnlyTheModelCounts)
{
    ASSERT_NE(AddTetrahedron(*scene, 0x10000, 1.0f), nullptr);
    const std::string before = DigestHex(*scene);
    // None of the fields changed from here to the lock is in the feed: names, the implant index,
    // the kind of distance map and the implants lock.
    scene->GetParameters().name = L"renamed model";
    scene->GetParameters().currentImplantIndex = 7;
    scene->GetParameters().distanceMapKind = 2;
    scene->GetObjects().front()->GetParameters()->name = L"renamed mesh";
    scene->CreateImplantsLock("pass", "owner");
    EXPECT_EQ(DigestHex(*scene), before);

    // The same meshes in another scene give the same digest.
    Geometry twin;
    ASSERT_NE(AddTetrahedron(twin, 0x10000, 1.0f), nullptr);
    EXPECT_EQ(DigestHex(twin), before);
}

TEST_F(GeometryDigest, ModelIsOriginalUntilAChangeOfAThousandth)
{
    // Until KeepModelDigest has stored a digest there is nothing to compare with, and the answer
    // is false.
    EXPECT_FALSE(scene->IsModelOriginal()) << "a scene not read from a model file";
    GeometryObject* object = AddTetrahedron(*scene, 0x10000, 1.0f);
    ASSERT_NE(object, nullptr);
    scene->KeepModelDigest();
    EXPECT_TRUE(scene->IsModelOriginal());

    struct Case {
        const char* name;
        float move;
        bool original;
    };
    // Vertex 0 starts at x = 1.0, which is fed as 1000. Adding 0.0004 gives 1000.4, cut to 1000
    // again, while adding 0.002 goes past 1001. The start value matters: from 1.0009 the small
    // move would reach 1.0013 and change the digest.
    const Case cases[] = {{"below a thousandth", 0.0004f, true}, {"two thousandths", 0.002f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tovo::Math::Point& position = object->GetVertices()[0].position;
        const Tovo::Math::Point saved = position;
        position.x += c.move;
        EXPECT_EQ(scene->IsModelOriginal(), c.original);
        // The saved copy is put back because subtracting the move could leave a rounding error
        // that carries into the next case.
        position = saved;
    }
    // The vertex is back in its place, so only this scene parameter can make the model differ from
    // the kept digest.
    scene->GetParameters().articulatorRotationAngle = 1.0f;
    EXPECT_FALSE(scene->IsModelOriginal());
}

// Distance-map switches.

// A runner on the calling thread that records the text of every job it runs, and calls atJob as
// each job starts.
class TextRecordingProgress : public Tovo::Utils::Progress {
public:
    std::vector<std::wstring> texts;
    std::function<void()> atJob;
    bool Execute(const std::wstring& text) override
    {
        // The text is recorded and atJob called before the base class gets the job, so atJob sees
        // the scene as it is when the computation begins.
        texts.push_back(text);
        if (atJob)
            atJob();
        return Progress::Execute(text);
    }
    void SetRange(int start, int end) override { Progress::SetRange(start, end); }
    void SetValue(int value) override { Progress::SetValue(value); }
};

// Folds the flag and the kind into one number. The kind can stay set while the flag is off, so it
// counts only when the flag is on; a shown map of kind 0 gives 0, not -1.
int DistanceMap(const Geometry& scene)
{
    return scene.GetParameters().distanceMapShown ? scene.GetParameters().distanceMapKind : -1;
}

TEST_F(GeometryDigest, OcclusionOnOverCollisionUndoesToCollision)
{
    scene->CalculateCollisionMap(true);
    EXPECT_EQ(DistanceMap(*scene), Geometry::CollisionDistanceMap);
    scene->CalculateOcclusionMap(true, nullptr);
    EXPECT_EQ(DistanceMap(*scene), Geometry::OcclusionDistanceMap);
    EXPECT_TRUE(scene->IsOcclusionMapShown());
    // One undo has to bring back the map that was replaced, not merely hide the new one.
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(DistanceMap(*scene), Geometry::CollisionDistanceMap);
    EXPECT_FALSE(scene->IsOcclusionMapShown());
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(DistanceMap(*scene), Geometry::OcclusionDistanceMap);
}

TEST_F(GeometryDigest, MapOffClearsColoursAndRecordsOneStep)
{
    GeometryObject* object = AddTetrahedron(*scene, 0x10000, 1.0f);
    ASSERT_NE(object, nullptr);
    struct Case {
        const char* name;
        void (*switchOff)(Geometry&);
    };
    const Case cases[] = {
        {"occlusion", [](Geometry& s) { s.CalculateOcclusionMap(false, nullptr); }},
        {"collisions", [](Geometry& s) { s.CalculateCollisionMap(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryManager::GetInstance()->ClearHistory();
        // Each case starts with no map shown, and still the switch-off must clear the colours,
        // record a step and notify.
        scene->GetParameters().distanceMapShown = false;
        scene->GetParameters().distanceMapKind = 0;
        ASSERT_TRUE(object->CreateVertexSecondaryColors(4));
        // Cleared here so that the changed mark checked below can only come from the switch-off.
        object->SetMeshChanged(false);
        Tovo::Test::SceneNotificationRecorder observer;
        scene->AddObserver(&observer);
        c.switchOff(*scene);
        EXPECT_EQ(object->GetSecondaryColorCount(), 0);
        EXPECT_EQ(object->GetSecondaryColors(), nullptr);
        EXPECT_TRUE(object->IsMeshChanged());
        EXPECT_TRUE(HistoryManager::GetInstance()->CanUndo());
        EXPECT_EQ(observer.calls, (std::vector<std::string>{"UpdateDrawing", "UpdateState"}));
        // Undo of the switch-off shows the map again.
        HistoryManager::GetInstance()->Undo();
        // -1 stands for no map, so this accepts a map of whatever kind.
        EXPECT_NE(DistanceMap(*scene), -1);
        // The steps refer to the old scene and must go before it is replaced. Replacing it inside
        // the loop body also ends the scene before the observer it was given, which lives for one
        // pass only.
        HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Geometry>();
        // The old mesh went with the old scene, so the pointer has to be taken anew for the next
        // case.
        object = AddTetrahedron(*scene, 0x10000, 1.0f);
        ASSERT_NE(object, nullptr);
    }
}

TEST_F(GeometryDigest, OcclusionMapIntoCallersSetSendsAndPushesNothing)
{
    Tovo::Test::SceneNotificationRecorder observer;
    scene->AddObserver(&observer);
    Tovo::History::HistorySet set;
    // With a set given, the commands are left to the caller: nothing reaches the HistoryManager
    // and no observer is called. SelectItemByIdAndKind differs here, as it notifies even when it
    // is given a set.
    scene->CalculateOcclusionMap(true, &set);
    EXPECT_EQ(set.GetCommandCount(), 1);
    scene->CalculateOcclusionMap(false, &set);
    EXPECT_EQ(set.GetCommandCount(), 3) << "recompute-on-undo and map-off commands";
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_TRUE(observer.calls.empty());
}

TEST_F(GeometryDigest, RecordDistanceMapUpdateOnlyWhileAMapIsShown)
{
    struct Case {
        bool shown;
        int kind;
        int commands;
    };
    // A new scene's block is "shown" with kind 0: no map is shown, so none is recorded.
    const Case cases[] = {{false, 1, 0}, {false, 0, 0}, {true, 1, 1}, {true, 2, 1}, {true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown << " kind " << c.kind);
        scene->GetParameters().distanceMapShown = c.shown;
        scene->GetParameters().distanceMapKind = c.kind;
        Tovo::History::HistorySet set;
        scene->RecordDistanceMapUpdate(&set);
        // A null set is accepted and records nothing; the check after the loop shows that no step
        // went to the HistoryManager instead.
        scene->RecordDistanceMapUpdate(nullptr);
        EXPECT_EQ(set.GetCommandCount(), c.commands);
        scene->ClearDistanceMapFlag(nullptr);
        EXPECT_EQ(DistanceMap(*scene), -1);
        // Clearing resets the kind only if the flag was on: {true, 2} ends with kind 0, while
        // {false, 1} keeps its 1.
        EXPECT_EQ(scene->GetParameters().distanceMapKind, c.shown ? 0 : c.kind);
    }
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(GeometryDigest, ShowOcclusionMapIsOneStepAndSkipsAnUnchangedOption)
{
    Tovo::Test::SceneNotificationRecorder observer;
    scene->AddObserver(&observer);
    // The option is already off in a new scene, so this call must neither record nor notify.
    scene->ShowOcclusionMap(false);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_TRUE(observer.calls.empty());

    // A new scene has the flag on with kind 0, for which DistanceMap gives 0. Switching it off
    // makes -1 the state that the undo below must return to.
    scene->GetParameters().distanceMapShown = false;
    scene->ShowOcclusionMap(true);
    EXPECT_TRUE(scene->GetParameters().occlusionContactOnly);
    EXPECT_EQ(DistanceMap(*scene), Geometry::OcclusionDistanceMap);
    EXPECT_EQ(observer.calls, (std::vector<std::string>{"UpdateState", "UpdateGeometry"}));
    HistoryManager::GetInstance()->Undo();
    // The option and the map go back together in a single undo, and the history is then empty.
    EXPECT_FALSE(scene->GetParameters().occlusionContactOnly);
    EXPECT_EQ(DistanceMap(*scene), -1);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

// The map shown with the option is computed once, with the option already switched: computed
// before, the contacts-only switch would be drawn with the colours of the full map.
TEST_F(GeometryDigest, ShowOcclusionMapComputesTheMapWithTheNewOption)
{
    TextRecordingProgress runner;
    std::vector<bool> optionAtJob;
    // Reads the option at the moment a job starts, which the final state of the scene could not
    // tell.
    runner.atJob = [&] { optionAtJob.push_back(scene->IsOcclusionOptionOn()); };
    scene->SetProgress(&runner);
    scene->ShowOcclusionMap(true);
    EXPECT_EQ(runner.texts, (std::vector<std::wstring>{L"Calculating occlusion..."}));
    // One entry means one computation, and true means the option was switched before it.
    EXPECT_EQ(optionAtJob, (std::vector<bool>{true}));
    runner.texts.clear();
    scene->ShowOcclusionMap(false);
    EXPECT_TRUE(runner.texts.empty()) << "hiding the map computed it";
    EXPECT_FALSE(scene->IsOcclusionOptionOn());
    EXPECT_EQ(DistanceMap(*scene), -1);
    // The runner is local to the test while the scene lives on until TearDown, so the scene must
    // let go of the pointer here.
    scene->SetProgress(nullptr);
}

TEST_F(GeometryDigest, PrintingShowsTheMapAndRestoresTheFlagAfterwards)
{
    struct Case {
        bool shown;
        int kind;
        std::vector<std::wstring> texts;  // jobs run by printing and restoring
    };
    // The jobs show who computes what. With no map, printing computes occlusion and restoring
    // computes nothing; with occlusion shown, its colours are reused; with collisions shown,
    // printing overwrites them, so restoring has to compute them again.
    const Case cases[] = {
        {false, Geometry::NoDistanceMap, {L"Calculating occlusion..."}},
        {true, Geometry::OcclusionDistanceMap, {}},
        {true, Geometry::CollisionDistanceMap, {L"Calculating occlusion...", L"Calculating collisions..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown << " kind " << c.kind);
        scene->GetParameters().distanceMapShown = c.shown;
        scene->GetParameters().distanceMapKind = c.kind;
        TextRecordingProgress runner;
        scene->SetProgress(&runner);
        scene->ShowOcclusionMapForPrinting();
        EXPECT_TRUE(scene->GetParameters().distanceMapShown);
        scene->RestoreDistanceMapAfterPrinting();
        EXPECT_EQ(scene->GetParameters().distanceMapShown, c.shown);
        EXPECT_EQ(runner.texts, c.texts);
        scene->SetProgress(nullptr);
    }
    // Printing is a passing change of the view and leaves no undo step in any of the cases.
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(GeometryDigest, ManipulatorPivotsMoveToEveryMeshCentre)
{
    GeometryObject* first = AddTetrahedron(*scene, 0x10000, 1.0f);
    GeometryObject* second = AddTetrahedron(*scene, 0x10700, -4.75f);
    ASSERT_TRUE(first && second);
    scene->UpdateObjectsManipulatorAxes();
    for (GeometryObject* object : {first, second}) {
        // The box is in the mesh's own space, so its centre goes through the object matrix. For
        // the first mesh x runs from -0.5 to 11.25, the centre is 5.375, and the shift of 1 puts
        // the pivot at 6.375.
        const Tovo::Math::Point expected = object->GetBoundingBox().GetCenter().Transform(object->GetMatrix());
        const Tovo::Math::Point pivot = object->GetParameters()->GetPivot();
        EXPECT_FLOAT_EQ(pivot.x, expected.x);
        EXPECT_FLOAT_EQ(pivot.y, expected.y);
        EXPECT_FLOAT_EQ(pivot.z, expected.z);
    }
}

} // namespace
