#include "tovo/geometry/geometryjob/ZBuffer.h"

#include <algorithm>
#include <cmath>

namespace Tovo::Geometry {

void ZBuffer::AddTriangle(const Math::Point& a, const Math::Point& b, const Math::Point& c, float scale,
                          bool keepLowest)
{
    const double ax = a.x * scale, ay = a.y * scale;
    const double bx = b.x * scale, by = b.y * scale;
    const double cx = c.x * scale, cy = c.y * scale;
    const double area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (area == 0.0 || width <= 0 || height <= 0)
        return;
    // Pixel (x, y) is sampled at its centre (x + 0.5, y + 0.5).
    const int x0 = std::max(0, static_cast<int>(std::ceil(std::min({ax, bx, cx}) - 0.5)));
    const int x1 = std::min(width - 1, static_cast<int>(std::floor(std::max({ax, bx, cx}) - 0.5)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(std::min({ay, by, cy}) - 0.5)));
    const int y1 = std::min(height - 1, static_cast<int>(std::floor(std::max({ay, by, cy}) - 0.5)));
    for (int y = y0; y <= y1; ++y) {
        const double py = y + 0.5;
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5;
            // Barycentric weights of a and b; c takes the rest.
            const double wa = ((bx - px) * (cy - py) - (by - py) * (cx - px)) / area;
            const double wb = ((cx - px) * (ay - py) - (cy - py) * (ax - px)) / area;
            const double wc = 1.0 - wa - wb;
            constexpr double edge = -1e-9;
            if (wa < edge || wb < edge || wc < edge)
                continue;
            const float z = static_cast<float>(wa * a.z + wb * b.z + wc * c.z);
            float& depth = At(x, y);
            depth = keepLowest ? std::min(depth, z) : std::max(depth, z);
        }
    }
}

} // namespace Tovo::Geometry
