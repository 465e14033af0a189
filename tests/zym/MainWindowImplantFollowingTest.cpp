// The slice views of the DICOM layout following an implant through the window, on the
// orientation phantom (tests/zym/make_orientation_series.py): an implant placed from the axial
// slice's menu and dragged there with the mouse leaves the slices as they were in one undo step;
// one added from the Implants tab, on which the slices align after its drag, has every marker on
// the side its view's cube letters name, before the study is saved
// and after it is opened again with the section turned as it was saved. Read from the screen;
// pictures go to "screenshots/implant-following" in the build folder.
#include "MainWindow.h"
#include "tests/components/LibraryModelChoice.h"
#include "tests/components/ModalAnswers.h"
#include "tests/components/WidgetEvents.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/ShownOnScreen.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/OrientationPhantom.h"
#include "tests/zym/ShellTestSupport.h"
#include "tests/zym/ViewFrame.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/tabwidgets/DrillGuideTabWidget.h"
#include "tovo/components/tabwidgets/ImplantsTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/math/Matrix.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

using namespace Tovo::Test::OrientationPhantom;
using Tovo::Components::DICOMWidget;
using Tovo::History::HistoryManager;
using Tovo::Math::Point;

QString Shots()
{
    return Tovo::Test::ScreenshotFolder("screenshots/implant-following") + '/';
}

/// The section's slab and turn (its centre aside), compared exactly.
void ExpectSameTurn(const Tovo::Layers::SectionParameters& a, const Tovo::Layers::SectionParameters& b)
{
    const Point pairs[3][2] = {{a.m_Thickness, b.m_Thickness}, {a.m_Angles, b.m_Angles}, {a.m_ViewAngles, b.m_ViewAngles}};
    for (const auto& pair : pairs) {
        EXPECT_EQ(pair[0].x, pair[1].x);
        EXPECT_EQ(pair[0].y, pair[1].y);
        EXPECT_EQ(pair[0].z, pair[1].z);
    }
}

class MainWindowImplantFollowing : public Tovo::Test::ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        folder = SeriesFolder::Get();
        ASSERT_NE(folder, nullptr) << "make_orientation_series.py failed (python3-pydicom is needed)";
        auto& settings = Tovo::ApplicationSettings::Settings::Instance();
        alignWas = settings.AlignViewWhenImplantMoved;
        settings.AlignViewWhenImplantMoved = true;
        window.resize(1280, 900);
        // The views alone: beside the dock tabs a marker near a view's corner would lie under the
        // view's text.
        for (QDockWidget* dock : window.DockTabs())
            dock->hide();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        {
            Tovo::Test::BoxAnswerer boxes;
            window.OpenStudyAtStartup(folder->Path(folder->series[0]["open"].toString()).toStdWString());
        }
        ASSERT_NE(window.GetStudy(), nullptr);
        SetGreyWindow();
        layout = window.findChild<Tovo::Components::DICOMViewWidget*>();
        ASSERT_EQ(window.CurrentView(), layout);
    }
    void TearDown() override
    {
        HistoryManager::GetInstance()->ClearHistory();
        Tovo::ApplicationSettings::Settings::Instance().AlignViewWhenImplantMoved = alignWas;
        ShellFixture::TearDown();
    }

    Tovo::Studies::Study& Study() { return *window.GetStudy(); }
    Tovo::Geometry::Geometry& Scene() { return *Study().GetActiveGeometry(); }
    const Tovo::Layers::SectionParameters& MainSection()
    {
        return Study().GetLayerContainer().GetParameters().m_Sections[2];
    }
    void SetGreyWindow()
    {
        Study().GetLayerContainer().SetImageRange(static_cast<std::uint16_t>(32768 + kLow),
                                                  static_cast<std::uint16_t>(32768 + kHigh));
    }

    /// A right click on the view at pos and the entry of the menu it opens, as a user picks it.
    static void PickFromContextMenu(DICOMWidget* view, const QPoint& pos, const QString& entry)
    {
        bool picked = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                if (action->text() == entry && action->isEnabled()) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    picked = true;
                    timer.stop();
                    return;
                }
            menu->close();
            timer.stop();
        });
        timer.start(20);
        Tovo::Test::SendMouse(view, QEvent::MouseButtonPress, pos, Qt::RightButton, Qt::RightButton);
        Tovo::Test::SendMouse(view, QEvent::MouseButtonRelease, pos, Qt::RightButton, Qt::NoButton);
        EXPECT_TRUE(picked) << "no menu entry " << entry.toStdString();
    }

    /// Where the axial slice draws the implant's body (its end-on cut), from its outline.
    QPoint ImplantOnTheAxialSlice()
    {
        DICOMWidget* axial = layout->GetAxialView();
        axial->UpdateAndRepaint();
        EXPECT_EQ(axial->GetImplantOutlines().size(), 1u) << "the axial slice does not cut the implant";
        if (axial->GetImplantOutlines().empty())
            return QPoint();
        QRectF drawn;
        for (const QPolygonF& polygon : axial->GetImplantOutlines().front().outlines)
            drawn |= polygon.boundingRect();
        return drawn.center().toPoint();
    }

    /// The implant dragged with the left button on the axial slice, by offset in steps.
    void DragImplantOnTheAxialSlice(const QPoint& offset)
    {
        DICOMWidget* axial = layout->GetAxialView();
        const QPoint from = ImplantOnTheAxialSlice();
        ASSERT_FALSE(from.isNull());
        Tovo::Test::Press(axial, from);
        for (int step = 1; step <= 4; ++step)
            Tovo::Test::Drag(axial, from + offset * step / 4);
        Tovo::Test::Release(axial, from + offset);
    }

    /// For every marker: the section centred on it, and on the screen each slice view shows it
    /// on the side of its cube letters, measured from where the view draws the volume's centre.
    /// Slices square to the volume's axes show each of its letters in two views.
    void ExpectEveryMarkerOnItsLabelledSide(const QString& stage, bool squareToTheAxes = true)
    {
        for (const Marker& marker : folder->markers) {
            SCOPED_TRACE(marker.name.toStdString());
            Study().GetLayerContainer().RecordAndSetSectionCenter(nullptr, VolumeOf(marker.patient), false);
            layout->UpdateSlices();
            int lettersChecked = 0;
            for (const auto& shown : ViewsOf(*layout)) {
                SCOPED_TRACE(shown.name);
                DICOMWidget& view = *shown.view;
                const QImage pixels = Tovo::Test::SettledOnScreen(&view);
                pixels.save(Shots() + QStringLiteral("%1_%2_%3.png").arg(stage, marker.name, shown.name));
                int count = 0;
                const QPointF at = CentreOfGrey(pixels, GreyOf(marker.value), count);
                // The marker is an 8 mm square on every slice through its centre.
                const double side = 2.0 * folder->half / view.GetViewState().zoom;
                EXPECT_GT(count, 0.25 * side * side) << "the marker is not drawn";
                if (count == 0)
                    continue;
                const QPointF centre(view.width() / 2 + view.GetViewState().pan.x,
                                     view.height() / 2 + view.GetViewState().pan.y);
                lettersChecked += ExpectOnTheSidesOfItsLetters(view, at, centre, marker);
            }
            // Each direction of a marker lies in two of the slices, and its letter and the opposite
            // one stand beside the cube there; on turned slices at least one letter is checked.
            if (squareToTheAxes)
                EXPECT_EQ(lettersChecked, 4 * marker.letters.size());
            else
                EXPECT_GT(lettersChecked, 0);
        }
    }

    const SeriesFolder* folder = nullptr;
    bool alignWas = true;
    MainWindow window;
    Tovo::Components::DICOMViewWidget* layout = nullptr;
};

// A mandible implant placed from the axial slice's menu and dragged on the slice: the slices
// align on it without turning (the implant stands upright), and the drag with its alignment is
// one undo step that gives back the implant, the section and the views.
TEST_F(MainWindowImplantFollowing, DraggingAnImplantOnTheAxialSliceTurnsNoSliceAndIsOneUndoStep)
{
    Scene().UseImplantsTab(true);
    DICOMWidget* axial = layout->GetAxialView();
    const QPoint place(axial->width() / 2 - 30, axial->height() / 2 + 20);
    {
        Tovo::Test::ModalAnswers modal({Tovo::Test::UseModel(QStringLiteral("4.2 x 10"))});
        PickFromContextMenu(axial, place, QStringLiteral("Add mandible implant"));
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return modal.AllUsed(); }, 10000));
    }
    ASSERT_EQ(Scene().GetImplants().size(), 1u);
    Tovo::Implants::Implant* implant = Scene().GetImplants().front();
    const Tovo::Math::Matrix placed = Scene().GetItemMatrix(implant);
    const Tovo::Layers::SectionParameters sectionBefore = MainSection();
    std::vector<Tovo::Components::DICOMWidgetState> viewsBefore;
    for (const auto& shown : ViewsOf(*layout))
        viewsBefore.push_back(shown.view->GetViewState());
    HistoryManager& history = *HistoryManager::GetInstance();
    history.ClearHistory();

    DragImplantOnTheAxialSlice(QPoint(40, 16));
    ASSERT_FALSE(HasFatalFailure());
    Tovo::Test::SettledOnScreen(&window).save(Shots() + "menu-implant-dragged.png");
    const Tovo::Math::Matrix dragged = Scene().GetItemMatrix(implant);
    EXPECT_GT(std::hypot(dragged.m[12] - placed.m[12], dragged.m[13] - placed.m[13]), 2.0f) << "the implant did not move";
    EXPECT_NEAR(dragged.m[14], placed.m[14], 1e-4f) << "a drag on the axial slice moved the implant up or down";
    for (int axis = 0; axis < 3; ++axis) {
        const float before[3] = {sectionBefore.m_Angles.x, sectionBefore.m_Angles.y, sectionBefore.m_Angles.z};
        const float after[3] = {MainSection().m_Angles.x, MainSection().m_Angles.y, MainSection().m_Angles.z};
        EXPECT_NEAR(after[axis], before[axis], 1e-3f) << "the slices turned, angle " << axis;
    }

    // One step: undone, the implant, the section and the views are as before the drag.
    ASSERT_TRUE(history.CanUndo());
    history.Undo();
    EXPECT_FALSE(history.CanUndo()) << "the alignment after the drag is an undo step of its own";
    for (int k = 0; k < 16; ++k)
        EXPECT_FLOAT_EQ(Scene().GetItemMatrix(implant).m[k], placed.m[k]) << "element " << k;
    ExpectSameTurn(MainSection(), sectionBefore);
    EXPECT_EQ(MainSection().m_Center.x, sectionBefore.m_Center.x);
    EXPECT_EQ(MainSection().m_Center.y, sectionBefore.m_Center.y);
    EXPECT_EQ(MainSection().m_Center.z, sectionBefore.m_Center.z);
    const std::vector<NamedView> views = ViewsOf(*layout);
    for (std::size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(views[i].view->GetViewState().zoom, viewsBefore[i].zoom) << views[i].name;
        EXPECT_EQ(views[i].view->GetViewState().pan.x, viewsBefore[i].pan.x) << views[i].name;
        EXPECT_EQ(views[i].view->GetViewState().pan.y, viewsBefore[i].pan.y) << views[i].name;
    }
    history.Redo();
    for (int k = 0; k < 16; ++k)
        EXPECT_FLOAT_EQ(Scene().GetItemMatrix(implant).m[k], dragged.m[k]) << "element " << k;

    ExpectEveryMarkerOnItsLabelledSide(QStringLiteral("menu-implant"));
}

// An implant added from the Implants tab stands in the volume's own frame: the slices aligned on it
// after its drag stand square to the volume, each view showing the plane its title names. Saved, closed and opened again, the study shows the section turned as it was saved, through the
// implant.
TEST_F(MainWindowImplantFollowing, TheMarkersStayOnTheirLabelledSidesAfterADragASaveAndAReopening)
{
    auto* tab = MainWindow::OpenedTab(window.findChild<Tovo::Components::ImplantsTabWidget*>());
    ASSERT_NE(tab, nullptr);
    QAction* add = tab->findChild<QAction*>(QStringLiteral("addImplant"));
    ASSERT_NE(add, nullptr);
    {
        Tovo::Test::ModalAnswers modal({Tovo::Test::UseModel(QStringLiteral("4.2 x 10"))});
        add->trigger();
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return modal.AllUsed(); }, 10000));
    }
    ASSERT_EQ(Scene().GetImplants().size(), 1u);
    // The tab's implants can be moved on the slices (the tab itself stays hidden, as the docks do).
    Scene().UseImplantsTab(true);
    HistoryManager::GetInstance()->ClearHistory();
    DragImplantOnTheAxialSlice(QPoint(36, 20));
    ASSERT_FALSE(HasFatalFailure());
    Tovo::Test::SettledOnScreen(&window).save(Shots() + "tab-implant-dragged.png");
    // The slices stand upright along the upright implant: the coronal one keeps the head up.
    EXPECT_NEAR(std::fabs(MainSection().m_Angles.x), 0.0f, 1e-3f) << "the slices were turned over";
    EXPECT_NEAR(std::fabs(MainSection().m_Angles.y), 0.0f, 1e-3f) << "the slices were turned over";
    ExpectEveryMarkerOnItsLabelledSide(QStringLiteral("tab-implant"));

    // The study saved as it stands now (the section through the last marker), closed, opened.
    const Tovo::Layers::SectionParameters saved = MainSection();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("following.t3s"));
    ASSERT_NO_FATAL_FAILURE(Tovo::Test::SaveStudyAs(window, path));
    const QImage before = Tovo::Test::SettledOnScreen(layout->GetCoronalView());
    ASSERT_NO_FATAL_FAILURE(Tovo::Test::CloseAndOpenStudy(window, path));
    ASSERT_EQ(window.CurrentView(), layout);
    // Turned as saved, through the current implant's body.
    ExpectSameTurn(MainSection(), saved);
    Tovo::Implants::Implant* implant = Scene().GetCurrentImplant();
    ASSERT_NE(implant, nullptr);
    const Point body = implant->GetBoundingBox().GetCenter().Transform(Scene().GetItemMatrix(implant));
    EXPECT_NEAR(MainSection().m_Center.x, body.x, 1e-3f);
    EXPECT_NEAR(MainSection().m_Center.y, body.y, 1e-3f);
    EXPECT_NEAR(MainSection().m_Center.z, body.z, 1e-3f);
    const QImage reopened = Tovo::Test::SettledOnScreen(layout->GetCoronalView());
    before.save(Shots() + "coronal-before-closing.png");
    reopened.save(Shots() + "coronal-reopened.png");
    Tovo::Test::SettledOnScreen(&window).save(Shots() + "reopened.png");
    ExpectEveryMarkerOnItsLabelledSide(QStringLiteral("reopened"));
}

// An implant added and dragged on the axial slice is drawn cut on each slice view while the
// Implants tab is in front. Saved, closed and opened again with that tab still in front, the
// section passes through the implant's body and every slice view draws the cut again; so too
// with the Drill guide tab in front and the Implants tab closed.
TEST_F(MainWindowImplantFollowing, TheSlicesDrawTheImplantAgainAfterTheStudyIsSavedClosedAndOpened)
{
    auto* implantsTab = MainWindow::OpenedTab(window.findChild<Tovo::Components::ImplantsTabWidget*>());
    auto* guideTab = MainWindow::OpenedTab(window.findChild<Tovo::Components::DrillGuideTabWidget*>());
    ASSERT_NE(implantsTab, nullptr);
    ASSERT_NE(guideTab, nullptr);
    implantsTab->show();
    implantsTab->raise();
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return implantsTab->isVisible() && Scene().IsImplantsTabShown(); }));
    QAction* add = implantsTab->findChild<QAction*>(QStringLiteral("addImplant"));
    ASSERT_NE(add, nullptr);
    {
        Tovo::Test::ModalAnswers modal({Tovo::Test::UseModel(QStringLiteral("4.2 x 10"))});
        add->trigger();
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return modal.AllUsed(); }, 10000));
    }
    ASSERT_EQ(Scene().GetImplants().size(), 1u);
    DragImplantOnTheAxialSlice(QPoint(36, 20));
    ASSERT_FALSE(HasFatalFailure());

    // What the implant adds to each slice view: the screen with the scene's implants shown,
    // against the screen with them hidden. Its cut, at least 4.2 mm across, covers well over half
    // a square of the implant's diameter on every slice through the body.
    const auto showImplants = [&](bool shown) {
        Scene().SetShowImplantPart(&Tovo::Geometry::GeometryParameters::showImplants, shown);
    };
    const auto expectTheCutOnEverySlice = [&](const QString& stage) {
        ASSERT_TRUE(Scene().GetParameters().showImplants);
        const std::vector<NamedView> views = ViewsOf(*layout);
        std::vector<QImage> drawn;
        for (const auto& shown : views)
            drawn.push_back(Tovo::Test::SettledOnScreen(shown.view));
        showImplants(false);
        for (std::size_t i = 0; i < views.size(); ++i) {
            SCOPED_TRACE(views[i].name);
            const QImage hidden = Tovo::Test::SettledOnScreen(views[i].view);
            drawn[i].save(Shots() + QStringLiteral("%1-implant-%2.png").arg(stage, views[i].name));
            hidden.save(Shots() + QStringLiteral("%1-no-implant-%2.png").arg(stage, views[i].name));
            const double diameter = 4.2 / views[i].view->GetViewState().zoom;
            const double differing = Tovo::Test::DifferingShare(drawn[i], hidden) * hidden.width() * hidden.height();
            EXPECT_GT(differing, 0.5 * diameter * diameter) << "the implant is not drawn on the screen";
        }
        showImplants(true);
    };

    QTemporaryDir dir;
    const struct {
        const char* name;
        QDockWidget* front;
        QDockWidget* closed;
    } passes[] = {{"implants-tab", implantsTab, guideTab}, {"guide-tab", guideTab, implantsTab}};
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.name);
        pass.closed->hide();
        pass.front->show();
        pass.front->raise();
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return pass.front->isVisible(); }));
        expectTheCutOnEverySlice(QStringLiteral("%1-saved").arg(pass.name));

        const QString path = dir.filePath(QStringLiteral("%1.t3s").arg(pass.name));
        ASSERT_NO_FATAL_FAILURE(Tovo::Test::SaveStudyAs(window, path));
        ASSERT_NO_FATAL_FAILURE(Tovo::Test::CloseAndOpenStudy(window, path));
        ASSERT_EQ(window.CurrentView(), layout);
        ASSERT_TRUE(pass.front->isVisible());
        ASSERT_FALSE(pass.closed->isVisible());
        Tovo::Implants::Implant* implant = Scene().GetCurrentImplant();
        ASSERT_NE(implant, nullptr);
        const Point body = implant->GetBoundingBox().GetCenter().Transform(Scene().GetItemMatrix(implant));
        EXPECT_NEAR(MainSection().m_Center.x, body.x, 1e-3f);
        EXPECT_NEAR(MainSection().m_Center.y, body.y, 1e-3f);
        EXPECT_NEAR(MainSection().m_Center.z, body.z, 1e-3f);
        Tovo::Test::SettledOnScreen(&window).save(Shots() + QStringLiteral("%1-reopened.png").arg(pass.name));
        expectTheCutOnEverySlice(QStringLiteral("%1-reopened").arg(pass.name));
    }
}

// A tooth icon of the mandible's curve clicked on the axial slice turns the slices about the
// vertical so that the coronal one stands across the curve at the tooth: every slice keeps the
// head up, and every marker lies on the side its view's cube letters name.
TEST_F(MainWindowImplantFollowing, ATurnToAToothPositionKeepsTheHeadUpAndTheLettersWithTheMarkers)
{
    DICOMWidget* axial = layout->GetAxialView();
    // "Panoramic curve" on the axial slice's panel, the entry chosen in its dialog.
    const auto chooseCurve = [&](const QString& entry) {
        Tovo::Test::SettledOnScreen(axial);
        Tovo::Test::ModalAnswers modal({[entry](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            ASSERT_NE(input, nullptr);
            input->setTextValue(entry);
            input->accept();
        }});
        QTest::mouseClick(axial, Qt::LeftButton, Qt::NoModifier, axial->GetButtonRect(3).center());
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return modal.AllUsed(); }));
    };
    const std::vector<Tovo::Layers::ToothMark>& marks = Study().GetLayerContainer().GetParameters().m_Curves.m_vecToothMarks[1];
    for (const int tooth : {46, 36}) {
        SCOPED_TRACE("tooth " + std::to_string(tooth));
        chooseCurve(QStringLiteral("Mandible"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(axial->GetPanoramicCurveChoice(), 2);
        const auto mark = std::find_if(marks.begin(), marks.end(), [&](const auto& m) { return m.m_nKey == tooth; });
        ASSERT_NE(mark, marks.end());
        const std::size_t index = static_cast<std::size_t>(mark - marks.begin());
        ASSERT_EQ(axial->GetToothNumberBoxes().size(), marks.size());
        QTest::mouseClick(axial, Qt::LeftButton, Qt::NoModifier, axial->GetToothNumberBoxes()[index].center().toPoint());
        // Turned about the vertical alone.
        EXPECT_NEAR(MainSection().m_Angles.x, 0.0f, 1e-3f);
        EXPECT_NEAR(MainSection().m_Angles.y, 0.0f, 1e-3f);
        EXPECT_GT(std::fabs(MainSection().m_Angles.z), 1.0f) << "the slices did not turn to the tooth";
        Tovo::Test::SettledOnScreen(&window).save(Shots() + QStringLiteral("tooth-%1.png").arg(tooth));
        for (const auto& shown : ViewsOf(*layout)) {
            if (shown.view == axial)
                continue;
            const std::map<QString, QPointF> letters = LetterDirections(*shown.view);
            ASSERT_EQ(letters.count(QStringLiteral("H")), 1u) << shown.name;
            EXPECT_LT(letters.at(QStringLiteral("H")).y(), -0.99) << shown.name << ": the head is not up";
        }
        // The axial slice back on the turned section from the curve's own.
        chooseCurve(QStringLiteral("Off"));
        ASSERT_FALSE(HasFatalFailure());
        ExpectEveryMarkerOnItsLabelledSide(QStringLiteral("tooth-%1").arg(tooth), false);
    }
}

} // namespace
