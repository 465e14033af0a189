/*
 * Splits a mesh into parts connected through shared vertices and copies the faces of the large
 * enough parts into a new mesh. A setter stores the source and the limits; DoThreadJob then runs
 * LabelParts, turns the part sizes into one keep flag per face and hands the flags to BuildResult,
 * and TakeResultObject passes the outcome to the caller. A setter has to be called before the run,
 * because without a scene or a source the run ends with a null result. The source is only read,
 * but it must stay alive until the run has ended.
 */
#include "tovo/geometry/GeometryJobRemoveSmallObjects.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/MemoryPool.h"
#include "tovo/utils/Progress.h"

#include <memory>
#include <new>

namespace Tovo::Geometry {

GeometryJobRemoveSmallObjects::GeometryJobRemoveSmallObjects(Geometry* geometry)
    : GeometryJob(geometry)
{
}

void GeometryJobRemoveSmallObjects::SetObjectForRemoval(GeometryObject* source, unsigned minimumPartSize)
{
    m_Source = source;
    m_MinimumPartSize = static_cast<float>(minimumPartSize);
    m_Optimize = false;
}

void GeometryJobRemoveSmallObjects::SetObjectForOptimization(GeometryObject* source, unsigned minimumPartSize,
                                                             double minimumAngle, double minimumEdge)
{
    // Has to come first, since it clears m_Optimize, which is set again below.
    SetObjectForRemoval(source, minimumPartSize);
    m_MinimumAngle = static_cast<float>(minimumAngle);
    m_MinimumEdge = static_cast<float>(minimumEdge);
    m_Optimize = true;
}

GeometryObject* GeometryJobRemoveSmallObjects::TakeResultObject()
{
    GeometryObject* result = m_Result;
    // Giving the pointer up here means a second call returns null, so the object cannot get two
    // owners.
    m_Result = nullptr;
    return result;
}

void GeometryJobRemoveSmallObjects::AdvanceProgress()
{
    ++m_ProgressStep;
    if (m_pProgress)
        m_pProgress->SetValue(m_ProgressStep);
}

bool GeometryJobRemoveSmallObjects::LabelParts(const GeometryObject& source, std::vector<int32_t>& partOfFace,
                                               std::vector<unsigned>& partSizes)
{
    const int faceCount = source.GetFaceCount();
    partSizes.clear();
    // Declared before the lists that draw on it, so it is destroyed after them. Each list gets the
    // pool before BuildVertexFaces fills it.
    Utils::MemoryPool pool(10000000);
    std::vector<VertexConnections> faceLists;
    try {
        partOfFace.assign(static_cast<size_t>(faceCount), -1);
        faceLists.resize(static_cast<size_t>(source.GetVertexCount()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (VertexConnections& list : faceLists)
        list.SetPool(&pool);
    if (!source.BuildVertexFaces(faceLists))
        return false;

    // Depth-first walk without recursion: the parent array is the stack. A face reached from
    // the current one takes its place; a face with nothing left to reach hands back to its
    // parent. Each face keeps how far its corners' lists were scanned, so a return resumes
    // there (faces only gain parents, so nothing skipped can have become reachable again).
    std::vector<int32_t> parent;
    std::vector<uint8_t> cursorCorner;
    std::vector<int32_t> cursorIndex;
    try {
        parent.assign(static_cast<size_t>(faceCount), -1);
        cursorCorner.assign(static_cast<size_t>(faceCount), 0);
        cursorIndex.assign(static_cast<size_t>(faceCount), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const Face* faces = source.GetFaces();
    int32_t part = 0;
    for (int root = 0; root < faceCount; ++root) {
        if (parent[static_cast<size_t>(root)] != -1)
            continue;
        // The root is its own parent: this marks it as visited, as -1 means not yet reached, and
        // lets the walk back end there.
        parent[static_cast<size_t>(root)] = root;
        partOfFace[static_cast<size_t>(root)] = part;
        unsigned size = 1;
        int current = root;
        while (true) {
            int next = -1;
            const size_t at = static_cast<size_t>(current);
            // Looks for one unvisited neighbour through the three corners in turn. The lists also
            // name the current face itself, which is passed over because its parent is already
            // set.
            while (next < 0 && cursorCorner[at] < 3) {
                const VertexConnections& list = faceLists[static_cast<size_t>(faces[current].corners[cursorCorner[at]])];
                if (cursorIndex[at] >= list.GetCount()) {
                    ++cursorCorner[at];
                    cursorIndex[at] = 0;
                    continue;
                }
                const int candidate = list[cursorIndex[at]++];
                if (parent[static_cast<size_t>(candidate)] == -1)
                    next = candidate;
            }
            // For faces 0, 1 and 2 where 0 touches 1 and 1 touches 2, the walk goes 0, 1, 2, then
            // back through 1 to 0 and stops with size 3.
            if (next >= 0) {
                parent[static_cast<size_t>(next)] = current;
                partOfFace[static_cast<size_t>(next)] = part;
                ++size;
                current = next;
            } else if (current != root) {
                current = parent[static_cast<size_t>(current)];
            } else {
                break;
            }
        }
        // Pushed once per part in numbering order, so partSizes[p] is the size of part p.
        partSizes.push_back(size);
        ++part;
    }
    return true;
}

GeometryObject* GeometryJobRemoveSmallObjects::BuildResult(const std::vector<bool>& keep, unsigned keptCount) const
{
    std::unique_ptr<GeometryObject> result(new (std::nothrow) GeometryObject(m_pGeometry, false));
    if (!result || !result->CreateFaces(keptCount))
        return nullptr;
    const Face* faces = m_Source->GetFaces();
    Face* kept = result->GetFaces();
    // Holds -1 for a vertex no kept face uses; the first pass marks used ones with 0 and the
    // second replaces the marks by consecutive numbers. If faces use vertices 1, 3 and 4 of five,
    // the result is -1, 0, -1, 1, 2.
    std::vector<int> newIndex(static_cast<size_t>(m_Source->GetVertexCount()), -1);
    unsigned written = 0;
    for (int f = 0; f < m_Source->GetFaceCount(); ++f) {
        if (!keep[static_cast<size_t>(f)])
            continue;
        kept[written++] = faces[f];
        for (int corner : faces[f].corners)
            newIndex[static_cast<size_t>(corner)] = 0;
    }
    unsigned vertexCount = 0;
    for (int& index : newIndex) {
        if (index == 0)
            index = static_cast<int>(vertexCount++);
    }
    if (!result->CreateVertices(vertexCount))
        return nullptr;
    const Vertex* vertices = m_Source->GetVertices();
    Vertex* keptVertices = result->GetVertices();
    for (size_t v = 0; v < newIndex.size(); ++v) {
        if (newIndex[v] >= 0)
            keptVertices[newIndex[v]] = vertices[v];
    }
    // The copied faces still carry source vertex numbers up to here. Normals and bounding box must
    // wait until the corners point into the new vertex array.
    for (unsigned f = 0; f < keptCount; ++f) {
        for (int& corner : kept[f].corners)
            corner = newIndex[static_cast<size_t>(corner)];
    }
    result->SetParameters(*m_Source->GetParameters());
    result->SetObjectId(m_Source->GetObjectId());
    result->SetSourceId(m_Source->GetSourceId());
    result->CalculateNormals();
    result->UpdateBoundingBox();
    result->UpdateManipulatorAxes();
    return result.release();
}

void GeometryJobRemoveSmallObjects::DoThreadJob()
{
    m_Result = nullptr;
    if (!m_pGeometry || !m_Source)
        return;
    m_ProgressStep = 0;
    // Three steps are sent from here: before labelling, after it and after building. With
    // optimisation, 22 of the 25 remain for the thinning, which gets the progress object itself.
    m_ProgressStepCount = m_Optimize ? 25 : 3;
    if (m_pProgress) {
        m_pProgress->SetRange(0, m_ProgressStepCount);
        m_pProgress->SetValue(0);
    }
    Utils::ProgressScope scope(m_pProgress, m_ProgressStepCount);

    std::vector<int32_t> partOfFace;
    std::vector<unsigned> partSizes;
    AdvanceProgress();
    if (!LabelParts(*m_Source, partOfFace, partSizes)) {
        Utils::WriteLog("GeometryJobRemoveSmallObjects::DoThreadJob memory error (1)");
        SetResult(false);
        return;
    }
    AdvanceProgress();

    std::vector<bool> keep(partOfFace.size(), false);
    unsigned keptCount = 0;
    for (size_t f = 0; f < partOfFace.size(); ++f) {
        // A part of exactly the minimum size stays: with a minimum of 20000, 20000 faces are kept
        // and 19999 are dropped.
        if (m_MinimumPartSize <= static_cast<float>(partSizes[static_cast<size_t>(partOfFace[f])])) {
            keep[f] = true;
            ++keptCount;
        }
    }
    m_Result = BuildResult(keep, keptCount);
    AdvanceProgress();
    if (m_Optimize && m_Result)
        m_Result->OptimizeTriangles(m_MinimumEdge, m_MinimumAngle, m_pProgress);
}

} // namespace Tovo::Geometry
