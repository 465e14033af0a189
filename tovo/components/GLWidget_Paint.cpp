// Drawing one frame of the 3D view: the context set-up, the stereo passes, the scene in its fixed
// order, the 2D layer on top (guides, focus frame, legend, texts and the clickable buttons), and
// the text services through which the scene writes into the view.
#include "tovo/components/GLWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/PictureFlags.h"
#include "tovo/opengl/TileRendering.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/StringUtils.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

namespace Tovo::Components {

using Tovo::ApplicationSettings::Settings;
using Tovo::OpenGL::GLExtensions;

namespace {

constexpr float StereoEyeFactor = 0.005f;
constexpr double DegreesPerRadian = 57.29747;
constexpr double StereoPi = 3.1415;
constexpr double SceneDepth = 10.0;
constexpr double OverlayDepth = 500.0;
constexpr float PivotRadius = 0.2f;
constexpr int TextPixelSize = 11;
/// Settings colour of the background and of the guides and focus frame.
constexpr int BackgroundColour = 0;
constexpr int GuideColour = 27;

/// Alpha of the clear colour.
float ClearAlpha()
{
    return Tovo::OpenGL::TransparentBackground ? 0.0f : 1.0f;
}

} // namespace

void GLWidget::SetUpSceneLighting()
{
    const GLExtensions& table = GLExtensions::Instance();
    const GLfloat colour[4] = {table.GetRedFactor(), table.GetGreenFactor(), table.GetBlueFactor(), 1.0f};
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
        glLightfv(light, GL_DIFFUSE, colour);
        glLightfv(light, GL_SPECULAR, colour);
    }
    glMaterialfv(GL_FRONT, GL_SPECULAR, Settings::Instance().ShowShiningModel ? colour : none);
    glMaterialfv(GL_FRONT, GL_AMBIENT, none);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, colour);
    glMaterialf(GL_FRONT, GL_SHININESS, 100.0f);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
}

void GLWidget::initializeGL()
{
    // Both lights are directional, along the view axis; only the front one is switched on.
    const GLfloat front[4] = {0.0f, 0.0f, 100.0f, 0.0f};
    const GLfloat back[4] = {0.0f, 0.0f, -100.0f, 0.0f};
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, front);
    glLightfv(GL_LIGHT1, GL_POSITION, back);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightfv(GL_LIGHT1, GL_AMBIENT, none);
    glDisable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_DEPTH_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GLExtensions::Instance();
    Tovo::Layers::LayerContainer::OGLInit();
    // A card older than OpenGL 2.0 still shows the volume with what it has; the user is told once
    // why it looks poor. The box waits for the event loop: the view goes on setting up its context.
    if (Tovo::Layers::LayerContainer::TakeOpenGLUpgradeNotice()) {
        int major = 1, minor = 0;
        Tovo::Layers::LayerContainer::GetOpenGLVersion(major, minor);
        QTimer::singleShot(0, qApp, [major, minor] {
            QMessageBox::information(
                nullptr, GLWidget::tr("OpenGL version for this hardware is %1.%2").arg(major).arg(minor),
                GLWidget::tr("For better volume visualization please upgrade yours graphics card\n"
                             "At least OpenGL 2.0 support is required!"));
        });
    }
}

void GLWidget::resizeEvent(QResizeEvent* event)
{
    // A view resized while hidden gets its resize event as it is shown, before the native window
    // takes the view's size; the software rasteriser sizes its buffers by the window on the
    // context's first binding and again only after a buffer swap, so a first frame drawn then
    // would fill a window-sized corner of the view and the frame after it would draw everything
    // again.
    if (QWindow* window = windowHandle(); window && window->size() != size())
        window->resize(size());
    QGLWidget::resizeEvent(event);
}

void GLWidget::resizeGL(int w, int h)
{
    if (!UpdatesEnabled())
        return;
    const qreal ratio = devicePixelRatioF();
    glViewport(0, 0, static_cast<int>(w * ratio), static_cast<int>(h * ratio));
    SetupSceneProjection();
    // Qt paints the resized view next; asking for it here would draw inside the resize.
    update();
}

namespace {

/// The view drawing its frame (frames are drawn one at a time on the GUI thread).
GLWidget* paintingView = nullptr;

/// Makes the view the painting one for its frame, and the one before it again afterwards.
class PaintingScope
{
public:
    explicit PaintingScope(GLWidget* view) : previous(paintingView) { paintingView = view; }
    ~PaintingScope() { paintingView = previous; }
    PaintingScope(const PaintingScope&) = delete;
    PaintingScope& operator=(const PaintingScope&) = delete;

private:
    GLWidget* previous;
};

} // namespace

GLWidget* GLWidget::Painting()
{
    return paintingView;
}

void GLWidget::paintGL()
{
    // Nothing is drawn while a history step is being applied; the step's end repaints.
    if (GetHistoryUpdateCounter() != 0 || !UpdatesEnabled())
        return;
    const PaintingScope painting(this);
    const qreal ratio = devicePixelRatioF();
    glViewport(0, 0, static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
    const Tovo::Math::Color background = Settings::Instance().GetColor(BackgroundColour);
    glClearColor(background.r, background.g, background.b, ClearAlpha());
    const bool tiling = Tovo::OpenGL::IsTileRenderingActive();
    if (!active) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        if (tiling && Tovo::OpenGL::WhiteBackground)
            glClearColor(1.0f, 1.0f, 1.0f, ClearAlpha());
        // The view's own window is the surface a worker makes the context current on: the
        // program's top-level windows are raster surfaces.
        GLExtensions::Instance().SetGLContext(context()->contextHandle(), windowHandle());
        if (owner && owner->IsStereo()) {
            // Anaglyph: the left eye writes red, the right eye green and blue over it.
            eye = -1.0f;
            glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_TRUE);
            PaintScene();
            eye = 1.0f;
            glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_FALSE);
            PaintScene();
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        } else {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            eye = 0.0f;
            PaintScene();
        }
    }
    // A tiled picture reads the back buffer itself.
    if (!tiling)
        swapBuffers();
}

void GLWidget::SetupSceneProjection()
{
    if (!UpdatesEnabled())
        return;
    LoadSceneMatrices(width(), height(), owner && owner->IsStereo() ? eye : 0.0f);
}

void GLWidget::LoadSceneMatrices(int width, int height, float eye)
{
    const double aspect = height > 0 ? static_cast<double>(width) / height : 1.0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    Tovo::OpenGL::TileOrtho(-aspect, aspect, -1.0, 1.0, 1.0, 50.0);
    glScaled(1.0, 1.0, -1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0.0, 0.0, SceneDepth);
    if (eye != 0.0f) {
        // Each eye sits beside the axis and turns towards the scene's centre.
        const double c = eye * StereoEyeFactor * Settings::Instance().EyesDistanceInStereoMode;
        const double e = std::asin(std::fabs(c / std::sqrt(c * c + 100.0))) * DegreesPerRadian;
        glTranslated(-c * std::sin(e * StereoPi / 180.0), 0.0, 0.0);
        glRotated(e * eye, 0.0, 1.0, 0.0);
    }
    glScaled(BaseScale, BaseScale, BaseScale);
}

void GLWidget::SetupOverlayProjection()
{
    if (!UpdatesEnabled())
        return;
    LoadOverlayMatrices(width(), height());
}

void GLWidget::LoadOverlayMatrices(int width, int height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    Tovo::OpenGL::TileOrtho(0.0, width, 0.0, height, -OverlayDepth, OverlayDepth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0.375, 0.375, 0.0);
}

void GLWidget::PaintScene()
{
    const bool volumeShown = study && owner && owner->IsVolumeShown(this);
    if (volumeShown) {
        // Stale textures are built before the frame begins: the build hands the context to a
        // worker, and the view's buffers are not kept across that, so a frame cleared before it
        // would lose its depth and show nothing of the volume. The uploads change the pixel
        // storage the 2D layer's glyphs rely on.
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        study->GetLayerContainer().UpdateVolumeTextures(camera.rotation);
        glPopClientAttrib();
    }
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    SetUpSceneLighting();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    SetupSceneProjection();
    glScalef(camera.zoom, camera.zoom, camera.zoom);
    glTranslatef(camera.pan.x, camera.pan.y, camera.pan.z);
    glMultMatrixd(camera.rotation.m);

    Tovo::Geometry::Geometry* scene = GetScene();
    // The set-up preview belongs to this painting only: whatever reads the scene's poses after
    // it (exports, collisions, cuts) sees them as the scene had them before.
    const bool setUpBefore = scene && scene->IsSuperimpositionShown();
    bool objectsShown = true;
    std::uint32_t lowestId = 0, highestId = 0xFFFFFFFEu;
    bool implantHandles = false;
    if (study) {
        if (owner) {
            objectsShown = owner->Are3DObjectsShown(this);
            lowestId = owner->GetLowestObjectId(this);
            highestId = owner->GetHighestObjectId(this);
            implantHandles = owner->CanManipulateImplants();
        }
        if (scene) {
            if (showAxes)
                scene->PaintCoordinateAxes();
            scene->SetJawsVisible(camera.showMaxilla, camera.showMandible);
            scene->SetGridShown(camera.showGrid);
            scene->SetSuperimpositionShown(useSetUpTransform);
        }
        if (volumeShown) {
            Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
            const float s = owner->height() > 0 ? static_cast<float>(height()) / owner->height() : 1.0f;
            // Texture uploads of the volume pass change the pixel storage the 2D layer's glyphs rely on.
            glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
            // The render mode chooses the box the clip planes cut by (after a mode change or its
            // undo too).
            volume.ApplyVolumeRenderMode();
            volume.EnableClipPlanes(true);
            volume.RenderVolume(camera.rotation);
            volume.EnableClipPlanes(false);
            glPopClientAttrib();
            // The volume pass may leave its maximum-intensity blending behind.
            GLExtensions::Instance().BlendEquation(GL_FUNC_ADD);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            if (camera.clipBoxEnabled)
                volume.DrawClipBox(s * camera.zoom);
        }
        if (scene) {
            PaintSceneItems(*scene, objectsShown, lowestId, highestId, implantHandles);
        } else {
            // The cross-section's square belongs to the study, whatever scene the view shows.
            if (decorations)
                study->DrawSliceOutlines(false, panoramicSection);
            PaintPivot();
        }
    } else {
        PaintPivot();
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    if (study && owner && owner->IsOutlineShown(this)) {
        const Tovo::Geometry::Geometry* active = study->GetActiveGeometry();
        if (active && active->IsCephalometryTabActive()) {
            crossSectionOutline.study = study;
            crossSectionOutline.Paint();
        }
    }
    SetupOverlayProjection();
    if (decorations && !Tovo::OpenGL::IsTileRenderingActive())
        PaintGuidesAndFrame();
    // The histogram's lowest texts stand 13 pixels below its axis: it goes above the view
    // buttons along the bottom edge.
    // The legends belong to the views that show them, and only while they show the meshes.
    if (study && owner && showLegends && scene && owner->Are3DObjectsShown(this)) {
        if (scene->IsOcclusionMapShown() && width() > 400 && height() > 400)
            scene->PaintOcclusionHistogram(width() - 250, 20 + ViewButtonsHeight());
        scene->PaintRegionNotes(width(), height());
    }
    if (study && scene)
        scene->PaintGuideLines2D(height() > 0 ? static_cast<float>(width()) / static_cast<float>(height()) : 1.0f);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    Paint2DLayer();
    if (scene)
        scene->SetSuperimpositionShown(setUpBefore);
}

void GLWidget::PaintPivot()
{
    if (!pivotPicked)
        return;
    if (GLUquadric* quadric = gluNewQuadric()) {
        glPushMatrix();
        glTranslatef(pivot.x, pivot.y, pivot.z);
        GLExtensions::Instance().Color(1.0f, 0.0f, 0.0f, 1.0f);
        // Wound as the scene's closed meshes are, so that the mirrored view shows its outside.
        gluQuadricOrientation(quadric, GLU_INSIDE);
        gluSphere(quadric, PivotRadius / camera.zoom, 16, 16);
        glPopMatrix();
        gluDeleteQuadric(quadric);
    }
}

void GLWidget::PaintSceneItems(Tovo::Geometry::Geometry& scene, bool objectsShown, std::uint32_t lowestId,
                               std::uint32_t highestId, bool implantHandles)
{
    // What lies behind other things shows through, dimmed.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_GREATER);
    if (objectsShown)
        scene.PaintHighlightedObjects(0.4f);
    scene.PaintImplants(0.4f);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    if (decorations)
        study->DrawSliceOutlines(false, panoramicSection);

    // The tooth-contour tools: the cone axes of every contour, the current tooth's axis, the
    // contours themselves.
    const auto paintToothContours = [&scene] {
        scene.PaintToothContourCurves();
        scene.PaintConeAxes();
        scene.PaintToothContours();
    };
    // Annotations before the meshes, so that they show where nothing covers them.
    glDepthMask(GL_FALSE);
    scene.PaintMeasurements();
    if (objectsShown) {
        scene.PaintAnalysis();
        scene.PaintXRayPictures();
        paintToothContours();
    }
    glDepthMask(GL_TRUE);
    scene.PaintImplants(1.0f);
    // Once more before the meshes, without depth writes: what lies behind a see-through mesh
    // shows through it, the cephalometry's handles included.
    glDepthMask(GL_FALSE);
    scene.PaintMeasurements();
    scene.PaintAnalysis();
    PaintCephalometry(scene);
    scene.PaintXRayPictures();
    paintToothContours();
    scene.PaintAirwaysMeasurements();
    glDepthMask(GL_TRUE);
    PaintPivot();

    if (objectsShown) {
        scene.PaintObjects(lowestId, highestId);
        scene.PaintAnalysis();
        paintToothContours();
        if (showCuttingPolyline)
            scene.PaintCutShape();
    }
    scene.PaintMeasurements();
    const int mode = camera.objectMode;
    if (implantHandles) {
        if (objectsShown && mode >= 1 && mode <= 4)
            scene.PaintManipulator(mode == 1, mode == 4);
        if (mode >= 1 && mode <= 3)
            scene.PaintImplantManipulator(mode == 1);
    }
    if (superimpositionVolumeView)
        scene.PaintRegistrationVolumePoints();
    if (objectsShown && superimpositionModelView)
        scene.PaintRegistrationModelPoints();
    if (objectsShown)
        scene.PaintPickedObjectPoints();
    scene.PaintXRayPictures();
    PaintCephalometry(scene);
    scene.PaintArticulator();
    if (showOrientationPoints)
        scene.PaintOrientationPoints();
    // The picture planes stand where the accepted poses put them.
    scene.SetSuperimpositionShown(false);
    scene.PaintPicturePlanes();
    glDisable(GL_DEPTH_TEST);
    scene.PaintImplantLabels();
    glEnable(GL_DEPTH_TEST);
}

void GLWidget::PaintGuidesAndFrame()
{
    const GLExtensions& table = GLExtensions::Instance();
    const Tovo::Math::Color guide = Settings::Instance().GetColor(GuideColour);
    const int w = width(), h = height();
    if (camera.viewMode == 1) {
        // The corners of the centre box, inside which a drag turns about the screen axes.
        glLineWidth(2.0f);
        glBegin(GL_LINES);
        for (int cx : {w / 4, 3 * w / 4})
            for (int cy : {h / 4, 3 * h / 4}) {
                const int towardsX = cx < w / 2 ? w / 8 : -(w / 8);
                const int towardsY = cy < h / 2 ? h / 8 : -(h / 8);
                table.Color(guide.r, guide.g, guide.b, 0.8f);
                glVertex2i(cx, cy);
                table.Color(guide.r, guide.g, guide.b, 0.1f);
                glVertex2i(cx + towardsX, cy);
                table.Color(guide.r, guide.g, guide.b, 0.8f);
                glVertex2i(cx, cy);
                table.Color(guide.r, guide.g, guide.b, 0.1f);
                glVertex2i(cx, cy + towardsY);
            }
        glEnd();
        glLineWidth(1.0f);
    }
    if (owner && owner->GetFocusedGLWidget() == this) {
        table.Color(guide.r, guide.g, guide.b, 1.0f);
        glLineWidth(1.0f);
        glBegin(GL_LINES);
        glVertex2i(0, 0);
        glVertex2i(0, h - 1);
        glVertex2i(w - 1, 0);
        glVertex2i(w - 1, h - 1);
        glVertex2i(0, 0);
        glVertex2i(w - 1, 0);
        glVertex2i(0, h - 1);
        glVertex2i(w - 1, h - 1);
        glEnd();
    }
}

QSize GLWidget::GetPictureSize() const
{
    if (Tovo::OpenGL::IsTileRenderingActive())
        return QSize(Tovo::OpenGL::GetTiledImageWidth(), Tovo::OpenGL::GetTiledImageHeight());
    return size();
}

QPoint GLWidget::GetPictureOffset() const
{
    if (Tovo::OpenGL::IsTileRenderingActive())
        return QPoint(Tovo::OpenGL::GetTileOffsetX(), Tovo::OpenGL::GetTileOffsetY());
    return QPoint(0, 0);
}

void GLWidget::Paint2DLayer()
{
    // The layer is laid out on the whole picture; a tile shows its own part of it, so that each
    // text lands once, in the tile that holds it.
    const QSize picture = GetPictureSize();
    const int w = picture.width(), h = picture.height();
    // The rectangles of a tiled picture are no places of the view.
    const bool tiling = Tovo::OpenGL::IsTileRenderingActive();
    QRect viewHotSpots[HotSpotCount];
    std::copy(std::begin(hotSpots), std::end(hotSpots), std::begin(viewHotSpots));
    const auto keepViewHotSpots = [&] {
        if (tiling)
            std::copy(std::begin(viewHotSpots), std::end(viewHotSpots), std::begin(hotSpots));
    };
    PaintViewButtons(w, h);
    // Everything else the layer shows belongs to a study.
    QPainter painter;
    if (!study || !painter.begin(this)) {
        keepViewHotSpots();
        return;
    }
    painter.translate(-GetPictureOffset());

    Tovo::Geometry::Geometry* scene = GetScene();
    painter.setPen(Qt::white);
    QFont small(painter.font().family());
    small.setPointSize(7);
    small.setWeight(QFont::Normal);
    painter.setFont(small);
    if (owner && showLegends && owner->Are3DObjectsShown(this) && scene && scene->IsOcclusionMapShown())
        PaintDistanceLegend(painter, w);

    painter.setPen(Qt::white);
    painter.setFont(QFont(painter.font().family()));
    int y = 15;
    if (owner && decorations && scene) {
        const QFontMetrics metrics = painter.fontMetrics();
        const auto button = [&](const QString& text, int baseline) {
            painter.drawText(10, baseline, text);
            const QSize size = metrics.size(Qt::TextSingleLine, text);
            return QRect(10, baseline - size.height(), size.width(), size.height());
        };
        painter.drawText(10, 15, QLabel::tr("Selected: %1").arg(QString::fromStdWString(scene->GetSelectionText())));
        const QString state = camera.clipBoxEnabled ? QLabel::tr("On") : QLabel::tr("Off");
        hotSpots[ClipBoxButton] = button(QLabel::tr("Clip box: %1").arg(state), 35);
        hotSpots[ResetClipBoxButton] = button(QLabel::tr("Reset clip box"), 49);
        y = 63;
    }
    if (owner && showTransformInfo && decorations && scene && owner->Are3DObjectsShown(this) &&
        scene->CanAddViewPoint())
        y = PaintTransformInfo(painter, y);
    if (!tiling && scene)
        y = PaintPickHints(painter, y);
    if (scene) {
        y = PaintContourHint(painter, y);
        PaintManipulatorIndicator(painter);
    }
    if (showLayoutButtons)
        PaintLayoutButtons(painter, w);
    painter.end();
    keepViewHotSpots();
}

void GLWidget::PaintDistanceLegend(QPainter& painter, int w)
{
    struct Band {
        int red, green, blue;
    };
    static const Band bands[9] = {{0, 0, 255},     {0, 0, 0},       {223, 0, 25},
                                  {233, 68, 9},    {247, 163, 0},   {255, 234, 0},
                                  {255, 255, 73},  {255, 255, 178}, {255, 255, 255}};
    const GLExtensions& table = GLExtensions::Instance();
    const QPoint offset = GetPictureOffset();
    painter.beginNativePainting();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Pixels of the picture, y downwards, of the part this view shows.
    glOrtho(offset.x(), offset.x() + width(), offset.y() + height(), offset.y(), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    for (int i = 0; i < 9; ++i) {
        table.Color(bands[i].red / 255.0f, bands[i].green / 255.0f, bands[i].blue / 255.0f, 1.0f);
        glVertex2i(w - 60, 120 - 10 * i);
        glVertex2i(w - 10, 120 - 10 * i);
        glVertex2i(w - 10, 130 - 10 * i);
        glVertex2i(w - 60, 130 - 10 * i);
    }
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    painter.endNativePainting();

    const auto value = [](double v) { return QString::fromStdString(Tovo::Utils::StringUtils::FloatToString(v, 1)); };
    for (int i = 0; i < 9; ++i) {
        QString label;
        if (i == 0)
            label = QStringLiteral("      < %1").arg(value(0.0));
        else if (i == 8)
            label = QStringLiteral("%1 <").arg(value(1.4));
        else
            label = QStringLiteral("%1 - %2").arg(value(0.2 * (i - 1)), value(0.2 * i));
        painter.setPen(i < 2 ? Qt::white : Qt::black);
        painter.drawText(w - 58, 129 - 10 * i, label);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

int GLWidget::ViewButtonsHeight() const
{
    if (!showLetterButtons || !decorations)
        return 0;
    // The icons stand 42 pixels above the bottom edge, the letters on a baseline 10 pixels above it.
    const QFontMetrics metrics(QFont(font().family()).resolve(font()), this);
    return showIconButtons ? 42 : 10 + metrics.ascent();
}

void GLWidget::PaintViewButtons(int w, int h)
{
    if (!showLetterButtons || !decorations)
        return;
    // The font a painter on the view would write in, measured for the view's screen.
    const QFont font = QFont(this->font().family()).resolve(this->font());
    const QFontMetrics metrics(font, this);
    struct Letter {
        QString text;
        int x;
    };
    std::vector<Letter> letters;
    const int baseline = h - 10;
    const auto place = [&](const QString& letter, int x, int view) {
        letters.push_back({letter, x});
        const QSize size = metrics.size(Qt::TextSingleLine, letter);
        hotSpots[LetterButton0 + view] = QRect(x, baseline - size.height(), size.width(), size.height());
    };
    const auto letterWidth = [&](const QString& letter) { return metrics.size(Qt::TextSingleLine, letter).width(); };
    // Right to left along the bottom edge: F, H, R, L, P, then A.
    const QString bottom = tr("F");
    int offset = showIconButtons ? 32 - letterWidth(bottom) : letterWidth(bottom) + 10;
    place(bottom, w - offset, 5);
    const struct {
        const char* letter;
        int view;
    } middle[] = {{"H", 4}, {"R", 3}, {"L", 2}, {"P", 1}};
    for (const auto& m : middle) {
        const QString letter = tr(m.letter);
        offset += showIconButtons ? 20 : letterWidth(letter) + 5;
        place(letter, w - offset, m.view);
    }
    const QString front = tr("A");
    const int last = showIconButtons ? 20 : letterWidth(front) + 5;
    place(front, w - offset - last, 0);

    struct Icon {
        const wchar_t* file;
        int view;
        int offset;
    };
    static const Icon icons[] = {{L"toolbar/bottomview.png", 5, 32}, {L"toolbar/topview.png", 4, 52},
                                 {L"toolbar/rightview.png", 3, 72},  {L"toolbar/leftview.png", 2, 92},
                                 {L"toolbar/backview.png", 1, 112},  {L"toolbar/frontview.png", 0, 132}};
    if (showIconButtons)
        for (const Icon& icon : icons)
            hotSpots[IconButton0 + icon.view] = QRect(w - icon.offset, h - 42, 16, 16);

    // The buttons' picture covers their rectangles and what the glyphs draw beyond them.
    QRect area;
    for (int i = LetterButton0; i < LetterButton0 + 6; ++i)
        area |= hotSpots[i];
    if (showIconButtons)
        for (int i = IconButton0; i < IconButton0 + 6; ++i)
            area |= hotSpots[i];
    area = area.adjusted(-metrics.maxWidth(), -metrics.ascent(), metrics.maxWidth(), metrics.descent() + 1) &
           QRect(0, 0, w, h);
    if (area.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    QImage picture(area.size() * ratio, QImage::Format_RGBA8888_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    // Written at the view's resolution, so that the letters come out as large as on the view.
    picture.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    picture.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.translate(-area.topLeft());
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (const Letter& letter : letters)
        painter.drawText(letter.x, baseline, letter.text);
    if (showIconButtons)
        for (const Icon& icon : icons)
            painter.drawImage(hotSpots[IconButton0 + icon.view].topLeft(), ButtonPicture(icon.file));
    painter.end();
    DrawOverlayPicture(picture, area.topLeft());
}

void GLWidget::PaintLayoutButtons(QPainter& painter, int w)
{
    painter.setPen(Qt::white);
    painter.setBrush(Qt::NoBrush);
    const QRect full(w - 14, 4, 10, 10);
    painter.drawRect(full);
    hotSpots[FullScreenButton] = full;

    const QRect column(w - 28, 4, 10, 10);
    painter.drawRect(column);
    const int split = column.left() + column.width() * 2 / 3;
    painter.drawLine(split, column.top(), split, column.bottom());
    for (int y : {column.top() + column.height() / 3, column.top() + column.height() * 2 / 3})
        painter.drawLine(split, y, column.right(), y);
    hotSpots[OneByThreeButton] = column;

    const QRect grid(w - 42, 4, 10, 10);
    painter.drawRect(grid);
    const int cx = (grid.left() + grid.right()) / 2 + 1, cy = (grid.top() + grid.bottom()) / 2 + 1;
    painter.drawLine(cx, grid.top(), cx, grid.bottom());
    painter.drawLine(grid.left(), cy, grid.right(), cy);
    hotSpots[TwoByTwoButton] = grid;
}

void GLWidget::DrawOverlayPicture(const QImage& picture, QPoint at)
{
    using WindowPos = void (*)(GLint, GLint);
    const auto windowPos = reinterpret_cast<WindowPos>(context()->contextHandle()->getProcAddress("glWindowPos2i"));
    if (!windowPos) {
        // A driver older than OpenGL 1.4: the view goes without its buttons, said once.
        static bool said = false;
        if (!std::exchange(said, true))
            Tovo::Utils::WriteLog("GLWidget: the driver has no glWindowPos2i, the view buttons are not drawn");
        return;
    }
    // Window coordinates count pixels from the lower left corner of the view (of the tile while
    // a tiled picture is drawn), and the picture's rows go from the bottom up.
    const qreal ratio = devicePixelRatioF();
    const QPoint corner = at - GetPictureOffset();
    const QImage rows = picture.mirrored();
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_PIXEL_MODE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelZoom(1.0f, 1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    windowPos(qRound(corner.x() * ratio), qRound(height() * ratio) - qRound(corner.y() * ratio) - rows.height());
    glDrawPixels(rows.width(), rows.height(), GL_RGBA, GL_UNSIGNED_BYTE, rows.constBits());
    glPopClientAttrib();
    glPopAttrib();
}

const QImage& GLWidget::ButtonPicture(const std::wstring& file)
{
    const QString path = QString::fromStdWString(Settings::Instance().GetLayoutPath(file));
    const auto known = buttonPictures.find(path);
    if (known != buttonPictures.end())
        return known->second;
    const QImage picture(path);
    QImage shown(16, 16, QImage::Format_ARGB32);
    shown.fill(Qt::transparent);
    if (!picture.isNull())
        shown = picture.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return buttonPictures.emplace(path, shown).first->second;
}

// ---- Text services ----

QFont GLWidget::LabelFont() const
{
    QFont label(font().family());
    label.setPixelSize(TextPixelSize);
    return label;
}

void GLWidget::DrawText(int x, int y, const std::wstring& text, int colour)
{
    if (!UpdatesEnabled())
        return;
    QPainter painter(this);
    painter.translate(-GetPictureOffset());
    // The font the scene measures its texts in, so that boxes around them fit.
    painter.setFont(LabelFont());
    painter.setPen(QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, 255));
    painter.drawText(x, GetPictureSize().height() - y, QString::fromStdWString(text));
    painter.end();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GLWidget::DrawTextNormalized(float x, float y, const std::wstring& text, int colour)
{
    if (!UpdatesEnabled())
        return;
    const QSize picture = GetPictureSize();
    const int w = picture.width(), h = picture.height();
    QPainter painter(this);
    painter.translate(-GetPictureOffset());
    painter.setFont(LabelFont());
    painter.setPen(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, 255));
    painter.drawText(QPointF(w / 2 + w * x / 2.0f, h / 2 - h * y / 2.0f), QString::fromStdWString(text));
    painter.end();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

int GLWidget::GetTextWidth(const std::wstring& text) const
{
    if (!UpdatesEnabled())
        return 0;
    // Made on first use and kept for the whole run.
    static QFontMetrics* metrics = nullptr;
    if (!metrics) {
        metrics = new (std::nothrow) QFontMetrics(LabelFont());
        if (!metrics)
            return 0;
    }
    return metrics->boundingRect(QString::fromStdWString(text)).width();
}

} // namespace Tovo::Components
