// The boolean job's last stages: inside/outside classification of every face from seeds at the
// cut, selection by the operation and the result mesh.
#include "tovo/geometry/GeometryJobBoolean.h"

#include "tovo/geometry/FaceCrossingGrid.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectParameters.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace Tovo::Geometry {

namespace {

constexpr int32_t InArea = 12;
// Float steps by which the result's volume may leave the operands' bounds per unit of their area.
constexpr double ResultRoundingSteps = 4.0;

// What the edge checks of a result find.
enum class ResultShape { Closed, OpenOrDoubledEdge, PinchedCorner };

// A far edge of a face seen from one of its corners (b to c for corner a of face a, b, c).
struct FarEdge
{
    int from;
    int to;
    bool operator<(const FarEdge& other) const { return from != other.from ? from < other.from : to < other.to; }
};

// Round one vertex, every neighbour is the first end of as many far edges as it is the second end
// of, once each: each of the vertex's edges is used by exactly two faces.
bool EdgesArePaired(const std::vector<FarEdge>& edges, std::vector<int>& neighbours)
{
    neighbours.clear();
    for (const FarEdge& edge : edges) {
        neighbours.push_back(edge.from);
        neighbours.push_back(edge.to);
    }
    std::sort(neighbours.begin(), neighbours.end());
    for (size_t i = 0; i < neighbours.size(); i += 2) {
        if (neighbours[i] != neighbours[i + 1] || (i + 2 < neighbours.size() && neighbours[i + 2] == neighbours[i]))
            return false;
    }
    return true;
}

// Whether the far edges round a vertex (sorted) make a single cycle: its faces form one fan. Two
// parts that share only a corner make two.
bool FanIsSingle(const std::vector<FarEdge>& edges)
{
    if (edges.empty())
        return true;
    const auto first = edges.begin();
    const auto last = edges.end();
    const std::ptrdiff_t count = last - first;
    std::ptrdiff_t steps = 0;
    int at = first->to;
    while (at != first->from && steps <= count) {
        const auto next = std::lower_bound(first, last, FarEdge{at, std::numeric_limits<int>::min()});
        if (next == last || next->from != at)
            return false;
        at = next->to;
        ++steps;
    }
    return steps + 1 == count;
}

// Checks every vertex of the mesh: an open or doubled edge anywhere is reported before a corner
// where two fans meet.
ResultShape BooleanResultShape(const GeometryObject& mesh)
{
    const Face* faces = mesh.GetFaces();
    // Per vertex, its face corners (face * 3 + corner): those of v are corners[starts[v]] up to
    // corners[starts[v + 1]].
    std::vector<int> starts(static_cast<size_t>(mesh.GetVertexCount()) + 1, 0);
    for (int f = 0; f < mesh.GetFaceCount(); ++f) {
        for (int corner : faces[f].corners)
            ++starts[static_cast<size_t>(corner) + 1];
    }
    for (size_t v = 1; v < starts.size(); ++v)
        starts[v] += starts[v - 1];
    std::vector<int> corners(static_cast<size_t>(starts.back()));
    for (int f = 0; f < mesh.GetFaceCount(); ++f) {
        for (int k = 0; k < 3; ++k)
            corners[static_cast<size_t>(starts[static_cast<size_t>(faces[f].corners[k])]++)] = 3 * f + k;
    }
    // Each start moved to the next vertex's: move them back.
    for (size_t v = starts.size() - 1; v > 0; --v)
        starts[v] = starts[v - 1];
    starts[0] = 0;
    std::vector<FarEdge> edges;
    std::vector<int> neighbours;
    bool singleFans = true;
    for (size_t v = 0; v + 1 < starts.size(); ++v) {
        edges.clear();
        for (int i = starts[v]; i < starts[v + 1]; ++i) {
            const int32_t* c = faces[corners[static_cast<size_t>(i)] / 3].corners;
            const int k = corners[static_cast<size_t>(i)] % 3;
            edges.push_back({c[(k + 1) % 3], c[(k + 2) % 3]});
        }
        std::sort(edges.begin(), edges.end());
        if (!EdgesArePaired(edges, neighbours))
            return ResultShape::OpenOrDoubledEdge;
        singleFans = singleFans && FanIsSingle(edges);
    }
    return singleFans ? ResultShape::Closed : ResultShape::PinchedCorner;
}

// Signed volume and area of a closed mesh, added up face by face.
struct MeshMeasure
{
    double volume = 0.0;
    double area = 0.0;

    void Add(const Math::VectorD& a, const Math::VectorD& b, const Math::VectorD& c)
    {
        volume += a.Dot(b.Cross(c)) / 6.0;
        area += (b - a).Cross(c - a).Length() / 2.0;
    }
};

} // namespace

void GeometryJobBoolean::RetireSplitFaces()
{
    for (size_t f = 0; f < m_Faces.size(); ++f) {
        WorkFace& face = m_Faces[f];
        if (face.split)
            continue;
        face.sideCode = WorkFace::Unclassified;
        if (m_FaceAreas.count(static_cast<int>(f)) != 0)
            face.split = true;
    }
}

void GeometryJobBoolean::PrepareFaceBelongingFlag()
{
    m_IntersectionEdges.clear();
    for (const VertexConnections& list : m_Connections) {
        // Only a vertex with faces of both operands can have an edge that both use.
        bool operands[2] = {false, false};
        for (int i = 0; i + 2 < list.GetCount(); i += 3) {
            if (!IsRetired(list[i + 1]))
                operands[IsOperandB(list[i + 1]) ? 1 : 0] = true;
        }
        if (!operands[0] || !operands[1])
            continue;
        for (int i = 0; i + 2 < list.GetCount(); i += 3) {
            if (IsRetired(list[i + 1]))
                continue;
            for (int j = i + 3; j + 2 < list.GetCount(); j += 3) {
                if (list[j + 2] == list[i + 2] && !IsRetired(list[j + 1])
                    && IsOperandB(list[j + 1]) != IsOperandB(list[i + 1]))
                    m_IntersectionEdges.insert(list[i + 2]);
            }
        }
    }
    m_OnIntersection.assign(m_Edges.size(), false);
    for (int edge : m_IntersectionEdges)
        m_OnIntersection[static_cast<size_t>(edge)] = true;
    for (int edge : m_IntersectionEdges)
        SeedAtEdge(edge);
    FloodFill();
    ClassifyUnreachedParts();
}

void GeometryJobBoolean::SeedAtEdge(int edge)
{
    const Math::MeshEdge& e = m_Edges[static_cast<size_t>(edge)];
    const int a = e.firstVertex;
    const int b = e.secondVertex;
    std::map<int, std::vector<int>> groups;
    const VertexConnections& list = m_Connections[static_cast<size_t>(a)];
    for (int i = 0; i + 2 < list.GetCount(); i += 3) {
        if (list[i + 2] != edge || IsRetired(list[i + 1]))
            continue;
        for (int j = i + 3; j + 2 < list.GetCount(); j += 3) {
            if (list[j + 2] != edge || IsRetired(list[j + 1]) || IsOperandB(list[j + 1]) == IsOperandB(list[i + 1]))
                continue;
            for (int face : {list[i + 1], list[j + 1]}) {
                const auto parent = m_NewFaceParents.find(face);
                if (parent == m_NewFaceParents.end())
                    continue;
                std::vector<int>& group = groups[parent->second];
                if (std::find(group.begin(), group.end(), face) == group.end())
                    group.push_back(face);
            }
        }
    }
    if (groups.size() < 2) {
        Utils::WriteLog("GeometryJobBoolean::PrepareFaceBelongingFlag ERROR: one edge connected to more than two faces %d",
                        static_cast<int>(groups.size()));
        return;
    }
    std::vector<int> parentsA;
    std::vector<int> parentsB;
    for (const auto& [parent, faces] : groups)
        (IsOperandB(parent) ? parentsB : parentsA).push_back(parent);
    const auto parentPlane = [this](int parent, double& doubledArea) {
        const int* c = m_Faces[static_cast<size_t>(parent)].corners;
        doubledArea = (Position(c[0]) - Position(c[1])).Cross(Position(c[2]) - Position(c[1])).Length();
        Math::PlaneD plane;
        plane.SetFromPoints(Position(c[0]), Position(c[1]), Position(c[2]));
        return plane;
    };
    const auto valueAgainst = [this, a, b](int face, int otherParent, const Math::PlaneD& otherPlane) {
        const int* corners = m_Faces[static_cast<size_t>(face)].corners;
        const auto area = m_FaceAreas.find(otherParent);
        if (area != m_FaceAreas.end()) {
            for (const std::vector<int>& polygon : area->second.areas) {
                if (std::all_of(corners, corners + 3, [&polygon](int v) {
                        return std::find(polygon.begin(), polygon.end(), v) != polygon.end();
                    }))
                    return InArea;
            }
        }
        for (int k = 0; k < 3; ++k) {
            if (corners[k] == a || corners[k] == b)
                continue;
            const int side = otherPlane.Classify(Position(corners[k]), m_Epsilon);
            return side == 0 ? WorkFace::FrontSide : (side == 2 ? WorkFace::BackSide : WorkFace::Unclassified);
        }
        return WorkFace::Unclassified;
    };
    for (int parentA : parentsA) {
        for (int parentB : parentsB) {
            double areaA = 0.0;
            double areaB = 0.0;
            const Math::PlaneD planeA = parentPlane(parentA, areaA);
            const Math::PlaneD planeB = parentPlane(parentB, areaB);
            if (!(std::fabs(planeA.normal.Dot(planeB.normal)) < 0.999 && areaA > 0.01 && areaB > 0.01))
                continue;
            const std::vector<int>& groupA = groups[parentA];
            const std::vector<int>& groupB = groups[parentB];
            std::vector<int32_t> valuesA;
            std::vector<int32_t> valuesB;
            for (int face : groupA)
                valuesA.push_back(valueAgainst(face, parentB, planeB));
            for (int face : groupB)
                valuesB.push_back(valueAgainst(face, parentA, planeA));
            const auto consistent = [](const std::vector<int32_t>& values) {
                for (size_t i = 1; i < values.size(); ++i) {
                    if (values[i] == values[0])
                        return false;
                }
                return true;
            };
            if (!consistent(valuesA) || !consistent(valuesB)) {
                Utils::WriteLog("Values not ok");
                continue;
            }
            const auto assign = [this](const std::vector<int>& group, const std::vector<int32_t>& values) {
                for (size_t i = 0; i < group.size(); ++i) {
                    WorkFace& face = m_Faces[static_cast<size_t>(group[i])];
                    if (face.sideCode == WorkFace::Unclassified && m_SharedFaces.count(group[i]) == 0)
                        face.sideCode = values[i];
                }
            };
            assign(groupA, valuesA);
            assign(groupB, valuesB);
        }
    }
}

void GeometryJobBoolean::FloodFill()
{
    for (size_t seed = 0; seed < m_Faces.size(); ++seed) {
        const WorkFace& seedFace = m_Faces[seed];
        if (!seedFace.split && seedFace.sideCode != WorkFace::Unclassified && seedFace.sideCode != InArea)
            FloodFrom(static_cast<int>(seed));
    }
}

void GeometryJobBoolean::FloodFrom(int seed)
{
    const int none = -1;
    std::vector<int>& parents = m_FloodParents;
    parents.resize(m_Faces.size(), none);
    const int32_t state = m_Faces[static_cast<size_t>(seed)].sideCode;
    const bool operandB = IsOperandB(seed);
    int current = seed;
    while (current != none) {
        int found = -1;
        for (int edge : m_FaceEdges[static_cast<size_t>(current)]) {
            if (static_cast<size_t>(edge) < m_OnIntersection.size() && m_OnIntersection[static_cast<size_t>(edge)])
                continue;
            const VertexConnections& list = m_Connections[static_cast<size_t>(m_Edges[static_cast<size_t>(edge)].firstVertex)];
            for (int i = 0; i + 2 < list.GetCount() && found < 0; i += 3) {
                const int face = list[i + 1];
                if (list[i + 2] == edge && !IsRetired(face) && IsOperandB(face) == operandB
                    && m_Faces[static_cast<size_t>(face)].sideCode == WorkFace::Unclassified
                    && m_SharedFaces.count(face) == 0)
                    found = face;
            }
            if (found >= 0)
                break;
        }
        if (found >= 0) {
            m_Faces[static_cast<size_t>(found)].sideCode = state;
            parents[static_cast<size_t>(found)] = current;
            current = found;
        } else {
            const int parent = parents[static_cast<size_t>(current)];
            parents[static_cast<size_t>(current)] = none;
            current = parent;
        }
    }
}

void GeometryJobBoolean::ClassifyUnreachedParts()
{
    // A part that the cut never reached (a shell inside the other operand, or apart from it) lies
    // wholly on one side: one point of it decides for all its faces.
    m_Unreached.assign(m_Faces.size(), false);
    for (size_t f = 0; f < m_Faces.size(); ++f)
        m_Unreached[f] = !m_Faces[f].split && m_Faces[f].sideCode == WorkFace::Unclassified;
    const auto centreOf = [this](const WorkFace& face) {
        return (Position(face.corners[0]) + Position(face.corners[1]) + Position(face.corners[2])).Scale(1.0 / 3.0);
    };
    // Faces lying on the other operand's surface (touching faces) count as inside, each alone:
    // they are dropped from a union and close a difference.
    for (size_t f = 0; f < m_Faces.size(); ++f) {
        WorkFace& face = m_Faces[f];
        if (m_Unreached[f] && m_SharedFaces.count(static_cast<int>(f)) == 0 && IsOnOperandSurface(centreOf(face), !face.mark))
            face.sideCode = WorkFace::FrontSide;
    }
    for (size_t f = 0; f < m_Faces.size(); ++f) {
        WorkFace& face = m_Faces[f];
        if (face.split || face.sideCode != WorkFace::Unclassified || m_SharedFaces.count(static_cast<int>(f)) != 0)
            continue;
        face.sideCode = IsInsideOperand(centreOf(face), !face.mark) ? WorkFace::FrontSide : WorkFace::BackSide;
        FloodFrom(static_cast<int>(f));
    }
}

bool GeometryJobBoolean::IsOnOperandSurface(const Math::VectorD& point, bool operandB) const
{
    const double onSurface = std::max(m_Epsilon, 1e-6);
    Math::BoundingBox box = (operandB ? m_RecordB : m_RecordA).root;
    box.Expand(static_cast<float>(onSurface) + 1e-3f);
    if (!box.Contains(Math::Point::FromVectorD(point)))
        return false;
    for (const WorkFace& face : m_Faces) {
        if (face.split || face.mark != operandB)
            continue;
        const int* c = face.corners;
        Math::PlaneD plane;
        plane.SetFromPoints(Position(c[0]), Position(c[1]), Position(c[2]));
        if (plane.Distance(point) < onSurface && IsInsidePolygon(point, {c[2], c[1], c[0]}, plane))
            return true;
    }
    return false;
}

bool GeometryJobBoolean::IsInsideOperand(const Math::VectorD& point, bool operandB) const
{
    // Parity of the crossings of a ray in a direction that no axis-aligned or diagonal face holds.
    Math::VectorD direction(0.5283, 0.6109, 0.5897);
    direction.Normalize();
    const auto crosses = [&point, &direction](const Math::VectorD& p0, const Math::VectorD& p1, const Math::VectorD& p2) {
        const Math::VectorD e1 = p1 - p0;
        const Math::VectorD e2 = p2 - p0;
        const Math::VectorD h = direction.Cross(e2);
        const double determinant = e1.Dot(h);
        if (std::fabs(determinant) < 1e-18)
            return false;
        const double inverse = 1.0 / determinant;
        const Math::VectorD s = point - p0;
        const double u = s.Dot(h) * inverse;
        if (u < 0.0 || u > 1.0)
            return false;
        const Math::VectorD q = s.Cross(e1);
        const double v = direction.Dot(q) * inverse;
        if (v < 0.0 || u + v > 1.0)
            return false;
        return e2.Dot(q) * inverse > 0.0;
    };
    int crossings = 0;
    for (size_t f = 0; f < m_Faces.size(); ++f) {
        const WorkFace& face = m_Faces[f];
        if (!face.split && face.mark == operandB
            && crosses(Position(face.corners[0]), Position(face.corners[1]), Position(face.corners[2])))
            ++crossings;
    }
    const BooleanFarPart& far = m_Far[operandB ? 1 : 0];
    const Face* faces = (operandB ? m_OperandB : m_OperandA)->GetFaces();
    for (int f : far.faces) {
        const int32_t* c = faces[f].corners;
        if (crosses(far.positions[static_cast<size_t>(c[0])], far.positions[static_cast<size_t>(c[1])],
                    far.positions[static_cast<size_t>(c[2])]))
            ++crossings;
    }
    return crossings % 2 == 1;
}

void GeometryJobBoolean::SelectByOperation()
{
    if (m_Operation < Union || m_Operation > RestrictedDifference)
        return;
    for (size_t f = 0; f < m_Faces.size(); ++f) {
        WorkFace& face = m_Faces[f];
        if (face.split)
            continue;
        const int32_t state = face.sideCode;
        bool keep = false;
        bool flip = false;
        if (m_SharedFaces.count(static_cast<int>(f)) != 0) {
            // Boundary that both operands share, wound alike: part of the union only.
            keep = m_Operation == Union;
        } else if (!face.mark) {
            if (m_Operation == Union)
                keep = state != WorkFace::FrontSide;
            else if (m_Operation == Difference)
                keep = state != WorkFace::FrontSide && state != InArea;
            else
                keep = state == WorkFace::BackSide && !m_Unreached[f];
        } else if (m_Operation == Union) {
            keep = state != WorkFace::FrontSide && state != InArea;
        } else {
            // The restricted difference also leaves out the parts of B that the cut never reached.
            keep = flip = state == WorkFace::FrontSide && (m_Operation == Difference || !m_Unreached[f]);
        }
        if (!keep) {
            face.split = true;
            continue;
        }
        if (flip)
            std::swap(face.corners[0], face.corners[2]);
        face.sideCode = WorkFace::FrontSide;
    }
}

void GeometryJobBoolean::AppendFarFaces()
{
    // Beyond the reach, faces are outside the other operand: the union keeps those of both
    // operands, the difference those of A.
    m_FirstFarFace = static_cast<int>(m_Faces.size());
    for (int operand = 0; operand < 2; ++operand) {
        BooleanFarPart& far = m_Far[static_cast<size_t>(operand)];
        const bool keep = m_Operation == Union || (m_Operation == Difference && operand == 0);
        if (!keep || far.faces.empty())
            continue;
        const Face* faces = (operand == 0 ? m_OperandA : m_OperandB)->GetFaces();
        for (int f : far.faces) {
            WorkFace face;
            static_cast<Face&>(face) = faces[f];
            for (int& corner : face.corners) {
                int& vertex = far.working[static_cast<size_t>(corner)];
                if (vertex < 0) {
                    vertex = static_cast<int>(m_Vertices.size());
                    m_Vertices.emplace_back(far.positions[static_cast<size_t>(corner)]);
                }
                corner = vertex;
            }
            face.mark = operand == 1;
            face.sideCode = WorkFace::FrontSide;
            m_Faces.push_back(face);
        }
    }
}

bool GeometryJobBoolean::HasVolumeTheOperandsAllow() const
{
    // Of closed operands in the scene's winding the union encloses at least the larger one and at
    // most both, a difference at most A. The tolerance joins surfaces that lie apart by less than
    // it, and where they only come near each other (faces within the tolerance that do not meet)
    // the joined result bends away from both operands: its volume leaves those bounds by far more
    // than the rounding of its points to floats, which moves them by a float step at most.
    MeshMeasure operands[2];
    for (int operand = 0; operand < 2; ++operand) {
        const GeometryObject& object = *(operand == 0 ? m_OperandA : m_OperandB);
        const std::vector<Math::VectorD>& positions = m_Far[static_cast<size_t>(operand)].positions;
        const Face* faces = object.GetFaces();
        for (int f = 0; f < object.GetFaceCount(); ++f) {
            const int32_t* c = faces[f].corners;
            if (std::any_of(c, c + 3, [&object](int32_t v) { return v < 0 || v >= object.GetVertexCount(); }))
                return true;
            operands[operand].Add(positions[static_cast<size_t>(c[0])], positions[static_cast<size_t>(c[1])],
                                  positions[static_cast<size_t>(c[2])]);
        }
    }
    MeshMeasure result;
    for (const WorkFace& face : m_Faces) {
        if (!face.split && face.sideCode == WorkFace::FrontSide)
            result.Add(Position(face.corners[0]), Position(face.corners[1]), Position(face.corners[2]));
    }
    const double volumeA = -operands[0].volume;
    const double volumeB = -operands[1].volume;
    const double volume = -result.volume;
    const double slack = ResultRoundingSteps * FloatSpacing * m_Largest * (operands[0].area + operands[1].area);
    const double low = m_Operation == Union ? std::max(volumeA, volumeB) : 0.0;
    const double high = m_Operation == Union ? volumeA + volumeB : volumeA;
    if (volume >= low - slack && volume <= high + slack)
        return true;
    // The bounds hold only where the operands' volumes are those they enclose: the walk over
    // every corner of both operands is left for this rare case.
    return !HasSceneOrientation(operands[0].volume) || !HasSceneOrientation(operands[1].volume)
        || BooleanResultShape(*m_OperandA) != ResultShape::Closed
        || BooleanResultShape(*m_OperandB) != ResultShape::Closed;
}

bool GeometryJobBoolean::BuildResult()
{
    GeometryObjectParameters parameters;
    parameters.objectMatrix = m_pGeometry->GetParameters().sceneMatrix;
    parameters.objectMatrix.Invert();
    parameters.color = Math::Color(1.0f, 0.0f, 0.0f, 1.0f);
    std::unique_ptr<GeometryObject> result(GeometryObject::CreateObjectFromBooleanFaces(
        m_Faces, m_Vertices, WorkFace::FrontSide, parameters, {}, m_pGeometry));
    if (!result) {
        Utils::WriteLog("GeometryJobBoolean: the operation leaves no faces");
        return false;
    }
    const ResultShape shape = BooleanResultShape(*result);
    if (shape == ResultShape::OpenOrDoubledEdge) {
        Utils::WriteLog("Boolean object mesh error");
        return false;
    }
    if (shape == ResultShape::PinchedCorner) {
        Utils::WriteLog("GeometryJobBoolean: the result touches itself at a corner");
        return false;
    }
    if (!HasVolumeTheOperandsAllow()) {
        Utils::WriteLog("GeometryJobBoolean: the result's volume lies outside the operands' bounds (faces within the "
                        "tolerance of each other that do not meet)");
        return false;
    }
    // Faces that the cut left whole cannot cross faces of their own operand that it left whole
    // (each operand is taken as it comes); every other pair is looked at.
    std::vector<int8_t> parts;
    parts.reserve(static_cast<size_t>(result->GetFaceCount()));
    for (size_t f = 0; f < m_Faces.size(); ++f) {
        const WorkFace& face = m_Faces[f];
        if (face.split || face.sideCode != WorkFace::FrontSide)
            continue;
        const int index = static_cast<int>(f);
        if (index < m_FirstNewFace || index >= m_FirstFarFace)
            parts.push_back(face.mark ? 1 : 0);
        else
            parts.push_back(-1);
    }
    if (FaceCrossingGrid::CrossesItself(*result, parts)) {
        Utils::WriteLog("GeometryJobBoolean: the result touches or crosses itself (operands meeting along an edge or at a corner)");
        return false;
    }
    result->SetObjectId(m_pGeometry->GetNextFreeObjectId());
    Utils::WriteLog("Triangles in object: %d", result->GetFaceCount());
    m_Result = result.release();
    return true;
}

} // namespace Tovo::Geometry
