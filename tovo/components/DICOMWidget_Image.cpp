// The slice view's cached image and the screen geometry that painting, overlays and the mouse
// code share: placement of the section, the cross lines with their slab bands, projections.
#include "tovo/components/DICOMWidget.h"

#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/SliceProjection.h"

#include <cfloat>
#include <cmath>

namespace Tovo::Components {

using Tovo::Math::Matrix;
using Tovo::Math::Plane;
using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

// The component of v that a direction selects: the first coordinate of axis whose absolute
// value exceeds 0.5 (x, then y, then z); 0 for none.
float ComponentAlong(const Point& v, const Vector& axis)
{
    // The order of the tests decides for oblique directions: (0.7, 0.7, 0) reads x.
    if (std::fabs(axis.x) > 0.5f)
        return v.x;
    if (std::fabs(axis.y) > 0.5f)
        return v.y;
    if (std::fabs(axis.z) > 0.5f)
        return v.z;
    return 0.0f;
}

// The turn from the positive volume axes, along which a slice's screen coordinates are read, to
// the view's own axes: each in-plane axis takes the sign of the view axis along it and the normal
// the product of the two, so that the turn is a rotation (the identity for positive axes, the
// half turn about y for axes that run against x and z).
Vector AxisSigns(const Vector& u, const Vector& v)
{
    float signs[3] = {1.0f, 1.0f, 1.0f};
    int inPlane[2] = {0, 0};
    const Vector* axes[2] = {&u, &v};
    for (int k = 0; k < 2; ++k) {
        const float c[3] = {axes[k]->x, axes[k]->y, axes[k]->z};
        // Picks the dominant volume axis of the direction; on a tie the lower index wins.
        const int i = std::fabs(c[0]) >= std::fabs(c[1]) && std::fabs(c[0]) >= std::fabs(c[2]) ? 0
                      : std::fabs(c[1]) >= std::fabs(c[2])                                   ? 1
                                                                                              : 2;
        inPlane[k] = i;
        signs[i] = c[i] < 0.0f ? -1.0f : 1.0f;
    }
    // Two axes with the same dominant component leave no single third axis, and the index computed
    // below could fall outside the array, so no turn is applied.
    if (inPlane[0] == inPlane[1])
        return Vector(1, 1, 1);
    // The indices 0, 1 and 2 add up to 3, so subtracting the two in-plane ones leaves the
    // normal's. For u = (1, 0, 0) and v = (0, -1, 0) the signs become (1, -1, -1), whose product
    // is +1 as a rotation requires.
    signs[3 - inPlane[0] - inPlane[1]] = signs[inPlane[0]] * signs[inPlane[1]];
    return Vector(signs[0], signs[1], signs[2]);
}

// p turned by angle degrees about the screen normal.
Point TurnOnScreen(const Point& p, float angle)
{
    Matrix r;
    r.RotateZ(angle);
    return p.Transform(r);
}

} // namespace

void CrossGeometry::Compute(const Point& centre, float angle, int width, int height)
{
    const int hw = width / 2, hh = height / 2;
    const Point c(centre.x, centre.y, 0.0f);
    const Point a1 = TurnOnScreen(Point(0, 1, 0), angle) + Vector(c);
    const Point a2 = TurnOnScreen(Point(1, 0, 0), angle) + Vector(c);
    const Point up(0, 0, 1);
    // The third point is lifted along z, so each plane holds its line and stands upright on the
    // screen. Intersecting it with a border edge then finds where the line crosses that edge.
    line1Plane.SetFromPoints(c, Point(a1.x, a1.y, 0), Point(a1.x, a1.y, 1));
    line2Plane.SetFromPoints(c, Point(a2.x, a2.y, 0), Point(a2.x, a2.y, 1));
    line1State = 0;
    line2State = 0;

    const Point corners[4] = {Point(static_cast<float>(-hw), static_cast<float>(-hh), 0),
                              Point(static_cast<float>(hw), static_cast<float>(-hh), 0),
                              Point(static_cast<float>(hw), static_cast<float>(hh), 0),
                              Point(static_cast<float>(-hw), static_cast<float>(hh), 0)};
    const double tolerance = std::ldexp(1.0, -52);
    for (int e = 0; e < 4; ++e) {
        const Point& k = corners[e];
        const Point& m = corners[(e + 1) % 4];
        Plane edgePlane, fromK, toM;
        edgePlane.SetFromPoints(k, m, Point(m.x, m.y, 1));
        fromK.SetFromPointAndNormal(k, m - k);
        toM.SetFromPointAndNormal(m, m - k);
        struct Line {
            const Plane& plane;
            Point* ends;
            int& count;
        };
        for (Line line : {Line{line1Plane, line1, line1State}, Line{line2Plane, line2, line2State}}) {
            const Point hit = line.plane.IntersectLine(k, m);
            // A hit counts when it lies close to the edge's own line, in front of the plane at the
            // edge's start and not in front of the one at its end. This rejects crossings on the
            // edge's extension.
            if (edgePlane.Distance(hit) >= 2.0 || !fromK.IsInFront(hit, tolerance) || toM.IsInFront(hit, tolerance))
                continue;
            // Only two ends are stored, but the count goes on. A state other than 2 therefore
            // tells users of the geometry that the ends are not a plain pair.
            if (line.count < 2)
                line.ends[line.count] = Point(hit.x + static_cast<float>(hw), hit.y + static_cast<float>(hh), 0);
            ++line.count;
        }
    }
}

float DICOMWidget::GetEffectiveZoom() const
{
    // A negative zoom asks for one fitted to the widget and the section. Without a study there is
    // nothing to fit, so callers can get the negative value back.
    if (state.zoom >= 0.0f || !study)
        return state.zoom;
    return static_cast<float>(
        study->GetLayerContainer().GetSectionExtent(width(), height(), state.axisU, state.axisV, state.curveMode));
}

Point DICOMWidget::GetViewCentre() const
{
    if (!study)
        return state.pan;
    const Point centre =
        study->GetLayerContainer().SectionCenterToView(state.axisU, state.axisV, GetEffectiveZoom(), state.curveMode);
    // The pan is added after the section centre has been converted at the current zoom, since it
    // is kept in widget pixels.
    return centre + Vector(state.pan);
}

float DICOMWidget::GetViewAngle() const
{
    if (!study)
        return 0.0f;
    const Point& angles = study->GetLayerContainer().GetParameters().GetSection(state.curveMode).m_ViewAngles;
    // The section keeps its angles per volume axis, and the one about the view's normal is the one
    // that turns the lines on the screen.
    return ComponentAlong(angles, Tovo::Utils::AbsCross(state.axisU, state.axisV));
}

float DICOMWidget::GetViewThickness() const
{
    if (!study)
        return 0.0f;
    const Point& thickness = study->GetLayerContainer().GetParameters().GetSection(state.curveMode).m_Thickness;
    return ComponentAlong(thickness, Tovo::Utils::AbsCross(state.axisU, state.axisV));
}

// Without a study just the axes and the widget's measures are filled in; origin, matrices and
// plane keep what the caller passed.
void DICOMWidget::GetSliceFrame(SliceContext& frame) const
{
    frame.axisU = state.axisU;
    frame.axisV = state.axisV;
    frame.screenAxes = Tovo::Utils::AbsCross(state.axisU, state.axisV);
    frame.tilePan = Point();
    frame.halfWidth = width() / 2;
    frame.halfHeight = height() / 2;
    frame.left = 0;
    frame.top = 0;
    if (!study)
        return;
    const Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    const float zoom = GetEffectiveZoom();
    const Point centre = volume.GetSectionCenter(zoom, state.curveMode);
    // The centre is obtained for this zoom, and multiplying by the same zoom brings it back to the
    // scale of the scene.
    frame.origin = Point(centre.x * zoom, centre.y * zoom, centre.z * zoom);
    frame.sliceToWorld = volume.GetSectionMatrix(state.axisU, state.axisV, state.curveMode);
    const Vector signs = AxisSigns(state.axisU, state.axisV);
    // The signs must go in before the copy and the inversion below, otherwise the two matrices
    // would no longer undo each other.
    frame.sliceToWorld.Scale(signs.x, signs.y, signs.z);
    frame.worldToSlice = frame.sliceToWorld;
    frame.worldToSlice.Invert();
    Vector u, v;
    // The plane's normal comes from the axes as the section shows them, so it follows a tilted
    // section where state.axisU and state.axisV alone would not.
    GetShownAxes(u, v);
    frame.plane.SetFromPointAndNormal(frame.origin, Tovo::Math::Normalized(u.Cross(v)));
}

void DICOMWidget::GetShownAxes(Vector& u, Vector& v) const
{
    u = state.axisU;
    v = state.axisV;
    if (study)
        study->GetLayerContainer().GetParameters().GetSection(state.curveMode).ComputeMatrix(u, v);
}

Point DICOMWidget::SceneToScreenPoint(const Point& scenePoint, const SliceContext& frame) const
{
    // The effective zoom is used so that the projection also works while state.zoom is still
    // negative, before UpdateImage has fixed it.
    return frame.ToScreen(scenePoint, GetEffectiveZoom(), state.pan);
}

Point DICOMWidget::WidgetToVolume(int x, int y) const
{
    if (!study)
        return Point();
    // The offset from the middle is cut to whole pixels towards zero: for width 401, x = 250 and a
    // pan of 10.5 it is 250 - 200 - 10.5 = 39.5, which becomes 39.
    const int dx = static_cast<int>(static_cast<float>(x - width() / 2) - state.pan.x);
    const int dy = static_cast<int>(static_cast<float>(y - height() / 2) - state.pan.y);
    return study->GetLayerContainer().ViewToSection(state.axisU, state.axisV, dx, dy, GetEffectiveZoom(),
                                                    state.curveMode);
}

void DICOMWidget::RenderSliceInto(Tovo::Images::ImageBuffer& out) const
{
    if (!study)
        return;
    const float offsets[2] = {state.pan.x, state.pan.y};
    study->GetLayerContainer().RenderSectionView(out, state.axisU, state.axisV, GetEffectiveZoom(), offsets,
                                                 state.sharpenFactor, state.curveMode);
}

void DICOMWidget::ComputeCrossGeometry(CrossGeometry& geometry)
{
    geometry.Compute(GetViewCentre(), GetViewAngle(), width(), height());
}

void DICOMWidget::FollowCurveEditing()
{
    if (!showCurveButton || !study)
        return;
    const bool editing = study->GetLayerContainer().GetParameters().m_Curves.m_bEditing;
    // Acting on a change alone leaves crossLinesEnabled untouched on the updates in between.
    if (editing != state.curveMode)
        ShowCurveSection(editing);
}

void DICOMWidget::ShowCurveSection(bool on)
{
    state.curveMode = on;
    // The cross lines make way for the curve and come back as they were before it.
    state.crossLinesEnabled = on ? false : crossLinesEnabledDefault;
}

void DICOMWidget::UpdateImage()
{
    // This has to come first, because curveMode selects the section from which zoom, angle and
    // thickness are read further down.
    FollowCurveEditing();
    // The overlays append to these lists, so they are emptied for every update, including those
    // that return early without an image.
    nerveMarks.clear();
    curvePointMarks.clear();
    sliceNumberBoxes.clear();
    toothNumberBoxes.clear();
    if (!study || width() <= 0 || height() <= 0) {
        implantOutlines.clear();
        manipulatorShown = false;
        sliceImage.reset();
        return;
    }
    Tovo::Images::ImageBuffer buffer;
    if (!buffer.Create(static_cast<std::uint32_t>(width()), static_cast<std::uint32_t>(height()))) {
        sliceImage.reset();
        return;
    }
    buffer.SetAlpha(255);
    sliceImage = std::make_unique<QImage>(width(), height(), QImage::Format_ARGB32);
    // The fitted zoom is stored, so later updates keep it when the widget is resized, until
    // state.zoom is made negative again.
    if (state.zoom < 0.0f)
        state.zoom = GetEffectiveZoom();
    if (state.zoom > 0.0f)
        RenderSliceInto(buffer);
    buffer.CopyToQImage(*sliceImage);

    // Needs the final zoom and mode, and must precede the slab bands, which are built on the line
    // ends it finds.
    ComputeCrossGeometry(crossGeometry);
    line1HandlesAtEnds = true;
    line2HandlesAtEnds = true;
    const Point& thickness = study->GetLayerContainer().GetParameters().GetSection(state.curveMode).m_Thickness;
    struct Band {
        const Vector& axis;
        const Plane& plane;
        const Point* ends;
        Point* corners;
        int lineState;
        bool& handlesAtEnds;
    };
    for (const Band& band : {Band{state.axisU, crossGeometry.line1Plane, crossGeometry.line1,
                                  crossGeometry.line1ThicknessLines, crossGeometry.line1State, line1HandlesAtEnds},
                             Band{state.axisV, crossGeometry.line2Plane, crossGeometry.line2,
                                  crossGeometry.line2ThicknessLines, crossGeometry.line2State, line2HandlesAtEnds}}) {
        // A band needs both ends of its line, and the next steps divide by the zoom.
        if (band.lineState != 2 || state.zoom <= 0.0f)
            continue;
        const float t = ComponentAlong(thickness, band.axis);
        // Half the slab in pixels along the line's normal: a thickness of 4 at zoom 0.5 gives 4 /
        // 2 / 0.5 = 4 pixels to each side.
        const Vector s = Vector(band.plane.normal) * (t / 2.0f / state.zoom);
        // Half the line's length, added at both ends so that the band's edges run past the border.
        // A line from y = 0 to y = 300 gets edges from -150 to 450.
        const Vector h = (band.ends[0] - band.ends[1]) * 0.5f;
        // Corners 0 and 1 form the edge on the normal's side, 2 and 3 the opposite one.
        band.corners[0] = band.ends[0] + s + h;
        band.corners[1] = band.ends[1] + s - h;
        band.corners[2] = band.ends[0] - s + h;
        band.corners[3] = band.ends[1] - s - h;
        // True once the slab is more than 8 pixels wide, which at zoom 0.5 means a thickness above
        // 4.
        if (t > 8.0f * state.zoom)
            band.handlesAtEnds = false;
    }
    // Cleared outside the condition, so that outlines and manipulator do not outlive a scene that
    // is no longer active.
    implantOutlines.clear();
    manipulatorShown = false;
    if (study->GetActiveGeometry())
        DrawOverlays(*sliceImage);
}

} // namespace Tovo::Components
