/*
 * Keeps three maximum projections of a texture so that the extent of a plane's high samples is
 * found by scanning two lines instead of the whole plane. Reset sizes the projections, AddLayer
 * merges one layer at a time into them, and GetPlaneExtent reads them, seeing only the layers
 * added so far.
 */
#include "tovo/layers/VolumeTexelBounds.h"

#include <algorithm>
#include <cstddef>

namespace Tovo::Layers {

void VolumeTexelBounds::Reset(std::uint32_t width, std::uint32_t height, std::uint32_t depth)
{
    m_nSize[0] = width;
    m_nSize[1] = height;
    m_nSize[2] = depth;
    // Widening to size_t before multiplying keeps the product from wrapping at 32 bits.
    m_vecAlong[0].assign(static_cast<std::size_t>(height) * depth, 0);
    m_vecAlong[1].assign(static_cast<std::size_t>(width) * depth, 0);
    m_vecAlong[2].assign(static_cast<std::size_t>(width) * height, 0);
}

void VolumeTexelBounds::Clear()
{
    for (int axis = 0; axis < 3; ++axis) {
        m_nSize[axis] = 0;
        m_vecAlong[axis].clear();
    }
}

void VolumeTexelBounds::AddLayer(std::uint32_t layer, const std::uint16_t* samples)
{
    const std::uint32_t width = m_nSize[0], height = m_nSize[1];
    if (IsEmpty() || layer >= m_nSize[2])
        return;
    std::uint16_t* alongS = m_vecAlong[0].data() + static_cast<std::size_t>(layer) * height;
    std::uint16_t* alongT = m_vecAlong[1].data() + static_cast<std::size_t>(layer) * width;
    // No layer offset here: every layer merges into the same projection along r. As values only
    // rise, adding a layer again with lower samples does not shrink the bounds.
    std::uint16_t* alongR = m_vecAlong[2].data();
    for (std::uint32_t t = 0; t < height; ++t) {
        const std::uint16_t* row = samples + static_cast<std::size_t>(t) * width;
        std::uint16_t* column = alongR + static_cast<std::size_t>(t) * width;
        std::uint16_t rowHighest = 0;
        for (std::uint32_t s = 0; s < width; ++s) {
            rowHighest = std::max(rowHighest, row[s]);
            alongT[s] = std::max(alongT[s], row[s]);
            column[s] = std::max(column[s], row[s]);
        }
        alongS[t] = std::max(alongS[t], rowHighest);
    }
}

bool VolumeTexelBounds::GetPlaneExtent(int axis, std::uint32_t plane, std::uint32_t level, std::uint32_t low[3],
                                       std::uint32_t high[3]) const
{
    if (IsEmpty() || axis < 0 || axis > 2 || plane >= m_nSize[axis])
        return false;
    std::uint32_t first[3] = {plane, plane, plane}, last[3] = {plane, plane, plane};
    for (int b = 0; b < 3; ++b) {
        if (b == axis)
            continue;
        // Along b, the plane's samples are the maxima along the third axis c over (axis, b).
        const int c = 3 - axis - b;
        const int lower = std::min(axis, b);
        const std::uint32_t lowerSize = m_nSize[lower];
        const std::vector<std::uint16_t>& along = m_vecAlong[c];
        const auto at = [&](std::uint32_t i) {
            const std::uint32_t u = lower == b ? i : plane, v = lower == b ? plane : i;
            return along[u + static_cast<std::size_t>(v) * lowerSize];
        };
        std::uint32_t i = 0;
        while (i < m_nSize[b] && at(i) < level)
            ++i;
        if (i == m_nSize[b])
            return false;
        std::uint32_t j = m_nSize[b] - 1;
        // Needs no lower limit, since the scan stops at i at the latest, where the level is known
        // to be reached.
        while (at(j) < level)
            --j;
        first[b] = i;
        last[b] = j;
    }
    // Copied only after both axes succeeded, so a false return leaves the caller's arrays
    // untouched.
    std::copy(first, first + 3, low);
    std::copy(last, last + 3, high);
    return true;
}

} // namespace Tovo::Layers
