// The scene, mesh-object, group and patient chunks: a two-scene study saved, checked by the
// independent reader (tests/studies/scene_chunks.py), loaded back and saved again; and files in
// the older forms written by that script, read by the program.

#include "tests/studies/StudyTestSupport.h"

#include "tests/support/TestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryAttachementFile.h"
#include "tovo/geometry/Grid.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/images/InternalImage.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/studies/PersonalInformation.h"
#include "tovo/zebris/Zebris.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>
#include <map>

namespace Tovo::Studies::Test {
namespace {

using Geometry::GeometryObject;

// Builds studies in memory or has a Python script write them, and checks that saving, loading and
// saving again agree with the script's own reading of the file. FillFirstScene and MakeTriangle
// supply the content, Save and Written produce the files, and Dump gives the JSON in which saved
// values are looked up. WithoutCounters and SceneRunStep prepare raw chunks for the byte
// comparison and the order check. Further tests cover older forms, inconsistent meshes, texture
// sizes, nerve tubes, personal information and the parsing of tube values.
class StudySceneChunksTest : public StudyFileFixture {
protected:
    // Runs the independent scene-chunk script; its exit code, output into *out.
    static int RunSceneScript(const QStringList& arguments, QByteArray* out = nullptr)
    {
        // Reports no failure itself: the exit code goes back and the caller checks it. The output
        // pointer may stay null when the written file is what matters.
        const QString script = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/studies/scene_chunks.py");
        return Tovo::Test::RunProgram(Tovo::Test::SystemPython(), QStringList{script} + arguments, out);
    }
    // The independent reader's view of a study file.
    static QJsonObject Dump(const std::wstring& path)
    {
        // A failed run is reported with its output but does not stop the test. The parse may then
        // give an empty object, and lookups in it return defaults such as an empty string or 0.
        QByteArray out;
        EXPECT_EQ(RunSceneScript({"dump", QString::fromStdWString(path)}, &out), 0) << out.constData();
        return QJsonDocument::fromJson(out).object();
    }
    // A file the independent writer made.
    std::wstring Written(const char* kind)
    {
        const std::wstring path = PathOf(kind);
        EXPECT_EQ(RunSceneScript({"write", kind, QString::fromStdWString(path)}), 0);
        return path;
    }
    // Sets a new path first, so a loaded study can be saved again without writing over the file it
    // came from. Callers take the resulting path from GetSavePath and not from the name they
    // passed.
    bool Save(Study& study, const char* name)
    {
        study.SetSavePath(PathOf(name), nullptr, true);
        return study.SaveStudyFile();
    }
};

// A triangle mesh with one face whose flag word uses both bytes.
void MakeTriangle(GeometryObject& object, float offset)
{
    // A failed ASSERT leaves just this helper, so the calling test still runs on. The arrays have
    // to be created before they are filled, as the lines below write straight into them.
    ASSERT_TRUE(object.CreateVertices(3));
    ASSERT_TRUE(object.CreateFaces(1));
    // The box of the triangle runs from (offset, 0, 0) to (offset + 1, 2, 0.5); the manipulator
    // test works out its expected centre from these numbers.
    object.GetVertices()[0].position = Math::Point(offset, 0.0f, 0.0f);
    object.GetVertices()[1].position = Math::Point(offset + 1.0f, 0.0f, 0.0f);
    object.GetVertices()[2].position = Math::Point(offset, 2.0f, 0.5f);
    object.GetFaces()[0] = Geometry::Face(0, 1, 2);
    // Set after the assignment above, which replaces the whole face. 0x0105 is 261; a save that
    // kept just the low byte would give 5.
    object.GetFaces()[0].flags = 0x0105;
}

// Everything the chunks of the first scene carry, set to values other than the defaults.
void FillFirstScene(Geometry::Geometry& scene)
{
    // U+0141 lies above 0xFF, so the name comes back right only if it is stored in an encoding
    // that reaches beyond one-byte Latin-1.
    scene.GetParameters().name = L"Upper \u0141uk";
    scene.SetNote(L"scene note");
    scene.SetNotesText(L"note\nline 2");
    GeometryObject* textured = scene.AddGeometryObject(0x20001, L"Jaw \u00fc");
    ASSERT_TRUE(textured);
    MakeTriangle(*textured, 0.0f);
    ASSERT_TRUE(textured->CreateTextureCooridnates(1));
    // The steps are eighths, which floats hold exactly, so the dump can be compared without a
    // tolerance: k = 5 gives 0.625, the value the test looks up.
    for (int k = 0; k < 6; ++k)
        textured->GetTextureCoordinates()[0].values[k] = 0.125f * float(k);
    QImage texture(16, 8, QImage::Format_RGBA8888);
    texture.fill(QColor(200, 40, 10));
    textured->SetTextureImage(texture);
    auto& p = *textured->GetParameters();
    p.color = Math::Color(1.0f, 0.0f, 0.0f, 1.0f);
    p.placementMatrix.m[12] = 4.0;
    p.waxUp = true;
    p.locked = true;
    p.beforeTreatment = false;
    p.afterTreatment = true;
    // The group added below has the same id, 4, which is what ties this object to it.
    p.groupId = 4;
    p.manipulatorPoints[0] = Math::Point(1.0f, 2.0f, 3.0f);
    Math::Matrix named;
    named.m[12] = 3.0;
    // Key 7 comes up again in the scene's names record below, where it gets a name and is also the
    // initial id.
    textured->GetNamedMatrixMap()[7] = named;

    GeometryObject* coloured = scene.AddGeometryObject(0x20002, L"coloured");
    ASSERT_TRUE(coloured);
    MakeTriangle(*coloured, 5.0f);
    ASSERT_TRUE(coloured->CreateVertexPrimaryColors(3));
    // There is one colour per vertex and just the middle one is changed here, so colours stored in
    // the wrong order would show.
    coloured->GetPrimaryColors()[1] = Math::Color(0.25f, 0.5f, 0.75f, 1.0f);
    coloured->SetRenderWithColor(true);
    coloured->SetUserCreated(true);
    coloured->GetParameters()->nerveDiameter = 2.5f;
    coloured->GetParameters()->nervePoints = {Math::Point(1, 1, 1), Math::Point(2, 2, 2)};

    Geometry::GeometryGroup* group = scene.AddGeometryGroup();
    ASSERT_TRUE(group);
    // This is a copy: the changes reach the group through SetGroupParameters at the end.
    Geometry::GeometryGroupParameters gp = group->GetGroupParameters();
    gp.name = L"pair";
    gp.groupId = 4;
    gp.item.locked = true;
    gp.item.color = Math::Color(0.0f, 1.0f, 0.0f, 1.0f);
    gp.afterTreatment = true;
    group->SetGroupParameters(gp);

    scene.CreateImplantsLock("secret", "owner");
    // A reference to the live state, so the assignments need no call to put them back. XY and ZX
    // are shown and the plane between them is left alone, so the dump must give true, false, true.
    Geometry::GridState& grid = scene.GetGrid()->GetState();
    grid.showXY = true;
    grid.showZX = true;
    grid.position = Math::Point(1.0f, -2.0f, 3.0f);
    grid.rotation[1] = 30.0f;

    Geometry::GeometryParameters& sp = scene.GetParameters();
    sp.sceneMatrix.m[13] = 5.0;
    sp.articulatorRotationAngle = 12.5f;
    sp.articulatorRotationMode = 2;
    sp.frontXRayImagePositionZ = 3.25f;
    sp.insertDiameter = 3.5f;
    sp.insertHeightToStopper = 8.0f;
    sp.segmentationStage = 3;
    sp.setupStep = 4;
    sp.teethSegmented = true;
    sp.xRayPlaneImageIndices[2] = 1;
    OpenGL::BigImageWithMatrix& plane = *scene.GetPicturePlane(2);
    // 0.35 has no exact binary form, so the test compares the dump with double(0.35f) and not with
    // 0.35. Hiding the handles on the next line must, after loading, turn off the x ring of this
    // plane but leave its y ring and the x ring of plane 3 on.
    plane.SetOpacity(0.35f);
    plane.SetHandlesVisible(false);
    plane.GetBaseMatrix().m[12] = 1.0;
    plane.GetPlacementMatrix().m[13] = 2.0;
    NamedMatrices::NamedMatricesRecord record;
    record.names[7] = L"Initial position";
    record.initialId = 7;
    scene.SetNamedMatricesRecord(record);
    scene.SetModelInfoText(L"model text");
    scene.SetIpaValue(42);
    // A save raises the counter by one, so the first file holds 11 and the file saved from the
    // loaded copy holds 12.
    scene.SetModificationCounter(10);
    const std::uint8_t digest[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    scene.SetModelDigest(digest);

    // This object is kept apart from the two ordinary ones: the dump lists it under sources, its
    // objects list stays at two, and after loading the scene's object snapshot has one entry.
    GeometryObject* source = scene.AddGeometryObjectBeforeSegmentation(0x20010, L"before");
    ASSERT_TRUE(source);
    MakeTriangle(*source, 9.0f);
    source->SetUserCreated(true);
    source->GetParameters()->nervePoints = {Math::Point(7, 8, 9)};
}

// The file with each scene's modification counter set to 0, and the counters seen.
QByteArray WithoutCounters(QByteArray bytes, std::vector<std::uint32_t>& counters)
{
    // The first chunk starts after four leading bytes. A chunk is an id and a length of four bytes
    // each, then the payload, so a payload of 20 bytes moves the walk on by 28. The loop ends when
    // fewer than eight bytes are left for a header.
    int at = 4;
    while (at + 8 <= bytes.size()) {
        std::uint32_t id = 0;
        std::uint32_t length = 0;
        // Copied with memcpy because a chunk may start at an offset that is no multiple of four,
        // where reading through a cast pointer would not be valid.
        std::memcpy(&id, bytes.constData() + at, 4);
        std::memcpy(&length, bytes.constData() + at + 4, 4);
        // The counter is the first four of the 20 payload bytes. The other 16 stay as they are, so
        // a difference in them still shows in the comparison.
        if (id == 0xb00 && length == 20) {
            std::uint32_t counter = 0;
            std::memcpy(&counter, bytes.constData() + at + 8, 4);
            counters.push_back(counter);
            std::memset(bytes.data() + at + 8, 0, 4);
        }
        at += 8 + static_cast<int>(length);
    }
    return bytes;
}

TEST_F(StudySceneChunksTest, TwoSceneStudyIsReadByTheIndependentReaderLoadsBackAndSavesAgainAlike)
{
    Study study(true);
    study.GetLayerContainer().SetPatientLastName("Nowak");
    study.GetLayerContainer().SetPatientFirstName("Jan");
    study.GetLayerContainer().SetPatientBirthDate("1970.01.02");
    study.GetLayerContainer().SetDicomInfo(Layers::LayerContainer::InfoStudyTime, "10:11:12");
    FillFirstScene(*study.GetGeometry(0));
    // The study starts with one scene, so the second is built by hand. The study becomes its
    // observer before the scene is added.
    auto* second = new Geometry::Geometry();
    second->AddObserver(&study);
    study.AddGeometry(second);
    second->GetParameters().name = L"Lower";
    GeometryObject* lone = second->AddGeometryObject(0x10001, L"lower jaw");
    ASSERT_TRUE(lone);
    MakeTriangle(*lone, -3.0f);
    // The loaded current scene offers each manipulator at its mesh's box centre: put it there
    // before the first save, so that the loaded copy saves alike.
    lone->UpdateBoundingBox();
    lone->UpdateManipulatorAxes();
    // An object without a mesh still gets its chunk (an empty blob) and comes back.
    ASSERT_TRUE(second->AddGeometryObject(0x10002, L"empty"));
    // Every loaded study gets its initial and final positions: give them before the first save,
    // so that the loaded copy saves alike.
    study.CreateInitialAndFinalPositions();
    ASSERT_TRUE(Save(study, "first"));
    const std::wstring firstPath = study.GetSavePath();

    const QJsonObject dump = Dump(firstPath);
    // FIRSTNAME carries the part before the comma (the last name), LASTNAME the part after it.
    EXPECT_EQ(dump["before_comma"].toString(), "Nowak");
    EXPECT_EQ(dump["after_comma"].toString(), "Jan");
    EXPECT_EQ(dump["birth"].toString(), "1970.01.02");
    EXPECT_EQ(dump["scan"].toArray()[1].toString(), "10:11:12");
    EXPECT_EQ(dump["comparison"].toInt(), 0);
    const QJsonArray scenes = dump["scenes"].toArray();
    ASSERT_EQ(scenes.size(), 2);
    const QJsonObject a = scenes[0].toObject();
    EXPECT_EQ(a["name"].toString(), QString::fromWCharArray(L"Upper \u0141uk"));
    // The scene-start note and the notes-tab text are two texts, each in its own chunk.
    EXPECT_EQ(a["note"].toString(), "scene note");
    EXPECT_EQ(a["notes"].toString(), "note\nline 2");
    const QJsonArray objects = a["objects"].toArray();
    ASSERT_EQ(objects.size(), 2);
    const QJsonObject textured = objects[0].toObject();
    EXPECT_EQ(textured["name"].toString(), QString::fromWCharArray(L"Jaw \u00fc"));
    // Read as a double because 0xff0000ff is 4278190335, too large for an int, and toInt would
    // return its default instead. Full red and alpha with no green or blue give these bytes.
    EXPECT_EQ(textured["colour"].toDouble(), double(0xff0000ffu));
    EXPECT_EQ(textured["faces"].toArray()[0].toArray(), (QJsonArray{0, 1, 2, 0x0105}));
    EXPECT_EQ(textured["vertices"].toArray()[2].toArray(), (QJsonArray{0.0, 2.0, 0.5}));
    EXPECT_TRUE(textured["texture"].toObject()["jpeg"].toBool());
    EXPECT_EQ(textured["texture"].toObject()["records"].toArray()[0].toArray()[5].toDouble(), 0.625);
    EXPECT_EQ(textured["placement"].toArray()[12].toDouble(), 4.0);
    EXPECT_TRUE(textured["waxup"].toBool());
    EXPECT_TRUE(textured["locked"].toBool());
    EXPECT_FALSE(textured["before"].toBool());
    EXPECT_TRUE(textured["after"].toBool());
    EXPECT_EQ(textured["group"].toInt(), 4);
    EXPECT_EQ(textured["named"].toObject()["7"].toArray()[12].toDouble(), 3.0);
    const QJsonObject coloured = objects[1].toObject();
    EXPECT_EQ(coloured["colours"].toArray()[1].toArray(), (QJsonArray{0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(coloured["render_with_colour"].toInt(), 1);
    EXPECT_EQ(coloured["nerve"].toObject()["points"].toArray().size(), 2);
    EXPECT_EQ(coloured["nerve"].toObject()["diameter"].toDouble(), 2.5);
    const QJsonObject group = a["groups"].toArray()[0].toObject();
    EXPECT_EQ(group["name"].toString(), "pair");
    EXPECT_EQ(group["id"].toInt(), 4);
    EXPECT_TRUE(group["locked"].toBool());
    EXPECT_TRUE(group["after"].toBool());
    EXPECT_EQ(group["parent"].toInt(), -1);
    // Entries 0 and 3 are texts of 32 characters and not the words the lock was created with;
    // entry 1 stays empty.
    EXPECT_EQ(a["locks"].toArray()[0].toString().size(), 32);
    EXPECT_EQ(a["locks"].toArray()[3].toString().size(), 32);
    EXPECT_EQ(a["locks"].toArray()[1].toString(), "");
    EXPECT_EQ(a["grid"].toObject()["planes"].toArray(), (QJsonArray{true, false, true}));
    EXPECT_EQ(a["grid"].toObject()["rotation"].toArray()[1].toDouble(), 30.0);
    const QJsonObject geometry = a["geometry"].toObject();
    EXPECT_EQ(geometry["matrix"].toArray()[13].toDouble(), 5.0);
    EXPECT_EQ(geometry["angle"].toDouble(), 12.5);
    EXPECT_EQ(geometry["mode"].toInt(), 2);
    // FillFirstScene does not touch the condyles, so these are the defaults that a new scene
    // writes.
    EXPECT_EQ(geometry["condyles"].toArray()[0].toArray(), (QJsonArray{45.0, 25.0, 36.0}));
    EXPECT_EQ(geometry["front"].toArray()[4].toDouble(), 3.25);
    const QJsonObject plane = a["pictures"].toObject()["planes"].toArray()[2].toObject();
    EXPECT_EQ(a["pictures"].toObject()["indices"].toArray()[2].toInt(), 1);
    EXPECT_EQ(plane["opacity"].toDouble(), double(0.35f));
    EXPECT_FALSE(plane["handles"].toBool());
    EXPECT_EQ(a["insert"].toArray(), (QJsonArray{3.5, 8.0}));
    EXPECT_EQ(a["names"].toObject()["names"].toObject()["7"].toString(), "Initial position");
    EXPECT_EQ(a["names"].toObject()["initial"].toInt(), 7);
    EXPECT_EQ(a["stage"].toInt(), 3);
    EXPECT_EQ(a["setup_step"].toInt(), 4);
    EXPECT_EQ(a["segmented"].toInt(), 1);
    EXPECT_EQ(a["counter"].toInt(), 11);
    EXPECT_EQ(a["digest"].toString(), "0102030405060708090a0b0c0d0e0f10");
    EXPECT_EQ(a["model_text"].toString(), "model text");
    EXPECT_EQ(a["ipa"].toInt(), 42);
    const QJsonObject source = a["sources"].toArray()[0].toObject();
    EXPECT_EQ(source["id"].toInt(), 0x20010);
    EXPECT_EQ(source["nerve"].toObject()["points"].toArray().size(), 1);
    const QJsonObject b = scenes[1].toObject();
    EXPECT_EQ(b["name"].toString(), "Lower");
    EXPECT_EQ(b["objects"].toArray()[0].toObject()["id"].toInt(), 0x10001);
    // The object without a mesh is still listed, with an empty face array, so it can be told from
    // an object that was not saved.
    EXPECT_EQ(b["objects"].toArray()[1].toObject()["faces"].toArray().size(), 0);

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, firstPath)) << NewLog().constData();
    ASSERT_EQ(loaded.GetGeometryCount(), 2u);
    ASSERT_TRUE(loaded.GetGeometry(1)->GetGeometryObject(0x10002));
    EXPECT_EQ(loaded.GetGeometry(1)->GetGeometryObject(0x10002)->GetName(), L"empty");
    Geometry::Geometry& scene = *loaded.GetGeometry(0);
    GeometryObject* object = scene.GetGeometryObject(0x20001);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetTextureImage().size(), QSize(16, 8));
    EXPECT_EQ(scene.GetGeometryObject(0x20002)->GetPrimaryColors()[1].b, 0.75f);
    EXPECT_TRUE(scene.GetGeometryObject(0x20002)->IsUserCreated());
    EXPECT_EQ(scene.GetObjectSnapshot().size(), 1u);
    EXPECT_TRUE(scene.HasImplantsLock());
    EXPECT_EQ(scene.GetPicturePlane(2)->GetOpacity(), 0.35f);
    EXPECT_FALSE(scene.GetPicturePlane(2)->GetRotateManipulator().xRingEnabled);
    EXPECT_TRUE(scene.GetPicturePlane(2)->GetRotateManipulator().yRingEnabled);
    EXPECT_TRUE(scene.GetPicturePlane(3)->GetRotateManipulator().xRingEnabled);

    ASSERT_TRUE(Save(loaded, "second"));
    std::vector<std::uint32_t> firstCounters;
    std::vector<std::uint32_t> secondCounters;
    // The files are compared as a whole, which also catches differences in chunks that the checks
    // above do not look at. The counters are taken out first because they change with each save.
    const QByteArray firstBytes = WithoutCounters(ReadFile(firstPath), firstCounters);
    const QByteArray secondBytes = WithoutCounters(ReadFile(loaded.GetSavePath()), secondCounters);
    // Written with EXPECT_TRUE so that a difference does not print the contents of both files.
    EXPECT_TRUE(firstBytes == secondBytes) << "the second save differs beyond the save counters";
    // The first scene was set to 10 and the second was left at its starting value, so one save
    // gives 11 and 1 and the save of the loaded copy gives 12 and 2.
    EXPECT_EQ(firstCounters, (std::vector<std::uint32_t>{11, 1}));
    EXPECT_EQ(secondCounters, (std::vector<std::uint32_t>{12, 2}));
}

// The step of each chunk id in a scene's run, as the file format orders the run (an object's
// nerve points 0xe20 follow their object and take its step).
int SceneRunStep(std::uint32_t id)
{
    static const std::map<std::uint32_t, int> steps = {
        {0x1871, 1},  {0x331, 2},   {0x370, 2},   {0x341, 2},   {0x340, 2},   {0xe31, 2},   {0x350, 2},
        {0x360, 2},   {0x324, 3},   {0x623, 4},   {0x303, 5},   {0x4c1, 5},   {0x1a00, 5},  {0x1b00, 5},
        {0x4d0, 5},   {0x511, 6},   {0x410, 7},   {0x490, 7},   {0x4a0, 7},   {0x430, 7},   {0x420, 7},
        {0x460, 7},   {0x470, 7},   {0x480, 7},   {0x4b0, 7},   {0x4b1, 8},   {0xc00, 9},   {0x440, 10},
        {0x1b20, 10}, {0x450, 10},  {0x700, 11},  {0x710, 11},  {0x720, 11},  {0x800, 12},  {0x603, 13},
        {0x604, 13},  {0x610, 14},  {0x900, 15},  {0x1021, 16}, {0x1800, 16}, {0x960, 17},  {0x630, 18},
        {0x640, 18},  {0xd00, 18},  {0xd10, 18},  {0xd20, 18},  {0xd30, 18},  {0xa00, 19},  {0xa10, 20},
        {0xa20, 21},  {0xa31, 22},  {0xb00, 23},  {0xe00, 23},  {0xe10, 23},  {0xf09, 24},  {0x1000, 25},
        {0x1011, 26}, {0x1101, 27}, {0x1201, 27}, {0x1300, 27}, {0x1400, 27}, {0x1500, 27}, {0x1551, 27},
        {0x1560, 27}, {0x1600, 28}, {0x1650, 28}, {0x1700, 28}, {0x1750, 28}, {0x1850, 28}, {0x1810, 29},
        {0x1860, 30}, {0x1900, 31}, {0x1b40, 32}, {0x2100, 33}, {0x2000, 33},
    };
    const auto found = steps.find(id);
    return found == steps.end() ? -1 : found->second;
}

// A scene run with a chunk of each late step (implant, jaw motion, layout, cephalometry,
// segmentation sources, attachments) is written in the run's order, as a separate chunk walker
// sees it.
TEST_F(StudySceneChunksTest, EachScenesRunIsWrittenInTheRunsOrder)
{
    Study study(true);
    Geometry::Geometry& scene = *study.GetGeometry(0);
    FillFirstScene(scene);
    Implants::ImplantSettings entry;
    entry.GetLayer(0)->SetHeights({1.5, 8.5});
    entry.GetLayer(0)->SetRadii({2.0, 2.0, 1.5});
    ASSERT_TRUE(scene.CreateImplant(&entry, Math::Matrix()));
    scene.SetZebris(new Zebris::Zebris());
    scene.GetAttachementFiles().push_back(new Geometry::GeometryAttachementFile("%PDF-1.4", L"scan.pdf", L""));
    QImage lateral(8, 8, QImage::Format_RGB32);
    lateral.fill(Qt::gray);
    // InternalImage is filled from a file here, so the drawn picture goes to disk first.
    const std::wstring lateralFile = PathOf("lateral.png");
    ASSERT_TRUE(lateral.save(QString::fromStdWString(lateralFile)));
    auto* picture = new Images::InternalImage(&scene);
    ASSERT_TRUE(picture->LoadFromFile(lateralFile, L"lateral", L""));
    scene.AddInternalImage(picture, nullptr, false);
    // The cephalometry hangs on the picture, so the picture has to be created and loaded before
    // it.
    picture->SetCephalometry(new Cephalometry::Cephalometry(&scene));
    ASSERT_TRUE(Save(study, "order"));

    QByteArray listing;
    ASSERT_EQ(RunPython({"read", QString::fromStdWString(study.GetSavePath())}, &listing), 0) << listing.constData();
    std::vector<std::uint32_t> run;
    for (const QByteArray& line : listing.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        bool isChunk = false;
        // Chunk lines have two fields, the first a hexadecimal id. Other lines leave isChunk false
        // and are passed over.
        const std::uint32_t id = fields.size() == 2 ? fields[0].toUInt(&isChunk, 16) : 0;
        // Collecting starts at the first 0x1871, the id of step 1, so what comes before the
        // scene's run is ignored. 0x1b70 has no entry in the step table and is left out.
        if (isChunk && (id == 0x1871 || !run.empty()) && id != 0x1b70)
            run.push_back(id);
    }
    ASSERT_FALSE(run.empty());
    int last = 0;
    std::vector<int> seen;
    for (std::uint32_t id : run) {
        const int step = id == 0xe20 ? last : SceneRunStep(id);
        EXPECT_GE(step, last) << std::hex << "chunk 0x" << id << " after a chunk of a later step";
        EXPECT_NE(step, -1) << std::hex << "chunk 0x" << id << " belongs to no step of the run";
        // Keeps the highest step reached, so one misplaced chunk does not hide or cause other
        // failures: for the steps 5, 7, 6, 7 just the 6 is reported. Equal steps pass, since a
        // step may hold several chunks.
        last = std::max(last, step);
        // Chunks of one step are expected next to each other, so comparing with the last entry is
        // enough to list that step once.
        if (seen.empty() || seen.back() != step)
            seen.push_back(step);
    }
    // The late steps are all there, so the order above covers them.
    for (int step : {13, 24, 25, 26, 27, 28, 30, 31, 32})
        EXPECT_NE(std::find(seen.begin(), seen.end(), step), seen.end()) << "step " << step;
}

TEST_F(StudySceneChunksTest, OlderChunkFormsWrittenIndependentlyAreReadWithTheirDefaults)
{
    Study study(false);
    ASSERT_TRUE(LoadInto(study, Written("older-forms"))) << NewLog().constData();
    const Layers::LayerContainer& volume = study.GetLayerContainer();
    // FIRSTNAME "Jan" is the part before the comma, LASTNAME (empty) the part after it.
    EXPECT_EQ(volume.GetPatientLastName(), "Jan");
    EXPECT_EQ(volume.GetPatientFirstName(), "");
    EXPECT_EQ(volume.GetPatientBirthDate(), "1970.01.02");
    EXPECT_EQ(volume.GetStudyDate(), "2020.05.06");
    EXPECT_EQ(volume.GetStudyTime(), "10:11:12");
    EXPECT_EQ(volume.GetDoseAreaProduct(), "10:11:12");
    EXPECT_EQ(study.GetScanDescription(), "10:11:12");

    Geometry::Geometry* scene = study.GetGeometry(0);
    ASSERT_TRUE(scene);
    GeometryObject* shortFaces = scene->GetGeometryObject(0x20001);
    GeometryObject* longFaces = scene->GetGeometryObject(0x20002);
    ASSERT_TRUE(shortFaces && longFaces);
    // The same face and vertex values are expected from both objects, whatever form their faces
    // are stored in.
    for (GeometryObject* object : {shortFaces, longFaces}) {
        ASSERT_EQ(object->GetFaceCount(), 1);
        EXPECT_EQ(object->GetFaces()[0].flags, 1);
        EXPECT_EQ(object->GetFaces()[0].corners[2], 2);
        EXPECT_EQ(object->GetVertices()[2].position.y, 2.0f);
    }
    // The expected result is the plain default state: neither waxed up nor locked, and no offset
    // in the placement matrix.
    EXPECT_FALSE(shortFaces->GetParameters()->waxUp);
    EXPECT_FALSE(shortFaces->GetParameters()->locked);
    EXPECT_EQ(shortFaces->GetParameters()->placementMatrix.m[12], 0.0);

    ASSERT_EQ(scene->GetGroups().size(), 1u);
    const Geometry::GeometryGroupParameters& group = scene->GetGroups()[0]->GetGroupParameters();
    EXPECT_EQ(group.groupId, 5);
    EXPECT_TRUE(group.item.locked);
    EXPECT_TRUE(group.item.waxUp);
    EXPECT_TRUE(group.beforeTreatment);
    EXPECT_FALSE(group.afterTreatment);
    // The id 5 belongs to the group itself. The item inside it must keep -1, so the two ids must
    // not be mixed up when the group is read.
    EXPECT_EQ(group.item.groupId, -1);

    const Geometry::GeometryParameters& p = scene->GetParameters();
    EXPECT_EQ(p.articulatorRotationAngle, 7.5f);
    EXPECT_EQ(p.leftCondylePoint.z, 6.0f);
    EXPECT_EQ(p.leftCondyleEminenceAngle, 40.0f);
    EXPECT_EQ(p.currentImageIndex, -1);
    // The two entries checked differ, -1 at index 0 and 4 at index 4, so a loader that filled the
    // array with one value would fail.
    EXPECT_EQ(p.xRayPlaneImageIndices[0], -1);
    EXPECT_EQ(p.xRayPlaneImageIndices[4], 4);
    EXPECT_TRUE(p.teethSegmented);
    EXPECT_EQ(p.setupStep, 3);
}

TEST_F(StudySceneChunksTest, LoadedSceneOffersEachManipulatorAtItsBoxCentre)
{
    Study study(true);
    GeometryObject* object = study.GetGeometry(0)->AddGeometryObject(0x20001, L"jaw");
    ASSERT_TRUE(object);
    MakeTriangle(*object, 2.0f);
    // The object matrix moves the mesh without changing its vertices, so the expected centre has
    // to include it: z is 0.25 from the box plus 10 from the matrix, which gives 10.25.
    object->GetParameters()->objectMatrix.Translate(0.0f, 0.0f, 10.0f);
    // A point far off the box, so a load that simply kept the stored point would fail.
    object->GetParameters()->manipulatorPoints[0] = Math::Point(40.0f, 40.0f, 40.0f);
    ASSERT_TRUE(Save(study, "pivot"));

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath())) << NewLog().constData();
    const GeometryObject* read = loaded.GetGeometry(0)->GetGeometryObject(0x20001);
    ASSERT_TRUE(read);
    // The triangle's box runs from (2, 0, 0) to (3, 2, 0.5); the object matrix lifts it by 10.
    Tovo::Test::ExpectPointNear(read->GetParameters()->manipulatorPoints[0], Math::Point(2.5f, 1.0f, 10.25f));
}

// A mesh's texture is stored as a scene picture is: JPEG, scaled into the settings' maximum
// picture size when it is larger, whole when it fits.
TEST_F(StudySceneChunksTest, ATextureIsStoredWithinTheMaximumPictureSize)
{
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    // The settings are one instance shared with other tests in the same process. The destructor
    // puts the old values back even when an ASSERT leaves the test early, so the limit of 64 does
    // not carry over.
    struct Restore {
        // Has to come first: members are initialised in the order of their declaration, and the
        // defaults of the next ones read through this reference.
        ApplicationSettings::Settings& settings;
        unsigned width = settings.MaxPicturesWidth, height = settings.MaxPicturesHeight;
        bool uncropped = settings.DoNotCropPictures;
        ~Restore()
        {
            settings.MaxPicturesWidth = width;
            settings.MaxPicturesHeight = height;
            settings.DoNotCropPictures = uncropped;
        }
    } restore{settings};
    settings.MaxPicturesWidth = 64;
    settings.MaxPicturesHeight = 64;
    settings.DoNotCropPictures = false;
    // Pairs of the size drawn and the size expected in the file. 256 x 128 has to fit into 64 x
    // 64, so the scale is 64 / 256 = 1/4 and the result 64 x 32, with the proportions kept. 40 x
    // 20 fits already and stays as it is.
    const QSize sizes[][2] = {{QSize(256, 128), QSize(64, 32)}, {QSize(40, 20), QSize(40, 20)}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size[0].width());
        Study study(true);
        GeometryObject* object = study.GetGeometry(0)->AddGeometryObject(0x20001, L"jaw");
        ASSERT_TRUE(object);
        MakeTriangle(*object, 0.0f);
        ASSERT_TRUE(object->CreateTextureCooridnates(1));
        QImage texture(size[0], QImage::Format_RGB32);
        texture.fill(QColor(30, 160, 90));
        object->SetTextureImage(texture);
        ASSERT_TRUE(Save(study, "texture"));

        // The picture bytes close the texture chunk: id, count, sizes, the packed records, then
        // the picture's byte count and bytes.
        QByteArray jpeg;
        for (const StoredChunk& chunk : WalkChunks(study.GetSavePath())) {
            if (chunk.id != 0x360)
                continue;
            std::uint32_t packed = 0;
            // The four bytes at offset 12 give the length of the packed records, which start at
            // 16. After them come four bytes for the picture's count, so with 100 packed bytes the
            // picture starts at 16 + 100 + 4 = 120.
            std::memcpy(&packed, chunk.payload.constData() + 12, 4);
            jpeg = chunk.payload.mid(20 + static_cast<int>(packed));
        }
        // These are the first three bytes of a JPEG. If no texture chunk was found the array is
        // still empty, and the test stops here.
        ASSERT_TRUE(jpeg.startsWith("\xff\xd8\xff")) << jpeg.size();
        EXPECT_EQ(QImage::fromData(jpeg).size(), size[1]);

        Study loaded(false);
        ASSERT_TRUE(LoadInto(loaded, study.GetSavePath())) << NewLog().constData();
        // The loaded texture has the stored size: a picture that was scaled down is not brought
        // back to the size it was drawn at.
        EXPECT_EQ(loaded.GetGeometry(0)->GetGeometryObject(0x20001)->GetTextureImage().size(), size[1]);
    }
}

TEST_F(StudySceneChunksTest, RotationModeOutsideOneAndTwoReadsAsOne)
{
    Study study(false);
    ASSERT_TRUE(LoadInto(study, Written("rotation-mode"))) << NewLog().constData();
    // Loading goes on with mode 1 instead of failing, and the angle checked next must still come
    // out right.
    EXPECT_EQ(study.GetGeometry(0)->GetParameters().articulatorRotationMode, 1);
    EXPECT_EQ(study.GetGeometry(0)->GetParameters().rightCondyleEminenceAngle, 40.0f);
}

TEST_F(StudySceneChunksTest, InconsistentMeshChunksFailTheLoadWithTheirLogLine)
{
    struct Case {
        const char* kind;
        const char* logLine;
    };
    const Case cases[] = {
        {"vertexcolor-mismatch", "Study::LoadChunkGEOMETRYOBJECT_VERTEXCOLOR read error(9)"},
        {"face-index-out-of-range", "Study::LoadChunkGEOMETRYOBJECT create faces error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Study study(false);
        EXPECT_FALSE(LoadInto(study, Written(c.kind)));
        // The log line tells which check refused the file, so a load that fails for some other
        // reason does not pass.
        EXPECT_TRUE(NewLog().contains(c.logLine)) << NewLog().constData();
    }
}

TEST_F(StudySceneChunksTest, DrawnNerveOfMoreSamplesThanItsArraysHoldGetsNoTubeAndTheStudyStaysLoaded)
{
    Study study(false);
    // Declared after the study, so it is destroyed first, while the study still exists.
    ClearHistoryOnExit clearHistory;
    ASSERT_TRUE(LoadInto(study, Written("nerve-of-many-samples"))) << NewLog().constData();
    GeometryObject* nerve = study.GetGeometry(0)->GetGeometryObject(0x20001);
    ASSERT_TRUE(nerve);
    ASSERT_TRUE(nerve->IsUserCreated());
    ASSERT_EQ(nerve->GetNervePoints().size(), 240u);
    // The first edit of the drawn nerve rebuilds its tube from the stored points.
    nerve->SetNervePoint(0, nerve->GetNervePoints()[0], true);
    // The tube is given up as a whole and not cut short: no vertices, no faces and a single log
    // line, while the nerve object stays in the scene at the same address.
    EXPECT_EQ(nerve->GetVertexCount(), 0);
    EXPECT_EQ(nerve->GetFaceCount(), 0);
    EXPECT_EQ(NewLog().count("GeometryObject::BuildNerveTube too many samples in total"), 1) << NewLog().constData();
    EXPECT_EQ(study.GetGeometry(0)->GetGeometryObject(0x20001), nerve);
}

TEST_F(StudySceneChunksTest, PersonalInformationOfAnOlderFileIsWrittenBackInTheNewestLayout)
{
    Study study(false);
    // Checked before the load, because the rest of the test reads through this pointer.
    if (!study.GetPersonalInformation())
        GTEST_SKIP() << "the study builds no personal-information record";
    ASSERT_TRUE(LoadInto(study, Written("personal"))) << NewLog().constData();
    const PersonalInformation& record = *study.GetPersonalInformation();
    EXPECT_EQ(record.city, L"Krakow");
    EXPECT_EQ(record.street, L"");
    EXPECT_EQ(record.birthDate, QDate(1980, 3, 2));
    EXPECT_FALSE(record.treatmentCompleted);
    ASSERT_TRUE(Save(study, "resaved"));
    const QJsonObject personal = Dump(study.GetSavePath())["personal"].toObject();
    // The record checks above do not cover this text; finding it here shows that it went from the
    // older file through the load into the new one.
    EXPECT_EQ(personal["texts"].toArray()[0].toString(), "ID7");
    EXPECT_EQ(personal["texts"].toArray()[7].toString(), "Krakow");
    // The dump gives day, month, year, so 2 March 1980 is [2, 3, 1980].
    EXPECT_EQ(personal["birth"].toArray(), (QJsonArray{2, 3, 1980}));
}

TEST_F(StudySceneChunksTest, PersonalInformationThatThisEditionWritesIsReadBack)
{
    Study study(false);
    ASSERT_TRUE(LoadInto(study, Written("personal"))) << NewLog().constData();
    // A reference into the study, so the edits below land in the record that Save writes.
    PersonalInformation& record = *study.GetPersonalInformation();
    record.name = L"Anna";
    record.surname = L"Nowak";
    record.city = L"Krak\u00f3w";
    record.street = L"Long 5";
    record.birthDate = QDate(1980, 3, 2);
    record.treatmentCompleted = true;
    // The picture is not square, so with width and height swapped the pixel (3, 2) read at the end
    // would lie outside it.
    QImage photo(4, 3, QImage::Format_ARGB32);
    photo.fill(Qt::red);
    record.SetPhoto(photo);
    ASSERT_TRUE(Save(study, "personal.t3s")) << NewLog().constData();
    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath())) << NewLog().constData();
    const PersonalInformation& back = *loaded.GetPersonalInformation();
    EXPECT_EQ(back.name, L"Anna");
    EXPECT_EQ(back.surname, L"Nowak");
    EXPECT_EQ(back.city, L"Krak\u00f3w");
    EXPECT_EQ(back.street, L"Long 5");
    EXPECT_EQ(back.birthDate, QDate(1980, 3, 2));
    EXPECT_TRUE(back.treatmentCompleted);
    // Stops the test when no photo came back, since the next line reads a pixel through this
    // pointer.
    ASSERT_NE(back.GetPhoto(), nullptr);
    EXPECT_EQ(back.GetPhoto()->pixel(3, 2), QColor(Qt::red).rgba());
}

TEST(StudyTubeValues, KvAndMaFromTheScanDescription)
{
    struct Case {
        const char* description;
        const char* kv;
        const char* ma;
        bool both;
    };
    // The result is true when both values are found. In the third case the kV value is there and
    // the mA value is not: the call returns false, yet kv already holds 120, so false does not
    // mean that both texts are empty.
    const Case cases[] = {
        {"CBCT scan (90kV 8mA)", "90", "8", true},
        {"no values here", "", "", false},
        {"CBCT (120kV only", "120", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Fresh strings for each case, so a value left over from the case before cannot pass for a
        // parsed one.
        std::string kv;
        std::string ma;
        EXPECT_EQ(Study::ParseTubeValues(kv, ma, c.description), c.both);
        EXPECT_EQ(kv, c.kv);
        EXPECT_EQ(ma, c.ma);
    }
}

} // namespace
} // namespace Tovo::Studies::Test
