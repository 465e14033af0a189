#include "tovo/layers/VolumeSlices.h"

#include "tovo/math/Vector.h"

#include <algorithm>
#include <cmath>

namespace Tovo::Layers {

using Tovo::Math::Point;

VolumeSlices::VolumeSlices(const Tovo::Math::Matrix& rotation, std::uint32_t width,
                           std::uint32_t height, std::uint32_t layers, float vx, float vy, float vz,
                           bool texture3D)
    : m_bTexture3D(texture3D)
{
    const float zx = Point(1.0f, 0.0f, 0.0f).Transform(rotation).z;
    const float zy = Point(0.0f, 1.0f, 0.0f).Transform(rotation).z;
    const float zz = Point(0.0f, 0.0f, 1.0f).Transform(rotation).z;
    const float ax = std::fabs(zx), ay = std::fabs(zy), az = std::fabs(zz);
    // Strict comparisons: a tie between z and another axis goes to that axis, y and x to x.
    float axisZ = zx;
    if (az > ax && az > ay) {
        m_Axis = AxisZ, m_nCount = layers, m_fVoxel = vz, axisZ = zz;
    } else if (ay > ax && ay > az) {
        m_Axis = AxisY, m_nCount = height, m_fVoxel = vy, axisZ = zy;
    } else {
        m_Axis = AxisX, m_nCount = width, m_fVoxel = vx;
    }
    m_bFromPositive = axisZ > 0.0f;
    m_fHalf[0] = width * vx * 0.5f;
    m_fHalf[1] = height * vy * 0.5f;
    m_fHalf[2] = layers * vz * 0.5f;

    // (zx, zy, zz) is the view's z axis (away from the viewer) in volume millimetres. From one
    // slice to the next the ray towards the viewer moves one voxel along the slicing axis; the
    // in-plane coordinates follow the box (s = 1 at -x, t = 1 at +y, r = 1 at -z), the one along
    // the axis the slices' own spacing.
    if (m_nCount > 1) {
        const float scale = -m_fVoxel / std::fabs(axisZ);
        float step[3] = {-zx * scale / (2.0f * m_fHalf[0]), zy * scale / (2.0f * m_fHalf[1]),
                         -zz * scale / (2.0f * m_fHalf[2])};
        const float along = 1.0f / (static_cast<float>(m_nCount) - 1.0f);
        step[m_Axis] = (m_Axis == AxisY) == m_bFromPositive ? -along : along;
        m_TextureStep = Tovo::Math::Vector(Point(step[0], step[1], step[2]));
    }
}

void VolumeSlices::GetSlice(std::uint32_t i, Point corners[4], Point texture[4],
                            std::uint32_t& stackIndex) const
{
    const float n = static_cast<float>(m_nCount);
    const float fi = static_cast<float>(i);
    const bool f = m_bFromPositive;
    float position;
    if (m_bTexture3D)
        position = f ? (n * 0.5f - fi) * m_fVoxel : (fi - n * 0.5f) * m_fVoxel;
    else
        position = f ? (n * 0.5f - 1.0f - fi) * m_fVoxel : (fi - n * 0.5f) * m_fVoxel;
    const std::uint32_t reversed = m_nCount - 1 - i;
    if (m_Axis == AxisY)
        stackIndex = f ? reversed : i;
    else
        stackIndex = f ? i : reversed;

    // A single slice has no spread of coordinates: it samples the middle of its only voxel
    // (i / (n - 1) would be 0 / 0).
    const float fraction = m_nCount > 1 ? fi / (n - 1.0f) : 0.5f;
    // s and r grow towards the negative end, t towards the positive end.
    const float along = (m_Axis == AxisY) == f ? 1.0f - fraction : fraction;

    static const float aSigns[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    static const float bSigns[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    for (int k = 0; k < 4; ++k) {
        const float a = aSigns[k], b = bSigns[k];
        switch (m_Axis) {
        case AxisZ:
            corners[k] = Point(a * m_fHalf[0], b * m_fHalf[1], position);
            texture[k] = Point(a < 0.0f ? 1.0f : 0.0f, b > 0.0f ? 1.0f : 0.0f, along);
            break;
        case AxisY:
            corners[k] = Point(a * m_fHalf[0], position, b * m_fHalf[2]);
            texture[k] = Point(a < 0.0f ? 1.0f : 0.0f, along, b < 0.0f ? 1.0f : 0.0f);
            break;
        case AxisX:
            corners[k] = Point(position, a * m_fHalf[1], b * m_fHalf[2]);
            texture[k] = Point(along, a > 0.0f ? 1.0f : 0.0f, b < 0.0f ? 1.0f : 0.0f);
            break;
        }
    }
}

void VolumeSlices::CropSlice(Point corners[4], Point texture[4], const float low[3], const float high[3]) const
{
    // Corner 0 to 3 runs along the quad's a axis, 0 to 1 along its b axis.
    const int a = m_Axis == AxisX ? 1 : 0;
    const int b = m_Axis == AxisZ ? 1 : 2;
    const auto component = [](const Point& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; };
    const Point full[4] = {corners[0], corners[1], corners[2], corners[3]};
    const Point fullTexture[4] = {texture[0], texture[1], texture[2], texture[3]};
    const float spanA = component(fullTexture[3], a) - component(fullTexture[0], a);
    const float spanB = component(fullTexture[1], b) - component(fullTexture[0], b);
    for (int k = 0; k < 4; ++k) {
        float st[3] = {fullTexture[k].x, fullTexture[k].y, fullTexture[k].z};
        st[a] = std::clamp(st[a], std::min(low[a], high[a]), high[a]);
        st[b] = std::clamp(st[b], std::min(low[b], high[b]), high[b]);
        const float alongA = (st[a] - component(fullTexture[0], a)) / spanA;
        const float alongB = (st[b] - component(fullTexture[0], b)) / spanB;
        // The quad is a parallelogram: corner 0 plus its two edges scaled.
        corners[k] = full[0] + (full[3] - full[0]) * alongA + (full[1] - full[0]) * alongB;
        texture[k] = Point(st[0], st[1], st[2]);
    }
}

Point VolumeSlices::GetStackTextureCoordinate(const Point& st) const
{
    switch (m_Axis) {
    case AxisZ:
        return Point(st.x, st.y, 0.0f);
    case AxisY:
        return Point(st.x, st.z, 0.0f);
    default:
        return Point(st.y, st.z, 0.0f);
    }
}

} // namespace Tovo::Layers
