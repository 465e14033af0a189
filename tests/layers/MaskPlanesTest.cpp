// Bit planes made from layers, the thinning of a stack of them, and new empty mask sets.

#include "CountingObserver.h"
#include "DicomCorpus.h"
#include "VolumePhantom.h"

#include "tests/support/CoreBinding.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerMaskContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace MaskPlanesTestCases {

using namespace Tovo::Layers;

using Tovo::History::HistoryManager;
using Tovo::History::HistorySet;
using Tovo::Test::CountingObserver;

namespace {

// A stack of packed planes with unpacked access, sized as the container sizes them.
struct Stack {
    std::uint32_t w, h;
    std::vector<std::unique_ptr<std::uint32_t[]>> planes;
    std::unique_ptr<std::uint32_t[]> clear;

    Stack(std::uint32_t w, std::uint32_t h, std::size_t n) : w(w), h(h)
    {
        for (std::size_t i = 0; i < n; ++i)
            planes.emplace_back(new std::uint32_t[Words()]());
        clear.reset(new std::uint32_t[Words()]());
    }
    std::size_t Words() const { return std::size_t(w) * h / 32 + 1; }
    bool Get(std::size_t p, std::uint32_t r, std::uint32_t c) const
    {
        const std::size_t i = std::size_t(r) * w + c;
        return (planes[p][i / 32] >> (i % 32)) & 1u;
    }
    void Set(std::size_t p, std::uint32_t r, std::uint32_t c)
    {
        const std::size_t i = std::size_t(r) * w + c;
        planes[p][i / 32] |= 1u << (i % 32);
    }
    void Box(std::size_t p0, std::uint32_t r0, std::uint32_t c0, std::uint32_t size)
    {
        for (std::size_t p = p0; p < p0 + size; ++p)
            for (std::uint32_t r = r0; r < r0 + size; ++r)
                for (std::uint32_t c = c0; c < c0 + size; ++c)
                    Set(p, r, c);
    }
    int Count() const
    {
        int n = 0;
        for (std::size_t p = 0; p < planes.size(); ++p)
            for (std::uint32_t r = 0; r < h; ++r)
                for (std::uint32_t c = 0; c < w; ++c)
                    n += Get(p, r, c);
        return n;
    }
    bool Filter()
    {
        std::vector<std::uint32_t*> list;
        for (auto& plane : planes)
            list.push_back(plane.get());
        return LayerContainer::FilterBitmaps(list, clear.get(), w, h);
    }
};

// A plain voxel-array statement of the same thinning, written from the rules rather than from
// the packed implementation, to compare against on random stacks.
class ReferenceThinning {
public:
    ReferenceThinning(const Stack& s) : w(int(s.w)), h(int(s.h)), n(int(s.planes.size()))
    {
        v.assign(std::size_t(n) * w * h, 0);
        for (int p = 0; p < n; ++p)
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c)
                    v[Index(p, r, c)] = s.Get(std::size_t(p), std::uint32_t(r), std::uint32_t(c));
    }
    bool At(int p, int r, int c) const { return p >= 0 && p < n && v[Index(p, r, c)]; }
    // The spur sweeps: a voxel with at most two of its six face neighbours goes.
    void RunSpurs()
    {
        Sweeps([this](int p, int r, int c) {
            return At(p, r, c - 1) + At(p, r, c + 1) + At(p, r - 1, c) + At(p, r + 1, c) +
                       At(p - 1, r, c) + At(p + 1, r, c) <= 2;
        });
    }
    // The corner-contact sweeps: each plane, from the bottom, against the plane below as the
    // sweep has left it.
    void RunCorners()
    {
        Sweeps([this](int p, int r, int c) { return CornerContact(p, r, c); });
    }
    // Whether the voxel meets a voxel of its own plane or of the plane below only across an
    // edge or a corner, with no face path between them inside their 2 x 2 x 2 cube.
    bool CornerContact(int p, int r, int c) const
    {
        const int q = p - 1;
        for (int dr : {-1, 1})
            for (int dc : {-1, 1}) {
                const bool e1 = At(p, r + dr, c), e2 = At(p, r, c + dc), g = At(p, r + dr, c + dc);
                if (g && !e1 && !e2)
                    return true;
                // Face paths of three steps from here to the corner below.
                const bool path = (e1 && (At(q, r + dr, c) || g)) || (e2 && (At(q, r, c + dc) || g)) ||
                                  (At(q, r, c) && (At(q, r + dr, c) || At(q, r, c + dc)));
                if (At(q, r + dr, c + dc) && !path)
                    return true;
            }
        for (auto [dr, dc] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}})
            if (At(q, r + dr, c + dc) && !At(p, r + dr, c + dc) && !At(q, r, c))
                return true;
        return false;
    }
    std::vector<char> v;

private:
    std::size_t Index(int p, int r, int c) const { return (std::size_t(p) * h + r) * w + c; }
    template <class Test> void Sweeps(Test test)
    {
        int total;
        do {
            total = 0;
            for (int p = 0; p < n; ++p) {
                int cleared;
                do {
                    cleared = 0;
                    for (int r = 1; r < h - 1; ++r)
                        for (int c = 1; c < w - 1; ++c)
                            if (v[Index(p, r, c)] && test(p, r, c)) {
                                v[Index(p, r, c)] = 0;
                                ++cleared;
                            }
                    total += cleared;
                } while (cleared);
            }
            totals.push_back(total);
        } while (total > 100);
    }

public:
    int w, h, n;
    // The number cleared by each sweep.
    std::vector<int> totals;
};

} // namespace

TEST(LayerBitBuffer, SetsTheBitOfEverySampleOtherThanTheKeyLowBitFirst)
{
    // 5 x 7 = 35 samples: two words, the second holding three bits; 8 x 4 = 32 fills one word
    // and still gets the spare one.
    for (auto [w, h] : {std::pair{5u, 7u}, {8u, 4u}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        std::vector<std::uint16_t> samples(std::size_t(w) * h, 7);
        std::mt19937 random(w);
        for (auto& s : samples)
            if (random() % 3 == 0)
                s = static_cast<std::uint16_t>(random() % 5);
        const auto plane = LayerContainer::CreateLayerBitBuffer(samples.data(), 7, w, h);
        ASSERT_NE(plane, nullptr);
        const std::size_t words = std::size_t(w) * h / 32 + 1;
        for (std::size_t word = 0; word < words; ++word) {
            std::uint32_t expected = 0;
            for (std::size_t bit = 0; bit < 32; ++bit) {
                const std::size_t i = word * 32 + bit;
                if (i < samples.size() && samples[i] != 7)
                    expected |= 1u << bit;
            }
            EXPECT_EQ(plane[word], expected) << "word " << word;
        }
    }
}

TEST(FilterBitmaps, SpursAndLoneVoxelsDisappearSolidBlocksStay)
{
    Stack s(12, 10, 6);
    s.Set(2, 4, 4);                 // isolated voxel: no face neighbour
    for (std::uint32_t c = 1; c <= 10; ++c)
        s.Set(4, 7, c);             // rod along a row: two face neighbours each
    s.Box(1, 1, 7, 3);              // a solid block keeps every voxel (corners have three)
    s.Filter();
    EXPECT_FALSE(s.Get(2, 4, 4));
    for (std::uint32_t c = 1; c <= 10; ++c)
        EXPECT_FALSE(s.Get(4, 7, c)) << c;
    EXPECT_EQ(s.Count(), 27);
}

TEST(FilterBitmaps, BlocksTouchingAtOneCornerLoseOnlyTheContactVoxel)
{
    Stack s(10, 10, 8);
    s.Box(1, 2, 2, 3); // planes 1-3, rows 2-4, columns 2-4
    s.Box(4, 5, 5, 3); // planes 4-6, rows 5-7, columns 5-7: corner (4, 5, 5) meets (3, 4, 4)
    s.Filter();
    EXPECT_FALSE(s.Get(4, 5, 5));
    EXPECT_TRUE(s.Get(3, 4, 4));
    EXPECT_EQ(s.Count(), 53);
}

TEST(FilterBitmaps, OuterRowsAndColumnsAreNeverVisited)
{
    Stack s(9, 6, 3);
    s.Set(1, 0, 4);
    s.Set(1, 5, 4);
    s.Set(1, 3, 0);
    s.Set(1, 3, 8);
    s.Filter();
    EXPECT_EQ(s.Count(), 4);
}

TEST(FilterBitmaps, SweepsRepeatOnlyWhileMoreThanAHundredAreDeleted)
{
    // n isolated voxels: the first spur sweep deletes all of them; the sweep repeats only above 100.
    struct Case {
        int voxels;
        std::vector<QString> lines;
    };
    const Case cases[] = {
        {100, {"Filter bitmaps started", "Total deleted 100", "Total deleted 0"}},
        {101, {"Filter bitmaps started", "Total deleted 101", "Total deleted 0", "Total deleted 0"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.voxels);
        Stack s(30, 30, 1);
        int placed = 0;
        for (std::uint32_t r = 1; r < 29 && placed < test.voxels; r += 2)
            for (std::uint32_t c = 1; c < 29 && placed < test.voxels; c += 2, ++placed)
                s.Set(0, r, c);
        ASSERT_EQ(placed, test.voxels);
        Tovo::Test::LogCapture log;
        s.Filter();
        EXPECT_EQ(s.Count(), 0);
        const QStringList lines = log.Lines();
        ASSERT_EQ(lines.size(), int(test.lines.size())) << lines.join('|').toStdString();
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], test.lines[std::size_t(i)]);
    }
}

TEST(FilterBitmaps, PackedPlanesAgreeWithAVoxelArrayOnRandomStacks)
{
    // Widths that are not multiples of 32, so rows start inside words and empty words are skipped;
    // the larger stacks take several spur sweeps and more planes than threads. The planes are
    // thinned side by side on as many threads as the cores allow. Every number of cores must
    // clear the voxels, and count the sweeps, of the one-by-one sweeps from the bottom plane up:
    // first those of spurs, then those of voxels that meet the plane below or their own plane
    // only across an edge or a corner.
    for (auto [w, h, n, density] : {std::tuple{37u, 23u, 6u, 2u}, {64u, 9u, 5u, 3u}, {45u, 31u, 4u, 8u},
                                    {101u, 40u, 9u, 4u}, {70u, 52u, 23u, 3u}, {33u, 90u, 40u, 2u},
                                    {48u, 48u, 40u, 3u}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h << "x" << n << " 1/" << density);
        Stack original(w, h, n);
        std::mt19937 random(w * h + n);
        for (std::size_t p = 0; p < n; ++p)
            for (std::uint32_t r = 0; r < h; ++r)
                for (std::uint32_t c = 0; c < w; ++c)
                    if (random() % density != 0)
                        original.Set(p, r, c);
        ReferenceThinning reference(original);
        reference.RunSpurs();
        reference.RunCorners();
        QStringList lines{QStringLiteral("Filter bitmaps started")};
        for (const int total : reference.totals)
            lines << QStringLiteral("Total deleted %1").arg(total);
#if defined(__linux__)
        for (const std::size_t cores : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(8)}) {
            Tovo::Test::CoreBinding binding(cores);
            ASSERT_TRUE(binding.Bound());
            SCOPED_TRACE(testing::Message() << binding.Cores() << " cores");
#endif
            Stack s(w, h, n);
            for (std::size_t p = 0; p < n; ++p)
                std::copy(original.planes[p].get(), original.planes[p].get() + s.Words(), s.planes[p].get());
            Tovo::Test::LogCapture log;
            ASSERT_TRUE(s.Filter());
            EXPECT_GT(s.Count(), 0);
            EXPECT_EQ(log.Lines().join(" / ").toStdString(), lines.join(" / ").toStdString());
            int differ = 0, firstPlane = -1;
            for (int p = 0; p < reference.n; ++p)
                for (int r = 0; r < reference.h; ++r)
                    for (int c = 0; c < reference.w; ++c)
                        if (s.Get(std::size_t(p), std::uint32_t(r), std::uint32_t(c)) != reference.At(p, r, c)) {
                            firstPlane = firstPlane < 0 ? p : firstPlane;
                            ++differ;
                        }
            EXPECT_EQ(differ, 0) << "first in plane " << firstPlane;
#if defined(__linux__)
        }
#endif
    }
}

class NewEmptyMask : public testing::Test {
protected:
    void SetUp() override
    {
        history->ClearHistory();
        Tovo::Test::MakePhantom(volume, 4, 3, 2);
        volume.AddObserver(&observer);
    }
    void TearDown() override { history->ClearHistory(); }
    HistoryManager* history = HistoryManager::GetInstance();
    LayerContainer volume;
    CountingObserver observer;
};

TEST_F(NewEmptyMask, OwnStepOfTwoCommandsUndoRemovesRedoRestores)
{
    volume.GetParameters().m_nActiveMask = -1;
    ASSERT_TRUE(volume.CreateNewemptyMask(nullptr));
    ASSERT_EQ(volume.GetMaskSets().size(), 1u);
    LayerMaskContainer* set = volume.GetMaskSets()[0];
    EXPECT_EQ(set->GetObservers().size(), 1u);
    EXPECT_EQ(volume.GetParameters().m_nActiveMask, -1);
    EXPECT_EQ(observer.modified, 1);
    EXPECT_EQ(observer.controls, 1);
    EXPECT_EQ(observer.images, 1);
    ASSERT_TRUE(history->CanUndo());

    ASSERT_TRUE(volume.CreateNewemptyMask(nullptr));
    ASSERT_EQ(volume.GetMaskSets().size(), 2u);
    history->Undo();
    ASSERT_EQ(volume.GetMaskSets().size(), 1u);
    EXPECT_EQ(volume.GetMaskSets()[0], set);
    history->Undo();
    EXPECT_TRUE(volume.GetMaskSets().empty());
    EXPECT_FALSE(history->CanUndo());
    history->Redo();
    ASSERT_EQ(volume.GetMaskSets().size(), 1u);
    EXPECT_EQ(volume.GetMaskSets()[0], set);
}

TEST_F(NewEmptyMask, GivenSetReceivesBothCommandsAndIsNotPushed)
{
    auto* set = new HistorySet();
    ASSERT_TRUE(volume.CreateNewemptyMask(set));
    EXPECT_EQ(set->GetCommandCount(), 2);
    EXPECT_FALSE(history->CanUndo());
    history->PushSet(set);
    history->Undo();
    EXPECT_TRUE(volume.GetMaskSets().empty());
}

}  // namespace MaskPlanesTestCases
