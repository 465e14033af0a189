/*
 * Derives what each slice view shows from one shared centre, the section angles and a view angle
 * per volume axis. ViewRotation builds the matrix, ComputeMatrix turns the caller's axes with it,
 * and the frame, the extent and the conversions between pixels and volume points start from those
 * turned axes. Which component a view uses is read from the axes as passed in, so they have to be
 * the unturned ones on every call. Changes to the centre or the section angles therefore reach the
 * other views too.
 */
#include "tovo/layers/SectionParameters.h"

#include "tovo/utils/SliceProjection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tovo::Layers {

using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

// Component i (0 x, 1 y, 2 z) of a point; 0 for -1.
float Component(const Point& p, int i)
{
    return i == 0 ? p.x : (i == 1 ? p.y : (i == 2 ? p.z : 0.0f));
}

// unit(M·v − M·0): the direction v turned by M.
Vector TurnDirection(const Matrix& m, const Vector& v)
{
    // Subtracting the transformed origin cancels any translation in the matrix, so only the turn
    // of v remains.
    Vector d(Point(v).Transform(m), Point().Transform(m));
    d.Normalize();
    return d;
}

} // namespace

void SectionParameters::Reset()
{
    m_Thickness = Point();
    m_Center = Point();
    m_Angles = Point();
    m_ViewAngles = Point();
}

void SectionParameters::SetAngles(const Vector& v)
{
    m_Angles = Point(v.x, v.y, v.z);
    // Every slice view looks against the volume axis of its normal (axisA x axisB points to -x,
    // -y or -z), so a turn of the section by an angle about an axis turns the picture of the view
    // along that axis by minus the angle: its view angle takes that turn back, the view stays
    // upright and only the other two slices show the turned planes.
    m_ViewAngles = Point(-v.x, -v.y, -v.z);
}

void SectionParameters::SetThickness(const Vector& v)
{
    m_Thickness = Point(std::clamp(v.x, 0.0f, 20.0f), std::clamp(v.y, 0.0f, 20.0f),
                        std::clamp(v.z, 0.0f, 20.0f));
}

int SectionParameters::ViewComponent(const Vector& axisA, const Vector& axisB)
{
    const Vector n = Tovo::Utils::AbsCross(axisA, axisB);
    // The components are tested in x, y, z order, so if two exceed 0.5 the first wins.
    if (n.x > 0.5f)
        return 0;
    if (n.y > 0.5f)
        return 1;
    if (n.z > 0.5f)
        return 2;
    return -1;
}

Matrix SectionParameters::ViewRotation(const Vector& axisA, const Vector& axisB, float angle) const
{
    Matrix r;
    r.RotateZ(m_Angles.z);
    r.RotateY(m_Angles.y);
    r.RotateX(m_Angles.x);
    // f describes the view's axes after the section's own rotation. Placing the turn between f and
    // its inverse makes it act in that frame instead of about the volume's x axis.
    Matrix f;
    f.SetRotationFromAxes(TurnDirection(r, axisA), TurnDirection(r, axisB));
    Matrix m = f;
    m.Invert();
    m.RotateX(angle);
    m.Multiply(f);
    m.RotateZ(m_Angles.z);
    m.RotateY(m_Angles.y);
    m.RotateX(m_Angles.x);
    return m;
}

Matrix SectionParameters::ComputeMatrix(Vector& axisA, Vector& axisB) const
{
    // Read before the axes are overwritten below, because the turned axes could select another
    // component. The minus sign undoes the turn made in this view: after RotateInView by 10
    // degrees from zero, theta is 10 and the matrix gets -10.
    const float theta = Component(m_ViewAngles, ViewComponent(axisA, axisB));
    const Matrix m = ViewRotation(axisA, axisB, -theta);
    axisA = TurnDirection(m, axisA);
    axisB = TurnDirection(m, axisB);
    return m;
}

void SectionParameters::GetViewFrame(Point& offset, const Vector& axisA, const Vector& axisB,
                                     Vector frame[4]) const
{
    const int component = ViewComponent(axisA, axisB);
    Vector u = axisA, v = axisB;
    ComputeMatrix(u, v);
    const Vector normal = Math::Normalized(u.Cross(v));
    frame[0] = u;
    frame[1] = v;
    // A view along no volume axis has no thickness of its own and gets the unit normal, a depth of
    // 1 mm.
    frame[2] = component < 0 ? normal : normal * Component(m_Thickness, component);
    frame[3] = normal;
    // Only the centre's part along the normal counts, so moving the centre within the plane leaves
    // the offset unchanged.
    offset = Point(normal * Vector(m_Center).Dot(normal));
}

float SectionParameters::GetExtent(int width, int height, const Vector& axisA, const Vector& axisB,
                                   const Vector& size) const
{
    Vector a = axisA, b = axisB;
    ComputeMatrix(a, b);
    auto extent = [&](const Vector& dir) {
        // The origin shifts all eight distances by the same amount and so drops out of hi - lo.
        const Point origin = m_Center + dir * 1000.0f;
        float lo = std::numeric_limits<float>::max(), hi = -lo;
        for (int i = 0; i < 8; ++i) {
            // Bits 0, 1 and 2 of i choose the sign of x, y and z: i = 5 is the corner (+x, -y,
            // +z).
            const Point corner(i & 1 ? size.x / 2 : -size.x / 2, i & 2 ? size.y / 2 : -size.y / 2,
                               i & 4 ? size.z / 2 : -size.z / 2);
            const float d = dir.Dot(corner - origin);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        return static_cast<unsigned>(hi - lo);
    };
    const unsigned ea = extent(a), eb = extent(b);
    // Extents are whole millimetres here; one below 1 mm counts as zero and gives a scale of 1.
    // The larger ratio wins so that both directions fit: 0.4 and 0.5 give 0.5.
    const float ra = ea == 0 ? 1.0f : static_cast<float>(ea) / static_cast<float>(width);
    const float rb = eb == 0 ? 1.0f : static_cast<float>(eb) / static_cast<float>(height);
    return std::max(ra, rb);
}

Point SectionParameters::CenterToView(const Vector& axisA, const Vector& axisB, float scale) const
{
    Vector u = axisA, v = axisB;
    ComputeMatrix(u, v);
    const Vector c(m_Center);
    return Point(c.Dot(u) / scale, c.Dot(v) / scale, 0.0f);
}

Point SectionParameters::ViewToPoint(const Vector& axisA, const Vector& axisB, int column, int row,
                                     float scale) const
{
    Vector u = axisA, v = axisB;
    ComputeMatrix(u, v);
    // The cross product is reversed against GetViewFrame, but the normal enters the projection
    // twice, so its sign cancels. Pixel (0, 0) is the point of the plane nearest the volume
    // origin, which makes this the inverse of CenterToView at the same scale.
    const Vector normal = Math::Normalized(v.Cross(u));
    return Point(normal * Vector(m_Center).Dot(normal)) + u * (scale * static_cast<float>(column)) +
           v * (scale * static_cast<float>(row));
}

void SectionParameters::SetCenterFromView(const Vector& axisA, const Vector& axisB, int column, int row,
                                          float scale)
{
    m_Center = ViewToPoint(axisA, axisB, column, row, scale);
}

void SectionParameters::MoveAlongNormal(const Vector& axisA, const Vector& axisB, int steps,
                                        float /*distance*/, float vx, float vy, float vz)
{
    Vector u = axisA, v = axisB;
    ComputeMatrix(u, v);
    // Here the sign of the normal does matter: it sets the direction in which positive steps move
    // the centre.
    const Vector normal = Math::Normalized(v.Cross(u));
    const float s = static_cast<float>(steps);
    // Each axis is scaled by its own voxel size: 3 steps along (0, 0, 1) with vz = 0.4 move the
    // centre 1.2 mm in z.
    m_Center += Vector(normal.x * s * vx, normal.y * s * vy, normal.z * s * vz);
}

void SectionParameters::RotateInView(const Vector& axisA, const Vector& axisB, const Vector& d)
{
    m_ViewAngles = Point(m_ViewAngles.x + d.x, m_ViewAngles.y + d.y, m_ViewAngles.z + d.z);
    // Only this view's component turns the section, while all three components of d were added to
    // the view angles above.
    const float phi = Component(d, ViewComponent(axisA, axisB));
    m_Angles = ViewRotation(axisA, axisB, phi).GetRotationAngles();
}

} // namespace Tovo::Layers
