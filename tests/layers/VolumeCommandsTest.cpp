// Undo and redo of the volume's edits: parameter block, mirrors, clip box, brush bytes, mask sets.

#include "CountingObserver.h"
#include "VolumePhantom.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/layers/HistoryCommandLayerContainer.h"
#include "tovo/history/layers/HistoryCommandLayerContainerClipBox.h"
#include "tovo/history/layers/HistoryCommandLayerMask.h"
#include "tovo/history/layers/HistoryCommandLayerMaskContainer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerMask.h"
#include "tovo/layers/LayerMaskContainer.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace VolumeCommandsTestCases {

using namespace Tovo::Layers;
using namespace Tovo::History::Layers;

using Tovo::History::HistoryManager;
using Tovo::Test::CountingObserver;
using Tovo::Test::MakePhantom;
using Tovo::Test::PhantomValue;


// Makes an edit, steps the history back and forward, and compares the volume or its masks with
// copies taken around the edit. SetSliceStep records its own step; the other tests build the
// command by hand, before the edit for mirrors, clip box and set removal, after it for the brush
// stroke and the set addition. The history is one object shared by the tests and its commands
// point at volumes and masks local to a test, so it is emptied around each test.
class VolumeCommands : public testing::Test {
protected:
    void SetUp() override { history->ClearHistory(); }
    void TearDown() override { history->ClearHistory(); }
    HistoryManager* history = HistoryManager::GetInstance();
};

// Joins copies of the layers in stack order, so a change in the order of the layers shows up in a
// comparison just as a change within one layer does.
std::vector<std::uint16_t> Samples(const LayerContainer& volume)
{
    std::vector<std::uint16_t> all;
    for (std::uint32_t l = 0; l < volume.GetLayerCount(); ++l) {
        const Layer* layer = volume.GetLayer(l);
        all.insert(all.end(), layer->GetData(), layer->GetData() + layer->GetSampleCount());
    }
    return all;
}


TEST_F(VolumeCommands, ParameterBlockUndoRedoNotifiesOnce)
{
    LayerContainer volume;
    CountingObserver observer;
    volume.AddObserver(&observer);
    // Written straight into the block before the recorded step, so undoing the slice step must
    // leave these two points in place.
    volume.GetParameters().m_Curves.m_vecPoints[0] = {{1, 2, 3}, {4, 5, 6}};
    volume.SetSliceStep(2.5f);
    // Assigning a fresh observer resets the counts in place. The address registered with the
    // volume stays the same, so the counts of 1 below come from the undo alone.
    observer = CountingObserver();
    history->Undo();
    EXPECT_FLOAT_EQ(volume.GetParameters().m_fSliceStep, 1.0f);
    EXPECT_EQ(volume.GetParameters().m_Curves.m_vecPoints[0].size(), 2u);
    EXPECT_EQ(observer.controls, 1);
    EXPECT_EQ(observer.images, 1);
    EXPECT_EQ(observer.view3d, 1);
    history->Redo();
    EXPECT_FLOAT_EQ(volume.GetParameters().m_fSliceStep, 2.5f);
}

TEST_F(VolumeCommands, MirrorsAreTheirOwnInverse)
{
    // The same number picks the command's kind and the method run by mirror(), so the two must
    // agree: 1 right-left, 2 layer order, 3 front-back.
    for (int kind = 1; kind <= 3; ++kind) {
        SCOPED_TRACE(kind);
        LayerContainer volume;
        MakePhantom(volume, 5, 4, 3);
        const auto original = Samples(volume);
        auto mirror = [&] {
            if (kind == 1)
                volume.SwapRightLeftPixels();
            else if (kind == 2)
                volume.ReverseLayers();
            else
                volume.SwapFrontWithBack();
        };
        history->AddCommand(new HistoryCommandLayerContainer(nullptr, kind, &volume, nullptr));
        mirror();
        const auto mirrored = Samples(volume);
        // A mirror that changed nothing would make the undo and redo checks below pass without
        // testing anything.
        ASSERT_NE(mirrored, original);
        history->Undo();
        EXPECT_EQ(Samples(volume), original);
        history->Redo();
        EXPECT_EQ(Samples(volume), mirrored);
        // The volume ends with this pass of the loop, so the step pointing at it has to go first.
        history->ClearHistory();
    }
}

TEST_F(VolumeCommands, ClipBoxAndSavedFlagRestoreTogether)
{
    LayerContainer volume;
    MakePhantom(volume, 4, 4, 4, 1, 1, 1);
    volume.InitDisplayRanges(0, 100, 0, 100, false);
    const Tovo::Math::BoundingBox original = volume.GetClipBox();
    history->AddCommand(
        new HistoryCommandLayerContainerClipBox(nullptr, 0, &volume, volume.GetClipBox()));
    Tovo::Math::BoundingBox dragged(Tovo::Math::Point(-1, -1, -1), Tovo::Math::Point(0.5f, 1, 1));
    bool saved = true;
    // The new box goes in together with a flag of true, so undo has to bring back the old box and
    // false, and redo both new values.
    volume.SwapClipBox(dragged, saved);
    history->Undo();
    EXPECT_EQ(volume.GetClipBox().max, original.max);
    EXPECT_FALSE(volume.IsClipBoxSaved());
    history->Redo();
    EXPECT_EQ(volume.GetClipBox().max, Tovo::Math::Point(0.5f, 1, 1));
    EXPECT_TRUE(volume.IsClipBoxSaved());
}

// A stroke over two layer masks, touching bytes whose bits were partly set already: undo gives
// back every byte exactly, redo the painted state exactly.
TEST_F(VolumeCommands, BrushStrokeUndoIsByteExact)
{
    LayerContainer volume;
    MakePhantom(volume, 13, 7, 2);
    LayerMask masks[2];
    std::vector<std::uint8_t> before[2], after[2];
    auto* set = new Tovo::History::HistorySet();
    for (int m = 0; m < 2; ++m) {
        masks[m].Create(13, 7);
        // One running index covers all 13 x 7 = 91 pixels; every third bit is set in mask 0 and
        // every fourth in mask 1.
        for (std::uint32_t i = 0; i < 91; i += 3 + m)
            masks[m].SetBit(i % 13, i / 13, true);
        before[m].assign(masks[m].GetData(), masks[m].GetData() + masks[m].GetByteCount());
        std::map<std::int32_t, std::uint8_t> touched;
        for (std::uint32_t y = 1; y < 6; ++y)
            for (std::uint32_t x = 2 + m; x < 11; ++x) {
                // Bits run on from row to row without padding: pixel (3, 1) is bit 16, the first
                // of byte 2.
                const std::int32_t index = std::int32_t((y * 13 + x) / 8);
                // This must come before SetBit. emplace keeps the first value stored for a byte,
                // so the later pixels of the same byte can't replace it with a half-painted one.
                touched.emplace(index, masks[m].GetData()[index]);
                masks[m].SetBit(x, y, true);
            }
        after[m].assign(masks[m].GetData(), masks[m].GetData() + masks[m].GetByteCount());
        set->AddCommand(new HistoryCommandLayerMask(set, 0, &volume, &masks[m], touched));
    }
    // Both masks' commands sit in one set, so a single Undo takes back the whole stroke.
    history->PushSet(set);
    history->Undo();
    for (int m = 0; m < 2; ++m)
        EXPECT_EQ(std::vector<std::uint8_t>(masks[m].GetData(), masks[m].GetData() + before[m].size()),
                  before[m]);
    history->Redo();
    for (int m = 0; m < 2; ++m)
        EXPECT_EQ(std::vector<std::uint8_t>(masks[m].GetData(), masks[m].GetData() + after[m].size()),
                  after[m]);
    // The masks are locals and are gone by the time TearDown runs, so the step that points at them
    // is dropped here.
    history->Undo();
    history->ClearHistory();
}

TEST_F(VolumeCommands, RemovedMaskSetComesBackAtItsIndexAndIsFreedWithTheStep)
{
    LayerContainer volume;
    auto* a = new LayerMaskContainer(&volume);
    auto* b = new LayerMaskContainer(&volume);
    volume.InsertMaskSet(0, a);
    volume.InsertMaskSet(1, b);
    // Removal of the set at index 0: record kind 1, then take it out.
    history->AddCommand(new HistoryCommandLayerMaskContainer(nullptr, 1, &volume, a, 0));
    ASSERT_TRUE(volume.RemoveMaskSet(a));
    history->Undo();
    ASSERT_EQ(volume.GetMaskSets().size(), 2u);
    EXPECT_EQ(volume.GetMaskSets()[0], a);
    // Exactly one observer: the returning set is hooked up again, and not twice.
    EXPECT_EQ(a->GetObservers().size(), 1u);
    history->Redo();
    ASSERT_EQ(volume.GetMaskSets().size(), 1u);
    EXPECT_EQ(volume.GetMaskSets()[0], b);
    // Dropping the step while the set is removed destroys it (the leak checker watches).
    history->ClearHistory();

    // Addition: undo takes it out (owned by the command), dropping the redo list frees it.
    auto* c = new LayerMaskContainer(&volume);
    volume.InsertMaskSet(1, c);
    // Kind 2 records an addition, here after the insert; index 1 is the place behind b, the one
    // set left.
    history->AddCommand(new HistoryCommandLayerMaskContainer(nullptr, 2, &volume, c, 1));
    history->Undo();
    EXPECT_EQ(volume.GetMaskSets().size(), 1u);
    history->ClearRedo();
}

}  // namespace VolumeCommandsTestCases
