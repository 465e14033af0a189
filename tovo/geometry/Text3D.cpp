// The 3D-text tool: glyph outlines from the font engine, holes bridged into their outline, each
// outline extruded into a closed solid, placement in front of a picked point and attachment.
#include "tovo/geometry/Text3D.h"

#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobAddTextToObject.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Text3DParameters.h"
#include "tovo/geometry/TriangulatePolygon.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/geometry/HistoryCommand3DText.h"

#include <QCoreApplication>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <list>

namespace Tovo::Geometry {

namespace {

// Points of one outline closer than this in every coordinate share their vertices.
constexpr float Text3DMergeDistance = 1000.0f * 1.1920929e-7f;
// The text mesh is drawn at a fifth of its path units.
constexpr double Text3DPlacementScale = 0.2;
// Spread of the raised text allowed beyond its depth when it follows the surface.
constexpr double Text3DSpreadMargin = 20.0;

// Twice the signed area of a closed polygon, positive when it runs counter-clockwise with y up.
double Text3DTwiceSignedArea(const QPolygonF& polygon)
{
    double sum = 0.0;
    for (int i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % polygon.size()];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum;
}

// The polygon running clockwise (y up) when clockwise is set, else counter-clockwise (a closed
// polygon keeps its first point). The caps find ears only on counter-clockwise outlines and a
// hole must run against its outline, whichever way the font draws them.
QPolygonF Text3DOrientedOutline(const QPolygonF& polygon, bool clockwise)
{
    if ((Text3DTwiceSignedArea(polygon) < 0.0) == clockwise)
        return polygon;
    QPolygonF reversed = polygon;
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

// How many other polygons of the list contain the first point of polygon number index.
int Text3DNestingDepth(const QList<QPolygonF>& polygons, int index)
{
    int depth = 0;
    for (int j = 0; j < polygons.size(); ++j)
        if (j != index && !polygons[index].isEmpty() && polygons[j].containsPoint(polygons[index].front(), Qt::OddEvenFill))
            ++depth;
    return depth;
}

} // namespace

// ----------------------------------------------------------------------------------------------
Text3DParameters::Text3DParameters()
{
    font.setPointSizeF(60.0);
}

// ----------------------------------------------------------------------------------------------
Text3D::Text3D(Geometry* scene)
    : m_Parameters(new Text3DParameters())
    , m_Scene(scene)
{
}

// ----------------------------------------------------------------------------------------------
Text3D::~Text3D()
{
    DeleteMesh();
    delete m_Parameters;
}

// ----------------------------------------------------------------------------------------------
Text3DParameters* Text3D::SetParameters(Text3DParameters* block)
{
    Text3DParameters* previous = m_Parameters;
    m_Parameters = block;
    RebuildMesh();
    return previous;
}

// ----------------------------------------------------------------------------------------------
void Text3D::SetTargetObject(int objectId)
{
    if (!m_Parameters || m_Parameters->targetObject == objectId)
        return;
    auto* block = new Text3DParameters(*m_Parameters);
    block->targetObject = objectId;
    History::CommandsSet set(true);
    set.AddCommand(new History::Geometry::HistoryCommand3DText(&set, m_Scene, SetParameters(block)));
    set.NotifyStudyChanged();
}

// ----------------------------------------------------------------------------------------------
void Text3D::Place(const Math::Matrix& viewMatrix, const Math::Point& p)
{
    if (!m_Mesh)
        return;
    Math::Matrix placement;
    placement.Translate(p.x, p.y, p.z);
    Math::Matrix inverseView = viewMatrix;
    inverseView.Invert();
    placement.Multiply(inverseView);
    placement.RotateX(180.0f);
    const Math::Vector offset = PlacementOffset(m_Mesh->GetBoundingBox());
    placement.Translate(offset.x, offset.y, offset.z);
    History::CommandsSet set(true);
    m_Mesh->SetMatrix(placement, &set);
    m_Mesh->SetVisible(true, &set);
}

// ----------------------------------------------------------------------------------------------
Math::Vector Text3D::PlacementOffset(const Math::BoundingBox& box)
{
    return Math::Vector(static_cast<float>(-0.1 * (box.max.x - box.min.x)), static_cast<float>(0.1 * (box.max.y - box.min.y)),
                        static_cast<float>(0.1 * (box.max.z - box.min.z) + 5.0));
}

// ----------------------------------------------------------------------------------------------
void Text3D::SetVisible(bool visible)
{
    if (m_Mesh)
        m_Mesh->GetParameters()->visible = visible;
}

// ----------------------------------------------------------------------------------------------
void Text3D::Paint(const Math::Matrix& sceneMatrix, const ArticulatorTransform& transform)
{
    if (!m_Mesh || !m_Mesh->IsVisible())
        return;
    m_Mesh->Draw(sceneMatrix, transform.GetObjectMatrix(m_Mesh), false, false, 1.0f);
}

// ----------------------------------------------------------------------------------------------
bool Text3D::AttachToObject(Utils::Progress* progress)
{
    History::CommandsSet set(true);
    if (!m_Mesh || m_Mesh->GetVertexCount() < 2 || !m_Parameters)
        return false;
    GeometryObject* target = m_Scene ? m_Scene->GetGeometryObject(m_Parameters->targetObject) : nullptr;
    set.AddCommand(new History::Geometry::HistoryCommand3DText(&set, m_Scene, new Text3DParameters(*m_Parameters)));
    const Math::Matrix placement = m_Mesh->GetParameters()->objectMatrix;

    GeometryJobAddTextToObject job(m_Scene, m_Mesh, target, m_PointTolerance, Text3DSpreadMargin, m_Parameters->mode,
                                   m_Parameters->emboss);
    job.Run(progress, QCoreApplication::translate("QLabel", "Adding text to object").toStdWString());
    if (!job.IsAttached()) {
        // Nothing of a failed attachment stays: the text goes back to where it was, unbent.
        set.Discard();
        m_Mesh->GetParameters()->objectMatrix = placement;
        RebuildMesh();
        return false;
    }
    m_Mesh->RecordHistory(&set);
    m_Mesh->GetParameters()->visible = false;
    return true;
}

// ----------------------------------------------------------------------------------------------
void Text3D::DeleteMesh()
{
    delete m_Mesh;
    m_Mesh = nullptr;
}

// ----------------------------------------------------------------------------------------------
void Text3D::RebuildMesh()
{
    if (!m_Parameters)
        return;
    // Only the mesh's contents change: its object matrix, and so a placed text's place, survives
    // a new string, font, size or depth.
    if (!m_Mesh) {
        m_Mesh = new GeometryObject(m_Scene, false);
        m_Mesh->SetObjectId(0);
        if (m_Scene)
            m_Mesh->AddObserver(m_Scene);
        m_Mesh->GetParameters()->visible = false;
    }
    QPainterPath path;
    path.addText(0.0, 0.0, m_Parameters->font, m_Parameters->text);
    const QList<QPolygonF> polygons = DensifyOutlines(path.toSubpathPolygons(QTransform()), m_MaximumSegmentLength);

    std::vector<Vertex> vertices;
    std::vector<Face> faces;
    for (const QPolygonF& outline : FindOuterOutlines(polygons)) {
        std::vector<int> bridges;
        const QPolygonF joined = MergeHoles(outline, FindHoles(outline, polygons), bridges);
        ExtrudeOutline(joined, m_Parameters->depth, bridges, vertices, faces);
    }

    if (!m_Mesh->CreateVertices(static_cast<unsigned>(vertices.size())) ||
        !m_Mesh->CreateFaces(static_cast<unsigned>(faces.size())))
        return;
    std::copy(vertices.begin(), vertices.end(), m_Mesh->GetVertices());
    std::copy(faces.begin(), faces.end(), m_Mesh->GetFaces());
    Math::Matrix scale;
    scale.Scale(Text3DPlacementScale, Text3DPlacementScale, Text3DPlacementScale);
    m_Mesh->GetParameters()->placementMatrix = scale;
    m_Mesh->RecalculateGeometry();
}

// ----------------------------------------------------------------------------------------------
QList<QPolygonF> Text3D::DensifyOutlines(const QList<QPolygonF>& polygons, float maximumLength)
{
    QList<QPolygonF> result;
    for (const QPolygonF& polygon : polygons) {
        QPolygonF dense;
        if (!polygon.isEmpty())
            dense << polygon.front();
        for (int i = 1; i < polygon.size(); ++i) {
            const QPointF from = polygon[i - 1];
            const QPointF to = polygon[i];
            const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
            if (maximumLength > 0.0f && length > static_cast<double>(maximumLength)) {
                const float step = 1.0f / static_cast<float>(std::floor(length / maximumLength));
                for (float t = step; t < 1.0f; t += step)
                    dense << from + (to - from) * static_cast<double>(t);
            }
            dense << to;
        }
        result << dense;
    }
    return result;
}

// ----------------------------------------------------------------------------------------------
QList<QPolygonF> Text3D::FindOuterOutlines(const QList<QPolygonF>& polygons)
{
    // Solid parts lie inside an even number of outlines: a part inside the hole of another
    // part (an island in a ring) is a solid of its own.
    QList<QPolygonF> outer;
    for (int i = 0; i < polygons.size(); ++i)
        if (!polygons[i].isEmpty() && Text3DNestingDepth(polygons, i) % 2 == 0)
            outer << polygons[i];
    return outer;
}

// ----------------------------------------------------------------------------------------------
QList<QPolygonF> Text3D::FindHoles(const QPolygonF& outline, const QList<QPolygonF>& polygons)
{
    // The holes of an outline are the outlines right inside it: one level deeper.
    const int outlineIndex = polygons.indexOf(outline);
    const int outlineDepth = outlineIndex < 0 ? 0 : Text3DNestingDepth(polygons, outlineIndex);
    QList<QPolygonF> holes;
    for (int i = 0; i < polygons.size(); ++i) {
        const QPolygonF& polygon = polygons[i];
        if (polygon.isEmpty() || polygon == outline || !outline.containsPoint(polygon.front(), Qt::OddEvenFill))
            continue;
        if (Text3DNestingDepth(polygons, i) == outlineDepth + 1)
            holes << polygon;
    }
    return holes;
}

// ----------------------------------------------------------------------------------------------
QPolygonF Text3D::MergeHoles(const QPolygonF& outline, const QList<QPolygonF>& holes, std::vector<int>& bridges)
{
    QPolygonF joined = Text3DOrientedOutline(outline, false);
    for (const QPolygonF& hole : holes)
        joined = MergeHole(joined, Text3DOrientedOutline(hole, true), bridges);
    return joined;
}

// ----------------------------------------------------------------------------------------------
QPolygonF Text3D::MergeHole(const QPolygonF& outline, const QPolygonF& hole, std::vector<int>& bridges)
{
    if (outline.isEmpty() || hole.isEmpty())
        return outline;
    const QPointF start = hole.front();
    int k = 0;
    float nearest = 0.0f;
    for (int i = 0; i < outline.size(); ++i) {
        const float distance = static_cast<float>(std::hypot(outline[i].x() - start.x(), outline[i].y() - start.y()));
        if (i == 0 || distance < nearest) {
            nearest = distance;
            k = i;
        }
    }
    const int m = hole.size();
    QPolygonF joined;
    joined.reserve(outline.size() + m + 1);
    for (int i = 0; i <= k; ++i)
        joined << outline[i];
    joined << hole;
    joined << outline[k];
    for (int i = k + 1; i < outline.size(); ++i)
        joined << outline[i];
    for (int& bridge : bridges)
        if (bridge > k)
            bridge += m + 1;
    bridges.push_back(k);
    bridges.push_back(k + m);
    return joined;
}

// ----------------------------------------------------------------------------------------------
void Text3D::ExtrudeOutline(const QPolygonF& outline, float depth, const std::vector<int>& bridges,
                            std::vector<Vertex>& vertices, std::vector<Face>& faces)
{
    if (outline.isEmpty())
        return;
    const int base = static_cast<int>(vertices.size());
    std::vector<Math::Point> points;
    std::vector<int> indices;
    const auto addPair = [&](const QPointF& p) {
        const float x = static_cast<float>(p.x());
        const float y = static_cast<float>(p.y());
        vertices.emplace_back(Math::Point(x, y, depth));
        vertices.emplace_back(Math::Point(x, y, 0.0f));
        points.emplace_back(x, y, 0.0f);
    };
    addPair(outline.front());
    indices.push_back(0);
    int previousIndex = 0;
    int previousFront = base;
    int previousBack = base + 1;
    for (int i = 1; i < outline.size(); ++i) {
        const Math::Point front(static_cast<float>(outline[i].x()), static_cast<float>(outline[i].y()), depth);
        int back = -1;
        for (int v = base; v < static_cast<int>(vertices.size()); v += 2) {
            const Math::Point& q = vertices[static_cast<size_t>(v)].position;
            if (std::fabs(q.x - front.x) < Text3DMergeDistance && std::fabs(q.y - front.y) < Text3DMergeDistance &&
                std::fabs(q.z - front.z) < Text3DMergeDistance) {
                back = v + 1;
                break;
            }
        }
        if (back < 0) {
            addPair(outline[i]);
            back = static_cast<int>(vertices.size()) - 1;
        }
        const int index = (back - base) / 2;
        if (index == previousIndex)
            continue;
        indices.push_back(index);
        if (std::find(bridges.begin(), bridges.end(), i - 1) == bridges.end()) {
            // On a counter-clockwise outline these look into the solid, as scene meshes do.
            faces.emplace_back(previousFront, back - 1, previousBack);
            faces.emplace_back(previousBack, back - 1, back);
        }
        previousIndex = index;
        previousFront = back - 1;
        previousBack = back;
    }
    // A closed outline ends on its first point; the cap outline runs round once.
    if (indices.size() > 1 && indices.back() == indices.front())
        indices.pop_back();
    TriangulateCaps(points, indices, base, faces);
}

// ----------------------------------------------------------------------------------------------
void Text3D::TriangulateCaps(const std::vector<Math::Point>& points, const std::vector<int>& indices, int base,
                             std::vector<Face>& faces)
{
    std::list<int> outline(indices.begin(), indices.end());
    std::vector<Face> triangles;
    Math::Vector normal(0.0f, 0.0f, -1.0f);
    // A cap the ear clipping cannot finish keeps the triangles found so far.
    TriangulatePolygon(points, outline, triangles, normal);
    // Each triangle comes twice: first facing -z, then facing +z (right-hand normals). Scene
    // meshes look into the solid, so the front cap (z = depth) takes the first of each pair and
    // the back cap the second.
    for (size_t t = 0; t < triangles.size(); ++t) {
        const int* c = triangles[t].corners;
        const int offset = t % 2 == 0 ? 0 : 1;
        faces.emplace_back(base + 2 * c[0] + offset, base + 2 * c[1] + offset, base + 2 * c[2] + offset);
    }
}

} // namespace Tovo::Geometry
