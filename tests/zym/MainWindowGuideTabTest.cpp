// The guide tab docked in the window over the sample study with its jaw scan, its pages chosen
// and its buttons clicked as a user does: each step brings its dock tab to the front, sets the
// window's layout and switches and starts its picking; the buttons open the window's own
// commands or edit the scene as one undo step each; the volume step's window shows the series in
// this window and, kept as the last one used, in the next. Pictures stay in the build folder.
#include "MainWindow.h"
#include "tests/components/SampleStudyFixture.h"
#include "tests/components/SkinShots.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellDockedTabFixture.h"
#include "tests/zym/ViewFrame.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/components/tabwidgets/GuideTabWidget.h"
#include "tovo/components/tabwidgets/SurgeryTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace Tovo::Test {
namespace {

using Components::GuideTabWidget;
using History::HistoryManager;

class MainWindowGuideTab : public ShellDockedTabFixture<GuideTabWidget>
{
protected:
    MainWindowGuideTab()
        : ShellDockedTabFixture("Guide", true)
    {
    }

    QPushButton* Button(const char* text)
    {
        for (QPushButton* button : tab->findChildren<QPushButton*>())
            if (button->text() == QLatin1String(text))
                return button;
        return nullptr;
    }
    /// Chooses the step's page as a click on its tab would.
    void Choose(int step) { tab->GetPages()->setCurrentIndex(tab->GetStepPage(step)); }
    bool Checked(const char* key) { return window->GetAction(key) && window->GetAction(key)->isChecked(); }

    /// The volume window of the open series from -1000 (air) up, below soft tissue.
    static void StartVolumeWindowInAir(Layers::LayerContainer& volume)
    {
        volume.GetParameters().m_nVolumeRangeLow = 32768 - 1000;
    }

};

TEST_F(MainWindowGuideTab, EachStepPreparesTheWindowForItsWork)
{
    // Steps: 0 data, 1 volume, 2 orientation, 3 bases, 4 jaws, 5 tidy up, 6 split, 7 occlusion,
    // 8 measurements; all can be chosen with a volume and a jaw.
    for (int step = 0; step < GuideTabWidget::StepCount; ++step)
        EXPECT_TRUE(tab->IsStepEnabled(step)) << step;

    Layers::LayerContainer& volume = window->GetStudy()->GetLayerContainer();
    StartVolumeWindowInAir(volume);
    Choose(1);
    EXPECT_TRUE(Checked("One view"));
    EXPECT_TRUE(Checked("Show volume"));
    EXPECT_TRUE(window->CurrentView()->IsVolumeShown(nullptr));
    // Samples are stored as offset binary: value + 32768.
    EXPECT_EQ(volume.GetParameters().m_nVolumeRangeLow - 32768, 1500) << "a window starting in air moves to bone";
    EXPECT_EQ(volume.GetParameters().m_nVolumeRangeHigh - 32768, 4095);

    Choose(2);
    EXPECT_EQ(Scene().GetParameters().pickMode, 2) << "the Frankfort points are picked";

    Choose(3);
    EXPECT_EQ(Scene().GetParameters().pickMode, 1) << "the cutting line is drawn";
    auto* surgery = window->findChild<Components::SurgeryTabWidget*>();
    ASSERT_NE(surgery, nullptr);
    EXPECT_TRUE(surgery->isVisible());

    Choose(4);
    EXPECT_TRUE(Checked("Four views"));
    EXPECT_EQ(Scene().GetParameters().pickMode, 0) << "the cutting line was left";

    Choose(7);
    EXPECT_TRUE(Checked("Occlusion view"));
    EXPECT_FALSE(Checked("Four views"));
    SaveInBothSkins(tab, QStringLiteral(VELISTRA_BINARY_DIR "/tests/zym/GuideTab-screenshots"),
                    QStringLiteral("occlusion-step"));
}

TEST_F(MainWindowGuideTab, ButtonsEditTheSceneOneUndoStepEach)
{
    Geometry::GeometryObject* jaw = Scene().GetObjects().front();
    ASSERT_TRUE(jaw->IsVisible());
    HistoryManager* history = HistoryManager::GetInstance();

    // The jaw scan is the mandible: showing the maxilla hides it.
    Button("Show maxilla")->click();
    EXPECT_FALSE(jaw->IsVisible());
    Button("Show mandible")->click();
    EXPECT_TRUE(jaw->IsVisible());
    EXPECT_EQ(UndoSteps(), 2);

    // A hidden jaw is removed, and comes back with undo.
    Button("Show maxilla")->click();
    history->ClearHistory();
    const std::size_t objects = Scene().GetObjects().size();
    Button("Remove hidden objects")->click();
    EXPECT_EQ(Scene().GetObjects().size(), objects - 1);
    ASSERT_EQ(UndoSteps(), 1);
    history->Undo();
    EXPECT_EQ(Scene().GetObjects().size(), objects);
    // Nothing hidden: nothing removed and no step.
    Button("Show mandible")->click();
    history->ClearHistory();
    Button("Remove hidden objects")->click();
    EXPECT_EQ(Scene().GetObjects().size(), objects);
    EXPECT_FALSE(history->CanUndo());

    Button("Split object")->click();
    EXPECT_EQ(Scene().GetParameters().pickMode, 6);
    ASSERT_EQ(UndoSteps(), 1);
    history->Undo();
    EXPECT_EQ(Scene().GetParameters().pickMode, 0);

    Button("Remove bases")->click();
    EXPECT_EQ(Scene().GetParameters().pickMode, 1);
    EXPECT_TRUE(Checked("One view"));
    EXPECT_TRUE(window->findChild<Components::SurgeryTabWidget*>()->isVisible());

    Button("Show occlusion")->click();
    EXPECT_TRUE(Checked("Show occlusion"));

    // The window's own import command: it asks about the changed study, then its file dialog
    // opens.
    BoxAnswerer keep({QMessageBox::No});
    Button("Open DICOM files")->click();
    QFileDialog* files = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (files = OpenFileDialog(*window)) != nullptr; }));
    files->reject();
}

TEST_F(MainWindowGuideTab, WithoutAStudyOnlyTheDataStepIsOffered)
{
    tab->SetStudy(nullptr);
    EXPECT_TRUE(tab->IsStepEnabled(0));
    for (int step = 1; step < GuideTabWidget::StepCount; ++step)
        EXPECT_FALSE(tab->IsStepEnabled(step)) << step;
    EXPECT_FALSE(Button("Open model file")->isEnabled());
    EXPECT_TRUE(Button("Open DICOM files")->isEnabled());
}

// The volume step's window shows the series' teeth and bone in this window's view, and, kept as
// the last window used, in the next window's view of the series too.
TEST_F(MainWindowGuideTab, TheVolumeStepsWindowShowsTheVolumeHereAndInTheNextWindow)
{
    StartVolumeWindowInAir(window->GetStudy()->GetLayerContainer());
    Choose(1);
    auto* oneView = window->CurrentView()->findChild<Components::GLWidget*>();
    ASSERT_NE(oneView, nullptr);
    QImage shown;
    WaitUntil([&] { return DrawnShare(shown = OnScreen(oneView)) > 0.05; });
    EXPECT_GT(DrawnShare(shown), 0.05) << "the bone window shows nothing of the series";
    window.reset();

    MainWindow second;
    second.resize(1280, 900);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    {
        BoxAnswerer boxes;
        second.OpenStudyAtStartup(sample->filePath("ct/s000.dcm").toStdWString());
        ASSERT_NE(second.GetStudy(), nullptr);
    }
    const Layers::LayerContainerParameters& kept = second.GetStudy()->GetLayerContainer().GetParameters();
    EXPECT_EQ(kept.m_nVolumeRangeLow - 32768, 1500);
    EXPECT_EQ(kept.m_nVolumeRangeHigh - 32768, 4095);
    auto* dicom = second.GetLayout<Components::DICOMViewWidget>();
    ASSERT_EQ(second.CurrentView(), dicom);
    auto* volumeView = dicom->findChild<Components::GLWidget*>();
    ASSERT_NE(volumeView, nullptr);
    WaitUntil([&] { return DrawnShare(shown = OnScreen(volumeView)) > 0.05; });
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/zym/GuideTab-screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    shown.save(folder + QStringLiteral("/next-window-volume.png"));
    EXPECT_GT(DrawnShare(shown), 0.05) << "the next window's view of the series shows nothing";
}

} // namespace
} // namespace Tovo::Test
