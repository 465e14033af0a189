// The texts the views write over their pictures stand clear of each other, in the real window on
// the sample study: on every slice of the DICOM layout, in its grid and in the one-plus-three
// arrangement's small views, the ruler's values and unit stay off the title and the labels of the
// information panel ("Th: 0.00 mm" and the others); with the mandible's curve chosen, the numbers
// of the tooth icons and of the curve's slices on the axial slices of the DICOM and panoramic
// layouts stay off the panel's labels ("Panoramic curve: Mandible", "Sharpen: x 3"), the
// ruler's texts and each other, and the tooth icons' outlines leave the title and the panel's labels
// clear and a length's label stands over the icons; in the occlusion layout's front view the
// occlusion histogram with its distance labels stays off the view buttons along the bottom edge.
// Pictures stay in the build folder.
#include "MainWindow.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/PanoramicCurveChoice.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ViewFrame.h"

#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/OcclusionViewWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/studies/Study.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace OverlayTextsTest {

using Tovo::Components::DICOMWidget;
using Tovo::Components::GLWidget;

class MainWindowOverlayTexts : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override { SetUpWithSampleJaw(window); }

    static QString Shots() { return Tovo::Test::ScreenshotFolder("screenshots/overlay-texts") + '/'; }

    /// The DICOM layout shown, and the mandible's curve chosen on its axial slice as a user does;
    /// the caller checks the curve.
    void ChooseMandibleCurveOnTheDICOMLayout()
    {
        ClickToolButton(window, "DICOM view");
        dicom = qobject_cast<Tovo::Components::DICOMViewWidget*>(window.CurrentView());
        ASSERT_NE(dicom, nullptr);
        Tovo::Test::ChooseMandibleCurve(dicom->GetAxialView());
    }

    MainWindow window;
    Tovo::Components::DICOMViewWidget* dicom = nullptr;
};

TEST_F(MainWindowOverlayTexts, TheSlicesRulerStandsOffTheInformationPanel)
{
    ClickToolButton(window, "DICOM view");
    dicom = qobject_cast<Tovo::Components::DICOMViewWidget*>(window.CurrentView());
    ASSERT_NE(dicom, nullptr);
    DICOMWidget* views[] = {dicom->GetAxialView(), dicom->GetCoronalView(), dicom->GetSagittalView()};
    const char* names[] = {"axial", "coronal", "sagittal"};
    const auto expectApart = [&](const std::string& arrangement) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(arrangement + ", " + names[i]);
            DICOMWidget* view = views[i];
            Tovo::Test::SettledOnScreen(view).save(Shots() + QString::fromStdString(arrangement) + '-' + names[i] + ".png");
            const std::vector<QRect>& ruler = view->GetRulerTextBoxes();
            const std::vector<QRect>& panel = view->GetInformationTextBoxes();
            EXPECT_GE(ruler.size(), 2u) << "the ruler shows no values";
            EXPECT_GE(panel.size(), 5u) << "the panel shows no labels";
            for (const QRect& text : ruler)
                for (const QRect& label : panel)
                    EXPECT_FALSE(text.intersects(label))
                        << "the ruler's text at (" << text.x() << ", " << text.y() << ") covers the label at ("
                        << label.x() << ", " << label.y() << ") of a view " << view->width() << " wide";
        }
    };
    expectApart("grid");
    // The axial view's one-plus-three button: the other slices go into the narrow column.
    DICOMWidget* axial = dicom->GetAxialView();
    QTest::mouseClick(axial, Qt::LeftButton, {}, axial->GetButtonRect(9).center());
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return dicom->GetCoronalView()->width() < axial->width() / 2; }));
    expectApart("one-plus-three");
}

TEST_F(MainWindowOverlayTexts, TheToothNumbersStandOffTheInformationPanel)
{
    ChooseMandibleCurveOnTheDICOMLayout();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(dicom->GetAxialView()->GetViewState().curveMode);
    const auto expectApart = [](DICOMWidget* axial, const QString& shot) {
        SCOPED_TRACE(shot.toStdString());
        Tovo::Test::SettledOnScreen(axial).save(Shots() + shot);
        const std::vector<QRectF>& teeth = axial->GetToothNumberBoxes();
        const std::vector<QPolygonF>& slices = axial->GetSliceNumberBoxes();
        std::vector<QRect> above = axial->GetInformationTextBoxes();
        EXPECT_GE(above.size(), 5u) << "the panel shows no labels";
        EXPECT_GE(axial->GetRulerTextBoxes().size(), 2u) << "the ruler shows no values";
        above.insert(above.end(), axial->GetRulerTextBoxes().begin(), axial->GetRulerTextBoxes().end());
        EXPECT_EQ(teeth.size(), 16u) << "a tooth number is not written";
        for (std::size_t i = 0; i < teeth.size(); ++i)
            for (std::size_t j = i + 1; j < teeth.size(); ++j)
                EXPECT_FALSE(teeth[i].intersects(teeth[j]))
                    << "the tooth numbers at (" << teeth[i].x() << ", " << teeth[i].y() << ") and ("
                    << teeth[j].x() << ", " << teeth[j].y() << ") run into each other";
        EXPECT_GE(slices.size(), 4u) << "the curve's slice numbers are not written";
        for (const QRect& text : above) {
            for (const QRectF& tooth : teeth)
                EXPECT_FALSE(tooth.intersects(QRectF(text)))
                    << "the tooth number at (" << tooth.x() << ", " << tooth.y() << ") covers the text at ("
                    << text.x() << ", " << text.y() << ")";
            for (const QPolygonF& slice : slices)
                EXPECT_FALSE(slice.intersects(QPolygonF(QRectF(text))))
                    << "the slice number at (" << slice.boundingRect().x() << ", " << slice.boundingRect().y()
                    << ") covers the text at (" << text.x() << ", " << text.y() << ")";
        }
    };
    expectApart(dicom->GetAxialView(), QStringLiteral("dicom-axial-curve.png"));
    ClickToolButton(window, "Panoramic view");
    auto* panoramic = qobject_cast<Tovo::Components::PanoramicViewWidget*>(window.CurrentView());
    ASSERT_NE(panoramic, nullptr);
    expectApart(panoramic->GetAxialView(), QStringLiteral("panoramic-axial-curve.png"));
}

TEST_F(MainWindowOverlayTexts, TheToothIconsLeaveTheInformationPanelClear)
{
    ChooseMandibleCurveOnTheDICOMLayout();
    if (HasFatalFailure())
        return;
    DICOMWidget* axial = dicom->GetAxialView();
    ASSERT_TRUE(axial->GetViewState().curveMode);
    const QImage shown = Tovo::Test::SettledOnScreen(axial);
    shown.save(Shots() + "dicom-axial-icons.png");
    // The outline of a tooth icon without an implant, as the slice draws it, in the title's box and
    // the panel's labels ("Panoramic curve: Mandible", "Tooth icons: On").
    const QRgb icon = qRgb(200, 0, 0);
    const std::vector<QRect>& panel = axial->GetInformationTextBoxes();
    ASSERT_GE(panel.size(), 6u) << "the title or a label of the panel is not written";
    int outlines = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) == icon)
                ++outlines;
    ASSERT_GT(outlines, 0) << "no tooth icon is drawn";
    for (const QRect& text : panel) {
        int covered = 0;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x)
                if (shown.rect().contains(x, y) && shown.pixel(x, y) == icon)
                    ++covered;
        EXPECT_EQ(covered, 0) << "a tooth icon runs through the text at (" << text.x() << ", " << text.y() << ", "
                              << text.width() << " x " << text.height() << ")";
    }
}

TEST_F(MainWindowOverlayTexts, AMeasurementsLengthStandsOverTheToothIcons)
{
    ChooseMandibleCurveOnTheDICOMLayout();
    if (HasFatalFailure())
        return;
    DICOMWidget* axial = dicom->GetAxialView();
    const QImage before = Tovo::Test::SettledOnScreen(axial);
    const std::vector<QRectF>& teeth = axial->GetToothNumberBoxes();
    ASSERT_FALSE(teeth.empty()) << "no tooth number is written";
    // A length across the slice with its label on the first written tooth number, inside its icon.
    Tovo::Components::SliceContext frame;
    axial->GetSliceFrame(frame);
    frame.halfWidth = axial->width() / 2;
    frame.halfHeight = axial->height() / 2;
    const QPointF at = teeth.front().center();
    const auto onSlice = [&](double dx) {
        return frame.FromScreen(Tovo::Math::Point(static_cast<float>(at.x() + dx), static_cast<float>(at.y()), 0.0f),
                                axial->GetViewState().zoom, axial->GetViewState().pan);
    };
    Tovo::Geometry::Geometry* scene = window.GetStudy()->GetActiveGeometry();
    scene->SetMeasurementsTabActive(true, false);
    auto* length = new Tovo::Measurements::PointToPointMeasurement(scene, L"across the icon", 0);
    length->AppendPoint(Tovo::Math::GeometryObjectPoint(onSlice(-40.0), -1));
    length->AppendPoint(Tovo::Math::GeometryObjectPoint(onSlice(40.0), -1));
    length->SetLabelPosition(onSlice(0.0), false);
    scene->GetMeasurements().push_back(length);
    scene->GetParameters().currentMeasurementIndex = static_cast<int>(scene->GetMeasurements().size()) - 1;
    window.ViewsChanged();
    const QImage shown = Tovo::Test::OnScreenAfterChange(axial, before);
    shown.save(Shots() + "dicom-axial-length-on-icon.png");
    const QRect label = length->GetLabelRect().toAlignedRect().adjusted(2, 2, -2, -2);
    ASSERT_TRUE(label.contains(at.toPoint())) << "the label is not on the tooth number";
    // Inside its red frame the label shows its black text on white only.
    int foreign = 0;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            if (std::abs(c.red() - c.green()) > 40 || std::abs(c.green() - c.blue()) > 40)
                ++foreign;
        }
    EXPECT_EQ(foreign, 0) << "a tooth icon or its number is drawn over the length's label at (" << label.x() << ", "
                          << label.y() << ", " << label.width() << " x " << label.height() << ")";
}

TEST_F(MainWindowOverlayTexts, TheOcclusionHistogramStandsOffTheViewButtons)
{
    ClickToolButton(window, "Occlusion view");
    auto* occlusion = qobject_cast<Tovo::Components::OcclusionViewWidget*>(window.CurrentView());
    ASSERT_NE(occlusion, nullptr);
    GLWidget* front = occlusion->GetView(0);
    ASSERT_NE(front, nullptr);
    Tovo::Geometry::Geometry* scene = window.GetStudy()->GetActiveGeometry();
    ASSERT_TRUE(scene->IsOcclusionMapShown()) << "the layout comes with the occlusion map";
    ASSERT_GT(front->width(), 400);
    ASSERT_GT(front->height(), 400);
    const QImage withHistogram = Tovo::Test::SettledOnScreen(front);
    withHistogram.save(Shots() + "occlusion-front.png");
    // The buttons' places as the view laid them out, with the margin their glyphs draw beyond.
    QRect buttons;
    for (int i = GLWidget::LetterButton0; i < GLWidget::IconButton0 + 6; ++i)
        buttons |= front->GetHotSpot(i);
    ASSERT_FALSE(buttons.isEmpty());
    buttons.adjust(-4, -4, 4, 4);

    // Without the map (and its histogram) the buttons' places show the same pixels.
    scene->CalculateOcclusionMap(false, nullptr);
    window.SceneChanged();
    const QImage without = Tovo::Test::OnScreenAfterChange(front, withHistogram);
    without.save(Shots() + "occlusion-front-without-map.png");
    int differing = 0;
    for (int y = buttons.top(); y <= buttons.bottom(); ++y)
        for (int x = buttons.left(); x <= buttons.right(); ++x)
            if (withHistogram.rect().contains(x, y) && withHistogram.pixel(x, y) != without.pixel(x, y))
                ++differing;
    EXPECT_EQ(differing, 0) << "the histogram is drawn over the view buttons (" << buttons.x() << ", " << buttons.y()
                            << ", " << buttons.width() << " x " << buttons.height() << ")";
}

} // namespace OverlayTextsTest
