// The Drill guide tab on the sample jaw with two implants in the gap of the missing lower left
// first molar, driven as a user would: the tool values, the region picked, its height and
// thickness set, the safety questions answered and the guide created. The guide is checked with
// CGAL: closed, free of self-intersections, of the set thickness over the gum, with the sleeves
// standing on it and the drill holes running through. The questions, the conflict message and
// the error message appear when their cause is made.
#include "tovo/components/tabwidgets/DrillGuideTabWidget.h"

#include "tests/components/ModalAnswers.h"
#include "tests/components/SampleStudyFixture.h"
#include "tests/components/TypeIntoSpinBox.h"
#include "tests/geometry/CgalMeshes.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"

#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Side_of_triangle_mesh.h>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Tovo::Test {
namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using Components::DoubleSpinBox;
using Components::DrillGuideTabWidget;

// The gum crest of the healed gap lies at z = 1 (the jaw's box is centred on the origin); the
// gap runs along y from about 1 to 11 on the patient's left, at x < 0 in the scene, which
// mirrors the patient.
constexpr float Crest = 1.0f;
constexpr float FirstSiteY = 3.0f;
constexpr float SecondSiteY = 9.5f;
constexpr float SiteX = -22.4f;

class DrillGuideTabWidgetTest : public SampleStudyFixture {
protected:
    void SetUp() override
    {
        settings.SafetyZoneSize = 1.0f;
        LoadSample(Ct::File, true);
        scene = study->GetActiveGeometry();
        for (Geometry::GeometryObject* object : scene->GetObjects())
            jaw = object->GetVertexCount() > 0 ? object : jaw;
        ASSERT_NE(jaw, nullptr);
        tab = std::make_unique<DrillGuideTabWidget>(QStringLiteral("Drill guide"), nullptr, Qt::WindowFlags());
        tab->resize(260, 560);
        // The study first: showing the tab then tells the scene (it draws and picks the region).
        Refresh();
        tab->show();
        tab->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tab.get()));
        ASSERT_TRUE(scene->IsDrillGuideTabShown());
        // A narrow body (diameter 3.5, 10 long) 1 mm under the crest, axis straight down.
        entry.SetName(L"Narrow");
        entry.GetLayer(0)->SetHeights({10.0});
        entry.GetLayer(0)->SetRadii({1.75, 1.75});
    }

    void TearDown() override
    {
        tab.reset();
        // The history's commands refer to the scene: they go first.
        History::HistoryManager::GetInstance()->ClearHistory();
        study.reset();
        settings.SafetyZoneSize = savedSafetyZone;
    }

    // The main window's refresh after every scene change.
    void Refresh() { tab->UpdateFromStudy(study.get()); }

    Implants::Implant* AddImplant(float x, float y, const wchar_t* name)
    {
        Math::Matrix placement;
        placement.Translate(x, y, Crest - 1.0f);
        entry.SetName(name);
        EXPECT_TRUE(scene->CreateImplant(&entry, placement));
        Refresh();
        return scene->GetImplants().back();
    }

    QPushButton* Button(const QString& text) const { return ButtonText(tab.get(), text); }
    QCheckBox* Check(const QString& text) const
    {
        for (QCheckBox* box : tab->findChildren<QCheckBox*>())
            if (box->text() == text)
                return box;
        return nullptr;
    }
    // The spin box in the row of the label.
    DoubleSpinBox* Spin(const QString& label) const
    {
        for (QLabel* l : tab->findChildren<QLabel*>())
            if (l->text() == label)
                for (DoubleSpinBox* box : tab->findChildren<DoubleSpinBox*>())
                    if (box->parentWidget() == l->parentWidget() && std::abs(box->y() - l->y()) < 12)
                        return box;
        return nullptr;
    }

    // Types a value as a user would: focus, text, Return.
    void Type(DoubleSpinBox* box, double value)
    {
        TypeIntoSpinBox(box, value);
        Refresh();
    }

    // The region over the gap: three points on the gum spanning a plane whose normal points into
    // the jaw, then a square outline around both implants.
    void PickRegion(float half)
    {
        Button(QStringLiteral("Pick drill guide region points"))->click();
        Refresh();
        Math::Matrix toJaw = jaw->GetWorldMatrix();
        ASSERT_TRUE(toJaw.Invert());
        const float centreY = 0.5f * (FirstSiteY + SecondSiteY);
        for (const Math::Point& p : {Math::Point(SiteX, centreY, Crest), Math::Point(SiteX - 10.0f, centreY, Crest),
                                     Math::Point(SiteX, centreY - 10.0f, Crest)})
            ASSERT_TRUE(scene->AddDrillGuidePlanePoint(Math::GeometryObjectPoint(p.Transform(toJaw), jaw->GetObjectId())));
        const float corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (const auto& c : corners)
            scene->AddAdditionalPoint(Math::Point(SiteX + c[0] * 0.7f, centreY + c[1], Crest));
        ASSERT_EQ(scene->GetParameters().drillGuideRegion.points.size(), 7u);
        Refresh();
    }

    Geometry::GeometryObject* FindGuide() const
    {
        for (Geometry::GeometryObject* object : scene->GetObjects())
            if (object->GetName() == L"Drill guide")
                return object;
        return nullptr;
    }

    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const float savedSafetyZone = settings.SafetyZoneSize;
    Geometry::Geometry* scene = nullptr;
    Geometry::GeometryObject* jaw = nullptr;
    std::unique_ptr<DrillGuideTabWidget> tab;
    Implants::ImplantSettings entry;
};

// Where the vertical line through (x, y) is inside the closed mesh, sampled every 0.02 from
// z0 up to z1: the lowest and highest inside heights (NaN when never inside).
std::pair<double, double> InsideSpan(const CgalMesh& mesh, double x, double y, double z0, double z1)
{
    const CGAL::Side_of_triangle_mesh<CgalMesh, CgalKernel> inside(mesh);
    double low = NAN, high = NAN;
    for (double z = z0; z <= z1; z += 0.02) {
        if (inside(CgalKernel::Point_3(x, y, z)) == CGAL::ON_BOUNDED_SIDE) {
            low = std::isnan(low) ? z : low;
            high = z;
        }
    }
    return {low, high};
}

TEST_F(DrillGuideTabWidgetTest, GuideOverTheGapIsASoundShellWithSleevesAndHoles)
{
    EXPECT_FALSE(Button(QStringLiteral("Create drill guide"))->isEnabled());
    const Implants::Implant* first = AddImplant(SiteX, FirstSiteY, L"Left 36 mesial");
    AddImplant(SiteX, SecondSiteY, L"Left 36 distal");
    // Tool: diameter 5, 15 from the implant's top to the stopper (every implant regenerated).
    Type(Spin(QStringLiteral("Tool diameter")), 5.0);
    Type(Spin(QStringLiteral("Height to stopper")), 15.0);
    EXPECT_FLOAT_EQ(scene->GetParameters().insertDiameter, 5.0f);
    EXPECT_FLOAT_EQ(scene->GetParameters().insertHeightToStopper, 15.0f);
    ASSERT_NE(first->GetDefinition()->GetLayer(5), nullptr);
    EXPECT_GT(first->GetDefinition()->GetLayer(5)->GetSegmentCount(), 0) << "holes follow the tool";

    PickRegion(5.5f);
    EXPECT_EQ(scene->GetParameters().pickMode, 27);
    EXPECT_FALSE(Button(QStringLiteral("Pick drill guide region points"))->isEnabled());
    EXPECT_TRUE(Button(QStringLiteral("Inverse direction"))->isEnabled());
    ASSERT_TRUE(Button(QStringLiteral("Create drill guide"))->isEnabled());
    Type(Spin(QStringLiteral("Thickness")), 3.0);
    EXPECT_FLOAT_EQ(scene->GetParameters().drillGuideRegion.thickness, 3.0f);
    const QString out = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/DrillGuideTabWidgetTest-screenshots");
    QDir().mkpath(out);
    EXPECT_TRUE(tab->grab().save(out + QStringLiteral("/drill_guide_tab_picking.png")));

    // First without sleeves: the shell alone shows its thickness; then with them.
    QCheckBox* sleeves = Check(QStringLiteral("Add sleeves"));
    EXPECT_TRUE(sleeves->isChecked());
    const CgalMesh gum = ToCgal(*jaw, jaw->GetWorldMatrix());
    const double between = 0.5 * (FirstSiteY + SecondSiteY);
    const double gumTop = InsideSpan(gum, SiteX + 2.0, between, -12.0, 12.0).second;
    double shellTop = 0.0;
    for (const bool withSleeves : {false, true}) {
        SCOPED_TRACE(withSleeves ? "with sleeves" : "without sleeves");
        sleeves->setChecked(withSleeves);
        // No nerve canal in the sample: the question names it; Yes goes on.
        const int stepsBefore = UndoSteps();
        QString question;
        {
            ModalAnswers answers({Click(QMessageBox::Yes, &question)});
            Button(QStringLiteral("Create drill guide"))->click();
            EXPECT_TRUE(answers.AllUsed());
        }
        Refresh();
        EXPECT_EQ(question, QStringLiteral("We have noticed that:\n- Nerves are not created\n\nDo you still want to "
                                           "create drill guide ?"));
        Geometry::GeometryObject* guide = FindGuide();
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(UndoSteps(), stepsBefore + 1);
        EXPECT_TRUE(Button(QStringLiteral("Pick drill guide region points"))->isEnabled());
        EXPECT_FALSE(Button(QStringLiteral("Create drill guide"))->isEnabled());

        const CgalMesh mesh = ToCgal(*guide, guide->GetWorldMatrix());
        ASSERT_TRUE(CGAL::is_closed(mesh));
        EXPECT_FALSE(PMP::does_self_intersect(mesh));
        EXPECT_TRUE(Geometry::HasSceneOrientation(guide->GetSignedVolume()));
        for (const double y : {FirstSiteY, SecondSiteY}) {
            const auto [axisBottom, axisTop] = InsideSpan(mesh, SiteX, y, -5.0, 25.0);
            EXPECT_TRUE(std::isnan(axisBottom)) << "drill hole, " << axisBottom << " to " << axisTop;
        }
        if (!withSleeves) {
            // Between the implants the shell lies on the gum, 3 thick.
            const auto [bottom, top] = InsideSpan(mesh, SiteX + 2.0, between, -5.0, 25.0);
            ASSERT_FALSE(std::isnan(bottom));
            EXPECT_NEAR(bottom, gumTop, 0.15);
            EXPECT_NEAR(top - bottom, 3.0, 0.35);
            shellTop = top;
        } else {
            // The sleeves stand above the shell round each hole.
            for (const double y : {FirstSiteY, SecondSiteY})
                EXPECT_GT(InsideSpan(mesh, SiteX + 3.2, y, -5.0, 25.0).second, shellTop + 1.0) << "sleeve wall";
        }

        // One undo step takes the guide away and brings the region back.
        History::HistoryManager::GetInstance()->Undo();
        Refresh();
        EXPECT_EQ(FindGuide(), nullptr);
        EXPECT_EQ(scene->GetParameters().drillGuideRegion.points.size(), 7u);
        EXPECT_TRUE(Button(QStringLiteral("Create drill guide"))->isEnabled());
    }
}

TEST_F(DrillGuideTabWidgetTest, QuestionsConflictsAndErrorsStopOrReportTheCreation)
{
    Implants::Implant* first = AddImplant(SiteX, FirstSiteY, L"A");
    AddImplant(SiteX, SecondSiteY, L"B");
    Type(Spin(QStringLiteral("Tool diameter")), 5.0);
    PickRegion(5.5f);
    QPushButton* create = Button(QStringLiteral("Create drill guide"));
    ASSERT_TRUE(create->isEnabled());

    // A hidden implant joins the question; No ends it.
    first->GetParameters()->visible = false;
    QString text;
    {
        ModalAnswers answers({Click(QMessageBox::No, &text)});
        create->click();
    }
    EXPECT_EQ(text, QStringLiteral("We have noticed that:\n- Nerves are not created\n- Implants are hidden\n\n"
                                   "Do you still want to create drill guide ?"));
    EXPECT_EQ(FindGuide(), nullptr);
    first->GetParameters()->visible = true;

    // A safety zone below 1 mm is warned about (exactly 1 is not); No ends it.
    settings.SafetyZoneSize = 0.99f;
    {
        ModalAnswers answers({Click(QMessageBox::Yes), Click(QMessageBox::No, &text)});
        create->click();
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(text, QStringLiteral("Safety zone is set bellow secure value (1.00 mm). We do not recommend to use it. "
                                   "Are you still want to continue?"));
    EXPECT_EQ(FindGuide(), nullptr);
    settings.SafetyZoneSize = 1.0f;

    // Implants too close together: named, and no guide.
    Math::Matrix closer = first->GetMatrix();
    closer.Translate(0.0f, SecondSiteY - FirstSiteY - 2.0f, 0.0f);
    first->SetMatrix(closer, true);
    {
        ModalAnswers answers({Click(QMessageBox::Yes), Click(QMessageBox::Ok, &text)});
        create->click();
        EXPECT_TRUE(answers.AllUsed());
    }
    // The scene names the implants of a conflict with their place in its list.
    EXPECT_TRUE(text == QStringLiteral("Please check distance between A (1) and B (2)") ||
                text == QStringLiteral("Please check distance between B (2) and A (1)"))
        << text.toStdString();
    EXPECT_EQ(FindGuide(), nullptr);
    History::HistoryManager::GetInstance()->Undo();

    // Nothing under the region (the jaw hidden): the error, and the region stays.
    jaw->GetParameters()->visible = false;
    {
        ModalAnswers answers({Click(QMessageBox::Yes), Click(QMessageBox::Ok, &text)});
        create->click();
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(text, QStringLiteral("Error during creation of drill guide"));
    EXPECT_EQ(FindGuide(), nullptr);
    EXPECT_EQ(scene->GetParameters().drillGuideRegion.points.size(), 7u);
}

// A hole that cannot be cut (one implant's drill hole broken by a vertex that is no point) does
// not stop the guide: it is made as one undo step, without the holes, and the user is told that
// some part of it went wrong.
TEST_F(DrillGuideTabWidgetTest, AGuideMadeWithoutSomePartsSaysSo)
{
    AddImplant(SiteX, FirstSiteY, L"A");
    Implants::Implant* second = AddImplant(SiteX, SecondSiteY, L"B");
    Type(Spin(QStringLiteral("Tool diameter")), 5.0);
    Type(Spin(QStringLiteral("Height to stopper")), 15.0);
    PickRegion(5.5f);
    Check(QStringLiteral("Add sleeves"))->setChecked(false);
    Implants::ImplantLayer* hole = second->GetDefinition()->GetLayer(5);
    ASSERT_NE(hole, nullptr);
    ASSERT_GT(hole->GetVertexCount(), 0);
    hole->GetVertices()[0].position.x = NAN;

    const int stepsBefore = UndoSteps();
    QString text;
    {
        ModalAnswers answers({Click(QMessageBox::Yes), Click(QMessageBox::Ok, &text)});
        Button(QStringLiteral("Create drill guide"))->click();
        EXPECT_TRUE(answers.AllUsed());
    }
    Refresh();
    EXPECT_EQ(text, QStringLiteral("There was a problem during creation of some parts of drill guide"));
    Geometry::GeometryObject* guide = FindGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(UndoSteps(), stepsBefore + 1);
    const CgalMesh mesh = ToCgal(*guide, guide->GetWorldMatrix());
    ASSERT_TRUE(CGAL::is_closed(mesh));
    EXPECT_FALSE(PMP::does_self_intersect(mesh));
    // The shell lies where the first implant's hole would have been.
    EXPECT_FALSE(std::isnan(InsideSpan(mesh, SiteX, FirstSiteY, -5.0, 25.0).first)) << "no hole was cut";
}

// While the region is picked the tab says what it still needs: the points of the guide's plane,
// then the outline points, a closing edge that crosses the outline, and a closed region; the
// text goes with Cancel.
TEST_F(DrillGuideTabWidgetTest, WhileTheRegionIsPickedTheTabSaysWhatItStillNeeds)
{
    auto* hint = tab->findChild<QLabel*>(QStringLiteral("regionHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->isVisible());
    Button(QStringLiteral("Pick drill guide region points"))->click();
    Refresh();
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("Right-click 3 more points on the models for the guide's plane."));

    Math::Matrix toJaw = jaw->GetWorldMatrix();
    ASSERT_TRUE(toJaw.Invert());
    const float y = 0.5f * (FirstSiteY + SecondSiteY);
    const char* afterPlanePoint[] = {"Right-click 2 more points on the models for the guide's plane.",
                                     "Right-click one more point on the models for the guide's plane.",
                                     "Right-click 3 more outline points around the implants."};
    const Math::Point plane[] = {{SiteX, y, Crest}, {SiteX - 10.0f, y, Crest}, {SiteX, y - 10.0f, Crest}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(scene->AddDrillGuidePlanePoint(
            Math::GeometryObjectPoint(plane[i].Transform(toJaw), jaw->GetObjectId())));
        Refresh();
        EXPECT_EQ(hint->text(), QString::fromLatin1(afterPlanePoint[i])) << i;
    }
    EXPECT_TRUE(tab->grab().save(ScreenshotFolder("tests/components/DrillGuideTab-screenshots") +
                                 QStringLiteral("/region-hint.png")));
    // The outline (0, 0), (2, 0), (2, 2), (4, 2) in steps of 3 mm: its closing edge from the last
    // point back to the first crosses the edge from (2, 0) to (2, 2); (4, -2) then closes it.
    const struct {
        float u, v;
        const char* hint;
        bool ready;
    } outline[] = {{0, 0, "Right-click 2 more outline points around the implants.", false},
                   {2, 0, "Right-click one more outline point around the implants.", false},
                   {2, 2, "The region is closed: the drill guide can be created.", true},
                   {4, 2, "The outline crosses itself: drag its points apart or add one.", false},
                   {4, -2, "The region is closed: the drill guide can be created.", true}};
    for (const auto& point : outline) {
        scene->AddAdditionalPoint(Math::Point(SiteX - 6.0f + 3.0f * point.u, y + 3.0f * point.v, Crest));
        Refresh();
        EXPECT_EQ(hint->text(), QString::fromLatin1(point.hint)) << point.u << " " << point.v;
        EXPECT_EQ(Button(QStringLiteral("Create drill guide"))->isEnabled(), point.ready) << point.u << " " << point.v;
    }
    ASSERT_EQ(scene->GetParameters().drillGuideRegion.points.size(), 8u);

    Button(QStringLiteral("Cancel"))->click();
    Refresh();
    EXPECT_TRUE(scene->GetParameters().drillGuideRegion.points.empty());
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(DrillGuideTabWidgetTest, ValuesFollowTheSceneAndEachFocusIsOneUndoStep)
{
    // Without a study every control is disabled.
    tab->UpdateFromStudy(nullptr);
    for (QWidget* control : tab->findChildren<QAbstractButton*>())
        EXPECT_FALSE(control->isEnabled() && qobject_cast<QPushButton*>(control)) << control->metaObject()->className();
    Refresh();
    EXPECT_EQ(UndoSteps(), 0) << "loading the controls changes nothing";

    // Five steps of "Height" while it keeps the focus: one undo step back to 10.
    Button(QStringLiteral("Pick drill guide region points"))->click();
    Refresh();
    DoubleSpinBox* height = Spin(QStringLiteral("Height"));
    ASSERT_TRUE(height->isEnabled());
    height->setFocus();
    ASSERT_TRUE(WaitUntil([height] { return height->hasFocus(); }));
    const int before = UndoSteps();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(height, Qt::Key_Up);
    Refresh();
    EXPECT_FLOAT_EQ(scene->GetParameters().drillGuideRegion.height,
                    10.0f + 5.0f * settings.GetTranslationStep());
    EXPECT_EQ(UndoSteps(), before + 1);
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_FLOAT_EQ(scene->GetParameters().drillGuideRegion.height, 10.0f);

    // "Inverse direction" swaps the first and third plane points as one step; "Cancel" leaves.
    History::HistoryManager::GetInstance()->Redo();
    PickRegion(4.0f);
    const std::vector<Math::Point> points = scene->GetParameters().drillGuideRegion.points;
    const int steps = UndoSteps();
    Button(QStringLiteral("Inverse direction"))->click();
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(scene->GetParameters().drillGuideRegion.points[0].y, points[2].y);
    EXPECT_EQ(scene->GetParameters().drillGuideRegion.points[2].y, points[0].y);
    Button(QStringLiteral("Cancel"))->click();
    Refresh();
    EXPECT_NE(scene->GetParameters().pickMode, 27);
    EXPECT_TRUE(Button(QStringLiteral("Pick drill guide region points"))->isEnabled());

    // The show boxes set the scene's flags.
    Check(QStringLiteral("Show sleeves"))->click();
    EXPECT_TRUE(scene->GetParameters().showSleeves);
    Check(QStringLiteral("Show implants"))->click();
    EXPECT_FALSE(scene->GetParameters().showImplants);
}

} // namespace
} // namespace Tovo::Test
