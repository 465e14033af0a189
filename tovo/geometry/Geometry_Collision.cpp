#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/CollisionTree.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/TrianglePlanes.h"
#include "tovo/utils/Platform.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Tovo::Geometry {

namespace {

using Node = CollisionTree::Node;

// A face placed by its object's matrix: its world corners and their box, widened by far more
// than the rounding of the face-against-face test, so that two faces whose boxes are apart
// can never be found to cross.
struct PlacedFace {
    Math::Point corners[3];
    float min[3];
    float max[3];
};

// A box bound moved outwards by 1e-4 plus 1e-6 of its size: the crossing test works in double
// on these float corners, so its rounding stays many orders of magnitude smaller.
float Widened(float value, float direction)
{
    return value + direction * (1e-4f + 1e-6f * std::fabs(value));
}

// The face's world box, widened.
void Bound(PlacedFace& placed)
{
    for (int axis = 0; axis < 3; ++axis) {
        const auto [low, high] = std::minmax({AxisCoordinate(placed.corners[0], axis), AxisCoordinate(placed.corners[1], axis),
                                              AxisCoordinate(placed.corners[2], axis)});
        placed.min[axis] = Widened(low, -1.0f);
        placed.max[axis] = Widened(high, 1.0f);
    }
}

bool BoxesOverlap(const PlacedFace& a, const PlacedFace& b)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (a.min[axis] > b.max[axis] || b.min[axis] > a.max[axis])
            return false;
    }
    return true;
}

// The largest absolute row sum of a matrix's linear part: no coordinate of a mapped vector
// exceeds the vector's largest coordinate by more than this factor.
double LinearNorm(const Math::Matrix& matrix)
{
    double norm = 0.0;
    for (int row = 0; row < 3; ++row)
        norm = std::max(norm, std::fabs(matrix.m[row]) + std::fabs(matrix.m[4 + row]) + std::fabs(matrix.m[8 + row]));
    return norm;
}

double TranslationNorm(const Math::Matrix& matrix)
{
    return std::max({std::fabs(matrix.m[12]), std::fabs(matrix.m[13]), std::fabs(matrix.m[14])});
}

// A margin in single precision; beyond the float range (far or non-number coordinates) every
// box is within it.
float Margin(double value)
{
    return value < static_cast<double>(std::numeric_limits<float>::max()) ? static_cast<float>(value)
                                                                          : std::numeric_limits<float>::infinity();
}

bool IsAffine(const Math::Matrix& matrix)
{
    return matrix.m[3] == 0.0 && matrix.m[7] == 0.0 && matrix.m[11] == 0.0 && matrix.m[15] == 1.0;
}

// True when the matrix leaves every point where it is: two meshes of one scan share their frame,
// and the walk then takes the other mesh's boxes as they are.
bool IsIdentityMap(const Math::Matrix& matrix)
{
    for (int k = 0; k < 16; ++k) {
        if (matrix.m[k] != (k % 5 == 0 ? 1.0 : 0.0))
            return false;
    }
    return true;
}

// An affine map from one frame into another, in single precision for the walk.
class FrameMap
{
public:
    explicit FrameMap(const Math::Matrix& matrix)
    {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                m_Linear[row][column] = static_cast<float>(matrix.m[4 * column + row]);
                m_Absolute[row][column] = std::fabs(m_Linear[row][column]);
                if (row != column && m_Linear[row][column] != 0.0f)
                    m_KeepsAxes = false;
            }
            m_Offset[row] = static_cast<float>(matrix.m[12 + row]);
        }
    }

    // The box of node placed by the map, as an axis-aligned box around it.
    void PlaceBox(const Node& node, float centre[3], float half[3]) const
    {
        if (m_KeepsAxes) {
            for (int row = 0; row < 3; ++row) {
                centre[row] = m_Linear[row][row] * node.centre[row] + m_Offset[row];
                half[row] = m_Absolute[row][row] * node.half[row];
            }
            return;
        }
        for (int row = 0; row < 3; ++row) {
            centre[row] = m_Linear[row][0] * node.centre[0] + m_Linear[row][1] * node.centre[1]
                + m_Linear[row][2] * node.centre[2] + m_Offset[row];
            half[row] = m_Absolute[row][0] * node.half[0] + m_Absolute[row][1] * node.half[1]
                + m_Absolute[row][2] * node.half[2];
        }
    }

    // A point placed by the map.
    void PlacePoint(const Math::Point& p, float placed[3]) const
    {
        for (int row = 0; row < 3; ++row)
            placed[row] = m_Linear[row][0] * p.x + m_Linear[row][1] * p.y + m_Linear[row][2] * p.z + m_Offset[row];
    }

    // True when the map only scales and moves along the axes (the placed box is then as tight
    // as the box it was placed from).
    bool KeepsAxes() const { return m_KeepsAxes; }

    // The separating-axis test of node placed by the map (its placed centre given) against the
    // box of centre and half widened by margin on every side, on the nine axes across a frame
    // axis and a placed edge direction; the two boxes' own axes are left to the box tests.
    // False when one of these axes separates them.
    bool CrossAxesOverlap(const Node& node, const float placedCentre[3], const float centre[3], const float half[3],
                          float margin) const
    {
        const float between[3] = {placedCentre[0] - centre[0], placedCentre[1] - centre[1],
                                  placedCentre[2] - centre[2]};
        for (int edge = 0; edge < 3; ++edge) {
            const float direction[3] = {m_Linear[0][edge], m_Linear[1][edge], m_Linear[2][edge]};
            for (int frameAxis = 0; frameAxis < 3; ++frameAxis) {
                // frame axis × direction
                float axis[3] = {0.0f, 0.0f, 0.0f};
                const int next = (frameAxis + 1) % 3;
                const int last = (frameAxis + 2) % 3;
                axis[next] = -direction[last];
                axis[last] = direction[next];
                const float distance = std::fabs(axis[next] * between[next] + axis[last] * between[last]);
                float reach = (half[next] + margin) * std::fabs(axis[next]) + (half[last] + margin) * std::fabs(axis[last]);
                for (int other = 0; other < 3; ++other) {
                    if (other != edge) {
                        reach += node.half[other]
                            * std::fabs(axis[next] * m_Linear[next][other] + axis[last] * m_Linear[last][other]);
                    }
                }
                if (distance > reach)
                    return false;
            }
        }
        return true;
    }

private:
    float m_Linear[3][3];
    float m_Absolute[3][3];
    float m_Offset[3];
    bool m_KeepsAxes = true;
};

float LargestHalf(const float half[3])
{
    return std::max({half[0], half[1], half[2]});
}

// World positions of one side's vertices placed so far in a walk: a vertex is placed once
// though six faces use it, and only the vertices of the faces the walk reaches are placed. A
// position is current when its stamp is the walk's. The memory stays on its thread for the
// next test (the occlusion searches test thousands of times).
class PlacedVertices
{
public:
    // Starts a walk over count vertices.
    void Start(size_t count)
    {
        if (++m_Walk == 0) {
            std::fill(m_Stamps.begin(), m_Stamps.end(), 0);
            m_Walk = 1;
        }
        if (m_Stamps.size() < count) {
            m_Stamps.resize(count, 0);
            m_Positions.resize(count);
        }
    }

    const Math::Point& Get(const Vertex* vertices, int32_t v, const Math::Matrix& matrix)
    {
        if (m_Stamps[v] != m_Walk) {
            m_Positions[v] = vertices[v].position.Transform(matrix);
            m_Stamps[v] = m_Walk;
        }
        return m_Positions[v];
    }

private:
    std::vector<Math::Point> m_Positions;
    std::vector<uint32_t> m_Stamps;
    uint32_t m_Walk = 0;
};

// One side of a walk: an object's tree, vertices and world matrix, the map of its frame into
// the frame of the walk (none when the walk runs in its frame) and its placed vertices.
struct Side {
    const CollisionTree& tree;
    const Vertex* vertices;
    size_t vertexCount;
    const Math::Matrix& world;
    std::optional<FrameMap> toFrame;
    PlacedVertices& placed;

    PlacedFace Place(const CollisionTree::FaceCorners& face) const
    {
        PlacedFace result;
        for (int k = 0; k < 3; ++k)
            result.corners[k] = placed.Get(vertices, face.corners[k], world);
        Bound(result);
        return result;
    }
};

// The box of a node in the frame of the walk.
struct PlacedNode {
    float centre[3];
    float half[3];
};

PlacedNode PlaceNode(const Side& side, const Node& node)
{
    PlacedNode placed;
    if (side.toFrame) {
        side.toFrame->PlaceBox(node, placed.centre, placed.half);
        return placed;
    }
    // Member by member: the walk places boxes by the million, and a copy of the arrays became
    // a library call.
    return {{node.centre[0], node.centre[1], node.centre[2]}, {node.half[0], node.half[1], node.half[2]}};
}

// The face of a leaf with one face, in the frame of the walk, with the rounding slack of each
// corner: the slack grows with the corner's own coordinates, so a face reaching far out keeps
// the small slack of its near corners.
struct FrameTriangle {
    float corners[3][3];
    float slack[3];
};

// The separating-axis test of a triangle against a box widened by margin on every side, on the
// box's axes and the nine axes across a box axis and a triangle edge: false when one of them
// separates the two. Any direction is a valid axis, so the rounding of the edges only turns the
// axes a little; the margin covers the rounding of the projections.
bool SeparatingAxesMeet(const FrameTriangle& triangle, const PlacedNode& box, float margin)
{
    float v[3][3];
    float half[3];
    for (int axis = 0; axis < 3; ++axis) {
        half[axis] = box.half[axis] + margin;
        for (int k = 0; k < 3; ++k)
            v[k][axis] = triangle.corners[k][axis] - box.centre[axis];
        const auto [low, high] = std::minmax({v[0][axis], v[1][axis], v[2][axis]});
        if (low > half[axis] || high < -half[axis])
            return false;
    }
    for (int edge = 0; edge < 3; ++edge) {
        const int to = (edge + 1) % 3;
        const float direction[3] = {v[to][0] - v[edge][0], v[to][1] - v[edge][1], v[to][2] - v[edge][2]};
        for (int boxAxis = 0; boxAxis < 3; ++boxAxis) {
            // box axis × edge direction
            const int next = (boxAxis + 1) % 3;
            const int last = (boxAxis + 2) % 3;
            const float axisNext = -direction[last];
            const float axisLast = direction[next];
            float projections[3];
            for (int k = 0; k < 3; ++k)
                projections[k] = axisNext * v[k][next] + axisLast * v[k][last];
            const auto [low, high] = std::minmax({projections[0], projections[1], projections[2]});
            const float reach = half[next] * std::fabs(axisNext) + half[last] * std::fabs(axisLast);
            if (low > reach || high < -reach)
                return false;
        }
    }
    return true;
}

// A triangle whose corner far is much farther out than its other two corners, near, against the
// box: the far corner's large slack tilts the triangle only a little where it passes the box, by
// the far slack times the share of the far corner there, which is at most the box's distance
// from the near corners over the far corner's height above their edge. The triangle clipped to
// the box widened by that reach must keep a point.
bool FarTriangleMeetsBox(const FrameTriangle& triangle, int far, const PlacedNode& box, double nearSlack)
{
    using Corner = std::array<double, 3>;
    const auto corner = [&](int k) {
        return Corner{triangle.corners[k][0], triangle.corners[k][1], triangle.corners[k][2]};
    };
    const Corner f = corner(far);
    const Corner a = corner((far + 1) % 3);
    const Corner b = corner((far + 2) % 3);
    const auto minus = [](const Corner& l, const Corner& r) { return Corner{l[0] - r[0], l[1] - r[1], l[2] - r[2]}; };
    const auto length = [](const Corner& d) { return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]); };
    const Corner edge = minus(b, a);
    const Corner up = minus(f, a);
    const Corner across = {edge[1] * up[2] - edge[2] * up[1], edge[2] * up[0] - edge[0] * up[2],
                           edge[0] * up[1] - edge[1] * up[0]};
    const double edgeLength = length(edge);
    const double height = edgeLength > 0.0 ? length(across) / edgeLength : length(up);
    const double farSlack = triangle.slack[far];
    if (!std::isfinite(height) || !(farSlack < 0.5 * height))
        return true;
    const Corner centre = {box.centre[0], box.centre[1], box.centre[2]};
    const double boxReach = std::max(length(minus(centre, a)), length(minus(centre, b)))
        + length(Corner{box.half[0], box.half[1], box.half[2]});
    // widening = nearSlack + farSlack * (boxReach + widening) / height
    const double widening = (nearSlack + farSlack * boxReach / height) / (1.0 - farSlack / height);
    if (!std::isfinite(widening))
        return true;

    // Clipped plane by plane (at most nine corners after six planes); what is left is the part
    // of the triangle inside the widened box.
    constexpr int MostCorners = 9;
    Corner polygon[MostCorners] = {a, b, f};
    int count = 3;
    for (int axis = 0; axis < 3 && count > 0; ++axis) {
        for (const double side : {1.0, -1.0}) {
            const double bound = side * (centre[axis] + side * (box.half[axis] + widening));
            Corner clipped[MostCorners];
            int kept = 0;
            for (int k = 0; k < count; ++k) {
                const Corner& from = polygon[k];
                const Corner& to = polygon[(k + 1) % count];
                const double inFrom = bound - side * from[axis];
                const double inTo = bound - side * to[axis];
                if (inFrom >= 0.0 && kept < MostCorners)
                    clipped[kept++] = from;
                if ((inFrom < 0.0) != (inTo < 0.0) && kept < MostCorners) {
                    const double t = inFrom / (inFrom - inTo);
                    clipped[kept++] = {from[0] + t * (to[0] - from[0]), from[1] + t * (to[1] - from[1]),
                                       from[2] + t * (to[2] - from[2])};
                }
            }
            std::copy(clipped, clipped + kept, polygon);
            count = kept;
            if (count == 0)
                return false;
        }
    }
    return true;
}

// Whether a triangle meets a box whose own rounding is boxMargin. A triangle with one corner far
// beyond the rest is clipped to the box, so that its far corner's rounding does not widen the
// test where the triangle passes near the box; any other takes the separating axes with the
// largest slack.
bool TriangleMeetsBox(const FrameTriangle& triangle, const PlacedNode& box, float boxMargin)
{
    constexpr float FarRatio = 16.0f;
    const int far = static_cast<int>(std::max_element(triangle.slack, triangle.slack + 3) - triangle.slack);
    const float nearSlack =
        std::max({triangle.slack[(far + 1) % 3], triangle.slack[(far + 2) % 3], boxMargin});
    if (triangle.slack[far] > FarRatio * nearSlack)
        return FarTriangleMeetsBox(triangle, far, box, static_cast<double>(nearSlack) + boxMargin);
    return SeparatingAxesMeet(triangle, box, std::max(triangle.slack[far], boxMargin));
}

bool PlacedBoxesOverlap(const PlacedNode& a, const PlacedNode& b, float margin)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(a.centre[axis] - b.centre[axis]) > a.half[axis] + b.half[axis] + margin)
            return false;
    }
    return true;
}

// One walk over two trees in one frame: a's when its world matrix can be inverted, else b's,
// else the world. The boxes of a side in another frame are placed by the matrix between the
// two frames; when the walk runs in a's frame and that matrix turns the axes, a's boxes are
// also placed into b's frame, so that two boxes must overlap seen from either side and on the
// axes across the edges of both. Two overlapping boxes are split where the box is larger; two
// boxes without children compare their faces in world space, a's faces taking the role of the
// plane as the face-against-face test defines it. The walk stops at the first crossing pair.
class CollisionWalk
{
public:
    // frameFromWorld maps world space into the walk's frame; back, when set, maps a's frame
    // into b's.
    CollisionWalk(const Side& a, const Side& b, const Math::Matrix& frameFromWorld, const std::optional<Math::Matrix>& back)
        : m_A(a)
        , m_B(b)
    {
        // The world boxes of crossing faces meet; the margins cover the world rounding of both
        // sides, scaled into the frame, and the rounding of the single-precision maps. Rounding
        // grows with the coordinates, so each pair of boxes gets the margin of its own larger
        // coordinate: a face reaching far out widens only the boxes that hold it.
        m_Sides[0] = {static_cast<float>(LinearNorm(a.world)), static_cast<float>(TranslationNorm(a.world))};
        m_Sides[1] = {static_cast<float>(LinearNorm(b.world)), static_cast<float>(TranslationNorm(b.world))};
        m_Margin = MarginRule(LinearNorm(frameFromWorld), TranslationNorm(frameFromWorld));
        if (back && b.toFrame && !b.toFrame->KeepsAxes() && !a.toFrame) {
            Math::Matrix fromWorldB = b.world;
            fromWorldB.Invert();
            m_Back.emplace(*back);
            m_BackMargin = MarginRule(LinearNorm(fromWorldB), TranslationNorm(fromWorldB));
        }
    }

    using Pair = std::pair<uint32_t, uint32_t>;

    // Walks the pairs on the stack, each one's overlapping children pushed after it, until a
    // pair of faces crosses (true), none is left, stop (when given) is set or budget (when
    // given) pairs were walked (false, the pairs not walked left on the stack).
    bool Drain(std::vector<Pair>& stack, const std::atomic<bool>* stop, size_t* budget = nullptr)
    {
        m_Stack = &stack;
        while (!stack.empty()) {
            if (stop && stop->load(std::memory_order_relaxed))
                return false;
            if (budget && (*budget)-- == 0)
                return false;
            const Pair pair = stack.back();
            stack.pop_back();
            if (Step(pair))
                return true;
        }
        return false;
    }

    bool RootsOverlap() const
    {
        const Node& rootA = m_A.tree.GetNode(0);
        const Node& rootB = m_B.tree.GetNode(0);
        return Overlap(rootA, PlaceNode(m_A, rootA), rootB, PlaceNode(m_B, rootB));
    }

private:
    // One pair of the walk: two nodes without children compare their faces (true when two
    // cross); otherwise the overlapping pairs of the larger node's children with the other go
    // onto the stack.
    bool Step(const Pair& pair)
    {
        const uint32_t a = pair.first;
        const uint32_t b = pair.second;
        const Node& nodeA = m_A.tree.GetNode(a);
        const Node& nodeB = m_B.tree.GetNode(b);
        const bool splitsA = nodeA.childCount != 0;
        const bool splitsB = nodeB.childCount != 0;
        if (!splitsA && !splitsB)
            return FacesCross(nodeA, nodeB);
        if (nodeA.childCount == 2 && nodeB.childCount == 2) {
            SplitBoth(nodeA, nodeB);
            return false;
        }
        const PlacedNode placedA = PlaceNode(m_A, nodeA);
        const PlacedNode placedB = PlaceNode(m_B, nodeB);
        if (splitsA && (!splitsB || LargestHalf(placedA.half) >= LargestHalf(placedB.half))) {
            // A single face of b's leaf meets a's boxes by its own shape.
            std::optional<FrameTriangle> faceB;
            if (nodeB.faceCount == 1)
                faceB = Triangle(1, m_B, nodeB);
            PushChildren(m_A, nodeA, nodeB, placedB, [&, b](uint32_t child, const Node& node, const PlacedNode& placed,
                                                            const Node& other, const PlacedNode& otherPlaced) {
                if (Overlap(node, placed, other, otherPlaced)
                    && (!faceB || TriangleMeetsBox(*faceB, placed, NodeMargin(m_Margin, 0, node))))
                    m_Stack->emplace_back(child, b);
            });
        } else {
            std::optional<FrameTriangle> faceA;
            if (nodeA.faceCount == 1)
                faceA = Triangle(0, m_A, nodeA);
            PushChildren(m_B, nodeB, nodeA, placedA, [&, a](uint32_t child, const Node& node, const PlacedNode& placed,
                                                            const Node& other, const PlacedNode& otherPlaced) {
                if (Overlap(other, otherPlaced, node, placed)
                    && (!faceA || TriangleMeetsBox(*faceA, placed, NodeMargin(m_Margin, 1, node))))
                    m_Stack->emplace_back(a, child);
            });
        }
        return false;
    }

    // Pushes the overlapping pairs of two face-tree nodes' children, the first children's pair
    // walked first; two halving steps in one.
    void SplitBoth(const Node& nodeA, const Node& nodeB)
    {
        PlacedNode placedB[2];
        for (uint32_t k = 0; k < 2; ++k)
            placedB[k] = PlaceNode(m_B, m_B.tree.GetNodeBox(nodeB.first + k));
        for (uint32_t i = 2; i-- > 0;) {
            const Node& childA = m_A.tree.GetNodeBox(nodeA.first + i);
            const PlacedNode placedA = PlaceNode(m_A, childA);
            for (uint32_t j = 2; j-- > 0;) {
                if (Overlap(childA, placedA, m_B.tree.GetNodeBox(nodeB.first + j), placedB[j]))
                    m_Stack->emplace_back(nodeA.first + i, nodeB.first + j);
            }
        }
    }

    // Whether a's node and b's node (with their boxes in the walk's frame) may hold crossing
    // faces.
    bool Overlap(const Node& nodeA, const PlacedNode& placedA, const Node& nodeB, const PlacedNode& placedB) const
    {
        const float margin = PairMargin(m_Margin, nodeA, nodeB);
        if (!PlacedBoxesOverlap(placedA, placedB, margin))
            return false;
        if (!m_Back)
            return true;
        PlacedNode backA;
        m_Back->PlaceBox(nodeA, backA.centre, backA.half);
        return PlacedBoxesOverlap(backA,
                                  PlacedNode{{nodeB.centre[0], nodeB.centre[1], nodeB.centre[2]},
                                             {nodeB.half[0], nodeB.half[1], nodeB.half[2]}},
                                  PairMargin(m_BackMargin, nodeA, nodeB))
            && m_B.toFrame->CrossAxesOverlap(nodeB, placedB.centre, nodeA.centre, nodeA.half, margin);
    }

    // Offers the pairs of node's children with the other node to push, the first child walked
    // first. The hierarchy's boxes with more than two children go nearest centre first: where
    // the meshes cross, the walk then comes upon a crossing pair soon. The two halves of a face
    // tree are not worth the ordering.
    template <typename Push>
    void PushChildren(const Side& side, const Node& node, const Node& other, const PlacedNode& otherPlaced, Push push)
    {
        constexpr uint32_t MostOrdered = 64;
        const auto offer = [&](uint32_t child) {
            const Node& childNode = side.tree.GetNodeBox(child);
            push(child, childNode, PlaceNode(side, childNode), other, otherPlaced);
        };
        if (node.childCount <= 2 || node.childCount > MostOrdered) {
            for (uint32_t child = node.first + node.childCount; child-- > node.first;)
                offer(child);
            return;
        }
        std::pair<float, uint32_t> children[MostOrdered];
        for (uint32_t k = 0; k < node.childCount; ++k) {
            const uint32_t child = node.first + k;
            children[k] = {SquaredDistance(PlaceNode(side, side.tree.GetNodeBox(child)), otherPlaced), child};
        }
        std::sort(children, children + node.childCount,
                  [](const auto& l, const auto& r) { return l.first > r.first; });
        for (uint32_t k = 0; k < node.childCount; ++k)
            offer(children[k].second);
    }

    static float SquaredDistance(const PlacedNode& a, const PlacedNode& b)
    {
        float sum = 0.0f;
        for (int axis = 0; axis < 3; ++axis)
            sum += (a.centre[axis] - b.centre[axis]) * (a.centre[axis] - b.centre[axis]);
        return sum;
    }

    bool FacesCross(const Node& nodeA, const Node& nodeB)
    {
        PlacedFace facesA[CollisionTree::FacesPerNode];
        PlacedFace facesB[CollisionTree::FacesPerNode];
        for (uint32_t k = 0; k < nodeA.faceCount; ++k)
            facesA[k] = m_A.Place(m_A.tree.GetFaces()[nodeA.first + k]);
        for (uint32_t k = 0; k < nodeB.faceCount; ++k)
            facesB[k] = m_B.Place(m_B.tree.GetFaces()[nodeB.first + k]);
        for (uint32_t i = 0; i < nodeA.faceCount; ++i) {
            for (uint32_t j = 0; j < nodeB.faceCount; ++j) {
                if (BoxesOverlap(facesA[i], facesB[j]) && PlanesOf(nodeA.first + i, facesA[i]).Crosses(facesB[j].corners))
                    return true;
            }
        }
        return false;
    }

    // The planes of a's face in the given place among the tree's faces; the walk meets one of
    // a's faces with several of b's in a row, and they are built once for the row.
    const TrianglePlanes& PlanesOf(uint32_t face, const PlacedFace& placed)
    {
        if (!m_Planes || m_PlanesFace != face) {
            m_Planes.emplace(placed.corners[0], placed.corners[1], placed.corners[2]);
            m_PlanesFace = face;
        }
        return *m_Planes;
    }

    const Side& m_A;
    const Side& m_B;
    std::optional<FrameMap> m_Back;
    std::vector<Pair>* m_Stack = nullptr;
    struct Scale {
        float linear;
        float translation;
    };
    // A margin of base plus perWorld times the larger world coordinate of a pair's boxes.
    struct Rule {
        float base;
        float perWorld;
    };

    // The margin of a frame reached from the world by a map of these norms.
    static Rule MarginRule(double linear, double translation)
    {
        return {Margin(4e-4 * linear + 2e-5 * translation), Margin(2.4e-5 * linear)};
    }

    // The rule's margin for a's node against b's node.
    float PairMargin(const Rule& rule, const Node& nodeA, const Node& nodeB) const
    {
        return std::max(NodeMargin(rule, 0, nodeA), NodeMargin(rule, 1, nodeB));
    }

    // The rule's margin for a node of side a (0) or b (1).
    float NodeMargin(const Rule& rule, int side, const Node& node) const
    {
        return CoordinateMargin(rule, side, Reach(node));
    }

    // The rule's margin for a side's coordinates up to reach in its mesh's frame.
    float CoordinateMargin(const Rule& rule, int side, float reach) const
    {
        return rule.base + rule.perWorld * (m_Sides[side].linear * reach + m_Sides[side].translation);
    }

    // The face of a leaf with one face of side a (0) or b (1) in the frame of the walk, each
    // corner with the margin of its own coordinates.
    FrameTriangle Triangle(int sideIndex, const Side& side, const Node& leaf) const
    {
        const CollisionTree::FaceCorners& face = side.tree.GetFaces()[leaf.first];
        FrameTriangle triangle;
        for (int k = 0; k < 3; ++k) {
            const Math::Point& p = side.vertices[face.corners[k]].position;
            if (side.toFrame) {
                side.toFrame->PlacePoint(p, triangle.corners[k]);
            } else {
                triangle.corners[k][0] = p.x;
                triangle.corners[k][1] = p.y;
                triangle.corners[k][2] = p.z;
            }
            triangle.slack[k] =
                CoordinateMargin(m_Margin, sideIndex, std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}));
        }
        return triangle;
    }

    // The largest absolute coordinate of a node's box in its mesh's frame.
    static float Reach(const Node& node)
    {
        return std::max({std::fabs(node.centre[0]) + node.half[0], std::fabs(node.centre[1]) + node.half[1],
                         std::fabs(node.centre[2]) + node.half[2]});
    }

    Scale m_Sides[2] = {};
    Rule m_Margin = {};
    Rule m_BackMargin = {};
    std::optional<TrianglePlanes> m_Planes;
    uint32_t m_PlanesFace = 0;
};

// The walk over two sides. It starts on the calling thread; a walk still going after a few
// thousand pairs (two large meshes close along a strip, or the first test after a load, whose
// leaves' face trees are built as they are reached) shares the pairs left on its stack out
// among threads, each walking its pairs with positions of its own, until one finds a crossing
// or all are done.
bool Walk(const Side& a, const Side& b, const Math::Matrix& frameFromWorld, const std::optional<Math::Matrix>& back)
{
    constexpr size_t SerialPairs = 4096;
    CollisionWalk walk(a, b, frameFromWorld, back);
    // The pairs left to walk; a reference, so that the helpers read the calling thread's list.
    static thread_local std::vector<CollisionWalk::Pair> stack;
    std::vector<CollisionWalk::Pair>& seeds = stack;
    seeds.clear();
    if (walk.RootsOverlap())
        seeds.emplace_back(0, 0);
    size_t budget = SerialPairs;
    if (walk.Drain(seeds, nullptr, &budget))
        return true;
    const size_t threads = Utils::Platform::WorkerThreads();
    if (seeds.empty())
        return false;
    if (threads < 2)
        return walk.Drain(seeds, nullptr);
    std::atomic<bool> found{false};
    std::atomic<size_t> next{0};
    const auto work = [&] {
        static thread_local PlacedVertices placedA;
        static thread_local PlacedVertices placedB;
        placedA.Start(a.vertexCount);
        placedB.Start(b.vertexCount);
        const Side sideA{a.tree, a.vertices, a.vertexCount, a.world, a.toFrame, placedA};
        const Side sideB{b.tree, b.vertices, b.vertexCount, b.world, b.toFrame, placedB};
        CollisionWalk mine(sideA, sideB, frameFromWorld, back);
        std::vector<CollisionWalk::Pair> own;
        // The seeds were laid out as a stack: the last is the nearest pair.
        for (size_t k = next.fetch_add(1); k < seeds.size(); k = next.fetch_add(1)) {
            own.assign(1, seeds[seeds.size() - 1 - k]);
            if (mine.Drain(own, &found)) {
                found.store(true, std::memory_order_relaxed);
                return;
            }
            if (found.load(std::memory_order_relaxed))
                return;
        }
    };
    std::vector<QFuture<void>> helpers;
    for (size_t k = 1; k < std::min(threads, seeds.size()); ++k)
        helpers.push_back(QtConcurrent::run(work));
    work();
    for (QFuture<void>& helper : helpers)
        helper.waitForFinished();
    return found.load(std::memory_order_relaxed);
}

// The object's tree of box: the one kept with its hierarchy when box is the hierarchy's root
// and the hierarchy is current, else one built for this test.
std::shared_ptr<const CollisionTree> TreeOf(const GeometryObject* object, const Math::BoundingBox& box)
{
    if (&box == &object->GetBoundBox()) {
        if (std::shared_ptr<const CollisionTree> kept = object->GetCollisionTree())
            return kept;
    }
    return std::make_shared<const CollisionTree>(box, object->GetVertices(), object->GetFaces(), false);
}

// A hierarchy box placed by a matrix that need not be affine: its placed corners, their world
// box and its face planes.
struct ProjectedBox {
    ProjectedBox(const Math::BoundingBox& source, const Math::Matrix& matrix)
        : placement(source.Place(matrix))
    {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = high[axis] = AxisCoordinate(placement.corners[0], axis);
            for (const Math::Point& corner : placement.corners) {
                low[axis] = std::min(low[axis], AxisCoordinate(corner, axis));
                high[axis] = std::max(high[axis], AxisCoordinate(corner, axis));
            }
        }
    }

    bool Intersects(const ProjectedBox& other) const
    {
        for (int axis = 0; axis < 3; ++axis) {
            if (high[axis] < other.low[axis] || other.high[axis] < low[axis])
                return false;
        }
        return placement.Intersects(other.placement);
    }

    Math::BoundingBox::Placement placement;
    float low[3];
    float high[3];
};

// One side of the walk under a matrix that need not be affine (a projective last row, which
// no single frame map covers): an object and the matrix that places its boxes and faces.
struct ProjectedSide {
    const GeometryObject* object;
    const Math::Matrix& matrix;

    std::vector<PlacedFace> PlaceFaces(const Math::BoundingBox& leaf) const
    {
        std::vector<PlacedFace> placed(leaf.faces.size());
        for (size_t k = 0; k < leaf.faces.size(); ++k) {
            for (int corner = 0; corner < 3; ++corner) {
                const int32_t v = object->GetFaces()[leaf.faces[k]].corners[corner];
                placed[k].corners[corner] = object->GetVertices()[v].position.Transform(matrix);
            }
            Bound(placed[k]);
        }
        return placed;
    }
};

// The walk for such matrices: each pair of boxes placed corner by corner must overlap in world
// space and pass the face-plane test of both placements; the hierarchy with the shallower box
// is split (a's when both are as deep), and two leaves compare the faces whose world boxes
// overlap, a's face taking the role of the plane.
bool ProjectedCollides(const ProjectedSide& a, const Math::BoundingBox& boxA, const ProjectedBox& placedA, int depthA,
                       const ProjectedSide& b, const Math::BoundingBox& boxB, const ProjectedBox& placedB, int depthB)
{
    if (!placedA.Intersects(placedB))
        return false;
    if (!boxA.children.empty() && (boxB.children.empty() || depthA <= depthB)) {
        for (const Math::BoundingBox& child : boxA.children) {
            if (ProjectedCollides(a, child, ProjectedBox(child, a.matrix), depthA + 1, b, boxB, placedB, depthB))
                return true;
        }
        return false;
    }
    if (!boxB.children.empty()) {
        for (const Math::BoundingBox& child : boxB.children) {
            if (ProjectedCollides(a, boxA, placedA, depthA, b, child, ProjectedBox(child, b.matrix), depthB + 1))
                return true;
        }
        return false;
    }
    if (boxA.faces.empty() || boxB.faces.empty())
        return false;
    const std::vector<PlacedFace> facesA = a.PlaceFaces(boxA);
    const std::vector<PlacedFace> facesB = b.PlaceFaces(boxB);
    for (const PlacedFace& faceA : facesA) {
        std::optional<TrianglePlanes> planes;
        for (const PlacedFace& faceB : facesB) {
            if (!BoxesOverlap(faceA, faceB))
                continue;
            if (!planes)
                planes.emplace(faceA.corners[0], faceA.corners[1], faceA.corners[2]);
            if (planes->Crosses(faceB.corners))
                return true;
        }
    }
    return false;
}

} // namespace

bool Geometry::CheckObjectsCollision(GeometryObject* a, GeometryObject* b) const
{
    if (!a || !b)
        return false;
    const Math::Matrix matrixA = a->GetWorldMatrix();
    const Math::Matrix matrixB = b->GetWorldMatrix();
    // Each hierarchy and its collision tree are kept with the mesh and built only after the
    // mesh changed; when a hierarchy must be built, the two objects are made ready side by side.
    const bool affine = IsAffine(matrixA) && IsAffine(matrixB);
    const auto prepare = [affine](GeometryObject* object) {
        object->CalculateBoundBox();
        if (affine)
            object->GetCollisionTree();
    };
    if (a != b && (!a->IsBoundBoxCalculated() || !b->IsBoundBoxCalculated())) {
        QFuture<void> readyB = QtConcurrent::run([&prepare, b] { prepare(b); });
        prepare(a);
        readyB.waitForFinished();
    }
    prepare(a);
    prepare(b);
    return CheckBoundBoxesCollision(a, a->GetBoundBox(), matrixA, b, b->GetBoundBox(), matrixB);
}

bool Geometry::CheckBoundBoxesCollision(const GeometryObject* a, const Math::BoundingBox& boxA,
                                        const Math::Matrix& matrixA, const GeometryObject* b,
                                        const Math::BoundingBox& boxB, const Math::Matrix& matrixB)
{
    // Meshes with coordinates that are no finite numbers are refused before any box is looked at.
    if (!a->HasFiniteBoundBox() || !b->HasFiniteBoundBox())
        return false;
    if (!IsAffine(matrixA) || !IsAffine(matrixB)) {
        const ProjectedSide sideA{a, matrixA};
        const ProjectedSide sideB{b, matrixB};
        return ProjectedCollides(sideA, boxA, ProjectedBox(boxA, matrixA), 0, sideB, boxB, ProjectedBox(boxB, matrixB),
                                 0);
    }
    const std::shared_ptr<const CollisionTree> treeA = TreeOf(a, boxA);
    const std::shared_ptr<const CollisionTree> treeB = TreeOf(b, boxB);
    if (treeA->IsEmpty() || treeB->IsEmpty())
        return false;
    static thread_local PlacedVertices placedA;
    static thread_local PlacedVertices placedB;
    const size_t vertexCountA = static_cast<size_t>(std::max(a->GetVertexCount(), 0));
    const size_t vertexCountB = static_cast<size_t>(std::max(b->GetVertexCount(), 0));
    Side sideA{*treeA, a->GetVertices(), vertexCountA, matrixA, std::nullopt, placedA};
    Side sideB{*treeB, b->GetVertices(), vertexCountB, matrixB, std::nullopt, placedB};
    placedA.Start(vertexCountA);
    placedB.Start(vertexCountB);
    // The walk runs in a's frame, else in b's, else (both matrices flatten space) in the world.
    Math::Matrix fromWorldA = matrixA;
    Math::Matrix fromWorldB = matrixB;
    const bool invertibleA = fromWorldA.Invert();
    const bool invertibleB = fromWorldB.Invert();
    const auto between = [](const Math::Matrix& fromWorld, const Math::Matrix& world) {
        Math::Matrix map = fromWorld;
        map.Multiply(world);
        return map;
    };
    if (invertibleA) {
        const Math::Matrix map = between(fromWorldA, matrixB);
        if (!IsIdentityMap(map))
            sideB.toFrame.emplace(map);
        std::optional<Math::Matrix> back;
        if (invertibleB)
            back = between(fromWorldB, matrixA);
        return Walk(sideA, sideB, fromWorldA, back);
    }
    if (invertibleB) {
        sideA.toFrame.emplace(between(fromWorldB, matrixA));
        return Walk(sideA, sideB, fromWorldB, std::nullopt);
    }
    sideA.toFrame.emplace(matrixA);
    sideB.toFrame.emplace(matrixB);
    return Walk(sideA, sideB, Math::Matrix(), std::nullopt);
}

} // namespace Tovo::Geometry
