// Placement of a picture plane: picking it, and its move, rotation and resize drags.

#include "tovo/opengl/BigImageWithMatrix.h"

#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/opengl/HistoryCommandBigImageWithMatrix.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"

#include <cfloat>
#include <cmath>

namespace Tovo::OpenGL {

namespace {

// The value of pi with which ring angles have always been measured.
constexpr double RingPi = 3.1415;
// 60 degrees in radians as the ring plane has always been built (pi written as 3.1415).
constexpr double SixtyDegrees = 1.0471666666666668;

// T(offset) x matrix: a move in scene axes applied after the matrix.
void PreTranslate(Math::Matrix& matrix, const Math::Vector& offset)
{
    Math::Matrix moved;
    moved.Translate(offset.x, offset.y, offset.z);
    moved.Multiply(matrix);
    matrix = moved;
}

// Where the cursor ray (normalised device point through view) meets the plane; false when view
// cannot be inverted.
bool IntersectCursorRay(const Math::Matrix& view, const Math::Point& cursor, const Math::Plane& plane,
                        Math::Point& hit)
{
    Math::Matrix inverse = view;
    if (!inverse.Invert())
        return false;
    hit = plane.IntersectLine(Math::Point(cursor.x, cursor.y, -0.75f).Transform(inverse),
                              Math::Point(cursor.x, cursor.y, -0.5f).Transform(inverse));
    return true;
}

// Where the cursor ray meets the picture's plane through its corners P0, P1 and P2.
bool IntersectCursorRay(const Math::Matrix& view, const Math::Point& cursor, const Math::Point corners[4],
                        Math::Point& hit)
{
    Math::Plane plane;
    plane.SetFromPoints(corners[0], corners[1], corners[2]);
    return IntersectCursorRay(view, cursor, plane, hit);
}

} // namespace

// ----------------------------------------------------------------------------------------------
BigImageWithMatrix::BigImageWithMatrix()
{
    m_FrameHandle.visible = true;
}

// ----------------------------------------------------------------------------------------------
void BigImageWithMatrix::UpdateMatrix()
{
    m_Combined = m_Placement;
    m_Combined.Multiply(m_Base);
}

// ----------------------------------------------------------------------------------------------
void BigImageWithMatrix::Record(bool ownStep, Geometry::Geometry* scene)
{
    if (ownStep) {
        History::HistoryManager::GetInstance()->AddCommand(
            new History::OpenGL::HistoryCommandBigImageWithMatrix(nullptr, scene, this));
        return;
    }
    History::CommandsSet scope(true);
    scope.AddCommand(new History::OpenGL::HistoryCommandBigImageWithMatrix(&scope, scene, this));
}

// ----------------------------------------------------------------------------------------------
void BigImageWithMatrix::GetCorners(Math::Point corners[4]) const
{
    const float width = static_cast<float>(GetWidth() * 0.25);
    const float height = static_cast<float>(GetHeight() * 0.25);
    corners[0] = Math::Point(m_Center.x - width / 2.0f, m_Center.y, m_Center.z - height / 2.0f);
    corners[1] = corners[0] + Math::Vector(width, 0.0f, 0.0f);
    corners[2] = corners[1] + Math::Vector(0.0f, 0.0f, height);
    corners[3] = corners[0] + Math::Vector(0.0f, 0.0f, height);
    for (int i = 0; i < 4; ++i)
        corners[i] = corners[i].Transform(m_Combined);
}

// ----------------------------------------------------------------------------------------------
bool BigImageWithMatrix::Pick(const Math::Matrix& view, const Math::Point& cursor, Math::Point& hit) const
{
    if (!IsLoaded())
        return false;
    Math::Point p[4];
    GetCorners(p);
    Math::Point h;
    if (!IntersectCursorRay(view, cursor, p, h))
        return false;
    // Two pairs of parallel planes bound the rectangle; the planes through P0 take their edge,
    // the ones through P3 and P1 leave theirs out.
    const Math::Vector up = p[2] - p[1];
    const Math::Vector right = p[1] - p[0];
    Math::Plane bottom, top, left, rightSide;
    bottom.SetFromPointAndNormal(p[0], up);
    top.SetFromPointAndNormal(p[3], up);
    left.SetFromPointAndNormal(p[0], right);
    rightSide.SetFromPointAndNormal(p[1], right);
    if (!bottom.IsInFront(h, DBL_EPSILON) || top.IsInFront(h, DBL_EPSILON) || !left.IsInFront(h, DBL_EPSILON) ||
        rightSide.IsInFront(h, DBL_EPSILON))
        return false;
    hit = h;
    return true;
}

// ----------------------------------------------------------------------------------------------
void BigImageWithMatrix::Translate(float x, float y, float z, bool record, Geometry::Geometry* scene)
{
    if (record)
        Record(false, scene);
    PreTranslate(m_Placement, Math::Vector(x, y, z));
    UpdateMatrix();
}

// ----------------------------------------------------------------------------------------------
float BigImageWithMatrix::RotateByHandle(const Math::Matrix& view, const Math::Point& cursor, bool record,
                                         Geometry::Geometry* scene)
{
    // The ring flags are tried in the order first, third, second. The first ring turns about z:
    // its angle runs from y towards x, the opposite sense of a z rotation, hence the sign.
    enum class Axis { X, Y, Z };
    Math::Vector a;
    Math::Vector b;
    Axis axis;
    float sense = 1.0f;
    if (m_RotateHandle.zRingEnabled) {
        a = Math::Vector(1.0f, 0.0f, 0.0f);
        b = Math::Vector(0.0f, 1.0f, 0.0f);
        axis = Axis::Z;
        sense = -1.0f;
    } else if (m_RotateHandle.yRingEnabled) {
        a = Math::Vector(1.0f, 0.0f, 0.0f);
        b = Math::Vector(0.0f, 0.0f, 1.0f);
        axis = Axis::Y;
    } else if (m_RotateHandle.xRingEnabled) {
        a = Math::Vector(0.0f, 0.0f, 1.0f);
        b = Math::Vector(0.0f, 1.0f, 0.0f);
        axis = Axis::X;
    } else {
        return 0.0f;
    }

    const Math::Point c = m_Center.Transform(m_Combined);
    Math::Plane plane;
    plane.SetFromPoints(c, c + b,
                        c + a * static_cast<float>(std::sin(SixtyDegrees)) + b * static_cast<float>(std::cos(SixtyDegrees)));
    Math::Point h;
    if (!IntersectCursorRay(view, cursor, plane, h))
        return m_fCurrentAngle;
    const Math::Vector u = Math::Normalized(h - c);
    const double dot = static_cast<double>(Math::Normalized(b).Dot(u));
    double angle = dot > 1.0 ? 0.0 : dot < -1.0 ? 180.0 : std::acos(dot) * 180.0 / RingPi;
    if (u.Dot(a) < 0.0f)
        angle = 360.0 - angle;
    m_fCurrentAngle = static_cast<float>(angle);

    if (record) {
        m_fAppliedAngle = 0.0f;
        m_fStartAngle = m_fCurrentAngle;
        Record(true, scene);
    }

    const float step = (m_fCurrentAngle - m_fStartAngle - m_fAppliedAngle) * sense;
    Math::Matrix turn;
    turn.Translate(c.x, c.y, c.z);
    if (axis == Axis::X)
        turn.RotateX(step);
    else if (axis == Axis::Y)
        turn.RotateY(step);
    else
        turn.RotateZ(step);
    turn.Translate(-c.x, -c.y, -c.z);
    turn.Multiply(m_Placement);
    m_Placement = turn;
    m_fAppliedAngle = m_fCurrentAngle - m_fStartAngle;
    UpdateMatrix();
    return m_fCurrentAngle;
}

// ----------------------------------------------------------------------------------------------
void BigImageWithMatrix::ResizeByHandle(const Math::Matrix& view, int edge, const Math::Point& cursor, bool record,
                                        Geometry::Geometry* scene)
{
    if (edge < 1 || edge > 4)
        return;
    if (record)
        Record(true, scene);
    Math::Point p[4];
    GetCorners(p);
    Math::Point h;
    if (!IntersectCursorRay(view, cursor, p, h)) {
        UpdateMatrix();
        return;
    }

    // Ends of the dragged edge (the first one on the edge's line), its direction and the way
    // across to the opposite edge, for edges P1-P2, P3-P0, P2-P3 and P0-P1.
    static const int ends[4][2] = {{1, 2}, {3, 0}, {2, 3}, {0, 1}};
    static const int opposite[4][2] = {{0, 1}, {2, 3}, {1, 2}, {3, 0}};
    const Math::Point& e0 = p[ends[edge - 1][0]];
    const Math::Point& e1 = p[ends[edge - 1][1]];
    const Math::Vector side = e0 - e1;
    const Math::Vector across = p[opposite[edge - 1][0]] - p[opposite[edge - 1][1]];
    const Math::Vector along = edge <= 2 ? p[1] - p[2] : p[0] - p[1];
    const float a = across.Length();
    const float s = side.Length();
    if (!(a > 0.0f)) {
        UpdateMatrix();
        return;
    }

    // The foot of H on the edge's line; H lies outside the rectangle when it is no nearer than
    // the foot to a point far across.
    const Math::Vector direction = Math::Normalized(side);
    const Math::Point f = e0 + direction * (h - e0).Dot(direction);
    const Math::Point g = f + Math::Normalized(across) * 1000.0f;
    const float distance = (h - f).Length();
    const float k = g.Distance(f) <= g.Distance(h) ? distance : -distance;
    const float extent = a + k;
    if (extent <= 0.001f) {
        UpdateMatrix();
        return;
    }
    const float scale = extent / a;
    m_Base.Scale(scale, 1.0, scale);
    const float sign = scale >= 1.0f ? 1.0f : -1.0f;
    Math::Matrix moved;
    const Math::Vector outward = Math::Normalized(h - f) * (0.5f * std::fabs(extent - a));
    const Math::Vector sideways = Math::Normalized(along) * (sign * 0.5f * std::fabs(scale * s - s));
    moved.Translate(outward.x, outward.y, outward.z);
    moved.Translate(sideways.x, sideways.y, sideways.z);
    moved.Multiply(m_Placement);
    m_Placement = moved;
    UpdateMatrix();
}

// ----------------------------------------------------------------------------------------------
void BigImageWithMatrix::SetOpacity(float opacity, bool record, Geometry::Geometry* scene)
{
    if (record)
        Record(true, scene);
    m_fOpacity = opacity;
}

// ----------------------------------------------------------------------------------------------
void BigImageWithMatrix::SetHandlesVisible(bool visible, bool record, Geometry::Geometry* scene)
{
    if (record)
        Record(true, scene);
    m_bHandlesVisible = visible;
}

// ----------------------------------------------------------------------------------------------
void BigImageWithMatrix::RotatePlacementZ(float degrees)
{
    m_Placement.RotateZ(degrees);
    UpdateMatrix();
}

} // namespace Tovo::OpenGL
