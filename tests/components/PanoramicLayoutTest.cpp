// The panoramic layout on the sample jaw CT (scripts/make-sample-data.sh): a curve clicked on the
// axial slice with the pick tool gives a panoramic image and a page of cross-sections whose
// pixels equal numpy's resampling of the series along that curve (tests/layers/
// panoramic_reference.py) within one grey level; the scroll bar, Ctrl + wheel and the grid
// layouts do what they name in one undo step each. Pictures go to "screenshots/panoramic" in the
// build folder.
#include "tests/layers/VolumePhantom.h"
#include "tests/support/PythonReference.h"
#include "tests/support/TestSupport.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/PanoramicSlicesWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/PanoramicWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerDICOMLoader.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/SliceProjection.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

using Tovo::Components::PanoramicViewWidget;
using Tovo::Math::Point;

// Points on the lower dental arch of the sample jaw, patient millimetres (x to the patient's
// left, y to the back), from the patient's right to the left.
const double kArch[5][2] = {{-28, 29.7}, {-16, -9.8}, {0, -21}, {16, -9.8}, {28, 29.7}};

QString Shots()
{
    const QString dir = QStringLiteral(VELISTRA_BINARY_DIR "/screenshots/panoramic");
    QDir().mkpath(dir);
    return dir;
}

/// The view's cached picture against the reference's grey values (-1: not compared); returns
/// the number of pixels compared.
int Compare(const QImage& picture, const QJsonArray& grey)
{
    const int w = picture.width(), h = picture.height();
    EXPECT_EQ(grey.size(), w * h);
    int compared = 0, worst = 0, worstAt = 0;
    for (int i = 0; i < w * h && i < grey.size(); ++i) {
        const int expected = grey[i].toInt();
        if (expected < 0)
            continue;
        const int actual = qRed(picture.pixel(i % w, i / w));
        ++compared;
        if (std::abs(actual - expected) > worst) {
            worst = std::abs(actual - expected);
            worstAt = i;
        }
    }
    EXPECT_LE(worst, 1) << "pixel (" << worstAt % w << ", " << worstAt / w << ")";
    return compared;
}

class PanoramicLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_EQ(Tovo::Test::RunProgram(Tovo::Test::SourceDir() + "/scripts/make-sample-data.sh", {folder->path()}),
                  0);
    }
    static void TearDownTestSuite() { folder.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(folder && QDir(folder->filePath("ct")).exists());
        Tovo::Layers::LayerContainerDICOMLoader loader;
        loader.SetFolder(folder->filePath("ct/s000.dcm").toStdWString(), nullptr);
        ASSERT_TRUE(loader.Execute(&study.GetLayerContainer()));
        ASSERT_NE(study.GetActiveGeometry(), nullptr);
        Tovo::Layers::LayerContainerParameters& p = volume().GetParameters();
        p.m_nImageRangeLow = 32768 - 500;
        p.m_nImageRangeHigh = 32768 + 2500;
        // The reference does not sharpen.
        Tovo::Components::PanoramicViewState panoramicState = layout.GetPanoramicView()->GetViewState();
        panoramicState.sharpenFactor = 0;
        layout.GetPanoramicView()->SetViewState(panoramicState);
        Tovo::Components::PanoramicSlicesViewState slicesState = layout.GetSlicesView()->GetViewState();
        slicesState.sharpenFactor = 0;
        layout.GetSlicesView()->SetViewState(slicesState);
        layout.resize(1200, 800);
        layout.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout));
        layout.SetStudy(&study);
        history()->ClearHistory();
    }

    void TearDown() override
    {
        layout.SetStudy(nullptr);
        history()->ClearHistory();
    }

    static Tovo::History::HistoryManager* history() { return Tovo::History::HistoryManager::GetInstance(); }
    Tovo::Layers::LayerContainer& volume() { return study.GetLayerContainer(); }

    /// The mandible's curve clicked point by point on the axial slice with the pick tool.
    void DrawCurve()
    {
        Tovo::Components::DICOMWidget* axial = layout.GetAxialView();
        layout.StartPanoramicCurve(1);
        ASSERT_TRUE(layout.IsPanoramicCurveEdited());
        // The default arch of a new curve makes way for the clicked points ("Remove all points").
        axial->RemoveAllPanoramicPointActionTriggered();
        ASSERT_TRUE(volume().GetParameters().m_Curves.m_vecPoints[1].empty());
        layout.SetFocusedImageWidget(axial);
        axial->SetOperationMode(6, true);
        for (const auto& a : kArch) {
            Tovo::Components::SliceContext frame;
            axial->GetSliceFrame(frame);
            // Volume millimetres: x to the patient's right.
            const Point at = axial->SceneToScreenPoint(Point(static_cast<float>(-a[0]), static_cast<float>(a[1]), 0.0f), frame);
            QTest::mouseClick(axial, Qt::LeftButton, Qt::NoModifier, QPoint(qRound(at.x), qRound(at.y)));
        }
        const std::vector<Point>& points = volume().GetParameters().m_Curves.m_vecPoints[1];
        ASSERT_EQ(points.size(), 5u);
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Where they were clicked, within a pixel (the curve keeps x negated).
            EXPECT_NEAR(points[i].x, kArch[i][0], 0.5f) << i;
            EXPECT_NEAR(points[i].y, kArch[i][1], 0.5f) << i;
        }
        layout.StopPanoramicCurve();
        EXPECT_FALSE(layout.IsPanoramicCurveEdited());
        layout.UpdateSlices();
    }

    /// The reference request for what the views show now: the curve's points as the volume
    /// keeps them (x and z negated), in the patient's millimetres.
    QJsonObject Request(const char* kind, float thickness, float zoom, const Point& pan, const QSize& size)
    {
        const Tovo::Layers::LayerContainerParameters& p = volume().GetParameters();
        QJsonArray points;
        for (const Point& c : p.m_Curves.m_vecPoints[1])
            points.append(QJsonArray{c.x, c.y, -c.z});
        return QJsonObject{{"folder", folder->filePath("ct")},
                           {"kind", kind},
                           {"points", points},
                           {"step", p.m_fSliceStep},
                           {"thickness", thickness},
                           {"scale", zoom},
                           {"size", QJsonArray{size.width(), size.height()}},
                           {"offsets", QJsonArray{pan.x, pan.y}},
                           {"window", QJsonArray{p.m_nImageRangeLow, p.m_nImageRangeHigh}},
                           {"columns", p.m_nSlicesColumns},
                           {"rows", p.m_nSlicesRows},
                           {"current", p.m_nCurrentSlice},
                           {"depth", p.GetSection(true).m_Center.z}};
    }

    static std::unique_ptr<QTemporaryDir> folder;
    Tovo::Studies::Study study{true};
    PanoramicViewWidget layout;
};

std::unique_ptr<QTemporaryDir> PanoramicLayout::folder;

// The curve clicked on the axial slice gives the panoramic image and the cross-sections of
// numpy's reformat, for each grid layout, and the whole layout is pictured.
TEST_F(PanoramicLayout, ClickedCurveGivesTheNumpyPanoramicAndCrossSections)
{
    DrawCurve();
    Tovo::Components::PanoramicWidget* panoramic = layout.GetPanoramicView();
    Tovo::Components::PanoramicSlicesWidget* slices = layout.GetSlicesView();
    volume().GetParameters().m_fPanoramicThickness = 4.0f;
    volume().GetParameters().m_fSliceThickness = 1.0f;
    QJsonArray requests;
    panoramic->UpdateAndRepaint();
    ASSERT_NE(panoramic->GetImage(), nullptr);
    const QImage panoramicPicture = panoramic->GetImage()->copy();
    requests.append(Request("image", 4.0f, panoramic->GetViewState().zoom, panoramic->GetViewState().pan,
                            panoramicPicture.size()));
    struct Grid {
        int columns, rows;
    };
    const Grid grids[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}};
    std::vector<QImage> pages;
    for (const Grid& g : grids) {
        slices->SetGrid(g.columns, g.rows);
        ASSERT_EQ(volume().GetParameters().m_nSlicesColumns, g.columns);
        ASSERT_NE(slices->GetImage(), nullptr);
        EXPECT_EQ(slices->GetSlices().size(), static_cast<std::size_t>(g.columns * g.rows));
        pages.push_back(slices->GetImage()->copy());
        requests.append(Request("slices", 1.0f, slices->GetViewState().zoom, slices->GetViewState().pan,
                                pages.back().size()));
        slices->grab().save(Shots() + QString("/layout-slices-%1x%2.png").arg(g.columns).arg(g.rows));
    }
    panoramic->grab().save(Shots() + "/layout-panoramic.png");
    layout.grab().save(Shots() + "/layout.png");

    const QJsonArray answers =
        Tovo::Test::RunPythonReference(Tovo::Test::SourceDir() + "/tests/layers/panoramic_reference.py", requests);
    ASSERT_EQ(answers.size(), requests.size());
    EXPECT_GT(Compare(panoramicPicture, answers[0].toObject()["grey"].toArray()),
              panoramicPicture.width() * panoramicPicture.height() / 2);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(Compare(pages[i], answers[static_cast<int>(i) + 1].toObject()["grey"].toArray()),
                  pages[i].width() * pages[i].height() / 3);
    }
}

// ---- The DICOM layout's implant, tooth and curve commands ----

// Selecting an implant turns the DICOM layout's sections onto it: the axial slice across its
// axis through the centre of its body, in one undo step; a tooth position puts the section and
// the current cross-section at the tooth's mark; the curve starts and stops in one step each.
TEST(DICOMLayoutPlanning, SectionsFollowTheSelectedImplantAndToothPosition)
{
    Tovo::History::HistoryManager* history = Tovo::History::HistoryManager::GetInstance();
    history->ClearHistory();
    Tovo::Studies::Study study(true);
    Tovo::Test::MakePhantom(study.GetLayerContainer(), 60, 50, 40, 0.5f, 0.5f, 0.5f);
    Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
    ASSERT_NE(scene, nullptr);
    scene->GetParameters().sceneMatrix.SetIdentity();
    scene->UseImplantsTab(true);
    Tovo::Implants::ImplantSettings entry;
    entry.GetLayer(0)->SetHeights({10.0});
    entry.GetLayer(0)->SetRadii({2.0, 1.5});
    Tovo::Math::Matrix placement;
    placement.Translate(2.0f, -3.0f, 1.0f);
    placement.RotateX(30.0f);
    ASSERT_TRUE(scene->CreateImplant(&entry, placement));
    Tovo::Implants::Implant* implant = scene->GetImplants().back();

    Tovo::Components::DICOMViewWidget layout;
    layout.resize(900, 700);
    layout.SetStudy(&study);
    history->ClearHistory();
    Tovo::Layers::LayerContainer& volume = study.GetLayerContainer();
    const Point centreBefore = volume.GetParameters().GetSection(false).m_Center;

    layout.CenterOnImplant(0);
    const Tovo::Math::Matrix item = scene->GetItemMatrix(implant);
    const Point body = implant->GetBoundingBox().GetCenter().Transform(item);
    Tovo::Test::ExpectPointNear(volume.GetParameters().GetSection(false).m_Center, body, 1e-3f);
    EXPECT_EQ(scene->GetCurrentImplant(), implant);
    // The implant's axis (its z) stands across the axial slice and in the other two.
    const Tovo::Math::Vector axis =
        Tovo::Math::Normalized(Point(0, 0, 1).Transform(item) - Point(0, 0, 0).Transform(item));
    Tovo::Components::SliceContext axial, coronal;
    layout.GetAxialView()->GetSliceFrame(axial);
    layout.GetCoronalView()->GetSliceFrame(coronal);
    EXPECT_NEAR(std::fabs(Tovo::Math::Vector(axial.plane.normal).Dot(axis)), 1.0f, 1e-3f);
    EXPECT_NEAR(Tovo::Math::Vector(coronal.plane.normal).Dot(axis), 0.0f, 1e-3f);
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_FALSE(history->CanUndo()) << "one step";
    Tovo::Test::ExpectPointNear(volume.GetParameters().GetSection(false).m_Center, centreBefore, 1e-4f);

    history->ClearHistory();
    layout.StartPanoramicCurve(1);
    EXPECT_TRUE(layout.IsPanoramicCurveEdited());
    const Tovo::Layers::LayerContainerParameters& p = volume.GetParameters();
    ASSERT_GE(p.m_Curves.m_vecPoints[1].size(), 2u) << "a default arch to start from";
    ASSERT_FALSE(p.m_Curves.m_vecToothMarks[1].empty());
    layout.StopPanoramicCurve();
    EXPECT_FALSE(layout.IsPanoramicCurveEdited());
    history->Undo();
    EXPECT_TRUE(layout.IsPanoramicCurveEdited());
    history->Redo();

    const Tovo::Layers::ToothMark mark = p.m_Curves.m_vecToothMarks[1][3];
    layout.ToothPositionSelectedSlot(mark.m_nKey);
    Tovo::Test::ExpectPointNear(p.GetSection(false).m_Center, Tovo::Utils::FlippedXZ(mark.m_Point), 1e-3f);
    EXPECT_EQ(p.m_nCurrentSlice, static_cast<int>(mark.m_fPosition / p.m_fSliceStep));
    layout.SetStudy(nullptr);
    history->ClearHistory();
}

// The scroll bar moves through the cross-sections and Ctrl + wheel on the panoramic image shifts
// the curve by a millimetre a notch; a run of either is one undo step.
TEST_F(PanoramicLayout, ScrollBarAndCtrlWheelChangeTheCurveInOneUndoStepEach)
{
    DrawCurve();
    history()->ClearHistory();
    QScrollBar* bar = layout.GetSlicesScrollBar();
    ASSERT_TRUE(bar->isEnabled());
    EXPECT_GT(bar->maximum(), 100) << "a cross-section a millimetre along the arch";
    const int start = volume().GetParameters().m_nCurrentSlice;
    bar->setValue(start + 3);
    bar->setValue(start + 7);
    EXPECT_EQ(volume().GetParameters().m_nCurrentSlice, start + 7);
    ASSERT_TRUE(history()->CanUndo());
    history()->Undo();
    EXPECT_EQ(volume().GetParameters().m_nCurrentSlice, start);

    history()->ClearHistory();
    Tovo::Components::PanoramicWidget* panoramic = layout.GetPanoramicView();
    const std::vector<Point> before = volume().GetParameters().m_Curves.m_vecPoints[1];
    const QPoint centre(panoramic->width() / 2, panoramic->height() / 2);
    for (int notch = 0; notch < 2; ++notch) {
        QWheelEvent wheel(centre, panoramic->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(panoramic, &wheel);
    }
    const std::vector<Point> after = volume().GetParameters().m_Curves.m_vecPoints[1];
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR((after[i] - before[i]).Length(), 2.0f, 0.05f) << i;
    ASSERT_TRUE(history()->CanUndo());
    history()->Undo();
    EXPECT_FALSE(history()->CanUndo()) << "one step for the run";
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR((volume().GetParameters().m_Curves.m_vecPoints[1][i] - before[i]).Length(), 0.0f, 1e-4f) << i;
}

} // namespace
