#pragma once
// Software depth buffer of the geometry jobs.

#include "tovo/math/Point.h"

#include <cstdint>
#include <vector>

namespace Tovo::Geometry {

/// Depth grid of `rows` × `columns` cells (the cell of column x and row y at y · columns + x),
/// filled by scan-converting triangles given in the grid frame (x along the columns, y along the
/// rows, z as depth). A drawing call keeps either the highest or the lowest depth of a cell that
/// falls strictly inside the depth window between emptyDepth and limitDepth. Beside the depths
/// it may hold a written grid (cells that received a depth) and an allowed grid (cells the masked
/// drawing may write). The drill-guide job and the wafer build solids between pairs of them.
struct ZBuffer
{
    /// Empty buffer: no arrays, 0 × 0, window 0 to 1.
    ZBuffer() = default;

    /// Replaces the arrays by a grid of width columns and height rows (with the written grid when
    /// withWritten), cleared with the current bounds; drops the allowed grid. False, and back to
    /// 0 × 0, when an allocation fails or a grid would take more than 2^31 − 1 bytes.
    bool Allocate(int width, int height, bool withWritten);
    /// Releases every array and sets rows and columns to 0; the bounds stay.
    void Free();
    /// Stores both bounds, sets every depth to newEmptyDepth and every written flag to 0.
    void Clear(float newEmptyDepth, float newLimitDepth);
    /// Stores both bounds and leaves the cells as they are.
    void SetRange(float newEmptyDepth, float newLimitDepth)
    {
        emptyDepth = newEmptyDepth;
        limitDepth = newLimitDepth;
    }
    /// Rebuilds the allowed grid: 1 where low < source depth < high. False, changing nothing, when
    /// source has another size; false, with no allowed grid left, when memory fails.
    bool SetAllowedFromDepthRange(const ZBuffer& source, float low, float high);
    /// Scan-converts the triangle with its x and y multiplied by scale (truncated toward zero to
    /// columns and rows) and its z as depth, keeping the lowest or the highest accepted depth.
    void DrawTriangle(const Math::Point& a, const Math::Point& b, const Math::Point& c, bool keepLowest, float scale);
    /// DrawTriangle that writes only allowed cells and withdraws (allowed and written cleared) every
    /// cell where the triangle passes beyond limitDepth. Does nothing without an allowed grid.
    void DrawTriangleMasked(const Math::Point& a, const Math::Point& b, const Math::Point& c, bool keepLowest,
                            float scale);

    /// Number of grid rows (the y extent); 0 when unallocated.
    int32_t rows = 0;
    /// Number of grid columns (the x extent); 0 when unallocated.
    int32_t columns = 0;
    /// Scan scratch, one per row: where the two edge chains of the current triangle cross it.
    std::vector<int> leftX;
    std::vector<int> rightX;
    std::vector<float> leftZ;
    std::vector<float> rightZ;
    /// One depth per cell, row after row.
    std::vector<float> depth;
    /// 1 = the cell may be written by DrawTriangleMasked; empty when absent.
    std::vector<uint8_t> allowed;
    /// 1 = the cell received a depth; empty when absent.
    std::vector<uint8_t> written;
    /// Value of every cell after Clear; the bound of the window on the empty side.
    float emptyDepth = 0.0f;
    /// The bound of the window on the far side.
    float limitDepth = 1.0f;

private:
    void ScanTriangle(const Math::Point& a, const Math::Point& b, const Math::Point& c, bool keepLowest, float scale,
                      bool masked);
    void WalkEdge(int x0, int y0, float z0, int x1, int y1, float z1, std::vector<int>& xs, std::vector<float>& zs);
    bool Accepts(float z, float current, bool keepLowest) const
    {
        return keepLowest ? (limitDepth < z && z < emptyDepth && z < current)
                          : (emptyDepth < z && z < limitDepth && z > current);
    }
};

} // namespace Tovo::Geometry
