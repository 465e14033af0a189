// The Articulator tab as a user drives it: condyle picking, the rotation modes, the typed values
// with their undo steps, the list of items that move with the lower jaw, and the animation it
// opens, whose frames must place the lower jaw where an independent numpy computation of the
// articulator motion puts it.
#include "WidgetEvents.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/components/SampleStudyFixture.h"
#include "tests/geometry/SceneFixture.h"
#include "tests/support/PythonReference.h"
#include "tests/support/ShownOnScreen.h"
#include "tests/support/WaitUntil.h"
#include "tovo/components/ArticulatorAnimationWidget.h"
#include "tovo/components/ComboBox.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/SpinBox.h"
#include "tovo/components/tabwidgets/VirtualArticulatorTabWidget.h"
#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/InternalImage.h"
#include "tovo/studies/Study.h"
#include "tovo/zebris/Zebris.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Tovo::Components::ArticulatorAnimationWidget;
using Tovo::Components::DoubleSpinBox;
using Tovo::Components::VirtualArticulatorTabWidget;
using Tovo::Geometry::GeometryObject;
using Tovo::History::HistoryManager;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Test::UndoSteps;

QString ScreenshotFolder()
{
    return Tovo::Test::ScreenshotFolder("tests/components/VirtualArticulatorTabWidgetTest-screenshots");
}

// The order x, y, z is also the order in which the reference's answers are read back in the
// animation test.
QJsonArray ToJson(const Point& p)
{
    return {p.x, p.y, p.z};
}

/// Where the lower jaw's probe points are each time the scene reports a change while recording.
struct FrameRecorder : Tovo::Test::SceneNotificationRecorder {
    // The scene holds one pose at a time, so the probe points are computed inside the
    // notification: the next frame overwrites the angle they belong to. The angle is stored with
    // them, so that the reference can later be asked for exactly the same pose.
    void StateModified() override
    {
        // The scene also notifies while a test is still setting things up; without this gate those
        // changes would be counted as animation frames.
        if (!recording)
            return;
        const Tovo::Geometry::ArticulatorTransform transform(scene, Tovo::Geometry::ArticulatorTransform::ArticulatorFlag);
        const Matrix m = transform.GetObjectMatrix(mandible);
        std::vector<Point> moved;
        for (const Point& p : *probes)
            moved.push_back(p.Transform(m));
        frames.push_back({scene->GetParameters().leftCondyleRotationAngle, moved});
    }
    // Turn this on only after the three pointers below are set: StateModified uses them without a
    // null check.
    bool recording = false;
    Tovo::Geometry::Geometry* scene = nullptr;
    GeometryObject* mandible = nullptr;
    // Points at the test's own list, which must live until recording is switched off again.
    const std::vector<Point>* probes = nullptr;
    // One entry per notification: the left condyle angle at that moment, then the moved probes in
    // the order of the probe list.
    std::vector<std::pair<float, std::vector<Point>>> frames;
};

// Gives each test a new study with two boxes facing each other: the maxilla spans z = 2 to 12 and
// the mandible z = -12 to -2, both x = -30 to 30 and y = -20 to 20. The tests act on the tab, call
// Refresh in place of the main window, then compare the scene's parameters, the controls and the
// number of undo steps.
class ArticulatorTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The history is a single instance shared by all tests in the process, so steps left by an
        // earlier one would spoil the counts.
        HistoryManager::GetInstance()->ClearHistory();
        scene = study.GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        // With the identity here, coordinates written in the tests are also the scene's
        // coordinates.
        scene->GetParameters().sceneMatrix = Matrix();
        maxilla = scene->AddGeometryObject(0, L"Maxilla");
        mandible = scene->AddGeometryObject(0x10000, L"Mandible");
        ASSERT_TRUE(maxilla->CreateBox(Point(-30, -20, 2), {60, 0, 0}, {0, 40, 0}, {0, 0, 10}));
        ASSERT_TRUE(mandible->CreateBox(Point(-30, -20, -12), {60, 0, 0}, {0, 40, 0}, {0, 0, 10}));
        scene->OrderObjects();
        // Building the boxes must not count: from here UndoSteps() starts at 0 and tells only what
        // a test does through the tab or the scene.
        HistoryManager::GetInstance()->ClearHistory();

        tab = std::make_unique<VirtualArticulatorTabWidget>(QStringLiteral("Articulator"), nullptr, Qt::WindowFlags());
        tab->resize(260, 720);
        tab->show();
        // Key and mouse events, and the pictures taken of the screen, need a window that is really
        // shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
        // Until this call the tab has no study, and its controls would not reflect the scene.
        Refresh();
    }
    void TearDown() override
    {
        // The tab is destroyed first and the history emptied next, both while the study they work
        // on still exists.
        tab.reset();
        HistoryManager::GetInstance()->ClearHistory();
    }

    /// What the main window does when the study reports a change of state.
    void Refresh() { tab->SetStudy(&study); }

    // Replaces the value of a spin box by keyboard and commits it with Return. It does not call
    // Refresh, so a test that reads the controls afterwards does that itself.
    static void Type(DoubleSpinBox* box, const QString& text)
    {
        box->setFocus();
        Tovo::Test::GiveFocus(box);
        // Without the selection the keys would be inserted into the text already there instead of
        // replacing it.
        box->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    /// Clicks a button (a radio button on its indicator), as a user does.
    template <typename Button>
    void Click(Button* button)
    {
        // Qt drops a click on a disabled button silently, which would show up only later as a
        // puzzling value. The assertion names the button at once, but it leaves only this
        // function; the test itself goes on.
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        // A radio button reacts only on its indicator and label, so in a wide one the centre,
        // where QTest clicks by default, can miss. The click goes 8 pixels from the left edge at
        // half height.
        if (qobject_cast<QRadioButton*>(button))
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
        else
            QTest::mouseClick(button, Qt::LeftButton);
        Refresh();
    }

    // Gives null both when no row has the name and when several do, so a duplicate cannot pass for
    // the row meant. A row pointer lasts only until the list is made again; look it up anew after
    // a change of names or objects.
    QListWidgetItem* Row(const QString& name) const
    {
        const QList<QListWidgetItem*> items = tab->GetObjectList()->findItems(name, Qt::MatchExactly);
        return items.size() == 1 ? items.front() : nullptr;
    }

    /// Declared before the study, which tells its observers until it goes.
    FrameRecorder recorder;
    Tovo::Studies::Study study{true};
    Tovo::Geometry::Geometry* scene = nullptr;
    GeometryObject* maxilla = nullptr;
    GeometryObject* mandible = nullptr;
    std::unique_ptr<VirtualArticulatorTabWidget> tab;
};

TEST_F(ArticulatorTab, CondylePointsArePickedInTurnUntilDone)
{
    EXPECT_TRUE(tab->GetPickButton()->isEnabled());
    EXPECT_FALSE(tab->GetDoneButton()->isEnabled());
    EXPECT_EQ(tab->GetDoneButton()->text(), QStringLiteral(" Done "));
    Click(tab->GetPickButton());
    // Pick mode 3 is condyle picking; 0, checked after Done, means that nothing is being picked.
    EXPECT_EQ(scene->GetParameters().pickMode, 3);
    EXPECT_FALSE(tab->GetPickButton()->isEnabled());
    EXPECT_TRUE(tab->GetDoneButton()->isEnabled());
    // The 3D view hands over the points picked on the meshes.
    ASSERT_TRUE(scene->AddArticulatorPoint(Point(40, 20, 30)));
    // The order of the picks decides the side: the first point (x = 40) becomes the right condyle,
    // the second (x = -40) the left.
    ASSERT_TRUE(scene->AddArticulatorPoint(Point(-40, 20, 30)));
    Refresh();
    // The second point does not end the picking by itself; the mode stays until Done is pressed.
    EXPECT_TRUE(tab->GetDoneButton()->isEnabled());
    Click(tab->GetDoneButton());
    EXPECT_EQ(scene->GetParameters().pickMode, 0);
    EXPECT_EQ(scene->GetParameters().rightCondylePoint.x, 40.0f);
    EXPECT_EQ(scene->GetParameters().leftCondylePoint.x, -40.0f);
    EXPECT_TRUE(tab->GetPickButton()->isEnabled());
    EXPECT_EQ(UndoSteps(), 4) << "start, two picks, done";
}

TEST_F(ArticulatorTab, RotationModesEnableTheirOwnAngleAndRepeatRecordsNothing)
{
    // A new scene turns about the left condyle.
    EXPECT_TRUE(tab->GetLeftMode()->isChecked());
    EXPECT_TRUE(tab->GetLeftRotation()->isEnabled());
    EXPECT_FALSE(tab->GetRightRotation()->isEnabled());
    Click(tab->GetRightMode());
    // The scene stores 1 for the left condyle and 2 for the right.
    EXPECT_EQ(scene->GetParameters().articulatorRotationMode, 2);
    EXPECT_TRUE(tab->GetRightRotation()->isEnabled());
    EXPECT_FALSE(tab->GetLeftRotation()->isEnabled());
    EXPECT_TRUE(tab->GetRightMode()->isChecked());
    EXPECT_EQ(UndoSteps(), 1);
    // Clicking the checked radio button again must leave the history alone, so the count goes 1,
    // 1, 2 over the three clicks.
    Click(tab->GetRightMode());
    EXPECT_EQ(UndoSteps(), 1) << "the same mode again";
    Click(tab->GetLeftMode());
    EXPECT_EQ(scene->GetParameters().articulatorRotationMode, 1);
    EXPECT_TRUE(tab->GetLeftRotation()->isEnabled());
    EXPECT_FALSE(tab->GetRightRotation()->isEnabled());
    EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(ArticulatorTab, TypedValuesReachTheSceneEachAsOneUndoStep)
{
    // Each case pairs a spin box with the scene getter that must return the typed number, so one
    // loop covers all four. The numbers are exact in binary, which lets the float be compared with
    // the box's double value.
    struct Case {
        DoubleSpinBox* box;
        const char* text;
        float (Tovo::Geometry::Geometry::*read)() const;
        float expected;
    };
    const Case cases[] = {
        {tab->GetProtrusion(), "2.5", &Tovo::Geometry::Geometry::GetBothCondylesProtrusion, 2.5f},
        {tab->GetRotation(), "-7", &Tovo::Geometry::Geometry::GetArticulatorRotationAngle, -7.0f},
        {tab->GetLeftEminence(), "30", &Tovo::Geometry::Geometry::GetLeftEminenceAngle, 30.0f},
        {tab->GetRightEminence(), "55", &Tovo::Geometry::Geometry::GetRightEminenceAngle, 55.0f},
    };
    int steps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Type(c.box, QString::fromLatin1(c.text));
        Refresh();
        EXPECT_FLOAT_EQ((scene->*c.read)(), c.expected);
        // Covers two things at once: typing records exactly one step, and Refresh, which brings
        // the scene's values back into the boxes, records none.
        EXPECT_EQ(UndoSteps(), ++steps);
        EXPECT_DOUBLE_EQ(c.box->value(), c.expected);
    }
    // Takes back only the last case: the right eminence returns from 55 to 40, the angle this
    // scene started with.
    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_FLOAT_EQ(scene->GetRightEminenceAngle(), 40.0f);
    EXPECT_DOUBLE_EQ(tab->GetRightEminence()->value(), 40.0);
}

TEST_F(ArticulatorTab, XRayPicturesAreChosenAndPlacedEachAsOneUndoStep)
{
    for (const wchar_t* name : {L"Lateral", L"Frontal"}) {
        auto* picture = new Tovo::Images::InternalImage(scene);
        QImage pixels(64, 48, QImage::Format_RGB32);
        pixels.fill(Qt::gray);
        ASSERT_TRUE(picture->LoadFromQImage(new QImage(pixels), name, L"", false, false));
        scene->AddInternalImage(picture, nullptr, false);
    }
    // Loading the two pictures is preparation and must not count as steps.
    HistoryManager::GetInstance()->ClearHistory();
    Refresh();
    Tovo::Components::ComboBox* side = tab->GetXRayPicture();
    Tovo::Components::ComboBox* front = tab->GetFrontXRayPicture();
    // Visibility is asked relative to the tab, so the answer tells of the group's own hidden state
    // and not of whether the window is on screen.
    EXPECT_FALSE(tab->GetXRayGroup()->isVisibleTo(tab.get())) << "the tab keeps the groups hidden";
    EXPECT_FALSE(tab->GetFrontXRayGroup()->isVisibleTo(tab.get()));
    for (QComboBox* choice : {static_cast<QComboBox*>(side), static_cast<QComboBox*>(front)}) {
        // "none" comes first and the two pictures follow in the order they were added, so entry n
        // stands for picture n - 1.
        ASSERT_EQ(choice->count(), 3);
        EXPECT_EQ(choice->itemText(0), QStringLiteral("none"));
        EXPECT_EQ(choice->itemText(2), QStringLiteral("Frontal"));
        EXPECT_TRUE(choice->isEnabled());
        EXPECT_EQ(choice->currentIndex(), 0);
    }
    EXPECT_FALSE(tab->GetXRayPlacement(0)->isEnabled()) << "no placement without a picture";
    EXPECT_FALSE(tab->GetFrontXRayPlacement(3)->isEnabled());
    EXPECT_EQ(UndoSteps(), 0) << "filling the lists records nothing";

    // Shown, the groups are used as any other control.
    tab->GetXRayGroup()->show();
    tab->GetFrontXRayGroup()->show();
    // Chooses by keyboard: each Down key moves one entry further from the current one, so from
    // "none" the number of presses is the entry reached.
    const auto choose = [&](Tovo::Components::ComboBox* choice, int downs) {
        choice->setFocus();
        Tovo::Test::GiveFocus(choice);
        for (int k = 0; k < downs; ++k)
            QTest::keyClick(choice, Qt::Key_Down);
        Refresh();
    };
    // Entry 1 is the first picture, hence index 0 in the scene.
    choose(side, 1);
    EXPECT_EQ(scene->GetParameters().currentImageIndex, 0);
    EXPECT_EQ(UndoSteps(), 1);
    // Two presses pass over "Lateral" to reach "Frontal", entry 2 and so index 1. The undo count
    // still rises by only one.
    choose(front, 2);
    EXPECT_EQ(scene->GetParameters().currentFrontXRayImageIndex, 1);
    EXPECT_EQ(UndoSteps(), 2);
    EXPECT_EQ(front->currentIndex(), 2);

    // The cases below keep addresses of fields inside this object, and the checks after the undos
    // read through the same reference. They see the current values only as long as the scene keeps
    // its parameters in place.
    const Tovo::Geometry::GeometryParameters& parameters = scene->GetParameters();
    struct Case {
        DoubleSpinBox* box;
        const char* text;
        const float* stored;
    };
    const Case cases[] = {
        {tab->GetXRayPlacement(0), "12.5", &parameters.xRayImagePositionY},
        {tab->GetXRayPlacement(1), "-4", &parameters.xRayImagePositionZ},
        {tab->GetXRayPlacement(2), "-300", &parameters.xRayImageRotation},
        {tab->GetFrontXRayPlacement(0), "7", &parameters.frontXRayImagePositionX},
        {tab->GetFrontXRayPlacement(1), "-150", &parameters.frontXRayImagePositionY},
        {tab->GetFrontXRayPlacement(2), "33", &parameters.frontXRayImagePositionZ},
        {tab->GetFrontXRayPlacement(3), "90", &parameters.frontXRayImageRotation},
    };
    // Starts from the two steps of choosing the pictures; the seven placements bring the count to
    // 9.
    int steps = UndoSteps();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(c.box->isEnabled());
        Type(c.box, QString::fromLatin1(c.text));
        Refresh();
        // The expected number is parsed from the typed text, so a case cannot name two different
        // values.
        EXPECT_FLOAT_EQ(*c.stored, QString::fromLatin1(c.text).toFloat());
        EXPECT_EQ(UndoSteps(), ++steps);
    }
    // Saving a picture does not create missing folders.
    QDir().mkpath(ScreenshotFolder());
    tab->grab().save(QDir(ScreenshotFolder()).filePath("xray-pictures.png"));

    // Undoes the last case alone: the front picture's rotation goes from 90 back to 0.
    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_FLOAT_EQ(parameters.frontXRayImageRotation, 0.0f);
    EXPECT_DOUBLE_EQ(tab->GetFrontXRayPlacement(3)->value(), 0.0);
    // Goes back through the other placements and both choices. With "none" chosen again the
    // placement boxes must be disabled once more, as they were at the start.
    while (UndoSteps() > 0)
        HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(side->currentIndex(), 0);
    EXPECT_EQ(front->currentIndex(), 0);
    EXPECT_FLOAT_EQ(parameters.xRayImagePositionY, 0.0f);
    EXPECT_FALSE(tab->GetXRayPlacement(0)->isEnabled());

    // Without a study even the picture lists, enabled until now, must be disabled.
    tab->SetStudy(nullptr);
    EXPECT_FALSE(side->isEnabled());
    EXPECT_FALSE(tab->GetFrontXRayPlacement(0)->isEnabled());
}

TEST_F(ArticulatorTab, TheListTellsWhichItemsMoveWithTheLowerJaw)
{
    QListWidgetItem* row = Row(QStringLiteral("Mandible"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->checkState(), Qt::Unchecked);
    // The row is made current in a separate call before its box is checked, because the selection
    // records a step of its own; that is the first of the two counted below.
    tab->GetObjectList()->setCurrentItem(row);
    row->setCheckState(Qt::Checked);
    Refresh();
    EXPECT_TRUE(mandible->GetParameters()->movesWithArticulator);
    EXPECT_FALSE(maxilla->GetParameters()->movesWithArticulator);
    EXPECT_EQ(UndoSteps(), 2) << "the current row, then the flag";
    // An unchanged scene keeps the list and its selected row.
    QListWidgetItem* kept = Row(QStringLiteral("Mandible"));
    // The same item pointer proves that Refresh left the list alone; a list made again would hold
    // new items, even if they read the same.
    EXPECT_EQ(kept, row);
    EXPECT_EQ(tab->GetObjectList()->currentItem(), row);

    // Written straight into the parameters, so the tab learns of the plane only through the
    // Refresh that follows.
    scene->GetParameters().planePoints = {Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0)};
    Refresh();
    EXPECT_FALSE(tab->GetObjectList()->isEnabled()) << "not while a wafer plane is shown";
}

TEST_F(ArticulatorTab, ARenameElsewhereKeepsTheSelectedRowAndANewObjectDropsIt)
{
    auto* list = tab->GetObjectList();
    QListWidgetItem* row = Row(QStringLiteral("Mandible"));
    ASSERT_NE(row, nullptr);
    list->setCurrentItem(row);
    const int selected = list->currentRow();
    // Read after the selection, which may itself be a step; only what the rename and the Refresh
    // add is checked.
    const int steps = UndoSteps();
    // Renamed in the objects tab: the list is made again with as many rows, the row stays.
    mandible->SetName(L"Lower jaw scan", false);
    Refresh();
    // Looked up by the new name, since the earlier row pointer belongs to the list from before the
    // rename.
    ASSERT_NE(Row(QStringLiteral("Lower jaw scan")), nullptr);
    EXPECT_EQ(list->currentRow(), selected);
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Lower jaw scan"));
    EXPECT_EQ(UndoSteps(), steps) << "restoring the row is no choice of the user";
    // One object more: no row is selected.
    GeometryObject* chin = scene->AddGeometryObject(0x10001, L"Chin");
    ASSERT_TRUE(chin->CreateBox(Point(-10, -10, -30), {20, 0, 0}, {0, 20, 0}, {0, 0, 8}));
    Refresh();
    // The old row number is restored only when the number of rows is unchanged; one more object
    // gives -1, no selection.
    EXPECT_EQ(list->currentRow(), -1);
}

TEST_F(ArticulatorTab, AGroupIsShownInRedOverItsHiddenMembersAndUncheckedInOneUndoStep)
{
    GeometryObject* chin = scene->AddGeometryObject(0x10001, L"Chin");
    ASSERT_TRUE(chin->CreateBox(Point(-10, -10, -30), {20, 0, 0}, {0, 20, 0}, {0, 0, 8}));
    Tovo::Geometry::GeometryGroup* group = scene->AddGroup(QStringLiteral("Lower jaw"), false, false, true);
    ASSERT_NE(group, nullptr);
    group->SetName(L"Lower jaw");
    group->SetMovesWithArticulator(true, nullptr);
    // The mandible and the chin must both be in the group, otherwise the checks on hidden rows and
    // on movement below would have nothing to show.
    ASSERT_EQ(scene->GetGroupObjects(group->GetId()).size(), 2u);
    HistoryManager::GetInstance()->ClearHistory();
    Refresh();

    QListWidgetItem* groupRow = Row(QStringLiteral("Lower jaw"));
    ASSERT_NE(groupRow, nullptr);
    EXPECT_EQ(groupRow->checkState(), Qt::Checked);
    EXPECT_FALSE(groupRow->isHidden());
    for (const char* member : {"Mandible", "Chin"}) {
        SCOPED_TRACE(member);
        ASSERT_NE(Row(QString::fromLatin1(member)), nullptr);
        // The members keep their rows, merely hidden, so Row still finds them by name.
        EXPECT_TRUE(Row(QString::fromLatin1(member))->isHidden()) << "a grouped object is listed through its group";
    }
    EXPECT_FALSE(Row(QStringLiteral("Maxilla"))->isHidden());

    // The group's name is written in red on the screen, the ungrouped maxilla's in the usual dark.
    Tovo::Components::ListWidget* list = tab->GetObjectList();
    QImage shown;
    // Counts the pixels of a row that are clearly red or clearly dark. For example (200, 40, 40)
    // counts as red and (60, 60, 60) as dark, while the blended edges of letters mostly fall in
    // neither class. Cutting the row to the picture keeps pixelColor within range, and gives 0 for
    // a picture that is still empty.
    const auto countPixels = [&](QListWidgetItem* item, bool red) {
        const QRect rect = list->visualItemRect(item).intersected(shown.rect());
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                count += red ? (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                             : (c.red() < 90 && c.green() < 90 && c.blue() < 90);
            }
        return count;
    };
    QListWidgetItem* maxillaRow = Row(QStringLiteral("Maxilla"));
    // What has been painted reaches the screen with some delay, so a new picture is taken at each
    // try until both names are readable. The last one stays in shown for the saved file and the
    // check after it.
    EXPECT_TRUE(Tovo::Test::WaitUntil(
        [&] {
            shown = Tovo::Test::ShownOnScreen(*list->viewport());
            return countPixels(groupRow, true) > 5 && countPixels(maxillaRow, false) > 5;
        },
        5000));
    QDir().mkpath(ScreenshotFolder());
    shown.save(QDir(ScreenshotFolder()).filePath("group-row.png"));
    EXPECT_EQ(countPixels(maxillaRow, true), 0);

    // Off the lower jaw: the group and with it both members stop following the articulator.
    scene->SetRotationAngle(10.0f, false);
    // Drops anything recorded so far, so that unchecking the row is the only step counted below.
    HistoryManager::GetInstance()->ClearHistory();
    const Point probe(3, 4, -25);
    // How far the member's articulator matrix carries the probe. The hinge angle of 10 set above
    // matters here: in a rest pose the distance could be near zero for a moving object too. The
    // transform is built at each call, so it sees the group's flag as it is then.
    const auto moved = [&](GeometryObject* member) {
        const Tovo::Geometry::ArticulatorTransform transform(scene,
                                                             Tovo::Geometry::ArticulatorTransform::ArticulatorFlag);
        return probe.Transform(transform.GetObjectMatrix(member)).Distance(probe);
    };
    for (GeometryObject* member : {mandible, chin})
        EXPECT_GT(moved(member), 0.1) << "the members follow their group";
    groupRow->setCheckState(Qt::Unchecked);
    Refresh();
    EXPECT_FALSE(group->IsMovingWithArticulator());
    // One step for the group, not one for each of its members.
    EXPECT_EQ(UndoSteps(), 1);
    for (GeometryObject* member : {mandible, chin})
        EXPECT_LT(moved(member), 1e-5);
    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(group->IsMovingWithArticulator());
}

TEST_F(ArticulatorTab, TheRecordingsExaminesAreNamedAndAFrameBeyondItsRecordIsZero)
{
    auto* recording = new Tovo::Zebris::Zebris();
    // Nine records, one for each entry expected in the list: the first has 3 frames, the last has
    // 1 and those between are empty. Empty records must be listed too.
    recording->GetRecordings().resize(9);
    recording->GetRecordings()[0].resize(3);
    recording->GetRecordings()[8].resize(1);
    scene->UpdateJawMotionData(recording);
    HistoryManager::GetInstance()->ClearHistory();
    Refresh();

    QComboBox* type = tab->GetExamineType();
    // The first eight records have names by position; the ninth lies beyond them and shows the
    // last text.
    const QStringList expected{"Opening",       "Laterotrusion", "Protrusion", "Posselt Front",  "MVC",
                               "Chewing Right", "Chewing Left",  "Chewing",    "Unknown examine"};
    QStringList listed;
    for (int i = 0; i < type->count(); ++i)
        listed << type->itemText(i);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(type->currentIndex(), 0);
    EXPECT_FALSE(type->isEnabled()) << "the examine controls only show the state";
    EXPECT_FALSE(tab->GetExamineFrame()->isEnabled());
    EXPECT_EQ(UndoSteps(), 0) << "listing the records records nothing";

    // The first record holds frames 0 to 2: a frame number from 3 on, or below 0, becomes 0.
    struct Case {
        int frame;
        int stored;
    };
    // Traced against the 3 frames of the first record: 2 is the last valid number and stays, 3 is
    // one too far and becomes 0. The valid 1 in between moves the index off 0, so that -1 has
    // something to reset.
    const Case cases[] = {{2, 2}, {3, 0}, {1, 1}, {-1, 0}, {9999, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // The slot is called directly because the disabled frame box takes no input.
        tab->ArticulatorExamineValueChangedSlot(c.frame, true);
        EXPECT_EQ(scene->GetArticulatorSampleIndex(), c.stored);
        if (c.stored == 0) {
            EXPECT_EQ(tab->GetExamineFrame()->value(), 0);
        }
    }
    // Each of the five calls records a step, even the last, where 9999 gives 0 and the index was 0
    // already.
    EXPECT_EQ(UndoSteps(), static_cast<int>(std::size(cases)));
}

TEST_F(ArticulatorTab, HidingTheTabEndsCondylePickingAndTellsTheScenes)
{
    Click(tab->GetPickButton());
    ASSERT_EQ(scene->GetParameters().pickMode, 3);
    tab->hide();
    EXPECT_EQ(scene->GetParameters().pickMode, 0) << "condyle picking ends with the tab";
    EXPECT_FALSE(scene->IsArticulatorTabActive());
    tab->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
    EXPECT_TRUE(scene->IsArticulatorTabActive());

    // Docked tabs hide each other: switching away must not end another tab's picking nor drop
    // the wafer plane that the wafer tab shows.
    scene->ValidatePlanePicking();
    // A copy, put back after the cutting pick has started, so that the scene surely has the plane
    // and the foreign pick mode at the same time.
    const std::vector<Point> plane = scene->GetParameters().planePoints;
    ASSERT_GE(plane.size(), 3u);
    scene->StartCuttingPolylinePicking();
    scene->GetParameters().planePoints = plane;
    HistoryManager::GetInstance()->ClearHistory();
    tab->hide();
    // Mode 1 belongs to the cutting polyline. Hiding the tab resets only its own mode 3, as
    // checked above, and since nothing changes here nothing may be recorded.
    EXPECT_EQ(scene->GetParameters().pickMode, 1);
    EXPECT_EQ(scene->GetParameters().planePoints.size(), plane.size());
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_FALSE(scene->IsArticulatorTabActive());
}

TEST_F(ArticulatorTab, AnimationFramesPlaceTheLowerJawAsTheReferenceMotion)
{
    // The user makes the mandible follow the articulator, sets protrusion, hinge rotation and
    // eminences, chooses the swing about the left condyle and opens the animation.
    Row(QStringLiteral("Mandible"))->setCheckState(Qt::Checked);
    Refresh();
    Type(tab->GetProtrusion(), QStringLiteral("1.5"));
    Type(tab->GetRotation(), QStringLiteral("4"));
    Type(tab->GetLeftEminence(), QStringLiteral("30"));
    Type(tab->GetRightEminence(), QStringLiteral("20"));
    Click(tab->GetLeftMode());
    EXPECT_TRUE(tab->grab().save(ScreenshotFolder() + QStringLiteral("/values-set.png")));

    // Where the lower jaw's probe points are at each frame the scene draws.
    const std::vector<Point> probes = {Point(0, -15, 0), Point(30, -20, -2), Point(-30, 20, -12), Point(10, 5, -7)};
    // The recorder gets its pointers before it is added as an observer. The probes are local to
    // this test, which works because recording is off again before they go out of scope.
    recorder.scene = scene;
    recorder.mandible = mandible;
    recorder.probes = &probes;
    scene->AddObserver(&recorder);

    // Becomes true only if the timer found the dialog and ran it to the end, so a dialog that
    // never opened cannot pass as a success.
    bool played = false;
    // The animation button opens a modal dialog, and the click at the end does not return until
    // that dialog closes. The timer fires inside the dialog's own event loop and plays the user
    // there.
    QTimer drive;
    QObject::connect(&drive, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<ArticulatorAnimationWidget*>(QApplication::activeModalWidget());
        // The first ticks may come before the dialog is up; the next one tries again 10 ms later.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before anything else, so that no further tick can enter this code while the
        // dialog is being driven.
        drive.stop();
        dialog->findChild<QComboBox*>(QStringLiteral("type"))->setCurrentIndex(ArticulatorAnimationWidget::RotationAroundLeftCondyle);
        dialog->findChild<QDoubleSpinBox*>(QStringLiteral("minimum"))->setValue(-2);
        dialog->findChild<QDoubleSpinBox*>(QStringLiteral("maximum"))->setValue(3);
        // Without ping-pong and loop the animation ends by itself, which the while loop below
        // relies on to finish.
        dialog->findChild<QCheckBox*>(QStringLiteral("pingPong"))->setChecked(false);
        dialog->findChild<QCheckBox*>(QStringLiteral("loop"))->setChecked(false);
        EXPECT_TRUE(dialog->grab().save(ScreenshotFolder() + QStringLiteral("/animation.png")));
        // Switched on only now, so that changes made while filling in the dialog do not count as
        // frames.
        recorder.recording = true;
        dialog->PlayButtonClicked();
        // Each call of the slot advances the animation without waiting for its real timer, which
        // keeps the run quick and the number of frames exact.
        while (dialog->IsPlaying())
            dialog->TimerTimeoutSlot();
        recorder.recording = false;
        played = true;
        // Ends the modal loop, and with it the click that opened the dialog.
        dialog->close();
    });
    drive.start(10);
    HistoryManager::GetInstance()->ClearHistory();
    QTest::mouseClick(tab->GetAnimationButton(), Qt::LeftButton);
    ASSERT_TRUE(played);
    EXPECT_EQ(UndoSteps(), 0) << "the animation records nothing";

    // Frames -2 .. 2, then the restore of the angle set before (0).
    ASSERT_EQ(recorder.frames.size(), 6u);
    QJsonArray requests;
    // Builds one request per recorded frame, in which only the left angle differs. Eminences,
    // protrusion and hinge rotation are the typed numbers written out again and not read from the
    // scene, so a value lost between the tab and the scene shows up as a wrong position.
    for (const auto& frame : recorder.frames) {
        QJsonArray points;
        for (const Point& p : probes)
            points.append(ToJson(p));
        const Tovo::Geometry::GeometryParameters& p = scene->GetParameters();
        requests.append(QJsonObject{{"right", ToJson(p.rightCondylePoint)},
                                    {"left", ToJson(p.leftCondylePoint)},
                                    {"up", QJsonArray{0, 0, 1}},
                                    {"leftEminence", 30},
                                    {"rightEminence", 20},
                                    {"protrusion", 1.5},
                                    {"rotation", 4},
                                    {"mode", 1},
                                    {"leftAngle", frame.first},
                                    {"rightAngle", 0},
                                    {"points", points}});
    }
    // All frames go to Python in a single run; the answers come back in the order of the requests.
    const QJsonArray answers =
        Tovo::Test::RunPythonReference(QStringLiteral(VELISTRA_SOURCE_DIR "/tests/components/articulator_reference.py"),
                                       requests);
    ASSERT_EQ(answers.size(), requests.size());
    // The final 0 is the angle from before the animation, set back when it ends.
    const float expectedAngles[] = {-2, -1, 0, 1, 2, 0};
    for (std::size_t f = 0; f < recorder.frames.size(); ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        EXPECT_FLOAT_EQ(recorder.frames[f].first, expectedAngles[f]);
        const QJsonArray expected = answers[static_cast<int>(f)].toArray();
        for (std::size_t i = 0; i < probes.size(); ++i) {
            const QJsonArray e = expected[static_cast<int>(i)].toArray();
            // The reference's numbers arrive as doubles and are narrowed to the scene's float; the
            // tolerance leaves room for rounding in the chain of rotations.
            Tovo::Test::ExpectPointNear(recorder.frames[f].second[i],
                                        Point(static_cast<float>(e[0].toDouble()), static_cast<float>(e[1].toDouble()),
                                              static_cast<float>(e[2].toDouble())),
                                        2e-3f);
        }
    }
    EXPECT_EQ(scene->GetParameters().articulatorRotationMode, 1) << "the mode chosen before is back";
}

} // namespace
