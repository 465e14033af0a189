#include "tovo/layers/LayerContainer.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/layers/HistoryCommandLayerContainer.h"
#include "tovo/history/layers/HistoryCommandLayerMaskContainer.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerMask.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/layers/PackedBitPlanes.h"
#include "tovo/utils/LargeArray.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/ParallelSlabs.h"

#include <algorithm>
#include <cstring>
#include <memory>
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
    using Word = std::uint32_t;

    const std::uint32_t* plane;
    const std::uint32_t* below;
    std::int64_t count;
    std::int64_t width;

    // The plane's (or the plane below's) bits at the voxels of word k moved by offset.
    Word At(std::int64_t k, std::int64_t offset) const { return Bits32(plane, count, k * 32 + offset); }
    Word Below(std::int64_t k, std::int64_t offset) const { return Bits32(below, count, k * 32 + offset); }
    std::int64_t Width() const { return width; }
    // Word k of another plane of the stack.
    static Word Of(const std::uint32_t* words, std::int64_t k) { return words[k]; }
};

// Four consecutive words of a plane's bits as one vector.
using Words4 = std::uint32_t __attribute__((vector_size(16)));

// PlaneWords for words k .. k + 3 at once, each lane what PlaneWords gives for its word, for
// words whose moved bits all lie inside the plane (Inside).
struct PlaneWords4 {
    using Word = Words4;

    const PlaneWords& words;

    // Whether the moved bits of words k .. k + 3 lie inside the plane for every offset of a
    // screen (at most a row and a column).
    bool Inside(std::int64_t k) const
    {
        const std::int64_t reach = (words.width + 1) / 32 + 1;
        return k >= reach && k + 4 + reach < words.count;
    }
    std::int64_t Width() const { return words.width; }
    Word At(std::int64_t k, std::int64_t offset) const { return Moved(words.plane, k, offset); }
    Word Below(std::int64_t k, std::int64_t offset) const { return Moved(words.below, k, offset); }
    static Word Of(const std::uint32_t* bits, std::int64_t k)
    {
        Word word;
        std::memcpy(&word, bits + k, sizeof word);
        return word;
    }
    // Lane j: bits 32 (k + j) + offset on of the plane, as Bits32 reads them.
    static Word Moved(const std::uint32_t* bits, std::int64_t k, std::int64_t offset)
    {
        const std::int64_t first = k + (offset >> 5);
        const unsigned shift = static_cast<unsigned>(offset & 31);
        const Word low = Of(bits, first);
        if (shift == 0)
            return low;
        return (low >> shift) | (Of(bits, first + 1) << (32 - shift));
    }
};

// At most two of six neighbours set: not three or more, counted by two full adders.
template <typename Words>
typename Words::Word SpurWord(const Words& p, const std::uint32_t* above, std::int64_t k)
{
    using Word = typename Words::Word;
    const Word a = p.At(k, -1), b = p.At(k, 1), c = p.At(k, -p.Width());
    const Word d = p.At(k, p.Width()), e = p.Below(k, 0), f = Words::Of(above, k);
    const Word s0 = a ^ b ^ c, c0 = (a & b) | (c & (a ^ b));
    const Word s1 = d ^ e ^ f, c1 = (d & e) | (f & (d ^ e));
    return ~((c0 & c1) | ((c0 | c1) & (s0 | s1)));
}

// IsCornerContact for 32 voxels at once.
template <typename Words>
typename Words::Word CornerContactWord(const Words& p, const std::uint32_t*, std::int64_t k)
{
    using Word = typename Words::Word;
    const std::int64_t w = p.Width();
    const Word qC = p.Below(k, 0);
    Word hit{};
    static const int diagonals[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (const auto& d : diagonals) {
        const std::int64_t rowStep = d[0] * w, columnStep = d[1];
        const Word e1 = p.At(k, rowStep), e2 = p.At(k, columnStep), g = p.At(k, rowStep + columnStep);
        const Word qE1 = p.Below(k, rowStep), qE2 = p.Below(k, columnStep);
        hit |= g & ~e1 & ~e2;
        hit |= p.Below(k, rowStep + columnStep) & (~e1 | (~qE1 & ~g)) & (~e2 | (~qE2 & ~g)) & (~qC | (~qE1 & ~qE2));
    }
    for (const std::int64_t offset : {std::int64_t(1), std::int64_t(-1), -w, w})
        hit |= p.Below(k, offset) & ~p.At(k, offset) & ~qC;
    return hit;
}

// A thinning: its test of one voxel, its screen of one word and of four words at once, and
// whether the test reads the plane above. The spur test is monotone: it only ever marks more
// voxels as the planes lose voxels, so thinning a plane until nothing changes leaves the same
// voxels whatever the order of the visits: the largest set of the plane's voxels none of which
// the test marks. The corner-contact test is not, and reads only the plane and the plane below.
struct Thinning {
    BitTest test;
    std::uint32_t (*screen)(const PlaneWords& plane, const std::uint32_t* above, std::int64_t k);
    Words4 (*screen4)(const PlaneWords4& plane, const std::uint32_t* above, std::int64_t k);
    bool readsAbove;
};

constexpr Thinning SpurThinning{IsSpur, SpurWord<PlaneWords>, SpurWord<PlaneWords4>, true};
constexpr Thinning CornerContactThinning{IsCornerContact, CornerContactWord<PlaneWords>,
                                         CornerContactWord<PlaneWords4>, false};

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
// the voxels before it left; words whose screen is empty are passed over whole. A voxel whose
// neighbours have not changed since its last test keeps its result, so after the first pass
// only the words marked in `dirty` (one bit a word, all clear before and after), those next to
// a voxel cleared since they were last visited, are visited.
int ThinPlane(BitPlane& plane, const BitPlane& below, const BitPlane& above, const Thinning& thinning,
              const std::vector<std::uint32_t>& visited, std::uint32_t* dirty)
{
    const PlaneWords words{plane.words, below.words, static_cast<std::int64_t>(visited.size()), plane.width};
    const std::int64_t width = plane.width;
    const auto mark = [&](std::int64_t i) {
        for (const std::int64_t row : {-width, std::int64_t(0), width})
            for (const std::int64_t column : {-1, 0, 1}) {
                const std::int64_t k = (i + row + column) >> 5;
                dirty[k >> 5] |= 1u << (k & 31);
            }
    };
    // The first pass screens four words at once, when the first of them with voxels is reached:
    // each keeps its screen until a voxel cleared since marks it, after which it is screened
    // as it then stands.
    const PlaneWords4 four{words};
    std::int64_t block = -1;
    Words4 blockScreens{};
    int total = 0;
    for (bool first = true;; first = false) {
        int cleared = 0;
        for (std::int64_t k = 0; k < words.count; ++k) {
            std::uint32_t& flag = dirty[k >> 5];
            const bool wasMarked = (flag >> (k & 31)) & 1u;
            if (!first && !wasMarked) {
                // Nothing marked from here to the end of this word of flags.
                if ((flag >> (k & 31)) == 0)
                    k |= 31;
                continue;
            }
            flag &= ~(1u << (k & 31));
            const std::uint32_t bits = plane.words[k] & visited[std::size_t(k)];
            if (bits == 0)
                continue;
            std::uint32_t screen;
            if (first && !wasMarked && four.Inside(k & ~std::int64_t(3))) {
                if ((k & ~std::int64_t(3)) != block) {
                    block = k & ~std::int64_t(3);
                    blockScreens = thinning.screen4(four, above.words, block);
                }
                screen = blockScreens[k & 3];
            } else {
                screen = thinning.screen(words, above.words, k);
            }
            const std::uint32_t marked = bits & screen;
            if (marked == 0)
                continue;
            // From the first marked voxel on, one by one: a cleared voxel changes the tests of
            // those after it.
            const unsigned firstMarked = static_cast<unsigned>(__builtin_ctz(marked));
            for (std::uint32_t m = bits >> firstMarked << firstMarked; m != 0; m &= m - 1) {
                const std::size_t i = std::size_t(k) * 32 + static_cast<unsigned>(__builtin_ctz(m));
                const std::uint32_t r = static_cast<std::uint32_t>(i / plane.width);
                const std::uint32_t c = static_cast<std::uint32_t>(i - std::size_t(r) * plane.width);
                if (thinning.test(plane, below, above, r, c)) {
                    plane.Clear(r, c);
                    mark(static_cast<std::int64_t>(i));
                    ++cleared;
                }
            }
        }
        total += cleared;
        if (cleared == 0)
            return total;
    }
}

// The work list of a monotone thinning that goes on from a plane thinned against more voxels
// below than the plane below has kept: its voxels are queued at most once at a time.
class PeelQueue {
public:
    // False when out of memory.
    bool Reserve(std::size_t words)
    {
        try {
            m_queued.assign(words, 0u);
            m_list.reserve(words * 32);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    // Thins the plane, whose voxels the test marked none of against `below` with the voxels of
    // `lost` set too, against `below`: from the voxels above those lost on, and on from the
    // neighbours of each voxel it clears. Returns the number cleared.
    int Peel(BitPlane& plane, const BitPlane& below, const std::uint32_t* lost, const BitPlane& above,
             const Thinning& thinning, const std::vector<std::uint32_t>& visited)
    {
        for (std::size_t k = 0; k < visited.size(); ++k)
            for (std::uint32_t m = lost[k] & plane.words[k] & visited[k]; m != 0; m &= m - 1)
                Push(k * 32 + static_cast<unsigned>(__builtin_ctz(m)));
        const std::size_t width = plane.width;
        int cleared = 0;
        while (!m_list.empty()) {
            const std::size_t i = m_list.back();
            m_list.pop_back();
            m_queued[i >> 5] &= ~(1u << (i & 31));
            const std::uint32_t r = static_cast<std::uint32_t>(i / width);
            const std::uint32_t c = static_cast<std::uint32_t>(i - r * width);
            if (!thinning.test(plane, below, above, r, c))
                continue;
            plane.Clear(r, c);
            ++cleared;
            for (const std::size_t j : {i - 1, i + 1, i - width, i + width})
                if ((plane.words[j >> 5] & visited[j >> 5]) >> (j & 31) & 1u)
                    Push(j);
        }
        return cleared;
    }

private:
    void Push(std::size_t i)
    {
        std::uint32_t& word = m_queued[i >> 5];
        const std::uint32_t bit = 1u << (i & 31);
        if (word & bit)
            return;
        word |= bit;
        m_list.push_back(static_cast<std::uint32_t>(i));
    }

    std::vector<std::uint32_t> m_queued;
    std::vector<std::uint32_t> m_list;
};

// What the sweeps work with besides the planes: a copy of every plane as the sweep found it (in
// the caller's room, or as large as the stack of its own, so taken on huge pages: one thread
// makes it, and paying a page fault per 4 KiB of it left the other cores idle), the voxels a
// plane below has lost in the sweep,
// the words each plane's thinning is to visit again and the work list of the spur thinning.
struct SweepBuffers {
    std::unique_ptr<std::uint32_t[]> ownFound;
    std::uint32_t* found = nullptr;
    std::vector<std::uint32_t> lost, dirty;
    PeelQueue queue;
};

// Sweeps of a monotone thinning over the whole stack, repeated while a sweep clears more than
// 100 bits; in a sweep each plane is thinned, bottom first, against the plane below as the
// sweep has left it and the plane above as the sweep found it.
//
// A plane's thinning depends on the plane below it as this sweep leaves it. The sweep runs in
// two steps: first the planes are thinned side by side on parallel threads, each against copies
// of its neighbours as the sweep found them; then, from the bottom, each plane whose plane below
// has lost voxels in this sweep goes on from the voxels above those lost. The result is the same
// whatever the order of the visits, and the first step kept all it keeps, so this gives the
// planes of the one-by-one sweep. Planes left as their last thinning left them, between
// neighbours that have not changed since, would clear nothing: later sweeps pass over them (and
// over those whose plane above has changed, when the test does not read it).
void SweepPlanes(const std::vector<std::uint32_t*>& planes, const std::uint32_t* clear, std::uint32_t width,
                 const Thinning& thinning, const std::vector<std::uint32_t>& visited, SweepBuffers& buffers)
{
    const std::size_t count = planes.size();
    const std::size_t words = visited.size();
    // The planes this sweep thins whatever happens below them, and the number each sweep clears.
    std::vector<char> thin(count, 1);
    std::vector<int> cleared(count, 0);
    // The clear plane is only read.
    const BitPlane none{const_cast<std::uint32_t*>(clear), width};
    const auto foundPlane = [&](std::size_t i) { return BitPlane{buffers.found + i * words, width}; };
    const std::size_t flagWords = words / 32 + 1;
    const auto dirty = [&](std::size_t i) { return buffers.dirty.data() + i * flagWords; };
    // The copy of a plane that has changed, once no thinning of this sweep reads it any more.
    const auto keepCopy = [&](std::size_t i) {
        if (cleared[i] > 0)
            std::copy(planes[i], planes[i] + words, foundPlane(i).words);
    };
    Tovo::Utils::ParallelSlabs(count, 1, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            std::copy(planes[i], planes[i] + words, foundPlane(i).words);
    });
    int total = 0;
    do {
        std::fill(cleared.begin(), cleared.end(), 0);
        std::vector<std::size_t> sideBySide;
        for (std::size_t i = 0; i < count; ++i)
            if (thin[i])
                sideBySide.push_back(i);
        Tovo::Utils::ParallelSlabs(sideBySide.size(), 1, [&](std::size_t from, std::size_t to) {
            for (std::size_t j = from; j < to; ++j) {
                const std::size_t i = sideBySide[j];
                BitPlane plane{planes[i], width};
                cleared[i] = ThinPlane(plane, i == 0 ? none : foundPlane(i - 1),
                                       i + 1 == count ? none : foundPlane(i + 1), thinning, visited, dirty(i));
            }
        });
        total = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const bool belowChanged = i > 0 && cleared[i - 1] > 0;
            BitPlane plane{planes[i], width};
            const BitPlane below = i == 0 ? none : BitPlane{planes[i - 1], width};
            const BitPlane above = i + 1 == count ? none : foundPlane(i + 1);
            if (belowChanged) {
                std::uint32_t* lost = buffers.lost.data();
                const std::uint32_t* was = foundPlane(i - 1).words;
                for (std::size_t k = 0; k < words; ++k)
                    lost[k] = was[k] & ~below.words[k];
                cleared[i] += buffers.queue.Peel(plane, below, lost, above, thinning, visited);
            }
            total += cleared[i];
            if (i > 0)
                keepCopy(i - 1);
        }
        if (count > 0)
            keepCopy(count - 1);
        Tovo::Utils::WriteLog("Total deleted %d", total);
        // The next sweep thins the planes whose plane above has changed.
        for (std::size_t i = 0; i < count; ++i)
            thin[i] = thinning.readsAbove && i + 1 < count && cleared[i + 1] > 0;
    } while (total > 100);
}

// Sweeps of the corner-contact thinning, repeated while a sweep clears more than 100 voxels: in a
// sweep each plane, bottom first, is thinned of the voxels that meet the plane below only across
// an edge or a corner, against the plane below as the sweep has left it. The test is not
// monotone (a voxel the plane below loses can save a voxel as well as doom it), so a plane's
// thinning holds only against the plane below as it is left.
//
// The sweep runs in two steps: first the planes are thinned side by side on parallel threads,
// each against a copy of the plane below as the sweep found it; then, from the bottom, each plane
// whose plane below has lost voxels in this sweep is put back as the sweep found it and thinned
// again against the plane below as it is now left. A plane whose plane below kept all its
// voxels was thinned against that plane as it is left, so every plane ends as the one-by-one
// sweep leaves it. A plane thinning leaves no voxel the test marks, so in a later sweep only the
// planes whose plane below changes in that sweep are thinned, and those only in the second step.
void ThinCornerContacts(const std::vector<std::uint32_t*>& planes, const std::uint32_t* clear, std::uint32_t width,
                        const std::vector<std::uint32_t>& visited, SweepBuffers& buffers)
{
    const std::size_t count = planes.size();
    const std::size_t words = visited.size();
    // The clear plane is only read.
    const BitPlane none{const_cast<std::uint32_t*>(clear), width};
    const auto foundPlane = [&](std::size_t i) { return BitPlane{buffers.found + i * words, width}; };
    const std::size_t flagWords = words / 32 + 1;
    const auto dirty = [&](std::size_t i) { return buffers.dirty.data() + i * flagWords; };
    std::vector<int> cleared(count, 0);
    bool first = true;
    int total = 0;
    do {
        std::fill(cleared.begin(), cleared.end(), 0);
        if (first) {
            Tovo::Utils::ParallelSlabs(count, 1, [&](std::size_t from, std::size_t to) {
                for (std::size_t i = from; i < to; ++i)
                    std::copy(planes[i], planes[i] + words, foundPlane(i).words);
            });
            Tovo::Utils::ParallelSlabs(count, 1, [&](std::size_t from, std::size_t to) {
                for (std::size_t i = from; i < to; ++i) {
                    BitPlane plane{planes[i], width};
                    cleared[i] = ThinPlane(plane, i == 0 ? none : foundPlane(i - 1), none, CornerContactThinning,
                                           visited, dirty(i));
                }
            });
        }
        total = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0 && cleared[i - 1] > 0) {
                if (first)
                    std::copy(foundPlane(i).words, foundPlane(i).words + words, planes[i]);
                BitPlane plane{planes[i], width};
                cleared[i] = ThinPlane(plane, BitPlane{planes[i - 1], width}, none, CornerContactThinning, visited,
                                       dirty(i));
            }
            total += cleared[i];
        }
        Tovo::Utils::WriteLog("Total deleted %d", total);
        first = false;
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
    AppendMaskSet(mask, set, false);
    return true;
}

bool LayerContainer::CreateNewMaskFromFilter()
{
    std::unique_ptr<LayerMaskContainer> mask(new (std::nothrow) LayerMaskContainer(this));
    if (!mask) {
        Tovo::Utils::WriteLog("LayerContainer::CreateNewMaskFromFilter memory error (1)");
        return false;
    }
    const std::uint16_t low = m_Parameters->m_nImageRangeLow;
    const std::uint16_t high = m_Parameters->m_nImageRangeHigh;
    for (std::uint32_t index = 0; index < GetLayerCount(); ++index) {
        const Layer* layer = GetLayer(index);
        if (!layer || !layer->GetData())
            continue;
        auto bits = std::unique_ptr<LayerMask>(new (std::nothrow) LayerMask());
        if (!bits || !bits->Create(layer->GetWidth(), layer->GetHeight())) {
            Tovo::Utils::WriteLog("LayerContainer::CreateNewMaskFromFilter memory error (3)");
            return false;
        }
        const std::uint16_t* samples = layer->GetData();
        for (std::uint32_t y = 0; y < layer->GetHeight(); ++y) {
            for (std::uint32_t x = 0; x < layer->GetWidth(); ++x) {
                const std::uint16_t sample = samples[std::size_t(y) * layer->GetWidth() + x];
                if (sample >= low && sample <= high)
                    bits->SetBit(x, y, true);
            }
        }
        if (bits->IsEmpty())
            continue;
        if (!mask->AddLayerMask(layer, bits.get())) {
            Tovo::Utils::WriteLog("LayerContainer::CreateNewMaskFromFilter memory error (3)");
            return false;
        }
        bits.release();
    }
    AppendMaskSet(mask.release(), nullptr, true);
    return true;
}

void LayerContainer::AppendMaskSet(LayerMaskContainer* mask, HistorySet* set, bool makeActive)
{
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
    if (makeActive)
        m_Parameters->m_nActiveMask = static_cast<int>(m_vecMasks.size()) - 1;
    NotifyModified();
    NotifyControls();
    NotifyVolumeImages();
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
    if (samples)
        FillLayerBitBuffer(samples, key, width, height, plane.get());
    return plane;
}

void LayerContainer::FillLayerBitBuffer(const std::uint16_t* samples, std::uint16_t key, std::uint32_t width,
                                        std::uint32_t height, std::uint32_t* plane)
{
    const std::size_t count = std::size_t(width) * height;
    for (std::size_t w = 0; w < count / 32 + 1; ++w) {
        const std::size_t end = std::min(count, w * 32 + 32);
        std::uint32_t word = 0;
        for (std::size_t i = w * 32; i < end; ++i)
            word |= std::uint32_t(samples[i] != key) << (i & 31);
        plane[w] = word;
    }
}

bool LayerContainer::FilterBitmaps(const std::vector<std::uint32_t*>& planes, const std::uint32_t* clear,
                                   std::uint32_t width, std::uint32_t height, std::uint32_t* scratch)
{
    Tovo::Utils::WriteLog("Filter bitmaps started");
    if (width < 3 || height < 3 || !clear)
        return true;
    // Everything the sweeps need is taken before the planes change.
    std::vector<std::uint32_t> visited;
    SweepBuffers buffers;
    bool allocated = true;
    try {
        visited = VisitedVoxels(width, height);
        if (!scratch)
            buffers.ownFound = Tovo::Utils::NewLargeArray<std::uint32_t>(planes.size() * visited.size());
        buffers.found = scratch ? scratch : buffers.ownFound.get();
        buffers.lost.resize(visited.size());
        buffers.dirty.resize(planes.size() * (visited.size() / 32 + 1));
    } catch (const std::bad_alloc&) {
        allocated = false;
    }
    if (!allocated || !buffers.found || !buffers.queue.Reserve(visited.size())) {
        Tovo::Utils::WriteLog("LayerContainer::FilterBitmaps memory error (%u)", width);
        return false;
    }
    SweepPlanes(planes, clear, width, SpurThinning, visited, buffers);
    ThinCornerContacts(planes, clear, width, visited, buffers);
    return true;
}

} // namespace Tovo::Layers
