// The panoramic curve as a user gets to it on the sample study: the mandible's default curve
// chosen on the DICOM layout's axial slice, then the panoramic layout from the tool bar. What the
// views show is read from the screen; the panoramic image is compared with numpy's reformat of
// the series along the curve (tests/layers/panoramic_reference.py). Pictures go to
// "screenshots/panoramic-curve" in the build folder.
#include "MainWindow.h"
#include "tests/components/LibraryModelChoice.h"
#include "tests/components/ModalAnswers.h"
#include "tests/support/PythonReference.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tests/zym/ViewFrame.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/PanoramicWidget.h"
#include "tovo/components/tabwidgets/ImplantsTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QFileInfo>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QRegion>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace MainWindowPanoramicCurveCases {

using Tovo::Components::DICOMWidget;
using Tovo::Math::Point;
using Tovo::Test::MenuEntry;
using Tovo::Test::SettledOnScreen;

QString Shots()
{
    return Tovo::Test::ScreenshotFolder("screenshots/panoramic-curve") + '/';
}

/// Answers the next item dialog with the entry of this text.
std::function<void(QWidget*)> Choose(const QString& entry)
{
    return [entry](QWidget* window) {
        auto* dialog = qobject_cast<QInputDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->comboBoxItems().contains(entry)) << entry.toStdString();
        dialog->setTextValue(entry);
        dialog->accept();
    };
}

/// How many pixels of the picture's edges (where the cross lines run out, and the outlines of the
/// jaw never reach) have the red or the yellow of the coronal slice's cross lines.
int CrossLinePixels(const QImage& shown)
{
    const int edge = 12;
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            if (x >= edge && y >= edge && x < shown.width() - edge && y < shown.height() - edge)
                continue;
            const QRgb c = shown.pixel(x, y);
            const bool red = qRed(c) > 230 && qGreen(c) < 100 && qBlue(c) < 100;
            const bool yellow = qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) < 100;
            count += red || yellow ? 1 : 0;
        }
    return count;
}

/// Whether the pixel is the yellow of the current cross-section's outline in a 3D view.
bool SectionYellow(QRgb c)
{
    return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) < 40;
}

/// Where the picture shows the yellow of the section's outline and the other picture does not
/// (the corners of the clip box have that yellow too, in both).
QRect SectionOutlineOnScreen(const QImage& shown, const QImage& other)
{
    QRect found;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (SectionYellow(shown.pixel(x, y)) && !SectionYellow(other.pixel(x, y)))
                found |= QRect(x, y, 1, 1);
    return found;
}

/// Whether the pixel is the green of the curve's control points.
bool ControlPointGreen(QRgb pixel)
{
    return qRed(pixel) < 60 && qGreen(pixel) > 160 && qBlue(pixel) < 60;
}

class MainWindowPanoramicCurve : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        SetUpWithSampleJaw(window);
        if (HasFatalFailure())
            return;
        dicom = window.GetLayout<Tovo::Components::DICOMViewWidget>();
        panoramic = window.GetLayout<Tovo::Components::PanoramicViewWidget>();
        ASSERT_NE(panoramic, nullptr);
        ASSERT_EQ(window.CurrentView(), dicom);
        history()->ClearHistory();
    }

    static Tovo::History::HistoryManager* history() { return Tovo::History::HistoryManager::GetInstance(); }
    const Tovo::Layers::LayerContainerParameters& Parameters() const
    {
        return window.GetStudy()->GetLayerContainer().GetParameters();
    }

    /// A click on a line of a view's information panel, with the dialog it opens answered.
    static void ClickPanelLine(QWidget* view, const QRect& line, const QString& entry)
    {
        ASSERT_FALSE(line.isEmpty());
        Tovo::Test::ModalAnswers modal({Choose(entry)});
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, line.center());
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return modal.AllUsed(); }));
    }

    /// "Panoramic curve" on the axial slice of the DICOM layout, "Mandible" in its dialog.
    void ChooseTheMandibleCurve()
    {
        DICOMWidget* axial = dicom->GetAxialView();
        SettledOnScreen(axial);
        ClickPanelLine(axial, axial->GetButtonRect(3), QStringLiteral("Mandible"));
        ASSERT_EQ(axial->GetPanoramicCurveChoice(), 2);
        ASSERT_EQ(Parameters().m_Curves.m_vecPoints[1].size(), 5u) << "the mandible's default arch";
    }

    /// Edit > Undo from the menu bar.
    void UndoFromTheEditMenu()
    {
        QAction* undo = MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"));
        ASSERT_NE(undo, nullptr);
        ASSERT_TRUE(undo->isEnabled());
        undo->trigger();
    }

    /// How many of the active curve's control points the screen shows as the green dots of the
    /// curve, on the axial slice as shown.
    int ControlPointsOnScreen(DICOMWidget* axial, const QImage& shown) const
    {
        Tovo::Components::SliceContext frame;
        axial->GetSliceFrame(frame);
        int seen = 0;
        for (const Point& control : Parameters().m_Curves.GetActivePoints()) {
            const Point at = axial->SceneToScreenPoint(control, frame);
            seen += ControlPointGreen(shown.pixel(qRound(at.x), qRound(at.y))) ? 1 : 0;
        }
        return seen;
    }

    /// numpy's panoramic image of the series along the mandible's curve, for the view's size,
    /// zoom and pan; grey values row by row, -1 where nothing is drawn.
    QJsonArray ReferencePanoramic(const Tovo::Components::PanoramicWidget* view) const
    {
        const Tovo::Layers::LayerContainerParameters& p = Parameters();
        QJsonArray points;
        // The reference takes patient millimetres (x to the patient's left, z to the head): the
        // volume's x negated.
        for (const Point& c : p.m_Curves.m_vecPoints[1])
            points.append(QJsonArray{-c.x, c.y, c.z});
        const Tovo::Components::PanoramicViewState& state = view->GetViewState();
        const QJsonObject request{{"folder", sample->filePath("ct")},
                                  {"kind", "image"},
                                  {"points", points},
                                  {"step", p.m_fSliceStep},
                                  {"thickness", p.m_fPanoramicThickness},
                                  {"scale", state.zoom},
                                  {"size", QJsonArray{view->width(), view->height()}},
                                  {"offsets", QJsonArray{state.pan.x, state.pan.y}},
                                  {"window", QJsonArray{p.m_nImageRangeLow, p.m_nImageRangeHigh}}};
        const QJsonArray answers = Tovo::Test::RunPythonReference(
            Tovo::Test::SourceDir() + "/tests/layers/panoramic_reference.py", QJsonArray{request});
        return answers.isEmpty() ? QJsonArray() : answers[0].toObject()["grey"].toArray();
    }

    MainWindow window;
    Tovo::Components::DICOMViewWidget* dicom = nullptr;
    Tovo::Components::PanoramicViewWidget* panoramic = nullptr;
};

// The curve chosen in the DICOM layout is the curve of the panoramic layout: its axial slice
// shows it, and its panoramic image is the series unrolled along it. Undone, it leaves both.
TEST_F(MainWindowPanoramicCurve, TheCurveChosenInTheDicomLayoutIsShownAndUnrolledInThePanoramicLayout)
{
    ChooseTheMandibleCurve();
    ASSERT_FALSE(HasFatalFailure());
    DICOMWidget* dicomAxial = dicom->GetAxialView();
    SettledOnScreen(dicomAxial).save(Shots() + "dicom-axial.png");

    ClickToolButton(window, "Panoramic view");
    ASSERT_EQ(window.CurrentView(), panoramic);
    DICOMWidget* axial = panoramic->GetAxialView();
    Tovo::Components::PanoramicWidget* image = panoramic->GetPanoramicView();
    // The reference does not sharpen: "Sharpen" of the panoramic image's panel set to "Off".
    ClickPanelLine(image, image->GetPanelRect(3), QStringLiteral("Off"));
    ASSERT_EQ(image->GetViewState().sharpenFactor, 0);
    SettledOnScreen(panoramic).save(Shots() + "panoramic-layout.png");

    EXPECT_EQ(axial->GetPanoramicCurveChoice(), 2) << "the axial slice says \"Panoramic curve: Off\"";
    const QImage axialShown = SettledOnScreen(axial);
    axialShown.save(Shots() + "panoramic-axial.png");
    EXPECT_EQ(ControlPointsOnScreen(axial, axialShown), 5) << "the axial slice does not show the curve";

    const QImage shown = SettledOnScreen(image);
    shown.save(Shots() + "panoramic-image.png");
    const QJsonArray grey = ReferencePanoramic(image);
    ASSERT_EQ(grey.size(), shown.width() * shown.height());
    QImage reference(shown.size(), QImage::Format_RGB32);
    int compared = 0, agreeing = 0;
    for (int i = 0; i < grey.size(); ++i) {
        const int x = i % shown.width(), y = i / shown.width();
        const int expected = grey[i].toInt();
        reference.setPixel(x, y, expected < 0 ? qRgb(255, 0, 0) : qRgb(expected, expected, expected));
        if (expected < 0)
            continue;
        ++compared;
        // The markers of the current cross-section and of the curve's level cross the picture.
        agreeing += std::abs(qRed(shown.pixel(x, y)) - expected) <= 2 ? 1 : 0;
    }
    reference.save(Shots() + "panoramic-reference.png");
    EXPECT_GT(compared, shown.width() * shown.height() / 5) << "the picture along the curve is nearly empty";
    EXPECT_GT(agreeing, compared * 97 / 100) << "the screen is not the series unrolled along the curve";

    // Undone back to the DICOM layout (the sharpen factor and the layout's fit on the way), then
    // the curve undone: the panoramic layout shows none.
    for (int step = 0; step < 4 && window.CurrentView() != dicom; ++step)
        UndoFromTheEditMenu();
    ASSERT_EQ(window.CurrentView(), dicom);
    UndoFromTheEditMenu();
    EXPECT_EQ(dicomAxial->GetPanoramicCurveChoice(), 0);
    ClickToolButton(window, "Panoramic view");
    ASSERT_EQ(window.CurrentView(), panoramic);
    const QImage undone = SettledOnScreen(axial);
    undone.save(Shots() + "panoramic-axial-undone.png");
    EXPECT_EQ(axial->GetPanoramicCurveChoice(), 0);
    EXPECT_TRUE(Parameters().m_Curves.m_vecPoints[1].empty());
    EXPECT_TRUE(axial->GetCurvePointMarks().empty());
}

// The numbers of the slices along the curve stand clear of the tooth icons' numbers, in both
// layouts' axial slices.
TEST_F(MainWindowPanoramicCurve, TheCurvesSliceNumbersDoNotCoverTheToothNumbers)
{
    ChooseTheMandibleCurve();
    ASSERT_FALSE(HasFatalFailure());
    const auto expectApart = [](DICOMWidget* axial, const QString& shot) {
        SettledOnScreen(axial).save(Shots() + shot);
        const std::vector<QPolygonF>& slices = axial->GetSliceNumberBoxes();
        const std::vector<QRectF>& teeth = axial->GetToothNumberBoxes();
        // The slice numbers 1, 20, 40, ... of a curve over 100 mm long; the sixteen teeth.
        EXPECT_GE(slices.size(), 5u) << shot.toStdString();
        EXPECT_EQ(teeth.size(), 16u) << shot.toStdString();
        for (const QPolygonF& slice : slices)
            for (const QRectF& tooth : teeth)
                EXPECT_FALSE(slice.intersects(QPolygonF(tooth)))
                    << shot.toStdString() << ": the slice number at (" << slice.boundingRect().x() << ", "
                    << slice.boundingRect().y() << ") covers the tooth number at (" << tooth.x() << ", " << tooth.y()
                    << ")";
    };
    expectApart(dicom->GetAxialView(), QStringLiteral("dicom-axial-labels.png"));
    ClickToolButton(window, "Panoramic view");
    ASSERT_EQ(window.CurrentView(), panoramic);
    expectApart(panoramic->GetAxialView(), QStringLiteral("panoramic-axial-labels.png"));
}

// A study saved with the mandible's curve opens with that curve edited on the DICOM layout's axial
// slice, the coronal and sagittal slices with their ruler and cross lines, and the 3D view
// looking down onto the lower jaw with the outline instead of the volume; none of it is an undo
// step.
TEST_F(MainWindowPanoramicCurve, AStudyWithACurveOpensEditingItWithTheViewOntoItsJaw)
{
    ChooseTheMandibleCurve();
    ASSERT_FALSE(HasFatalFailure());
    DICOMWidget* coronal = dicom->GetCoronalView();
    const QImage coronalBefore = SettledOnScreen(coronal);
    coronalBefore.save(Shots() + "coronal-before-reopening.png");
    ASSERT_GT(CrossLinePixels(coronalBefore), 20) << "the coronal slice shows no cross lines to begin with";

    QTemporaryDir dir;
    const QString saved = dir.filePath("curve.t3s");
    {
        Tovo::Test::BoxAnswerer boxes;
        window.GetAction("Save study as")->trigger();
        Tovo::Test::Choose(window, saved);
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return QFileInfo::exists(saved); }));
    }
    {
        Tovo::Test::BoxAnswerer boxes;
        window.OpenStudyAtStartup(saved.toStdWString());
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    ASSERT_EQ(window.GetStudy()->GetStudyPath(), saved.toStdWString());
    ASSERT_EQ(window.CurrentView(), dicom);
    ASSERT_EQ(Parameters().m_Curves.m_vecPoints[1].size(), 5u);
    EXPECT_TRUE(Parameters().m_Curves.m_vecPoints[0].empty());

    DICOMWidget* axial = dicom->GetAxialView();
    EXPECT_EQ(axial->GetPanoramicCurveChoice(), 2);
    EXPECT_TRUE(dicom->IsPanoramicCurveEdited());
    const QImage axialShown = SettledOnScreen(axial);
    axialShown.save(Shots() + "reopened-axial.png");
    EXPECT_EQ(ControlPointsOnScreen(axial, axialShown), 5) << "the axial slice does not edit the curve";

    const QImage coronalShown = SettledOnScreen(coronal);
    coronalShown.save(Shots() + "reopened-coronal.png");
    EXPECT_GT(CrossLinePixels(coronalShown), 20) << "the coronal slice draws no cross lines";
    EXPECT_TRUE(dicom->GetSagittalView()->AreButtonsShown());

    Tovo::Components::GLWidget* view = dicom->GetGLView();
    EXPECT_FALSE(dicom->IsVolumeShown(view));
    EXPECT_TRUE(dicom->IsOutlineShown(view));
    EXPECT_FALSE(window.GetAction("Undo")->isEnabled()) << "showing the study made an undo step";

    // The 3D view looks down onto the jaw as "Top view" does, not from the front (the view
    // focused by a middle click, a pan without a drag, for the window's view actions).
    const QImage opened = SettledOnScreen(view);
    opened.save(Shots() + "reopened-3d.png");
    const Tovo::Math::Matrix openedRotation = view->GetCameraState().rotation;
    QTest::mouseClick(view, Qt::MiddleButton, {}, view->rect().center());
    ASSERT_EQ(dicom->GetFocusedGLWidget(), view);
    const auto sameRotation = [&](const Tovo::Math::Matrix& other) {
        for (int k = 0; k < 16; ++k)
            if (std::abs(openedRotation.m[k] - other.m[k]) > 1e-4)
                return false;
        return true;
    };
    window.GetAction("Front view")->trigger();
    const QImage front = Tovo::Test::OnScreenAfterChange(view, opened);
    front.save(Shots() + "reopened-3d-front.png");
    EXPECT_GT(Tovo::Test::DifferingShare(front, opened), 0.05) << "the view opened onto the front";
    EXPECT_FALSE(sameRotation(view->GetCameraState().rotation));
    window.GetAction("Top view")->trigger();
    SettledOnScreen(view).save(Shots() + "reopened-3d-top.png");
    EXPECT_TRUE(sameRotation(view->GetCameraState().rotation)) << "the view did not open onto the lower jaw";
}

/// How many pixels of the picture have the red of a tooth icon without an implant or the yellow
/// of its number.
int ToothIconPixels(const QImage& shown)
{
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb c = shown.pixel(x, y);
            const bool ring = std::abs(qRed(c) - 200) < 24 && qGreen(c) < 40 && qBlue(c) < 40;
            const bool number = qRed(c) > 235 && std::abs(qGreen(c) - 220) < 24 && qBlue(c) < 40;
            count += ring || number ? 1 : 0;
        }
    return count;
}

/// The nearly white pixels of the picture within the rectangle (the text of a panel line).
QRegion WhiteIn(const QImage& shown, const QRect& rect)
{
    QRegion white;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb c = shown.rect().contains(x, y) ? shown.pixel(x, y) : 0;
            if (qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200)
                white += QRect(x, y, 1, 1);
        }
    return white;
}

/// The number of pixels of the region.
int Area(const QRegion& region)
{
    int area = 0;
    for (const QRect& rect : region)
        area += rect.width() * rect.height();
    return area;
}

// A study saved with the mandible's curve and an implant on no tooth (one added from the Implants
// tab, the current implant) opens with that curve edited again: the axial slice's panel line
// reads as it did ("Panoramic curve: Mandible") and its tooth icons are drawn; the curve has the
// points, directions and tooth marks it was saved with.
TEST_F(MainWindowPanoramicCurve, AStudyWithACurveAndAnImplantOnNoToothOpensWithTheCurveAndItsToothIcons)
{
    ChooseTheMandibleCurve();
    ASSERT_FALSE(HasFatalFailure());
    auto* tab = MainWindow::OpenedTab(window.findChild<Tovo::Components::ImplantsTabWidget*>());
    ASSERT_NE(tab, nullptr);
    QAction* add = tab->findChild<QAction*>(QStringLiteral("addImplant"));
    ASSERT_NE(add, nullptr);
    {
        Tovo::Test::ModalAnswers modal({Tovo::Test::UseModel(QStringLiteral("4.2 x 10"))});
        add->trigger();
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return modal.AllUsed(); }, 10000));
    }
    ASSERT_NE(window.GetStudy()->GetActiveGeometry()->GetCurrentImplant(), nullptr);
    ASSERT_LT(window.GetStudy()->GetActiveGeometry()->GetCurrentImplant()->GetImplantParameters().toothNumber, 0);
    const Tovo::Layers::PanoramicCurves set = Parameters().m_Curves;
    ASSERT_EQ(set.m_vecToothMarks[1].size(), 16u);
    DICOMWidget* axial = dicom->GetAxialView();
    ASSERT_EQ(axial->GetPanoramicCurveChoice(), 2);
    const QImage before = SettledOnScreen(axial);
    before.save(Shots() + "curve-and-implant-before-saving.png");
    const QRect panelLine = axial->GetButtonRect(3);
    const QRegion textBefore = WhiteIn(before, panelLine);
    ASSERT_GT(Area(textBefore), 40) << "no panel line text to compare";
    ASSERT_GT(ToothIconPixels(before), 100) << "the tooth icons are not drawn to begin with";

    const QString saved = scratch.filePath(QStringLiteral("curve-and-implant.t3s"));
    ASSERT_NO_FATAL_FAILURE(Tovo::Test::SaveStudyAs(window, saved));
    ASSERT_NO_FATAL_FAILURE(Tovo::Test::CloseAndOpenStudy(window, saved));
    ASSERT_EQ(window.CurrentView(), dicom);
    EXPECT_EQ(axial->GetPanoramicCurveChoice(), 2) << "the axial slice says \"Panoramic curve: Off\"";
    const QImage reopened = SettledOnScreen(axial);
    reopened.save(Shots() + "curve-and-implant-reopened.png");
    EXPECT_EQ(axial->GetButtonRect(3), panelLine);
    EXPECT_LT(Area(WhiteIn(reopened, panelLine).xored(textBefore)), Area(textBefore) / 20)
        << "the panel line reads otherwise than before";
    EXPECT_GT(ToothIconPixels(reopened), 100) << "the tooth icons are not drawn";
    EXPECT_EQ(axial->GetToothNumberBoxes().size(), 16u);

    // The curve as it was set: its points, the directions of the view it was placed in and the
    // jaw's, and its tooth marks.
    const Tovo::Layers::PanoramicCurves& loaded = Parameters().m_Curves;
    const auto same = [](const Point& a, const Point& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    ASSERT_EQ(loaded.m_vecPoints[1].size(), set.m_vecPoints[1].size());
    for (std::size_t i = 0; i < set.m_vecPoints[1].size(); ++i)
        EXPECT_TRUE(same(loaded.m_vecPoints[1][i], set.m_vecPoints[1][i])) << "point " << i;
    EXPECT_TRUE(same(loaded.m_StartAxisU[1], set.m_StartAxisU[1]));
    EXPECT_TRUE(same(loaded.m_StartAxisV[1], set.m_StartAxisV[1]));
    EXPECT_TRUE(same(loaded.m_AxisU[1], set.m_AxisU[1]));
    EXPECT_TRUE(same(loaded.m_AxisV[1], set.m_AxisV[1]));
    ASSERT_EQ(loaded.m_vecToothMarks[1].size(), set.m_vecToothMarks[1].size());
    for (std::size_t k = 0; k < set.m_vecToothMarks[1].size(); ++k) {
        const Tovo::Layers::ToothMark& a = loaded.m_vecToothMarks[1][k];
        const Tovo::Layers::ToothMark& b = set.m_vecToothMarks[1][k];
        EXPECT_TRUE(same(a.m_Point, b.m_Point) && same(a.m_Normal, b.m_Normal)) << "mark " << k;
        EXPECT_EQ(a.m_nKey, b.m_nKey);
        EXPECT_EQ(a.m_fHalfWidth, b.m_fHalfWidth);
        EXPECT_EQ(a.m_fPosition, b.m_fPosition);
    }
}

// The panoramic layout's 3D view outlines the current cross-section of the curve, and the outline
// goes along with the section when the slices bar moves it on.
TEST_F(MainWindowPanoramicCurve, ThePanoramicLayouts3DViewOutlinesTheCurrentCrossSection)
{
    ChooseTheMandibleCurve();
    ASSERT_FALSE(HasFatalFailure());
    ClickToolButton(window, "Panoramic view");
    ASSERT_EQ(window.CurrentView(), panoramic);
    Tovo::Components::GLWidget* view = panoramic->GetGLView();
    QScrollBar* slices = panoramic->GetSlicesScrollBar();
    ASSERT_TRUE(slices->isEnabled());
    ASSERT_GT(slices->maximum(), 40) << "the curve has too few cross-sections";
    // The first section, at the curve's end behind the teeth, stands across the jaw: the front
    // view sees its face. The bar's page steps move it on to the middle of the curve, where it
    // stands along the jaw, seen edge-on from the front in the middle of the view.
    QTest::keyClick(slices, Qt::Key_Home);
    ASSERT_EQ(Parameters().m_nCurrentSlice, 0);
    const QImage first = SettledOnScreen(view);
    first.save(Shots() + "section-3d-first.png");

    while (slices->value() < slices->maximum() / 2)
        QTest::keyClick(slices, Qt::Key_PageDown);
    ASSERT_EQ(Parameters().m_nCurrentSlice, slices->value());
    Tovo::Test::OnScreenAfterChange(view, first);
    const QImage moved = SettledOnScreen(view);
    moved.save(Shots() + "section-3d-moved.png");
    const QRect firstOutline = SectionOutlineOnScreen(first, moved);
    const QRect movedOutline = SectionOutlineOnScreen(moved, first);
    ASSERT_GT(firstOutline.height(), 20) << "the 3D view draws no cross-section";
    ASSERT_GT(movedOutline.height(), 20) << "the moved cross-section is not drawn";
    EXPECT_LT(movedOutline.width(), firstOutline.width() / 2) << "the outline is not the section of the middle";
    EXPECT_GT(std::abs(movedOutline.center().x() - firstOutline.center().x()), 20)
        << "the outline stayed where the first section was";

    // Showing a scene the study does not have, the view still outlines the cross-section.
    view->SetSceneIndex(5);
    view->update();
    Tovo::Test::OnScreenAfterChange(view, moved);
    const QImage withoutScene = SettledOnScreen(view);
    withoutScene.save(Shots() + "section-3d-without-scene.png");
    view->SetSceneIndex(-1);
    EXPECT_GT(SectionOutlineOnScreen(withoutScene, first).height(), 20) << "no scene, no outline";
}

} // namespace MainWindowPanoramicCurveCases
