// The camera of the 3D view: fixed views, fitting, the view matrix and the picking arithmetic.
#include "tovo/components/GLWidget.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/components/HistoryCommandGLWidget.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/TileRendering.h"
#include "tovo/studies/Study.h"

#include <algorithm>
#include <cmath>

namespace Tovo::Components {

using Tovo::Math::BoundingBox;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

namespace {

// Also the lower limit of the fitted zoom: content that already overflows the view at 0.1 is left
// at 0.1.
constexpr float FitStartZoom = 0.1f;
constexpr float FitZoomStep = 0.05f;
// In scene units. A box thinner than this along x, y or z, such as a single flat picture of 50 x
// 50 x 0, is not fitted at all.
constexpr float MinimumFitExtent = 0.001f;
constexpr float NoFitZoomIncrease = 0.2f;
constexpr float MouseZoomFactor = 0.005f;
constexpr float ModelViewDepth = 10.0f;

// Fills just the entries that differ from the identity a new Matrix starts as. The translation
// sits in entries 12 to 14, the OpenGL column order. With near 1 and far 50, entry 10 is -2/49 and
// entry 14 is -51/49.
Matrix Orthographic(double left, double right, double bottom, double top, double nearPlane, double farPlane)
{
    Matrix m;
    m.m[0] = 2.0 / (right - left);
    m.m[5] = 2.0 / (top - bottom);
    m.m[10] = -2.0 / (farPlane - nearPlane);
    m.m[12] = -(right + left) / (right - left);
    m.m[13] = -(top + bottom) / (top - bottom);
    m.m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return m;
}

/// R x rotation, where R is the product of the three axis rotations in the order given.
Matrix PrependEuler(const Matrix& rotation, char first, float a, char second, float b, char third, float c)
{
    Matrix r;
    const auto rotate = [&r](char axis, float angle) {
        if (axis == 'x')
            r.RotateX(angle);
        else if (axis == 'y')
            r.RotateY(angle);
        else
            r.RotateZ(angle);
    };
    rotate(first, a);
    rotate(second, b);
    rotate(third, c);
    // The old rotation goes in last, on the right, so the new turn acts after it: about the axes
    // of the view, not about those of the turned model.
    r.Multiply(rotation);
    return r;
}

} // namespace

// One switch shared by all views. The camera operations below test it first and return with the
// camera untouched while it is off.
bool GLWidget::UpdatesEnabled()
{
    return Tovo::OpenGL::GLExtensions::Instance().IsUpdatesEnabled();
}

Matrix GLWidget::FixedViewRotation(int view, float sideViewTilt)
{
    // Rotations about negative axes are written as negative angles about the positive ones.
    Matrix r;
    // Later calls multiply on the right, so the z turn reaches the scene before the x turn. Views
    // 0 to 3 share the x turn of -90 degrees, which brings the scene's z axis onto the vertical of
    // the screen; they differ in the turn about that axis.
    switch (view) {
    case 0:
        r.RotateX(-90.0f);
        r.RotateZ(-180.0f);
        break;
    case 1:
        r.RotateX(-90.0f);
        break;
    case 2:
        r.RotateX(-90.0f);
        r.RotateZ(-90.0f);
        // The tilt adds to the quarter turn with opposite signs in views 2 and 3: a tilt of 5
        // gives -95 degrees here and +95 there.
        r.RotateZ(-sideViewTilt);
        break;
    case 3:
        r.RotateX(-90.0f);
        r.RotateZ(90.0f);
        r.RotateZ(sideViewTilt);
        break;
    case 4:
        r.RotateX(-180.0f);
        r.RotateZ(-180.0f);
        break;
    case 5:
        r.RotateZ(-180.0f);
        break;
    case 6:
        r.RotateX(-110.0f);
        r.RotateZ(120.0f);
        break;
    default:
        break;
    }
    return r;
}

// The order of the factors fixes what the camera values mean. A point is rotated first, then
// panned, then zoomed, so pan is in scene units along the view's axes and a pan of 1 covers twice
// the screen distance at zoom 2. FitCamera and the 3D mouse depend on this.
Matrix GLWidget::ComposeViewMatrix(const CameraState& state, int width, int height, bool withRotation, bool withZoom,
                                   bool withPan)
{
    const double aspect = height > 0 ? static_cast<double>(width) / height : 1.0;
    // The height always spans -1 to 1 and the width follows the aspect: 800 x 400 gives -2 to 2.
    // At zoom 1 a height of 40 scene units fills the view, since 40 x 0.05 = 2.
    double left = -aspect, right = aspect, bottom = -1.0, top = 1.0;
    Tovo::OpenGL::GetTileOrthoSides(left, right, bottom, top);
    Matrix m = Orthographic(left, right, bottom, top, 1.0, 50.0);
    // Together with the translation this puts the unpanned scene origin 10 units in front of the
    // eye, at normalised depth 20/49 - 51/49, about -0.63. That lies between PickRayNear and
    // PickRayFar.
    m.Scale(1.0, 1.0, -1.0);
    m.Translate(0.0f, 0.0f, ModelViewDepth);
    m.Scale(BaseScale, BaseScale, BaseScale);
    if (withZoom)
        m.Scale(state.zoom, state.zoom, state.zoom);
    if (withPan)
        m.Translate(state.pan.x, state.pan.y, state.pan.z);
    if (withRotation)
        m.Multiply(state.rotation);
    return m;
}

// The extremes of a box under an affine matrix lie at its corners, so eight points are enough. The
// result is aligned to the new axes and can be larger than the turned content.
BoundingBox GLWidget::TransformBox(const BoundingBox& box, const Matrix& matrix)
{
    BoundingBox result;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of corner choose max or min for x, y and z: corner 5 (binary 101) is max x, min
        // y, max z.
        const Point p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                      (corner & 4) ? box.max.z : box.min.z);
        const Point q = p.Transform(matrix);
        // The first corner replaces whatever a new box holds; including it instead would let that
        // initial content widen the result.
        if (corner == 0)
            result.Reset(q);
        else
            result.IncludePoint(q);
    }
    return result;
}

void GLWidget::FitCamera(CameraState& fitted, int width, int height, const ScreenBoxFunction& screenBox)
{
    // The search runs on a copy, so each early return leaves the caller's camera unchanged.
    CameraState state = fitted;
    state.zoom = FitStartZoom;
    std::optional<BoundingBox> seen = screenBox(ComposeViewMatrix(state, width, height, true, true, true));
    // Nothing seen, or a box without width and height, never grows to fill the view.
    if (!seen || !(seen->max.x - seen->min.x > 0.0f || seen->max.y - seen->min.y > 0.0f))
        return;
    BoundingBox shown = *seen;
    // A width or height above 0 grows with the zoom, so the loop ends once one of them passes 2,
    // the full -1 to 1 span. Content 30 units tall and less wide stops at zoom 1.35 (30 x 0.05 x
    // 1.35 = 2.025).
    while (!(shown.max.x - shown.min.x > 2.0f || shown.max.y - shown.min.y > 2.0f)) {
        state.zoom += FitZoomStep;
        seen = screenBox(ComposeViewMatrix(state, width, height, true, true, true));
        if (!seen)
            return;
        shown = *seen;
    }
    const float cx = (shown.min.x + shown.max.x) * 0.5f;
    const float cy = (shown.min.y + shown.max.y) * 0.5f;
    // Rotation is left out because pan is applied after it: the inverse has to lead back to the
    // space in which pan is measured.
    Matrix inverse = ComposeViewMatrix(state, width, height, false, true, true);
    // Both points below use the depth of the scene origin, so their difference has no depth part
    // and the pan moves just across the screen.
    const float z0 = Point(0.0f, 0.0f, 0.0f).Transform(ComposeViewMatrix(state, width, height, true, true, true)).z;
    if (inverse.Invert()) {
        const Point origin = Point(0.0f, 0.0f, z0).Transform(inverse);
        const Point centre = Point(cx, cy, z0).Transform(inverse);
        state.pan += origin - centre;
    }
    // Back to the last step that still fitted, 1.35 to 1.30 in the example above. The centring
    // survives this, because pan lies inside the zoom and the centre of the content stays at 0 at
    // any zoom.
    state.zoom -= FitZoomStep;
    if (state.zoom < FitStartZoom)
        state.zoom = FitStartZoom;
    fitted = state;
}

void GLWidget::SetFixedViewCamera(CameraState& state, const Matrix& fixedRotation, float zoom,
                                  const Tovo::Geometry::Geometry* scene)
{
    state.rotation = fixedRotation;
    state.zoom = zoom;
    state.pan = Point();
    if (!scene)
        return;
    // The fixed views look at the head in its natural position: the orientation is undone.
    const Matrix& orientation = scene->GetOrientationMatrix();
    const Point angles = orientation.GetRotationAngles();
    // GetRotationAngles stands for the product Rz x Ry x Rx, as ApplyViewDelta also uses it. Its
    // inverse needs the negated angles in the order x, y, z; another order would leave a remaining
    // turn when more than one angle is set.
    state.rotation.RotateX(-angles.x);
    state.rotation.RotateY(-angles.y);
    state.rotation.RotateZ(-angles.z);
    state.pan = orientation.GetTranslation();
}

void GLWidget::SetFixedCamera(int view)
{
    SetFixedViewCamera(camera, FixedViewRotation(view, sideViewTilt), resetZoom, GetScene());
}

void GLWidget::SetViewDirection(int view, bool update)
{
    if (!UpdatesEnabled())
        return;
    // Must come before FitView, which keeps the rotation and replaces zoom and pan. When there is
    // nothing to fit, the reset zoom and the orientation's pan set here remain.
    SetFixedCamera(view);
    ApplySceneViewFlags();
    FitView();
    if (update)
        updateGL();
}

void GLWidget::SetViewDirectionNoFit(int view)
{
    if (!UpdatesEnabled())
        return;
    SetFixedCamera(view);
    camera.zoom = resetZoom + NoFitZoomIncrease;
    ApplySceneViewFlags();
    if (study)
        study->UpdatePictures();
    updateGL();
}

void GLWidget::FitView()
{
    if (!UpdatesEnabled())
        return;
    Tovo::Geometry::Geometry* scene = GetScene();
    if (!scene)
        return;
    // A view without a layout counts the ids from 0 to 0xFFFFFFFE and no volume.
    const std::uint32_t first = owner ? owner->GetLowestObjectId(this) : 0u;
    const std::uint32_t last = owner ? owner->GetHighestObjectId(this) : 0xFFFFFFFEu;
    const bool volumeShown = owner && owner->IsVolumeShown(this);
    FitCameraToScene(camera, width(), height(), *scene, first, last,
                     volumeShown ? &study->GetLayerContainer() : nullptr, sideViewTilt);
}

void GLWidget::FitCameraToScene(CameraState& state, int width, int height, Tovo::Geometry::Geometry& scene,
                                std::uint32_t first, std::uint32_t last, const Tovo::Layers::LayerContainer* volume,
                                float sideViewTilt)
{
    BoundingBox volumeBox;
    if (volume)
        volume->GetBoundingBox(volumeBox, Matrix());
    // A study without a volume has a box of size 0 at the origin, which is no content to show.
    const bool volumeShown = volume && volumeBox.max != volumeBox.min;

    int count = 0;
    BoundingBox world = scene.GetBoundingBoxOfIdRange(first, last, count);
    if (volumeShown) {
        // Without a counted mesh there is no mesh box to extend, so the volume's box takes its
        // place.
        if (count == 0)
            world = volumeBox;
        else
            world.IncludeBox(volumeBox);
        ++count;
    }
    if (count == 0)
        return;
    const Tovo::Math::Vector extent = world.max - world.min;
    if (extent.x < MinimumFitExtent || extent.y < MinimumFitExtent || extent.z < MinimumFitExtent)
        return;

    ScreenBoxFunction screenBox;
    // The corners of one world box fit tightly just for right-angle turns; a 10 x 10 square turned
    // by 45 degrees would measure about 14.1. With a tilt the scene and the volume are therefore
    // measured anew under each trial matrix.
    if (std::fabs(sideViewTilt) > 0.01f) {
        // Captures locals by reference, which is fine as long as FitCamera calls it only before
        // returning.
        screenBox = [&](const Matrix& m) -> std::optional<BoundingBox> {
            int seen = 0;
            BoundingBox box = scene.GetVisibleBoundingBox(first, last, seen, m);
            if (volumeShown) {
                BoundingBox seenVolume;
                volume->GetBoundingBox(seenVolume, m);
                if (seen == 0)
                    box = seenVolume;
                else
                    box.IncludeBox(seenVolume);
                ++seen;
            }
            if (seen == 0)
                return std::nullopt;
            return box;
        };
    } else {
        screenBox = [&world](const Matrix& m) { return TransformBox(world, m); };
    }
    FitCamera(state, width, height, screenBox);
}

void GLWidget::ResetView(Tovo::History::HistorySet* set)
{
    if (!UpdatesEnabled())
        return;
    // Recorded before the camera changes, so that undo brings back the view from before the reset.
    RecordCameraIntoOrAlone(set);
    SetViewDirection(defaultView, true);
    camera.viewMode = 1;
    camera.objectMode = 0;
    if (!set && owner)
        owner->UpdateComponents();
}

void GLWidget::ApplyViewDelta(const Matrix& delta)
{
    if (!UpdatesEnabled())
        return;
    // The delta's translation is added as it is, in pan units, without dividing by the zoom.
    camera.pan += Tovo::Math::Vector(delta.GetTranslation());
    const Point angles = delta.GetRotationAngles();
    camera.rotation = PrependEuler(camera.rotation, 'z', angles.z, 'y', angles.y, 'x', angles.x);
    updateGL();
}

void GLWidget::ZoomBy(const float* delta)
{
    if (!UpdatesEnabled())
        return;
    // delta must not be null. At zoom 4.9 a delta of 0.3 gives 5.0, and a zoom of 12 reached with
    // the 3D mouse drops to 5.0 on the next call, even for a delta of 0.
    camera.zoom = std::clamp(camera.zoom + *delta, MinimumZoom, MaximumZoom);
    updateGL();
}

void GLWidget::PanBy(const Tovo::Math::Vector* delta)
{
    if (!UpdatesEnabled())
        return;
    camera.pan += *delta;
    updateGL();
}

void GLWidget::GetViewState(Point& pan, Point& angles, float& zoom) const
{
    pan = camera.pan;
    angles = camera.rotation.GetRotationAngles();
    zoom = camera.zoom;
}

void GLWidget::CopyViewState(const GLWidget& other, Tovo::History::HistorySet* set)
{
    if (!UpdatesEnabled())
        return;
    RecordCameraIntoOrAlone(set);
    // Copies the whole state: the modes and the jaw, grid and clip box flags come along with zoom,
    // rotation and pan.
    camera = other.camera;
    // A drag begun under the old camera must not go on under the copied one.
    leftPressed = middlePressed = rightPressed = false;
    insideCentreBox = false;
    updateGL();
}

int GLWidget::Apply3DMouseMotion(const std::vector<SpaceMouse::ViewMotion>& motion)
{
    // Counted before the early return, so the caller gets the same number whether or not the
    // camera moved.
    const int words = static_cast<int>(motion.size() * std::tuple_size<SpaceMouse::ViewMotion>::value);
    if (!UpdatesEnabled() || motion.empty())
        return words;
    Tovo::History::HistoryManager* history = Tovo::History::HistoryManager::GetInstance();
    // A run of motions shares one undo step: a new command is made only when the last one is no
    // longer in the top set, for example after another action was recorded. It is made before the
    // camera moves.
    if (lastMouseCommandId == 0 || !history->TopSetHasCommandId(lastMouseCommandId)) {
        auto* command = new Tovo::History::Components::HistoryCommandGLWidget(nullptr, this);
        lastMouseCommandId = command->GetId();
        history->AddCommand(command);
        if (owner && GetHistoryUpdateCounter() == 0)
            owner->UpdateComponents();
    }
    const SpaceMouse::ViewMotion& m = motion.front();
    // Pan is magnified by the zoom, so dividing keeps the speed on screen constant: a motion of 10
    // at zoom 2 pans by 5.
    const float inverseZoom = 1.0f / camera.zoom;
    camera.pan += Tovo::Math::Vector(m[0] * inverseZoom, m[1] * inverseZoom, 0.0f);
    camera.zoom = std::clamp(camera.zoom + m[2] * MouseZoomFactor, MinimumZoom, MaximumMouseZoom);
    camera.rotation = PrependEuler(camera.rotation, 'x', m[3], 'y', m[4], 'z', m[5]);
    repaint();
    return words;
}

void GLWidget::ApplySceneViewFlags()
{
    // The scene holds one setting of these flags, so among views that show the same scene the last
    // call decides.
    if (Tovo::Geometry::Geometry* scene = GetScene()) {
        scene->SetJawsVisible(camera.showMaxilla, camera.showMandible);
        scene->SetGridShown(camera.showGrid);
    }
}

// ---- Picking arithmetic ----

Point GLWidget::ScreenToNormalized(int x, int y, float z) const
{
    float nx = 0.0f, ny = 0.0f;
    ScreenToNormalized(x, y, nx, ny);
    return Point(nx, ny, z);
}

void GLWidget::ScreenToNormalized(int x, int y, float& nx, float& ny) const
{
    // Half sizes are kept at 1 or more, so a view without width or height causes no division by
    // zero. In an 800 x 600 view the pixel (600, 150) becomes (0.5, 0.5); y is flipped because
    // pixels count downwards.
    const int w2 = std::max(width() / 2, 1);
    const int h2 = std::max(height() / 2, 1);
    nx = static_cast<float>(x - w2) / static_cast<float>(w2);
    ny = static_cast<float>(h2 - y) / static_cast<float>(h2);
}

void GLWidget::GetViewMatrix(Matrix& out, bool withRotation, bool withZoom, bool withPan) const
{
    if (!UpdatesEnabled()) {
        out.SetIdentity();
        return;
    }
    out = ComposeViewMatrix(camera, width(), height(), withRotation, withZoom, withPan);
}

bool GLWidget::NormalizedToView(float nx, float ny, Point& out) const
{
    out = Point(nx, ny, PickRayNear);
    if (height() == 0)
        return false;
    // Undoes the squeeze of the projection so that x and y share one scale: in an 800 x 400 view
    // nx = 0.5 becomes 1.0.
    out.x = nx * static_cast<float>(width()) / static_cast<float>(height());
    return true;
}

// m has to contain the projection, as GetViewMatrix delivers it. nx and ny are then plain -1 to 1
// values; the x that NormalizedToView has scaled would apply the aspect twice.
bool GLWidget::GetPickRay(float nx, float ny, const Matrix& m, Point& nearPoint, Point& farPoint)
{
    Matrix inverse = m;
    inverse.Invert();
    nearPoint = Point(nx, ny, PickRayNear).Transform(inverse);
    farPoint = Point(nx, ny, PickRayFar).Transform(inverse);
    return true;
}

} // namespace Tovo::Components
