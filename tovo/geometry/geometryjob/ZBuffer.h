#pragma once
// Software depth buffer of the geometry jobs.

#include "tovo/math/Point.h"

#include <vector>

namespace Tovo::Geometry {

/// Depth image of width × height floats, row after row (pixel (x, y) at y · width + x), with
/// the clear value every depth was set to when it was last cleared and the limit value given
/// along with it. The wafer and drill-guide computations fill a pair of them and build a solid
/// between the two (GeometryObject::CreateObjectFromZTopAndBottomZBuffers).
struct ZBuffer
{
    /// Empty buffer (0 × 0).
    ZBuffer() = default;
    /// Buffer of width × height depths, cleared to clearValue with the given limit.
    ZBuffer(int bufferWidth, int bufferHeight, float clearValue, float limitValue)
        : width(bufferWidth)
        , height(bufferHeight)
    {
        Clear(clearValue, limitValue);
    }

    /// Sets every depth to clearValue and keeps both values.
    void Clear(float clearValue, float limitValue)
    {
        clear = clearValue;
        limit = limitValue;
        depths.assign(static_cast<size_t>(width > 0 && height > 0 ? width * height : 0), clearValue);
    }
    /// Draws the triangle, its x and y multiplied by scale, into every pixel whose centre it
    /// covers (edges included): the pixel keeps the lower (keepLowest) or the higher of its depth
    /// and the triangle's z interpolated there.
    void AddTriangle(const Math::Point& a, const Math::Point& b, const Math::Point& c, float scale, bool keepLowest);
    /// Depth of pixel (x, y).
    float& At(int x, int y) { return depths[static_cast<size_t>(y * width + x)]; }

    /// Pixels per row.
    int width = 0;
    /// Number of rows.
    int height = 0;
    /// One depth per pixel.
    std::vector<float> depths;
    /// Value of every depth after the last Clear.
    float clear = 0.0f;
    /// Second value given to the last Clear.
    float limit = 0.0f;
};

} // namespace Tovo::Geometry
