// The Wafer tab as a user drives it on two facing jaws: Show proposes the plane and its frame,
// the heights reach the scene, Cancel drops the plane and Create builds one closed wafer
// (checked with CGAL's Polygon Mesh Processing) that stays within the set heights of the plane;
// each is one undo step.
#include "tests/components/ModalAnswers.h"
#include "tests/components/SampleStudyFixture.h"
#include "tests/geometry/CgalMeshes.h"
#include "tests/geometry/FacingJawsMesh.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/tabwidgets/WaferTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/Plane.h"
#include "tovo/studies/Study.h"

#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using Tovo::Components::DoubleSpinBox;
using Tovo::Components::WaferTabWidget;
using Tovo::Geometry::GeometryObject;
using Tovo::History::HistoryManager;
using Tovo::Math::Point;
using Tovo::Test::UndoSteps;

QString ScreenshotFolder()
{
    return Tovo::Test::ScreenshotFolder("tests/components/WaferTabWidgetTest-screenshots");
}

class WaferTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        HistoryManager::GetInstance()->ClearHistory();
        scene = study.GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        // World and jaw coordinates agree.
        scene->GetParameters().sceneMatrix = Tovo::Math::Matrix();
        upper = AddJaw(0, L"Maxilla", true);
        lower = AddJaw(0x10000, L"Mandible", false);
        ASSERT_TRUE(upper && lower);
        HistoryManager::GetInstance()->ClearHistory();

        tab = std::make_unique<WaferTabWidget>(QStringLiteral("Wafer"), nullptr, Qt::WindowFlags());
        tab->resize(220, 260);
        tab->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
        tab->SetStudy(&study);
    }
    void TearDown() override
    {
        tab.reset();
        HistoryManager::GetInstance()->ClearHistory();
    }

    /// A jaw slab 20 x 12 mm whose occlusal side waves about z = +1 (upper) or z = -1 (lower).
    GeometryObject* AddJaw(int id, const wchar_t* name, bool upperJaw)
    {
        GeometryObject* jaw = scene->AddGeometryObject(id, name);
        Tovo::Test::JawSlab slab;
        slab.columns = 41;
        slab.rows = 25;
        slab.spacing = 0.5f;
        slab.originX = -10.0f;
        slab.originY = -6.0f;
        slab.thickness = 10.0f;
        slab.upper = upperJaw;
        slab.height = upperJaw ? [](float x, float y) { return 1.0f + 0.5f * std::sin(0.4f * x) * std::cos(0.3f * y); }
                               : [](float x, float y) { return -1.0f - 0.5f * std::cos(0.3f * x) * std::sin(0.4f * y); };
        if (!jaw || !Tovo::Test::BuildJawSlab(*jaw, slab))
            return nullptr;
        scene->OrderObjects();
        return jaw;
    }

    /// What the main window does when the study reports a change of state.
    void Refresh() { tab->SetStudy(&study); }

    static void Type(DoubleSpinBox* box, const QString& text)
    {
        box->setFocus();
        box->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    void Click(QPushButton* button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        Refresh();
    }

    /// Show, Create and Cancel with the two spin boxes, as enabled now.
    std::vector<bool> Enabled() const
    {
        return {tab->GetShowButton()->isEnabled(), tab->GetCreateButton()->isEnabled(),
                tab->GetCancelButton()->isEnabled(), tab->GetMaxillaHeight()->isEnabled(),
                tab->GetMandibleHeight()->isEnabled()};
    }

    Tovo::Studies::Study study{true};
    Tovo::Geometry::Geometry* scene = nullptr;
    GeometryObject* upper = nullptr;
    GeometryObject* lower = nullptr;
    std::unique_ptr<WaferTabWidget> tab;
};

TEST_F(WaferTab, WithoutAStudyEverythingIsDisabledAndTheButtonsKeepTheirBlanks)
{
    tab->SetStudy(nullptr);
    EXPECT_EQ(Enabled(), std::vector<bool>(5, false));
    EXPECT_EQ(tab->GetShowButton()->text(), QStringLiteral(" Show "));
    EXPECT_EQ(tab->GetCreateButton()->text(), QStringLiteral(" Create "));
    EXPECT_EQ(tab->GetCancelButton()->text(), QStringLiteral(" Cancel "));
    EXPECT_DOUBLE_EQ(tab->GetMaxillaHeight()->minimum(), 1.0);
    EXPECT_DOUBLE_EQ(tab->GetMaxillaHeight()->maximum(), 10.0);
}

TEST_F(WaferTab, StoredHeightsAreShownWithoutAnUndoStep)
{
    scene->GetParameters().waferMaxillaHeight = 2.5f;
    scene->GetParameters().waferMandibleHeight = 6.0f;
    Refresh();
    EXPECT_DOUBLE_EQ(tab->GetMaxillaHeight()->value(), 2.5);
    EXPECT_DOUBLE_EQ(tab->GetMandibleHeight()->value(), 6.0);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(WaferTab, ShowProposesThePlaneAndCancelDropsItEachOneUndoStep)
{
    const std::size_t objects = scene->GetObjects().size();
    Click(tab->GetShowButton());
    EXPECT_EQ(scene->GetParameters().planePoints.size(), 7u) << "three plane points and the frame";
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, true, true, true, true}));
    EXPECT_TRUE(tab->grab().save(ScreenshotFolder() + QStringLiteral("/plane-shown.png")));

    // A typed height clamps to the range; the scene gets both heights in one step.
    Type(tab->GetMaxillaHeight(), QStringLiteral("3"));
    EXPECT_FLOAT_EQ(scene->GetParameters().waferMaxillaHeight, 3.0f);
    EXPECT_FLOAT_EQ(scene->GetParameters().waferMandibleHeight, 4.0f);
    EXPECT_EQ(UndoSteps(), 2);
    Type(tab->GetMandibleHeight(), QStringLiteral("25"));
    EXPECT_LE(scene->GetParameters().waferMandibleHeight, 10.0f);
    EXPECT_GE(scene->GetParameters().waferMandibleHeight, 1.0f);

    HistoryManager::GetInstance()->ClearHistory();
    Click(tab->GetCancelButton());
    EXPECT_TRUE(scene->GetParameters().planePoints.empty());
    EXPECT_EQ(scene->GetObjects().size(), objects) << "Cancel builds nothing";
    EXPECT_TRUE(upper->IsVisible());
    EXPECT_TRUE(lower->IsVisible());
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, false, false, false, false}));

    // Without a plane Cancel (as the slot) records nothing; with one Show records nothing.
    tab->CancelWaferClickSlot();
    EXPECT_EQ(UndoSteps(), 1);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetParameters().planePoints.size(), 7u);
    HistoryManager::GetInstance()->ClearHistory();
    tab->ShowWaferClickSlot();
    EXPECT_EQ(UndoSteps(), 0);
}

// With the maxilla hidden there is nothing to set a wafer between: Show proposes no plane and
// says why, and the tab stays as it was.
TEST_F(WaferTab, ShowWithOneJawShownSaysThatTheWaferNeedsBoth)
{
    upper->SetVisible(false, nullptr);
    QString text;
    Tovo::Test::ModalAnswers modal({Tovo::Test::Click(QMessageBox::Ok, &text)});
    Click(tab->GetShowButton());
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return modal.AllUsed(); }));
    EXPECT_EQ(modal.Titles(), QStringList{QStringLiteral("Wafer")});
    EXPECT_EQ(text, QStringLiteral("The wafer lies between the upper and the lower jaw: show both jaw models to set "
                                   "its plane."));
    EXPECT_TRUE(scene->GetParameters().planePoints.empty());
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(WaferTab, CreateBuildsOneClosedWaferWithinTheSetHeightsAsOneUndoStep)
{
    Click(tab->GetShowButton());
    Type(tab->GetMaxillaHeight(), QStringLiteral("3"));
    Type(tab->GetMandibleHeight(), QStringLiteral("2"));
    const std::vector<Point> plane = scene->GetParameters().planePoints;
    ASSERT_GE(plane.size(), 3u);
    // The plane's unit normal towards the maxilla (the upper jaw lies at +z).
    Tovo::Math::Vector normal = Tovo::Math::Vector(plane[1] - plane[0]).Cross(Tovo::Math::Vector(plane[2] - plane[0]));
    normal = normal * (1.0f / normal.Length());
    if (normal.z < 0.0f)
        normal = normal * -1.0f;
    const std::vector<GeometryObject*> before = scene->GetObjects();
    HistoryManager::GetInstance()->ClearHistory();

    Click(tab->GetCreateButton());
    std::vector<GeometryObject*> added;
    for (GeometryObject* object : scene->GetObjects())
        if (std::find(before.begin(), before.end(), object) == before.end())
            added.push_back(object);
    ASSERT_EQ(added.size(), 1u);
    const GeometryObject& wafer = *added.front();
    EXPECT_EQ(wafer.GetParameters()->name, L"Wafer");
    EXPECT_TRUE(Tovo::Geometry::HasSceneOrientation(wafer.GetSignedVolume()));
    const Tovo::Test::CgalMesh mesh = Tovo::Test::ToCgal(wafer);
    ASSERT_TRUE(CGAL::is_closed(mesh));
    EXPECT_TRUE(PMP::is_outward_oriented(mesh));
    EXPECT_FALSE(PMP::does_self_intersect(mesh));

    // It reaches 3 mm towards the maxilla and 2 mm towards the mandible, not further.
    float highest = -1e9f, lowest = 1e9f;
    for (int v = 0; v < wafer.GetVertexCount(); ++v) {
        const float d = normal.Dot(wafer.GetVertices()[v].position - plane[0]);
        highest = std::max(highest, d);
        lowest = std::min(lowest, d);
    }
    EXPECT_NEAR(highest, 3.0f, 1e-3f);
    EXPECT_NEAR(lowest, -2.0f, 1e-3f);
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, false, false, false, false})) << "the plane went with it";
    EXPECT_TRUE(tab->grab().save(ScreenshotFolder() + QStringLiteral("/wafer-created.png")));

    EXPECT_EQ(UndoSteps(), 1);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetObjects().size(), before.size());
    EXPECT_EQ(scene->GetParameters().planePoints.size(), plane.size());
}

} // namespace
