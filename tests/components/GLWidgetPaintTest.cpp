// Frames of the 3D view under Mesa, read back pixel by pixel: a view without a study, a study with
// a jaw mesh written by VTK and imported as the program imports it, a phantom volume, anaglyph
// stereo, measurements, planes and implants with the jaw, the 2D layer's guides, frame, legend and buttons, the text services, tiled window
// pictures and off-screen pictures. Screenshots go to GLWidgetPaintTest-screenshots in the build
// folder.
#include "WidgetEvents.h"
#include "tests/support/DoubleClick.h"
#include "tests/support/ScreenshotFolder.h"

#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/arches/ArchCurve.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/GLFramebufferObject.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/PrinterViewWidget.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/RegionNoteMark.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/InternalImage.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/opengl/PictureFlags.h"
#include "tovo/studies/Study.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QOpenGLFunctions>
#include <QOpenGLContext>
#include <QPainter>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

using Tovo::ApplicationSettings::Settings;
using Tovo::Components::PrinterViewWidget;
using Tovo::Components::GLWidget;
using Tovo::History::HistoryManager;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

constexpr int ViewSize = 240;
/// The ring of the jaw (radius 25 mm) lies at 0.75 of the half view at zoom 0.6.
constexpr float RingZoom = 0.6f;
const QColor Background(20, 40, 90);
const QColor Guide(250, 200, 0);

/// A layout that answers the view's questions as the test sets them.
class PaintLayout : public PrinterViewWidget
{
public:
    PaintLayout() : PrinterViewWidget(true, true) {}
    void OnGLViewSet(int view, GLWidget*) override { viewsSet.push_back(view); }
    unsigned GetLowestObjectId(GLWidget*) const override { return lowestId; }
    bool IsGLWidgetLocked(GLWidget*) const override { return locked; }
    /// The view may add points to the cutting polyline.
    bool IsViewPointPickingView(GLWidget*) const override { return true; }

    void SetStereo(bool on) { state.stereo = on; }
    void SetVolumeShown(bool on) { state.showVolume = on; }
    void SetObjectsShown(bool on) { state.show3DObjects = on; }
    /// The study the pick slots enter points into.
    void SetPickStudy(Tovo::Studies::Study* shown) { study = shown; }

    unsigned lowestId = 0;
    bool locked = false;
    std::vector<int> viewsSet;
};

QString ShotDir()
{
    return Tovo::Test::ScreenshotFolder("tests/components/GLWidgetPaintTest-screenshots");
}

/// An arch-like closed torus (ring radius 25 mm, tube 5 mm, in the xy plane) written by VTK as
/// binary STL with its faces oriented outward, as scanners write them.
bool WriteVtkJaw(const QString& path)
{
    const QString script = QStringLiteral(
        "import sys, vtk\n"
        "t = vtk.vtkParametricTorus(); t.SetRingRadius(25); t.SetCrossSectionRadius(5)\n"
        "s = vtk.vtkParametricFunctionSource(); s.SetParametricFunction(t)\n"
        "s.SetUResolution(120); s.SetVResolution(40)\n"
        "tri = vtk.vtkTriangleFilter(); tri.SetInputConnection(s.GetOutputPort())\n"
        "clean = vtk.vtkCleanPolyData(); clean.SetInputConnection(tri.GetOutputPort()); clean.SetTolerance(1e-6)\n"
        "n = vtk.vtkPolyDataNormals(); n.SetInputConnection(clean.GetOutputPort())\n"
        "n.AutoOrientNormalsOn(); n.ConsistencyOn(); n.SplittingOff()\n"
        "w = vtk.vtkSTLWriter(); w.SetFileName(sys.argv[1]); w.SetFileTypeToBinary()\n"
        "w.SetInputConnection(n.GetOutputPort()); w.Write()\n");
    return Tovo::Test::RunProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path}) == 0;
}

/// A cube of bone (16 mm, centred) in air, 32 voxels of 1 mm along each axis.
void MakeBoneCube(Tovo::Layers::LayerContainer& volume)
{
    constexpr std::uint32_t n = 32;
    volume.Clear();
    volume.SetVoxelSizes(1.0f, 1.0f, 1.0f);
    for (std::uint32_t l = 0; l < n; ++l) {
        Tovo::Layers::Layer* layer = volume.AddLayer();
        ASSERT_TRUE(layer && layer->Allocate(n, n, 16));
        for (std::uint32_t r = 0; r < n; ++r)
            for (std::uint32_t c = 0; c < n; ++c) {
                const bool inside = c >= 8 && c < 24 && r >= 8 && r < 24 && l >= 8 && l < 24;
                layer->GetData()[r * n + c] = inside ? 32768 + 2000 : 32768 - 1000;
            }
        layer->UpdateMinMax();
    }
    volume.UpdateValueRange();
    volume.SetVolumeRange(volume.GetMinValue(), volume.GetMaxValue());
    std::vector<int> histogram;
    volume.CreateHistogram(histogram);
    volume.ResetClipBox(nullptr);
}

/// Whether a pixel differs clearly from the background in any channel.
bool Drawn(QRgb pixel)
{
    return std::abs(qRed(pixel) - Background.red()) > 40 || std::abs(qGreen(pixel) - Background.green()) > 40 ||
           std::abs(qBlue(pixel) - Background.blue()) > 40;
}

/// The number of undo steps (undone and redone again to count them).
int UndoSteps()
{
    HistoryManager* history = HistoryManager::GetInstance();
    int steps = 0;
    for (; history->CanUndo(); ++steps)
        history->Undo();
    for (int i = 0; i < steps; ++i)
        history->Redo();
    return steps;
}

bool IsBackground(QRgb pixel)
{
    return std::abs(qRed(pixel) - Background.red()) <= 2 && std::abs(qGreen(pixel) - Background.green()) <= 2 &&
           std::abs(qBlue(pixel) - Background.blue()) <= 2;
}

class GLWidgetPaintTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Settings& settings = Settings::Instance();
        keptBackground = settings.GetColor(0);
        keptGuide = settings.GetColor(27);
        settings.Colors[0] = Tovo::Math::Color(Background.redF(), Background.greenF(), Background.blueF(), 1.0f);
        settings.Colors[27] = Tovo::Math::Color(Guide.redF(), Guide.greenF(), Guide.blueF(), 1.0f);
        jawFolder = new QTemporaryDir();
        jawPath = jawFolder->filePath(QStringLiteral("jaw.stl"));
        jawWritten = WriteVtkJaw(jawPath);
        // As in the program, the first view lives on and every later view shares its context
        // (the volume programs are built once, in it).
        firstView = new GLWidget(nullptr, nullptr, 0, 1.0f, -1);
        firstView->resize(16, 16);
        firstView->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(firstView));
    }
    static void TearDownTestSuite()
    {
        Settings::Instance().Colors[0] = keptBackground;
        Settings::Instance().Colors[27] = keptGuide;
        delete jawFolder;
        jawFolder = nullptr;
        delete firstView;
        firstView = nullptr;
    }

    void SetUp() override
    {
        HistoryManager::GetInstance()->ClearHistory();
        view = std::make_unique<GLWidget>(nullptr, &layout, 4, RingZoom, -1);
        view->resize(ViewSize, ViewSize);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override
    {
        view.reset();
        // Undo steps point into the study: they go first, as in the program.
        HistoryManager::GetInstance()->ClearHistory();
        study.reset();
        Tovo::OpenGL::WhiteBackground = false;
        Tovo::OpenGL::TransparentBackground = false;
        Tovo::OpenGL::OpaquePicture = false;
        HistoryManager::GetInstance()->ClearHistory();
    }

    /// A study with the imported jaw in its active scene (and the bone cube when asked), shown
    /// from above with the ring at 0.75 of the half view.
    void ShowJawStudy(bool withVolume)
    {
        ASSERT_TRUE(jawWritten) << "python3-vtk9 is missing (scripts/install-deps.sh installs it)";
        study = std::make_unique<Tovo::Studies::Study>(true);
        Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
        ASSERT_TRUE(scene->ImportModelFile(jawPath.toStdWString(), nullptr, nullptr, -1, L"", nullptr));
        // White, so that every channel shows where the jaw is lit.
        scene->GetObjects().front()->GetParameters()->color = Tovo::Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
        if (withVolume)
            MakeBoneCube(study->GetLayerContainer());
        view->SetStudy(study.get(), 4);
        SetRingCamera();
    }

    /// The jaw study without its volume, with the view's model picks going to the layout, as
    /// the window connects them.
    void ShowPickableJawStudy()
    {
        ShowJawStudy(false);
        if (HasFatalFailure())
            return;
        layout.SetVolumeShown(false);
        layout.SetPickStudy(study.get());
        qRegisterMetaType<Tovo::Math::GeometryObjectPoint>();
        QObject::connect(view.get(), &GLWidget::GeometryObjectPointPicked, &layout,
                         &Tovo::Components::BaseViewWidget::GeometryObjectPointPickedSlot);
    }

    /// A point-to-point measurement of the active scene picked by right clicks at the two
    /// points, the pick mode off again afterwards; null when it was not made.
    Tovo::Measurements::Measurement* PickMeasurement(const QPoint& first, const QPoint& second)
    {
        Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
        scene->SetMeasurementsTabActive(true, false);
        scene->GetParameters().pickMode = 7;
        QTest::mouseClick(view.get(), Qt::RightButton, Qt::NoModifier, first);
        QTest::mouseClick(view.get(), Qt::RightButton, Qt::NoModifier, second);
        scene->GetParameters().pickMode = 0;
        EXPECT_EQ(scene->GetMeasurements().size(), 1u);
        return scene->GetMeasurements().size() == 1 ? scene->GetMeasurements().front() : nullptr;
    }

    void SetRingCamera()
    {
        GLWidget::CameraState camera = view->GetCameraState();
        camera.zoom = RingZoom;
        camera.pan = Point();
        camera.rotation = GLWidget::FixedViewRotation(4, 0.0f);
        view->SetCameraState(camera);
    }

    /// One frame drawn and read back (Mesa keeps the back buffer as it was drawn when it swaps).
    QImage Frame(const char* name)
    {
        view->updateGL();
        view->makeCurrent();
        glReadBuffer(GL_BACK);
        QImage frame = view->grabFrameBuffer(false);
        frame.save(ShotDir() + "/" + name + ".png");
        return frame;
    }

    PaintLayout layout;
    std::unique_ptr<Tovo::Studies::Study> study;
    std::unique_ptr<GLWidget> view;

    static Tovo::Math::Color keptBackground, keptGuide;
    static QTemporaryDir* jawFolder;
    static QString jawPath;
    static bool jawWritten;
    static GLWidget* firstView;
};

Tovo::Math::Color GLWidgetPaintTest::keptBackground;
Tovo::Math::Color GLWidgetPaintTest::keptGuide;
QTemporaryDir* GLWidgetPaintTest::jawFolder = nullptr;
QString GLWidgetPaintTest::jawPath;
bool GLWidgetPaintTest::jawWritten = false;
GLWidget* GLWidgetPaintTest::firstView = nullptr;

TEST_F(GLWidgetPaintTest, ViewWithoutStudyDrawsBackgroundGuidesFrameAndLetters)
{
    layout.SetFocusedGLWidget(view.get());
    const QImage frame = Frame("no-study");
    EXPECT_TRUE(IsBackground(frame.pixel(ViewSize / 2, ViewSize / 2)));
    // The focus frame runs along every edge in the guide colour.
    for (const QPoint p : {QPoint(0, ViewSize / 3), QPoint(ViewSize - 1, ViewSize / 3), QPoint(ViewSize / 3, 0),
                           QPoint(ViewSize / 3, ViewSize - 1)}) {
        const QRgb pixel = frame.pixel(p);
        EXPECT_EQ(qRed(pixel), Guide.red()) << p.x() << "," << p.y();
        EXPECT_EQ(qGreen(pixel), Guide.green()) << p.x() << "," << p.y();
        EXPECT_EQ(qBlue(pixel), Guide.blue()) << p.x() << "," << p.y();
    }
    // The rotation guides start at the corners of the centre box and fade towards its centre.
    const int q = ViewSize / 4;
    const QRgb corner = frame.pixel(q + 2, ViewSize - 1 - q);
    const QRgb end = frame.pixel(q + ViewSize / 8 - 2, ViewSize - 1 - q);
    EXPECT_TRUE(Drawn(corner));
    EXPECT_GT(qRed(corner), qRed(end));
    EXPECT_TRUE(IsBackground(frame.pixel(q + ViewSize / 8 + 4, ViewSize - 1 - q)));

    // The six letters lie along the bottom edge from A on the left to F on the right, each
    // written in white inside its button.
    int lastRight = 0;
    for (int v : {0, 1, 2, 3, 4, 5}) {
        const QRect button = view->GetHotSpot(GLWidget::LetterButton0 + v);
        ASSERT_FALSE(button.isEmpty()) << "view " << v;
        EXPECT_GE(button.left(), lastRight) << "view " << v;
        EXPECT_LE(button.bottom(), ViewSize - 10);
        EXPECT_GT(button.top(), ViewSize - 40);
        lastRight = button.right();
        bool white = false;
        for (int y = button.top(); y <= button.bottom(); ++y)
            for (int x = button.left(); x <= button.right(); ++x)
                white = white || qGray(frame.pixel(x, y)) > 200;
        EXPECT_TRUE(white) << "view " << v;
    }
    EXPECT_LT(lastRight, ViewSize);
    // Without a study there are no clip-box texts.
    EXPECT_TRUE(view->GetHotSpot(GLWidget::ClipBoxButton).isEmpty());

    // Another view mode drops the guides; a view that is not focused has no frame.
    GLWidget::CameraState camera = view->GetCameraState();
    camera.viewMode = 2;
    view->SetCameraState(camera);
    layout.SetFocusedGLWidget(nullptr);
    const QImage plain = Frame("no-study-plain");
    EXPECT_TRUE(IsBackground(plain.pixel(q + 2, ViewSize - 1 - q)));
    EXPECT_TRUE(IsBackground(plain.pixel(0, ViewSize / 3)));
}

TEST_F(GLWidgetPaintTest, JawIsDrawnLitWithinTheLayoutsObjectRange)
{
    ShowJawStudy(false);
    if (HasFatalFailure())
        return;
    layout.SetVolumeShown(false);
    const QImage frame = Frame("jaw");
    const int ring = ViewSize / 2 + static_cast<int>(0.75f * ViewSize / 2);
    const QRgb onRing = frame.pixel(ring, ViewSize / 2);
    EXPECT_GT(std::max({qRed(onRing), qGreen(onRing), qBlue(onRing)}), 100) << "the ring is not drawn or not lit";
    EXPECT_TRUE(IsBackground(frame.pixel(ViewSize / 2, ViewSize / 2))) << "the hole of the ring";
    EXPECT_FALSE(view->GetHotSpot(GLWidget::ClipBoxButton).isEmpty());

    // A layout whose id range leaves out the jaw's id draws none of it.
    layout.lowestId = 0xFFFFFFF0u;
    EXPECT_TRUE(IsBackground(Frame("jaw-out-of-range").pixel(ring, ViewSize / 2)));
    layout.lowestId = 0;
    layout.SetObjectsShown(false);
    EXPECT_TRUE(IsBackground(Frame("jaw-objects-hidden").pixel(ring, ViewSize / 2)));
    layout.SetObjectsShown(true);

    // An inactive view only clears.
    view->SetActive(false);
    const QImage inactive = Frame("inactive");
    EXPECT_TRUE(IsBackground(inactive.pixel(ring, ViewSize / 2)));
    EXPECT_TRUE(IsBackground(inactive.pixel(ViewSize / 3, ViewSize - 12))) << "no letters";
}

TEST_F(GLWidgetPaintTest, VolumeIsDrawnWhenTheLayoutShowsIt)
{
    ShowJawStudy(true);
    if (HasFatalFailure())
        return;
    layout.SetVolumeShown(false);
    EXPECT_TRUE(IsBackground(Frame("volume-hidden").pixel(ViewSize / 2, ViewSize / 2)));
    layout.SetVolumeShown(true);
    const QImage shown = Frame("volume-shown");
    EXPECT_TRUE(Drawn(shown.pixel(ViewSize / 2, ViewSize / 2))) << "the bone cube at the centre";
    // The cube (16 mm) ends well inside the ring's hole (radius 20 mm).
    const int hole = ViewSize / 2 + static_cast<int>(0.55f * ViewSize / 2);
    EXPECT_TRUE(IsBackground(shown.pixel(hole, ViewSize / 2)));
}

TEST_F(GLWidgetPaintTest, EmptySceneAndEmptyVolumeDrawWithoutError)
{
    study = std::make_unique<Tovo::Studies::Study>(true);
    view->SetStudy(study.get(), 0);
    layout.SetVolumeShown(true);
    view->makeCurrent();
    while (glGetError() != GL_NO_ERROR) {
    }
    const QImage frame = Frame("empty-study");
    EXPECT_TRUE(IsBackground(frame.pixel(ViewSize / 2, ViewSize / 2)));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLWidgetPaintTest, AnaglyphWritesRedForOneEyeAndGreenBlueForTheOther)
{
    ShowJawStudy(false);
    if (HasFatalFailure())
        return;
    layout.SetVolumeShown(false);
    Settings& settings = Settings::Instance();
    const int keptDistance = settings.EyesDistanceInStereoMode;
    settings.EyesDistanceInStereoMode = 400;

    // Counts the columns of the middle row drawn in red only and in green and blue only.
    const auto count = [](const QImage& frame, int& redOnly, int& greenBlueOnly, int& both) {
        redOnly = greenBlueOnly = both = 0;
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, frame.height() / 2);
            // Clearly drawn against clearly untouched, so that dim edges count for neither.
            const int red = std::abs(qRed(p) - Background.red());
            const int greenBlue = std::abs(qGreen(p) - Background.green());
            redOnly += red > 40 && greenBlue < 10;
            greenBlueOnly += greenBlue > 40 && red < 10;
            both += red > 40 && greenBlue > 40;
        }
    };
    int redOnly = 0, greenBlueOnly = 0, both = 0;
    count(Frame("mono"), redOnly, greenBlueOnly, both);
    EXPECT_EQ(redOnly, 0);
    EXPECT_EQ(greenBlueOnly, 0);
    EXPECT_GT(both, 0);

    layout.SetStereo(true);
    count(Frame("anaglyph"), redOnly, greenBlueOnly, both);
    settings.EyesDistanceInStereoMode = keptDistance;
    // The eyes see the ring shifted apart: the red picture of the first eye survives the second.
    EXPECT_GT(redOnly, 3);
    EXPECT_GT(greenBlueOnly, 3);
}

TEST_F(GLWidgetPaintTest, DistanceLegendShowsItsNineBands)
{
    ShowJawStudy(false);
    if (HasFatalFailure())
        return;
    view->SetLegendsShown(true);
    // The ring kept clear of the legend.
    GLWidget::CameraState camera = view->GetCameraState();
    camera.zoom = RingZoom / 2;
    view->SetCameraState(camera);
    Tovo::Geometry::GeometryParameters& parameters = study->GetActiveGeometry()->GetParameters();
    parameters.distanceMapShown = true;
    parameters.distanceMapKind = Tovo::Geometry::Geometry::OcclusionDistanceMap;
    const QImage frame = Frame("legend");
    struct Band {
        int index, red, green, blue;
    };
    // Probed at the right end of each band, clear of its label.
    for (const Band& b : {Band{0, 0, 0, 255}, Band{2, 223, 0, 25}, Band{4, 247, 163, 0}, Band{8, 255, 255, 255}}) {
        const QRgb pixel = frame.pixel(ViewSize - 11, 125 - 10 * b.index);
        EXPECT_EQ(qRed(pixel), b.red) << "band " << b.index;
        EXPECT_EQ(qGreen(pixel), b.green) << "band " << b.index;
        EXPECT_EQ(qBlue(pixel), b.blue) << "band " << b.index;
    }
    parameters.distanceMapShown = false;
    EXPECT_TRUE(IsBackground(Frame("no-legend").pixel(ViewSize - 11, 125)));
}

TEST_F(GLWidgetPaintTest, ButtonsChooseViewsLayoutsAndTheClipBox)
{
    ShowJawStudy(false);
    if (HasFatalFailure())
        return;
    view->SetLayoutButtonsShown(true);
    const QImage frame = Frame("buttons");
    const QRect full = view->GetHotSpot(GLWidget::FullScreenButton);
    EXPECT_EQ(full, QRect(ViewSize - 14, 4, 10, 10));
    EXPECT_EQ(frame.pixel(full.topLeft()), qRgb(255, 255, 255));
    EXPECT_EQ(view->GetHotSpot(GLWidget::OneByThreeButton), QRect(ViewSize - 28, 4, 10, 10));
    EXPECT_EQ(view->GetHotSpot(GLWidget::TwoByTwoButton), QRect(ViewSize - 42, 4, 10, 10));

    QSignalSpy fullScreen(view.get(), &GLWidget::SetFullScreenView);
    QSignalSpy twoByTwo(view.get(), &GLWidget::Set2x2View);
    QSignalSpy oneByThree(view.get(), &GLWidget::Set1x3View);
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, full.center());
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, view->GetHotSpot(GLWidget::TwoByTwoButton).center());
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier,
                      view->GetHotSpot(GLWidget::OneByThreeButton).center());
    EXPECT_EQ(fullScreen.count(), 1);
    EXPECT_EQ(twoByTwo.count(), 1);
    EXPECT_EQ(oneByThree.count(), 1);
    EXPECT_EQ(UndoSteps(), 0);

    // A letter button turns to its fixed view, fitted, as one undo step.
    const GLWidget::CameraState before = view->GetCameraState();
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier,
                      view->GetHotSpot(GLWidget::LetterButton0 + 2).center());
    EXPECT_EQ(layout.viewsSet, std::vector<int>{2});
    EXPECT_EQ(UndoSteps(), 1);
    const Matrix left = GLWidget::FixedViewRotation(2, view->GetSideViewTilt());
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(view->GetCameraState().rotation.m[i], left.m[i], 1e-9) << i;
    EXPECT_NE(view->GetCameraState().zoom, view->GetResetZoom()) << "not fitted";
    HistoryManager::GetInstance()->Undo();
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, before.zoom);

    // The clip-box text switches the clip box as one undo step.
    Frame("buttons-again");
    const QRect clipBox = view->GetHotSpot(GLWidget::ClipBoxButton);
    ASSERT_FALSE(clipBox.isEmpty());
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, clipBox.center());
    EXPECT_TRUE(view->GetCameraState().clipBoxEnabled);
    HistoryManager::GetInstance()->Undo();
    EXPECT_FALSE(view->GetCameraState().clipBoxEnabled);

    // A locked layout ignores the direction buttons.
    layout.viewsSet.clear();
    HistoryManager::GetInstance()->ClearHistory();
    layout.locked = true;
    const GLWidget::CameraState kept = view->GetCameraState();
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier,
                      view->GetHotSpot(GLWidget::LetterButton0 + 5).center());
    layout.locked = false;
    EXPECT_TRUE(layout.viewsSet.empty());
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, kept.zoom);
}

TEST_F(GLWidgetPaintTest, TextServicesSwapTheirColourChannels)
{
    const auto textColour = [&](bool normalized) {
        view->updateGL();
        view->makeCurrent();
        if (normalized)
            view->DrawTextNormalized(0.0f, 0.0f, L"MMMM", 0x0000FF);
        else
            view->DrawText(ViewSize / 2, ViewSize / 2, L"MMMM", 0x0000FF);
        glReadBuffer(GL_BACK);
        const QImage frame = view->grabFrameBuffer(false);
        int red = 0, blue = 0;
        for (int y = ViewSize / 2 - 20; y < ViewSize / 2 + 20; ++y)
            for (int x = ViewSize / 2; x < ViewSize / 2 + 60; ++x) {
                const QRgb p = frame.pixel(x, y);
                red += qRed(p) > 200 && qBlue(p) < 60;
                blue += qBlue(p) > 200 && qRed(p) < 60;
            }
        return std::make_pair(red, blue);
    };
    const auto plain = textColour(false);
    EXPECT_EQ(plain.first, 0);
    EXPECT_GT(plain.second, 0) << "0x0000FF is blue in pixel texts";
    const auto normalized = textColour(true);
    EXPECT_GT(normalized.first, 0) << "0x0000FF is red in normalised texts";
    EXPECT_EQ(normalized.second, 0);
    EXPECT_GT(view->GetTextWidth(L"MMMM"), view->GetTextWidth(L"M"));
}

/// Whether a text line in white stands on the baseline, left in the view.
bool LineWritten(const QImage& frame, int baseline)
{
    for (int y = baseline - 9; y < baseline; ++y)
        for (int x = 10; x < 200; ++x)
            if (qGray(frame.pixel(x, y)) > 200)
                return true;
    return false;
}

TEST_F(GLWidgetPaintTest, PickHintsTellWhatTheNextRightClickPicks)
{
    study = std::make_unique<Tovo::Studies::Study>(true);
    view->SetStudy(study.get(), 0);
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    Tovo::Geometry::GeometryParameters& parameters = scene->GetParameters();
    // The clip-box texts take the lines down to 49; the hints start at 63.
    constexpr int First = 63, Second = 77;
    const struct {
        const char* name;
        int mode;
        bool extraHints, measurementsTab, analysisTab, collisions;
        bool first, second;
        bool contourTab = false;
    } cases[] = {
        {"none", 0, false, false, false, false, false, false},
        {"coordinate system", 2, false, false, false, false, true, false},
        {"condyle without extra hints", 3, false, false, false, false, false, false},
        {"condyle", 3, true, false, false, false, true, false},
        {"measurement outside its tab", 7, false, false, false, false, false, false},
        {"measurement", 7, false, true, false, false, true, false},
        {"plane", 13, false, true, false, false, true, false},
        {"symmetry, two lines", 17, false, false, true, false, true, true},
        {"collisions found", 0, false, false, false, true, true, false},
        {"measurement and collisions", 7, false, true, false, true, true, true},
        {"contour point", 20, false, false, false, false, true, false},
        {"contour point removed", 21, false, false, false, false, true, false},
        {"contour point picked", 24, false, false, false, false, true, false, true},
        {"contour point picked outside its tab", 24, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        parameters.pickMode = c.mode;
        view->SetExtraPickHintsShown(c.extraHints);
        scene->SetMeasurementsTabActive(c.measurementsTab, false);
        scene->SetAnalysisTabActive(c.analysisTab);
        parameters.distanceMapShown = c.collisions;
        parameters.distanceMapKind = c.collisions ? Tovo::Geometry::Geometry::CollisionDistanceMap : 0;
        scene->SetCollidingFaceCount(c.collisions ? 6 : 0);
        parameters.contourTabShown = c.contourTab;
        const QImage frame = Frame("pick-hint");
        if (c.mode >= 20)
            frame.save(ShotDir() + "/pick-hint-" + QString::number(c.mode) + (c.first ? "" : "-none") + ".png");
        EXPECT_TRUE(LineWritten(frame, 35)) << "the clip-box text";
        EXPECT_EQ(LineWritten(frame, First), c.first);
        EXPECT_EQ(LineWritten(frame, Second), c.second);
    }
    parameters.contourTabShown = false;
    // Collisions shown but none found write nothing.
    parameters.pickMode = 0;
    parameters.distanceMapShown = true;
    parameters.distanceMapKind = Tovo::Geometry::Geometry::CollisionDistanceMap;
    scene->SetCollidingFaceCount(0);
    EXPECT_FALSE(LineWritten(Frame("no-collisions"), First));

    // The superimposition views count their points instead; tiled pictures leave hints out.
    parameters.distanceMapShown = false;
    parameters.pickMode = 2;
    view->SetSuperimpositionModelView(true);
    view->SetSuperimpositionVolumeView(true);
    const QImage superimposition = Frame("superimposition-hints");
    EXPECT_TRUE(LineWritten(superimposition, First));
    EXPECT_TRUE(LineWritten(superimposition, Second));
    EXPECT_FALSE(LineWritten(superimposition, Second + 14)) << "no pick-mode hint beside them";
    view->SetSuperimpositionModelView(false);
    view->SetSuperimpositionVolumeView(false);
    std::unique_ptr<QImage> picture(view->ScreenShot(ViewSize, ViewSize, nullptr, true));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(LineWritten(*picture, 35));
    EXPECT_FALSE(LineWritten(*picture, First));
}

// The first line names what is selected: the current mesh (or group), then the current implant.
TEST_F(GLWidgetPaintTest, TheFirstLineNamesTheSelection)
{
    ShowJawStudy(false);
    if (HasFatalFailure())
        return;
    layout.SetVolumeShown(false);
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    Tovo::Geometry::GeometryObject* jaw = scene->GetObjects().front();
    jaw->SetName(L"Lower jaw", false);
    // The ring small in the middle, clear of the texts.
    GLWidget::CameraState camera = view->GetCameraState();
    camera.zoom = 0.15f;
    view->SetCameraState(camera);
    // The rightmost written pixel of the line at baseline 15.
    const auto lineEnd = [](const QImage& frame) {
        int end = -1;
        for (int y = 15 - 12; y <= 15 + 3; ++y)
            for (int x = 10; x < frame.width() - 2; ++x)
                if (qGray(frame.pixel(x, y)) > 200)
                    end = std::max(end, x);
        return end;
    };
    Tovo::Geometry::GeometryParameters& parameters = scene->GetParameters();
    parameters.currentItemIsObject = true;
    parameters.currentObjectId = -1;
    EXPECT_EQ(scene->GetSelectionText(), L"");
    const int label = lineEnd(Frame("selected-nothing"));
    EXPECT_GT(label, 40) << "the label alone";
    parameters.currentObjectId = jaw->GetObjectId();
    EXPECT_EQ(scene->GetSelectionText(), L"Lower jaw");
    // The name follows the label: nine letters, some 50 pixels more in the layer's font.
    EXPECT_GT(lineEnd(Frame("selected-jaw")), label + 40);
}

// While exactly Control or exactly Shift is held, the current item's manipulator point (put at
// the scene origin, in the middle of the view) carries a green mark: a cross for Control, a circle of
// radius 90 for Shift.
TEST_F(GLWidgetPaintTest, HeldControlOrShiftMarksTheManipulatorPoint)
{
    ShowJawStudy(false);
    if (HasFatalFailure())
        return;
    layout.SetVolumeShown(false);
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    scene->GetParameters().sceneMatrix.SetIdentity();
    Tovo::Geometry::GeometryObject* jaw = scene->GetObjects().front();
    jaw->GetParameters()->manipulatorPoints[0] = Point();
    jaw->GetParameters()->activeManipulatorPoint = 0;
    scene->GetParameters().currentItemIsObject = true;
    scene->GetParameters().currentObjectId = jaw->GetObjectId();
    const int c = ViewSize / 2;
    const auto green = [](const QImage& frame, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QRgb pixel = frame.pixel(x + dx, y + dy);
                if (qGreen(pixel) > 200 && qRed(pixel) < 60 && qBlue(pixel) < 60)
                    return true;
            }
        return false;
    };
    const struct {
        const char* name;
        std::vector<Qt::Key> held;
        bool mark, cross, circle;
    } cases[] = {
        {"nothing held", {}, false, false, false},
        {"control", {Qt::Key_Control}, true, true, false},
        {"shift", {Qt::Key_Shift}, true, false, true},
        {"both", {Qt::Key_Control, Qt::Key_Shift}, false, false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (Qt::Key key : k.held)
            QTest::keyPress(view.get(), key);
        const QImage frame = Frame((std::string("manipulator-") + k.name).c_str());
        for (Qt::Key key : k.held)
            QTest::keyRelease(view.get(), key);
        EXPECT_EQ(green(frame, c, c), k.mark);
        EXPECT_EQ(green(frame, c + 15, c), k.cross);
        EXPECT_EQ(green(frame, c, c - 15), k.cross);
        EXPECT_EQ(green(frame, c + 90, c), k.circle);
        EXPECT_EQ(green(frame, c, c + 90), k.circle);
        EXPECT_FALSE(green(frame, c + 60, c + 60)) << "nothing off the mark";
    }
    EXPECT_FALSE(green(Frame("manipulator-released"), c, c));
}

TEST_F(GLWidgetPaintTest, TransformInformationOfTheCurrentObjectComesBeforeTheHints)
{
    ShowJawStudy(false);
    if (HasFatalFailure())
        return;
    layout.SetVolumeShown(false);
    // The ring small in the middle, clear of the texts.
    GLWidget::CameraState camera = view->GetCameraState();
    camera.zoom = 0.15f;
    view->SetCameraState(camera);
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    Tovo::Geometry::GeometryParameters& parameters = scene->GetParameters();
    parameters.currentItemIsObject = true;
    parameters.currentObjectId = scene->GetObjects().front()->GetObjectId();
    parameters.pickMode = 2;

    view->SetTransformInfoShown(true);
    const QImage shown = Frame("transform-info");
    EXPECT_TRUE(LineWritten(shown, 63)) << "rotation";
    EXPECT_TRUE(LineWritten(shown, 77)) << "panning";
    EXPECT_TRUE(LineWritten(shown, 91)) << "the hint under them";

    // Without a visible current object there is nothing to tell.
    scene->GetObjects().front()->SetVisible(false, nullptr);
    const QImage hidden = Frame("transform-info-hidden");
    EXPECT_TRUE(LineWritten(hidden, 63)) << "the hint moves up";
    EXPECT_FALSE(LineWritten(hidden, 77));
    scene->GetObjects().front()->SetVisible(true, nullptr);
    view->SetTransformInfoShown(false);
    EXPECT_FALSE(LineWritten(Frame("transform-info-off"), 77));
}

TEST_F(GLWidgetPaintTest, TiledPictureEqualsOneDrawnWhole)
{
    ShowJawStudy(false);
    if (HasFatalFailure())
        return;
    layout.SetVolumeShown(false);
    // A view of half the size draws the picture in four tiles; the view of the picture's size in one.
    GLWidget small(nullptr, &layout, 4, RingZoom, -1);
    small.resize(ViewSize / 2, ViewSize / 2);
    small.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&small));
    small.SetStudy(study.get(), 4);
    small.SetCameraState(view->GetCameraState());
    Tovo::Geometry::GeometryParameters& parameters = study->GetActiveGeometry()->GetParameters();
    parameters.distanceMapKind = Tovo::Geometry::Geometry::OcclusionDistanceMap;

    // With decorations the texts (top left), the legend (top right) and the letters (bottom
    // right) each belong to one tile and appear once.
    const struct {
        const char* name;
        bool decorations;
    } cases[] = {{"plain", false}, {"texts", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (GLWidget* v : {&small, view.get()})
            v->SetLegendsShown(c.decorations);
        parameters.distanceMapShown = c.decorations;
        float pixelsPerUnit = 0.0f;
        std::unique_ptr<QImage> tiled(small.ScreenShot(ViewSize, ViewSize, &pixelsPerUnit, c.decorations));
        ASSERT_TRUE(tiled);
        EXPECT_NEAR(pixelsPerUnit, 0.025f * RingZoom * (ViewSize / 2), 1e-3f);
        std::unique_ptr<QImage> single(view->ScreenShot(ViewSize, ViewSize, nullptr, c.decorations));
        ASSERT_TRUE(single);
        tiled->save(ShotDir() + "/tiled-" + c.name + ".png");
        single->save(ShotDir() + "/whole-" + c.name + ".png");

        ASSERT_EQ(tiled->size(), single->size());
        int differing = 0, drawn = 0;
        for (int y = 0; y < ViewSize; ++y)
            for (int x = 0; x < ViewSize; ++x) {
                const QRgb a = tiled->pixel(x, y), b = single->pixel(x, y);
                drawn += Drawn(b);
                differing += std::abs(qRed(a) - qRed(b)) > 8 || std::abs(qGreen(a) - qGreen(b)) > 8 ||
                             std::abs(qBlue(a) - qBlue(b)) > 8;
            }
        EXPECT_GT(drawn, ViewSize * 4) << "the ring is missing from the picture";
        EXPECT_LT(differing, ViewSize * ViewSize / 200) << "tiles differ from the whole picture";
        if (c.decorations) {
            // The legend's top band where the whole picture has it; no second clip-box text where
            // the bottom-right tile has its own corner (in the ring's hole).
            EXPECT_EQ(tiled->pixel(ViewSize - 11, 45), qRgb(255, 255, 255));
            int white = 0;
            for (int y = ViewSize / 2 + 26; y < ViewSize / 2 + 35; ++y)
                for (int x = ViewSize / 2 + 10; x < ViewSize / 2 + 50; ++x)
                    white += qGray(tiled->pixel(x, y)) > 200;
            EXPECT_EQ(white, 0);
        }
    }
    // Decorations are back on after a picture, and the view's buttons are its own again.
    const QImage frame = Frame("after-picture");
    EXPECT_FALSE(view->GetHotSpot(GLWidget::LetterButton0).isEmpty());
    EXPECT_LE(small.GetHotSpot(GLWidget::LetterButton0 + 5).right(), ViewSize / 2);
}

TEST_F(GLWidgetPaintTest, PictureFlagsChooseTheBackground)
{
    struct Case {
        const char* name;
        bool white, transparent, opaque;
        QRgb expected;
    };
    const Case cases[] = {
        {"plain", false, false, false, qRgba(Background.red(), Background.green(), Background.blue(), 255)},
        {"white", true, false, false, qRgba(255, 255, 255, 255)},
        {"transparent", false, true, false, qRgba(Background.red(), Background.green(), Background.blue(), 0)},
        {"transparent-opaque", false, true, true, qRgba(Background.red(), Background.green(), Background.blue(), 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tovo::OpenGL::WhiteBackground = c.white;
        Tovo::OpenGL::TransparentBackground = c.transparent;
        Tovo::OpenGL::OpaquePicture = c.opaque;
        std::unique_ptr<QImage> picture(view->ScreenShot(ViewSize + 20, ViewSize / 2, nullptr, false));
        ASSERT_TRUE(picture);
        const QRgb corner = picture->pixel(ViewSize + 10, 5);
        EXPECT_NEAR(qAlpha(corner), qAlpha(c.expected), 1);
        if (qAlpha(c.expected) != 0) {
            EXPECT_NEAR(qRed(corner), qRed(c.expected), 2);
            EXPECT_NEAR(qGreen(corner), qGreen(c.expected), 2);
            EXPECT_NEAR(qBlue(corner), qBlue(c.expected), 2);
        }
    }
}

TEST_F(GLWidgetPaintTest, AltPressPicksAPivotThatStaysInPlaceWhileTurning)
{
    ShowJawStudy(false);
    if (HasFatalFailure())
        return;
    layout.SetVolumeShown(false);
    Frame("pivot-start");
    // Press on the ring with Alt, then drag.
    const QPoint onRing(ViewSize / 2 + static_cast<int>(0.75f * ViewSize / 2), ViewSize / 2);
    const auto screenOf = [&](const Point& world) {
        Matrix m;
        view->GetViewMatrix(m, true, true, true);
        return world.Transform(m);
    };
    // The surface point under the cursor, in the world.
    float nx = 0.0f, ny = 0.0f;
    view->ScreenToNormalized(onRing.x(), onRing.y(), nx, ny);
    Matrix m;
    view->GetViewMatrix(m, true, true, true);
    Tovo::Math::GeometryObjectPoint hit;
    ASSERT_TRUE(view->PickObjectPoint(nx, ny, m, hit));
    Matrix world;
    study->GetActiveGeometry()->GetObjectMatrix(world, hit.objectId);
    const Point probe = hit.point.Transform(world);
    const Point before = screenOf(probe);
    EXPECT_NEAR(before.x, nx, 1e-3f);
    EXPECT_NEAR(before.y, ny, 1e-3f);

    QTest::mousePress(view.get(), Qt::LeftButton, Qt::AltModifier, onRing);
    Tovo::Test::Drag(view.get(), onRing + QPoint(-20, 0));
    Tovo::Test::Drag(view.get(), onRing + QPoint(-20, 15));
    const Point after = screenOf(probe);
    const QImage marked = Frame("pivot-marker");
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, onRing + QPoint(-20, 15));
    // The pivot keeps its place on the screen; the red marker is drawn there.
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    const QRgb marker = marked.pixel(onRing);
    EXPECT_GT(qRed(marker), 150);
    EXPECT_LT(qGreen(marker), 80);

    // Without Alt the same drag turns about the origin and moves that point.
    SetRingCamera();
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, onRing);
    Tovo::Test::Drag(view.get(), onRing + QPoint(-20, 0));
    Tovo::Test::Drag(view.get(), onRing + QPoint(-20, 15));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, onRing + QPoint(-20, 15));
    const Point turned = screenOf(probe);
    EXPECT_GT(std::hypot(turned.x - before.x, turned.y - before.y), 0.05f);
}

TEST_F(GLWidgetPaintTest, RightPressPicksIntoTheSceneAndAModelPointDragIsOneUndoStep)
{
    ShowPickableJawStudy();
    if (HasFatalFailure())
        return;
    qRegisterMetaType<Tovo::Math::Vector>();
    qRegisterMetaType<Point>();
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    Tovo::Geometry::GeometryParameters& parameters = scene->GetParameters();
    QObject::connect(view.get(), &GLWidget::ViewPointPicked, &layout,
                     &Tovo::Components::BaseViewWidget::ViewPointPickedSlot);
    QSignalSpy picked(view.get(), &GLWidget::GeometryObjectPointPicked);
    QSignalSpy finished(view.get(), &GLWidget::FinishGeometryObjectPointPicked);
    QSignalSpy rays(view.get(), &GLWidget::ViewPointPicked);
    Frame("picking");
    // The ring's outer edge at 25 mm is 90 pixels right of the centre (3.6 pixels per mm).
    const QPoint right(ViewSize / 2 + 90, ViewSize / 2), left(ViewSize / 2 - 90, ViewSize / 2);
    const auto world = [&](const Tovo::Math::GeometryObjectPoint& point) {
        Point p;
        EXPECT_TRUE(scene->GetPickedPoint(point, p));
        return p;
    };
    const GLWidget::CameraState camera = view->GetCameraState();

    // Without a pick mode a right click picks nothing.
    QTest::mouseClick(view.get(), Qt::RightButton, Qt::NoModifier, right);
    EXPECT_EQ(picked.count(), 0);
    EXPECT_EQ(finished.count(), 0);

    // A model point: the top of the tube (radius 5 mm) at 25 mm from the centre, one undo step.
    parameters.pickMode = 2;
    QTest::mouseClick(view.get(), Qt::RightButton, Qt::NoModifier, right);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    ASSERT_EQ(parameters.orientationPoints.size(), 1u);
    const Point first = world(parameters.orientationPoints[0]);
    EXPECT_NEAR(std::hypot(first.x, first.y), 25.0f, 0.3f);
    EXPECT_NEAR(std::fabs(first.z), 5.0f, 0.2f);
    EXPECT_EQ(UndoSteps(), 1);

    // A left drag from the point to the other side of the ring moves it there, as one more
    // step, and leaves the camera alone.
    Tovo::Test::Press(view.get(), right);
    for (int step = 1; step <= 4; ++step)
        Tovo::Test::Drag(view.get(), right + (left - right) * step / 4);
    Tovo::Test::Release(view.get(), left);
    const Point moved = world(parameters.orientationPoints[0]);
    EXPECT_NEAR(moved.x, -first.x, 0.3f);
    EXPECT_NEAR(moved.y, first.y, 0.3f);
    EXPECT_NEAR(moved.z, first.z, 0.2f);
    EXPECT_EQ(UndoSteps(), 2);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view->GetCameraState().rotation.m[i], camera.rotation.m[i]);
    EXPECT_EQ(view->GetCameraState().pan.x, camera.pan.x);
    HistoryManager::GetInstance()->Undo();
    const Point back = world(parameters.orientationPoints[0]);
    EXPECT_NEAR(back.x, first.x, 1e-4f);
    EXPECT_NEAR(back.y, first.y, 1e-4f);

    // The cutting polyline takes the ray under the cursor, along the view axis.
    parameters.pickMode = 1;
    QTest::mouseClick(view.get(), Qt::RightButton, Qt::NoModifier, QPoint(ViewSize / 2, ViewSize / 2));
    ASSERT_EQ(rays.count(), 1);
    const Tovo::Math::Vector direction = rays.takeFirst().at(2).value<Tovo::Math::Vector>();
    EXPECT_NEAR(std::fabs(direction.z), direction.Length(), 1e-4f);
}

TEST_F(GLWidgetPaintTest, MeasurementPointDragAndNoteStrokeAreOneUndoStepEach)
{
    ShowPickableJawStudy();
    if (HasFatalFailure())
        return;
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    Frame("measurement-drag");
    // The ring's outer edge at 25 mm lies 90 pixels from the centre (3.6 pixels per mm).
    const QPoint right(ViewSize / 2 + 90, ViewSize / 2), left(ViewSize / 2 - 90, ViewSize / 2),
        top(ViewSize / 2, ViewSize / 2 - 90);
    const GLWidget::CameraState camera = view->GetCameraState();

    // A point-to-point measurement picked on the ring, then its first point dragged across.
    Tovo::Measurements::Measurement* measurement = PickMeasurement(right, top);
    ASSERT_NE(measurement, nullptr);
    Point first, other;
    ASSERT_TRUE(measurement->GetPoint(0, first));
    ASSERT_TRUE(measurement->GetPoint(1, other));
    HistoryManager::GetInstance()->ClearHistory();

    Tovo::Test::Press(view.get(), right);
    EXPECT_EQ(scene->GetMouseActionCode(), 1) << "the press grabs the measurement's point";
    for (int step = 1; step <= 4; ++step)
        Tovo::Test::Drag(view.get(), right + (left - right) * step / 4);
    Tovo::Test::Release(view.get(), left);
    EXPECT_EQ(scene->GetMouseActionCode(), 0);
    Point moved, kept;
    ASSERT_TRUE(measurement->GetPoint(0, moved));
    ASSERT_TRUE(measurement->GetPoint(1, kept));
    EXPECT_NEAR(moved.x, -first.x, 0.3f);
    EXPECT_NEAR(moved.y, first.y, 0.3f);
    EXPECT_NEAR(moved.z, first.z, 0.2f) << "the point follows the ring's surface";
    EXPECT_EQ(kept, other);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view->GetCameraState().rotation.m[i], camera.rotation.m[i]) << "the camera stays";
    EXPECT_EQ(UndoSteps(), 1);
    HistoryManager::GetInstance()->Undo();
    Point back;
    ASSERT_TRUE(measurement->GetPoint(0, back));
    EXPECT_NEAR(back.x, first.x, 1e-4f);
    EXPECT_NEAR(back.y, first.y, 1e-4f);
    EXPECT_NEAR(back.z, first.z, 1e-4f);

    // A note stroke: the right press paints, the moves go on painting, the release closes it.
    scene->SetMeasurementsTabActive(false, false);
    scene->SetNotesTabActive(true);
    const std::uint8_t key = scene->AddRegionNote(L"Caries", 0, 0, 0, false, 0);
    scene->GetRegionNote(key)->SetStoredVisible(true);
    scene->StartRegionPainting(key);
    HistoryManager::GetInstance()->ClearHistory();
    Tovo::Geometry::GeometryObject* ring = scene->GetObjects().front();
    const auto painted = [&] {
        int count = 0;
        for (int f = 0; f < ring->GetFaceCount(); ++f)
            count += Tovo::Geometry::IsMarkedForNote(ring->GetFaces()[f], key);
        return count;
    };
    QTest::mousePress(view.get(), Qt::RightButton, Qt::NoModifier, right);
    const int afterPress = painted();
    EXPECT_GT(afterPress, 0);
    EXPECT_EQ(scene->GetMouseActionCode(), 8);
    Tovo::Test::SendMouse(view.get(), QEvent::MouseMove, top, Qt::NoButton, Qt::RightButton);
    EXPECT_GT(painted(), afterPress) << "the move paints where the cursor went";
    QTest::mouseRelease(view.get(), Qt::RightButton, Qt::NoModifier, top);
    EXPECT_EQ(scene->GetMouseActionCode(), 0);
    EXPECT_FALSE(scene->IsRegionStrokeOpen());
    EXPECT_EQ(UndoSteps(), 1) << "one stroke, one step";
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(painted(), 0);
}

TEST_F(GLWidgetPaintTest, ADraggedMeasurementPointGoesOntoTheNearerOfTheMeshAndTheVolume)
{
    ShowJawStudy(true);
    if (HasFatalFailure())
        return;
    // Voxels of 3 mm: the bone cube spans -24..24 mm on every axis and covers the ring's inner
    // side (20..24 mm from the centre) from above; its top lies 24 mm out, the ring's 5 mm.
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    volume.SetVoxelSizes(3.0f, 3.0f, 3.0f);
    volume.ResetClipBox(nullptr);
    // Only the bone is seen (and picked), not the soft tissue around it.
    volume.SetVolumeRange(32768 + 1000, volume.GetMaxValue());
    layout.SetVolumeShown(false);
    layout.SetPickStudy(study.get());
    qRegisterMetaType<Tovo::Math::GeometryObjectPoint>();
    QObject::connect(view.get(), &GLWidget::GeometryObjectPointPicked, &layout,
                     &Tovo::Components::BaseViewWidget::GeometryObjectPointPickedSlot);
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    Frame("nearer-drag-picking");
    // 3.6 pixels per mm: the ring's outer edge at 25 mm, 22 mm on the ring's inner side.
    const QPoint right(ViewSize / 2 + 90, ViewSize / 2), top(ViewSize / 2, ViewSize / 2 - 90);
    const QPoint overBoth(ViewSize / 2 + 79, ViewSize / 2), ringOnly(ViewSize / 2, ViewSize / 2 + 90);
    Tovo::Measurements::Measurement* measurement = PickMeasurement(right, top);
    ASSERT_NE(measurement, nullptr);
    Point first;
    ASSERT_TRUE(measurement->GetPoint(0, first));
    layout.SetVolumeShown(true);
    Frame("nearer-drag-volume");

    const auto dragTo = [&](const QPoint& from, const QPoint& to) {
        Tovo::Test::Press(view.get(), from);
        EXPECT_EQ(scene->GetMouseActionCode(), 1) << "the press grabs the measurement's point";
        for (int step = 1; step <= 4; ++step)
            Tovo::Test::Drag(view.get(), from + (to - from) * step / 4);
        Tovo::Test::Release(view.get(), to);
        Point moved;
        EXPECT_TRUE(measurement->GetPoint(0, moved));
        return moved;
    };
    // Where the bone lies over the ring, the point lands on the bone's top face.
    const Point onBone = dragTo(right, overBoth);
    EXPECT_NEAR(onBone.x, first.x * 22.0f / 25.0f, 0.5f);
    // Within the bone's outer voxel layer (21..24 mm).
    EXPECT_NEAR(std::fabs(onBone.z), 22.5f, 1.6f) << "the point went onto the mesh behind the bone";
    EXPECT_GT(onBone.z * first.z, 0.0f) << "the side that faces the camera";
    // Where only the ring lies, on the ring's top.
    const Point onRing = dragTo(overBoth, ringOnly);
    EXPECT_NEAR(std::hypot(onRing.x, onRing.y), 25.0f, 0.5f);
    EXPECT_NEAR(onRing.z, first.z, 0.3f);
}

TEST_F(GLWidgetPaintTest, FramebufferPicturesFitTheSceneFromTheirView)
{
    ShowJawStudy(false);
    if (HasFatalFailure())
        return;
    view->makeCurrent();
    {
        // An empty scene keeps the reset zoom.
        Tovo::Studies::Study empty(true);
        Tovo::Components::GLFramebufferObject buffer(200, 200, 1.0f);
        buffer.SetStudy(&empty);
        buffer.RenderView(0);
        EXPECT_FLOAT_EQ(buffer.GetZoom(), 0.25f);
    }
    Tovo::Components::GLFramebufferObject buffer(200, 200, 1.0f);
    ASSERT_TRUE(buffer.isValid());
    buffer.SetStudy(study.get());
    buffer.RenderView(4);
    EXPECT_FALSE(buffer.IsMaxillaShown());
    EXPECT_TRUE(buffer.IsMandibleShown());
    buffer.RenderView(12);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(buffer.GetRotation().m[i], Matrix().m[i]) << "view 12 turns nothing";
    EXPECT_FALSE(buffer.IsMaxillaShown()) << "view 12 keeps the jaw flags";

    buffer.RenderView(5);
    EXPECT_TRUE(buffer.IsMaxillaShown());
    EXPECT_FALSE(buffer.IsMandibleShown());
    buffer.RenderView(4);
    EXPECT_GT(buffer.GetZoom(), 0.25f) << "fitted";
    float pixelsPerUnit = 0.0f;
    std::unique_ptr<QImage> picture(buffer.ScreenShot(200, 200, &pixelsPerUnit));
    ASSERT_TRUE(picture);
    picture->save(ShotDir() + "/framebuffer-top.png");
    EXPECT_EQ(picture->size(), QSize(200, 200));
    EXPECT_NEAR(pixelsPerUnit, 0.025f * buffer.GetZoom() * 200, 1e-3f);
    // Fitted, the ring fills the picture: drawn near the left and right edges, empty at the centre.
    EXPECT_TRUE(IsBackground(picture->pixel(100, 100)));
    int drawnColumns = 0;
    for (int x = 0; x < 200; ++x)
        drawnColumns += Drawn(picture->pixel(x, 100));
    EXPECT_GT(drawnColumns, 10);
    bool nearLeft = false;
    for (int x = 0; x < 40; ++x)
        nearLeft = nearLeft || Drawn(picture->pixel(x, 100));
    EXPECT_TRUE(nearLeft);
    EXPECT_EQ(qAlpha(picture->pixel(100, 100)), 255);
}

TEST_F(GLWidgetPaintTest, DoubleClickOnNothingTellsTheLayout)
{
    QSignalSpy doubleClick(view.get(), &GLWidget::DoubleClick);
    Tovo::Test::DoubleClick(view.get(), QPoint(ViewSize / 2, ViewSize / 2));
    ASSERT_EQ(doubleClick.count(), 1);
    EXPECT_EQ(doubleClick.front().front().value<GLWidget*>(), view.get());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

/// A box mesh centred at the origin, wound as the scene's closed meshes are.
Tovo::Geometry::GeometryObject* AddSceneBox(Tovo::Geometry::Geometry& scene, int id, float half,
                                            const Tovo::Math::Color& color)
{
    Tovo::Geometry::GeometryObject* box = scene.AddGeometryObject(id, L"box");
    const Point origin(-half, -half, -half);
    const Tovo::Math::Vector x(2 * half, 0, 0), y(0, 2 * half, 0), z(0, 0, 2 * half);
    box->CreateBox(origin, x, y, z);
    if (!Tovo::Geometry::HasSceneOrientation(box->GetSignedVolume()))
        box->CreateBox(origin, y, x, z);
    box->UpdateBoundingBox();
    box->GetParameters()->color = color;
    return box;
}

TEST_F(GLWidgetPaintTest, OcclusionHistogramShowsAtTheLowerRightOfViewsLargerThan400Pixels)
{
    study = std::make_unique<Tovo::Studies::Study>(true);
    Tovo::Geometry::GeometryParameters& parameters = study->GetActiveGeometry()->GetParameters();
    parameters.distanceMapShown = true;
    parameters.distanceMapKind = Tovo::Geometry::Geometry::OcclusionDistanceMap;
    layout.SetVolumeShown(false);
    view->SetStudy(study.get(), 4);
    const struct {
        int size;
        bool mapShown;
        bool legends;
        bool drawn;
    } cases[] = {{480, true, true, true},
                 {401, true, true, true},
                 {400, true, true, false},
                 {480, false, true, false},
                 {480, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << (c.mapShown ? " with" : " without") << " the map"
                                        << (c.legends ? ", legends" : ", no legends"));
        parameters.distanceMapShown = c.mapShown;
        view->SetLegendsShown(c.legends);
        view->resize(c.size, c.size);
        // The window system resizes the drawable with its next events.
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] {
            return view->size() == QSize(c.size, c.size) && view->windowHandle() &&
                   view->windowHandle()->isExposed() && view->windowHandle()->size() == view->size();
        }));
        QCoreApplication::sendPostedEvents();
        const QImage frame = Frame(c.drawn ? "occlusion-histogram" : "no-occlusion-histogram");
        ASSERT_EQ(frame.width(), c.size);
        // The white distance axis runs from 260 to 30 pixels before the right edge, 20 pixels
        // above the view buttons along the bottom edge (above the bottom without them).
        int buttonsTop = c.size;
        for (int i = GLWidget::LetterButton0; i < GLWidget::IconButton0 + 6; ++i)
            if (!view->GetHotSpot(i).isEmpty())
                buttonsTop = std::min(buttonsTop, view->GetHotSpot(i).top());
        const int column = c.size - 130;
        int axisRow = -1;
        for (int row = buttonsTop - 1; row >= c.size - 90 && axisRow < 0; --row)
            if (qGray(frame.pixel(column, row)) > 240)
                axisRow = row;
        if (c.drawn) {
            ASSERT_GE(axisRow, 0) << "no axis in the lower 90 rows";
            EXPECT_LT(axisRow + 13, buttonsTop) << "the axis' labels reach the view buttons";
            EXPECT_LE(std::abs(axisRow - (buttonsTop - 20)), 25);
        } else {
            EXPECT_LT(axisRow, 0) << "an axis at row " << axisRow;
        }
    }
    view->SetLegendsShown(false);
    view->resize(ViewSize, ViewSize);
}

TEST_F(GLWidgetPaintTest, TransparentMeshesBlendOverTheOpaqueOnesWhateverTheirOrder)
{
    study = std::make_unique<Tovo::Studies::Study>(true);
    Tovo::Geometry::Geometry& scene = *study->GetActiveGeometry();
    // The transparent box comes first in the list and encloses the opaque one.
    AddSceneBox(scene, 0x20001, 20.0f, Tovo::Math::Color(0.0f, 1.0f, 0.0f, 0.5f));
    AddSceneBox(scene, 0x20002, 8.0f, Tovo::Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(Tovo::Geometry::HasSceneOrientation(scene.GetObjects().front()->GetSignedVolume()));
    layout.SetVolumeShown(false);
    view->SetStudy(study.get(), 4);
    SetRingCamera();
    const QImage frame = Frame("transparent-over-opaque");
    // NDC 0.05 x 0.6 per mm: the opaque box spans 29 pixels around the centre, the other 72.
    // Both boxes are drawn white (their own vertex colours); the transparent pass runs twice at
    // alpha 0.5, so over the background it covers three quarters.
    const QRgb centre = frame.pixel(ViewSize / 2, ViewSize / 2);
    const QRgb outer = frame.pixel(ViewSize / 2 + 50, ViewSize / 2);
    EXPECT_GT(qGray(centre), 250) << "the opaque box is hidden by the transparent one";
    EXPECT_NEAR(qRed(outer), 0.75 * 255 + 0.25 * Background.red(), 2.0);
    EXPECT_NEAR(qGreen(outer), 0.75 * 255 + 0.25 * Background.green(), 2.0);
    EXPECT_NEAR(qBlue(outer), 0.75 * 255 + 0.25 * Background.blue(), 2.0);
    EXPECT_TRUE(IsBackground(frame.pixel(ViewSize / 2 + 90, ViewSize / 2)));
}


/// Pixels of a frame inside the disc of radius around the view's centre that are not background.
int DrawnInDisc(const QImage& frame, int radius)
{
    int drawn = 0;
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
            if (x * x + y * y <= radius * radius && !IsBackground(frame.pixel(ViewSize / 2 + x, ViewSize / 2 + y)))
                ++drawn;
    return drawn;
}


TEST_F(GLWidgetPaintTest, MeasurementsPlanesAndImplantsAreDrawnWithTheJaw)
{
    ShowPickableJawStudy();
    if (HasFatalFailure())
        return;
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    const QImage plain = Frame("jaw-without-items");
    // The hole of the ring (radius 20 mm, 72 pixels) is empty.
    EXPECT_EQ(DrawnInDisc(plain, 60), 0);

    // A measurement across the ring and a plane through three points of it, picked as the user
    // picks them; an implant standing in the ring's hole.
    const QPoint right(ViewSize / 2 + 90, ViewSize / 2), left(ViewSize / 2 - 90, ViewSize / 2),
        top(ViewSize / 2, ViewSize / 2 - 90), bottom(ViewSize / 2, ViewSize / 2 + 90);
    scene->SetMeasurementsTabActive(true, false);
    scene->GetParameters().pickMode = 7;
    QTest::mouseClick(view.get(), Qt::RightButton, Qt::NoModifier, left);
    QTest::mouseClick(view.get(), Qt::RightButton, Qt::NoModifier, right);
    ASSERT_EQ(scene->GetMeasurements().size(), 1u);
    scene->GetParameters().pickMode = 12;
    for (const QPoint& p : {top, right, bottom})
        QTest::mouseClick(view.get(), Qt::RightButton, Qt::NoModifier, p);
    EXPECT_FALSE(scene->GetCustomPlanes().empty());
    scene->GetParameters().pickMode = 0;
    auto entry = std::make_unique<Tovo::Implants::ImplantSettings>();
    entry->GetLayer(0)->SetHeights({12.0});
    entry->GetLayer(0)->SetRadii({2.5, 2.0});
    entry->SetColor(Tovo::Math::Color(0.9f, 0.2f, 0.2f, 1.0f));
    Matrix placement;
    placement.Translate(0.0f, 0.0f, 6.0f);
    ASSERT_TRUE(scene->CreateImplant(entry.get(), placement));
    scene->SetImplantDisplay(true);

    const QImage items = Frame("jaw-with-measurement-plane-implant");
    // The measurement's line crosses the hole, the implant stands in it.
    EXPECT_GT(DrawnInDisc(items, 60), 100);
    // The implant is red: a reddish pixel near the centre.
    bool red = false;
    for (int y = -15; y <= 15 && !red; ++y)
        for (int x = -15; x <= 15 && !red; ++x) {
            const QRgb pixel = items.pixel(ViewSize / 2 + x, ViewSize / 2 + y);
            red = qRed(pixel) > 120 && qRed(pixel) > 2 * qGreen(pixel);
        }
    EXPECT_TRUE(red);

    // Outside the measurements and implants tabs the items are not drawn.
    scene->SetMeasurementsTabActive(false, false);
    scene->SetImplantDisplay(false);
    EXPECT_EQ(DrawnInDisc(Frame("jaw-items-hidden"), 60), 0);
}


/// Pixels of the frame within tolerance 60 of a colour in every channel.
int CountColour(const QImage& frame, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb pixel = frame.pixel(x, y);
            if (std::abs(qRed(pixel) - colour.red()) <= 60 && std::abs(qGreen(pixel) - colour.green()) <= 60 &&
                std::abs(qBlue(pixel) - colour.blue()) <= 60)
                ++count;
        }
    return count;
}

/// A point on the jaw mesh (scene coordinates of the imported ring).
Tovo::Math::GeometryObjectPoint OnJaw(int objectId, float x, float y, float z)
{
    Tovo::Math::GeometryObjectPoint point;
    point.point = Point(x, y, z);
    point.objectId = objectId;
    return point;
}


// Each overlay is switched on alone over the jaw seen from above; the pixels of its colour appear
// in the ring's hole, and disappear again when it is switched off (the frame equals the plain one).
TEST_F(GLWidgetPaintTest, ToothContoursArchesAndBracketAxesAreDrawnWhereTheirToolsShowThem)
{
    ShowPickableJawStudy();
    if (HasFatalFailure())
        return;
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    // The imported jaw becomes the upper model, which carries every upper tooth.
    Tovo::Geometry::GeometryObject* upper = scene->GetObjects().front();
    upper->SetObjectId(0);
    ASSERT_EQ(scene->GetObjectOfTooth(0), upper);
    const int jaw = upper->GetObjectId();
    const Tovo::Math::Color keptOpenLine = Settings::Instance().GetColor(20);
    Settings::Instance().Colors[20] = Tovo::Math::Color(1.0f, 0.0f, 1.0f, 1.0f);

    // A square contour of tooth 0 (upper jaw) inside the hole, 10 mm from the centre.
    auto* contour = new Tovo::Contours::ToothContour(scene);
    for (const auto& [x, y] : {std::pair{-10.0f, -10.0f}, {10.0f, -10.0f}, {10.0f, 10.0f}, {-10.0f, 10.0f}})
        contour->GetPoints().push_back(OnJaw(jaw, x, y, 0.0f));
    scene->GetToothContours()[0] = contour;
    // The upper arch wire across the hole.
    scene->GetUpperArchCurve()->GetPoints() = {Point(-15.0f, 0.0f, 0.0f), Point(15.0f, 0.0f, 0.0f)};
    // A bracket tooth on tooth 0 whose axis crosses the hole.
    auto* bracket = new Tovo::Brackets::BracketTooth(scene, 0);
    bracket->SetAxisPoint(0, OnJaw(jaw, 0.0f, -12.0f, 0.0f));
    bracket->SetAxisPoint(1, OnJaw(jaw, 0.0f, 12.0f, 0.0f));
    bracket->SetAxisComputed(true);
    scene->GetBracketTeeth()[0] = bracket;

    const QImage plain = Frame("jaw-without-tooth-tools");
    struct Case {
        const char* name;
        std::function<void(bool)> show;
        QColor colour;
    };
    const Case cases[] = {
        {"contour-of-another-tooth",
         [&](bool on) {
             scene->SetContourTabActive(on);
             scene->GetParameters().segmentationStage = on ? 2 : 0;
         },
         QColor(0, 0, 255)},
        {"contour-of-the-current-open-tooth",
         [&](bool on) {
             scene->SetContourTabActive(on);
             scene->GetParameters().segmentationStage = on ? 3 : 0;
             scene->GetParameters().currentToothIndex = on ? 0 : 99999;
         },
         QColor(255, 0, 255)},
        {"arch-wire", [&](bool on) { scene->SetArchesTabShown(on); }, QColor(102, 0, 0)},
        {"arch-wire-switched-on-everywhere", [&](bool on) { scene->SetShowArches(on); }, QColor(102, 0, 0)},
        {"bracket-axis",
         [&](bool on) {
             scene->UseBracketsTab(on);
             scene->GetParameters().selectedBracketTooth = on ? 0 : 99999;
             scene->SetShowModifier(on);
         },
         // The axis in its settings colour (entry 22).
         [] {
             const Tovo::Math::Color axis = Settings::Instance().GetColor(22);
             return QColor::fromRgbF(axis.r, axis.g, axis.b);
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = CountColour(plain, c.colour);
        c.show(true);
        const QImage shown = Frame(c.name);
        // A line across the hole, 2 pixels wide or more, is at least 50 pixels.
        EXPECT_GT(CountColour(shown, c.colour) - before, 50);
        // Drawn inside the hole only: the jaw around it looks as before.
        EXPECT_EQ(DrawnInDisc(shown, 110) - DrawnInDisc(shown, 70), DrawnInDisc(plain, 110) - DrawnInDisc(plain, 70));
        c.show(false);
        EXPECT_EQ(Frame("jaw-tooth-tools-hidden"), plain);
    }
    Settings::Instance().Colors[20] = keptOpenLine;
}

// The lateral picture lies in the scene's sagittal plane, the front one in its coronal plane: each
// fills the view that looks at it, where the articulator or cephalometry tab shows it, and is gone
// once three points are picked.
TEST_F(GLWidgetPaintTest, XRayPicturesFaceTheirViewsWhileTheirTabsShowThem)
{
    ShowPickableJawStudy();
    if (HasFatalFailure())
        return;
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    auto* red = new QImage(512, 512, QImage::Format_RGB32);
    red->fill(QColor(255, 0, 0));
    auto* picture = new Tovo::Images::InternalImage(scene);
    // The picture takes the image over.
    ASSERT_TRUE(picture->LoadFromQImage(red, L"lateral", L"", false, true));
    scene->AddInternalImage(picture, nullptr, false);
    Tovo::Geometry::GeometryParameters& parameters = scene->GetParameters();
    parameters.frontXRayImagePositionZ = 50.0f;
    const QColor shown(231, 4, 9);

    struct Case {
        const char* name;
        int fixedView;
        bool lateral;
        bool cephalometryTab;
    };
    for (const Case& c : {Case{"lateral-picture", 2, true, false}, Case{"front-picture", 0, false, false},
                          Case{"lateral-picture-of-cephalometry", 3, true, true}}) {
        SCOPED_TRACE(c.name);
        GLWidget::CameraState camera = view->GetCameraState();
        camera.rotation = GLWidget::FixedViewRotation(c.fixedView, 0.0f);
        view->SetCameraState(camera);
        const QImage plain = Frame("picture-hidden");
        (c.lateral ? parameters.currentImageIndex : parameters.currentFrontXRayImageIndex) = 0;
        if (c.cephalometryTab)
            scene->SetCephalometryTabActive(true);
        else
            scene->SetArticulatorTabActive(true);
        scene->NotifyImagesChanged();
        // The 512-pixel picture spans 128 mm, more than the whole view.
        EXPECT_GT(CountColour(Frame(c.name), shown), ViewSize * ViewSize / 2);
        // Three picked points show the wafer plane (with its small red arrows) instead.
        parameters.planePoints = {Point(), Point(1.0f, 0.0f, 0.0f), Point(0.0f, 1.0f, 0.0f)};
        EXPECT_LT(CountColour(Frame("picture-while-three-points-are-picked"), shown), ViewSize * ViewSize / 100);
        parameters.planePoints.clear();
        scene->SetCephalometryTabActive(false);
        scene->SetArticulatorTabActive(false);
        parameters.currentImageIndex = parameters.currentFrontXRayImageIndex = -1;
        EXPECT_EQ(Frame("picture-tabs-closed"), plain);
    }
}

// A block of uniform bone seen from the front, from above and from the side: inside its outline
// every pixel has the same grey (no stripes along the slices), with cubic and with CT-like voxels.
TEST_F(GLWidgetPaintTest, UniformBoneShowsNoBandsFromAnySide)
{
    ShowJawStudy(true);
    if (HasFatalFailure())
        return;
    layout.SetObjectsShown(false);
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    struct Voxels {
        const char* name;
        float x, y, z;
    };
    for (const Voxels& voxels : {Voxels{"cubic", 1.0f, 1.0f, 1.0f}, Voxels{"ct", 0.5f, 0.5f, 1.25f}}) {
        volume.SetVoxelSizes(voxels.x, voxels.y, voxels.z);
        volume.ResetClipBox(nullptr);
        for (const auto& [fixedView, side] : {std::pair{0, "front"}, {4, "top"}, {2, "side"}}) {
            const std::string name = std::string("bone-") + voxels.name + "-" + side;
            SCOPED_TRACE(name);
            GLWidget::CameraState camera = view->GetCameraState();
            camera.rotation = GLWidget::FixedViewRotation(fixedView, 0.0f);
            view->SetCameraState(camera);
            const QImage frame = Frame(name.c_str());
            // The block spans 16 voxels; its inner half is at least 4 mm (14 pixels) across.
            int lowest = 255, highest = 0;
            for (int y = -7; y <= 7; ++y)
                for (int x = -7; x <= 7; ++x) {
                    const int grey = qGray(frame.pixel(ViewSize / 2 + x, ViewSize / 2 + y));
                    lowest = std::min(lowest, grey);
                    highest = std::max(highest, grey);
                }
            EXPECT_GT(lowest, qGray(Background.rgb()) + 20) << "the bone is drawn";
            EXPECT_LE(highest - lowest, 6);
        }
    }
}

// A smooth ramp of soft tissue in a volume whose value range is wide (a few bright and dark
// samples, as metal and air give): seen through a narrow window from the front, the ramp keeps its
// shades instead of breaking into a few flat bands.
TEST_F(GLWidgetPaintTest, NarrowWindowOfASmoothVolumeKeepsItsShades)
{
    constexpr std::uint32_t w = 64, h = 8, n = 8;
    constexpr std::uint16_t tissue = 32768, step = 32;
    study = std::make_unique<Tovo::Studies::Study>(true);
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    volume.SetVoxelSizes(1.0f, 1.0f, 1.0f);
    for (std::uint32_t l = 0; l < n; ++l) {
        Tovo::Layers::Layer* layer = volume.AddLayer();
        ASSERT_TRUE(layer && layer->Allocate(w, h, 16));
        for (std::uint32_t r = 0; r < h; ++r)
            for (std::uint32_t c = 0; c < w; ++c)
                layer->GetData()[r * w + c] = static_cast<std::uint16_t>(tissue + step * c);
        layer->UpdateMinMax();
    }
    // Air and metal at two corners stretch the value range over every 16-bit value.
    volume.GetLayer(0)->GetData()[0] = 0;
    volume.GetLayer(n - 1)->GetData()[w * h - 1] = 65535;
    for (std::uint32_t l = 0; l < n; ++l)
        volume.GetLayer(l)->UpdateMinMax();
    volume.UpdateValueRange();
    volume.SetVolumeRange(tissue, tissue + step * (w - 1));
    volume.ResetClipBox(nullptr);
    Tovo::Layers::LayerContainer::SetMIPVolumeQuality(true);
    layout.SetVolumeShown(true);
    view->SetStudy(study.get(), 0);
    GLWidget::CameraState camera = view->GetCameraState();
    camera.rotation = GLWidget::FixedViewRotation(0, 0.0f);
    camera.zoom = RingZoom;
    camera.pan = Point();
    view->SetCameraState(camera);
    const QImage frame = Frame("narrow-window-ramp");
    Tovo::Layers::LayerContainer::SetMIPVolumeQuality(false);

    // The ramp spans 230 pixels across the middle row: its greys rise in many small steps (a
    // byte texture over the whole range leaves about 8 levels in this window).
    std::set<int> greys;
    for (int x = ViewSize / 2 - 90; x <= ViewSize / 2 + 90; ++x)
        greys.insert(qGray(frame.pixel(x, ViewSize / 2)));
    EXPECT_GE(greys.size(), 60u);
    EXPECT_LT(*greys.begin(), 60);
    EXPECT_GT(*greys.rbegin(), 200);
}

/// The 3D view's direction buttons in two of the program's own skins (dark glyphs on beige, light
/// ones on kurna).
class GLWidgetButtonSkinTest : public GLWidgetPaintTest
{
protected:
    static constexpr int Beige = 2, Kurna = 5;

    void SetUp() override
    {
        GLWidgetPaintTest::SetUp();
        keptSkin = Settings::Instance().Layout;
        view->SetIconViewButtonsShown(true);
    }
    void TearDown() override
    {
        Settings::Instance().Layout = keptSkin;
        GLWidgetPaintTest::TearDown();
    }

    /// The mean colour of the skin's picture laid over the background: what a button covering
    /// it averages to at any scale.
    static std::array<double, 3> Expected(int skin, int view)
    {
        const char* files[] = {"frontview", "backview", "leftview", "rightview", "topview", "bottomview"};
        const QString path = QStringLiteral(":/layout_%1/toolbar/%2.png")
                                 .arg(QLatin1String(skin == Beige ? "beige" : "kurna"), QLatin1String(files[view]));
        const QImage picture = QImage(path).convertToFormat(QImage::Format_ARGB32);
        EXPECT_FALSE(picture.isNull()) << qPrintable(path);
        std::array<double, 3> sum{};
        const double background[3] = {double(Background.red()), double(Background.green()), double(Background.blue())};
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                const double a = qAlpha(p) / 255.0;
                const double c[3] = {double(qRed(p)), double(qGreen(p)), double(qBlue(p))};
                for (int k = 0; k < 3; ++k)
                    sum[k] += a * c[k] + (1.0 - a) * background[k];
            }
        for (double& v : sum)
            v /= std::max(1, picture.width() * picture.height());
        return sum;
    }

    /// Every button averages to its picture in the skin.
    static void ExpectButtons(const GLWidget& shown, const QImage& frame, int skin)
    {
        for (int v = 0; v < 6; ++v) {
            const QRect button = shown.GetHotSpot(GLWidget::IconButton0 + v);
            ASSERT_EQ(button.size(), QSize(16, 16)) << "view " << v;
            std::array<double, 3> mean{};
            for (int y = button.top(); y <= button.bottom(); ++y)
                for (int x = button.left(); x <= button.right(); ++x) {
                    const QRgb p = frame.pixel(x, y);
                    mean[0] += qRed(p) / 256.0;
                    mean[1] += qGreen(p) / 256.0;
                    mean[2] += qBlue(p) / 256.0;
                }
            const std::array<double, 3> expected = Expected(skin, v);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(mean[k], expected[k], 4.0) << "skin " << skin << " view " << v << " channel " << k;
        }
    }

    int keptSkin = 0;
};

TEST_F(GLWidgetButtonSkinTest, ButtonsShowTheSkinsPicturesAndFollowASkinChange)
{
    Settings::Instance().SetLayout(Beige);
    const QImage first = Frame("buttons-beige");
    ExpectButtons(*view, first, Beige);
    // A later frame draws the same buttons.
    EXPECT_EQ(Frame("buttons-beige-again"), first);

    Settings::Instance().SetLayout(Kurna);
    const QImage changed = Frame("buttons-kurna");
    ExpectButtons(*view, changed, Kurna);
    EXPECT_NE(changed, first);

    // Back in the first skin, the buttons are as they were.
    Settings::Instance().SetLayout(Beige);
    EXPECT_EQ(Frame("buttons-beige-back"), first);
}

TEST_F(GLWidgetButtonSkinTest, ButtonsLookAsQtsPainterOnTheViewWritesThem)
{
    Settings::Instance().SetLayout(Beige);
    const QImage drawn = Frame("buttons-own");
    const char* const letters[] = {"A", "P", "L", "R", "H", "F"};
    const char* const files[] = {"frontview", "backview", "leftview", "rightview", "topview", "bottomview"};
    QRect area;
    QRect letterSpots[6], iconSpots[6];
    for (int v = 0; v < 6; ++v) {
        letterSpots[v] = view->GetHotSpot(GLWidget::LetterButton0 + v);
        iconSpots[v] = view->GetHotSpot(GLWidget::IconButton0 + v);
        area |= letterSpots[v] | iconSpots[v];
    }
    ASSERT_FALSE(area.isEmpty());
    // The reference: a frame without the buttons, the same letters and skin pictures written
    // over it at the same places by Qt's painter on the view.
    view->SetDecorationsShown(false);
    view->updateGL();
    view->makeCurrent();
    {
        QPainter painter(view.get());
        painter.setFont(QFont(view->font().family()));
        painter.setPen(Qt::white);
        for (int v = 0; v < 6; ++v) {
            painter.drawText(letterSpots[v].left(), letterSpots[v].bottom() + 1, QString::fromLatin1(letters[v]));
            const QImage picture(QStringLiteral(":/layout_beige/toolbar/%1.png").arg(QLatin1String(files[v])));
            painter.drawImage(iconSpots[v].topLeft(),
                              picture.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
    }
    glReadBuffer(GL_BACK);
    const QImage reference = view->grabFrameBuffer(false);
    reference.save(ShotDir() + "/buttons-reference.png");
    int worst = 0;
    const QRect compared = area.adjusted(-2, -2, 2, 2) & drawn.rect();
    for (int y = compared.top(); y <= compared.bottom(); ++y)
        for (int x = compared.left(); x <= compared.right(); ++x) {
            const QRgb a = drawn.pixel(x, y), b = reference.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 2);
}

/// A view alone in its context group, as the window's first view is at start-up.
TEST(GLWidgetFirstFrameTest, FrameWithoutStudyMakesNoShaderProgram)
{
    PaintLayout layout;
    GLWidget view(nullptr, &layout, 0, RingZoom, -1);
    view.SetIconViewButtonsShown(true);
    view.resize(ViewSize, ViewSize);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.updateGL();
    view.makeCurrent();
    ASSERT_TRUE(QOpenGLContext::currentContext());
    // Programs (Qt's painter on the surface compiles its own) cost the first frame their
    // compiles; the letters and icons of a view without a study need none.
    QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
    for (GLuint id = 1; id <= 64; ++id)
        EXPECT_FALSE(gl->glIsProgram(id)) << "program " << id;
    const QImage frame = view.grabFrameBuffer(false);
    frame.save(ShotDir() + "/first-frame.png");
    // Each letter shows: white strokes over the dark background.
    for (int v = 0; v < 6; ++v) {
        const QRect spot = view.GetHotSpot(GLWidget::LetterButton0 + v) & frame.rect();
        ASSERT_FALSE(spot.isEmpty()) << "view " << v;
        int brightest = 0;
        for (int y = spot.top(); y <= spot.bottom(); ++y)
            for (int x = spot.left(); x <= spot.right(); ++x) {
                const QRgb p = frame.pixel(x, y);
                brightest = std::max(brightest, std::min({qRed(p), qGreen(p), qBlue(p)}));
            }
        EXPECT_GE(brightest, 200) << "view " << v;
    }
}

/// A view that keeps what the display shows of it right after its first frame.
class FirstFrameView : public GLWidget
{
public:
    using GLWidget::GLWidget;
    QImage firstShown;

protected:
    void paintGL() override
    {
        GLWidget::paintGL();
        if (firstShown.isNull())
            firstShown = QGuiApplication::primaryScreen()->grabWindow(winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

/// A view inside a window that is sized before it is shown, as a layout's view is at start-up:
/// the view gets its size while hidden, and its first frame fills it.
TEST(GLWidgetFirstFrameTest, FirstFrameOfAViewSizedWhileHiddenFillsIt)
{
    Settings& settings = Settings::Instance();
    const Tovo::Math::Color kept = settings.GetColor(0);
    settings.Colors[0] = Tovo::Math::Color(Background.redF(), Background.greenF(), Background.blueF(), 1.0f);
    const auto restore = qScopeGuard([&settings, kept] { settings.Colors[0] = kept; });
    PaintLayout layout;
    QWidget window;
    auto* box = new QVBoxLayout(&window);
    box->setContentsMargins(0, 0, 0, 0);
    auto* view = new FirstFrameView(&window, &layout, 0, RingZoom, -1);
    box->addWidget(view);
    window.resize(420, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return !view->firstShown.isNull(); }));
    const QImage& shown = view->firstShown;
    shown.save(ShotDir() + "/first-frame-sized-while-hidden.png");
    ASSERT_EQ(shown.size(), QSize(420, 300));
    const QColor expected = Background;
    // Right of and below the first sizes a native window has (100 by 30 pixels), away from the
    // guides and the letters.
    for (const QPoint p : {QPoint(400, 150), QPoint(210, 150), QPoint(210, 50)}) {
        const QColor pixel = shown.pixelColor(p);
        EXPECT_LE(std::abs(pixel.red() - expected.red()) + std::abs(pixel.green() - expected.green()) +
                      std::abs(pixel.blue() - expected.blue()),
                  6)
            << p.x() << "," << p.y() << " is " << pixel.name().toStdString();
    }
}

} // namespace
