// Pictures of the four-view, one-view, DICOM, occlusion, superimposition and two-view layouts
// under Mesa, with a study holding a jaw mesh and a phantom volume: picture size, placement of
// the views, the one-view decorations, the occlusion layout's jaw views and legend, and the
// superimposition layout's picking, tool bar, coupled cameras and id ranges. The pictures are
// kept in the build folder for looking at.
#include "tests/components/LitHalves.h"
#include "tests/layers/VolumePhantom.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/DoubleViewWidget.h"
#include "tovo/components/FourViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/OcclusionViewWidget.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/SuperimpositionViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/exporters/GeometryJobToBuffer.h"
#include "tovo/geometry/importers/ImportParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/PictureFlags.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextStream>
#include <QToolBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Tovo::Components::BaseViewWidget;
using Tovo::Components::DICOMViewWidget;
using Tovo::Components::DoubleViewWidget;
using Tovo::Components::FourViewWidget;
using Tovo::Components::GLWidget;
using Tovo::Components::OcclusionViewWidget;
using Tovo::Components::OneViewWidget;
using Tovo::Components::SuperimpositionViewWidget;
using Tovo::Test::LitHalves;

QString PictureFolder()
{
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/test-pictures");
    QDir().mkpath(folder);
    return folder;
}

/// A jaw-like arch: a tube bent into a half ring (radius 25 mm, tube radius 5 mm) around the
/// height z, closed at both ends, written as an OBJ file of that name.
QString WriteArchObj(const QString& name = QStringLiteral("arch.obj"), double z = 0.0)
{
    const QString path = PictureFolder() + "/" + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QTextStream out(&file);
    const int along = 24, around = 12;
    const double pi = 3.14159265358979;
    for (int i = 0; i <= along; ++i) {
        const double a = pi * i / along;
        for (int j = 0; j < around; ++j) {
            const double b = 2 * pi * j / around;
            const double r = 25 + 5 * std::cos(b);
            out << "v " << r * std::cos(a) << ' ' << r * std::sin(a) << ' ' << z + 5 * std::sin(b) << '\n';
        }
    }
    const int ends = (along + 1) * around;
    out << "v 25 0 " << z << "\nv -25 0 " << z << '\n';
    const auto index = [around](int i, int j) { return i * around + (j % around) + 1; };
    for (int i = 0; i < along; ++i)
        for (int j = 0; j < around; ++j) {
            out << "f " << index(i, j) << ' ' << index(i + 1, j) << ' ' << index(i + 1, j + 1) << '\n';
            out << "f " << index(i, j) << ' ' << index(i + 1, j + 1) << ' ' << index(i, j + 1) << '\n';
        }
    for (int j = 0; j < around; ++j) {
        out << "f " << ends + 1 << ' ' << index(0, j) << ' ' << index(0, j + 1) << '\n';
        out << "f " << ends + 2 << ' ' << index(along, j + 1) << ' ' << index(along, j) << '\n';
    }
    return path;
}

class ViewLayoutsPicture : public testing::Test
{
protected:
    void SetUp() override
    {
        study = std::make_unique<Tovo::Studies::Study>(true);
        Tovo::Test::MakePhantom(study->GetLayerContainer(), 64, 64, 15);
        const QString arch = WriteArchObj();
        ASSERT_FALSE(arch.isEmpty());
        ASSERT_TRUE(study->GetActiveGeometry()->LoadMandibleFile(
            arch.toStdWString(), Tovo::Geometry::Importers::ImportParameters(), nullptr));
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }
    void TearDown() override { Tovo::History::HistoryManager::GetInstance()->ClearHistory(); }

    /// Shows the layout at the size with the study, as the main window does.
    void Show(BaseViewWidget& layout, int width, int height)
    {
        layout.resize(width, height);
        layout.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout));
        layout.SetStudy(study.get());
        layout.SetActive(true);
        layout.OnShown();
        QCoreApplication::sendPostedEvents();
    }

    std::unique_ptr<Tovo::Studies::Study> study;
};

/// One frame of the view drawn and read back (Mesa keeps the back buffer as it was drawn).
QImage Frame(GLWidget* view)
{
    view->updateGL();
    view->makeCurrent();
    glReadBuffer(GL_BACK);
    return view->grabFrameBuffer(false);
}

/// The layout's picture at its own size, and the part of it that shows the view.
QImage ViewPart(BaseViewWidget& layout, GLWidget* view)
{
    const std::unique_ptr<QImage> picture(layout.ScreenShot(layout.GetScreenShotWidth(), layout.GetScreenShotHeight()));
    if (!picture)
        return {};
    return picture->copy(QRect(view->mapTo(&layout, QPoint(0, 0)), view->size()));
}

/// Pixels of the frame whose red (or blue) channel outweighs the other by more than 60.
int CountDominant(const QImage& frame, bool red)
{
    int count = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            count += (red ? qRed(p) - qBlue(p) : qBlue(p) - qRed(p)) > 60;
        }
    return count;
}

// The DICOM report's page draws the panoramic layout's 3D view at the page's true scale: the
// arch, 60 mm wide, spans 60 mm of the printed page seen from the front, whatever zoom the view
// had on the screen; the zoom is one undo step.
TEST_F(ViewLayoutsPicture, PanoramicPagePrintsThe3DViewAtTrueScale)
{
    Tovo::Components::PanoramicViewWidget layout;
    Show(layout, 1000, 800);
    ASSERT_FALSE(HasFatalFailure());
    layout.SetShowVolume(false);
    GLWidget* view = layout.GetGLView();
    view->SetZoom(1.6f);
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    const unsigned dpi = 60;
    QImage page;
    ASSERT_TRUE(layout.SliceScreenShot(page, 8.27f, 11.69f, dpi));
    page.save(PictureFolder() + "/panoramic-page.png");
    const int halfW = static_cast<int>(dpi * 8.27f * 0.5f), halfH = static_cast<int>(dpi * 11.69f * 0.5f);
    const QImage cell = page.copy(page.width() - halfW, 0, halfW, halfH);
    // The columns in which the arch (red or blue against the grey background) is drawn.
    const QRgb background = cell.pixel(2, 2);
    int left = cell.width(), right = -1;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) {
            const QRgb p = cell.pixel(x, y);
            if (std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                    std::abs(qBlue(p) - qBlue(background)) > 90) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    const double expected = 60.0 * dpi / 25.4;
    EXPECT_NEAR(right - left + 1, expected, expected * 0.08) << "the arch is not printed at true scale";
    ASSERT_TRUE(Tovo::History::HistoryManager::GetInstance()->CanUndo());
    Tovo::History::HistoryManager::GetInstance()->Undo();
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, 1.6f);
    layout.SetStudy(nullptr);
}

TEST_F(ViewLayoutsPicture, FourViewPictureComposesTheGridAtTheAskedSize)
{
    FourViewWidget layout;
    Show(layout, 800, 600);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(layout.GetView(i)->GetStudy(), study.get());
    // The grid halves the layout (less the 1-pixel handles).
    EXPECT_NEAR(layout.GetView(0)->width(), 400, 1);
    EXPECT_NEAR(layout.GetView(0)->height(), 300, 1);
    EXPECT_EQ(layout.GetView(0)->geometry().topLeft(), QPoint(0, 0));
    EXPECT_GT(layout.GetView(1)->mapTo(&layout, QPoint(0, 0)).x(), 390);
    EXPECT_GT(layout.GetView(2)->mapTo(&layout, QPoint(0, 0)).y(), 290);

    const std::unique_ptr<QImage> picture(layout.ScreenShot(400, 300));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(400, 300));
    ASSERT_TRUE(picture->save(PictureFolder() + "/four-view.png"));

    // The same picture written by the base operation, and a failing write.
    EXPECT_TRUE(layout.SaveScreenShot(200, 150, 90, PictureFolder() + "/four-view-small.png"));
    EXPECT_EQ(QImage(PictureFolder() + "/four-view-small.png").size(), QSize(200, 150));
    EXPECT_FALSE(layout.SaveScreenShot(200, 150, 90, PictureFolder() + "/missing-folder/four-view.png"));
    layout.SetStudy(nullptr);
}

TEST_F(ViewLayoutsPicture, OneViewPictureLeavesTheDecorationsAsTheyWere)
{
    OneViewWidget layout;
    Show(layout, 640, 480);
    GLWidget* view = layout.GetView();
    EXPECT_EQ(view->geometry(), QRect(0, 0, 640, 480));
    for (bool decorations : {true, false}) {
        view->SetDecorationsShown(decorations);
        const std::unique_ptr<QImage> picture(layout.ScreenShot(320, 240));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->size(), QSize(320, 240));
        EXPECT_EQ(view->AreDecorationsShown(), decorations);
    }
    const std::unique_ptr<QImage> picture(layout.ScreenShot(640, 480));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->save(PictureFolder() + "/one-view.png"));
    layout.SetStudy(nullptr);
}

TEST_F(ViewLayoutsPicture, DICOMPictureOfEachArrangement)
{
    DICOMViewWidget layout;
    Show(layout, 800, 600);
    EXPECT_EQ(layout.GetGLView()->GetStudy(), study.get());
    EXPECT_EQ(layout.GetAxialView()->GetStudy(), study.get());
    // The grid: four quarters of the layout.
    EXPECT_NEAR(layout.GetCoronalView()->width(), 400, 1);
    EXPECT_NEAR(layout.GetCoronalView()->height(), 300, 1);
    EXPECT_GT(layout.GetGLView()->mapTo(&layout, QPoint(0, 0)).x(), 390);
    EXPECT_GT(layout.GetGLView()->mapTo(&layout, QPoint(0, 0)).y(), 290);

    struct Case {
        int mode;
        QWidget* main;
        const char* file;
    };
    const Case cases[] = {{DICOMViewWidget::Grid, nullptr, "dicom-grid.png"},
                          {DICOMViewWidget::OnePlusThree, layout.GetGLView(), "dicom-one-plus-three.png"},
                          {DICOMViewWidget::FullScreen, layout.GetAxialView(), "dicom-full-screen.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        layout.SetLayoutMode(c.mode, c.main, c.main, true);
        QCoreApplication::sendPostedEvents();
        const std::unique_ptr<QImage> picture(layout.ScreenShot(400, 300));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->size(), QSize(400, 300));
        EXPECT_TRUE(picture->save(PictureFolder() + "/" + c.file));
        if (c.mode == DICOMViewWidget::OnePlusThree) {
            // The slice views' frames show in the column beside the large 3D view: its tiles
            // stay inside their own rectangle.
            int framePixels = 0;
            for (int y = 0; y < 300; ++y)
                for (int x = 300; x < 400; ++x) {
                    const QColor colour = picture->pixelColor(x, y);
                    framePixels += colour.red() + colour.green() + colour.blue() > 40;
                }
            EXPECT_GT(framePixels, 100);
        }
        EXPECT_TRUE(layout.GetAxialView()->IsInformationTextShown()) << "texts back after the picture";
        EXPECT_TRUE(layout.GetGLView()->AreDecorationsShown());
    }
    layout.SetLayoutMode(DICOMViewWidget::Grid, nullptr, layout.GetGLView(), false);
    layout.SetStudy(nullptr);
}

TEST_F(ViewLayoutsPicture, OcclusionLayoutShowsEachJawFaceOnAndTheOcclusionLegend)
{
    // A red maxilla just above a blue mandible (0.5 mm apart), no volume drawn.
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    const QString upper = WriteArchObj(QStringLiteral("upper-arch.obj"), 5.25);
    ASSERT_TRUE(scene->LoadMaxillaFile(upper.toStdWString(), Tovo::Geometry::Importers::ImportParameters(), nullptr));
    const QString lower = WriteArchObj(QStringLiteral("lower-arch.obj"), -5.25);
    ASSERT_TRUE(scene->LoadMandibleFile(lower.toStdWString(), Tovo::Geometry::Importers::ImportParameters(), nullptr));
    for (Tovo::Geometry::GeometryObject* object : scene->GetObjects())
        object->GetParameters()->color = object->GetObjectId() < 0x10000 ? Tovo::Math::Color(1.0f, 0.0f, 0.0f, 1.0f)
                                                                          : Tovo::Math::Color(0.0f, 0.0f, 1.0f, 1.0f);
    scene->GetParameters().distanceMapShown = false;

    // Narrow enough that the front view leaves out the occlusion histogram.
    OcclusionViewWidget layout;
    Show(layout, 650, 600);
    GLWidget* front = layout.GetView(0);
    GLWidget* upperJaw = layout.GetView(1);
    GLWidget* lowerJaw = layout.GetView(2);
    EXPECT_EQ(layout.GetView(3), nullptr);
    // The front view takes three fifths of the width, the jaw views share the right column.
    EXPECT_NEAR(front->width(), 390, 2);
    EXPECT_NEAR(upperJaw->height(), 300, 2);
    EXPECT_EQ(upperJaw->mapTo(&layout, QPoint(0, 0)).x(), lowerJaw->mapTo(&layout, QPoint(0, 0)).x());
    EXPECT_GT(lowerJaw->mapTo(&layout, QPoint(0, 0)).y(), 290);
    EXPECT_FALSE(layout.IsVolumeShown(front));
    EXPECT_FALSE(layout.CanShowVolume());
    EXPECT_FALSE(layout.CanShowPlanes());

    // Each jaw view draws its own jaw only; the front view draws the scene (the maxilla in front).
    const QImage frontFrame = ViewPart(layout, front), upperFrame = ViewPart(layout, upperJaw);
    const QImage lowerFrame = ViewPart(layout, lowerJaw);
    upperFrame.save(PictureFolder() + "/occlusion-upper-jaw.png");
    lowerFrame.save(PictureFolder() + "/occlusion-lower-jaw.png");
    EXPECT_GT(CountDominant(upperFrame, true), 1000);
    EXPECT_EQ(CountDominant(upperFrame, false), 0);
    EXPECT_GT(CountDominant(lowerFrame, false), 1000);
    EXPECT_EQ(CountDominant(lowerFrame, true), 0);
    EXPECT_GT(CountDominant(frontFrame, true), 100);

    // With the occlusion map on, its legend stands at the right of the front view: the bands
    // below 0 mm (blue), 0.35 mm (red-orange) and above 1.4 mm (white).
    scene->CalculateOcclusionMap(true, nullptr);
    ASSERT_TRUE(scene->IsOcclusionMapShown());
    const QImage mapped = Frame(front);
    mapped.save(PictureFolder() + "/occlusion-front-map.png");
    struct Band {
        int index, red, green, blue;
    };
    for (const Band& b : {Band{0, 0, 0, 255}, Band{2, 223, 0, 25}, Band{8, 255, 255, 255}}) {
        const QRgb pixel = mapped.pixel(front->width() - 11, 125 - 10 * b.index);
        EXPECT_EQ(qRed(pixel), b.red) << "band " << b.index;
        EXPECT_EQ(qGreen(pixel), b.green) << "band " << b.index;
        EXPECT_EQ(qBlue(pixel), b.blue) << "band " << b.index;
    }

    // The picture keeps the views' proportions: front view left, jaws in the right column.
    const std::unique_ptr<QImage> picture(layout.ScreenShot(layout.GetScreenShotWidth(), layout.GetScreenShotHeight()));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(layout.GetScreenShotWidth(), layout.GetScreenShotHeight()));
    ASSERT_TRUE(picture->save(PictureFolder() + "/occlusion-layout.png"));
    layout.SetStudy(nullptr);
}

// The user picks three points on the model in the upper view and three in the lower view; the
// result view shows the model moved onto them, "Superimpose" moves it for good as one undo step.
TEST_F(ViewLayoutsPicture, SuperimpositionLayoutLaysTheModelOntoThePickedPoints)
{
    SuperimpositionViewWidget layout;
    Show(layout, 1000, 700);
    GLWidget* upper = layout.GetView(0);
    GLWidget* lower = layout.GetView(1);
    GLWidget* result = layout.GetView(2);
    EXPECT_NEAR(upper->width(), 500, 2);
    EXPECT_GT(result->mapTo(&layout, QPoint(0, 0)).x(), 490);
    EXPECT_GT(lower->mapTo(&layout, QPoint(0, 0)).y(), 350) << "the lower view stands under the tool bar";
    EXPECT_FALSE(layout.IsVolumeShown(upper));
    EXPECT_TRUE(layout.IsVolumeShown(lower));
    EXPECT_FALSE(layout.Are3DObjectsShown(lower)) << "until Show objects 3D is checked";

    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    QAction* superimpose = layout.GetAction("Superimpose");
    QAction* clearUp = layout.GetAction("Clear last point on upper view");
    QAction* clearDown = layout.GetAction("Clear last point on lower view");
    QAction* single = layout.GetAction("Superimpose each part separately");
    ASSERT_TRUE(superimpose && clearUp && clearDown && single);
    EXPECT_EQ(layout.GetToolBar()->actions().size(), 12) << "ten actions, a separator and the spacer";

    // Points on three vertices of the mandible arch and the volume points 3 mm to the side and
    // 4 mm higher.
    const Tovo::Geometry::GeometryObject* mandible = scene->GetGeometryObject(0x10000);
    ASSERT_NE(mandible, nullptr);
    const int n = mandible->GetVertexCount();
    const Tovo::Math::Point model[] = {mandible->GetVertices()[0].position, mandible->GetVertices()[n / 3].position,
                                       mandible->GetVertices()[2 * n / 3].position};
    const Tovo::Math::Matrix placed = scene->GetObjectSceneMatrix(0x10000);
    struct Step {
        bool onModel;
        int index;
        bool superimposeEnabled, clearUpEnabled, clearDownEnabled, singleEnabled;
    };
    const Step steps[] = {{true, 0, false, true, false, false},  {true, 1, false, true, false, false},
                          {true, 2, false, true, false, false},  {false, 0, false, true, true, false},
                          {false, 1, false, true, true, false}, {false, 2, true, true, true, false}};
    EXPECT_TRUE(single->isEnabled()) << "before the first point";
    // The meshes as an export writes them from the accepted poses.
    const auto exported = [scene] {
        unsigned char* buffer = nullptr;
        unsigned size = 0;
        Tovo::Geometry::GeometryJobToBuffer job(scene);
        job.SetParameters(&buffer, &size, 0, Tovo::Geometry::GeometryJobToBuffer::SelectAllVisible);
        job.Run(nullptr, L"export");
        const QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<int>(size));
        delete[] buffer;
        return bytes;
    };
    const QByteArray exportedBefore = exported();
    ASSERT_FALSE(exportedBefore.isEmpty());
    for (const Step& step : steps) {
        const Tovo::Math::Point& p = model[step.index];
        if (step.onModel)
            emit upper->GeometryObjectPointPicked(upper, Tovo::Math::GeometryObjectPoint(p, 0x10000));
        else
            emit lower->VolumePointPicked(lower, Tovo::Math::VolumePoint(p.Transform(placed) + Tovo::Math::Vector(3, 0, 4)));
        layout.UpdateActions();
        SCOPED_TRACE(scene->GetParameters().basePoints.size());
        EXPECT_EQ(superimpose->isEnabled(), step.superimposeEnabled);
        EXPECT_EQ(clearUp->isEnabled(), step.clearUpEnabled);
        EXPECT_EQ(clearDown->isEnabled(), step.clearDownEnabled);
        EXPECT_EQ(single->isEnabled(), step.singleEnabled);
    }
    EXPECT_EQ(scene->GetParameters().comparisonPoints.size(), 3u);
    EXPECT_EQ(scene->GetParameters().basePoints.size(), 3u);
    result->updateGL();
    const std::unique_ptr<QImage> preview(layout.ScreenShot(layout.GetScreenShotWidth(), layout.GetScreenShotHeight()));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->size(), QSize(layout.GetScreenShotWidth(), layout.GetScreenShotHeight()));
    ASSERT_TRUE(preview->save(PictureFolder() + "/superimposition-picked.png"));

    // The result view showed the preview and the mouse went over it: an export still writes
    // the poses the user has accepted.
    const QPoint inside(result->width() / 2, result->height() / 2);
    QMouseEvent hover(QEvent::MouseMove, inside, result->mapToGlobal(inside), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(result, &hover);
    result->updateGL();
    EXPECT_TRUE(exported() == exportedBefore) << "the export took the preview's registration";

    const Tovo::Math::Point before = model[0].Transform(placed);
    superimpose->trigger();
    Tovo::Math::Matrix world;
    scene->GetObjectMatrix(world, 0x10000);
    // The first picked vertex now stands 3 mm aside and 4 mm higher.
    bool found = false;
    for (int v = 0; v < mandible->GetVertexCount(); ++v) {
        const Tovo::Math::Point p = mandible->GetVertices()[v].position.Transform(world);
        if (p.Distance(Tovo::Math::Point(before.x + 3, before.y, before.z + 4)) < 1e-3f)
            found = true;
    }
    EXPECT_TRUE(found);
    layout.UpdateActions();
    EXPECT_FALSE(superimpose->isEnabled());
    EXPECT_FALSE(clearUp->isEnabled());
    EXPECT_TRUE(single->isEnabled());
    ASSERT_TRUE(Tovo::History::HistoryManager::GetInstance()->CanUndo());
    Tovo::History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetParameters().basePoints.size(), 3u) << "undo brings the points back";
    const std::unique_ptr<QImage> after(layout.ScreenShot(layout.GetScreenShotWidth(), layout.GetScreenShotHeight()));
    ASSERT_NE(after, nullptr);
    ASSERT_TRUE(after->save(PictureFolder() + "/superimposition-undone.png"));
    layout.SetStudy(nullptr);
}

// Layout pictures leave out the views' texts ("Selected:", "Clip box", "Reset clip box"), which
// every tile would otherwise repeat at its own top left; printed on white, the picture is white
// where no view covers it (the superimposition layout's strip under the lower view, where its
// tool bar stands on the screen).
TEST_F(ViewLayoutsPicture, LayoutPicturesLeaveOutTheTextsAndPrintOnWhite)
{
    const Tovo::Math::Color colour = Tovo::ApplicationSettings::Settings::Instance().GetColor(0);
    const QColor background = QColor::fromRgbF(colour.r, colour.g, colour.b);
    // The largest difference from the colour over the rectangle of the picture.
    const auto farthest = [](const QImage& picture, const QRect& rect, const QColor& from) {
        int worst = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor p = picture.pixelColor(x, y);
                worst = std::max(worst, std::abs(p.red() - from.red()) + std::abs(p.green() - from.green()) +
                                            std::abs(p.blue() - from.blue()));
            }
        return worst;
    };
    // The texts of the first tile, a quarter of their size in the picture, at the top left of
    // the layout's first view (the meshes lie in the middle of the views).
    const QRect firstTexts(1, 0, 16, 5);
    const auto picture = [](BaseViewWidget& layout) {
        return std::unique_ptr<QImage>(layout.ScreenShot(layout.GetScreenShotWidth(), layout.GetScreenShotHeight()));
    };
    {
        SuperimpositionViewWidget layout;
        Show(layout, 1000, 700);
        const std::unique_ptr<QImage> shot = picture(layout);
        ASSERT_NE(shot, nullptr);
        ASSERT_TRUE(shot->save(PictureFolder() + "/superimposition-texts.png"));
        EXPECT_LT(farthest(*shot, firstTexts, background), 30) << "the upper view's texts were printed";
        EXPECT_TRUE(layout.GetView(0)->AreDecorationsShown()) << "the texts are back on the screen";

        Tovo::OpenGL::WhiteBackground = true;
        const std::unique_ptr<QImage> white = picture(layout);
        Tovo::OpenGL::WhiteBackground = false;
        ASSERT_NE(white, nullptr);
        ASSERT_TRUE(white->save(PictureFolder() + "/superimposition-white.png"));
        GLWidget* upper = layout.GetView(0);
        GLWidget* lower = layout.GetView(1);
        const int strip = upper->height() + lower->height();
        ASSERT_LT(strip + 2, white->height()) << "the views leave a strip at the bottom";
        EXPECT_EQ(farthest(*white, QRect(2, strip + 1, upper->width() - 4, white->height() - strip - 2), Qt::white), 0);
        layout.SetStudy(nullptr);
    }
    {
        OcclusionViewWidget layout;
        Show(layout, 650, 600);
        const std::unique_ptr<QImage> shot = picture(layout);
        ASSERT_NE(shot, nullptr);
        ASSERT_TRUE(shot->save(PictureFolder() + "/occlusion-texts.png"));
        EXPECT_LT(farthest(*shot, firstTexts, background), 30) << "the front view's texts were printed";
        EXPECT_TRUE(layout.GetView(0)->AreDecorationsShown());
        layout.SetStudy(nullptr);
    }
}

// The three half buttons cut the drawn volume to its left, front or right half; the checked one
// again shows the whole volume. Each click is one undo step, and the check marks always follow
// the half shown, through undo too; a comparison study has no volume to cut.
TEST_F(ViewLayoutsPicture, SuperimpositionHalvesCutTheVolumeAndTheChecksFollow)
{
    // The phantom volume windowed over its whole value range, as a load leaves a volume.
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    volume.UpdateValueRange();
    volume.SetVolumeRange(volume.GetMinValue(), volume.GetMaxValue());
    std::vector<int> histogram;
    volume.CreateHistogram(histogram);
    volume.ResetClipBox(nullptr);
    SuperimpositionViewWidget layout;
    Show(layout, 1000, 700);
    QAction* left = layout.GetAction("Show volume left section");
    QAction* front = layout.GetAction("Show volume front section");
    QAction* right = layout.GetAction("Show volume right section");
    ASSERT_TRUE(left && front && right);
    // Render modes of the volume: 1 the half at negative x, 2 at positive x, 3 at negative y.
    const auto expectMode = [&](int mode) {
        EXPECT_EQ(volume.GetParameters().m_nVolumeRenderMode, mode);
        EXPECT_EQ(left->isChecked(), mode == 1);
        EXPECT_EQ(right->isChecked(), mode == 2);
        EXPECT_EQ(front->isChecked(), mode == 3);
    };
    expectMode(0);
    for (QAction* half : {left, front, right})
        EXPECT_TRUE(half->isEnabled());

    GLWidget* lower = layout.GetView(1);
    const std::pair<int, int> whole = LitHalves(ViewPart(layout, lower));
    ASSERT_GT(whole.first, 500) << "the volume shows in the lower view";
    ASSERT_GT(whole.second, 500);

    struct Click {
        QAction* action;
        int mode;
    };
    const Click clicks[] = {{left, 1}, {front, 3}, {front, 0}, {right, 2}, {left, 1}, {left, 0}};
    Tovo::History::HistoryManager& history = *Tovo::History::HistoryManager::GetInstance();
    history.ClearHistory();
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.action->text().toStdString());
        click.action->trigger();
        expectMode(click.mode);
    }

    // Seen from the front, each side half leaves one side of the view empty, the other side as
    // it was; the two halves empty opposite sides.
    std::pair<int, int> sides[2];
    for (int k = 0; k < 2; ++k) {
        (k == 0 ? left : right)->trigger();
        const QImage frame = ViewPart(layout, lower);
        frame.save(PictureFolder() + (k == 0 ? "/superimposition-left-half.png" : "/superimposition-right-half.png"));
        sides[k] = LitHalves(frame);
    }
    const auto emptied = [&whole](const std::pair<int, int>& cut) {
        if (cut.first < whole.first / 10 && cut.second > whole.second * 8 / 10)
            return 0;
        if (cut.second < whole.second / 10 && cut.first > whole.first * 8 / 10)
            return 1;
        return -1;
    };
    const int leftEmptied = emptied(sides[0]), rightEmptied = emptied(sides[1]);
    EXPECT_NE(leftEmptied, -1) << sides[0].first << " " << sides[0].second;
    EXPECT_NE(rightEmptied, -1) << sides[1].first << " " << sides[1].second;
    EXPECT_NE(leftEmptied, rightEmptied);
    expectMode(2);
    layout.GetToolBar()->grab().save(PictureFolder() + "/superimposition-tool-bar.png");

    // Undo walks back through every click, the check marks with it (the window refreshes the
    // actions after each step, as UpdateActions does here).
    const int modes[] = {0, 1, 3, 0, 2, 1, 0, 1, 2};
    for (int i = static_cast<int>(std::size(modes)) - 2; i >= 0; --i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(history.CanUndo());
        history.Undo();
        layout.UpdateActions();
        expectMode(modes[i]);
    }
    EXPECT_FALSE(history.CanUndo());
    history.Redo();
    layout.UpdateActions();
    expectMode(1);

    // A comparison study, and no study at all, leave the buttons off.
    study->SetComparison(true);
    layout.UpdateActions();
    for (QAction* half : {left, front, right})
        EXPECT_FALSE(half->isEnabled());
    study->SetComparison(false);
    layout.SetStudy(nullptr);
    layout.UpdateActions();
    for (QAction* half : {left, front, right}) {
        EXPECT_FALSE(half->isEnabled());
        EXPECT_FALSE(half->isChecked());
    }
}

// With "Common transformation" checked, zooming the upper view zooms the lower one too and both
// cameras come back with one undo step; the result view stays on its own.
TEST_F(ViewLayoutsPicture, SuperimpositionLayoutCouplesThePickingViews)
{
    SuperimpositionViewWidget layout;
    Show(layout, 1000, 700);
    GLWidget* upper = layout.GetView(0);
    GLWidget* lower = layout.GetView(1);
    GLWidget* result = layout.GetView(2);
    const auto wheel = [](GLWidget* view) {
        const QPoint centre(view->width() / 2, view->height() / 2);
        QWheelEvent event(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &event);
    };
    const float upperZoom = upper->GetCameraState().zoom, lowerZoom = lower->GetCameraState().zoom;
    const float resultZoom = result->GetCameraState().zoom;
    wheel(upper);
    EXPECT_NE(upper->GetCameraState().zoom, upperZoom);
    EXPECT_EQ(lower->GetCameraState().zoom, lowerZoom) << "not coupled yet";
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();

    layout.GetAction("Common transformation")->trigger();
    EXPECT_FALSE(Tovo::History::HistoryManager::GetInstance()->CanUndo()) << "the toggle is no undo step";
    const float coupledUpper = upper->GetCameraState().zoom;
    wheel(lower);
    EXPECT_NE(lower->GetCameraState().zoom, lowerZoom);
    EXPECT_NE(upper->GetCameraState().zoom, coupledUpper);
    EXPECT_EQ(result->GetCameraState().zoom, resultZoom);
    Tovo::History::HistoryManager::GetInstance()->Undo();
    EXPECT_FLOAT_EQ(lower->GetCameraState().zoom, lowerZoom);
    EXPECT_FLOAT_EQ(upper->GetCameraState().zoom, coupledUpper);
    EXPECT_FALSE(Tovo::History::HistoryManager::GetInstance()->CanUndo()) << "one step for both cameras";
    layout.SetStudy(nullptr);
}

// The superimposition layout takes no corners of the cutting polyline from its model view, where
// another layout's view starts the polyline.
TEST_F(ViewLayoutsPicture, SuperimpositionLayoutTakesNoCuttingPolylineCorners)
{
    SuperimpositionViewWidget layout;
    layout.SetStudy(study.get());
    FourViewWidget other;
    other.SetStudy(study.get());
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    const auto& corners = scene->GetParameters().cutPolylinePoints;
    const Tovo::Math::Vector down(0, 0, -1);
    scene->StartCuttingPolylinePicking();
    GLWidget* upper = layout.GetView(0);
    emit upper->ViewPointPicked(upper, Tovo::Math::Point(0, 0, 100), down);
    EXPECT_TRUE(corners.empty());
    emit other.GetView(0)->ViewPointPicked(other.GetView(0), Tovo::Math::Point(0, 0, 100), down);
    EXPECT_EQ(corners.size(), 1u);
    layout.SetStudy(nullptr);
}

// The object ids each view draws: every id without a study; the jaws above the volume's extra
// objects; the two compared studies in a comparison.
TEST_F(ViewLayoutsPicture, SuperimpositionViewsDrawTheirIdRanges)
{
    SuperimpositionViewWidget layout;
    struct Range {
        unsigned lowest, highest;
    };
    const auto ranges = [&layout](int view) {
        return Range{layout.GetLowestObjectId(layout.GetView(view)), layout.GetHighestObjectId(layout.GetView(view))};
    };
    struct Case {
        const char* name;
        bool withStudy, comparison;
        Range upper, lower, result;
    };
    const Case cases[] = {
        {"no study", false, false, {0, 0xFFFFFFFE}, {0, 0xFFFFFFFE}, {0, 0xFFFFFFFE}},
        {"model on volume", true, false, {0, 0x20000}, {0x20000, 0xFFFFFFFE}, {0, 0xFFFFFFFE}},
        {"comparison", true, true, {0x20001, 0x20200}, {0x20201, 0x20400}, {0, 0xFFFFFFFE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        study->SetComparison(c.comparison);
        layout.SetStudy(c.withStudy ? study.get() : nullptr);
        const Range expected[] = {c.upper, c.lower, c.result};
        for (int view = 0; view < 3; ++view) {
            EXPECT_EQ(ranges(view).lowest, expected[view].lowest) << view;
            EXPECT_EQ(ranges(view).highest, expected[view].highest) << view;
        }
    }
    study->SetComparison(false);
    layout.SetStudy(nullptr);
}

// The two views pass their picks on to the active scene. While a cutting polyline is drawn, only
// the view that gave its first corner adds corners, in this layout or any other; a double click is
// passed on once.
TEST_F(ViewLayoutsPicture, TwoViewPicksDrawOnePolylineFromOneView)
{
    qRegisterMetaType<GLWidget*>();
    DoubleViewWidget layout;
    Show(layout, 800, 400);
    FourViewWidget other;
    other.SetStudy(study.get());
    GLWidget* left = layout.GetView(0);
    GLWidget* right = layout.GetView(1);
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    const auto& corners = scene->GetParameters().cutPolylinePoints;
    const Tovo::Math::Vector down(0, 0, -1);
    struct Pick {
        const char* name;
        GLWidget* view;
        float x, y;
        size_t corners;
    };
    scene->StartCuttingPolylinePicking();
    const Pick picks[] = {{"left starts", left, -10, -10, 1},        {"right refused", right, 10, -10, 1},
                          {"left adds", left, 10, -10, 2},           {"other layout refused", other.GetView(0), 10, 10, 2},
                          {"left adds again", left, 10, 10, 3}};
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.name);
        emit pick.view->ViewPointPicked(pick.view, Tovo::Math::Point(pick.x, pick.y, 100), down);
        EXPECT_EQ(corners.size(), pick.corners);
    }
    ASSERT_EQ(corners.size(), 3u);
    EXPECT_NEAR(corners[1].x - corners[0].x, 20.0f, 1e-3f) << "the corners follow the left view's rays";
    EXPECT_NEAR(corners[2].y - corners[1].y, 20.0f, 1e-3f);

    // A new polyline may start in the other view.
    scene->StartCuttingPolylinePicking();
    ASSERT_TRUE(corners.empty());
    emit right->ViewPointPicked(right, Tovo::Math::Point(0, 0, 100), down);
    emit left->ViewPointPicked(left, Tovo::Math::Point(5, 0, 100), down);
    EXPECT_EQ(corners.size(), 1u);

    QSignalSpy doubleClicks(&layout, &DoubleViewWidget::ViewDoubleClick);
    emit left->DoubleClick(left);
    ASSERT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(doubleClicks[0][0].value<GLWidget*>(), left);
    other.SetStudy(nullptr);
    layout.SetStudy(nullptr);
}

TEST_F(ViewLayoutsPicture, TwoViewPictureSetsTheViewsSideBySide)
{
    DoubleViewWidget layout;
    Show(layout, 800, 400);
    EXPECT_EQ(layout.GetView(2), nullptr);
    EXPECT_NEAR(layout.GetView(0)->width(), 400, 1);
    EXPECT_EQ(layout.GetView(0)->height(), 400);
    EXPECT_GT(layout.GetView(1)->mapTo(&layout, QPoint(0, 0)).x(), 390);
    EXPECT_EQ(layout.GetFocusedGLWidget(), layout.GetView(1));
    const std::unique_ptr<QImage> picture(layout.ScreenShot(400, 200));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(400, 200));
    ASSERT_TRUE(picture->save(PictureFolder() + "/two-views.png"));
    // Both halves show the arch (whatever colour the mesh was given).
    for (int half = 0; half < 2; ++half) {
        int lit = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = half * 200; x < half * 200 + 200; ++x) {
                const QColor colour = picture->pixelColor(x, y);
                lit += std::max({colour.red(), colour.green(), colour.blue()}) > 60;
            }
        EXPECT_GT(lit, 200) << "half " << half;
    }
    layout.SetStudy(nullptr);
}

} // namespace
