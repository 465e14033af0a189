/*
 * Turns triangles into per-cell depths, row by row, inside a window between two bounds. Both
 * drawing calls end in ScanTriangle, which converts the corners to grid cells, has WalkEdge record
 * where two edge chains cross each row, and fills the cells between them. Masked drawing also
 * needs an allowed grid built beforehand, and a new allocation drops that grid. The per-row
 * scratch is overwritten by each triangle, so two threads must not draw into one buffer at once.
 */
#include "tovo/geometry/geometryjob/ZBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

namespace Tovo::Geometry {

namespace {

// Grid coordinates beyond this magnitude are clamped before the integer conversion, which
// is undefined for floats outside the int range; no grid reaches it.
constexpr float GridCoordinateLimit = 16777216.0f;

// The column or row of a vertex coordinate: truncated toward zero.
bool ToGridCell(float value, float scale, int& cell)
{
    const float scaled = value * scale;
    // The product is tested rather than the input, which also catches infinity times a zero scale.
    if (std::isnan(scaled))
        return false;
    // Truncation sends both -0.9 and 0.9 to cell 0, so a vertex slightly outside the grid can land
    // in its first column or row.
    cell = static_cast<int>(std::clamp(scaled, -GridCoordinateLimit, GridCoordinateLimit));
    return true;
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool ZBuffer::Allocate(int width, int height, bool withWritten)
{
    Free();
    // The cell count is formed in 64 bits because it can exceed an int. A grid of 30000 × 20000
    // needs 2,400,000,000 bytes and is refused; 20000 × 20000 needs 1,600,000,000 and passes.
    const int64_t cells = static_cast<int64_t>(width) * static_cast<int64_t>(height);
    if (width < 0 || height < 0 || cells * static_cast<int64_t>(sizeof(float)) > std::numeric_limits<int32_t>::max())
        return false;
    try {
        leftX.resize(static_cast<size_t>(height));
        rightX.resize(static_cast<size_t>(height));
        leftZ.resize(static_cast<size_t>(height));
        rightZ.resize(static_cast<size_t>(height));
        depth.resize(static_cast<size_t>(cells));
        if (withWritten)
            written.resize(static_cast<size_t>(cells));
    } catch (const std::bad_alloc&) {
        // Some arrays may already have their new size here, so all are released to keep them
        // consistent with 0 rows and columns.
        Free();
        return false;
    }
    columns = width;
    rows = height;
    Clear(emptyDepth, limitDepth);
    return true;
}

// ----------------------------------------------------------------------------------------------
void ZBuffer::Free()
{
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    for (std::vector<int>* scratch : {&leftX, &rightX})
        std::vector<int>().swap(*scratch);
    for (std::vector<float>* values : {&leftZ, &rightZ, &depth})
        std::vector<float>().swap(*values);
    for (std::vector<uint8_t>* flags : {&allowed, &written})
        std::vector<uint8_t>().swap(*flags);
    rows = 0;
    columns = 0;
}

// ----------------------------------------------------------------------------------------------
void ZBuffer::Clear(float newEmptyDepth, float newLimitDepth)
{
    SetRange(newEmptyDepth, newLimitDepth);
    std::fill(depth.begin(), depth.end(), emptyDepth);
    std::fill(written.begin(), written.end(), uint8_t(0));
}

// ----------------------------------------------------------------------------------------------
bool ZBuffer::SetAllowedFromDepthRange(const ZBuffer& source, float low, float high)
{
    if (source.rows != rows || source.columns != columns)
        return false;
    // The old grid goes before the new one is requested, so the two are never held together. If
    // the request fails, the empty grid turns masked drawing off.
    std::vector<uint8_t>().swap(allowed);
    try {
        allowed.resize(depth.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t i = 0; i < allowed.size(); ++i)
        allowed[i] = low < source.depth[i] && source.depth[i] < high ? 1 : 0;
    return true;
}

// ----------------------------------------------------------------------------------------------
void ZBuffer::DrawTriangle(const Math::Point& a, const Math::Point& b, const Math::Point& c, bool keepLowest,
                           float scale)
{
    ScanTriangle(a, b, c, keepLowest, scale, false);
}

// ----------------------------------------------------------------------------------------------
void ZBuffer::DrawTriangleMasked(const Math::Point& a, const Math::Point& b, const Math::Point& c, bool keepLowest,
                                 float scale)
{
    // The scan indexes the allowed grid without a check of its own, so an absent one has to be
    // stopped here.
    if (!allowed.empty())
        ScanTriangle(a, b, c, keepLowest, scale, true);
}

// ----------------------------------------------------------------------------------------------
void ZBuffer::ScanTriangle(const Math::Point& a, const Math::Point& b, const Math::Point& c, bool keepLowest,
                           float scale, bool masked)
{
    struct GridVertex {
        int x;
        int y;
        float z;
    };
    GridVertex v[3];
    const Math::Point* points[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
        // One NaN coordinate drops the whole triangle before any cell or scratch entry is touched.
        if (!ToGridCell(points[k]->x, scale, v[k].x) || !ToGridCell(points[k]->y, scale, v[k].y))
            return;
        v[k].z = points[k]->z;
    }
    // Only triangles wholly beyond one side are rejected here; those that straddle a border are
    // clipped per row and per cell below.
    if ((v[0].y < 0 && v[1].y < 0 && v[2].y < 0) || (v[0].x < 0 && v[1].x < 0 && v[2].x < 0)
        || (v[0].y >= rows && v[1].y >= rows && v[2].y >= rows)
        || (v[0].x >= columns && v[1].x >= columns && v[2].x >= columns))
        return;
    // Three swaps sort the vertices by rising y, so that v[0] to v[2] spans every row of the
    // triangle.
    if (v[0].y > v[1].y)
        std::swap(v[0], v[1]);
    if (v[0].y > v[2].y)
        std::swap(v[0], v[2]);
    if (v[1].y > v[2].y)
        std::swap(v[1], v[2]);
    // One chain runs through the middle vertex and the other goes straight from lowest to highest.
    // Together they refresh both scratch entries of every visible row, so values of an earlier
    // triangle are not read. At the middle vertex's row the second edge overwrites what the first
    // one stored.
    WalkEdge(v[0].x, v[0].y, v[0].z, v[1].x, v[1].y, v[1].z, leftX, leftZ);
    WalkEdge(v[1].x, v[1].y, v[1].z, v[2].x, v[2].y, v[2].z, leftX, leftZ);
    WalkEdge(v[0].x, v[0].y, v[0].z, v[2].x, v[2].y, v[2].z, rightX, rightZ);

    const bool hasWritten = !written.empty();
    const int lastRow = std::min(v[2].y, rows - 1);
    for (int y = std::max(v[0].y, 0); y <= lastRow; ++y) {
        const size_t r = static_cast<size_t>(y);
        int first = leftX[r], last = rightX[r];
        float z = leftZ[r];
        float step = 0.0f;
        // Left and right name the chains, not their positions, so they may be reversed. With left
        // 6 and right 2 the span runs from 2 to 6, starts at the right depth and steps by a
        // quarter of the difference. Equal columns give one cell with the left depth and no
        // division.
        if (first > last) {
            std::swap(first, last);
            z = rightZ[r];
            step = (leftZ[r] - rightZ[r]) / static_cast<float>(last - first);
        } else if (last > first) {
            step = (rightZ[r] - leftZ[r]) / static_cast<float>(last - first);
        }
        const size_t rowStart = r * static_cast<size_t>(columns);
        // Columns outside the grid are skipped inside the loop so that z still advances over them
        // and stays matched to its column.
        for (int x = first; x <= last; ++x, z += step) {
            if (x < 0 || x >= columns)
                continue;
            const size_t cell = rowStart + static_cast<size_t>(x);
            const bool accepted = Accepts(z, depth[cell], keepLowest);
            if (!masked) {
                if (accepted) {
                    depth[cell] = z;
                    if (hasWritten)
                        written[cell] = 1;
                }
                continue;
            }
            if (accepted && allowed[cell] == 1) {
                depth[cell] = z;
                if (hasWritten)
                    written[cell] = 1;
            }
            // A depth cannot be both accepted and beyond the limit. With keepLowest, emptyDepth 10
            // and limitDepth 2, z = 6 may be stored, z = 1 withdraws the cell and z = 2 does
            // neither. The stored depth remains after a withdrawal, but later masked triangles
            // cannot write the cell until the allowed grid is rebuilt.
            if (keepLowest ? z < limitDepth : z > limitDepth) {
                allowed[cell] = 0;
                if (hasWritten)
                    written[cell] = 0;
            }
        }
    }
}

// ----------------------------------------------------------------------------------------------
void ZBuffer::WalkEdge(int x0, int y0, float z0, int x1, int y1, float z1, std::vector<int>& xs,
                       std::vector<float>& zs)
{
    // Integer line stepping: the longer axis moves every step, the other when the error term drops
    // below zero.
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sx = x1 > x0 ? 1 : -1;
    const int sy = y1 > y0 ? 1 : -1;
    int x = x0, y = y0;
    float z = z0;
    // Rows outside the grid are walked but not stored, which keeps x and z right where the edge
    // enters it.
    const auto store = [&]() {
        if (y >= 0 && y < rows) {
            xs[static_cast<size_t>(y)] = x;
            zs[static_cast<size_t>(y)] = z;
        }
    };
    // On a flat edge several columns share a row and the last one stays. From (0, 0) to (4, 2) the
    // rows keep x = 1, 3 and 4.
    if (dx > dy) {
        const float dz = (z1 - z0) / static_cast<float>(dx);
        int error = dx >> 1;
        for (int i = 0; i <= dx; ++i) {
            store();
            x += sx;
            error -= dy;
            if (error < 0) {
                error += dx;
                y += sy;
            }
            z += dz;
        }
        return;
    }
    // Here dy is 0 only when both ends share a cell; the guard avoids dividing by zero and the
    // loop stores that single point.
    const float dz = dy > 0 ? (z1 - z0) / static_cast<float>(dy) : 0.0f;
    int error = dy >> 1;
    for (int i = 0; i <= dy; ++i) {
        store();
        y += sy;
        error -= dx;
        if (error < 0) {
            error += dy;
            x += sx;
        }
        z += dz;
    }
}

} // namespace Tovo::Geometry
