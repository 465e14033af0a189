#include "tovo/layers/LayerContainer.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/layers/HistoryCommandLayerContainer.h"
#include "tovo/history/layers/HistoryCommandLayerMaskContainer.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <new>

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

// Repeated passes over one plane until a pass clears nothing; returns the number cleared.
int ThinPlane(BitPlane& plane, const BitPlane& below, const BitPlane& above, std::uint32_t height,
              BitTest test)
{
    int total = 0;
    for (;;) {
        int cleared = 0;
        for (std::uint32_t r = 1; r + 1 < height; ++r) {
            for (std::uint32_t c = 1; c + 1 < plane.width; ++c) {
                const std::size_t i = std::size_t(r) * plane.width + c;
                const std::uint32_t word = plane.words[i >> 5];
                if (word == 0) {
                    // Skip to the column before the next word's first bit (the loop steps on).
                    const std::size_t next = ((i >> 5) + 1) << 5;
                    c = static_cast<std::uint32_t>(
                        std::min<std::size_t>(next - std::size_t(r) * plane.width - 1, plane.width));
                    continue;
                }
                if (((word >> (i & 31)) & 1u) && test(plane, below, above, r, c)) {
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

// Sweeps over the whole stack, repeated while a sweep clears more than 100 bits.
void SweepPlanes(const std::vector<std::uint32_t*>& planes, const std::uint32_t* clear,
                 std::uint32_t width, std::uint32_t height, BitTest test)
{
    // The clear plane is only read.
    const BitPlane none{const_cast<std::uint32_t*>(clear), width};
    int total = 0;
    do {
        total = 0;
        for (std::size_t i = 0; i < planes.size(); ++i) {
            BitPlane plane{planes[i], width};
            const BitPlane below = i == 0 ? none : BitPlane{planes[i - 1], width};
            const BitPlane above = i + 1 == planes.size() ? none : BitPlane{planes[i + 1], width};
            total += ThinPlane(plane, below, above, height, test);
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
    SweepPlanes(planes, clear, width, height, IsSpur);
    SweepPlanes(planes, clear, width, height, IsCornerContact);
}

} // namespace Tovo::Layers
