// The user-drawn objects of a scene on one slice of a 2D view: the lines where the slice cuts the
// meshes (with the optional translucent projection of each mesh) and the points of the nerve
// being drawn, with the right-button menu entries that edit those points.
#include "tovo/components/ImageWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/MeshSliceCut.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/MoveableParameters.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace Tovo::Components {

using Tovo::Math::Point;

namespace {

// QColor accepts float channels from 0 to 1 only, so each one is clamped first. Alpha is on the 0
// to 255 scale instead.
QColor ItemColour(const Tovo::Math::Color& c, int alpha)
{
    QColor color = QColor::fromRgbF(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                    std::clamp(c.b, 0.0f, 1.0f));
    color.setAlpha(alpha);
    return color;
}

} // namespace

// Gives null when there is no study, no active scene, no current object, or a current object that
// the user did not create. The edit slots rely on this to leave other objects alone.
Tovo::Geometry::GeometryObject* ImageWidget::DrawnNerve() const
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    Tovo::Geometry::GeometryObject* object = scene ? scene->GetCurrentGeometryObject() : nullptr;
    return object && object->IsUserCreated() ? object : nullptr;
}

// Has to run before the first AddNerveEntries, which puts these same actions into every menu. The
// widget is their parent, so they outlive the menus that show them.
void ImageWidget::CreateNerveActions()
{
    const auto make = [this](const QString& text, void (ImageWidget::*slot)()) {
        auto* action = new QAction(text, this);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    removeNervePointAction = make(tr("Remove point"), &ImageWidget::RemoveNervePointActionTriggered);
    addBeforeNervePointAction = make(tr("Add point before"), &ImageWidget::AddPointBeforeNervePointActionTriggered);
    addAfterNervePointAction = make(tr("Add point after"), &ImageWidget::AddPointAfterNervePointActionTriggered);
    finishNerveAction = make(tr("Finish nerve points"), &ImageWidget::FinishSetNerveObjectPointsActionTriggered);
}

// The position must be in the same screen coordinates as nerveMarks, which PaintNervePoints fills;
// hits are therefore judged against the circles as they were last painted.
void ImageWidget::AddNerveEntries(QMenu& menu, const Point& at)
{
    // Adds a separator only when the menu already has entries, so a menu never begins with one.
    const auto group = [&menu] {
        if (!menu.actions().isEmpty())
            menu.addSeparator();
    };
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    const bool locked = scene && scene->IsImplantsLocked();
    for (const NervePointMark& mark : nerveMarks) {
        if ((at - mark.position).Length() >= mark.radius)
            continue;
        // A copy is kept because the slots run later, when the user picks an entry, and a repaint
        // in between may change nerveMarks.
        grabbedNervePoint = mark;
        group();
        menu.addAction(removeNervePointAction);
        menu.addSeparator();
        menu.addAction(addBeforeNervePointAction);
        menu.addAction(addAfterNervePointAction);
        // With implants locked the entries stay visible but greyed out. Enabled state is set each
        // time because the actions are shared between menus.
        for (QAction* action : {removeNervePointAction, addBeforeNervePointAction, addAfterNervePointAction})
            action->setEnabled(!locked);
        // Where circles overlap, the first mark in the list wins and the point entries are added
        // once.
        break;
    }
    if (scene && scene->IsNewGeometryObjectPickMode()) {
        group();
        menu.addAction(finishNerveAction);
    }
}

// Returns a position in nerveMarks, not the number of the nerve point. If points 0 and 1 are off
// the slice and point 2 is on it, a hit on point 2 returns 0, and nerveMarks[0].index holds the 2.
// While implants are locked nothing can be hit.
int ImageWidget::NerveMarkAt(const Point& at) const
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (scene && scene->IsImplantsLocked())
        return -1;
    for (std::size_t i = 0; i < nerveMarks.size(); ++i)
        if ((at - nerveMarks[i].position).Length() < nerveMarks[i].radius)
            return static_cast<int>(i);
    return -1;
}

void ImageWidget::RemoveNervePointActionTriggered()
{
    // The nerve is looked up again when the action fires, since the current object may have
    // changed since the menu opened. The last argument picks the edit: 0 removes the point, 1 adds
    // before it and 2 adds after it.
    if (Tovo::Geometry::GeometryObject* nerve = DrawnNerve())
        nerve->EditNervePoints(static_cast<unsigned>(grabbedNervePoint.index), 0);
}

void ImageWidget::AddPointBeforeNervePointActionTriggered()
{
    if (Tovo::Geometry::GeometryObject* nerve = DrawnNerve())
        nerve->EditNervePoints(static_cast<unsigned>(grabbedNervePoint.index), 1);
}

void ImageWidget::AddPointAfterNervePointActionTriggered()
{
    if (Tovo::Geometry::GeometryObject* nerve = DrawnNerve())
        nerve->EditNervePoints(static_cast<unsigned>(grabbedNervePoint.index), 2);
}

void ImageWidget::FinishSetNerveObjectPointsActionTriggered()
{
    // The widget has no drawing flag of its own; whether a nerve is being drawn is asked of the
    // scene, so finishing means ending the scene's pick mode.
    if (Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr)
        scene->CancelPickMode();
}

// Paints a circle for each point near the slice and records it in nerveMarks for hit testing. It
// only appends, so the list must be emptied before a repaint or old circles would still answer to
// the mouse.
void ImageWidget::PaintNervePoints(QPainter& painter, Tovo::Geometry::Geometry& scene, const SliceContext& frame,
                                   float zoom, const Point& pan)
{
    if (!scene.IsNewGeometryObjectPickMode() || !(zoom > 0.0f))
        return;
    Tovo::Geometry::GeometryObject* nerve = scene.GetCurrentGeometryObject();
    if (!nerve || !nerve->IsUserCreated() || !nerve->IsVisible())
        return;
    const QColor colour = ItemColour(nerve->GetParameters()->color, 255);
    painter.setPen(colour);
    painter.setBrush(colour);
    const float radius = nerve->GetParameters()->nerveDiameter * 0.5f;
    Tovo::Math::Matrix world;
    scene.GetObjectMatrix(world, nerve->GetObjectId());
    const std::vector<Point>& points = nerve->GetNervePoints();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point p = points[i].Transform(world);
        const float distance = static_cast<float>(frame.plane.Distance(p));
        // The radius is tested first because it is the divisor below.
        if (!(radius > 0.0f) || distance > radius)
            continue;
        // The circle shrinks as the point leaves the slice and vanishes at the nerve's radius.
        const float cut = (1.0f - distance / radius) * radius;
        const Point s = frame.ToScreen(frame.plane.ProjectPoint(p), zoom, pan);
        // Zoom is scene units per pixel, hence the division. With radius 2, distance 0.5 and zoom
        // 0.1, cut is 0.75 * 2 = 1.5, r is 15 and the side is 30.
        const float r = cut / zoom;
        const int side = static_cast<int>(2.0f * cut / zoom);
        painter.drawEllipse(QRectF(s.x - r, s.y - r, side, side));
        // Stores the index in the nerve's full point list, because skipped points make the mark's
        // own position differ from it.
        nerveMarks.push_back(NervePointMark{static_cast<int>(i), s, r});
    }
}

void ImageWidget::PaintMeshOutlines(QPainter& painter, Tovo::Geometry::Geometry& scene, const SliceContext& frame,
                                    float zoom, const Point& pan, bool userCreatedOnly)
{
    if (!(zoom > 0.0f))
        return;
    const bool projection = !userCreatedOnly &&
                            Tovo::ApplicationSettings::Settings::Instance().GetShow3DObjectsOutlineAnd2DProjection();
    // Without a layout this is false, and then only user-created objects are drawn.
    const bool allMeshes =
        !userCreatedOnly && layout && layout->IsOutlineShown(nullptr) && layout->Are3DObjectsShown(nullptr);
    for (Tovo::Geometry::GeometryObject* object : scene.GetObjects()) {
        if (!object || !object->IsVisible() || !(object->IsUserCreated() || allMeshes))
            continue;
        Tovo::Math::Color colour = object->GetParameters()->color;
        // An object inside a group follows its outermost group: a hidden group hides it, and the
        // group's colour replaces its own.
        if (Tovo::Geometry::Moveable* outer = scene.GetOutermostGroup(object); outer && outer != object) {
            if (!outer->IsVisible())
                continue;
            colour = outer->GetParameters()->color;
        }
        const QPen pen(ItemColour(colour, 255));
        const QBrush brush(ItemColour(colour, 64));
        painter.setPen(pen);
        painter.setBrush(brush);
        Tovo::Math::Matrix world;
        scene.GetObjectMatrix(world, object->GetObjectId());
        // The box hierarchy, built once, lets every later cut skip the faces far from the slice.
        if (!object->IsBoundBoxCalculated())
            object->CalculateBoundBox();
        for (const MeshSliceCut::Segment& segment : MeshSliceCut::Cut(*object, world, frame.plane)) {
            const Point a = frame.ToScreen(segment.a, zoom, pan), b = frame.ToScreen(segment.b, zoom, pan);
            painter.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
        }
        if (!projection)
            continue;
        const Tovo::Geometry::Vertex* vertices = object->GetVertices();
        const Tovo::Geometry::Face* faces = object->GetFaces();
        // Without this the opaque pen would outline every triangle of the projection. Only the
        // brush, with alpha 64 of 255, should show.
        painter.setPen(Qt::NoPen);
        for (int f = 0; vertices && faces && f < object->GetFaceCount(); ++f) {
            Point s[3];
            for (int i = 0; i < 3; ++i)
                s[i] = frame.ToScreen(vertices[faces[f].corners[i]].position.Transform(world), zoom, pan);
            // The z of the cross product is twice the signed area on screen, so one winding is
            // kept and edge-on faces drop out. Corners (0,0), (10,0), (0,10) give 100 and are
            // drawn; with the last two swapped they give -100 and are skipped. Painting both
            // windings would lay front and back of a closed mesh over each other and darken the
            // tint.
            if ((s[1] - s[0]).Cross(s[2] - s[0]).z > 0.0f) {
                const QPointF polygon[3] = {QPointF(s[0].x, s[0].y), QPointF(s[1].x, s[1].y), QPointF(s[2].x, s[2].y)};
                painter.drawPolygon(polygon, 3);
            }
        }
        painter.setPen(pen);
    }
}

} // namespace Tovo::Components
