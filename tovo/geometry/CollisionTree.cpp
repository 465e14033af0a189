#include "tovo/geometry/CollisionTree.h"

#include "tovo/geometry/Face.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/utils/LargeArray.h"
#include "tovo/utils/ParallelSlabs.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <thread>
#include <vector>

namespace Tovo::Geometry {

namespace {

using Node = CollisionTree::Node;
using FaceCorners = CollisionTree::FaceCorners;

// Nodes of the face tree of count faces, its root included.
uint32_t FaceTreeNodeCount(uint32_t count)
{
    if (count <= CollisionTree::FacesPerNode)
        return 1;
    // One face a node: each split adds two nodes and one more node without children.
    if constexpr (CollisionTree::FacesPerNode == 1)
        return 2 * count - 1;
    return 1 + FaceTreeNodeCount(count / 2) + FaceTreeNodeCount(count - count / 2);
}

struct Bounds {
    float low[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float high[3] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                     std::numeric_limits<float>::lowest()};

    void Include(const Math::Point& p)
    {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], AxisCoordinate(p, axis));
            high[axis] = std::max(high[axis], AxisCoordinate(p, axis));
        }
    }

    void Include(const Bounds& other)
    {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], other.low[axis]);
            high[axis] = std::max(high[axis], other.high[axis]);
        }
    }

    // Centre and half sizes, the half sizes rounded up so that the node holds the bounds.
    void Store(Node& node) const
    {
        for (int axis = 0; axis < 3; ++axis) {
            const double lowValue = low[axis];
            const double highValue = high[axis];
            const float centre = static_cast<float>(0.5 * (lowValue + highValue));
            const float half = static_cast<float>(std::max(highValue - centre, centre - lowValue));
            node.centre[axis] = centre;
            node.half[axis] = std::nextafter(half, std::numeric_limits<float>::max());
        }
    }
};

// A leaf's face with the centre of its corners, while its face tree is built.
struct SortFace {
    float centre[3];
    FaceCorners face;
    Bounds bounds;
};

// Where a leaf's face tree goes: its root in the leaf's place among the hierarchy's boxes, the
// rest of its nodes and its faces in ranges of their own.

// Builds the face tree of one leaf into the tree's arrays.
class FaceTreeBuilder
{
public:
    FaceTreeBuilder(Node* nodes, FaceCorners* faces, uint32_t nextNode, SortFace* base, uint32_t firstFace)
        : m_Nodes(nodes)
        , m_Faces(faces)
        , m_NextNode(nextNode)
        , m_Base(base)
        , m_FirstFace(firstFace)
    {
    }

    // The face tree of begin .. end at node index; the node's box is stored unless storeBox is
    // false (a leaf's own box, made with the hierarchy and read by other walks meanwhile).
    Bounds Build(uint32_t index, SortFace* begin, SortFace* end, bool storeBox = true)
    {
        Node& node = m_Nodes[index];
        const auto count = static_cast<uint32_t>(end - begin);
        Bounds bounds;
        if (count <= CollisionTree::FacesPerNode) {
            node.first = m_FirstFace + static_cast<uint32_t>(begin - m_Base);
            node.childCount = 0;
            node.faceCount = count;
            for (SortFace* face = begin; face != end; ++face) {
                bounds.Include(face->bounds);
                m_Faces[node.first + (face - begin)] = face->face;
            }
            if (storeBox)
                bounds.Store(node);
            return bounds;
        }
        Bounds centres;
        for (SortFace* face = begin; face != end; ++face) {
            for (int axis = 0; axis < 3; ++axis) {
                centres.low[axis] = std::min(centres.low[axis], face->centre[axis]);
                centres.high[axis] = std::max(centres.high[axis], face->centre[axis]);
            }
        }
        int axis = 0;
        for (int other = 1; other < 3; ++other) {
            if (centres.high[other] - centres.low[other] > centres.high[axis] - centres.low[axis])
                axis = other;
        }
        SortFace* middle = begin + count / 2;
        std::nth_element(begin, middle, end,
                         [axis](const SortFace& l, const SortFace& r) { return l.centre[axis] < r.centre[axis]; });
        const uint32_t first = m_NextNode;
        m_NextNode += 2;
        node.first = first;
        node.childCount = 2;
        node.faceCount = 0;
        bounds.Include(Build(first, begin, middle));
        bounds.Include(Build(first + 1, middle, end));
        if (storeBox)
            bounds.Store(node);
        return bounds;
    }

private:
    Node* m_Nodes;
    FaceCorners* m_Faces;
    uint32_t m_NextNode;
    SortFace* m_Base;
    uint32_t m_FirstFace;
};

} // namespace

// Where a leaf's face tree goes: its root in the leaf's place among the hierarchy's boxes, the
// rest of its nodes and its faces in ranges of their own.
struct CollisionTree::Leaf {
    // Its faces in m_LeafFaces.
    uint32_t firstOwned;
    uint32_t ownedCount;
    uint32_t node;
    uint32_t firstExtraNode;
    uint32_t firstFace;
};

CollisionTree::CollisionTree(const Math::BoundingBox& box, const Vertex* vertices, const Face* faces, bool parallel)
    : m_Vertices(vertices)
    , m_MeshFaces(faces)
{
    // The hierarchy's boxes in depth-first order, each with the end of its subtree there and
    // its leaf number (leaves numbered in that order, -1 for a box with children).
    struct Ranked {
        uint32_t end;
        int32_t leaf;
        // Faces owned by the leaves of the box and its descendants.
        size_t owned;
    };
    std::vector<Ranked> ranked;
    std::vector<const Math::BoundingBox*> leaves;
    const auto rank = [&](const auto& self, const Math::BoundingBox& source) -> void {
        const size_t index = ranked.size();
        ranked.push_back({0, -1, 0});
        if (source.children.empty()) {
            ranked[index].leaf = static_cast<int32_t>(leaves.size());
            leaves.push_back(&source);
        }
        for (const Math::BoundingBox& child : source.children)
            self(self, child);
        ranked[index].end = static_cast<uint32_t>(ranked.size());
    };
    rank(rank, box);

    // Each face belongs to the first leaf that lists it, leaves taken depth first. The grid
    // hands a face to every cell it reaches, so a mesh of long faces (far-apart corners) would
    // otherwise have leaves that each hold, and stretch to, nearly every face, and the walk
    // would test the same face pairs once per pair of such leaves.
    // The leaves are cut into consecutive spans, which find side by side the faces their leaves
    // list first within the span; a face then belongs to the first span that lists it, and
    // there to the leaf that listed it first.
    struct Span {
        size_t begin;
        size_t end;
        // Per face, a bit: listed by a leaf of the span (64 faces a word, so that the span's
        // marks stay in the cache however far apart the faces' numbers lie).
        std::vector<uint64_t> listed;
        // The faces each leaf lists first within the span, leaf after leaf, and their number
        // per leaf; then those of them that belong to the leaf.
        std::vector<int32_t> faces;
        std::vector<uint32_t> counts;
    };
    // Leaves a span takes at least, and spans at most (a span's number fits in a byte).
    constexpr size_t LeavesPerSpan = 512;
    constexpr size_t MostSpans = 64;
    const size_t spanCount = parallel ? std::clamp<size_t>(leaves.size() / LeavesPerSpan, 1, MostSpans) : 1;
    std::vector<Span> spans(spanCount);
    for (size_t k = 0; k < spanCount; ++k) {
        spans[k].begin = leaves.size() * k / spanCount;
        spans[k].end = leaves.size() * (k + 1) / spanCount;
    }
    const auto forSpans = [parallel, &spans](const auto& body) {
        if (parallel && spans.size() > 1)
            QtConcurrent::blockingMap(spans, body);
        else
            std::for_each(spans.begin(), spans.end(), body);
    };
    forSpans([&leaves](Span& span) {
        span.counts.assign(span.end - span.begin, 0);
        for (size_t leaf = span.begin; leaf < span.end; ++leaf) {
            for (int32_t f : leaves[leaf]->faces) {
                const auto index = static_cast<size_t>(f);
                const size_t word = index / 64;
                const uint64_t bit = uint64_t(1) << (index % 64);
                if (word >= span.listed.size())
                    span.listed.resize(std::max(word + 1, 2 * span.listed.size()), 0);
                if ((span.listed[word] & bit) == 0) {
                    span.listed[word] |= bit;
                    span.faces.push_back(f);
                    ++span.counts[leaf - span.begin];
                }
            }
        }
    });
    // The first span of each face (with one span, all of them are its own), from the spans'
    // marks 64 faces at a time, side by side.
    std::vector<uint8_t> firstSpanOf;
    if (spanCount > 1) {
        size_t words = 0;
        for (const Span& span : spans)
            words = std::max(words, span.listed.size());
        firstSpanOf.assign(64 * words, static_cast<uint8_t>(spanCount));
        constexpr size_t WordsPerSlab = 256;
        Utils::ParallelSlabs(words, WordsPerSlab, [&](size_t from, size_t to) {
            for (size_t word = from; word < to; ++word) {
                uint64_t left = ~uint64_t(0);
                for (size_t k = 0; k < spanCount && left != 0; ++k) {
                    if (word >= spans[k].listed.size())
                        continue;
                    for (uint64_t first = spans[k].listed[word] & left; first != 0; first &= first - 1)
                        firstSpanOf[64 * word + static_cast<size_t>(__builtin_ctzll(first))] = static_cast<uint8_t>(k);
                    left &= ~spans[k].listed[word];
                }
            }
        });
    }
    std::vector<uint32_t> firstOwned(leaves.size(), 0);
    std::vector<uint32_t> ownedCounts(leaves.size(), 0);
    // Each leaf's box from its own faces' corners, measured as its span keeps them.
    std::vector<Bounds> leafBounds(leaves.size());
    forSpans([&](Span& span) {
        std::vector<uint64_t>().swap(span.listed);
        if (spanCount == 1) {
            std::copy(span.counts.begin(), span.counts.end(), ownedCounts.begin());
        } else {
            const auto number = static_cast<uint8_t>(&span - spans.data());
            size_t read = 0;
            size_t kept = 0;
            for (size_t leaf = span.begin; leaf < span.end; ++leaf) {
                for (uint32_t k = 0; k < span.counts[leaf - span.begin]; ++k) {
                    const int32_t f = span.faces[read++];
                    if (firstSpanOf[static_cast<size_t>(f)] == number) {
                        span.faces[kept++] = f;
                        ++ownedCounts[leaf];
                    }
                }
            }
            span.faces.resize(kept);
        }
        size_t owned = 0;
        for (size_t leaf = span.begin; leaf < span.end; ++leaf) {
            for (uint32_t k = 0; k < ownedCounts[leaf]; ++k) {
                for (int32_t v : m_MeshFaces[span.faces[owned++]].corners)
                    leafBounds[leaf].Include(m_Vertices[v].position);
            }
        }
    });
    uint32_t ownedTotal = 0;
    for (size_t leaf = 0; leaf < leaves.size(); ++leaf) {
        firstOwned[leaf] = ownedTotal;
        ownedTotal += ownedCounts[leaf];
    }
    m_LeafFaces.resize(ownedTotal);
    forSpans([&](const Span& span) {
        if (span.begin < span.end)
            std::copy(span.faces.begin(), span.faces.end(), m_LeafFaces.begin() + firstOwned[span.begin]);
    });
    // The faces owned below each box, children before parents.
    for (size_t index = ranked.size(); index-- > 0;) {
        Ranked& entry = ranked[index];
        if (entry.leaf >= 0) {
            entry.owned = ownedCounts[static_cast<size_t>(entry.leaf)];
            continue;
        }
        for (uint32_t child = static_cast<uint32_t>(index) + 1; child < entry.end; child = ranked[child].end)
            entry.owned += ranked[child].owned;
    }
    if (ranked.front().owned == 0)
        return;

    // The hierarchy's boxes first, each box's children side by side after it; boxes without
    // faces of their own below them are left out.
    std::vector<uint32_t> branches;
    // Per leaf slot, its number among the hierarchy's leaves.
    std::vector<size_t> leafNumbers;
    leafNumbers.reserve(leaves.size());
    std::vector<Node> hierarchy(1);
    hierarchy.reserve(ranked.size());
    m_Leaves.reserve(leaves.size());
    const auto layOut = [&](const auto& self, uint32_t source, uint32_t index) -> void {
        const Ranked& entry = ranked[source];
        if (entry.leaf >= 0) {
            // Its face tree's root, once the leaf is built.
            hierarchy[index].first = 0;
            hierarchy[index].childCount = 0;
            hierarchy[index].faceCount = 0;
            const auto leaf = static_cast<size_t>(entry.leaf);
            m_Leaves.push_back({firstOwned[leaf], ownedCounts[leaf], index, 0, 0});
            leafNumbers.push_back(leaf);
            return;
        }
        std::vector<uint32_t> kept;
        for (uint32_t child = source + 1; child < entry.end; child = ranked[child].end) {
            if (ranked[child].owned != 0)
                kept.push_back(child);
        }
        const auto first = static_cast<uint32_t>(hierarchy.size());
        hierarchy[index].first = first;
        hierarchy[index].childCount = static_cast<uint32_t>(kept.size());
        hierarchy[index].faceCount = 0;
        branches.push_back(index);
        hierarchy.resize(hierarchy.size() + kept.size());
        for (size_t k = 0; k < kept.size(); ++k)
            self(self, kept[k], first + static_cast<uint32_t>(k));
    };
    layOut(layOut, 0, 0);

    // Then the face trees' nodes and faces, leaf after leaf, in ranges kept for them. The
    // arrays are first written by the leaves' builds: on huge pages they fault a few times
    // instead of once per 4 KiB, which on a fresh mesh cost more than the builds themselves.
    auto nodeCount = static_cast<uint32_t>(hierarchy.size());
    uint32_t faceCount = 0;
    m_LeafOf.assign(hierarchy.size(), -1);
    for (size_t slot = 0; slot < m_Leaves.size(); ++slot) {
        Leaf& leaf = m_Leaves[slot];
        const uint32_t count = leaf.ownedCount;
        leaf.firstExtraNode = nodeCount;
        leaf.firstFace = faceCount;
        nodeCount += FaceTreeNodeCount(count) - 1;
        faceCount += count;
        m_LeafOf[leaf.node] = static_cast<int32_t>(slot);
    }
    m_Nodes = Utils::NewLargeArray<Node>(nodeCount);
    m_Faces = Utils::NewLargeArray<FaceCorners>(faceCount);
    m_LeafStates = std::make_unique<std::atomic<uint8_t>[]>(m_Leaves.size());
    if (!m_Nodes || !m_Faces)
        throw std::bad_alloc();
    m_NodeCount = nodeCount;
    std::copy(hierarchy.begin(), hierarchy.end(), m_Nodes.get());

    // The leaves' boxes, then the hierarchy's boxes from their children's, children before
    // parents.
    std::vector<Bounds> bounds(hierarchy.size());
    for (size_t slot = 0; slot < m_Leaves.size(); ++slot) {
        const uint32_t node = m_Leaves[slot].node;
        bounds[node] = leafBounds[leafNumbers[slot]];
        bounds[node].Store(m_Nodes[node]);
    }
    for (auto branch = branches.rbegin(); branch != branches.rend(); ++branch) {
        Node& node = m_Nodes[*branch];
        Bounds& merged = bounds[*branch];
        for (uint32_t child = node.first; child < node.first + node.childCount; ++child)
            merged.Include(bounds[child]);
        merged.Store(node);
    }
    for (int axis = 0; axis < 3; ++axis) {
        m_MaximumCoordinate =
            std::max({m_MaximumCoordinate, std::fabs(bounds[0].low[axis]), std::fabs(bounds[0].high[axis])});
    }
}

CollisionTree::~CollisionTree() = default;

void CollisionTree::ReadyLeaf(size_t slot) const
{
    enum : uint8_t { NotBuilt = 0, Building = 1, Built = 2 };
    std::atomic<uint8_t>& state = m_LeafStates[slot];
    if (state.load(std::memory_order_acquire) == Built)
        return;
    uint8_t expected = NotBuilt;
    if (!state.compare_exchange_strong(expected, Building, std::memory_order_acquire)) {
        // Another walk builds it: a leaf's few faces take it microseconds.
        while (state.load(std::memory_order_acquire) != Built)
            std::this_thread::yield();
        return;
    }
    const Leaf& leaf = m_Leaves[slot];
    static thread_local std::vector<SortFace> sortFaces;
    sortFaces.clear();
    for (uint32_t owned = 0; owned < leaf.ownedCount; ++owned) {
        const int32_t f = m_LeafFaces[leaf.firstOwned + owned];
        SortFace sortFace;
        float sums[3] = {0.0f, 0.0f, 0.0f};
        for (int k = 0; k < 3; ++k) {
            const int32_t v = m_MeshFaces[f].corners[k];
            sortFace.face.corners[k] = v;
            const Math::Point& p = m_Vertices[v].position;
            sortFace.bounds.Include(p);
            for (int axis = 0; axis < 3; ++axis)
                sums[axis] += AxisCoordinate(p, axis);
        }
        for (int axis = 0; axis < 3; ++axis)
            sortFace.centre[axis] = sums[axis] / 3.0f;
        sortFaces.push_back(sortFace);
    }
    FaceTreeBuilder builder(m_Nodes.get(), m_Faces.get(), leaf.firstExtraNode, sortFaces.data(), leaf.firstFace);
    builder.Build(leaf.node, sortFaces.data(), sortFaces.data() + sortFaces.size(), false);
    state.store(Built, std::memory_order_release);
}

} // namespace Tovo::Geometry
