// What the loop fill leaves open is closed here: ears whose faces cross nothing (a loop that
// lies flat clipped as a plane polygon), a fan round a centre, the opening of a loop that only
// grown faces block, and as a last resort the ear-clipping fill that relaxes its rules.

#include "tovo/geometry/GeometryJobFillHoles.h"

#include "tovo/geometry/FaceCrossingGrid.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace Tovo::Geometry {

namespace {

// Ear scores of the leftover fill: not yet looked at, and no ear.
constexpr double LeftoverEarUnknown = -1.0;
constexpr double LeftoverEarNone = -2.0;
// A loop lies flat when no corner is farther from its mean plane than this part of its extent.
constexpr float FillHolesFlatLoop = 0.05f;

} // namespace

// ----------------------------------------------------------------------------------------------
bool GeometryJobFillHoles::FillLeftoverLoop(Connections& connections, std::vector<int>& polygon,
                                            FaceCrossingGrid& crossings)
{
    // Per corner, the length of the edge its ear would add (the ear of corner i is the face over
    // corners i − 1, i, i + 1); an ear stays valid while its corners do, but a face added since
    // may cross it, so the chosen one is tested again.
    std::vector<double> scores(polygon.size(), LeftoverEarUnknown);
    const Math::Vector flat = FlatLoopNormal(polygon);
    // Whether every ear was looked at since the last face was added.
    bool allFresh = false;
    while (polygon.size() >= 3) {
        const size_t size = polygon.size();
        size_t best = size;
        for (size_t i = 0; i < size; ++i) {
            if (scores[i] == LeftoverEarUnknown) {
                scores[i] = IsLeftoverEar(connections, polygon, i, crossings, flat)
                    ? P(polygon[(i + size - 1) % size]).Distance(P(polygon[(i + 1) % size]))
                    : LeftoverEarNone;
            }
            if (scores[i] >= 0.0 && (best == size || scores[i] < scores[best]))
                best = i;
        }
        if (best == size) {
            // Faces added since an ear was refused may have made it fit; then a fan.
            if (!allFresh) {
                std::fill(scores.begin(), scores.end(), LeftoverEarUnknown);
                allFresh = true;
                continue;
            }
            if (!FillPolygonByFan(connections, polygon, crossings))
                return false;
            polygon.clear();
            return true;
        }
        const int e = polygon[(best + size - 1) % size];
        const int h = polygon[best];
        const int k = polygon[(best + 1) % size];
        if (crossings.Crosses({k, h, e}, {P(k), P(h), P(e)})) {
            scores[best] = LeftoverEarNone;
            continue;
        }
        const int face = AppendFace(k, h, e, WorkFace::FrontSide, false);
        AddFaceConnections(connections, face);
        crossings.Add(face);
        allFresh = false;
        if (size == 3) {
            polygon.clear();
            return true;
        }
        polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(best));
        scores.erase(scores.begin() + static_cast<std::ptrdiff_t>(best));
        // The corners beside the cut one have new ears.
        const size_t left = (best + size - 2) % (size - 1);
        const size_t right = best % (size - 1);
        scores[left] = LeftoverEarUnknown;
        scores[right] = LeftoverEarUnknown;
    }
    polygon.clear();
    return true;
}

bool GeometryJobFillHoles::CarveCrossedFaces(const Connections& connections, const std::vector<int>& polygon,
                                             const FaceCrossingGrid& crossings, int firstCarvable)
{
    // The ear that crosses the fewest faces, none of them the scan's.
    const size_t size = polygon.size();
    std::vector<int> cheapest;
    std::array<int, 3> ear = {-1, -1, -1};
    for (size_t i = 0; i < size && size >= 3; ++i) {
        const int e = polygon[(i + size - 1) % size];
        const int h = polygon[i];
        const int k = polygon[(i + 1) % size];
        // A loop that runs through one vertex twice has ears that are no faces.
        if (e == h || h == k || k == e)
            continue;
        std::vector<int> crossed = crossings.CrossedFaces({k, h, e}, {P(k), P(h), P(e)});
        if (crossed.empty() || (!cheapest.empty() && crossed.size() >= cheapest.size()) ||
            std::any_of(crossed.begin(), crossed.end(), [firstCarvable](int face) { return face < firstCarvable; }))
            continue;
        cheapest = std::move(crossed);
        ear = {k, h, e};
    }
    if (cheapest.empty())
        return false;
    // The crossed faces and every grown face round the ear's and their corners go: where two
    // sheets of the fill pass each other, the loops on both sides open into one.
    std::vector<int> corners(ear.begin(), ear.end());
    for (int face : cheapest)
        corners.insert(corners.end(), m_Faces[static_cast<size_t>(face)].corners, m_Faces[static_cast<size_t>(face)].corners + 3);
    int removed = 0;
    const auto remove = [&](int index) {
        WorkFace& face = m_Faces[static_cast<size_t>(index)];
        if (index >= firstCarvable && !face.split) {
            face.split = true;
            ++removed;
        }
    };
    // Faces made since the connections were built this round are in no list: the crossed ones
    // go by themselves, and corners made with them have no list to look round.
    for (int face : cheapest)
        remove(face);
    for (int corner : corners) {
        if (static_cast<size_t>(corner) >= connections.size())
            continue;
        const VertexConnections& list = connections[static_cast<size_t>(corner)];
        for (int i = 0; i + 1 < list.GetCount(); i += 2)
            remove(list[i + 1]);
    }
    Utils::WriteLog("FillLeftoverLoop: %d faces removed to open a loop of %d corners", removed, static_cast<int>(size));
    return true;
}

Math::Vector GeometryJobFillHoles::FlatLoopNormal(const std::vector<int>& polygon) const
{
    // Newell's sum, the centre and the extent of the loop.
    const size_t size = polygon.size();
    Math::Vector normal;
    Math::Vector sum;
    Math::Point low = P(polygon.front());
    Math::Point high = low;
    for (size_t i = 0; i < size; ++i) {
        const Math::Point& a = P(polygon[i]);
        const Math::Point& b = P(polygon[(i + 1) % size]);
        normal = normal + Math::Vector((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
        sum = sum + Math::Vector(a);
        low = Math::Point(std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z));
        high = Math::Point(std::max(high.x, a.x), std::max(high.y, a.y), std::max(high.z, a.z));
    }
    if (size < 4 || !(normal.Length() > 0.0f))
        return Math::Vector();
    normal = Math::Normalized(normal);
    const Math::Point centre(sum * (1.0f / static_cast<float>(size)));
    float deviation = 0.0f;
    for (int vertex : polygon)
        deviation = std::max(deviation, std::fabs((P(vertex) - centre).Dot(normal)));
    return deviation <= FillHolesFlatLoop * low.Distance(high) ? normal : Math::Vector();
}

bool GeometryJobFillHoles::IsLeftoverEar(const Connections& connections, const std::vector<int>& polygon,
                                         size_t corner, const FaceCrossingGrid& crossings,
                                         const Math::Vector& flat) const
{
    const size_t size = polygon.size();
    // An ear's new edge that the mesh has already would be shared by three faces.
    if (size > 3) {
        for (int f : GetFacesOnEdge(connections, polygon[(corner + size - 1) % size], polygon[(corner + 1) % size])) {
            if (!m_Faces[static_cast<size_t>(f)].split)
                return false;
        }
    }
    if (flat.Length() > 0.5f)
        return IsFlatLoopEar(polygon, corner, crossings, flat);
    const int e = polygon[(corner + size - 1) % size];
    const int h = polygon[corner];
    const int k = polygon[(corner + 1) % size];
    Math::Plane t;
    t.SetFromPoints(P(e), P(h), P(k));
    const Math::Vector nt(t.normal);
    // Three points on one line make no face.
    if (!(nt.Length() > 0.5f))
        return false;
    // The ear turns as the faces on its edges do (a corner where the loop turns back makes none).
    Math::Vector sum;
    for (const auto& [x, y] : {std::pair<int, int>(e, h), std::pair<int, int>(h, k), std::pair<int, int>(k, e)}) {
        for (int f : GetFacesOnEdge(connections, x, y)) {
            if (!m_Faces[static_cast<size_t>(f)].split)
                sum = sum + Math::Vector(m_Faces[static_cast<size_t>(f)].normal);
        }
    }
    if (!(nt.Dot(Math::Normalized(sum)) > 0.01f))
        return false;
    // No other corner of the loop stands over the ear.
    Math::Plane s1, s2, s3;
    s1.SetFromPoints(P(e), P(h), P(h) - nt);
    s2.SetFromPoints(P(h), P(k), P(k) - nt);
    s3.SetFromPoints(P(k), P(e), P(e) - nt);
    for (int other : polygon) {
        if (other == e || other == h || other == k)
            continue;
        if (s1.IsInFront(P(other), DBL_EPSILON) && s2.IsInFront(P(other), DBL_EPSILON) &&
            s3.IsInFront(P(other), DBL_EPSILON))
            return false;
    }
    return !crossings.Crosses({k, h, e}, {P(k), P(h), P(e)});
}

bool GeometryJobFillHoles::IsFlatLoopEar(const std::vector<int>& polygon, size_t corner,
                                         const FaceCrossingGrid& crossings, const Math::Vector& flat) const
{
    const size_t size = polygon.size();
    const int e = polygon[(corner + size - 1) % size];
    const int h = polygon[corner];
    const int k = polygon[(corner + 1) % size];
    const Math::Point& pe = P(e);
    const Math::Point& ph = P(h);
    const Math::Point& pk = P(k);
    // Seen along the loop's normal: a convex corner, and no other corner of the loop on or
    // inside the ear.
    const auto turn = [&flat](const Math::Point& p, const Math::Point& q, const Math::Point& x) {
        return (q - p).Cross(x - p).Dot(flat);
    };
    const float area = turn(pe, ph, pk);
    if (!(area > 1e-6f * pe.Distance(pk) * pe.Distance(pk)))
        return false;
    for (int other : polygon) {
        if (other == e || other == h || other == k)
            continue;
        const Math::Point& x = P(other);
        if (turn(pe, ph, x) >= 0.0f && turn(ph, pk, x) >= 0.0f && turn(pk, pe, x) >= 0.0f)
            return false;
    }
    return !crossings.Crosses({k, h, e}, {pk, ph, pe});
}

bool GeometryJobFillHoles::FillPolygonByFan(Connections& connections, const std::vector<int>& polygon,
                                            FaceCrossingGrid& crossings)
{
    // The centre and the normal of the polygon (Newell's sum), and its mean edge length.
    const size_t size = polygon.size();
    Math::Vector sum;
    Math::Vector normal;
    double perimeter = 0.0;
    for (size_t i = 0; i < size; ++i) {
        const Math::Point& a = P(polygon[i]);
        const Math::Point& b = P(polygon[(i + 1) % size]);
        sum = sum + Math::Vector(a);
        normal = normal + Math::Vector((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
        perimeter += a.Distance(b);
    }
    const Math::Point centre(sum * (1.0f / static_cast<float>(size)));
    normal = Math::Normalized(normal);
    const float step = static_cast<float>(perimeter / static_cast<double>(size));
    for (float offset : {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -2.0f}) {
        const int c = AppendVertex(centre + normal * (offset * step));
        std::vector<int> added;
        for (size_t i = 0; i < size; ++i) {
            const int a = polygon[i];
            const int b = polygon[(i + 1) % size];
            Math::Plane plane;
            plane.SetFromPoints(P(c), P(b), P(a));
            if (!(Math::Vector(plane.normal).Length() > 0.5f) || crossings.Crosses({c, b, a}, {P(c), P(b), P(a)}))
                break;
            added.push_back(AppendFace(c, b, a, WorkFace::FrontSide, false));
            crossings.Add(added.back());
        }
        if (added.size() == size) {
            for (int face : added)
                AddFaceConnections(connections, face);
            return true;
        }
        // The centre stays as a vertex no face uses.
        for (int face : added)
            m_Faces[static_cast<size_t>(face)].split = true;
    }
    return false;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobFillHoles::FillPolygon(Connections& connections, std::vector<int>& polygon)
{
    if (polygon.size() < 3) {
        polygon.clear();
        return;
    }
    bool strict = true;
    bool relaxedOrientation = false;
    size_t misses = 0;
    size_t current = 0;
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
            const int face = AppendFace(k, h, e, WorkFace::FrontSide, false);
            AddFaceConnections(connections, face);
            if (size == 3) {
                polygon.clear();
                return;
            }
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
