// The measurement programs of a scene: building and editing them with undo, restoring a step's
// view, program picking, and the program files (the current form and the older one).

#include "tests/geometry/SceneFixture.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/measurements/AngleMeasurement.h"
#include "tovo/measurements/MacroProgram.h"
#include "tovo/measurements/MacroProgramItem.h"
#include "tovo/measurements/MacroProgramList.h"
#include "tovo/measurements/OverbiteMeasurement.h"
#include "tovo/measurements/OverjetMeasurement.h"
#include "tovo/measurements/PointToPointMeasurement.h"

#include <QDomDocument>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <typeinfo>

namespace Tovo::Test {
namespace {

using Math::GeometryObjectPoint;
using Math::Point;

namespace MacroProgramListTestCases {

using namespace Measurements;

// The undo tests go through this one shared instance, so a step recorded by the list, by a
// measurement or by the scene lands on the same stack, and the order of the calls decides what the
// next Undo takes back.
History::HistoryManager& Manager()
{
    return *History::HistoryManager::GetInstance();
}

// A 3D view: keeps the camera and the jaws the scene sets, and gives them back when asked.
class ViewStandIn : public SceneNotificationRecorder {
public:

    // Keeps the camera in plain fields and leaves the history set unused, so the view adds no
    // command of its own to an edit. What a step restores can then be read straight from
    // translation, rotation and zoom.
    void SetViewCamera(Point centre, Point r, float z, History::HistorySet*) override
    {
        translation = centre;
        rotation = r;
        zoom = z;
        calls.emplace_back("SetViewCamera");
    }
    // Passes the jaws on to the scene instead of storing them, which is why the tests ask the
    // scene, not the view, whether a jaw is shown after a step is chosen.
    void SetViewJaws(bool upper, bool lower, History::HistorySet*) override
    {
        scene->SetJawsVisible(upper, lower);
        calls.emplace_back("SetViewJaws");
    }
    // The source of the view that a new step stores: whatever LookAt last wrote into the fields is
    // handed out here.
    void GetViewCamera(Point* centre, Point* r, float* z) override
    {
        *centre = translation;
        *r = rotation;
        *z = zoom;
    }

    // Not owned. It must be set before the view is added as an observer, because SetViewJaws uses
    // it directly.
    Geometry::Geometry* scene = nullptr;
    Point translation;
    Point rotation;
    float zoom = 1.0f;
};

// What a list holds, for comparing states before and after undo.
struct Snapshot {
    // Holds plain values instead of pointers to items, so a snapshot stays usable after the list
    // has removed or replaced the objects it was taken from.
    struct Step {
        std::wstring name;
        int type;
        // The number of points that have a position, not the positions themselves: two steps with
        // two points each compare equal here even if the points lie elsewhere.
        int points;
        Point translation, rotation;
        float scale;
        bool maxilla, mandible;
        // Floats are compared exactly. That suits undo, which has to bring back the stored values,
        // and it also works across a file here because the views in BuildProgram, such as 0.75 or
        // 1.5, survive being written with three decimals.
        bool operator==(const Step& o) const
        {
            return name == o.name && type == o.type && points == o.points && translation == o.translation &&
                   rotation == o.rotation && scale == o.scale && maxilla == o.maxilla && mandible == o.mandible;
        }
    };
    // Programs and steps are kept in list order, so a program or step that comes back at another
    // place makes two snapshots unequal.
    std::vector<std::pair<std::wstring, std::vector<Step>>> programs;
    int currentProgram, currentItem;
    bool operator==(const Snapshot& o) const
    {
        return programs == o.programs && currentProgram == o.currentProgram && currentItem == o.currentItem;
    }
};

// Copies the state without changing the list or the history, so it can be called between any two
// edits. Each item must have a measurement, since it is used without a check.
Snapshot Take(const MacroProgramList& list)
{
    Snapshot snapshot;
    for (const MacroProgram* program : list.GetPrograms()) {
        std::vector<Snapshot::Step> steps;
        for (const MacroProgramItem* item : program->GetItems()) {
            const MacroProgramView& v = item->GetView();
            int points = 0;
            for (int i = 0; i < item->GetMeasurement()->GetPointCount(); ++i) {
                Point p;
                // GetWorldPoint returns false for a point it cannot give, and such a point counts
                // as 0. A distance with both picks therefore counts 2.
                points += item->GetMeasurement()->GetWorldPoint(i, p) ? 1 : 0;
            }
            steps.push_back({item->GetMeasurement()->GetName(), MacroProgramList::GetMeasurementType(item->GetMeasurement()),
                             points, v.translation, v.rotation, v.scale, v.maxillaShown, v.mandibleShown});
        }
        snapshot.programs.emplace_back(program->GetName(), steps);
    }
    snapshot.currentProgram = list.GetCurrentProgramIndex();
    snapshot.currentItem = list.GetCurrentItemIndex();
    return snapshot;
}

class MacroProgramListTest : public SceneFixture {
protected:
    // The order matters: the base class has to make the scene first, the view needs its scene
    // pointer before it can be notified, and the list is fetched from the finished scene.
    void SetUp() override
    {
        SceneFixture::SetUp();
        view.scene = scene.get();
        scene->AddObserver(&view);
        // The second flag switches the programs tab on. Picks reach the current step while it is
        // set; with false for both flags the scene refuses them, as the end of the first test
        // shows.
        scene->SetMeasurementsTabActive(false, true);
        list = scene->GetMacroPrograms();
        ASSERT_NE(list, nullptr);
    }

    void LookAt(const Point& translation, const Point& rotation, float zoom, bool maxilla, bool mandible)
    {
        view.translation = translation;
        view.rotation = rotation;
        view.zoom = zoom;
        scene->SetJawsVisible(maxilla, mandible);
    }

    // Picks through the scene, not the list, so the route from the scene to the current step is
    // tested too. The result tells whether the pick was taken.
    bool Pick(const Point& p) { return scene->AddGeometryObjectPoint(GeometryObjectPoint(p, MaxillaModelId, 1)); }

    // A program "Case" of three steps taken in three views.
    void BuildProgram()
    {
        // The new program becomes the current one, and the three AppendItem calls below put their
        // steps into it.
        list->AppendProgram(L"Case");
        LookAt(Point(1, 2, 3), Point(10, 20, 30), 1.5f, true, false);
        // A step takes its view at the moment it is appended, so each LookAt has to come before
        // its AppendItem. Every append also makes the new step current, leaving index 2 at the
        // end.
        list->AppendItem(L"Width 16-26", MacroProgramList::PointToPoint);
        LookAt(Point(-4, 0, 0.5f), Point(0, 90, 0), 0.75f, false, true);
        list->AppendItem(L"Incisor angle", MacroProgramList::Angle);
        LookAt(Point(0, 0, 0), Point(-90, 0, 180), 2.0f, true, true);
        list->AppendItem(L"Overbite", MacroProgramList::Overbite);
    }

    ViewStandIn view;
    // Belongs to the scene and is fetched anew for each test in SetUp.
    MacroProgramList* list = nullptr;
};

TEST_F(MacroProgramListTest, StepsKeepTheirViewAndTypeAndPicksFillTheCurrentStep)
{
    list->AppendProgram(L"Empty");
    EXPECT_EQ(list->GetCurrentProgram()->GetName(), L"Empty");
    EXPECT_EQ(list->GetCurrentItemMeasurement(), nullptr); // item 0 of no items: none
    // -1 means that no point was hit, as 0 and above are point indexes. With no current step there
    // is nothing to hit, and the append on the next line is refused for the same reason.
    EXPECT_EQ(list->PickCurrentItemPoint(0, 0, Math::Matrix(), false), -1);
    EXPECT_FALSE(list->AppendPointToCurrentItem(GeometryObjectPoint(Point(0, 0, 0), MaxillaModelId, 1)));

    BuildProgram();
    ASSERT_EQ(list->GetPrograms().size(), 2u);
    const MacroProgram& program = *list->GetCurrentProgram();
    ASSERT_EQ(program.GetItems().size(), 3u);
    EXPECT_EQ(list->GetCurrentItemIndex(), 2);
    // The same mode is expected after appending a step, after choosing one and after choosing a
    // program, so each of these has to leave the scene ready for picks into the step.
    EXPECT_EQ(scene->GetParameters().pickMode, 25);
    const MacroProgramView& first = program.GetItems()[0]->GetView();
    // These are the values of the first LookAt, although the view has moved twice since: the step
    // holds its own copy and does not follow the view.
    EXPECT_EQ(first.translation, Point(1, 2, 3));
    EXPECT_EQ(first.rotation, Point(10, 20, 30));
    EXPECT_EQ(first.scale, 1.5f);
    EXPECT_TRUE(first.maxillaShown);
    EXPECT_FALSE(first.mandibleShown);
    const struct {
        // A reference, because std::type_info cannot be copied.
        const std::type_info& type;
        // These codes are also what the Type attribute of a program file holds, so giving a kind
        // another number would make existing files load as other kinds.
        int code;
        const wchar_t* name;
    } steps[] = {{typeid(PointToPointMeasurement), 0, L"Width 16-26"},
                 {typeid(AngleMeasurement), 1, L"Incisor angle"},
                 {typeid(OverbiteMeasurement), 3, L"Overbite"}};
    for (int i = 0; i < 3; ++i) {
        const Measurement* m = program.GetItems()[size_t(i)]->GetMeasurement();
        // typeid of the dereferenced pointer gives the kind of the actual object, not Measurement,
        // which shows that the requested class was created.
        EXPECT_EQ(typeid(*m), steps[i].type) << i;
        EXPECT_EQ(MacroProgramList::GetMeasurementType(m), steps[i].code) << i;
        EXPECT_EQ(m->GetName(), steps[i].name) << i;
        EXPECT_EQ(m->GetPointCount() > 0 && m->IsComplete(), false) << i; // no points yet
    }
    // No measurement gives the same code as point to point, so a 0 does not prove that a
    // measurement is there.
    EXPECT_EQ(MacroProgramList::GetMeasurementType(nullptr), 0);
    EXPECT_EQ(dynamic_cast<PointToPointMeasurement*>(program.GetItems()[0]->GetMeasurement())->GetProjectionPlane(), 1);

    // Choosing the first step restores its view, then the picks go to its measurement.
    LookAt(Point(9, 9, 9), Point(0, 0, 0), 3.0f, false, false);
    // The view was first moved to (9, 9, 9) with zoom 3 and both jaws hidden, none of which
    // matches the step, so the values checked next can only come from this call.
    list->SelectItem(0);
    EXPECT_EQ(view.translation, Point(1, 2, 3));
    EXPECT_EQ(view.rotation, Point(10, 20, 30));
    EXPECT_EQ(view.zoom, 1.5f);
    EXPECT_TRUE(scene->IsMaxillaVisible());
    EXPECT_FALSE(scene->IsMandibleVisible());
    EXPECT_EQ(scene->GetParameters().pickMode, 25);
    EXPECT_TRUE(Pick(Point(0, 0, 0)));
    EXPECT_TRUE(Pick(Point(0, 0.5f, 0)));
    // The picks lie 0.5 apart along y, and the value has to follow at once from the two points.
    EXPECT_NEAR(list->GetCurrentItemMeasurement()->GetValue(), 0.5f, 1e-6);
    EXPECT_EQ(list->GetCurrentItemType(), 0);

    // Undo takes the picks and then the choice back.
    Manager().Undo();
    // History now holds, newest first, the second pick, the first pick and the choice of step 0.
    // Two undos remove the picks; the third one below returns to step 2.
    Manager().Undo();
    EXPECT_EQ(list->GetCurrentItemMeasurement()->GetPointCount() > 0 &&
                  list->GetCurrentItemMeasurement()->GetValue() > 0, false);
    Manager().Undo();
    EXPECT_EQ(list->GetCurrentItemIndex(), 2);

    // Without the programs tab picking is off.
    scene->SetMeasurementsTabActive(false, false);
    // A step can still be chosen with the tab off, but the pick that follows is refused.
    list->SelectItem(0);
    EXPECT_FALSE(Pick(Point(1, 1, 1)));
}

TEST_F(MacroProgramListTest, EveryEditIsOneUndoStepThatRestoresTheListExactly)
{
    BuildProgram();
    // The picks give step 0 two points and the value 0.5, so the edits below can show whether a
    // measurement was kept, replaced or brought back.
    list->SelectItem(0);
    ASSERT_TRUE(Pick(Point(0, 0, 0)));
    ASSERT_TRUE(Pick(Point(0, 0.5f, 0)));

    // Each edit, with what must hold after it.
    const struct {
        const char* what;
        // Each edit starts from the state the one before it left, so the rows depend on their
        // order: "remove the step", for example, removes step 1 because the row above chose it. A
        // new row has to record exactly one undo step.
        std::function<void()> edit;
        std::function<void()> check;
    } edits[] = {
        {"rename the step in its own type",
         [&] { list->ChangeCurrentItem(L"Width", MacroProgramList::PointToPoint); },
         [&] {
             // With the type unchanged the measurement keeps its points, so the value stays 0.5
             // under the new name.
             EXPECT_EQ(list->GetCurrentItemMeasurement()->GetName(), L"Width");
             EXPECT_NEAR(list->GetCurrentItemMeasurement()->GetValue(), 0.5f, 1e-6);
         }},
        {"change the step's type",
         [&] { list->ChangeCurrentItem(L"Overjet", MacroProgramList::Overjet); },
         [&] {
             // Another type gets a new measurement without points, hence the value 0. The old one
             // has to stay restorable, which the check after the undo loop confirms.
             EXPECT_EQ(list->GetCurrentItemType(), 2);
             EXPECT_EQ(list->GetCurrentItemMeasurement()->GetValue(), 0.0f);
         }},
        {"store the present view",
         [&] {
             LookAt(Point(5, 5, 5), Point(1, 2, 3), 0.5f, false, true);
             list->StoreViewInCurrentItem();
         },
         [&] { EXPECT_EQ(list->GetCurrentProgram()->GetItems()[0]->GetView().translation, Point(5, 5, 5)); }},
        {"choose another step", [&] { list->SelectItem(1); }, [&] { EXPECT_EQ(list->GetCurrentItemIndex(), 1); }},
        {"remove the step",
         [&] { list->RemoveCurrentItem(); },
         [&] {
             // Steps 0 and 2 remain of the three, and the current index goes from 1 to 0.
             EXPECT_EQ(list->GetCurrentProgram()->GetItems().size(), 2u);
             EXPECT_EQ(list->GetCurrentItemIndex(), 0);
         }},
        {"rename the program", [&] { list->RenameCurrentProgram(L"Case B"); },
         [&] { EXPECT_EQ(list->GetCurrentProgram()->GetName(), L"Case B"); }},
        {"add a program", [&] { list->AppendProgram(L"Second"); },
         [&] { EXPECT_EQ(list->GetCurrentProgramIndex(), 1); }},
        {"choose the first program", [&] { list->SelectProgram(0); },
         [&] {
             EXPECT_EQ(list->GetCurrentProgramIndex(), 0);
             EXPECT_EQ(scene->GetParameters().pickMode, 25);
         }},
        {"remove the program",
         [&] { list->RemoveCurrentProgram(); },
         [&] {
             // The remaining program moves from index 1 to 0 and becomes current. Its step index
             // is 0 although it has no steps, so an index of 0 does not promise a measurement.
             ASSERT_EQ(list->GetPrograms().size(), 1u);
             EXPECT_EQ(list->GetCurrentProgram()->GetName(), L"Second");
             EXPECT_EQ(list->GetCurrentItemIndex(), 0);
         }},
    };
    std::vector<Snapshot> before;
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        // Taken before the edit runs, so before[i] is the state that undoing edit i has to give
        // back.
        before.push_back(Take(*list));
        e.edit();
        e.check();
    }
    const Snapshot last = Take(*list);
    // Counts down without wrapping below zero: with nine edits i runs from 8 to 0. Undoing the
    // last edit has to give before[8], and so on; an edit that recorded two steps or none would
    // fail at its own row.
    for (size_t i = std::size(edits); i-- > 0;) {
        SCOPED_TRACE(edits[i].what);
        ASSERT_TRUE(Manager().CanUndo());
        Manager().Undo();
        EXPECT_TRUE(Take(*list) == before[i]);
    }
    // The type change brought back the old measurement with its two points.
    EXPECT_EQ(Take(*list).programs[0].second[0].points, 2);
    for (size_t i = 0; i < std::size(edits); ++i)
        Manager().Redo();
    // Redoing all edits in their order has to end in the same state, including the current program
    // and step.
    EXPECT_TRUE(Take(*list) == last);

    // Removing the only program leaves none current; nothing happens without one.
    list->RemoveCurrentProgram();
    EXPECT_EQ(list->GetCurrentProgram(), nullptr);
    // With no programs left, the two edits and the two indexes that fit no program, 0 and -1, must
    // all be ignored without creating anything.
    list->AppendItem(L"none", 0);
    list->RenameCurrentProgram(L"none");
    list->SelectProgram(0);
    list->SelectProgram(-1);
    EXPECT_TRUE(list->GetPrograms().empty());
}

class MacroProgramFilesTest : public MacroProgramListTest {
protected:
    std::wstring Path(const char* name) const { return folder.filePath(QLatin1String(name)).toStdWString(); }
    // Creates or replaces a file in the test's folder. It checks with EXPECT because ASSERT cannot
    // be used in a function that returns a value. The file is closed on return, so the caller
    // reads the complete text.
    std::wstring Write(const char* name, const QByteArray& text) const
    {
        QFile file(folder.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return Path(name);
    }

    // Removed with its contents when the test ends. Each test gets its own folder, so file names
    // may repeat between tests.
    QTemporaryDir folder;
};

// An export that cannot be completed says so and leaves whatever was at the path: a read-only
// earlier export keeps its bytes, a missing folder gets no file, and a folder at the path stays a
// folder; no temporary file is left beside any of them.
TEST_F(MacroProgramFilesTest, AFailedExportLeavesTheOldFileAndSaysSo)
{
    EXPECT_FALSE(list->ExportCurrentProgram(Path("none.xml"))) << "no current program";
    EXPECT_FALSE(QFile::exists(folder.filePath("none.xml")));
    BuildProgram();
    const QByteArray old = "<?xml version=\"1.0\"?><Macro/>";
    // The content is valid but differs from what the export would write, so an overwritten file
    // shows up in the byte comparison below.
    const std::wstring readOnly = Write("read-only.xml", old);
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdWString(readOnly), QFile::ReadOwner | QFile::ReadGroup));
    ASSERT_TRUE(QDir(folder.path()).mkdir("taken.xml"));
    struct Case {
        const char* name;
        std::wstring path;
    };
    for (const Case& c : {Case{"read-only file", readOnly}, Case{"missing folder", Path("missing/case.xml")},
                          Case{"folder at the path", Path("taken.xml")}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(list->ExportCurrentProgram(c.path));
        // The path with ".save" added is where a leftover temporary file would lie. It must be
        // gone after a failure too, not just after a success.
        EXPECT_FALSE(QFile::exists(QString::fromStdWString(c.path + L".save")));
    }
    QFile kept(QString::fromStdWString(readOnly));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), old);
    // The export must not create a missing folder on its own.
    EXPECT_FALSE(QFile::exists(folder.filePath("missing")));
    EXPECT_TRUE(QFileInfo(folder.filePath("taken.xml")).isDir());

    // A writable earlier export is replaced whole.
    const std::wstring earlier = Write("earlier.xml", QByteArray(4096, 'x'));
    // The old file is 4096 bytes that are not XML. Any of them left after the new root element
    // would make the parse below fail.
    EXPECT_TRUE(list->ExportCurrentProgram(earlier));
    QFile replaced(QString::fromStdWString(earlier));
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    QDomDocument document;
    EXPECT_TRUE(document.setContent(&replaced));
    EXPECT_EQ(document.documentElement().firstChildElement().attribute("Name"), "Case");
}

TEST_F(MacroProgramFilesTest, AnExportedProgramImportsAsANewProgramWithTheSameSteps)
{
    // A program in front of the exported one makes sure that the export takes the current program,
    // index 1, and not simply the first.
    list->AppendProgram(L"Other");
    BuildProgram();
    const std::wstring path = Path("case.xml");
    list->ExportCurrentProgram(path);

    QFile file(QString::fromStdWString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Macro"));
    // Needs the xmllint program on the search path. QProcess::execute gives a negative result when
    // it cannot be started, so the test fails on a machine without it.
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QString::fromStdWString(path)}), 0);
    QDomDocument document;
    ASSERT_TRUE(document.setContent(text));
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.attribute(QStringLiteral("Application")), QStringLiteral("Tovo"));
    // Time and date change with every run, so just their form is checked: two-digit parts for the
    // time, and year, month and day with dots for the date.
    EXPECT_TRUE(QRegExp(QStringLiteral("\\d{2}:\\d{2}:\\d{2}")).exactMatch(root.attribute(QStringLiteral("Time"))));
    EXPECT_TRUE(QRegExp(QStringLiteral("\\d{4}\\.\\d{2}\\.\\d{2}")).exactMatch(root.attribute(QStringLiteral("Date"))));
    // The list holds two programs, but an export writes just the current one.
    EXPECT_EQ(root.elementsByTagName(QStringLiteral("MacroProgram")).size(), 1);
    const QDomElement step = root.firstChildElement().firstChildElement();
    // Numbers are written with three decimals and a point: 1.5 becomes "1.500" and 30 becomes
    // "30.000".
    EXPECT_EQ(step.attribute(QStringLiteral("Scale")), QStringLiteral("1.500"));
    EXPECT_EQ(step.attribute(QStringLiteral("RotateZ")), QStringLiteral("30.000"));
    EXPECT_EQ(step.attribute(QStringLiteral("Maxilla")), QStringLiteral("Y"));
    EXPECT_EQ(step.attribute(QStringLiteral("Mandible")), QStringLiteral("N"));
    EXPECT_EQ(step.attribute(QStringLiteral("Type")), QStringLiteral("0"));

    const Snapshot exported = Take(*list);
    list->Import(path);
    const Snapshot imported = Take(*list);
    ASSERT_EQ(imported.programs.size(), 3u);
    // No picks were made before the export, so both sides count zero points. The comparison covers
    // names, types and views, and says nothing about picked points.
    EXPECT_EQ(imported.programs[2], exported.programs[1]);
    EXPECT_EQ(imported.currentProgram, 2);
    // After an import the last step of the new program is current, index 2 of three.
    EXPECT_EQ(imported.currentItem, 2);
    // The import is one undo step.
    Manager().Undo();
    EXPECT_TRUE(Take(*list) == exported);
}

TEST_F(MacroProgramFilesTest, ImportReadsEveryProgramAndSkipsIncompleteSteps)
{
    const QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?>
<Macro Time="10:00:00" Date="2024.01.02" Application="Tovo">
 <MacroProgram Name="First">
  <MacroProgramItem Name="a" Scale="2.000" RotateX="1.5" RotateY="0" RotateZ="-3" TranslationX="4" TranslationY="5" TranslationZ="6" Maxilla="y" Mandible="Y" Type="7"/>
  <MacroProgramItem Name="no type" Scale="1" RotateX="0" RotateY="0" RotateZ="0" TranslationX="0" TranslationY="0" TranslationZ="0" Maxilla="Y" Mandible="Y"/>
  <MacroProgramItem Name="comma" Scale="1,250" RotateX="x" RotateY="0" RotateZ="0" TranslationX="0" TranslationY="0" TranslationZ="0" Maxilla="Y" Mandible="N" Type="2"/>
 </MacroProgram>
 <Other Name="skipped"/>
 <MacroProgram>
  <MacroProgramItem Name="nameless program" Scale="1" RotateX="0" RotateY="0" RotateZ="0" TranslationX="0" TranslationY="0" TranslationZ="0" Maxilla="Y" Mandible="Y" Type="1"/>
 </MacroProgram>
 <MacroProgram Name="All skipped">
  <MacroProgramItem Name="x"/>
 </MacroProgram>
</Macro>
)";
    list->Import(Write("programs.xml", text));
    // Two of the three programs arrive: the one without a Name is dropped together with its
    // complete step, and the element of another name between them is passed over.
    ASSERT_EQ(list->GetPrograms().size(), 2u);
    const MacroProgram& first = *list->GetPrograms()[0];
    EXPECT_EQ(first.GetName(), L"First");
    // A missing attribute drops a step, as with "no type"; an unreadable value does not, as
    // "comma" is kept although its RotateX is "x".
    ASSERT_EQ(first.GetItems().size(), 2u);
    const MacroProgramItem& a = *first.GetItems()[0];
    EXPECT_EQ(MacroProgramList::GetMeasurementType(a.GetMeasurement()), 0); // type 7: point to point
    EXPECT_EQ(a.GetView().scale, 2.0f);
    EXPECT_EQ(a.GetView().rotation, Point(1.5f, 0, -3));
    EXPECT_EQ(a.GetView().translation, Point(4, 5, 6));
    EXPECT_FALSE(a.GetView().maxillaShown); // only "Y" counts
    EXPECT_TRUE(a.GetView().mandibleShown);
    const MacroProgramItem& comma = *first.GetItems()[1];
    EXPECT_EQ(comma.GetMeasurement()->GetName(), L"comma");
    EXPECT_EQ(MacroProgramList::GetMeasurementType(comma.GetMeasurement()), 2);
    EXPECT_EQ(comma.GetView().scale, 1.25f); // a file of a "," number format
    EXPECT_EQ(comma.GetView().rotation.x, 0.0f); // no number
    // A program whose steps were all dropped is still added, with no steps.
    EXPECT_EQ(list->GetPrograms()[1]->GetName(), L"All skipped");
    EXPECT_EQ(list->GetCurrentProgramIndex(), 1);
    // The last step of the last program becomes current. That program has no steps, so the index
    // is -1, unlike the 0 that a newly appended empty program gets.
    EXPECT_EQ(list->GetCurrentItemIndex(), -1);

    // Exporting the type-7 step writes type 0.
    list->SelectProgram(0);
    // The export writes the current program, so the first one has to be chosen before.
    list->ExportCurrentProgram(Path("again.xml"));
    QFile again(QString::fromStdWString(Path("again.xml")));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    QDomDocument written;
    ASSERT_TRUE(written.setContent(&again));
    const QDomElement step = written.documentElement().firstChildElement().firstChildElement();
    EXPECT_EQ(step.attribute(QStringLiteral("Name")), QStringLiteral("a"));
    // The type is written from the measurement that was made, so the 7 of the imported file is not
    // carried over.
    EXPECT_EQ(step.attribute(QStringLiteral("Type")), QStringLiteral("0"));

    // Another root, a broken document and a missing file add nothing, each still one undo step.
    const size_t count = list->GetPrograms().size();
    list->Import(Write("other.xml", "<Programs><MacroProgram Name=\"x\"/></Programs>"));
    // The document ends before its elements are closed. It is refused as a whole, so the program
    // that was already readable is not added either.
    list->Import(Write("broken.xml", "<Macro><MacroProgram Name=\"x\">"));
    list->Import(Path("missing.xml"));
    EXPECT_EQ(list->GetPrograms().size(), count);
}

TEST_F(MacroProgramFilesTest, OlderProgramFilesGiveDistanceStepsWithTheirViews)
{
    // This form holds numbers as whole thousandths (1500 is 1.5), spells shown jaws "true" and has
    // no type for a step. The same Import call reads it.
    const QByteArray text = R"(<MeasurementsPrograms>
 <Program Name="Old">
  <Item Name="identity" Maxilla="true" Mandible="Y">
   <RMatrix m00="1000" m01="0" m02="0" m03="0" m04="0" m05="1000" m06="0" m07="0" m08="0" m09="0" m10="1000" m11="0" m12="5000" m13="0" m14="0" m15="1000"/>
   <Translate X="1500" Y="-2000" Z="250"/>
   <Scale X="1250"/>
   <Unknown/>
  </Item>
  <Item>
   <RMatrix m00="1000"/>
   <Translate X="1"/>
  </Item>
  <Other/>
 </Program>
</MeasurementsPrograms>
)";
    list->Import(Write("old.xml", text));
    ASSERT_EQ(list->GetPrograms().size(), 1u);
    const MacroProgram& program = *list->GetPrograms()[0];
    ASSERT_EQ(program.GetItems().size(), 2u);
    const MacroProgramItem& identity = *program.GetItems()[0];
    EXPECT_EQ(typeid(*identity.GetMeasurement()), typeid(PointToPointMeasurement));
    EXPECT_EQ(identity.GetMeasurement()->GetName(), L"identity");
    EXPECT_NEAR(identity.GetView().rotation.x, 0.0f, 1e-4);
    EXPECT_NEAR(identity.GetView().rotation.y, 0.0f, 1e-4);
    // A diagonal of 1000 is the identity matrix, yet the step gets -90 about z: rotations of this
    // form are converted with an added quarter turn, and not taken over as they are.
    EXPECT_NEAR(identity.GetView().rotation.z, -90.0f, 1e-4);
    // The position comes from the Translate element. The 5000 in m12 of the matrix would be 5, and
    // it does not show up here.
    EXPECT_EQ(identity.GetView().translation, Point(1.5f, -2.0f, 0.25f));
    EXPECT_EQ(identity.GetView().scale, 1.25f);
    EXPECT_TRUE(identity.GetView().maxillaShown);
    EXPECT_FALSE(identity.GetView().mandibleShown); // only "true" counts here
    // Incomplete elements leave the neutral view.
    const MacroProgramItem& partial = *program.GetItems()[1];
    EXPECT_EQ(partial.GetMeasurement()->GetName(), L"");
    EXPECT_EQ(partial.GetView().rotation, Point(0, 0, 0));
    // Translate has X but neither Y nor Z, so the element is ignored as a whole: x stays 0 and
    // does not become 0.001. The matrix with a single value is treated the same way.
    EXPECT_EQ(partial.GetView().translation, Point(0, 0, 0));
    EXPECT_EQ(partial.GetView().scale, 1.0f);
    EXPECT_EQ(list->GetCurrentItemIndex(), 1);
}

} // namespace
} // namespace Tovo::Test

}  // namespace MacroProgramListTestCases
