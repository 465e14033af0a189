#pragma once
// The (other vertex, face) pairs of a working mesh's edges per vertex, over one memory pool.

#include "tovo/contours/WorkMeshConnections.h"
#include "tovo/geometry/VertexConnections.h"
#include "tovo/geometry/WorkFace.h"
#include "tovo/utils/MemoryPool.h"

#include <algorithm>
#include <new>
#include <vector>

namespace Tovo::Contours {

/// Edge table of a working mesh, its lists released together with the table. Built both ways
/// unless asked otherwise (WorkMeshConnections::BuildVertexEdges).
class WorkMeshEdgeTable
{
public:
    WorkMeshEdgeTable() : m_Pool(WorkMeshConnections::PoolBlockSize) {}

    /// Builds the table over the faces; false (an empty table) when a list cannot grow.
    bool Build(std::vector<Geometry::WorkFace>& faces, size_t vertexCount, bool bothWays = true)
    {
        m_Lists.clear();
        try {
            m_Lists.resize(vertexCount);
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (Geometry::VertexConnections& list : m_Lists)
            list.SetPool(&m_Pool);
        if (!WorkMeshConnections::BuildVertexEdges(faces, m_Lists, bothWays)) {
            m_Lists.clear();
            return false;
        }
        return true;
    }

    /// The pairs of vertex v, flattened (vertex, face, vertex, face, ...); empty outside the table.
    const Geometry::VertexConnections& operator[](int v) const
    {
        static const Geometry::VertexConnections none;
        return v >= 0 && static_cast<size_t>(v) < m_Lists.size() ? m_Lists[static_cast<size_t>(v)] : none;
    }

    /// The faces of vertex v's pairs, appended to out (repeats kept).
    void AppendFaces(int v, std::vector<int>& out) const
    {
        const Geometry::VertexConnections& list = (*this)[v];
        for (int i = 1; i < list.GetCount(); i += 2)
            out.push_back(list[i]);
    }

    /// The faces of vertex v's pairs, sorted, each once.
    std::vector<int> FacesAround(int v) const
    {
        std::vector<int> faces;
        AppendFaces(v, faces);
        SortUnique(faces);
        return faces;
    }

    /// Sorts the list and drops repeats.
    static void SortUnique(std::vector<int>& values)
    {
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
    }

private:
    Utils::MemoryPool m_Pool;
    std::vector<Geometry::VertexConnections> m_Lists;
};

} // namespace Tovo::Contours
