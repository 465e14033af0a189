#include "tovo/layers/LayerContainer.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/layers/HistoryCommandLayerContainer.h"
#include "tovo/history/layers/HistoryCommandLayerMaskContainer.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/layers/PackedBitPlanes.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <new>
#include <vector>

namespace Tovo::Layers {

using Tovo::History::HistoryManager;
using Tovo::History::HistorySet;

namespace {

// Read access to one plane of packed bits; bit (r, c) is bit (r x w + c) mod 32 of word
// (r x w + c) / 32.
struct BitPlane {
    std::uint32_t* words;
    std::uint32_t width;

    bool Get(std::uint32_t r, std::uint32_t c) const
    {
        const std::size_t i = std::size_t(r) * width + c;
        return (words[i >> 5] >> (i & 31)) & 1u;
    }
    void Clear(std::uint32_t r, std::uint32_t c)
    {
        const std::size_t i = std::size_t(r) * width + c;
        words[i >> 5] &= ~(1u << (i & 31));
    }
};

// One visit of a set bit: true when the bit is to be cleared.
using BitTest = bool (*)(const BitPlane& plane, const BitPlane& below, const BitPlane& above,
                         std::uint32_t r, std::uint32_t c);

// Spur removal: a bit with at most two of its six face neighbours set.
bool IsSpur(const BitPlane& plane, const BitPlane& below, const BitPlane& above, std::uint32_t r,
            std::uint32_t c)
{
    const int count = plane.Get(r, c - 1) + plane.Get(r, c + 1) + plane.Get(r - 1, c) +
                      plane.Get(r + 1, c) + below.Get(r, c) + above.Get(r, c);
    return count <= 2;
}

// Corner contact with the plane below: a neighbour reached only across an edge or a corner.
bool IsCornerContact(const BitPlane& plane, const BitPlane& below, const BitPlane&,
                     std::uint32_t r, std::uint32_t c)
{
    const bool qC = below.Get(r, c);
    // The four diagonal directions as (row step, column step).
    static const int diagonals[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (const auto& d : diagonals) {
        const std::uint32_t rr = r + d[0], cc = c + d[1];
        const bool e1 = plane.Get(rr, c), e2 = plane.Get(r, cc), g = plane.Get(rr, cc);
        // In-plane diagonal without either face neighbour between.
        if (g && !e1 && !e2)
            return true;
        // Corner of the plane below with no three-step face path inside the 2 x 2 x 2 cube.
        const bool qE1 = below.Get(rr, c), qE2 = below.Get(r, cc);
        if (below.Get(rr, cc) && (!e1 || (!qE1 && !g)) && (!e2 || (!qE2 && !g)) && (!qC || (!qE1 && !qE2)))
            return true;
    }
    // Edge neighbours of the plane below reached neither in the plane nor through qC.
    static const int faces[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    for (const auto& f : faces) {
        const std::uint32_t rr = r + f[0], cc = c + f[1];
        if (below.Get(rr, cc) && !plane.Get(rr, cc) && !qC)
            return true;
    }
    return false;
}

// The words of a plane stack's thinning: each test also has a screen that gives, for the 32
// voxels of one word of the plane, those the test would clear as the plane stands (bits of the
// plane's voxels only; the caller keeps those of the visited rows and columns). A word whose
// screen is empty keeps all its bits, since testing them one by one changes nothing.
struct PlaneWords {
    const std::uint32_t* plane;
    const std::uint32_t* below;
    std::int64_t count;
    std::int64_t width;

    // The plane's (or the plane below's) bits at the voxels of word k moved by offset.
    std::uint32_t At(std::int64_t k, std::int64_t offset) const { return Bits32(plane, count, k * 32 + offset); }
    std::uint32_t Below(std::int64_t k, std::int64_t offset) const
    {
        return Bits32(below, count, k * 32 + offset);
    }
};

// At most two of six neighbours set: not three or more, counted by two full adders.
std::uint32_t SpurWord(const PlaneWords& p, const std::uint32_t* above, std::int64_t k)
{
    const std::uint32_t a = p.At(k, -1), b = p.At(k, 1), c = p.At(k, -p.width);
    const std::uint32_t d = p.At(k, p.width), e = p.Below(k, 0), f = above[k];
    const std::uint32_t s0 = a ^ b ^ c, c0 = (a & b) | (c & (a ^ b));
    const std::uint32_t s1 = d ^ e ^ f, c1 = (d & e) | (f & (d ^ e));
    return ~((c0 & c1) | ((c0 | c1) & (s0 | s1)));
}

// IsCornerContact for 32 voxels at once.
std::uint32_t CornerContactWord(const PlaneWords& p, const std::uint32_t*, std::int64_t k)
{
    const std::int64_t w = p.width;
    const std::uint32_t qC = p.Below(k, 0);
    std::uint32_t hit = 0;
    static const int diagonals[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (const auto& d : diagonals) {
        const std::int64_t rowStep = d[0] * w, columnStep = d[1];
        const std::uint32_t e1 = p.At(k, rowStep), e2 = p.At(k, columnStep), g = p.At(k, rowStep + columnStep);
        const std::uint32_t qE1 = p.Below(k, rowStep), qE2 = p.Below(k, columnStep);
        hit |= g & ~e1 & ~e2;
        hit |= p.Below(k, rowStep + columnStep) & (~e1 | (~qE1 & ~g)) & (~e2 | (~qE2 & ~g)) & (~qC | (~qE1 & ~qE2));
    }
    for (const std::int64_t offset : {std::int64_t(1), std::int64_t(-1), -w, w})
        hit |= p.Below(k, offset) & ~p.At(k, offset) & ~qC;
    return hit;
}

// A thinning: its test of one voxel and its screen of one word.
struct Thinning {
    BitTest test;
    std::uint32_t (*screen)(const PlaneWords& plane, const std::uint32_t* above, std::int64_t k);
};

constexpr Thinning SpurThinning{IsSpur, SpurWord};
constexpr Thinning CornerContactThinning{IsCornerContact, CornerContactWord};

// Per word of a width x height plane: the voxels a thinning visits (not in the outer rows and
// columns).
std::vector<std::uint32_t> VisitedVoxels(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint32_t> visited(std::size_t(width) * height / 32 + 1, 0u);
    for (std::size_t r = 1; r + 1 < height; ++r)
        for (std::size_t i = r * width + 1; i < (r + 1) * width - 1; ++i)
            visited[i >> 5] |= 1u << (i & 31);
    return visited;
}

// Repeated passes over one plane until a pass clears nothing; returns the number cleared. A pass
// visits the set voxels in row order and clears those the test marks, each test seeing what
// the voxels before it left; words whose screen is empty are passed over whole.
int ThinPlane(BitPlane& plane, const BitPlane& below, const BitPlane& above, const Thinning& thinning,
              const std::vector<std::uint32_t>& visited)
{
    const PlaneWords words{plane.words, below.words, static_cast<std::int64_t>(visited.size()), plane.width};
    int total = 0;
    for (;;) {
        int cleared = 0;
        for (std::int64_t k = 0; k < words.count; ++k) {
            const std::uint32_t bits = plane.words[k] & visited[std::size_t(k)];
            if (bits == 0)
                continue;
            const std::uint32_t marked = bits & thinning.screen(words, above.words, k);
            if (marked == 0)
                continue;
            // From the first marked voxel on, one by one: a cleared voxel changes the tests of
            // those after it.
            const unsigned first = static_cast<unsigned>(__builtin_ctz(marked));
            for (std::uint32_t m = bits >> first << first; m != 0; m &= m - 1) {
                const std::size_t i = std::size_t(k) * 32 + static_cast<unsigned>(__builtin_ctz(m));
                const std::uint32_t r = static_cast<std::uint32_t>(i / plane.width);
                const std::uint32_t c = static_cast<std::uint32_t>(i - std::size_t(r) * plane.width);
                if (thinning.test(plane, below, above, r, c)) {
                    plane.Clear(r, c);
                    ++cleared;
                }
            }
        }
        total += cleared;
        if (cleared == 0)
            return total;
    }
}

// Sweeps over the whole stack, repeated while a sweep clears more than 100 bits. A plane left
// as its last thinning left it, between neighbours that have not changed since, would clear
// nothing: later sweeps pass over it.
void SweepPlanes(const std::vector<std::uint32_t*>& planes, const std::uint32_t* clear,
                 std::uint32_t width, const Thinning& thinning,
                 const std::vector<std::uint32_t>& visited)
{
    // The clear plane is only read.
    const BitPlane none{const_cast<std::uint32_t*>(clear), width};
    std::vector<char> unsettled(planes.size(), 1);
    int total = 0;
    do {
        total = 0;
        for (std::size_t i = 0; i < planes.size(); ++i) {
            if (!unsettled[i])
                continue;
            unsettled[i] = 0;
            BitPlane plane{planes[i], width};
            const BitPlane below = i == 0 ? none : BitPlane{planes[i - 1], width};
            const BitPlane above = i + 1 == planes.size() ? none : BitPlane{planes[i + 1], width};
            const int cleared = ThinPlane(plane, below, above, thinning, visited);
            if (cleared > 0) {
                if (i > 0)
                    unsettled[i - 1] = 1;
                if (i + 1 < planes.size())
                    unsettled[i + 1] = 1;
            }
            total += cleared;
        }
        Tovo::Utils::WriteLog("Total deleted %d", total);
    } while (total > 100);
}

} // namespace

bool LayerContainer::CreateNewemptyMask(HistorySet* set)
{
    auto* mask = new (std::nothrow) LayerMaskContainer(this);
    if (!mask) {
        Tovo::Utils::WriteLog("LayerContainer::CreateNewemptyMask memory error (1)");
        return false;
    }
    HistorySet* target = set ? set : new (std::nothrow) HistorySet();
    if (target) {
        RecordParameters(target);
        target->AddCommand(new (std::nothrow) Tovo::History::Layers::HistoryCommandLayerMaskContainer(
            target, 2, this, mask, m_vecMasks.size()));
        if (!set)
            HistoryManager::GetInstance()->PushSet(target);
    }
    mask->AddObserver(this);
    m_vecMasks.push_back(mask);
    NotifyModified();
    NotifyControls();
    NotifyVolumeImages();
    return true;
}

std::unique_ptr<std::uint32_t[]> LayerContainer::CreateLayerBitBuffer(const std::uint16_t* samples,
                                                                      std::uint16_t key,
                                                                      std::uint32_t width,
                                                                      std::uint32_t height)
{
    const std::size_t count = std::size_t(width) * height;
    std::unique_ptr<std::uint32_t[]> plane(new (std::nothrow) std::uint32_t[count / 32 + 1]());
    if (!plane) {
        Tovo::Utils::WriteLog("LayerContainer::CreateLayerBitBuffer memory error");
        return nullptr;
    }
    if (!samples)
        return plane;
    for (std::size_t w = 0; w * 32 < count; ++w) {
        const std::size_t end = std::min(count, w * 32 + 32);
        std::uint32_t word = 0;
        for (std::size_t i = w * 32; i < end; ++i)
            word |= std::uint32_t(samples[i] != key) << (i & 31);
        plane[w] = word;
    }
    return plane;
}

void LayerContainer::FilterBitmaps(const std::vector<std::uint32_t*>& planes, const std::uint32_t* clear,
                                   std::uint32_t width, std::uint32_t height)
{
    Tovo::Utils::WriteLog("Filter bitmaps started");
    if (width < 3 || height < 3 || !clear)
        return;
    const std::vector<std::uint32_t> visited = VisitedVoxels(width, height);
    SweepPlanes(planes, clear, width, SpurThinning, visited);
    SweepPlanes(planes, clear, width, CornerContactThinning, visited);
}

} // namespace Tovo::Layers
