/*
 * Computes a fitted camera for a fixed view and draws the study's active scene with it into an
 * off-screen framebuffer, tile by tile. RenderView only stores the zoom, rotation, pan and jaw
 * flags; ScreenShot then uses them for each tile through Render and PaintScene, so RenderView has
 * to come first. Camera, lighting and projection come from static functions of GLWidget, which
 * keeps the pictures in line with the 3D views. The tiling and the background switches are global
 * state in Tovo::OpenGL, not members.
 */
#include "tovo/components/GLFramebufferObject.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/GLWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/PictureFlags.h"
#include "tovo/opengl/TileRendering.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <QImage>
#include <QPainter>

#include <GL/gl.h>

#include <memory>
#include <new>

namespace Tovo::Components {

using Tovo::Math::Matrix;
using Tovo::Math::Point;

namespace {

/// Ids of the meshes a picture shows.
constexpr std::uint32_t AllObjectsFirst = 0;
// Id 0xFFFFFFFF lies outside the range.
constexpr std::uint32_t AllObjectsLast = 0xFFFFFFFEu;

/// The fixed views of the 3D view and three more oblique ones of the pictures.
Matrix PictureViewRotation(int view, float sideViewTilt)
{
    // Views 7 to 9 have fixed angles and ignore the tilt; the other numbers go to the 3D view's
    // own function together with it.
    Matrix r;
    switch (view) {
    case 7:
        r.RotateX(-90.0f);
        r.RotateZ(135.0f);
        return r;
    case 8:
        r.RotateX(-90.0f);
        r.RotateZ(-135.0f);
        return r;
    case 9:
        r.RotateX(-90.0f);
        r.RotateZ(-90.0f);
        return r;
    default:
        return GLWidget::FixedViewRotation(view, sideViewTilt);
    }
}

} // namespace

// The camera starts at the given scale, but RenderView resets it to a quarter of that: a scale of
// 1 gives 0.25, the same proportion GLWidget uses. The tilt passes through int, so a fraction
// would be dropped.
GLFramebufferObject::GLFramebufferObject(int width, int height, float scale)
    : QGLFramebufferObject(width, height, QGLFramebufferObject::Depth, GL_TEXTURE_2D, GL_RGBA8), zoom(scale),
      sideViewTilt(static_cast<float>(static_cast<int>(
          Tovo::ApplicationSettings::Settings::Instance().InitialSagitalViewRotation))),
      resetZoom(scale * 0.25f)
{
}

GLFramebufferObject::~GLFramebufferObject() = default;

void GLFramebufferObject::GetViewMatrix(Matrix& out, bool withRotation, bool withZoom, bool withPan) const
{
    GLWidget::CameraState camera;
    camera.zoom = zoom;
    camera.rotation = rotation;
    camera.pan = pan;
    out = GLWidget::ComposeViewMatrix(camera, width(), height(), withRotation, withZoom, withPan);
}

// Draws nothing itself. With updates switched off it returns at once, and the camera and jaw flags
// stay as they were.
void GLFramebufferObject::RenderView(int view)
{
    if (!Tovo::OpenGL::GLExtensions::Instance().IsUpdatesEnabled())
        return;
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    GLWidget::CameraState camera;
    const bool known = view >= 0 && view <= 9;
    GLWidget::SetFixedViewCamera(camera, known ? PictureViewRotation(view, sideViewTilt) : Matrix(), resetZoom,
                                 scene);
    // Both flags are rewritten for a known view, so after view 4 has hidden the upper jaw, view 2
    // shows both again.
    if (known) {
        // The view from above shows the lower jaw, the view from below the upper jaw.
        showMaxilla = view != 4;
        showMandible = view != 5;
    }
    // The fit starts from the turned camera above and uses the framebuffer's size; without a scene
    // the reset camera is kept.
    if (scene) {
        GLWidget::FitCameraToScene(camera, width(), height(), *scene, AllObjectsFirst, AllObjectsLast, nullptr,
                                   sideViewTilt);
    }
    zoom = camera.zoom;
    rotation = camera.rotation;
    pan = camera.pan;
}

void GLFramebufferObject::SetupSceneProjection()
{
    GLWidget::LoadSceneMatrices(width(), height(), 0.0f);
}

void GLFramebufferObject::SetupOverlayProjection()
{
    GLWidget::LoadOverlayMatrices(width(), height());
}

void GLFramebufferObject::PaintScene()
{
    GLWidget::SetUpSceneLighting();
    // Clears with the colour and mask that Render sets just before the call.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    SetupSceneProjection();
    // A vertex goes through these calls in reverse: rotation, then pan, then zoom. The pan is
    // therefore in unzoomed units, and at zoom 2 a pan of 3 moves the scene by 6.
    glScalef(zoom, zoom, zoom);
    glTranslatef(pan.x, pan.y, pan.z);
    glMultMatrixd(rotation.m);
    if (study) {
        if (Tovo::Geometry::Geometry* scene = study->GetActiveGeometry()) {
            // Jaw visibility and the grid are state of the scene object, not arguments of the draw
            // call, so they are set right before it.
            scene->SetJawsVisible(showMaxilla, showMandible);
            scene->SetGridShown(false);
            scene->PaintObjects(AllObjectsFirst, AllObjectsLast);
        }
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    SetupOverlayProjection();
}

void GLFramebufferObject::Render()
{
    // The viewport belongs to the context and not to a framebuffer, so it still holds after the
    // bind that follows.
    glViewport(0, 0, width(), height());
    bind();
    if (Tovo::OpenGL::GLExtensions::Instance().IsUpdatesEnabled()) {
        const Tovo::Math::Color background = Tovo::ApplicationSettings::Settings::Instance().GetColor(0);
        const float alpha = Tovo::OpenGL::TransparentBackground ? 0.0f : 1.0f;
        // White replaces the configured background only while tiles are being drawn; the alpha
        // follows TransparentBackground either way.
        if (Tovo::OpenGL::IsTileRenderingActive() && Tovo::OpenGL::WhiteBackground)
            glClearColor(1.0f, 1.0f, 1.0f, alpha);
        else
            glClearColor(background.r, background.g, background.b, alpha);
        // The mask limits glClear as well, so a channel left masked off by earlier drawing would
        // keep its old content.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        PaintScene();
    }
    release();
}

QImage* GLFramebufferObject::ScreenShot(int pictureWidth, int pictureHeight, float* pixelsPerUnit)
{
    // Normalised x from 0 to 1 spans half the framebuffer's width, so mapping both ends back at
    // the origin's depth gives that half in scene units. With a width of 800 and a half of 10
    // units the result is 800 / 20 = 40. Rotation and pan are left out of the matrix.
    if (pixelsPerUnit) {
        Matrix projection;
        GetViewMatrix(projection, false, true, false);
        const float depth = Point(0.0f, 0.0f, 0.0f).Transform(projection).z;
        Matrix inverse = projection;
        inverse.Invert();
        const Point x0 = Point(0.0f, 0.0f, depth).Transform(inverse);
        const Point x1 = Point(1.0f, 0.0f, depth).Transform(inverse);
        *pixelsPerUnit = static_cast<float>(width()) / (2.0f * (x1 - x0).Length());
    }
    // Drawn at twice the size in each direction and scaled down, for smooth edges.
    const int largeWidth = 2 * pictureWidth, largeHeight = 2 * pictureHeight;
    // A QImage whose pixels could not be allocated is null rather than throwing, so the object and
    // its pixels are checked separately.
    std::unique_ptr<QImage> large(new (std::nothrow) QImage(largeWidth, largeHeight, QImage::Format_ARGB32));
    if (!large || large->isNull()) {
        Tovo::Utils::WriteLog("GLWidget::ScreenShot Memory error (1)");
        return nullptr;
    }
    if (Tovo::OpenGL::WhiteBackground) {
        large->fill(QColor(255, 255, 255, 0));
    } else {
        const Tovo::Math::Color background = Tovo::ApplicationSettings::Settings::Instance().GetColor(0);
        large->fill(QColor::fromRgbF(background.r, background.g, background.b, 0.0));
    }
    // Declared after the image, so an early return destroys the painter first.
    std::unique_ptr<QPainter> painter(new (std::nothrow) QPainter(large.get()));
    if (!painter || !painter->isActive()) {
        Tovo::Utils::WriteLog("GLWidget::ScreenShot Memory error (2)");
        return nullptr;
    }
    bool tileMissing = false;
    // Tiles have the framebuffer's size. A picture of 800 x 600 is drawn at 1600 x 1200, which a
    // 512 x 512 framebuffer needs at least 4 x 3 tiles to cover.
    if (Tovo::OpenGL::BeginTileRendering(largeWidth, largeHeight, width(), height())) {
        do {
            QImage tile(width(), height(), QImage::Format_ARGB32);
            // Without the tile's memory nothing is read; the tiling still runs to its end so that
            // it is left as it was found.
            if (tile.isNull()) {
                tileMissing = true;
                // In a do-while loop this jumps to the condition, so NextTile still runs.
                continue;
            }
            Render();
            // True when the framebuffer is not bound, as after Render's release. The pixels are
            // read from whichever framebuffer is bound, so it is bound for the read and released
            // again only in that case.
            const bool bound = !isBound();
            if (bound)
                bind();
            glReadPixels(0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, tile.bits());
            if (bound)
                release();
            // Bytes R, G, B, A into the image's B, G, R, A order, rows from the top.
            tile = tile.rgbSwapped().mirrored(false, true);
            // Sets alpha to 255 and keeps the colour: 0x00336699 becomes 0xFF336699.
            if (Tovo::OpenGL::OpaquePicture) {
                for (int y = 0; y < tile.height(); ++y) {
                    auto* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
                    for (int x = 0; x < tile.width(); ++x)
                        row[x] |= 0xFF000000u;
                }
            }
            painter->drawImage(Tovo::OpenGL::GetTileOffsetX(), Tovo::OpenGL::GetTileOffsetY(), tile);
        } while (Tovo::OpenGL::NextTile());
    }
    // Ends the painting before the image is read for scaling.
    painter.reset();
    if (tileMissing) {
        Tovo::Utils::WriteLog("GLWidget::ScreenShot Memory error (3)");
        return nullptr;
    }
    return new (std::nothrow)
        QImage(large->scaled(pictureWidth, pictureHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace Tovo::Components
