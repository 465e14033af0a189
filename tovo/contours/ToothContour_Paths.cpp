// Shortest contour paths over a jaw mesh: Dijkstra's search where an edge costs its length times
// the concavity weight of the vertex it leads to, so that paths follow the grooves.
#include "tovo/contours/GeometryObjectHelperData.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

namespace Tovo::Contours {

namespace {

using PathRecord = GeometryObjectHelperData::PathRecord;
// A vertex whose distance is not below this bound is never chosen.
constexpr float ChoiceBound = 99999.0f;

// The corner of the face under the point nearest to it (a later corner only when strictly nearer);
// -1 without a face.
int NearestCorner(const Geometry::GeometryObject& object, const Math::GeometryObjectPoint& point)
{
    // The point's index is a face number, so this also turns away unplaced points, which carry -1.
    if (point.index < 0 || point.index >= object.GetFaceCount())
        return -1;
    const Geometry::Face& face = object.GetFaces()[point.index];
    int best = -1;
    double bestDistance = 0.0;
    for (int corner : face.corners) {
        // Squared lengths order the corners just as lengths would, without the square root.
        const double distance = Math::VectorD(object.GetVertices()[corner].position - point.point).SquaredLength();
        if (best < 0 || distance < bestDistance) {
            best = corner;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

// Works on the path records as it finds them, so allowed flags, visited marks and distances must
// be set up beforehand. Output is appended to only on success. The start is marked visited and
// never queued, so equal start and end give false.
bool ToothContour::SearchPath(std::vector<Math::GeometryObjectPoint>& output, GeometryObjectHelperData& data, int start,
                              int end)
{
    Geometry::GeometryObject* object = data.GetObject();
    PathRecord* records = data.GetPathRecords();
    const int vertexCount = object ? object->GetVertexCount() : 0;
    if (!records || !object || !object->ShowConcavity() || start < 0 || start >= vertexCount || end < 0 ||
        end >= vertexCount || static_cast<int>(data.GetNeighbours().size()) != vertexCount)
        return false;
    const double* weights = object->GetConcavity();
    const Geometry::Vertex* vertices = object->GetVertices();
    const std::vector<Geometry::VertexConnections>& neighbours = data.GetNeighbours();
    // The cost depends on direction: an edge of length 0.5 between vertices weighted 2 and 4 costs
    // 1.0 toward the first and 2.0 toward the second.
    auto edgeCost = [&](int from, int to) {
        return static_cast<double>((vertices[to].position - vertices[from].position).Length()) * weights[to];
    };

    // Candidates ordered by distance, then by vertex index, as a scan of the vertices in
    // ascending order for the smallest distance would choose them; stale entries are skipped.
    using Candidate = std::pair<float, int>;
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<Candidate>> queue;
    records[start].visited = 1;
    records[start].distance = 0.0f;
    const Geometry::VertexConnections& startList = neighbours[static_cast<size_t>(start)];
    for (int i = 0; i < startList.GetCount(); ++i) {
        const int v = startList[i];
        if (!records[v].allowed)
            continue;
        // The start's neighbours get their distance without a comparison, overwriting whatever the
        // record held.
        records[v].predecessor = start;
        records[v].distance = static_cast<float>(edgeCost(start, v));
    }
    for (int i = 0; i < startList.GetCount(); ++i) {
        const int v = startList[i];
        if (records[v].allowed && !records[v].visited)
            queue.emplace(records[v].distance, v);
    }
    bool reached = false;
    while (!queue.empty()) {
        const Candidate best = queue.top();
        queue.pop();
        const int chosen = best.second;
        PathRecord& record = records[chosen];
        // Lowering a distance queues a second entry and leaves the old one behind. A vertex queued
        // at 3.0 and then at 2.5 is chosen at 2.5; the 3.0 entry is dropped here when it surfaces.
        if (record.visited || best.first != record.distance)
            continue;
        // The queue yields the smallest distance first, so once one reaches the bound the
        // remaining entries cannot do better and the search gives up.
        if (!(record.distance < ChoiceBound))
            break;
        record.visited = 1;
        // Nothing later can shorten the path to a chosen vertex: the search ends at the end vertex.
        if (chosen == end) {
            reached = true;
            break;
        }
        const Geometry::VertexConnections& list = neighbours[static_cast<size_t>(chosen)];
        for (int i = 0; i < list.GetCount(); ++i) {
            const int v = list[i];
            if (!records[v].allowed)
                continue;
            const double cost = static_cast<double>(record.distance) + edgeCost(chosen, v);
            // A vertex is claimed only when its stored distance exceeds the new cost, so vertices
            // not yet reached must hold a large distance before the search starts.
            if (records[v].distance > cost) {
                records[v].predecessor = chosen;
                records[v].distance = static_cast<float>(cost);
                if (!records[v].visited)
                    queue.emplace(records[v].distance, v);
            }
        }
    }
    if (!reached)
        return false;

    std::vector<int> path;
    // Walks the predecessors back from the end. A negative predecessor, or more steps than there
    // are vertices, means the chain does not lead to the start, and the search fails with output
    // still untouched.
    for (int v = end; v != start; v = records[v].predecessor) {
        if (v < 0 || static_cast<int>(path.size()) > vertexCount)
            return false;
        path.push_back(v);
    }
    const std::vector<int>& vertexFaces = data.GetVertexFaces();
    // The path was collected backwards and without the start: for 4, 7, 9, 12 it holds 12, 9, 7,
    // and output receives 7, 9, 12. Each point also gets a face number from the vertex's entry in
    // vertexFaces.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        output.emplace_back(vertices[*it].position, object->GetObjectId(), vertexFaces[static_cast<size_t>(*it)]);
    return true;
}

// Resets nothing: the search stays on the vertices already marked allowed, and it uses up the
// visited marks and distances, so the records need preparing again before another search.
bool ToothContour::FindPathInRegion(std::vector<Math::GeometryObjectPoint>& output, GeometryObjectHelperData* data,
                                    int start, int end)
{
    return data && SearchPath(output, *data, start, end);
}

bool ToothContour::FindPathOnAllModel(std::vector<Math::GeometryObjectPoint>& output, GeometryObjectHelperData* data,
                                      int start, int end)
{
    Utils::WriteLog("ToothContour::FindPathOnAllModel starts");
    if (!data || !data->GetObject() || !data->ClearShortestPathVertexDat({}))
        return false;
    // Taken after the reset, so that the flags are written to the records the search will read.
    // Setting every flag discards the region marked before.
    PathRecord* records = data->GetPathRecords();
    for (int v = 0; v < data->GetObject()->GetVertexCount(); ++v)
        records[v].allowed = 1;
    return SearchPath(output, *data, start, end);
}

bool ToothContour::FindPathBetweenPoints(std::vector<Math::GeometryObjectPoint>& output, GeometryObjectHelperData* data,
                                         const Math::GeometryObjectPoint& from, const Math::GeometryObjectPoint& to)
{
    if (!data || !data->GetObject())
        return false;
    const int start = NearestCorner(*data->GetObject(), from);
    const int end = NearestCorner(*data->GetObject(), to);
    if (start < 0 || end < 0)
        return false;
    // The region is tried first, and the whole mesh only if that fails. A failed search adds
    // nothing to output, so the second attempt cannot leave a mixture of two paths. After the
    // fallback the region's allowed flags are gone, and a later search in the region needs them
    // set anew.
    return FindPathInRegion(output, data, start, end) || FindPathOnAllModel(output, data, start, end);
}

// Keeps the order of the remaining points. A single survivor makes no line, so face numbers 12,
// -1, -1 end in an empty list.
void ToothContour::DropUnplacedPoints(std::vector<Math::GeometryObjectPoint>& points)
{
    points.erase(std::remove_if(points.begin(), points.end(),
                                [](const Math::GeometryObjectPoint& point) { return point.index == -1; }),
                 points.end());
    if (points.size() < 2)
        points.clear();
}

} // namespace Tovo::Contours
