// The information lines of the 3D view's 2D layer: what the current item's transform is, and what
// the next right click in the view will pick.
#include "tovo/components/GLWidget.h"

#include "tovo/components/Axis.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/utils/KeyboardState.h"

#include <QLabel>
#include <QPainter>

#include <cmath>

namespace Tovo::Components {

namespace {

// Text lines are stacked down the left edge of the view, 14 pixels apart. Each painting step takes
// the height of the next free line, draws what applies and returns the height below it, or the
// same height if it drew nothing, so the steps can be chained without gaps. What is shown follows
// from the scene's parameters, its active tab and the owner's answers. The manipulator marker
// stands apart from this chain and depends on the keys held down. The widget's methods here
// dereference the scene unchecked, so a scene must exist before they are called.
constexpr int LineHeight = 14;

/// The mode's hint; second receives the line under it (empty when there is none).
QString PickModeHint(int mode, const Tovo::Geometry::Geometry& scene, bool viewPointPicking, bool extraHints,
                     QString& second)
{
    // Cleared first so that text left in the caller's string cannot be drawn under another mode's
    // hint.
    second.clear();
    const bool measurements = scene.IsMeasurementsTabActive();
    const bool programs = scene.IsMeasurementProgramsTabActive();
    const bool analysis = scene.IsAnalysisTabActive();
    // An empty result means no line. Several modes depend on their tab, so a pick mode that is
    // still set stays silent once its tab is no longer active.
    switch (mode) {
    case 1:
        return viewPointPicking ? QLabel::tr("Right mouse click to pick point for surgery") : QString();
    case 2:
        return QLabel::tr("Right mouse click to pick global coordinate system point");
    case 3:
        return extraHints ? QLabel::tr("Right mouse click to pick right condyle point") : QString();
    case 4:
        return extraHints ? QLabel::tr("Right mouse click to pick left condyle point") : QString();
    case 6:
        return QLabel::tr("Right mouse click to pick object to split");
    case 22:
        return scene.IsNotesTabActive() ? QLabel::tr("Right mouse click to add note region") : QString();
    case 7:
    case 8:
    case 10:
    case 11:
    case 18:
    case 19:
    case 26:
        return measurements ? QLabel::tr("Right mouse click to pick measurement point") : QString();
    case 25:
        return programs ? QLabel::tr("Right mouse click to pick macro measurement point") : QString();
    case 23:
        // The || binds tighter than the ?:, so either of the two tabs is enough.
        return measurements || programs ? QLabel::tr("Right mouse click to pick guide point") : QString();
    case 12:
    case 13:
    case 14:
        return measurements ? QLabel::tr("Right mouse click to pick plane point") : QString();
    case 16:
        return analysis ? QLabel::tr("Right mouse click to pick measurement point") : QString();
    case 17:
        // This must return before the second line is filled: the caller draws the two lines
        // independently and would otherwise show the warning without its hint.
        if (!analysis)
            return QString();
        second = QLabel::tr("You can't pick more than one point on the same side of the 'y' axis at the same time");
        return QLabel::tr("Right mouse click to pick symetry point");
    case 27:
        return extraHints ? QLabel::tr("Right mouse click to pick drill guide points") : QString();
    case 31: {
        // The three points on the scan whose plane is the base of its closed copy.
        const unsigned picked = scene.GetCurrentObjectPickedPointCount();
        // The count is of points already picked: 0 asks for point 1 of 3, 2 asks for point 3 of 3,
        // and from 3 on the text changes to the next step.
        if (picked >= 3)
            return QLabel::tr("The points for closing are picked: choose \"Create closed model from scan\"");
        return QLabel::tr("Right mouse click on the scan to pick point %1 of 3 for closing").arg(picked + 1);
    }
    default:
        return QString();
    }
}

QString TwoDecimals(double value)
{
    // Fixed notation keeps large values out of exponent form: 1234567 gives 1234567.00 and 12.3456
    // gives 12.35.
    return QString::number(value, 'f', 2);
}

/// "Rotation ..." and "Panning ..." lines of angles and a translation, in the slice axes' names.
int PaintTransformLines(QPainter& painter, int y, const Tovo::Math::Point& angles, const Tovo::Math::Point& move)
{
    const QString& sagittal = Axis::Sagittal().GetLabel();
    const QString& axial = Axis::Axial().GetLabel();
    const QString& coronal = Axis::Coronal().GetLabel();
    // Places 1 to 3 take the numbers and 4 to 6 the axis names. Axial shows the negated z angle
    // and coronal the y angle, so angles (10, 20, 30) read sagittal 10.00, axial -30.00, coronal
    // 20.00. Passing all six in one arg call replaces them in a single pass, so a % sign in a
    // label is not expanded again.
    painter.drawText(10, y,
                     QLabel::tr("Rotation %4: %1, %5: %2, %6: %3")
                         .arg(TwoDecimals(angles.x), TwoDecimals(-angles.z), TwoDecimals(angles.y), sagittal, axial,
                              coronal));
    y += LineHeight;
    // The signs differ from the rotation line: here x and y are negated and z is not, so a move of
    // (1, 2, 3) reads sagittal -1.00, axial 3.00, coronal -2.00.
    painter.drawText(10, y,
                     QLabel::tr("Panning %4: %1, %5: %2, %6: %3")
                         .arg(TwoDecimals(-move.x), TwoDecimals(move.z), TwoDecimals(-move.y), sagittal, axial,
                              coronal));
    return y + LineHeight;
}

/// The articulator's values that are not zero, one line each.
int PaintArticulatorLines(QPainter& painter, int y, const Tovo::Geometry::Geometry& scene)
{
    const int mode = scene.GetParameters().articulatorRotationMode;
    // The first two rows may appear in any mode. The single condyle rows exclude each other, right
    // needing mode 2 and left mode 1, so at most three lines are drawn.
    const struct {
        const char* text;
        float value;
        bool shown;
    } lines[] = {
        {"Virtual articulator protrusion: %1", scene.GetBothCondylesProtrusion(), true},
        {"Virtual articulator rotation around condyles: %1", scene.GetArticulatorRotationAngle(), true},
        {"Virtual articulator rotation around right condyle: %1", scene.GetRightCondyleRotationAngle(), mode == 2},
        {"Virtual articulator rotation around left condyle: %1", scene.GetLeftCondyleRotationAngle(), mode == 1},
    };
    for (const auto& line : lines) {
        // The absolute value is tested, so negative values are shown too. A skipped row does not
        // advance y and leaves no gap.
        if (!line.shown || std::fabs(line.value) <= 0.001f)
            continue;
        painter.drawText(10, y, QLabel::tr(line.text).arg(TwoDecimals(line.value)));
        y += LineHeight;
    }
    return y;
}

} // namespace

// The current object and the current group are handled independently: if both are present and
// visible, the object's lines come first and the group's follow below.
int GLWidget::PaintTransformInfo(QPainter& painter, int y)
{
    Tovo::Geometry::Geometry& scene = *GetScene();
    if (Tovo::Geometry::GeometryObject* object = scene.GetCurrentGeometryObject(); object && object->IsVisible()) {
        // The orientation is multiplied into a local matrix, so the angles and the translation
        // shown include it while the object keeps its own transform.
        Tovo::Math::Matrix transform = object->GetMatrix();
        transform.Multiply(scene.GetOrientationMatrix());
        y = PaintTransformLines(painter, y, transform.GetRotationAngles(), transform.GetTranslation());
        if (object->GetParameters()->movesWithArticulator)
            y = PaintArticulatorLines(painter, y, scene);
    }
    Tovo::Math::Point angles, move;
    // The transform is asked for last, once the group is known to exist and be visible, and it
    // fills angles and move. If it returns false, the group gets no lines.
    if (Tovo::Geometry::GeometryGroup* group = scene.GetCurrentGroup();
        group && group->IsVisible() && scene.GetGroupTransform(group, angles, move)) {
        y = PaintTransformLines(painter, y, angles, move);
        if (group->IsMovingWithArticulator())
            y = PaintArticulatorLines(painter, y, scene);
    }
    return y;
}

int GLWidget::PaintPickHints(QPainter& painter, int y)
{
    const Tovo::Geometry::Geometry& scene = *GetScene();
    const Tovo::Geometry::GeometryParameters& parameters = scene.GetParameters();
    // Captures y by reference, so each call moves the function's own position down one line. With
    // no points yet it prompts for the first one instead of showing a count of zero.
    const auto pointCount = [&](std::size_t count) {
        painter.drawText(10, y,
                         count > 0 ? QLabel::tr("You have picked %1 point(s)").arg(count)
                                   : QLabel::tr("Right mouse click on the model to pick point for superimposition"));
        y += LineHeight;
    };
    if (superimpositionModelView)
        pointCount(parameters.comparisonPoints.size());
    if (superimpositionVolumeView)
        pointCount(parameters.basePoints.size());
    // The ordinary hints and the collision line give way as soon as either superimposition view is
    // on. Both can be on together, which gives two count lines.
    if (!superimpositionModelView && !superimpositionVolumeView) {
        if (owner) {
            QString second;
            const bool viewPointPicking = owner->IsViewPointPickingView(this) && owner->Are3DObjectsShown(this);
            // Fills second as a side effect, so that string may be read only after this call.
            const QString hint = PickModeHint(parameters.pickMode, scene, viewPointPicking, showExtraPickHints, second);
            if (!hint.isEmpty()) {
                painter.drawText(10, y, hint);
                y += LineHeight;
            }
            if (!second.isEmpty()) {
                painter.drawText(10, y, second);
                y += LineHeight;
            }
        }
        // One line while collisions are shown and some were found.
        if (parameters.distanceMapShown && parameters.distanceMapKind == Tovo::Geometry::Geometry::CollisionDistanceMap &&
            scene.GetCollidingFaceCount() != 0) {
            painter.drawText(10, y, QLabel::tr("Collision detected"));
            y += LineHeight;
        }
    }
    return y;
}

// Covers contour modes 20, 21 and 24, for which PickModeHint returns nothing, so the two hints
// never describe the same mode twice.
int GLWidget::PaintContourHint(QPainter& painter, int y)
{
    const Tovo::Geometry::Geometry& scene = *GetScene();
    QString hint;
    switch (scene.GetParameters().pickMode) {
    case 24:
        // Only adding contour points depends on picking being allowed; the hints of modes 20 and
        // 21 are shown regardless.
        if (scene.IsPickingAllowed())
            hint = QLabel::tr("Right mouse click to pick contour point");
        break;
    case 20:
        hint = QLabel::tr("Right mouse click on contour point to add new point");
        break;
    case 21:
        hint = QLabel::tr("Right mouse click on contour point to remove this point");
        break;
    default:
        break;
    }
    if (hint.isEmpty())
        return y;
    painter.drawText(10, y, hint);
    return y + LineHeight;
}

// Marks the current item's active manipulator point with a green square, plus a cross while Ctrl
// is held or a circle while Shift is held.
void GLWidget::PaintManipulatorIndicator(QPainter& painter)
{
    const Tovo::Utils::KeyboardState& keys = Tovo::Utils::KeyboardState::GetInstance();
    const bool control = keys.IsPressed(Qt::Key_Control), shift = keys.IsPressed(Qt::Key_Shift);
    const Tovo::Geometry::Geometry& scene = *GetScene();
    const Tovo::Geometry::Moveable* item = scene.GetCurrentItem();
    // Equal flags mean that neither or both keys are down, and both cases draw nothing. Alt also
    // suppresses the marker.
    if (control == shift || keys.IsPressed(Qt::Key_Alt) || !item)
        return;
    Tovo::Math::Matrix m;
    GetViewMatrix(m, true, true, true);
    m.Multiply(scene.GetParameters().sceneMatrix);
    // The result is read as -1 to 1 across the view with y pointing up, hence the minus for the
    // pixel row. In a view of 800 by 600, (0.5, 0.5) lands at (600, 150) before the picture offset
    // is added.
    const Tovo::Math::Point p = item->GetActiveManipulatorPoint().Transform(m);
    // The point on this view (a tile while a tiled picture is drawn), in the layer's coordinates.
    const QPoint at = QPoint(static_cast<int>(width() / 2 + width() * p.x / 2),
                             static_cast<int>(height() / 2 - height() * p.y / 2)) +
                      GetPictureOffset();
    const QColor green(0, 255, 0);
    painter.save();
    painter.setPen(green);
    // Starting two pixels up and left makes the 5 by 5 square centre on the point.
    painter.fillRect(at.x() - 2, at.y() - 2, 5, 5, green);
    if (control) {
        painter.drawLine(at.x() - 20, at.y(), at.x() + 20, at.y());
        painter.drawLine(at.x(), at.y() - 20, at.x(), at.y() + 20);
    } else {
        // Without this, a brush already set on the painter would fill the circle and cover the
        // model beneath.
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, 90, 90);
    }
    // Gives the caller back its own pen and brush, so later drawing with this painter is not
    // affected.
    painter.restore();
}

} // namespace Tovo::Components
