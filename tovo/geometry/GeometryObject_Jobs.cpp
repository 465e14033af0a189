// The object's own jobs: splitting off a connected part and building the export blob.
#include "tovo/geometry/GeometryObject.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/utils/MemoryPool.h"
#include "tovo/utils/NamedColors.h"
#include "tovo/utils/Progress.h"

#include <memory>

namespace Tovo::Geometry {

namespace {

// Block size of the adjacency arena used by the separation job.
constexpr int AdjacencyBlockSize = 10000000;

} // namespace

// The pointer is stored as it is, so the progress object must outlive the jobs that use it. Null
// is allowed and makes RunJob work directly in the caller.
void GeometryObject::SetProgress(Utils::Progress* progress, const std::wstring& text)
{
    m_Progress = progress;
    SetJobText(text);
}

// The return value doesn't tell whether the work itself succeeded; that is in the result member of
// each job.
bool GeometryObject::RunJob()
{
    if (m_Progress)
        return m_Progress->RunJob(this);
    DoThreadJob();
    return true;
}

// DoThreadJob takes no arguments, so the inputs travel through members. Both vectors are held by
// address and must stay alive until the job has ended.
bool GeometryObject::RunSeparateJob(int startFace, std::vector<GeometryObject*>& parts,
                                    std::vector<GeometryGroup*>& groups)
{
    m_StartFace = startFace;
    m_Parts = &parts;
    m_Groups = &groups;
    // Cleared beforehand so that a job that never gets to run reads as failed.
    m_SeparateResult = false;
    m_JobKind = SeparateJob;
    RunJob();
    return m_SeparateResult;
}

bool GeometryObject::RunGetStlDataJob(unsigned char** data, uint32_t* size)
{
    SetStlOutputs(data, size);
    m_StlDataResult = false;
    m_JobKind = StlDataJob;
    RunJob();
    return m_StlDataResult;
}

void GeometryObject::DoThreadJob()
{
    if (m_JobKind == StlDataJob)
        m_StlDataResult = GetStlData();
    else if (m_JobKind == SeparateJob)
        m_SeparateResult = SeparateConnectedPart();
}

// Lists the faces round each vertex in two passes: count, allocate exactly that much, then fill.
// The lists must come in with one entry per vertex, a count of zero and their pool set.
bool GeometryObject::BuildVertexFaces(std::vector<VertexConnections>& lists) const
{
    for (int f = 0; f < m_FaceCount; ++f) {
        for (int corner : m_Faces[f].corners)
            lists[static_cast<size_t>(corner)].SetCount(lists[static_cast<size_t>(corner)].GetCount() + 1);
    }
    bool allocated = true;
    for (VertexConnections& list : lists) {
        if (!list.MemoryAlloc())
            allocated = false;
        // The count now becomes the write position. A vertex used by faces 3 and 8 is counted to
        // 2, reset to 0, and is back at 2 once both are stored.
        list.SetCount(0);
    }
    if (!allocated)
        return false;
    for (int f = 0; f < m_FaceCount; ++f) {
        for (int corner : m_Faces[f].corners) {
            VertexConnections& list = lists[static_cast<size_t>(corner)];
            list.GetItems()[list.GetCount()] = f;
            list.SetCount(list.GetCount() + 1);
        }
    }
    return true;
}

// Splits the mesh into the piece connected to the start face and everything else. Faces are
// connected if they share a vertex index, so pieces that merely touch at equal positions count as
// separate. It returns false, with no parts added, if the mesh is a single piece or a part can't
// be built.
bool GeometryObject::SeparateConnectedPart()
{
    Utils::ProgressScope scope(m_Progress, 5);
    int value = 0;
    auto setValue = [this, &value](int next) {
        value = next;
        if (m_Progress)
            m_Progress->SetValue(value);
    };
    if (m_Progress)
        m_Progress->SetRange(0, 5);
    setValue(0);

    const int start = m_StartFace;
    if (start < 0 || start >= m_FaceCount || !m_Parts)
        return false;

    Utils::MemoryPool pool(AdjacencyBlockSize);
    std::vector<VertexConnections> faceLists(static_cast<size_t>(m_VertexCount));
    for (VertexConnections& list : faceLists)
        list.SetPool(&pool);
    if (!BuildVertexFaces(faceLists))
        return false;
    setValue(1);

    // Depth-first walk over faces sharing a vertex. Each face remembers its parent and how far
    // through its corners' face lists it has looked, so a return continues where it left off
    // (faces only ever gain parents, so nothing skipped could have become eligible again).
    std::vector<int> parent(static_cast<size_t>(m_FaceCount), -1);
    std::vector<int> cursorCorner(static_cast<size_t>(m_FaceCount), 0);
    std::vector<int> cursorOffset(static_cast<size_t>(m_FaceCount), 0);
    // One bit per face, rounded up to whole words (33 faces need two), in the layout that
    // CreateObjectFromFaceMask reads.
    std::vector<uint32_t> reached((static_cast<size_t>(m_FaceCount) + 31) / 32, 0);
    int reachedCount = 0;
    auto reach = [&reached, &reachedCount](int face) {
        reached[static_cast<size_t>(face) / 32] |= 1u << (face % 32);
        ++reachedCount;
    };
    // The start face is its own parent, which marks it as visited; a parent of -1 means not yet
    // reached.
    parent[static_cast<size_t>(start)] = start;
    reach(start);
    int current = start;
    for (;;) {
        int found = -1;
        // These are references, so the progress made is still there when the walk comes back to
        // this face.
        int& corner = cursorCorner[static_cast<size_t>(current)];
        int& offset = cursorOffset[static_cast<size_t>(current)];
        while (found < 0 && corner < 3) {
            const VertexConnections& list = faceLists[static_cast<size_t>(m_Faces[current].corners[corner])];
            while (offset < list.GetCount() && parent[static_cast<size_t>(list[offset])] >= 0)
                ++offset;
            if (offset < list.GetCount()) {
                found = list[offset];
            } else {
                ++corner;
                offset = 0;
            }
        }
        if (found >= 0) {
            parent[static_cast<size_t>(found)] = current;
            reach(found);
            current = found;
        } else if (current == start) {
            break;
        } else {
            // Stepping back through parents replaces recursion, so a long chain of faces can't
            // exhaust the call stack. For faces linked 0-1-2 the walk goes 0, 1, 2, 1, 0 and
            // stops.
            current = parent[static_cast<size_t>(current)];
        }
    }
    setValue(2);

    bool separated = false;
    if (reachedCount < m_FaceCount) {
        // The second part holds all unreached faces and may itself consist of several loose
        // pieces. If either build fails, the unique_ptrs free what exists and m_Parts stays
        // untouched.
        std::unique_ptr<GeometryObject> first(CreateObjectFromFaceMask(reached, true));
        std::unique_ptr<GeometryObject> second(first ? CreateObjectFromFaceMask(reached, false) : nullptr);
        if (first && second) {
            m_Parts->push_back(first.release());
            setValue(3);
            // The rest is set aside: hidden, in a copy of the object's group chain, in a colour
            // and under a name of its own, while the picked part stays where the object was.
            GeometryObjectParameters& rest = second->m_Parameters;
            rest.visible = false;
            if (rest.groupId != -1 && GetOwner() && m_Groups) {
                const std::vector<GeometryGroup*> copies = GetOwner()->CopyGroupChain(rest.groupId);
                if (!copies.empty()) {
                    rest.groupId = copies.front()->GetGroupParameters().groupId;
                    // The copied groups go back through the caller's list; the part itself stores
                    // just the id of the first copy.
                    m_Groups->insert(m_Groups->end(), copies.begin(), copies.end());
                }
            }
            std::wstring colorName;
            // NextNamedColor also fills in colorName, so this call must come before the name is
            // assigned.
            rest.color.SetRGB(static_cast<uint32_t>(Utils::NextNamedColor(colorName)));
            rest.name = colorName;
            m_Parts->push_back(second.release());
            setValue(4);
            separated = true;
        }
    }
    pool.FreeAll();
    // Advances one step from the last stage: 4 becomes 5, the end of the range, after a split, and
    // 2 becomes 3 when nothing was split off.
    setValue(value + 1);
    return separated;
}

} // namespace Tovo::Geometry
