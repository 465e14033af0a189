// The volume drawn on the graphics card (Mesa under Xvfb): the three programs, the render modes,
// the clip planes, the clip-box handles and the section outlines, on an asymmetric phantom of
// blocks. The maximum-intensity image is compared with numpy's maximum over the layers.
//
// Phantom: 32 x 16 x 16 voxels of 0.5 x 0.75 x 0.5 mm (box x +-8, y +-6, z +-4 mm), air -1000
// around three blocks: A (+1000) on the +x side low down, B (+2000) on the -x side high up, C
// (+1500) a short one near +z on the -x side low down. The view is orthographic down z with
// NDC = 0.1 x mm (view z away from the viewer).

#include "tests/support/ScreenshotFolder.h"
#include "VolumeTestFixture.h"

#include "tests/support/GLTestSurface.h"
#include "tests/support/TestSupport.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/opengl/GLExtensions.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VolumeRenderGLTestCases {

using namespace Tovo::Layers;

using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Test::GLTestSurface;
using Tovo::Test::Rgb;


constexpr int kSize = 128;
constexpr std::uint32_t kWidth = 32, kHeight = 16, kLayers = 16;
constexpr float kVx = 0.5f, kVy = 0.75f, kVz = 0.5f;
constexpr float kNdcPerMm = 0.1f;
constexpr std::uint16_t kAir = 32768 - 1000;

struct Block {
    std::uint32_t c0, c1, r0, r1, l0, l1; // inclusive voxel ranges
    std::uint16_t value;
};
const Block kBlockA{4, 13, 2, 9, 3, 12, 32768 + 1000};
const Block kBlockB{20, 27, 9, 13, 5, 10, 32768 + 2000};
const Block kBlockC{22, 27, 1, 4, 1, 3, 32768 + 1500};

std::uint16_t PhantomSample(std::uint32_t c, std::uint32_t r, std::uint32_t l)
{
    for (const Block* b : {&kBlockB, &kBlockC, &kBlockA})
        if (c >= b->c0 && c <= b->c1 && r >= b->r0 && r <= b->r1 && l >= b->l0 && l <= b->l1)
            return b->value;
    return kAir;
}

// The NDC position of a voxel's centre seen straight down z.
Point BlockCentreNdc(const LayerContainer& volume, const Block& b)
{
    const Point centre = volume.VoxelToPoint(Point((b.c0 + b.c1 + 1) * 0.5f, (b.r0 + b.r1 + 1) * 0.5f,
                                                   (b.l0 + b.l1 + 1) * 0.5f));
    return Point(centre.x * kNdcPerMm, centre.y * kNdcPerMm, 0.0f);
}

int Grey(const Rgb& c)
{
    return std::max({c.r, c.g, c.b});
}

QString ShotDir()
{
    return Tovo::Test::ScreenshotFolder("tests/layers/VolumeRenderGLTest-screenshots");
}

// Whether the view ray through an NDC point meets a block voxel of the phantom.
bool RayMeetsBlock(const LayerContainer& volume, const Matrix& view, float x, float y)
{
    Matrix inverse = view;
    inverse.Invert();
    for (int k = 0; k <= 800; ++k) {
        const Point v = volume.PointToVoxel(Point(x, y, -1.0f + k * 0.0025f).Transform(inverse));
        if (v.x >= 0 && v.y >= 0 && v.z >= 0 && v.x < kWidth && v.y < kHeight && v.z < kLayers &&
            PhantomSample(std::uint32_t(v.x), std::uint32_t(v.y), std::uint32_t(v.z)) != kAir)
            return true;
    }
    return false;
}

// Every pixel whose neighbourhood of rays (six pixels around, more than the one texel of
// 0.75 mm = 4.8 pixels over which the texture filter blends) agrees shows something exactly
// where its ray meets a block: the blocks appear where they are, not mirrored or turned.
void ExpectSilhouette(const LayerContainer& volume, const QImage& image, const Matrix& view)
{
    const float pixel = 2.0f / kSize;
    int compared = 0, wrong = 0;
    for (int py = 0; py < kSize; py += 2)
        for (int px = 0; px < kSize; px += 2) {
            const float x = (px + 0.5f) * pixel - 1.0f, y = 1.0f - (py + 0.5f) * pixel;
            const bool expected = RayMeetsBlock(volume, view, x, y);
            bool agree = true;
            for (const auto& d : {std::pair(6, 0), std::pair(-6, 0), std::pair(0, 6), std::pair(0, -6),
                                  std::pair(6, 6), std::pair(-6, 6), std::pair(6, -6), std::pair(-6, -6)})
                agree = agree && RayMeetsBlock(volume, view, x + d.first * pixel, y + d.second * pixel) == expected;
            if (!agree)
                continue;
            ++compared;
            const QRgb c = image.pixel(px, py);
            const bool shown = std::max({qRed(c), qGreen(c), qBlue(c)}) > 8;
            if (shown != expected && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << px << ", " << py << (expected ? " should show a block" : " should be empty");
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(compared, kSize * kSize / 8);
}

// The three slicing axes: down z, turned about x (y slices), turned about y (x slices).
struct View {
    const char* name;
    float aboutY, aboutX;
};
const View kViews[] = {{"z", 0, 0}, {"y", 0, 80}, {"x", 100, 0}, {"oblique", 30, 20}};

Matrix ViewRotation(const View& v)
{
    return Tovo::Test::RotationYX(v.aboutY, v.aboutX);
}

Matrix ViewTransform(const Matrix& rotation)
{
    return Tovo::Test::ScaledView(rotation, kNdcPerMm);
}

class VolumeRenderGL : public testing::Test {
protected:
    // One context for the whole suite: the volume programs are built once per process.
    static void SetUpTestSuite()
    {
        surface = new GLTestSurface(kSize);
        // The texture mode is left unchosen: the first paint of the process (every test runs in
        // a process of its own under CTest) lets the first texture update choose it.
        if (surface->IsValid())
            LayerContainer::OGLInit();
    }
    static void TearDownTestSuite()
    {
        delete surface;
        surface = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(surface->IsValid());
        ASSERT_TRUE(LayerContainer::AreShadersAvailable());
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        volume.SetVoxelSizes(kVx, kVy, kVz);
        for (std::uint32_t l = 0; l < kLayers; ++l) {
            Layer* layer = volume.AddLayer();
            ASSERT_TRUE(layer && layer->Allocate(kWidth, kHeight, 16));
            for (std::uint32_t r = 0; r < kHeight; ++r)
                for (std::uint32_t c = 0; c < kWidth; ++c)
                    layer->GetData()[r * kWidth + c] = PhantomSample(c, r, l);
            layer->UpdateMinMax();
        }
        volume.UpdateValueRange();
        volume.SetVolumeRange(volume.GetMinValue(), volume.GetMaxValue());
        std::vector<int> histogram;
        volume.CreateHistogram(histogram);
        volume.ResetClipBox(nullptr);
        LayerContainer::SetMIPVolumeQuality(false);
        LayerContainer::SetGoodVolumeQuality(true);
    }
    void TearDown() override
    {
        volume.ReleaseTextures();
        LayerContainer::SetMIPVolumeQuality(false);
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }

    // Clears the surface and sets the view: the rotation, then NDC = kNdcPerMm x mm.
    static void ClearAndLoadView(const Matrix& rotation)
    {
        surface->Clear();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glScalef(kNdcPerMm, kNdcPerMm, kNdcPerMm);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(rotation.m);
    }

    // Paints the volume as the 3D view does: render mode, clip planes on, the pass, planes off.
    QImage Render(const Matrix& rotation, const char* name)
    {
        ClearAndLoadView(rotation);
        glEnable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        volume.ApplyVolumeRenderMode();
        volume.EnableClipPlanes(true);
        volume.RenderVolume(rotation);
        volume.EnableClipPlanes(false);
        glFinish();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        const QImage image = surface->Grab();
        image.save(ShotDir() + "/" + name + ".png");
        return image;
    }
    int GreyAt(const Point& ndc) const { return Grey(surface->PixelAt(ndc.x, ndc.y, 3)); }

    static GLTestSurface* surface;
    LayerContainer volume;
};

GLTestSurface* VolumeRenderGL::surface = nullptr;


TEST_F(VolumeRenderGL, MaximumProjectionMatchesNumpy)
{
    LayerContainer::SetMIPVolumeQuality(true);
    const QImage image = Render(Matrix(), "mip").convertToFormat(QImage::Format_RGB888);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile raw(dir.filePath("phantom.raw"));
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    for (std::uint32_t l = 0; l < kLayers; ++l)
        raw.write(reinterpret_cast<const char*>(volume.GetLayer(l)->GetData()),
                  kWidth * kHeight * sizeof(std::uint16_t));
    raw.close();
    QFile shot(dir.filePath("shot.rgb"));
    ASSERT_TRUE(shot.open(QIODevice::WriteOnly));
    for (int y = 0; y < kSize; ++y)
        shot.write(reinterpret_cast<const char*>(image.constScanLine(y)), kSize * 3);
    shot.close();

    // Tolerance: 3 grey levels of 255 (8-bit texels and blending) on pixels away from edges.
    QByteArray out;
    const int code = Tovo::Test::RunProgram(
        Tovo::Test::SystemPython(),
        {Tovo::Test::SourceDir() + "/tests/layers/mip_reference.py", raw.fileName(),
         QString::number(kWidth), QString::number(kHeight), QString::number(kLayers),
         QString::number(kVx), QString::number(kVy), QString::number(volume.GetMinValue()),
         QString::number(volume.GetMaxValue()), shot.fileName(), QString::number(kSize),
         QString::number(kNdcPerMm), "3"},
        &out);
    EXPECT_EQ(code, 0) << out.toStdString();
    RecordProperty("numpy_reference", out.trimmed().toStdString());
}

TEST_F(VolumeRenderGL, MaximumProjectionShowsTheBlocksWhereTheyAreAlongEveryAxis)
{
    LayerContainer::SetMIPVolumeQuality(true);
    for (const View& v : kViews) {
        SCOPED_TRACE(v.name);
        const Matrix rotation = ViewRotation(v);
        const QImage image = Render(rotation, (std::string("mip-view-") + v.name).c_str());
        ExpectSilhouette(volume, image, ViewTransform(rotation));
    }
}

TEST_F(VolumeRenderGL, MaximumProjectionDoesNotDependOnTheSliceOrder)
{
    LayerContainer::SetMIPVolumeQuality(true);
    const QImage front = Render(Matrix(), "mip-front");
    Matrix behind;
    behind.RotateY(180.0f);
    const QImage back = Render(behind, "mip-back");
    // Seen from behind, x is mirrored; the same set of samples gives the same maximum.
    int worst = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            worst = std::max(worst, std::abs(qGray(front.pixel(x, y)) - qGray(back.pixel(kSize - 1 - x, y))));
    EXPECT_LE(worst, 2);
}

TEST_F(VolumeRenderGL, NormalAndLowProgramsShowTheBlocksAndNothingAround)
{
    struct Case {
        const char* name;
        bool good;
    } cases[] = {{"normal", true}, {"low", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerContainer::SetGoodVolumeQuality(c.good);
        Render(Matrix(), c.name);
        // Lit block faces show; the air and the space around the volume stay black.
        EXPECT_GT(GreyAt(BlockCentreNdc(volume, kBlockB)), 20);
        EXPECT_GT(GreyAt(BlockCentreNdc(volume, kBlockA)), 20);
        EXPECT_EQ(GreyAt(Point(0.95f, 0.95f, 0)), 0);
        EXPECT_EQ(GreyAt(Point(0.0f, -0.55f, 0)), 0); // air inside the volume
    }
}

TEST_F(VolumeRenderGL, RenderModesAndTheClipBoxCutWhereTheyShould)
{
    LayerContainer::SetMIPVolumeQuality(true);
    const Point a = BlockCentreNdc(volume, kBlockA); // +x side, y < 0
    const Point b = BlockCentreNdc(volume, kBlockB); // -x side, y > 0
    const Point c = BlockCentreNdc(volume, kBlockC); // -x side, y < 0, z > 0
    struct Case {
        const char* name;
        int mode;
        bool a, b;
    } cases[] = {{"mode-0", 0, true, true},
                 {"mode-1", 1, false, true},
                 {"mode-2", 2, true, false},
                 {"mode-3", 3, true, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        volume.SetVolumeRenderMode(k.mode, nullptr);
        Render(Matrix(), k.name);
        EXPECT_EQ(GreyAt(a) > 100, k.a) << GreyAt(a);
        EXPECT_EQ(GreyAt(b) > 100, k.b) << GreyAt(b);
    }

    // A user box that keeps z <= 0 removes block C (z > 0) and keeps the others.
    volume.SetVolumeRenderMode(0, nullptr);
    volume.ApplyVolumeRenderMode();
    Render(Matrix(), "box-full");
    EXPECT_GT(GreyAt(c), 150);
    volume.SetClipBoxDragFace(5); // max z face, dragged to z = 0 through the depth plane
    Matrix side;
    side.Scale(kNdcPerMm, kNdcPerMm, kNdcPerMm);
    side.RotateY(90.0f);
    volume.DragClipBoxFace(0.0f, 0.0f, side);
    EXPECT_NEAR(volume.GetClipBox().max.z, 0.0f, 1e-3f);
    Render(Matrix(), "box-z-cut");
    EXPECT_EQ(GreyAt(c), 0);
    EXPECT_GT(GreyAt(b), 100);
}

TEST_F(VolumeRenderGL, EmptyVolumeDrawsNothingAndLeavesCullingOn)
{
    volume.Clear();
    const QImage image = Render(Matrix(), "empty");
    EXPECT_EQ(GreyAt(Point(0, 0, 0)), 0);
}

TEST_F(VolumeRenderGL, ClipBoxHandlesAndSectionOutlinesAreDrawn)
{
    ClearAndLoadView(Matrix());
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHT0);
    volume.SetClipBoxDragFace(1);
    volume.DrawClipBox(0.2f); // handle spheres of 1 mm
    glDisable(GL_LIGHTING);
    surface->Grab().save(ShotDir() + "/clip-box.png");
    // Handle 1 (max x, grabbed) is green, handle 0 (min x) red (looked at just inside the box,
    // beside the edge line through their centres); a box edge is drawn at y = 6.
    const Rgb grabbed = surface->PixelAt(0.76f, 0.0f);
    const Rgb other = surface->PixelAt(-0.76f, 0.0f);
    EXPECT_GT(grabbed.g, 100);
    EXPECT_LT(grabbed.r, 50);
    EXPECT_GT(other.r, 100);
    EXPECT_LT(other.g, 50);
    EXPECT_GT(surface->PixelAt(0.3f, 0.6f, 3).g, 100);

    surface->Clear();
    volume.DrawSectionOutlines(false);
    surface->Grab().save(ShotDir() + "/section-outlines.png");
    // Seen down z: the z = 0 plane's outline (yellow) is the box's rim, the x = 0 plane (red)
    // a vertical line, the y = 0 plane (blue) a horizontal one.
    const Rgb rim = surface->PixelAt(0.8f, 0.3f, 3);
    EXPECT_GT(rim.r, 200);
    EXPECT_GT(rim.g, 200);
    EXPECT_LT(rim.b, 50);
    const Rgb vertical = surface->PixelAt(0.0f, 0.3f, 3);
    EXPECT_GT(vertical.r, 200);
    const Rgb horizontal = surface->PixelAt(0.4f, 0.0f, 3);
    EXPECT_GT(horizontal.b, 200);
}

TEST_F(VolumeRenderGL, AllZeroClipBoxKeepsEverything)
{
    // Before the display ranges are first set up the box is all zero: its six planes have zero
    // coefficients and cut nothing.
    LayerContainer::SetMIPVolumeQuality(true);
    Tovo::Test::SetClipBox(volume, Point(), Point());
    Render(Matrix(), "box-zero");
    EXPECT_GT(GreyAt(BlockCentreNdc(volume, kBlockA)), 100);
    EXPECT_GT(GreyAt(BlockCentreNdc(volume, kBlockB)), 100);
    EXPECT_GT(GreyAt(BlockCentreNdc(volume, kBlockC)), 100);
}


// A volume seen through many layers: graded values with a ripple inside an ellipsoid, air
// around it. The window drops the highest values too, so that samples are discarded at both
// of its ends.
std::uint16_t LayeredSample(std::uint32_t c, std::uint32_t r, std::uint32_t l)
{
    const float x = (c + 0.5f) / kWidth - 0.5f, y = (r + 0.5f) / kHeight - 0.5f, z = (l + 0.5f) / kLayers - 0.5f;
    if (x * x + y * y * 1.4f + z * z * 1.2f > 0.2f)
        return kAir;
    const int ripple = static_cast<int>((c * 7 + r * 13 + l * 29) % 11) * 90;
    return static_cast<std::uint16_t>(32768 + 200 + 60 * c + 45 * r + 70 * l + ripple);
}

// The views of the stored pictures: rotation and millimetres to NDC (the zoomed one overflows
// the window).
struct PictureView {
    const char* name;
    float aboutY, aboutX, ndcPerMm;
};
const PictureView kPictureViews[] = {{"front", 0, 0, 0.1f}, {"oblique", 35, -25, 0.1f}, {"zoomed", -20, 50, 0.3f}};

// Fills the volume with LayeredSample and sets the window: its low end lowOffset above the
// lowest sample, its high end 600 below the highest.
void FillLayered(LayerContainer& volume, int lowOffset = 0)
{
    volume.Clear();
    for (std::uint32_t l = 0; l < kLayers; ++l) {
        Layer* layer = volume.AddLayer();
        ASSERT_TRUE(layer && layer->Allocate(kWidth, kHeight, 16));
        for (std::uint32_t r = 0; r < kHeight; ++r)
            for (std::uint32_t c = 0; c < kWidth; ++c)
                layer->GetData()[r * kWidth + c] = LayeredSample(c, r, l);
        layer->UpdateMinMax();
    }
    volume.UpdateValueRange();
    volume.SetVolumeRange(volume.GetMinValue() + lowOffset, volume.GetMaxValue() - 600);
    volume.ResetClipBox(nullptr);
}

// The window's low end of the raised pictures: above the samples near the -x, -y, -z corner.
constexpr int kRaisedLow = 3400;

// The largest per-channel difference between two pictures of the same size (255 when they
// differ in size or one is missing).
int LargestDifference(const QImage& a, const QImage& b)
{
    if (a.isNull() || a.size() != b.size())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}


// The pass and the mesh drawn after it (an opaque slanted quad through the box, depth-tested as
// the view draws its meshes against what the pass left) give the stored pictures, for every
// program with the window over the whole range and raised, from the front, obliquely and
// zoomed in.
TEST_F(VolumeRenderGL, PassesKeepTheirStoredPictures)
{
    const struct {
        const char* name;
        bool good, mip;
        int lowOffset;
    } programs[] = {{"low", false, false, 0},
                    {"normal", true, false, 0},
                    {"mip", false, true, 0},
                    {"low-raised", false, false, kRaisedLow},
                    {"normal-raised", true, false, kRaisedLow},
                    {"mip-raised", false, true, kRaisedLow}};
    for (const auto& program : programs) {
        FillLayered(volume, program.lowOffset);
        LayerContainer::SetGoodVolumeQuality(program.good);
        LayerContainer::SetMIPVolumeQuality(program.mip);
        for (const PictureView& v : kPictureViews) {
            const std::string name = std::string("picture-") + program.name + "-" + v.name;
            SCOPED_TRACE(name);
            surface->Clear();
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glScalef(v.ndcPerMm, v.ndcPerMm, v.ndcPerMm);
            glMatrixMode(GL_MODELVIEW);
            const Matrix rotation = Tovo::Test::RotationYX(v.aboutY, v.aboutX);
            glLoadMatrixd(rotation.m);
            glDepthFunc(GL_LESS);
            glEnable(GL_BLEND);
            glEnable(GL_CULL_FACE);
            volume.ApplyVolumeRenderMode();
            volume.EnableClipPlanes(true);
            volume.RenderVolume(rotation);
            volume.EnableClipPlanes(false);
            Tovo::OpenGL::GLExtensions::Instance().BlendEquation(0x8006); // GL_FUNC_ADD
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDisable(GL_CULL_FACE);
            glColor4f(0.1f, 0.8f, 0.3f, 1.0f);
            glBegin(GL_QUADS);
            glVertex3f(-9.0f, -7.0f, -5.0f);
            glVertex3f(9.0f, -7.0f, 5.0f);
            glVertex3f(9.0f, 7.0f, 5.0f);
            glVertex3f(-9.0f, 7.0f, -5.0f);
            glEnd();
            glFinish();
            glDepthFunc(GL_LEQUAL);
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
            const QImage image = surface->Grab();
            image.save(ShotDir() + "/" + QString::fromStdString(name) + ".png");
            const QString stored = Tovo::Test::SourceDir() + "/tests/layers/volume-pictures/" +
                                   QString::fromStdString(name) + ".png";
            // Rounding of the blend stages only.
            EXPECT_LE(LargestDifference(image, QImage(stored)), 1) << stored.toStdString();
        }
    }
}

// Slices all of whose samples lie below the window are left out: the two end layers of air with
// the window from the lowest sample up (the opaque program drops that sample, the maximum one
// keeps it), more of them with the window raised, every one with the window above the volume.
TEST_F(VolumeRenderGL, SlicesBelowTheWindowAreLeftOut)
{
    QOpenGLExtraFunctions* gl = surface->Context()->extraFunctions();
    GLuint query = 0;
    gl->glGenQueries(1, &query);
    ASSERT_NE(query, 0u);
    // Seen down z: 16 slices of two triangles.
    const auto triangles = [&] {
        ClearAndLoadView(Matrix());
        gl->glBeginQuery(0x8C87, query); // GL_PRIMITIVES_GENERATED
        volume.RenderVolume(Matrix());
        gl->glEndQuery(0x8C87);
        GLuint count = 0;
        gl->glGetQueryObjectuiv(query, 0x8866, &count); // GL_QUERY_RESULT
        return static_cast<int>(count);
    };
    struct Case {
        const char* name;
        bool mip;
        int lowOffset;
        bool aboveVolume;
        int least, most;
    } cases[] = {{"opaque, whole range", false, 0, false, 28, 28},
                 {"maximum, whole range", true, 0, false, 32, 32},
                 {"opaque, raised", false, kRaisedLow, false, 2, 26},
                 {"maximum, raised", true, kRaisedLow, false, 2, 26},
                 {"opaque, above the volume", false, 0, true, 0, 0}};
    LayerContainer::SetGoodVolumeQuality(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerContainer::SetMIPVolumeQuality(c.mip);
        FillLayered(volume, c.lowOffset);
        if (c.aboveVolume)
            volume.SetVolumeRange(volume.GetMaxValue() + 1, volume.GetMaxValue() + 1);
        const int drawn = triangles();
        EXPECT_GE(drawn, c.least);
        EXPECT_LE(drawn, c.most);
    }
    EXPECT_EQ(GreyAt(Point(0, 0, 0)), 0);
    gl->glDeleteQueries(1, &query);
}

// Slices are drawn only over the part that holds samples reaching the window: with the window
// raised above blocks A and C, the Normal program shades under a sixth of the fragments that the
// whole range (nothing below it) needs, and the maximum projection still shows block B alone.
TEST_F(VolumeRenderGL, SlicesAreDrawnOnlyWhereSamplesReachTheWindow)
{
    if (!surface->Context()->hasExtension("GL_ARB_pipeline_statistics_query"))
        GTEST_SKIP() << "no pipeline statistics";
    QOpenGLExtraFunctions* gl = surface->Context()->extraFunctions();
    GLuint query = 0;
    gl->glGenQueries(1, &query);
    ASSERT_NE(query, 0u);
    const auto shaded = [&](const View& view) {
        ClearAndLoadView(ViewRotation(view));
        gl->glBeginQuery(0x82F4, query); // GL_FRAGMENT_SHADER_INVOCATIONS_ARB
        volume.RenderVolume(ViewRotation(view));
        gl->glEndQuery(0x82F4);
        GLuint count = 0;
        gl->glGetQueryObjectuiv(query, 0x8866, &count); // GL_QUERY_RESULT
        return static_cast<double>(count);
    };
    for (const View& view : kViews) {
        SCOPED_TRACE(view.name);
        volume.SetVolumeRange(volume.GetMinValue(), volume.GetMaxValue());
        const double whole = shaded(view);
        volume.SetVolumeRange(kBlockC.value + 100, volume.GetMaxValue());
        const double raised = shaded(view);
        EXPECT_GT(raised, 0.0);
        EXPECT_LT(raised, 0.15 * whole) << raised << " of " << whole;
    }
    gl->glDeleteQueries(1, &query);
    volume.SetVolumeRange(kBlockC.value + 100, volume.GetMaxValue());
    LayerContainer::SetMIPVolumeQuality(true);
    Render(Matrix(), "raised-above-a-and-c");
    EXPECT_GT(GreyAt(BlockCentreNdc(volume, kBlockB)), 100);
    EXPECT_EQ(GreyAt(BlockCentreNdc(volume, kBlockA)), 0);
    EXPECT_EQ(GreyAt(BlockCentreNdc(volume, kBlockC)), 0);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // A scissor box set by the caller still holds during the pass and is given back: here the
    // half of the window without block B.
    const GLint outer[4] = {BlockCentreNdc(volume, kBlockB).x > 0.0f ? 0 : kSize / 2, 0, kSize / 2, kSize};
    surface->Clear();
    glEnable(GL_SCISSOR_TEST);
    glScissor(outer[0], outer[1], outer[2], outer[3]);
    Render(Matrix(), "raised-within-a-scissor-box");
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    glDisable(GL_SCISSOR_TEST);
    EXPECT_EQ(std::vector<GLint>(box, box + 4), std::vector<GLint>(outer, outer + 4));
    EXPECT_EQ(GreyAt(BlockCentreNdc(volume, kBlockB)), 0);
}

// The opaque program shows the nearest sample it keeps whatever the depth state the pass
// finds: with the depth test off or its writes off the picture is the one drawn with the
// view's depth test.
TEST_F(VolumeRenderGL, OpaquePassShowsTheNearestSampleWhateverTheDepthState)
{
    FillLayered(volume);
    LayerContainer::SetGoodVolumeQuality(false);
    const Matrix rotation = Tovo::Test::RotationYX(35, -25);
    const auto draw = [&](const char* name, bool test, bool writes, GLenum function) {
        surface->Clear();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glScalef(kNdcPerMm, kNdcPerMm, kNdcPerMm);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(rotation.m);
        if (test)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthMask(writes ? GL_TRUE : GL_FALSE);
        glDepthFunc(function);
        glEnable(GL_BLEND);
        volume.RenderVolume(rotation);
        glFinish();
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LEQUAL);
        const QImage image = surface->Grab();
        image.save(ShotDir() + "/opaque-" + name + ".png");
        return image;
    };
    const QImage expected = draw("depth-less", true, true, GL_LESS);
    EXPECT_LE(LargestDifference(draw("depth-lequal", true, true, GL_LEQUAL), expected), 1);
    EXPECT_LE(LargestDifference(draw("depth-off", false, true, GL_LESS), expected), 1);
    EXPECT_LE(LargestDifference(draw("depth-writes-off", true, false, GL_LESS), expected), 1);
}


// A homogeneous block of +1000 in air: inside(column, row, layer) tells its voxels, the volume
// being kBoxColumns x kBoxRows x kBoxLayers voxels of 0.5 mm (box x, y +-8 mm, z +-4 mm). Its
// edges are those of the voxels, as a segmented block has them.
constexpr std::uint32_t kBoxColumns = 32, kBoxRows = 32, kBoxLayers = 16;

template <typename Inside>
void FillBlock(LayerContainer& volume, Inside inside)
{
    volume.Clear();
    volume.SetVoxelSizes(0.5f, 0.5f, 0.5f);
    for (std::uint32_t l = 0; l < kBoxLayers; ++l) {
        Layer* layer = volume.AddLayer();
        ASSERT_TRUE(layer && layer->Allocate(kBoxColumns, kBoxRows, 16));
        for (std::uint32_t r = 0; r < kBoxRows; ++r)
            for (std::uint32_t c = 0; c < kBoxColumns; ++c)
                layer->GetData()[r * kBoxColumns + c] = inside(c, r, l) ? 32768 + 1000 : kAir;
        layer->UpdateMinMax();
    }
    volume.UpdateValueRange();
    volume.SetVolumeRange(volume.GetMinValue(), volume.GetMaxValue());
    std::vector<int> histogram;
    volume.CreateHistogram(histogram);
    volume.ResetClipBox(nullptr);
}

// The greys of the picture at 15 x 15 points of a face of a box, given by a corner and its two
// edges, 1.5 mm (three voxels) and more away from the face's rim, where the neighbouring faces'
// gradients mix in.
std::vector<int> FaceGreys(const QImage& image, const Matrix& view, const Point& corner,
                           const Tovo::Math::Vector& edgeA, const Tovo::Math::Vector& edgeB)
{
    const float insetA = 1.5f / edgeA.Length(), insetB = 1.5f / edgeB.Length();
    std::vector<int> greys;
    for (int i = 0; i < 15; ++i)
        for (int j = 0; j < 15; ++j) {
            const float a = insetA + (1.0f - 2.0f * insetA) * i / 14.0f;
            const float b = insetB + (1.0f - 2.0f * insetB) * j / 14.0f;
            const Point p = (corner + edgeA * a + edgeB * b).Transform(view);
            const int x = static_cast<int>((p.x + 1.0f) * 0.5f * kSize);
            const int y = static_cast<int>((1.0f - p.y) * 0.5f * kSize);
            if (x >= 0 && y >= 0 && x < kSize && y < kSize)
                greys.push_back(qGray(image.pixel(x, y)));
        }
    return greys;
}

// The mean and the standard deviation of greys.
std::pair<double, double> MeanAndSpread(const std::vector<int>& greys)
{
    double sum = 0.0, squares = 0.0;
    for (int g : greys) {
        sum += g;
        squares += double(g) * g;
    }
    const double n = std::max<std::size_t>(greys.size(), 1), mean = sum / n;
    return {mean, std::sqrt(std::max(0.0, squares / n - mean * mean))};
}


// A volume filled by one block is seen from each of its six ends as that end's face, evenly lit
// all over: the slices at the volume's ends sample its outer texels, not the texture's border.
// With the border the end slice looked through its face at half the value and a spoilt normal,
// drawn black by the opaque program (an empty top or bottom view) and dark by the blended one.
TEST_F(VolumeRenderGL, AVolumeFilledByABlockShowsEachEndFaceEvenlyLit)
{
    FillBlock(volume, [](std::uint32_t, std::uint32_t, std::uint32_t) { return true; });
    const float hx = kBoxColumns * 0.25f, hy = kBoxRows * 0.25f, hz = kBoxLayers * 0.25f;
    using Tovo::Math::Vector;
    // The view and the face it looks at: a corner and its two edges.
    const struct {
        const char* name;
        float aboutY, aboutX;
        Point corner;
        Vector a, b;
    } ends[] = {{"from -z", 0, 0, Point(-hx, -hy, -hz), Vector(Point(2 * hx, 0, 0)), Vector(Point(0, 2 * hy, 0))},
                {"from +z", 180, 0, Point(-hx, -hy, hz), Vector(Point(2 * hx, 0, 0)), Vector(Point(0, 2 * hy, 0))},
                {"from -x", -90, 0, Point(-hx, -hy, -hz), Vector(Point(0, 2 * hy, 0)), Vector(Point(0, 0, 2 * hz))},
                {"from +x", 90, 0, Point(hx, -hy, -hz), Vector(Point(0, 2 * hy, 0)), Vector(Point(0, 0, 2 * hz))},
                {"from -y", 0, 90, Point(-hx, -hy, -hz), Vector(Point(2 * hx, 0, 0)), Vector(Point(0, 0, 2 * hz))},
                {"from +y", 0, -90, Point(-hx, hy, -hz), Vector(Point(2 * hx, 0, 0)), Vector(Point(0, 0, 2 * hz))}};
    for (const bool good : {false, true}) {
        LayerContainer::SetGoodVolumeQuality(good);
        for (const auto& end : ends) {
            const std::string name = std::string(good ? "normal" : "low") + " end " + end.name;
            SCOPED_TRACE(name);
            const Matrix rotation = Tovo::Test::RotationYX(end.aboutY, end.aboutX);
            const QImage image = Render(rotation, name.c_str());
            const std::vector<int> greys = FaceGreys(image, ViewTransform(rotation), end.corner, end.a, end.b);
            ASSERT_EQ(greys.size(), 225u);
            const auto [mean, spread] = MeanAndSpread(greys);
            EXPECT_GT(*std::min_element(greys.begin(), greys.end()), 60);
            EXPECT_LT(spread, 3.0);
            // Around the box there is nothing.
            EXPECT_EQ(GreyAt(Point(0.95f, 0.95f, 0)), 0);
        }
    }
}

// A block inside the volume seen obliquely by the opaque program: each face towards the viewer
// is evenly lit, without the bands of the slices crossing it (the first slice to reach a
// surface meets it up to a voxel deep, at a value and a gradient that change with that depth).
TEST_F(VolumeRenderGL, OpaqueBlockFacesObliqueToTheSlicesShowNoBands)
{
    // Block from 4 to 27 along x and y, from 2 to 13 along z.
    FillBlock(volume, [](std::uint32_t c, std::uint32_t r, std::uint32_t l) {
        return c >= 4 && c <= 27 && r >= 4 && r <= 27 && l >= 2 && l <= 13;
    });
    LayerContainer::SetGoodVolumeQuality(false);
    using Tovo::Math::Vector;
    // The block's faces by their outward normal, corner and edges (voxel boundaries in mm).
    const Point low = volume.VoxelToPoint(Point(28, 4, 14)), high = volume.VoxelToPoint(Point(4, 28, 2));
    const Vector dx(Point(high.x - low.x, 0, 0)), dy(Point(0, high.y - low.y, 0)), dz(Point(0, 0, high.z - low.z));
    const struct {
        Vector normal;
        Point corner;
        Vector a, b;
    } faces[] = {{Vector(Point(-1, 0, 0)), low, dy, dz},
                 {Vector(Point(1, 0, 0)), low + dx, dy, dz},
                 {Vector(Point(0, -1, 0)), low, dx, dz},
                 {Vector(Point(0, 1, 0)), low + dy, dx, dz},
                 {Vector(Point(0, 0, -1)), low, dx, dy},
                 {Vector(Point(0, 0, 1)), low + dz, dx, dy}};
    const struct {
        const char* name;
        float aboutY, aboutX;
    } views[] = {{"35 about y", 35, 0}, {"-30 about x", 0, -30}, {"oblique", 30, 25}, {"steep", 50, -35}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        const Matrix rotation = Tovo::Test::RotationYX(v.aboutY, v.aboutX);
        const QImage image = Render(rotation, (std::string("low block ") + v.name).c_str());
        int seen = 0;
        for (const auto& face : faces) {
            // Faces turned towards the viewer (view z grows away from it), not grazing.
            const Point towards = Point(face.normal.x, face.normal.y, face.normal.z).Transform(rotation);
            if (towards.z > -0.3f)
                continue;
            ++seen;
            SCOPED_TRACE(testing::Message()
                         << "face (" << face.normal.x << ", " << face.normal.y << ", " << face.normal.z << ")");
            const std::vector<int> greys = FaceGreys(image, ViewTransform(rotation), face.corner, face.a, face.b);
            const auto [mean, spread] = MeanAndSpread(greys);
            EXPECT_GT(mean, 30.0);
            EXPECT_LT(spread, 4.0);
        }
        EXPECT_GE(seen, 2);
    }
}


// Entry points of the current context, without the 3D-texture calls.
void* WithoutTexture3D(const char* name)
{
    if (std::strstr(name, "Image3D"))
        return nullptr;
    return reinterpret_cast<void*>(QOpenGLContext::currentContext()->getProcAddress(name));
}


// Switches the process to the stack of 2D textures, and back to the driver's own functions and
// an unchosen texture mode when it ends, whatever ran before it or runs after it.
TEST_F(VolumeRenderGL, StackOfTwoDimensionalTexturesShowsTheBlocksWhereTheyAre)
{
    Tovo::OpenGL::GLExtensions& table = Tovo::OpenGL::GLExtensions::Instance();
    const char* sources[LayerContainer::ProgramCount];
    for (int k = 0; k < LayerContainer::ProgramCount; ++k)
        sources[k] = LayerContainer::GetVolumeProgramSource(LayerContainer::VolumeProgram(k));
    struct Restore {
        const char* const* sources;
        ~Restore()
        {
            Tovo::OpenGL::GLExtensions::Instance().SetProcAddressResolver(nullptr);
            LayerContainer::SetTextureSizeLimit(0);
            LayerContainer::InitOpenGL(sources);
        }
    } restore{sources};
    table.SetProcAddressResolver(&WithoutTexture3D);
    LayerContainer::SetTextureSizeLimit(0);
    LayerContainer::InitOpenGL(sources);
    table.SetProcAddressResolver(nullptr);
    LayerContainer::SetTextureQuality(1);
    ASSERT_FALSE(LayerContainer::IsUsingTexture3D());

    // Blended, not MIP: these textures carry the window in their alpha (the maximum blend would
    // show the air's colour-map colour). The window's upper end lies above block B's value,
    // which would otherwise be transparent as the window's own end.
    volume.SetVolumeRange(volume.GetMinValue(), volume.GetMaxValue() + 1);
    for (const View& v : kViews) {
        SCOPED_TRACE(v.name);
        const Matrix rotation = ViewRotation(v);
        const QImage image = Render(rotation, (std::string("stack-view-") + v.name).c_str());
        ExpectSilhouette(volume, image, ViewTransform(rotation));
    }
}

}  // namespace VolumeRenderGLTestCases
