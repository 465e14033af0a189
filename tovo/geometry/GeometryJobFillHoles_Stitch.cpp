// Stitching of the base surface's outline to the border loop it was built for: the strip
// between them is cut into small polygons at attached vertex pairs and ear-clipped.

#include "tovo/geometry/GeometryJobFillHoles.h"

#include "tovo/utils/Log.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
void GeometryJobFillHoles::ConnectShapes(Connections& connections, const Shape& loop, const Shape& outline,
                                         const Math::Plane& sagittal)
{
    // Both walks need a common start where border and outline face each other: the scan vertex
    // nearest the sagittal plane, and the outline vertex nearest to that one. The lists become
    // vectors so that the walks can step by index.
    const std::vector<Math::MeshEdge> border(loop.begin(), loop.end());
    const std::vector<Math::MeshEdge> grid(outline.begin(), outline.end());
    int middleBorder = -1;
    double nearest = DBL_MAX;
    for (size_t i = 0; i < border.size(); ++i) {
        const double d = sagittal.Distance(P(border[i].firstVertex));
        // Flagged edges belong to the added closing path, which is not stitched.
        if (!border[i].flag && d <= nearest) {
            nearest = d;
            middleBorder = static_cast<int>(i);
        }
    }
    if (middleBorder < 0) {
        Utils::WriteLog("Middle edge not found");
        return;
    }
    int middleOutline = -1;
    float nearestOutline = FLT_MAX;
    const Math::Point& middle = P(border[static_cast<size_t>(middleBorder)].firstVertex);
    for (size_t i = 0; i < grid.size(); ++i) {
        const float d = P(grid[i].firstVertex).Distance(middle);
        if (d <= nearestOutline) {
            nearestOutline = d;
            middleOutline = static_cast<int>(i);
        }
    }
    if (middleOutline < 0) {
        Utils::WriteLog("Middle surface edge not found");
        return;
    }
    // Border vertices that PrepareSurfacePoints noted for a grid point, keyed by its vertex index.
    // Points that never became valid have no vertex and are skipped.
    std::map<int, std::vector<int32_t>> attachments;
    for (const auto& row : m_Grid) {
        for (const SurfacePoint& point : row) {
            if (point.valid && !point.attached.empty())
                attachments[point.vertexIndex] = point.attached;
        }
    }
    // The walks share the connections, so the second can orient its ears by faces of the first.
    // One direction steps both loops, which therefore have to run in the same sense.
    StitchWalk(connections, border, middleBorder, grid, middleOutline, attachments, -1);
    StitchWalk(connections, border, middleBorder, grid, middleOutline, attachments, 1);
    Utils::WriteLog("Connect shapes finished");
}

bool GeometryJobFillHoles::StitchWalk(Connections& connections, const std::vector<Math::MeshEdge>& border,
                                      int middleBorder, const std::vector<Math::MeshEdge>& outline, int middleOutline,
                                      const std::map<int, std::vector<int32_t>>& attachments, int direction)
{
    const int borderCount = static_cast<int>(border.size());
    const int outlineCount = static_cast<int>(outline.size());
    // A remainder of a negative number is negative, hence the added count: wrap(-1, 8) gives (-1 +
    // 8) % 8 = 7.
    const auto wrap = [](int i, int count) { return ((i % count) + count) % count; };
    int b = middleBorder;
    int g = middleOutline;
    int steps = 0;
    // Outline vertices and border vertices of the current polygon, each in walking order.
    std::vector<int> outlinePart;
    std::vector<int> pending;
    // Each turn takes one step along the outline and cuts off a polygon when the vertex reached
    // has a partner ahead on the border. b stays on the matched vertex, so the same pair closes
    // one polygon and opens the next, without a gap.
    while (!border[static_cast<size_t>(b)].flag) {
        outlinePart.push_back(outline[static_cast<size_t>(g)].firstVertex);
        g = wrap(g + direction, outlineCount);
        if (++steps == outlineCount) {
            Utils::WriteLog("GeometryJobFillHoles::ConnectShapes never ending loop error...");
            return false;
        }
        pending.clear();
        const int grid = outline[static_cast<size_t>(g)].firstVertex;
        const auto found = attachments.find(grid);
        if (found == attachments.end() || found->second.empty())
            continue;
        const std::vector<int32_t>& partners = found->second;
        const auto partner = [&partners](int vertex) {
            return std::find(partners.begin(), partners.end(), vertex) != partners.end();
        };
        const int b0 = b;
        bool matched = false;
        // Gathers the border from b0 up to and including the partner. The count ends the search
        // after one turn if no edge is flagged.
        for (int tries = 0; tries < borderCount && !border[static_cast<size_t>(b)].flag; ++tries) {
            const int vertex = border[static_cast<size_t>(b)].firstVertex;
            pending.push_back(vertex);
            if (!partner(vertex)) {
                b = wrap(b + direction, borderCount);
                continue;
            }
            outlinePart.push_back(grid);
            // The polygon runs along the border in its edge direction and back along the outline,
            // so that it never crosses itself and its faces take the scan's winding.
            std::vector<int> polygon;
            // With direction 1, pending 10, 11, 12 and outlinePart 50, 51 give 10, 11, 12, 51, 50.
            // With direction -1, pending 12, 11, 10 and the same outlinePart give 10, 11, 12, 50,
            // 51.
            if (direction < 0) {
                polygon.assign(pending.rbegin(), pending.rend());
                polygon.insert(polygon.end(), outlinePart.begin(), outlinePart.end());
            } else {
                polygon = pending;
                polygon.insert(polygon.end(), outlinePart.rbegin(), outlinePart.rend());
            }
            FillPolygon(connections, polygon);
            outlinePart.clear();
            matched = true;
            break;
        }
        // Reaching the flagged edge may mean that the partner lies behind b0. Up to a quarter of
        // the border is searched backwards: on a hit b returns to b0 and this outline vertex joins
        // the next polygon, otherwise b stays on the flagged edge and the walk ends.
        if (!matched && border[static_cast<size_t>(b)].flag) {
            for (int k = 1; k <= borderCount / 4; ++k) {
                if (partner(border[static_cast<size_t>(wrap(b0 - direction * k, borderCount))].firstVertex)) {
                    b = b0;
                    break;
                }
            }
        }
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobFillHoles::FillPolygon(Connections& connections, std::vector<int>& polygon)
{
    if (polygon.size() < 3) {
        polygon.clear();
        return;
    }
    // Ears are clipped under tests that loosen. A full round without an ear drops the angle test,
    // the next one the orientation test, and a third gives up. A dropped test stays off for this
    // polygon; the tests for area and enclosed vertices always hold.
    bool strict = true;
    bool relaxedOrientation = false;
    size_t misses = 0;
    size_t current = 0;
    // The absolute cosine nears 1 at 0 and at 180 degrees alike, so one limit catches needles and
    // flat corners: 0.9986295 is about 3 degrees from either.
    const auto cosineAt = [this](int corner, int a, int b) {
        return std::fabs(Math::Normalized(P(a) - P(corner)).Dot(Math::Normalized(P(b) - P(corner))));
    };
    for (;;) {
        const size_t size = polygon.size();
        const int e = polygon[current % size];
        const int h = polygon[(current + 1) % size];
        const int k = polygon[(current + 2) % size];
        Math::Plane t;
        t.SetFromPoints(P(e), P(h), P(k));
        const Math::Vector nt(t.normal);
        // An ear of three points on one line would be a face without area: never taken.
        bool accept = nt.Length() > 0.5f;
        if (accept && !relaxedOrientation) {
            // The ear has to face the same way as the faces already on its edges, judged by their
            // mean normal. Without such a face it must wait until a neighbour is filled or the
            // test is dropped.
            Math::Vector sum;
            int faces = 0;
            for (const auto& [x, y] : {std::pair<int, int>(e, h), std::pair<int, int>(h, k), std::pair<int, int>(k, e)}) {
                for (int f : GetFacesOnEdge(connections, x, y)) {
                    sum = sum + Math::Vector(m_Faces[static_cast<size_t>(f)].normal);
                    ++faces;
                }
            }
            if (faces == 0) {
                Utils::WriteLog("No faces connected found");
                accept = false;
            } else {
                accept = nt.Dot(Math::Normalized(sum)) > 0.01f;
            }
        }
        if (accept && strict)
            accept = cosineAt(h, k, e) <= 0.9986295f && cosineAt(k, e, h) <= 0.9986295f && cosineAt(e, h, k) <= 0.9986295f;
        if (accept) {
            // Three planes stand on the ear's edges along its normal. A polygon vertex in front of
            // all three would be covered by the new face.
            Math::Plane s1, s2, s3;
            s1.SetFromPoints(P(e), P(h), P(h) - nt);
            s2.SetFromPoints(P(h), P(k), P(k) - nt);
            s3.SetFromPoints(P(k), P(e), P(e) - nt);
            for (size_t i = 0; i < size && accept; ++i) {
                const int other = polygon[i];
                if (other == e || other == h || other == k)
                    continue;
                if (s1.IsInFront(P(other), DBL_EPSILON) && s2.IsInFront(P(other), DBL_EPSILON) &&
                    s3.IsInFront(P(other), DBL_EPSILON))
                    accept = false;
            }
        }
        if (accept) {
            // The reversed corners make the face pass a border edge against the border's
            // direction. It is registered at once so that the next ear finds it on the new edge
            // between k and e.
            const int face = AppendFace(k, h, e, WorkFace::FrontSide, false);
            AddFaceConnections(connections, face);
            if (size == 3) {
                polygon.clear();
                return;
            }
            // With size 5 and current 4, h is at index 0, and removing it moves e from 4 to 3.
            polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>((current + 1) % size));
            // E keeps its place unless it stood after the removed vertex.
            if ((current + 1) % size < current % size)
                current = current % size - 1;
            else
                current %= size;
            misses = 0;
            continue;
        }
        current = (current + 1) % size;
        if (++misses == size) {
            misses = 0;
            if (strict) {
                strict = false;
            } else if (!relaxedOrientation) {
                relaxedOrientation = true;
            } else {
                Utils::WriteLog("Error. Can not fully fill shape. Left %d ", static_cast<int>(size));
                polygon.clear();
                return;
            }
        }
    }
}

} // namespace Tovo::Geometry
