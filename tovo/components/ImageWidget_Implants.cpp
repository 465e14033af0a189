// The implants of a scene on one slice of a 2D view: the filled cuts of their shown layers, the
// implant and abutment axis lines and the rotation handle whose record the mouse code grabs.
#include "tovo/components/ImageWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/ImplantInserter.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/layers/SectionPlacement.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/SliceProjection.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace Tovo::Components {

using Tovo::Math::Plane;
using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

/// Screen distance (pixels) from a turn's centre below which a point gives it no direction.
constexpr float kTurnArmMinimum = 0.5f;

} // namespace

// The turn is done in a frame whose x axis is the slice normal, with u on y and v on z, so RotateX
// turns within the slice. The point centre is moved to zero, where no rotation shifts it, and then
// moved back, so it stays fixed for every angle.
Tovo::Math::Matrix ImageWidget::SliceRotationAbout(const Vector& u, const Vector& v, float angle, const Point& centre)
{
    Tovo::Math::Matrix axes;
    axes.SetRotationFromAxes(u, v);
    Tovo::Math::Matrix back = axes;
    back.Invert();
    Tovo::Math::Matrix turn;
    turn.RotateX(angle);
    // T(centre) axes⁻¹ Rx axes T(-centre), composed from the left.
    Tovo::Math::Matrix result;
    // Multiply appends on the right, so the factor added last acts on a point first. Swapping two
    // of these calls changes the centre or the axis of the turn.
    result.Translate(centre.x, centre.y, centre.z);
    result.Multiply(back);
    result.Multiply(turn);
    result.Multiply(axes);
    Tovo::Math::Matrix toOrigin;
    toOrigin.Translate(-centre.x, -centre.y, -centre.z);
    result.Multiply(toOrigin);
    return result;
}

float ImageWidget::DistanceToScreenLine(const Point& q, const Point& a, const Point& b)
{
    const Vector along = b - a;
    const float length = along.Length();
    if (length <= 0.0f)
        return (q - a).Length();
    // The cross product is the area of a parallelogram, and dividing by its base leaves the
    // height. For a = (0, 0), b = (10, 0) and q = (3, 4) this is |10 * 4 - 0 * 3| / 10 = 4. The
    // ends do not limit the line, so ImplantHandleAt tests them separately.
    return std::fabs(along.x * (q.y - a.y) - along.y * (q.x - a.x)) / length;
}

float ImageWidget::TurnAngle(const Point& centre, const Point& from, const Point& to, const Plane& side)
{
    // On the centre itself the direction is not defined: such a step turns nothing.
    if ((from - centre).Length() < kTurnArmMinimum || (to - centre).Length() < kTurnArmMinimum)
        return 0.0f;
    const Vector u = Tovo::Math::Normalized(from - centre), w = Tovo::Math::Normalized(to - centre);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN, hence the clamp. With centre (0, 0), from (10, 0) and to (0, 10) the dot product is 0
    // and the angle about 90.003 degrees, the excess coming from 3.1415.
    const float angle = static_cast<float>(std::acos(std::clamp(static_cast<double>(u.Dot(w)), -1.0, 1.0)) * 180.0 /
                                           3.1415);
    // acos yields only the size of the turn, so its direction has to come from the side of the
    // plane on which to lies.
    return side.IsInFront(to, std::ldexp(1.0, -52)) ? angle : -angle;
}

// Read from the right, the product places the implant in the scene, goes over to volume
// millimetres, applies the transform there and returns to the scene. An identity transform
// therefore gives the implant's matrix back unchanged.
void ImageWidget::TransformGrabbedImplant(const Tovo::Math::Matrix& volumeTransform, bool record)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    Tovo::Implants::Implant* implant = grabbedOutline.implant;
    if (!scene || !implant)
        return;
    // S⁻¹ X S M: the implant's matrix lives in the scene's frame.
    const Tovo::Math::Matrix& s = scene->GetParameters().sceneMatrix;
    // Works on a copy, because s refers to the scene's own matrix and Invert changes its object in
    // place.
    Tovo::Math::Matrix moved = s;
    moved.Invert();
    moved.Multiply(volumeTransform);
    moved.Multiply(s);
    moved.Multiply(implant->GetMatrix());
    implant->SetMatrix(moved, record);
}

// The records are tried in the order they were drawn, and the first match ends the search, so of
// two overlapping handles the one recorded first wins. The result points into implantOutlines and
// is valid only until that vector changes; a record needed for longer has to be copied.
int ImageWidget::ImplantHandleAt(const QPoint& pos, int tileIndex, const ImplantOutline** hit) const
{
    const Point q(static_cast<float>(pos.x()), static_cast<float>(pos.y()), 0.0f);
    for (const ImplantOutline& record : implantOutlines) {
        if (record.tileIndex != tileIndex)
            continue;
        *hit = &record;
        const Point middle = record.handleStart + (record.handleEnd - record.handleStart) * 0.5f;
        // The middle is tested before the line because it also lies on the line and would
        // otherwise answer 3.
        if ((q - middle).Length() <= 5.0f)
            return 2;
        const Vector along = record.handleEnd - record.handleStart;
        // The two signs differ only between the ends. For a handle from (0, 0) to (100, 0), the
        // point (40, 3) gives 4000 and -6000 and is 3 pixels from the line, so the answer is 3.
        // The point (120, 3) gives 12000 and 2000 and misses.
        const bool between = ((q - record.handleStart).Dot(along) >= 0.0f) != ((q - record.handleEnd).Dot(along) >= 0.0f);
        if (DistanceToScreenLine(q, record.handleStart, record.handleEnd) < 4.0f && between)
            return 3;
    }
    *hit = nullptr;
    return 0;
}

// The angle is measured on the screen about the handle's middle, but the implant turns in the
// volume about the outline's centre, which PaintImplants derives from that same middle.
void ImageWidget::TurnGrabbedImplant(const QPoint& from, const QPoint& to, const Tovo::Layers::SectionPlacement& tile,
                                     bool record)
{
    const Point c = grabbedOutline.handleStart + (grabbedOutline.handleEnd - grabbedOutline.handleStart) * 0.5f;
    const Point last(static_cast<float>(from.x()), static_cast<float>(from.y()), 0.0f);
    Plane side;
    // The third point is last moved by 1 along z, so the plane stands upright on the screen
    // through c and last, and its two sides are the two directions of turning. If last coincides
    // with c the points span no plane, but TurnAngle then returns 0 before it looks at side.
    side.SetFromPoints(c, last, Point(last.x, last.y, 1.0f));
    const float angle = TurnAngle(c, last, Point(static_cast<float>(to.x()), static_cast<float>(to.y()), 0.0f), side);
    TransformGrabbedImplant(SliceRotationAbout(tile.axisU, tile.axisV, angle, grabbedOutline.centre), record);
}

Point ImageWidget::TilePoint(const Tovo::Layers::SectionPlacement& tile, int x, int y, float zoom)
{
    // The renderer samples pixel (c, r) of a tile at centre + axisU zoom (c + 0.5 - w/2 - pan.x)
    // + axisV zoom (r + 0.5 - h/2 - pan.y).
    const float c = static_cast<float>(x - tile.x) + 0.5f - static_cast<float>(tile.width) * 0.5f - tile.offset.x;
    const float r = static_cast<float>(y - tile.y) + 0.5f - static_cast<float>(tile.height) * 0.5f - tile.offset.y;
    return tile.centre + tile.axisU * (zoom * c) + tile.axisV * (zoom * r);
}

void ImageWidget::CreateImplantActions(const std::function<void(bool maxillary)>& place)
{
    inserter = new Tovo::Implants::ImplantInserter(layout ? static_cast<QWidget*>(layout) : this);
    addMaxillaImplantAction = new QAction(tr("Add maxilla implant"), this);
    // place is captured by value, because the function passed in may no longer exist when the
    // entry is clicked.
    connect(addMaxillaImplantAction, &QAction::triggered, this, [place] { place(true); });
    addMandibleImplantAction = new QAction(tr("Add mandible implant"), this);
    connect(addMandibleImplantAction, &QAction::triggered, this, [place] { place(false); });
    // Curve 0 is the maxilla's.
    addImplantAction = new QAction(tr("Add implant"), this);
    // The jaw is worked out at each click, not when the action is created, so it follows the
    // active curve. Without a study the result is false, the mandible.
    connect(addImplantAction, &QAction::triggered, this, [this, place] {
        place(study && study->GetLayerContainer().GetParameters().m_Curves.GetActiveIndex() == 0);
    });
}

void ImageWidget::AddImplantEntries(QMenu& menu) const
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene || !(scene->IsImplantsTabShown() || scene->IsDrillGuideTabShown()))
        return;
    if (!menu.actions().isEmpty())
        menu.addSeparator();
    const bool onMarks = !study->GetLayerContainer().GetParameters().m_Curves.GetSelectedToothMarks().empty();
    // The actions belong to this view and are reused, since a QMenu does not take ownership of an
    // action added to it. Their enabled state is therefore set anew for each menu.
    for (QAction* action : onMarks ? QList<QAction*>{addImplantAction}
                                   : QList<QAction*>{addMaxillaImplantAction, addMandibleImplantAction}) {
        action->setEnabled(!scene->IsImplantsLocked());
        menu.addAction(action);
    }
}

void ImageWidget::PlaceImplant(const Tovo::Layers::SectionPlacement& tile, const QPoint& pos, float zoom, bool maxillary)
{
    // inserter is null until CreateImplantActions has run, and until then nothing is placed.
    if (study && inserter)
        inserter->AddImplant(study, tile.axisU, tile.axisV, TilePoint(tile, pos.x(), pos.y(), zoom), maxillary, this);
}

// The projection is relative to the section centre; half the size, the pan and the tile's corner
// then shift it to widget pixels. FromScreen takes off the same three terms, so a change to one
// method needs its counterpart in the other.
Point SliceContext::ToScreen(const Point& volumePoint, float zoom, const Point& pan) const
{
    const Point p = Tovo::Utils::SceneToScreen(volumePoint, worldToSlice, zoom, screenAxes);
    return Point(p.x + static_cast<float>(halfWidth) + pan.x + static_cast<float>(left),
                 p.y + static_cast<float>(halfHeight) + pan.y + static_cast<float>(top), 0.0f);
}

Point SliceContext::FromScreen(const Point& screenPoint, float zoom, const Point& pan) const
{
    const float sx = (screenPoint.x - (static_cast<float>(halfWidth) + pan.x + static_cast<float>(left))) * zoom;
    const float sy = (screenPoint.y - (static_cast<float>(halfHeight) + pan.y + static_cast<float>(top))) * zoom;
    Point slice;
    // The coordinate along the viewing axis is 0 in slice space, and sx and sy fill the other two.
    // With screenAxes (1, 0, 0), halfWidth 100, zoom 0.5 and neither pan nor left offset, screen x
    // = 120 gives sx = 10, which becomes the y coordinate.
    if (screenAxes.x > 0.5f)
        slice = Point(0.0f, sx, sy);
    else if (screenAxes.y > 0.5f)
        slice = Point(sx, 0.0f, sy);
    else
        slice = Point(sx, sy, 0.0f);
    return slice.Transform(sliceToWorld);
}

int ImageWidget::DensityAt(const Tovo::Studies::Study& shown, const Point& volumePoint)
{
    const Tovo::Layers::LayerContainer& volume = shown.GetLayerContainer();
    int column = 0, row = 0, layer = 0;
    volume.GetVoxelIndices(volumePoint, column, row, layer);
    std::uint16_t sample = 0;
    // The signs are checked before the casts, since -1 would turn into a huge unsigned index. The
    // upper limits are left to GetVoxelValue, whose false counts as outside.
    const bool inside = column >= 0 && row >= 0 && layer >= 0 &&
                        volume.GetVoxelValue(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row),
                                             static_cast<std::size_t>(layer), sample);
    // Samples carry an offset of 32768, so a stored 33768 gives 1000. The 0 for a point outside
    // cannot be told from a voxel whose value is 0.
    return inside ? static_cast<int>(sample) - 32768 : 0;
}

SliceContext ImageWidget::TileContext(const Tovo::Layers::SectionPlacement& tile)
{
    SliceContext context;
    context.axisU = tile.axisU;
    context.axisV = tile.axisV;
    context.origin = tile.centre;
    // The centre moves to the origin, then the rows turn onto the strip's normal, its row
    // direction and its vertical direction.
    Tovo::Math::Matrix toCentre;
    toCentre.Translate(-tile.centre.x, -tile.centre.y, -tile.centre.z);
    context.worldToSlice.SetRotationFromAxes(tile.axisU, tile.axisV);
    // The translation is multiplied in last and so acts first: the tile's centre goes to zero, and
    // only then do the axes turn. In the other order the centre would in general miss zero and the
    // tile would be drawn displaced.
    context.worldToSlice.Multiply(toCentre);
    context.sliceToWorld = context.worldToSlice;
    context.sliceToWorld.Invert();
    context.plane.SetFromPointAndNormal(tile.centre, Tovo::Math::Normalized(tile.axisU.Cross(tile.axisV)));
    // The rotation above puts the normal on x, axisU on y and axisV on z, so each tile counts as a
    // view along x, whatever its direction in the volume. FromScreen relies on this when it fills
    // y and z.
    context.screenAxes = Tovo::Math::Vector(1, 0, 0);
    // ToScreen and FromScreen do not read tilePan; it takes effect only when it is passed to them
    // as pan.
    context.tilePan = tile.offset;
    context.halfWidth = tile.width / 2;
    context.halfHeight = tile.height / 2;
    context.left = tile.x;
    context.top = tile.y;
    return context;
}

// Neighbouring triangles often name their common edge in opposite directions, so the index is
// filed under both orders. If edge (4, 9) is met first, it stores index 0 under (4, 9) and (9, 4);
// the neighbour asking for (9, 4) then gets 0, and its own point is dropped. Without this the
// segments of adjacent faces would not join into loops.
int ImageWidget::AddCutPoint(std::map<EdgeKey, int>& edges, std::vector<Point>& points, int a, int b,
                             const Point& point)
{
    if (const auto found = edges.find(EdgeKey(a, b)); found != edges.end())
        return found->second;
    const int index = static_cast<int>(points.size());
    points.push_back(point);
    edges[EdgeKey(a, b)] = index;
    edges[EdgeKey(b, a)] = index;
    return index;
}

namespace {

constexpr double kImplantCutTolerance = 2.220446049250313e-16;

using EdgeKey = ImageWidget::EdgeKey;

QColor ImplantQColor(const Tovo::Math::Color& c, int alpha)
{
    // fromRgbF expects channels from 0 to 1, so values beyond that range are clamped first.
    QColor color = QColor::fromRgbF(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                    std::clamp(c.b, 0.0f, 1.0f));
    color.setAlpha(alpha);
    return color;
}

QPointF ImplantScreenPoint(const Point& p)
{
    return QPointF(p.x, p.y);
}

/// The cut of one implant layer: points shared by the layer's face groups through the edge
/// keys, neighbours per group.
class ImplantLayerCut
{
public:
    // Only references are kept, so all three arguments must outlive the object. toScreen has to be
    // a std::function variable: a lambda passed directly would be converted to a temporary that is
    // gone once the constructor has finished.
    ImplantLayerCut(const Plane& plane, const Tovo::Math::Matrix& world, const std::function<Point(const Point&)>& toScreen)
        : plane(plane), world(world), toScreen(toScreen)
    {
    }

    /// Cuts faces [first, last) of mesh into the current group. onSegment gets both screen ends.
    void CutFaces(const Tovo::Geometry::Renderable& mesh, int first, int last,
                  const std::function<void(const Point&, const Point&)>& onSegment)
    {
        const Tovo::Geometry::Vertex* vertices = mesh.GetVertices();
        const Tovo::Geometry::Face* faces = mesh.GetFaces();
        if (!vertices || !faces)
            return;
        for (int f = first; f < last; ++f) {
            const int* corner = faces[f].corners;
            Point p[3];
            int side[3];
            int on = 0;
            for (int k = 0; k < 3; ++k) {
                p[k] = vertices[corner[k]].position.Transform(world);
                side[k] = plane.Classify(p[k], kImplantCutTolerance);
                // A side of 1 stands for a corner on the plane, and the number of such corners
                // selects the case below.
                on += side[k] == 1 ? 1 : 0;
            }
            Point a, b;
            EdgeKey keyA, keyB;
            // A face lying in the plane adds no segment itself. Its border comes from the
            // neighbours that reach the plane along its edges and fall under the next case.
            if (on == 3)
                continue;
            if (on == 2) {
                // off is the one corner away from the plane, and the cut is the edge opposite to
                // it. The face across that edge may report the same segment again, which Link
                // ignores. A key naming one corner twice stands for the corner itself, so each
                // face meeting there gets the same index.
                const int off = side[0] != 1 ? 0 : side[1] != 1 ? 1 : 2;
                const int i = (off + 1) % 3, j = (off + 2) % 3;
                a = plane.ProjectPoint(p[i]);
                b = plane.ProjectPoint(p[j]);
                keyA = EdgeKey(corner[i], corner[i]);
                keyB = EdgeKey(corner[j], corner[j]);
            } else if (on == 1) {
                const int v = side[0] == 1 ? 0 : side[1] == 1 ? 1 : 2;
                const int i = (v + 1) % 3, j = (v + 2) % 3;
                // With the other two corners on one side, the face only touches the plane at a
                // point. Otherwise the cut runs from the corner on the plane to the opposite edge.
                if (side[i] == side[j])
                    continue;
                a = plane.ProjectPoint(p[v]);
                b = plane.IntersectLine(p[i], p[j]);
                keyA = EdgeKey(corner[v], corner[v]);
                keyB = EdgeKey(corner[i], corner[j]);
            } else {
                if (side[0] == side[1] && side[1] == side[2])
                    continue;
                // lone is the corner that has a side to itself, and both cut edges start from it.
                // If corners 0 and 2 lie in front and 1 behind, lone is 1, i is 2 and j is 0, so
                // the cut points fall on edges 1-2 and 1-0.
                const int lone = side[0] == side[1] ? 2 : side[0] == side[2] ? 1 : 0;
                const int i = (lone + 1) % 3, j = (lone + 2) % 3;
                a = plane.IntersectLine(p[lone], p[i]);
                b = plane.IntersectLine(p[lone], p[j]);
                keyA = EdgeKey(corner[lone], corner[i]);
                keyB = EdgeKey(corner[lone], corner[j]);
            }
            const Point sa = toScreen(a), sb = toScreen(b);
            const int ia = AddPoint(keyA, sa), ib = AddPoint(keyB, sb);
            // A face that names a corner twice can yield one index for both ends. A point linked
            // to itself would upset the neighbour count by which DrawGroup recognises closed
            // loops.
            if (ia != ib) {
                Link(ia, ib);
                Link(ib, ia);
            }
            onSegment(sa, sb);
        }
    }

    /// Draws the current group as filled loops (or its segments when it is open or outlines
    /// only are asked for), appends the drawn polygons and starts a new group.
    void DrawGroup(QPainter& painter, const QPen& pen, const QBrush& brush, bool outlinesOnly, QList<QPolygonF>& drawn)
    {
        std::vector<QPolygonF> polygons;
        // Loops can be filled only if each point has exactly two neighbours. A gap in the mesh
        // leaves points with one, and the group is then drawn as separate lines. An empty group
        // passes the test and draws nothing.
        bool closed = std::all_of(adjacency.begin(), adjacency.end(),
                                  [](const auto& entry) { return entry.second.size() == 2; });
        // ExtractLoops uses up the links as it walks, so it is skipped for outlines only, where
        // the line drawing below still needs them.
        if (!outlinesOnly && closed)
            closed = ExtractLoops(polygons);
        painter.setPen(pen);
        if (outlinesOnly || !closed) {
            // Each link is stored at both ends, and from < to draws it once. This branch adds
            // nothing to drawn.
            for (const auto& [from, neighbours] : adjacency)
                for (const int to : neighbours)
                    if (from < to)
                        painter.drawLine(QPoint(static_cast<int>(points[from].x), static_cast<int>(points[from].y)),
                                         QPoint(static_cast<int>(points[to].x), static_cast<int>(points[to].y)));
        } else {
            std::vector<bool> inner(polygons.size(), false);
            // A loop is inner when its first point falls inside another loop; testing one point
            // suffices as long as loops do not cross. A tube cut straight across gives two rings,
            // of which the smaller is inner and becomes the hole of the larger.
            for (std::size_t j = 0; j < polygons.size(); ++j)
                for (std::size_t k = 0; k < polygons.size() && !inner[j]; ++k)
                    inner[j] = k != j && polygons[k].containsPoint(polygons[j].front(), Qt::OddEvenFill);
            painter.setBrush(brush);
            for (std::size_t j = 0; j < polygons.size(); ++j) {
                if (inner[j])
                    continue;
                QPolygonF shape = polygons[j];
                for (std::size_t k = 0; k < polygons.size(); ++k)
                    if (inner[k] && polygons[j].containsPoint(polygons[k].front(), Qt::OddEvenFill)) {
                        shape = shape.subtracted(polygons[k]);
                        break;
                    }
                painter.drawPolygon(shape, Qt::OddEvenFill);
                drawn.append(shape);
            }
        }
        // Only the links end with the group. points and edges stay, so a cut point on an edge that
        // the next group also uses keeps its index.
        adjacency.clear();
    }

private:
    int AddPoint(const EdgeKey& key, const Point& screen)
    {
        return ImageWidget::AddCutPoint(edges, points, key.first, key.second, screen);
    }

    void Link(int from, int to)
    {
        std::vector<int>& list = adjacency[from];
        // An edge lying in the plane is reported by the faces on both sides of it. Without this
        // search its ends would list each other twice, and the test for two neighbours would fail.
        if (std::find(list.begin(), list.end(), to) == list.end())
            list.push_back(to);
    }

    // Both directions of the link are removed, and a point without neighbours leaves the map.
    // ExtractLoops depends on this: it stops when the map is empty and takes front() of a list
    // without checking it.
    void Unlink(int a, int b)
    {
        for (const auto& [from, to] : {std::pair<int, int>(a, b), std::pair<int, int>(b, a)}) {
            const auto entry = adjacency.find(from);
            if (entry == adjacency.end())
                continue;
            entry->second.erase(std::remove(entry->second.begin(), entry->second.end(), to), entry->second.end());
            if (entry->second.empty())
                adjacency.erase(entry);
        }
    }

    // Walks the loops of a closed adjacency; false when a walk finds no way on.
    bool ExtractLoops(std::vector<QPolygonF>& polygons)
    {
        // Each round takes one whole loop out of the map. With the links 0-1, 1-2 and 2-0 it
        // starts at 0, passes 1 and 2 and ends on returning to 0, so the polygon holds three
        // points. The start is not repeated, since drawing a polygon closes it.
        while (!adjacency.empty()) {
            const int start = adjacency.begin()->first;
            int previous = start;
            int current = adjacency.begin()->second.front();
            Unlink(start, current);
            QPolygonF polygon;
            polygon << ImplantScreenPoint(points[start]);
            while (current != start) {
                polygon << ImplantScreenPoint(points[current]);
                const auto entry = adjacency.find(current);
                if (entry == adjacency.end())
                    return false;
                const auto next = std::find_if(entry->second.begin(), entry->second.end(),
                                               [previous](int n) { return n != previous; });
                if (next == entry->second.end())
                    return false;
                // The index is copied first, because Unlink erases the list element that next
                // refers to and may erase the entry too.
                const int following = *next;
                Unlink(current, following);
                previous = current;
                current = following;
            }
            polygons.push_back(polygon);
        }
        return true;
    }

    const Plane& plane;
    const Tovo::Math::Matrix& world;
    const std::function<Point(const Point&)>& toScreen;
    std::map<EdgeKey, int> edges;
    std::vector<Point> points;
    std::map<int, std::vector<int>> adjacency;
};

/// Pen and brush of a drawn layer, or false when the scene hides it or it is never drawn.
bool ImplantLayerStyle(int index, const Tovo::Geometry::GeometryParameters& shown, const QColor& colour,
                       bool conflict, QPen& pen, QBrush& brush)
{
    const QColor coral(255, 127, 80);
    QColor fill = colour;
    // 192 of 255 is about three quarters opaque, so the image below still shows through the fill.
    fill.setAlpha(192);
    QColor coralFill = coral;
    coralFill.setAlpha(192);
    // An index without a case, such as 2 or 7, is never drawn. pen and brush are filled in even
    // for a hidden layer, so the caller has to go by the returned value.
    switch (index) {
    case 0:
        pen = QPen(colour);
        brush = QBrush(fill);
        return shown.showImplants;
    case 1:
        pen = QPen(coral);
        brush = QBrush(coralFill);
        return shown.showAbutments;
    case 3:
        pen = QPen(colour);
        brush = QBrush(fill);
        return shown.showSleeves;
    case 6:
        pen = QPen(ImplantQColor(Tovo::ApplicationSettings::Settings::Instance().GetColor(28), 255));
        // Alpha 0 leaves the zone as a bare outline, while a conflict fills it with red at about a
        // quarter of full opacity.
        brush = QBrush(conflict ? QColor(255, 0, 0, 64) : QColor(0, 0, 0, 0));
        return shown.showImplantsSafetyZones;
    case 8:
        pen = QPen(colour);
        brush = QBrush(fill);
        return shown.showInserts;
    case 9:
        pen = QPen(coral);
        brush = QBrush(coralFill);
        return shown.showImplantLayer9;
    default:
        return false;
    }
}

} // namespace

// Each implant passes through three stages: its layers are cut and drawn, then its axis lines,
// then its handle. A condition that fails skips the rest of that implant, so a record exists only
// where the slice cuts the body, implantDisplayFlag1 is set and neither the scene nor the implant
// is locked. Records are appended and not cleared here, so calls for several tiles add up, told
// apart by tileIndex.
void ImageWidget::PaintImplants(QPainter& painter, Tovo::Geometry::Geometry& scene, const SliceContext& context,
                                float zoom, const Point& pan, int tileIndex)
{
    if (!(scene.IsImplantsTabShown() || scene.IsDrillGuideTabShown()) || !(zoom > 0.0f))
        return;
    const Tovo::Geometry::GeometryParameters& shown = scene.GetParameters();
    const bool outlinesOnly = Tovo::ApplicationSettings::Settings::Instance().ShowImplantsOutlineOnly;
    const bool implantsLocked = scene.IsImplantsLocked();
    const Plane& plane = context.plane;
    const std::function<Point(const Point&)> toScreen = [&](const Point& p) { return context.ToScreen(p, zoom, pan); };
    for (Tovo::Implants::Implant* implant : scene.GetImplants()) {
        if (!implant || !implant->IsVisible() || !implant->GetDefinition())
            continue;
        const Tovo::Implants::ImplantSettings& definition = *implant->GetDefinition();
        const Tovo::Math::Matrix world = scene.GetItemMatrix(implant);
        const bool conflict = implant->HasSafetyZoneConflict();
        const Tovo::Math::BoundingBox box = implant->GetBoundingBox();
        const auto toVolume = [&world](const Point& p) { return p.Transform(world); };
        ImplantOutline record;
        record.implant = implant;
        // These ends are provisional: points on the implant's own z axis, 5 beyond its box. They
        // give the screen direction d and are replaced once the extent of the cut is known.
        record.handleStart = toScreen(plane.ProjectPoint(toVolume(Point(0.0f, 0.0f, box.min.z - 5.0f))));
        record.handleEnd = toScreen(plane.ProjectPoint(toVolume(Point(0.0f, 0.0f, box.max.z + 5.0f))));
        const Vector d = Tovo::Math::Normalized(record.handleStart - record.handleEnd);
        Plane measure;
        // The reference lies 10000 pixels from handleEnd along d, far outside the widget, so that
        // the whole body falls on one side of it. A body point nearer to handleEnd is therefore
        // farther from the reference.
        measure.SetFromPointAndNormal(record.handleEnd + d * 10000.0f, d);
        int bodySegments = 0;
        float bodyMin = 10000.0f, bodyMax = 0.0f;
        double abutmentAngle = 0.0, abutmentRotation = 0.0, abutmentShift = 0.0;
        // The implant's own colour, as the 3D view paints it ("Change color" sets it).
        const QColor colour = ImplantQColor(implant->GetImplantParameters().color, 255);
        for (int index = 0; index < definition.GetLayerCount(); ++index) {
            Tovo::Implants::ImplantLayer* layer = definition.GetLayer(index);
            if (!layer) {
                // One broken definition must not hide the other implants of the slice.
                Tovo::Utils::WriteLog("ImageWidget::PaintImplants implant without layer %d", index);
                continue;
            }
            QPen pen;
            QBrush brush;
            if (!ImplantLayerStyle(index, shown, colour, conflict, pen, brush))
                continue;
            // Layer 1 supplies the tilt of the abutment axis drawn further down. As this follows
            // the visibility test, the three values stay 0 while abutments are hidden, and that
            // axis then runs along the implant's own.
            if (index == 1 && !layer->GetHeights().empty()) {
                abutmentAngle = layer->GetTopSegmentAngle();
                abutmentRotation = layer->GetRotation();
                // A first height of 2 and an offset of 0.5 give -2.5, a shift down the z axis.
                abutmentShift = -layer->GetHeights().front() - layer->GetOffset();
            }
            const Tovo::Geometry::Renderable* mesh = layer;
            if (!layer->GetMeshData().empty()) {
                // The file object is built before it is asked for; if there is none, the layer's
                // own faces are cut.
                layer->BuildFileObject();
                if (layer->GetFileObject())
                    mesh = layer->GetFileObject();
            }
            const int faceCount = mesh->GetFaceCount();
            // The count comes from the layer, while mesh may be its file object, so clamping keeps
            // both ranges within the faces at hand. With 300 faces and a count of 120 the groups
            // are [0, 120) and [120, 300); a split of 0 leaves a single group.
            const int split = layer->IsFirstSegmentSplit() ? std::clamp(layer->GetFirstPartFaceCount(), 0, faceCount) : 0;
            ImplantLayerCut cut(plane, world, toScreen);
            const auto onSegment = [&](const Point& a, const Point& b) {
                if (index != 0)
                    return;
                // Only layer 0 counts as the body, so abutments, sleeves and safety zones do not
                // lengthen the handle.
                ++bodySegments;
                for (const Point& end : {a, b}) {
                    const float distance = static_cast<float>(measure.Distance(end));
                    bodyMin = std::min(bodyMin, distance);
                    bodyMax = std::max(bodyMax, distance);
                }
            };
            if (split > 0) {
                cut.CutFaces(*mesh, 0, split, onSegment);
                cut.DrawGroup(painter, pen, brush, outlinesOnly, record.outlines);
            }
            cut.CutFaces(*mesh, split, faceCount, onSegment);
            cut.DrawGroup(painter, pen, brush, outlinesOnly, record.outlines);
        }
        // Without a cut body, bodyMin and bodyMax still hold their starting values and could not
        // place a handle.
        if (!shown.showImplants || bodySegments == 0)
            continue;
        const Point top((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, box.max.z);
        const Point above(top.x, top.y, top.z + 20.0f);
        if (shown.implantDisplayFlag2) {
            Tovo::Math::Matrix abutment;
            // The factors act on a point in reverse order: it is tilted about y, turned about z
            // and then shifted. The turn has to follow the tilt because it decides to which side
            // the tilted axis leans.
            abutment.Translate(0.0f, 0.0f, static_cast<float>(abutmentShift));
            abutment.RotateZ(static_cast<float>(abutmentRotation));
            abutment.RotateY(static_cast<float>(abutmentAngle));
            QPen pen(QColor(208, 202, 51), 6, Qt::DashLine, Qt::FlatCap, Qt::BevelJoin);
            painter.setPen(pen);
            painter.setBrush(QColor(208, 202, 51, 192));
            const Point a = toScreen(toVolume(top.Transform(abutment)));
            const Point b = toScreen(toVolume(above.Transform(abutment)));
            painter.drawLine(ImplantScreenPoint(a), ImplantScreenPoint(b));
        }
        if (!shown.implantDisplayFlag1)
            continue;
        const Point axisA = toVolume(top), axisB = toVolume(above);
        const float c = Tovo::Math::Normalized(axisB - axisA).Dot(Vector(plane.normal));
        painter.setPen(QPen(QColor(67, 179, 61), 4, Qt::DashLine, Qt::FlatCap, Qt::BevelJoin));
        painter.setBrush(QColor(67, 179, 61, 192));
        // c is the cosine between the axis and the slice normal. Beyond 0.7 the axis is less than
        // about 46 degrees from the normal, and its line is left out.
        if (c >= -0.7f && c <= 0.7f)
            painter.drawLine(ImplantScreenPoint(toScreen(axisA)), ImplantScreenPoint(toScreen(axisB)));
        if (implantsLocked || implant->IsLocked())
            continue;
        const Point q = record.handleEnd + d * 10000.0f;
        // Take handleEnd at (0, 0), d = (0, 1) and a body cut from y = 30 to y = 130. The
        // distances are 9970 and 9870, so bodyMin is 9870 and bodyStart lands on y = 130, while
        // bodyEnd lands on y = 30. The handle then reaches from y = 150 to y = 5, that is 20
        // pixels beyond one end and 25 beyond the other.
        record.bodyStart = q + d * -bodyMin;
        record.bodyEnd = q + d * -bodyMax;
        record.handleStart = q + d * -(bodyMin - 20.0f);
        record.handleEnd = q + d * -(bodyMax + 25.0f);
        const Point middle((record.handleStart.x + record.handleEnd.x) * 0.5f,
                           (record.handleStart.y + record.handleEnd.y) * 0.5f, 0.0f);
        // FromScreen needs the same zoom and pan as toScreen, or the implant would turn about
        // another point than the middle drawn. ProjectPoint takes off rounding that could leave
        // the centre slightly beside the slice.
        record.centre = plane.ProjectPoint(context.FromScreen(middle, zoom, pan));
        painter.setPen(QPen(QColor(255, 50, 200), 2));
        // A cosine above 0.999 puts the axis within about 2.6 degrees of the normal, so it is seen
        // almost end on, and a small cross takes the place of the arrow.
        if (std::fabs(c) <= 0.999f) {
            const Vector along = Tovo::Math::Normalized(record.handleStart - record.handleEnd);
            const Vector across(-along.y, along.x, 0.0f);
            painter.drawLine(ImplantScreenPoint(record.handleStart), ImplantScreenPoint(record.handleEnd));
            // along points from the tip back into the handle, so these two strokes form an
            // arrowhead at handleEnd.
            painter.drawLine(ImplantScreenPoint(record.handleEnd), ImplantScreenPoint(record.handleEnd + (along * 3.0f + across * 3.0f)));
            painter.drawLine(ImplantScreenPoint(record.handleEnd), ImplantScreenPoint(record.handleEnd + (along * 3.0f - across * 3.0f)));
            painter.drawLine(ImplantScreenPoint(middle + across * 5.0f), ImplantScreenPoint(middle + across * -5.0f));
        } else {
            painter.drawLine(QPointF(middle.x - 3.0f, middle.y), QPointF(middle.x + 3.0f, middle.y));
            painter.drawLine(QPointF(middle.x, middle.y - 3.0f), QPointF(middle.x, middle.y + 3.0f));
        }
        record.tileIndex = tileIndex;
        implantOutlines.push_back(record);
    }
}

} // namespace Tovo::Components
