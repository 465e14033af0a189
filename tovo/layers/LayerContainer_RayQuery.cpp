#include "tovo/layers/LayerContainer.h"

#include "tovo/layers/VolumeSlices.h"
#include "tovo/math/VolumePoint.h"

#include <algorithm>

namespace Tovo::Layers {

using Tovo::Math::Matrix;
using Tovo::Math::Point;

bool LayerContainer::PickVolumePoint(const Matrix& rotation, float x, float y,
                                     const Matrix& transform, Tovo::Math::VolumePoint& point,
                                     bool testClipBox) const
{
    Matrix inverse = transform;
    inverse.Invert();
    float depth = 10000.0f;
    bool result = false;
    std::uint32_t w = 0, h = 0, n = 0;
    GetNormalizedSize(w, h, n);
    if (n == 0 || w == 0 || h == 0)
        return false;

    const VolumeSlices slices(rotation, w, h, n, m_fVoxelSizeX, m_fVoxelSizeY, m_fVoxelSizeZ,
                              m_bUseTexture3D);
    // The hit test accepts only triangles that run counter-clockwise on the screen. Seen from the
    // negative end of x or z the drawn corner order does; seen from the positive end it turns the
    // other way and two corners are exchanged. The y slices' in-plane axes (x, z) form the
    // opposite-handed frame (x cross z = -y), so for them the exchange goes the other way round;
    // otherwise no y slice could ever be hit.
    static const int swapped[2][3] = {{0, 2, 1}, {0, 3, 2}};
    const bool exchange = slices.FromPositiveEnd() != (slices.GetAxis() == VolumeSlices::AxisY);
    const int(*order)[3] = exchange ? swapped : VolumeSlices::kTriangleCorners;
    Point corners[4], texture[4], index[4];
    Point positions[3], indices[3];
    for (std::uint32_t i = 0; i < slices.GetCount(); ++i) {
        std::uint32_t stackIndex = 0;
        slices.GetSlice(i, corners, texture, stackIndex);
        for (int k = 0; k < 4; ++k) {
            index[k] = Point(texture[k].x * w, texture[k].y * h, texture[k].z * n);
            // The slice at texture coordinate 1 shows the last voxel (the texture is sampled
            // clamped to its edge); its index coordinate, the voxel count, would name none.
            float& along = slices.GetAxis() == VolumeSlices::AxisX
                               ? index[k].x
                               : (slices.GetAxis() == VolumeSlices::AxisY ? index[k].y : index[k].z);
            along = std::min(along, static_cast<float>(slices.GetCount()) - 0.5f);
        }
        for (int t = 0; t < 2; ++t) {
            for (int k = 0; k < 3; ++k) {
                positions[k] = corners[order[t][k]];
                indices[k] = index[order[t][k]];
            }
            if (PickSliceTriangle(x, y, depth, transform, inverse, positions, indices, point,
                                  testClipBox))
                result = true;
        }
    }
    return result;
}

} // namespace Tovo::Layers
