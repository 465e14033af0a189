// The Wafer, Surgery and Articulator tabs in the real window with the sample study open: the
// window hands them the study and refreshes them after each change the user makes through them.
#include "MainWindow.h"
#include "tests/geometry/FacingJawsMesh.h"
#include "tests/support/TestSupport.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/components/tabwidgets/SurgeryTabWidget.h"
#include "tovo/components/tabwidgets/VirtualArticulatorTabWidget.h"
#include "tovo/components/tabwidgets/WaferTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class MainWindowSurgeryTabs : public Tovo::Test::ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_TRUE(sample.isValid());
        ASSERT_TRUE(Tovo::Test::CopySampleData(sample.path()));
        Tovo::Test::BoxAnswerer boxes;
        window.OpenStudyAtStartup(sample.filePath("ct/s000.dcm").toStdWString());
        ASSERT_NE(window.GetStudy(), nullptr);
        scene = window.GetStudy()->GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        ShellFixture::TearDown();
    }

    /// A jaw slab 20 x 12 mm facing the other one across z = 0.
    void AddJaw(int id, bool upper)
    {
        Tovo::Geometry::GeometryObject* jaw = scene->AddGeometryObject(id, upper ? L"Maxilla" : L"Mandible");
        ASSERT_NE(jaw, nullptr);
        Tovo::Test::JawSlab slab;
        slab.columns = 21;
        slab.rows = 13;
        slab.spacing = 1.0f;
        slab.originX = -10.0f;
        slab.originY = -6.0f;
        slab.upper = upper;
        slab.height = upper ? [](float x, float) { return 1.0f + 0.3f * std::sin(x); }
                            : [](float, float y) { return -1.0f - 0.3f * std::cos(y); };
        ASSERT_TRUE(Tovo::Test::BuildJawSlab(*jaw, slab));
    }

    QTemporaryDir sample;
    MainWindow window;
    Tovo::Geometry::Geometry* scene = nullptr;
};

TEST_F(MainWindowSurgeryTabs, TheTabsFollowTheStudyAndTheChangesMadeThroughThem)
{
    // The tabs make their widgets on their first use.
    auto* wafer = MainWindow::OpenedTab(window.findChild<Tovo::Components::WaferTabWidget*>());
    auto* surgery = MainWindow::OpenedTab(window.findChild<Tovo::Components::SurgeryTabWidget*>());
    auto* articulator = MainWindow::OpenedTab(window.findChild<Tovo::Components::VirtualArticulatorTabWidget*>());
    ASSERT_TRUE(wafer && surgery && articulator);
    AddJaw(0, true);
    AddJaw(0x10000, false);
    scene->OrderObjects();
    scene->UpdateState();

    // The window gave every tab the open study.
    EXPECT_TRUE(wafer->GetShowButton()->isEnabled());
    EXPECT_FALSE(wafer->GetCreateButton()->isEnabled());
    EXPECT_TRUE(surgery->GetPickButton()->isEnabled());
    EXPECT_TRUE(articulator->GetPickButton()->isEnabled());

    // Each change reaches the tabs through the study's notifications.
    wafer->GetShowButton()->click();
    EXPECT_GE(scene->GetParameters().planePoints.size(), 3u);
    EXPECT_TRUE(wafer->GetCreateButton()->isEnabled());
    EXPECT_FALSE(wafer->GetShowButton()->isEnabled());
    wafer->GetCancelButton()->click();
    EXPECT_TRUE(wafer->GetShowButton()->isEnabled());

    surgery->GetPickButton()->click();
    EXPECT_EQ(scene->GetParameters().pickMode, 1);
    EXPECT_TRUE(surgery->GetCancelButton()->isEnabled());
    surgery->GetCancelButton()->click();
    EXPECT_TRUE(surgery->GetPickButton()->isEnabled());

    articulator->GetPickButton()->click();
    EXPECT_EQ(scene->GetParameters().pickMode, 3);
    EXPECT_TRUE(articulator->GetDoneButton()->isEnabled());
    articulator->GetDoneButton()->click();
    EXPECT_EQ(scene->GetParameters().pickMode, 0);
    EXPECT_TRUE(articulator->GetPickButton()->isEnabled());

    // Closing the study leaves nothing to act on.
    {
        // Not saving the changes.
        Tovo::Test::BoxAnswerer boxes({QMessageBox::No});
        window.GetAction("Close study")->trigger();
    }
    ASSERT_EQ(window.GetStudy(), nullptr);
    EXPECT_FALSE(wafer->GetShowButton()->isEnabled());
    EXPECT_FALSE(surgery->GetPickButton()->isEnabled());
    EXPECT_FALSE(articulator->GetPickButton()->isEnabled());
}

} // namespace
