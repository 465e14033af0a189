/*
 * Sizes the table that the inline look-ups in the header index, one slot per grid corner, row by
 * row.
 */
#include "tovo/geometry/GridLayerMap.h"

#include <new>

namespace Tovo::Geometry {

bool GridLayerMap::Allocate(int width, int height)
{
    if (width < 0 || height < 0)
        return false;
    m_RowLength = static_cast<std::size_t>(width) + 1;
    const std::size_t size = m_RowLength * (static_cast<std::size_t>(height) + 1);
    try {
        m_Stamps.assign(size, 0);
        m_Indices.assign(size, -1);
    } catch (const std::bad_alloc&) {
        m_Stamps.clear();
        m_Indices.clear();
        return false;
    }
    // Every stamp is 0, so generation 1 makes all corners read as empty.
    m_Generation = 1;
    return true;
}

} // namespace Tovo::Geometry
