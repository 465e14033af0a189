// Big pictures loaded as texture tiles and drawn into an offscreen framebuffer, picture planes
// picked in a scene, value labels, and a screenshot stitched from tiles against one drawn whole.

#include "PictureViews.h"

#include "tests/geometry/SceneFixture.h"
#include "tests/support/GLTestSurface.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/BigImage.h"
#include "tovo/opengl/BigImageWithMatrix.h"
#include "tovo/opengl/TileRendering.h"
#include "tovo/opengl/ValueLabel.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

namespace {

using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;
using Tovo::OpenGL::BigImage;
using Tovo::OpenGL::BigImageWithMatrix;
using Tovo::Test::FrontCursor;
using Tovo::Test::FrontView;
using Tovo::Test::GLTestSurface;
using Tovo::Test::Rgb;

QImage FilledPicture(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

class BigImageGL : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(surface.IsValid()); }
    GLTestSurface surface{200};
};

TEST_F(BigImageGL, PictureSizesGiveTheirTileGridsAndEveryTileItsOwnGeneratedName)
{
    const struct {
        int width, height, tilesX, tilesY;
    } cases[] = {{256, 256, 1, 1}, {257, 256, 2, 1}, {1000, 600, 4, 3}, {1, 1, 1, 1}};
    std::set<unsigned> allNames;
    std::vector<std::unique_ptr<BigImage>> images;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        images.push_back(std::make_unique<BigImage>());
        BigImage& image = *images.back();
        ASSERT_TRUE(image.LoadFromQImage(FilledPicture(c.width, c.height, Qt::gray)));
        EXPECT_TRUE(image.IsLoaded());
        EXPECT_EQ(image.GetTilesX(), c.tilesX);
        EXPECT_EQ(image.GetTilesY(), c.tilesY);
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(static_cast<unsigned>(image.GetFirstTexture()), image.GetTextureName(0, 0));
        for (int row = 0; row < c.tilesY; ++row)
            for (int column = 0; column < c.tilesX; ++column) {
                const unsigned name = image.GetTextureName(column, row);
                EXPECT_TRUE(glIsTexture(name));
                // No two tiles of any picture share a name.
                EXPECT_TRUE(allNames.insert(name).second) << "name " << name;
            }
    }
    EXPECT_EQ(allNames.size(), 1u + 2u + 12u + 1u);
}

TEST_F(BigImageGL, ReloadGivesBackTheOldNamesAndAFailedLoadKeepsThePicture)
{
    BigImage image;
    ASSERT_TRUE(image.LoadFromQImage(FilledPicture(600, 300, Qt::gray)));
    std::vector<unsigned> oldNames;
    for (int row = 0; row < image.GetTilesY(); ++row)
        for (int column = 0; column < image.GetTilesX(); ++column)
            oldNames.push_back(image.GetTextureName(column, row));
    ASSERT_EQ(oldNames.size(), 6u);

    EXPECT_FALSE(image.LoadFromQImage(QImage()));
    EXPECT_EQ(image.GetWidth(), 600);
    EXPECT_EQ(image.GetTextureName(2, 1), oldNames.back());
    EXPECT_TRUE(glIsTexture(oldNames.back()));

    ASSERT_TRUE(image.LoadFromQImage(FilledPicture(100, 100, Qt::gray)));
    EXPECT_EQ(image.GetTilesX(), 1);
    for (unsigned name : oldNames)
        EXPECT_FALSE(glIsTexture(name)) << "name " << name;

    image.ReleaseTextures();
    EXPECT_FALSE(image.IsLoaded());
}

// A 300 x 260 picture with one colour per tile and a white 10 x 10 mark at its top-left pixel.
QImage TilePattern()
{
    QImage image(300, 260, QImage::Format_ARGB32);
    const QRgb colours[2][2] = {{qRgb(255, 0, 0), qRgb(0, 255, 0)}, {qRgb(0, 0, 255), qRgb(255, 255, 0)}};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x < 10 && y < 10 ? qRgb(255, 255, 255) : colours[y / 256][x / 256]);
    return image;
}

// Model view that shows the picture plane y = 0 unmirrored: screen x = -x / 100, screen y = z / 100.
void LoadPictureView()
{
    Matrix view;
    view.m[0] = -0.01;
    view.m[5] = 0.0;
    view.m[6] = -0.01;
    view.m[9] = 0.01;
    view.m[10] = 0.0;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(view.m);
}

// Where picture pixel (x, y) of a 300 x 260 picture lands (one unit is one screen pixel here).
float PixelNdcX(float x)
{
    return (-37.0f + (x + 0.5f) * 0.25f) / 100.0f;
}
float PixelNdcY(float y)
{
    return (32.0f - (y + 0.5f) * 0.25f) / 100.0f;
}

TEST_F(BigImageGL, TilesAreDrawnInPlaceWithTheirTopRowUpAndTransparentBeyondThePicture)
{
    BigImage image;
    ASSERT_TRUE(image.LoadFromQImage(TilePattern()));
    surface.Clear(0.5f, 0.5f, 0.5f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    LoadPictureView();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    image.Draw(0.0f, 0.0f, 0.0f, 0.0f, false);
    glDisable(GL_BLEND);

    const struct {
        const char* where;
        float x, y;
        Rgb colour;
    } cases[] = {
        {"tile 0,0", 100, 100, {255, 0, 0}},
        {"tile 1,0", 290, 100, {0, 255, 0}},
        {"tile 0,1", 100, 258, {0, 0, 255}},
        {"tile 1,1", 290, 258, {255, 255, 0}},
        {"top-left mark", 5, 5, {255, 255, 255}},
        {"edge tile beyond the picture", 400, 100, {128, 128, 128}},
        {"edge tile below the picture", 100, 400, {128, 128, 128}},
    };
    for (const auto& c : cases)
        Tovo::Test::ExpectColor(c.where, surface.PixelAt(PixelNdcX(c.x), PixelNdcY(c.y)), c.colour, 2);
    // Nothing of the mark at the other corners (a mirrored or flipped drawing would put it there).
    Tovo::Test::ExpectColor("top-right", surface.PixelAt(PixelNdcX(295), PixelNdcY(5)), {0, 255, 0}, 2);
    Tovo::Test::ExpectColor("bottom-left", surface.PixelAt(PixelNdcX(5), PixelNdcY(255)), {255, 0, 0}, 2);
}

TEST_F(BigImageGL, FlatDrawingStoresItsCornersAndTheSceneTakesItsNormalFromThem)
{
    Tovo::Geometry::Geometry scene;
    // Before any flat drawing the corners do not span a plane: the zero vector.
    EXPECT_EQ(scene.GetSecondPictureNormal(), Vector());
    BigImage& picture = *scene.GetBigImage(1);
    ASSERT_TRUE(picture.LoadFromQImage(TilePattern()));
    picture.DrawFlat(0.0f, 0.0f, 0.0f, false);
    EXPECT_EQ(picture.GetCorner(0), Point(37.0f, 0.0f, 32.0f));
    EXPECT_EQ(picture.GetCorner(3), Point(-38.0f, 0.0f, -33.0f));
    // (C2 - C0) x (C1 - C0) = (0, 0, -65) x (-75, 0, 0) = (0, 4875, 0): along +y.
    const Vector normal = scene.GetSecondPictureNormal();
    EXPECT_NEAR(normal.x, 0.0f, 1e-6f);
    EXPECT_NEAR(normal.y, 1.0f, 1e-6f);
    EXPECT_NEAR(normal.z, 0.0f, 1e-6f);
}

// Draws a plane the way the scene does, under a view turned so that its handles stand out of
// the picture's plane, and returns the frame.
QImage DrawPlane(GLTestSurface& surface, BigImageWithMatrix& plane, bool handlesOnly)
{
    surface.Clear();
    Matrix view;
    view.Scale(0.02, 0.02, 0.02);
    view.RotateX(-60.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(view.m);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    if (handlesOnly) {
        plane.Draw(0.0f, 0.0f, 0.0f, 0.0f, false);
    } else {
        glPushMatrix();
        glMultMatrixd(plane.GetMatrix().m);
        glColor4f(1.0f, 1.0f, 1.0f, plane.GetOpacity());
        plane.BigImage::Draw(0.0f, 0.0f, 0.0f, 0.0f, false);
        glPopMatrix();
    }
    return surface.Grab();
}

int DifferingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            count += std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                     std::abs(qBlue(p) - qBlue(q)) > 2;
        }
    return count;
}

TEST_F(BigImageGL, PlaneWithHiddenHandlesDrawsOnlyThePicture)
{
    BigImageWithMatrix plane;
    ASSERT_TRUE(plane.LoadFromQImage(FilledPicture(160, 160, QColor(100, 100, 100))));
    plane.GetMoveManipulator().visible = true;
    plane.GetRotateManipulator().visible = true;
    EXPECT_FALSE(plane.IsShownOnce());

    const QImage pictureOnly = DrawPlane(surface, plane, false);
    const QImage withHandles = DrawPlane(surface, plane, true);
    EXPECT_TRUE(plane.IsShownOnce());
    EXPECT_FLOAT_EQ(plane.GetFrameManipulator().width, 40.0f);
    plane.SetHandlesVisible(false);
    const QImage handlesHidden = DrawPlane(surface, plane, true);

    EXPECT_EQ(DifferingPixels(pictureOnly, handlesHidden), 0);
    EXPECT_GT(DifferingPixels(pictureOnly, withHandles), 100);
    // The picture itself was drawn (grey 100 in the middle; the opacity goes to alpha).
    const QRgb middle = pictureOnly.pixel(100, 100);
    EXPECT_NEAR(qRed(middle), 100, 2);
}

TEST_F(BigImageGL, PictureUnderTheCursorIsTheNearestHitPlaneAndTheFirstAtEqualDepth)
{
    Tovo::Geometry::Geometry scene;
    // Planes 0 and 2 stand at y = -60, plane 1 at y = +60; each 50 x 30 units.
    for (int i : {0, 1, 2})
        ASSERT_TRUE(scene.GetPicturePlane(i)->LoadFromQImage(FilledPicture(200, 120, Qt::gray)));
    // The scene matrix starts as a lift of 60 along z; leave it out until the last check.
    scene.GetParameters().sceneMatrix.SetIdentity();
    // Front view: screen (x, z) / 32, depth -y / 32, so plane 1 is the nearest.
    const Matrix view = FrontView();
    const Point cursor = FrontCursor(-10.0f, -5.0f);
    float depth = 0.0f;
    EXPECT_EQ(scene.GetPictureUnderCursor(cursor, view, depth), scene.GetPicturePlane(1));
    EXPECT_NEAR(depth, -60.0f / 32, 1e-4f);

    scene.GetPicturePlane(1)->ReleaseTextures();
    EXPECT_EQ(scene.GetPictureUnderCursor(cursor, view, depth), scene.GetPicturePlane(0));
    EXPECT_NEAR(depth, 60.0f / 32, 1e-4f);

    // Off every picture: null and depth -1.
    EXPECT_EQ(scene.GetPictureUnderCursor(FrontCursor(40.0f, 0.0f), view, depth), nullptr);
    EXPECT_EQ(depth, -1.0f);

    // The scene matrix places the planes: moved 30 units along x (now x = 5..55), the cursor
    // must follow.
    scene.GetParameters().sceneMatrix.Translate(30.0f, 0.0f, 0.0f);
    EXPECT_EQ(scene.GetPictureUnderCursor(cursor, view, depth), nullptr);
    EXPECT_EQ(scene.GetPictureUnderCursor(FrontCursor(40.0f, -5.0f), view, depth), scene.GetPicturePlane(0));
}

// Receives the scene's normalised text requests.
class TextRecorder : public Tovo::Test::SceneNotificationRecorder {
public:
    void DrawTextNormalized(float x, float y, const QString& text, int color) override
    {
        SceneNotificationRecorder::DrawTextNormalized(x, y, text, color);
        lastX = x;
        lastY = y;
        lastText = text;
        lastColor = color;
    }
    float lastX = 0.0f, lastY = 0.0f;
    QString lastText;
    int lastColor = 0;
};

TEST_F(BigImageGL, ValueLabelGoesToTheSceneAtTheAnchorOfTheCurrentMatrices)
{
    Tovo::Geometry::Geometry scene;
    TextRecorder recorder;
    scene.AddObserver(&recorder);
    Matrix modelView;
    modelView.Translate(0.1f, -0.2f, -0.5f);
    modelView.RotateY(25.0f);
    modelView.Scale(0.05, 0.05, 0.05);
    Matrix projection;
    projection.Scale(1.0, 1.0, -0.5);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection.m);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelView.m);

    const Point p(3.0f, 1.0f, -2.0f);
    Tovo::OpenGL::DrawValueLabel(p, L"12.5 mm", 0x0000FF, &scene);
    ASSERT_EQ(recorder.Count("DrawTextNormalized"), 1);
    Point expected;
    ASSERT_TRUE(Tovo::OpenGL::GetValueLabelAnchor(modelView, projection, p, 7, expected));
    EXPECT_NEAR(recorder.lastX, expected.x, 1e-5f);
    EXPECT_NEAR(recorder.lastY, expected.y, 1e-5f);
    EXPECT_EQ(recorder.lastText, QString("12.5 mm"));
    EXPECT_EQ(recorder.lastColor, 0x0000FF);

    // The matrices are left as they were (as GL keeps them, in floats); without a scene nothing
    // is drawn.
    Matrix after;
    glGetDoublev(GL_MODELVIEW_MATRIX, after.m);
    for (int k = 0; k < 16; ++k)
        EXPECT_FLOAT_EQ(static_cast<float>(after.m[k]), static_cast<float>(modelView.m[k]));
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    Tovo::OpenGL::DrawValueLabel(p, L"x", 0, nullptr);
    EXPECT_EQ(recorder.Count("DrawTextNormalized"), 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// A scene of smooth-shaded and flat shapes in the view volume -1..1, projected through
// TileOrtho so that tiling narrows it.
void DrawTestScene()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    Tovo::OpenGL::TileOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glBegin(GL_TRIANGLES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex2f(-0.93f, -0.81f);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex2f(0.71f, -0.57f);
    glColor3f(0.0f, 0.0f, 1.0f);
    glVertex2f(-0.19f, 0.87f);
    glColor3f(1.0f, 1.0f, 1.0f);
    glVertex2f(0.13f, 0.21f);
    glVertex2f(0.77f, 0.23f);
    glVertex2f(0.47f, 0.96f);
    glEnd();
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

TEST(TiledScreenshot, TilesPastedAtTheirOffsetsRebuildTheWholePicture)
{
    constexpr int Whole = 160;
    constexpr int Tile = 64;
    QImage reference;
    {
        GLTestSurface wholeSurface(Whole);
        ASSERT_TRUE(wholeSurface.IsValid());
        DrawTestScene();
        reference = wholeSurface.Grab().convertToFormat(QImage::Format_RGB32);
    }

    GLTestSurface tileSurface(Tile);
    ASSERT_TRUE(tileSurface.IsValid());
    QImage stitched(Whole, Whole, QImage::Format_RGB32);
    stitched.fill(Qt::magenta);
    ASSERT_TRUE(Tovo::OpenGL::BeginTileRendering(Whole, Whole, Tile, Tile));
    int tiles = 0;
    {
        QPainter painter(&stitched);
        do {
            tileSurface.Clear();
            DrawTestScene();
            painter.drawImage(Tovo::OpenGL::GetTileOffsetX(), Tovo::OpenGL::GetTileOffsetY(),
                              tileSurface.Grab().convertToFormat(QImage::Format_RGB32));
            ++tiles;
        } while (Tovo::OpenGL::NextTile());
    }
    EXPECT_EQ(tiles, 9);
    // Shapes cross the tile seams; only the rounding of a seam may move a pixel.
    EXPECT_LE(DifferingPixels(reference, stitched), 8);
    // The shapes are really there.
    QImage black(Whole, Whole, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_GT(DifferingPixels(reference, black), 1000);
}

} // namespace
