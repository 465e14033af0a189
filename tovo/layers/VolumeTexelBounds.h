#pragma once
// Where the samples of a 3D texture lie, for drawing only the parts of its slices that show.

#include <cstdint>
#include <vector>

namespace Tovo::Layers {

/// The highest sample along every line of texels parallel to each texture axis (s, t, r): three
/// maximum projections of the texture, filled layer by layer as it is uploaded. For a texel plane
/// across any axis and any level they give the range of texels, along each of the plane's two
/// axes, that holds every sample of the plane reaching the level.
class VolumeTexelBounds
{
public:
    /// Clears the bounds for a texture of width x height x depth texels (s, t, r); all zero.
    void Reset(std::uint32_t width, std::uint32_t height, std::uint32_t depth);
    /// Forgets the texture: IsEmpty until the next Reset.
    void Clear();
    /// Whether no texture was recorded.
    bool IsEmpty() const { return m_vecAlong[0].empty(); }
    /// The texture's size in texels along axis (0 s, 1 t, 2 r).
    std::uint32_t GetSize(int axis) const { return m_nSize[axis]; }
    /// Records texel layer r = layer: width x height samples, row (t) after row, s fastest.
    void AddLayer(std::uint32_t layer, const std::uint16_t* samples);
    /// The first and last texel index, along each of the two axes other than axis, of the samples
    /// of plane `plane` across axis that are at least level (low and high of axis itself are the
    /// plane). False, and nothing written, when none is (or the plane is outside the texture).
    bool GetPlaneExtent(int axis, std::uint32_t plane, std::uint32_t level, std::uint32_t low[3],
                        std::uint32_t high[3]) const;

private:
    std::uint32_t m_nSize[3] = {0, 0, 0};
    /// m_vecAlong[a]: the maximum along axis a, over the two other axes (the lower one fastest).
    std::vector<std::uint16_t> m_vecAlong[3];
};

} // namespace Tovo::Layers
