// The window commands no menu entry of this edition reaches, called on the window over the sample
// study (its series and jaw scan) as a caller that reaches them would.
#include "MainWindow.h"
#include "tests/components/ModalAnswers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Poppler.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/ImplantsCreatorDialog.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QTimer>

#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace Tovo::Test {
namespace {

class MainWindowWindowSlots : public ShellSampleFixture
{
protected:
    void SetUp() override
    {
        SetUpWithSampleJaw(window);
        if (HasFatalFailure())
            return;
        History::HistoryManager::GetInstance()->ClearHistory();
    }
    Geometry::Geometry& Scene() const { return *window.GetStudy()->GetActiveGeometry(); }

    MainWindow window;
};

// Finishing a nerve leaves the pick mode as one undo step; undone, the picking goes on.
TEST_F(MainWindowWindowSlots, FinishingANerveEndsThePickingAsOneUndoStep)
{
    Scene().SetPickingMode(1, nullptr);
    History::HistoryManager::GetInstance()->ClearHistory();
    window.FinishNerveCreationTriggered();
    EXPECT_EQ(Scene().GetParameters().pickMode, 0);
    auto* history = History::HistoryManager::GetInstance();
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_EQ(Scene().GetParameters().pickMode, 1);
    EXPECT_FALSE(history->CanUndo()) << "finishing took more than one undo step";
}

// "Create panoramic view" on the DICOM layout's axial slice begins a new curve in the panoramic
// layout: the drawn curve's points go, and Undo brings back the points and the DICOM layout as
// one step. Asked again while the panoramic layout is shown, it changes nothing.
TEST_F(MainWindowWindowSlots, APanoramicViewBegunOnTheAxialSliceIsOneUndoStep)
{
    window.GetAction("DICOM view")->trigger();
    auto* dicom = qobject_cast<Components::DICOMViewWidget*>(window.CurrentView());
    ASSERT_NE(dicom, nullptr);
    Layers::LayerContainer& volume = window.GetStudy()->GetLayerContainer();
    const std::vector<Math::Point> drawn = {Math::Point(28, 29.7f, 4), Math::Point(0, -21, 4), Math::Point(-28, 29.7f, 4)};
    for (const Math::Point& point : drawn)
        volume.AppendPanoramicPoint(point, Math::Vector(-1, 0, 0), Math::Vector(0, 1, 0));
    ASSERT_EQ(volume.GetParameters().m_Curves.GetActivePoints().size(), drawn.size());
    auto* history = History::HistoryManager::GetInstance();
    history->ClearHistory();

    dicom->GetAxialView()->CreatePanoramicViewActionTriggered();
    auto* panoramic = qobject_cast<Components::PanoramicViewWidget*>(window.CurrentView());
    ASSERT_NE(panoramic, nullptr);
    EXPECT_TRUE(volume.GetParameters().m_Curves.GetActivePoints().empty());
    EXPECT_TRUE(window.GetAction("Panoramic view")->isChecked());
    dicom->GetAxialView()->CreatePanoramicViewActionTriggered();
    EXPECT_EQ(window.CurrentView(), panoramic);

    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_EQ(window.CurrentView(), dicom);
    const std::vector<Math::Point>& back = volume.GetParameters().m_Curves.GetActivePoints();
    ASSERT_EQ(back.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_FLOAT_EQ(back[i].x, drawn[i].x) << i;
        EXPECT_FLOAT_EQ(back[i].y, drawn[i].y) << i;
    }
    EXPECT_FALSE(history->CanUndo()) << "the request took more than one undo step";
}

// In the segmentation the command takes the tooth after the one being outlined, as Tab does in
// the 3D view: after the upper right central incisor (11) the upper left one (21), one undo step.
// Outside an edit tool it changes nothing.
TEST_F(MainWindowWindowSlots, TheNextItemCommandStepsToTheNextToothOfTheSegmentation)
{
    constexpr int upperRightCentral = 0, upperLeftCentral = 8, upperRightThirdMolar = 7;
    Geometry::GeometryParameters& parameters = Scene().GetParameters();
    const int contourEditBefore = parameters.contourEditTooth;
    window.BooleanActionTriggered();
    EXPECT_EQ(parameters.contourEditTooth, contourEditBefore);
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo()) << "a step outside the segmentation";

    Scene().SetCurrentContourView(1, nullptr);
    parameters.contourEditTooth = upperRightCentral;
    parameters.currentToothIndex = upperRightThirdMolar;
    History::HistoryManager::GetInstance()->ClearHistory();
    window.BooleanActionTriggered();
    EXPECT_EQ(parameters.contourEditTooth, upperLeftCentral);
    EXPECT_EQ(parameters.currentToothIndex, upperLeftCentral);
    auto* history = History::HistoryManager::GetInstance();
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_EQ(parameters.contourEditTooth, upperRightCentral);
    EXPECT_EQ(parameters.currentToothIndex, upperRightThirdMolar);
    EXPECT_FALSE(history->CanUndo()) << "the step took more than one undo step";
}

// Without a set-up step action the set-up goes to its final position, with no undo step.
TEST_F(MainWindowWindowSlots, TheSetupStepCommandShowsTheFinalPositionWithoutAnUndoStep)
{
    ASSERT_EQ(window.GetAction("Set-up step"), nullptr);
    Scene().SetSetupStep(0, false);
    ASSERT_EQ(Scene().GetSetupStep(), 0);
    window.SetupStepActionTriggered();
    EXPECT_EQ(Scene().GetSetupStep(), 100);
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

// The action's data names the scene that becomes the active one.
TEST_F(MainWindowWindowSlots, TheModelChoiceMakesTheSceneOfItsIndexActive)
{
    Studies::Study& study = *window.GetStudy();
    Geometry::Geometry* first = study.GetActiveGeometry();
    study.AddGeometry(new Geometry::Geometry());
    ASSERT_EQ(study.GetGeometryCount(), 2u);
    ASSERT_EQ(study.GetActiveGeometry(), first);
    QAction choice;
    for (const unsigned index : {1u, 0u}) {
        choice.setData(index);
        window.GeometryIndexChanged(&choice);
        EXPECT_EQ(study.GetActiveGeometryIndex(), index);
    }
    EXPECT_EQ(study.GetActiveGeometry(), first);
}

// The implant editor opens on an empty definition and the call returns while it shows; opened
// again it stays one dialog and starts over on a new empty definition.
TEST_F(MainWindowWindowSlots, TheImplantEditorIsOneModelessDialogOnANewDefinition)
{
    window.ImplantEditorActionTriggered();
    auto dialogs = window.findChildren<Components::ImplantsCreatorDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    Components::ImplantsCreatorDialog* editor = dialogs.front();
    ASSERT_TRUE(WaitUntil([&] { return editor->isVisible(); }));
    Implants::ImplantSettings* first = editor->GetParameters();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetName().empty());
    first->SetName(L"Half typed");

    window.ImplantEditorActionTriggered();
    EXPECT_EQ(window.findChildren<Components::ImplantsCreatorDialog*>().size(), 1);
    EXPECT_TRUE(editor->isVisible());
    ASSERT_NE(editor->GetParameters(), nullptr);
    EXPECT_TRUE(editor->GetParameters()->GetName().empty());
    editor->reject();
}

// "Model information" is in no menu or tool bar: the window holds it, so that the shortcut the
// user gives it reaches it, and it opens the dialog.
// Off screen there is no GL context for the wafer protocol's pictures: without its framebuffer
// the protocol draws no page at all, rather than pages with empty picture boxes.
TEST_F(MainWindowWindowSlots, WithoutAFramebufferTheWaferProtocolDrawsNoPage)
{
    LogCapture log;
    QTemporaryDir folder;
    const QString pdf = folder.filePath("wafer.pdf");
    {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setFullPage(true);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        window.paintRequestedPrintSurgicalGuide(&printer);
    }
    EXPECT_EQ(log.Count(QStringLiteral("ModelPicture::MakeBuffer no GL context for the pictures")), 1) << log.Printed();
    EXPECT_FALSE(PdfText(pdf).contains(QStringLiteral("SURGICAL WAFER PROTOCOL")));
}

TEST_F(MainWindowWindowSlots, TheModelInformationDialogIsReachedThroughTheWindow)
{
    QAction* information = window.GetAction("Model information");
    ASSERT_NE(information, nullptr);
    ASSERT_TRUE(information->isEnabled());
    EXPECT_TRUE(static_cast<QWidget&>(window).actions().contains(information));
    ModalAnswers modal({[](QWidget* dialog) { QTimer::singleShot(0, qobject_cast<QDialog*>(dialog), &QDialog::reject); }});
    information->trigger();
    ASSERT_TRUE(WaitUntil([&] { return modal.AllUsed(); }, 2000));
    EXPECT_EQ(modal.Titles(), QStringList{QStringLiteral("Model information")});
}

} // namespace
} // namespace Tovo::Test
