// The loading kinds that replace the model (2), import a jaw-motion recording (6) and read a
// folder of study files (8), the closing steps of a study-file load, and the wax-up teeth.
#include "tests/studies/StudyTestSupport.h"

#include "tests/geometry/exporters/ExportersTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/zebris/Zebris.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QProcess>
#include <QResource>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace Tovo::Studies::Test {
namespace {

using Geometry::GeometryObject;
using Tovo::Test::JsonRow;

// Gives a mesh one triangle at height z.
void MakeTriangle(GeometryObject* object, float z)
{
    // The arrays must be created before their elements are written, and the recalculation comes
    // last because it works from the finished positions and face.
    object->CreateVertices(3);
    object->CreateFaces(1);
    object->GetVertices()[0].position = Math::Point(0, 0, z);
    object->GetVertices()[1].position = Math::Point(1, 0, z);
    object->GetVertices()[2].position = Math::Point(0, 1, z);
    object->GetFaces()[0] = Geometry::Face(0, 1, 2);
    object->RecalculateGeometry();
}

// The history manager is a single shared instance, so steps left by one test would be visible to
// the next. Clearing it on both sides lets the tests ask CanUndo about their own steps only.
class StudyMoreLoadKinds : public StudyFileFixture {
protected:
    void SetUp() override
    {
        StudyFileFixture::SetUp();
        History::HistoryManager::GetInstance()->ClearHistory();
    }
    void TearDown() override
    {
        // The history is cleared before the base fixture is torn down, in the reverse order of
        // SetUp.
        History::HistoryManager::GetInstance()->ClearHistory();
        StudyFileFixture::TearDown();
    }

    // A model file written by the independent model-file writer: a maxilla of one triangle and a
    // mandible of one triangle.
    std::wstring WriteModelFile(const char* name)
    {
        // The two faces share vertices 0 and 2 and differ in their fourth column, 0x00 and 0x01.
        // After a replacement they appear as two objects, with the ids 0 and 0x10000.
        const QJsonObject mesh{
            {"vertices", QJsonArray{JsonRow({0, 0, 0}), JsonRow({5, 0, 0}), JsonRow({0, 5, 0}), JsonRow({0, 0, 5})}},
            {"faces", QJsonArray{JsonRow({0, 1, 2, 0x00, 0}), JsonRow({0, 2, 3, 0x01, 0})}}};
        const QJsonObject description{{"version", 4}, {"chunks", QJsonArray{QJsonObject{{"mesh", mesh}}}}};
        const std::wstring path = PathOf(name);
        Tovo::Test::WriteModelFile(QString::fromStdWString(PathOf("model.json")), QString::fromStdWString(path),
                                   description);
        return path;
    }

    // Saves the study into the temporary folder, which leaves it unmodified.
    bool SaveUnmodified(Study& study)
    {
        // The save gives a known starting point: whatever IsModified reports afterwards comes from
        // the load under test. The modified flag is looked at only if the save succeeded.
        study.SetSavePath(PathOf("saved"), nullptr, false);
        return study.SaveStudyFile() && !study.IsModified();
    }
};

TEST_F(StudyMoreLoadKinds, ReplacedModelKeepsTheSceneAndItsOtherObjects)
{
    Study study(true);
    // The pointer is kept so that the checks after the load can show it is the same scene object,
    // not an equal one rebuilt in its place.
    Geometry::Geometry* scene = study.GetCurrentGeometry();
    MakeTriangle(scene->AddGeometryObject(0, L"old maxilla"), 0.0f);
    // The model file brings no object with this id, so the replacement must leave it alone.
    GeometryObject* extra = scene->AddGeometryObject(0x20001, L"imported");
    MakeTriangle(extra, 1.0f);
    ASSERT_TRUE(SaveUnmodified(study));
    // Setting the file only chooses what the next Load will do; the scene changes in Load.
    study.SetModelFileToReplace(WriteModelFile("model.t3m"), nullptr);

    ASSERT_TRUE(study.Load(nullptr));
    EXPECT_TRUE(study.IsModelFileLoaded());
    EXPECT_TRUE(study.IsModified());
    EXPECT_EQ(study.GetCurrentGeometry(), scene);
    EXPECT_EQ(study.GetGeometryCount(), 1u);
    std::vector<int> ids;
    for (const GeometryObject* object : scene->GetObjects())
        ids.push_back(object->GetObjectId());
    // Object 0 is replaced, 0x10000 is new from the model file, and 0x20001 stays. The comparison
    // also fixes the order of the list: the new jaw stands before the kept object.
    EXPECT_EQ(ids, (std::vector<int>{0, 0x10000, 0x20001}));
    // The id 0 alone would not show a replacement, since the old object had it too; the changed
    // name does.
    EXPECT_NE(scene->GetGeometryObject(0)->GetName(), L"old maxilla");
    EXPECT_EQ(scene->GetGeometryObject(0x20001), extra);
}

TEST_F(StudyMoreLoadKinds, ModelThatDoesNotReadChangesNothing)
{
    Study study(true);
    study.GetCurrentGeometry()->AddGeometryObject(0, L"kept");
    ASSERT_TRUE(SaveUnmodified(study));
    // Two ways to fail: a path with no file, and a file whose content cannot be read as a model.
    // The same study serves both rounds, so the second also shows that the first left nothing
    // behind.
    for (const char* name : {"missing.t3m", "broken.t3m"}) {
        SCOPED_TRACE(name);
        const std::wstring path =
            std::string(name) == "broken.t3m" ? WriteFile(name, QByteArray("T3M\x04garbage", 11)) : PathOf(name);
        study.SetModelFileToReplace(path, nullptr);
        EXPECT_FALSE(study.Load(nullptr));
        EXPECT_FALSE(study.IsModelFileLoaded());
        EXPECT_FALSE(study.IsModified());
        ASSERT_EQ(study.GetCurrentGeometry()->GetObjects().size(), 1u);
        EXPECT_EQ(study.GetCurrentGeometry()->GetObjects().front()->GetName(), L"kept");
    }
}

TEST_F(StudyMoreLoadKinds, JawMotionGoesIntoTheCurrentSceneAndAMissingFileFails)
{
    Study study(true);
    // Declared after the study, so it is destroyed first, while the study still exists.
    ClearHistoryOnExit clearHistory;
    ASSERT_TRUE(SaveUnmodified(study));
    // The failing import runs first, on the unmodified study, so that its checks are not covered
    // by the recording the second import brings.
    study.SetJawMotionToImport(PathOf("none.txt"), nullptr);
    EXPECT_FALSE(study.Load(nullptr));
    EXPECT_FALSE(study.IsJawMotionDone());
    EXPECT_FALSE(study.IsModified());
    EXPECT_EQ(study.GetCurrentGeometry()->GetZebris(), nullptr);

    QByteArray text;
    // Each line has 28 columns: the frame number, then 1 to 27. The first line reads 0 1 2 and so
    // on up to 27.
    for (const char* number : {"0", "1"}) {
        text += number;
        for (int column = 1; column < 28; ++column)
            text += ' ' + QByteArray::number(column);
        text += '\n';
    }
    study.SetJawMotionToImport(WriteFile("recording.txt", text), nullptr);
    ASSERT_TRUE(study.Load(nullptr));
    EXPECT_TRUE(study.IsJawMotionDone());
    EXPECT_TRUE(study.IsModified());
    const Zebris::Zebris* recording = study.GetCurrentGeometry()->GetZebris();
    ASSERT_NE(recording, nullptr);
    // The two lines make one record of two frames, not two records.
    ASSERT_EQ(recording->GetRecordings().size(), 1u);
    EXPECT_EQ(recording->GetRecordings()[0].size(), 2u);
}

// Saves a study of one scene with one named object to folder/name.
void SaveStudyAs(const std::wstring& base, const std::wstring& sceneName)
{
    // The function returns void because a fatal ASSERT needs that. Such a failure leaves only this
    // function; the calling test goes on.
    Study study(true);
    study.GetCurrentGeometry()->GetParameters().name = sceneName;
    MakeTriangle(study.GetCurrentGeometry()->AddGeometryObject(0, L"maxilla"), 0.0f);
    study.SetSavePath(base, nullptr, false);
    ASSERT_TRUE(study.SaveStudyFile());
}

TEST_F(StudyMoreLoadKinds, FolderKindReadsEveryZyqFileAndReportsFalse)
{
    // The slash lets the plain names below be appended as files inside the temporary folder.
    const std::wstring base = PathOf("") + L"/";
    SaveStudyAs(base + L"a", L"first");
    SaveStudyAs(base + L"b", L"second");
    SaveStudyAs(base + L"c", L"not read");
    // Saving writes .t3s files, so two are renamed to .zyq. The third keeps its extension and must
    // be passed over by the folder load.
    ASSERT_TRUE(QFile::rename(QString::fromStdWString(base + L"a.t3s"), QString::fromStdWString(base + L"a.zyq")));
    ASSERT_TRUE(QFile::rename(QString::fromStdWString(base + L"b.t3s"), QString::fromStdWString(base + L"b.zyq")));

    Study study(false);
    // The path names one file, yet b.zyq is expected too: the file only points to its folder.
    study.SetStudyFolderToLoad(base + L"a.zyq");
    // This kind returns false even when the files were read, so success has to be judged by the
    // scenes.
    EXPECT_FALSE(study.Load(nullptr));
    // Each file opens its scene with a scene-start chunk: those scenes stay listed.
    ASSERT_EQ(study.GetGeometryCount(), 2u);
    // The names are sorted because the order in which the folder's files are read is not part of
    // what is tested.
    std::vector<std::wstring> names{study.GetGeometry(0)->GetName(), study.GetGeometry(1)->GetName()};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"first", L"second"}));
    EXPECT_EQ(study.GetCurrentGeometry(), nullptr);
    // The named matrices of every listed scene were created.
    EXPECT_EQ(study.GetGeometry(0)->GetNamedMatrices().size(), 2u);
}

TEST_F(StudyMoreLoadKinds, LoadedStudyGetsNamedMatricesAndAVisibleCurrentItem)
{
    struct Case {
        const char* label;
        bool grouped;          // the shown object belongs to a visible group
        bool expectObject;     // the current item is the shown object (else the group)
    };
    for (const Case& c : {Case{"first visible ungrouped object", false, true},
                          Case{"no visible ungrouped object: first visible group", true, false}}) {
        SCOPED_TRACE(c.label);
        const std::wstring base = PathOf(c.grouped ? "grouped" : "ungrouped");
        {
            // The study that writes the file lives in its own block and is gone before the file is
            // loaded, so nothing can carry over except through the file.
            Study study(true);
            Geometry::Geometry* scene = study.GetCurrentGeometry();
            GeometryObject* hidden = scene->AddGeometryObject(0, L"hidden");
            MakeTriangle(hidden, 0.0f);
            // The hidden object comes first in the scene, so a choice that ignored visibility
            // would pick it and fail the check.
            hidden->GetParameters()->visible = false;
            GeometryObject* shown = scene->AddGeometryObject(0x10000, L"shown");
            MakeTriangle(shown, 1.0f);
            if (c.grouped) {
                Geometry::GeometryGroup* group = scene->AddGeometryGroup();
                group->SetId(7);
                // GetGroupId returns a reference; assigning the group's id through it is what puts
                // the object into the group.
                shown->GetGroupId() = 7;
            }
            // No current object is stored, so the load has to choose one itself.
            scene->GetParameters().currentObjectId = -1;
            study.SetSavePath(base, nullptr, false);
            ASSERT_TRUE(study.SaveStudyFile());
        }
        Study study(false);
        ASSERT_TRUE(LoadInto(study, base + L".t3s"));
        Geometry::Geometry* scene = study.GetGeometry(0);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetNamedMatrices().size(), 2u);
        // Ungrouped, the shown object 0x10000 becomes current. Grouped, no visible object is left
        // outside a group, so group 7 is chosen instead.
        if (c.expectObject) {
            ASSERT_NE(scene->GetCurrentGeometryObject(), nullptr);
            EXPECT_EQ(scene->GetCurrentGeometryObject()->GetObjectId(), 0x10000);
        } else {
            ASSERT_NE(scene->GetCurrentGroup(), nullptr);
            EXPECT_EQ(scene->GetCurrentGroup()->GetId(), 7);
        }
    }
}

// Registers a resource file holding a wax-up library tooth (one triangle) for the tests.
class WaxUpTeeth : public StudyMoreLoadKinds {
protected:
    void SetUp() override
    {
        StudyMoreLoadKinds::SetUp();
        // Builds a binary STL: an 80-byte header, a 4-byte triangle count and 50 bytes per
        // triangle, here 134 bytes in all.
        QByteArray stl(80, '\0');
        QByteArray facet(50, '\0');
        const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        // The corners start after the 12 bytes of the normal, which stays zero. The last number, i
        // = 8, goes to byte 44, leaving the two closing attribute bytes zero.
        for (int i = 0; i < 9; ++i)
            qToLittleEndian(corners[i], reinterpret_cast<uchar*>(facet.data()) + 12 + 4 * i);
        quint32 count = 1;
        stl.append(reinterpret_cast<const char*>(&count), 4).append(facet);
        // One upper and one lower tooth. Tooth 18 is left out on purpose: the test of a missing
        // tooth depends on that.
        for (const char* tooth : {"11", "36"})
            WriteFile((std::string(tooth) + ".stl").c_str(), stl);
        WriteFile("waxup.qrc", "<RCC><qresource prefix=\"/resources/waxup\"><file>11.stl</file>"
                               "<file>36.stl</file></qresource></RCC>");
        QProcess rcc;
        // The names in the .qrc file and on the command line are relative, so rcc has to run
        // inside the temporary folder.
        rcc.setWorkingDirectory(m_Folder.path());
        rcc.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/rcc"), {QStringLiteral("-binary"), QStringLiteral("waxup.qrc"), QStringLiteral("-o"),
                                          QStringLiteral("waxup.rcc")});
        ASSERT_TRUE(rcc.waitForFinished(30000));
        ASSERT_EQ(rcc.exitCode(), 0) << rcc.readAllStandardError().toStdString();
        m_Resource = m_Folder.filePath(QStringLiteral("waxup.rcc"));
        ASSERT_TRUE(QResource::registerResource(m_Resource));
        // The library mesh is copied into the temporary folder before it is read.
        ASSERT_TRUE(QDir().mkpath(
            QString::fromStdWString(ApplicationSettings::Settings::Instance().GetTemporaryFolder())));
    }
    void TearDown() override
    {
        // Registered resources are global to the process. This one is removed before the base
        // fixture's teardown, and under the same path it was registered with.
        QResource::unregisterResource(m_Resource);
        StudyMoreLoadKinds::TearDown();
    }

    QString m_Resource;
};

void ExpectMatrixNear(const Math::Matrix& actual, const Math::Matrix& expected)
{
    // Non-fatal checks let one run list each element that differs, not just the first.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5) << "element " << i;
}

TEST_F(WaxUpTeeth, ToothTakesTheNextFreeIdAndAnUnusedNameAsOneUndoStep)
{
    Study study(true);
    ClearHistoryOnExit clearHistory;
    Geometry::Geometry* scene = study.GetActiveGeometry();
    // Occupies the first id for tooth 11, which is 11 * 256 = 2816, and its usual name. The next
    // object takes 2817, so the new tooth must get 2818 and a numbered name.
    scene->AddGeometryObject(2816, L"Tooth: 11");
    scene->AddGeometryObject(2817, L"other");
    Math::Matrix placement;
    // The placement is a fresh matrix that adds nothing, and the height 3 gives a lift of 8 - 3 =
    // 5.
    study.AddWaxUpTooth(L"11", placement, 3.0f, false);

    GeometryObject* tooth = scene->GetGeometryObject(2818);
    ASSERT_NE(tooth, nullptr) << NewLog().constData();
    EXPECT_TRUE(Geometry::GeometryObjectTypes::IsMaxillaId(tooth->GetObjectId()));
    EXPECT_EQ(tooth->GetName(), L"Tooth: 11 (1)");
    EXPECT_TRUE(tooth->GetParameters()->waxUp);
    EXPECT_FALSE(tooth->GetParameters()->visible);
    // The code set for the import must be back at -1, or the next imported object would be taken
    // for this tooth.
    EXPECT_EQ(study.GetImportedObjectCode(), -1);
    EXPECT_TRUE(study.IsModified());
    // Upper tooth: no turn, lifted by 8 - height, placed under the inverse scene matrix.
    Math::Matrix expected = scene->GetParameters().sceneMatrix;
    expected.Invert();
    expected.Translate(0.0f, 0.0f, 5.0f);
    ExpectMatrixNear(tooth->GetParameters()->objectMatrix, expected);

    // A single undo must remove the tooth, and an empty history afterwards proves that adding it
    // recorded just one step.
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetGeometryObject(2818), nullptr);
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

TEST_F(WaxUpTeeth, LowerToothIsTurnedHalfwayAboutZBeforeTheLift)
{
    Study study(true);
    ClearHistoryOnExit clearHistory;
    Geometry::Geometry* scene = study.GetActiveGeometry();
    Math::Matrix placement;
    // The placement is not neutral here, so its order relative to the turn matters: a half turn
    // applied to this shift would make it (-1, -2, 3).
    placement.Translate(1.0f, 2.0f, 3.0f);
    study.AddWaxUpTooth(L"36", placement, 10.0f, true);
    // A lower tooth belongs to the mandible: its id is in that jaw's range, as tooth 36.
    GeometryObject* tooth = scene->GetGeometryObject(0x12400);
    ASSERT_NE(tooth, nullptr);
    EXPECT_TRUE(Geometry::GeometryObjectTypes::IsMandibleId(tooth->GetObjectId()));
    EXPECT_FALSE(Geometry::GeometryObjectTypes::IsMaxillaId(tooth->GetObjectId()));
    EXPECT_TRUE(Geometry::GeometryObjectTypes::IsToothId(tooth->GetObjectId()));
    EXPECT_EQ(tooth->GetName(), L"Tooth: 36");
    EXPECT_TRUE(tooth->GetParameters()->visible);
    Math::Matrix expected = scene->GetParameters().sceneMatrix;
    expected.Invert();
    // The expected matrix starts from the placement, adds the half turn and then the lift of 8 -
    // 10 = -2, which lowers the tooth. The result is then placed under the inverse scene matrix,
    // as for an upper tooth.
    Math::Matrix placed = placement;
    placed.RotateZ(180.0f);
    placed.Translate(0.0f, 0.0f, -2.0f);
    expected.Multiply(placed);
    ExpectMatrixNear(tooth->GetParameters()->objectMatrix, expected);
}

TEST_F(WaxUpTeeth, MissingLibraryToothAddsNothing)
{
    Study study(true);
    ClearHistoryOnExit clearHistory;
    // The resource has no mesh for this tooth, so the call has to give up without leaving an
    // object or an undo step.
    study.AddWaxUpTooth(L"18", Math::Matrix(), 0.0f, true);
    EXPECT_TRUE(study.GetActiveGeometry()->GetObjects().empty());
    // The tooth's code went with the failed attempt: the next import is an ordinary object.
    EXPECT_EQ(study.GetImportedObjectCode(), -1);
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

} // namespace
} // namespace Tovo::Studies::Test
