#pragma once
// The stack of slice quads through which the volume is drawn and picked.

#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"

#include <cstdint>

namespace Tovo::Layers {

/// Slices perpendicular to the volume axis that faces the viewer most, one per voxel along it,
/// listed back to front (view z grows away from the viewer). The drawing and the ray query walk
/// the same list, so that what is picked is what is seen.
///
/// A slice is the quad over the whole box in the two other axes (a, b) (x, y for z slices; x, z
/// for y slices; y, z for x slices) with corners 0 (a-, b-), 1 (a-, b+), 2 (a+, b+), 3 (a+, b-);
/// its triangles are (0, 1, 2) and (0, 2, 3). Each corner carries its 3D texture coordinate
/// (s = 1 at -x, t = 1 at +y, r = 1 at -z).
class VolumeSlices
{
public:
    /// Slicing axis codes.
    enum Axis { AxisX = 0, AxisY = 1, AxisZ = 2 };
    /// The corners of a slice's two triangles in drawing order.
    static constexpr int kTriangleCorners[2][3] = {{0, 1, 2}, {0, 2, 3}};

    /// Chooses the slicing axis for the view rotation; texture3D selects the slice placement of
    /// the 3D texture (else that of the 2D texture stack along the axis).
    VolumeSlices(const Tovo::Math::Matrix& rotation, std::uint32_t width, std::uint32_t height,
                 std::uint32_t layers, float vx, float vy, float vz, bool texture3D);

    /// The slicing axis.
    Axis GetAxis() const { return m_Axis; }
    /// UpdateTextures' code of the 2D stack along the axis: 0 for z, 1 for y, 2 for x.
    int GetStackCode() const { return m_Axis == AxisZ ? 0 : (m_Axis == AxisY ? 1 : 2); }
    /// The number of slices (voxels along the axis).
    std::uint32_t GetCount() const { return m_nCount; }
    /// Whether the slices run from the positive end of the axis (that end is farther away).
    bool FromPositiveEnd() const { return m_bFromPositive; }
    /// Corners (volume mm), their 3D texture coordinates and the 2D stack texture index of slice i.
    void GetSlice(std::uint32_t i, Tovo::Math::Point corners[4], Tovo::Math::Point texture[4],
                  std::uint32_t& stackIndex) const;
    /// Narrows slice corners and texture coordinates from GetSlice to the texture coordinates
    /// [low, high] along the slice's two in-plane texture axes (entries in s, t, r order; those
    /// of the slicing axis are not used). The corners move along the quad's edges, so that every
    /// point left keeps the texture coordinate it had.
    void CropSlice(Tovo::Math::Point corners[4], Tovo::Math::Point texture[4], const float low[3],
                   const float high[3]) const;
    /// The 2D texture coordinate of a stack slice at a corner with 3D texture coordinate st.
    Tovo::Math::Point GetStackTextureCoordinate(const Tovo::Math::Point& st) const;
    /// The 3D texture coordinate step from a point of a slice to where the view ray through it
    /// meets the next slice towards the viewer (zero for a single slice).
    const Tovo::Math::Vector& GetTextureStepTowardsViewer() const { return m_TextureStep; }

private:
    Axis m_Axis = AxisZ;
    std::uint32_t m_nCount = 0;
    float m_fVoxel = 0.0f;
    bool m_bFromPositive = false;
    bool m_bTexture3D = true;
    float m_fHalf[3] = {0.0f, 0.0f, 0.0f};
    Tovo::Math::Vector m_TextureStep;
};

} // namespace Tovo::Layers
