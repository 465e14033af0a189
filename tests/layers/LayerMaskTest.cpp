// Layer masks, mask sets and the layer pool.

#include "tovo/history/HistoryManager.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerMask.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/layers/LayerMaskContainerObserver.h"
#include "tovo/layers/LayerPool.h"

#include <gtest/gtest.h>

namespace LayerMaskTestCases {

using namespace Tovo::Layers;

using Tovo::History::HistoryManager;

namespace {

// Records one letter per notification, so a test can compare the order of the calls as well as
// their number.
struct MaskObserver : LayerMaskContainerObserver {
    std::string calls;
    void NotifyControls() override { calls += 'C'; }
    void NotifyVolumeImages() override { calls += 'I'; }
    void Notify3DView() override { calls += '3'; }
    void NotifyModified() override { calls += 'M'; }
};

} // namespace

// Bits are numbered y * width + x without padding at row ends, and the lowest bit of a byte comes
// first.
TEST(LayerMask, BitLayoutAndResize)
{
    LayerMask mask;
    EXPECT_TRUE(mask.IsEmpty());
    ASSERT_TRUE(mask.Create(3, 3));
    EXPECT_EQ(mask.GetByteCount(), 2u);
    // Bit 2 * 3 + 2 = 8 is the first bit of the second byte, hence 0x01 in byte 1.
    mask.SetBit(2, 2, true);
    EXPECT_EQ(mask.GetData()[1], 0x01);
    mask.SetBit(1, 0, true);
    EXPECT_EQ(mask.GetData()[0], 0x02);
    EXPECT_FALSE(mask.IsEmpty());
    // Creating the same size again keeps the memory but clears the bits.
    const std::uint8_t* bytes = mask.GetData();
    ASSERT_TRUE(mask.Create(3, 3));
    EXPECT_EQ(mask.GetData(), bytes);
    EXPECT_TRUE(mask.IsEmpty());
    ASSERT_TRUE(mask.Create(16, 2));
    // The byte count is bits / 8 + 1: 9 bits need 2 bytes, and 32 bits take 5, one more than
    // needed. Code that copies mask data must use GetByteCount and not its own formula.
    EXPECT_EQ(mask.GetByteCount(), 5u);
    EXPECT_TRUE(mask.IsEmpty());
}

// The layers are declared before the set, so they outlive it; the set refers to them by address.
TEST(LayerMaskContainer, AddReplaceSizeCheckAndSpare)
{
    Layer a, b, c;
    a.Allocate(200, 200, 16);
    b.Allocate(200, 200, 16);
    c.Allocate(100, 100, 16);
    LayerMaskContainer set(nullptr);
    EXPECT_FALSE(set.AddLayerMask(nullptr, nullptr));
    // Passing no mask lets the set create one for the layer.
    ASSERT_TRUE(set.AddLayerMask(&a, nullptr));
    EXPECT_TRUE(set.HasLayerMask(&a));
    EXPECT_FALSE(set.HasLayerMask(&b));
    // Allocated with new because the set takes over an accepted mask; it is not deleted here.
    auto* replacement = new LayerMask();
    replacement->Create(200, 200);
    replacement->SetBit(5, 5, true);
    ASSERT_TRUE(set.AddLayerMask(&a, replacement));
    EXPECT_EQ(set.GetLayerMask(&a), replacement);

    LayerMask small;
    // The mask fits layer c, but the set already holds 200 x 200 masks and accepts no other size.
    // It can live on the stack because a refused mask is not taken over.
    small.Create(100, 100);
    EXPECT_FALSE(set.AddLayerMask(&c, &small));  // refused: the caller keeps it
    EXPECT_FALSE(set.HasLayerMask(&c));

    // Asking for a layer without a mask gives an empty spare instead of null, and the same one on
    // the next call. Use HasLayerMask to find out whether a layer has a mask of its own.
    LayerMask* spare = set.GetLayerMask(&b);
    ASSERT_NE(spare, nullptr);
    EXPECT_TRUE(spare->IsEmpty());
    EXPECT_EQ(set.GetLayerMask(&b), spare);
    EXPECT_EQ(set.GetLayerMask(nullptr), nullptr);
    set.Clear();
    EXPECT_FALSE(set.HasLayerMask(&a));
}

TEST(LayerMaskContainer, ColourChangeRecordsUndoAndNotifiesInThreePasses)
{
    HistoryManager* history = HistoryManager::GetInstance();
    history->ClearHistory();
    LayerContainer volume;
    LayerMaskContainer set(&volume);
    EXPECT_FALSE(set.GetName().empty());
    EXPECT_FLOAT_EQ(set.GetColor().a, 1.0f);
    MaskObserver first, second;
    set.AddObserver(&first);
    set.AddObserver(&second);

    // Only the alpha differs, which does not count as a colour change: no undo step and no
    // notification.
    Tovo::Math::Color sameRgb = set.GetColor();
    sameRgb.a = 0.2f;
    set.SetColor(sameRgb, nullptr);
    EXPECT_FALSE(history->CanUndo());
    EXPECT_TRUE(first.calls.empty());

    const Tovo::Math::Color before = set.GetColor();
    set.SetColor(Tovo::Math::Color(0.1f, 0.9f, 0.5f, 0.7f), nullptr);
    // Modified first, then controls, then images. The 3D view gets no call of its own here.
    EXPECT_EQ(first.calls, "MCI");
    EXPECT_EQ(second.calls, "MCI");
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_EQ(set.GetColor().ToRGBA(), before.ToRGBA());
    history->Redo();
    EXPECT_FLOAT_EQ(set.GetColor().g, 0.9f);

    set.SetName(L"Airway", nullptr);
    history->Undo();
    EXPECT_NE(set.GetName(), L"Airway");
    // Drops the steps while the set still exists, so that no later Undo reaches a destroyed
    // object.
    history->ClearHistory();
}

// Released layers stay alive in the pool, which is why the pointer can still be examined after
// Release.
TEST(LayerPool, ReusesOnlyExactSizeAndBits)
{
    LayerPool& pool = LayerPool::Instance();
    Layer* layer = pool.Acquire(7, 5, 12);
    ASSERT_NE(layer, nullptr);
    layer->GetData()[3] = 99;
    LayerContainer volume;
    // Release has to reset the owner; a pooled layer would otherwise keep pointing at a container
    // that may be gone.
    layer->SetOwner(&volume);
    pool.Release(layer);
    EXPECT_EQ(layer->GetOwner(), nullptr);
    // The dimensions match but the bit depth does not, so the released 12-bit layer is not handed
    // out.
    Layer* other = pool.Acquire(7, 5, 16);
    EXPECT_NE(other, layer);
    Layer* again = pool.Acquire(7, 5, 12);
    EXPECT_EQ(again, layer);
    // A reused layer still holds its old samples. Whoever acquires one must overwrite or clear it.
    EXPECT_EQ(again->GetData()[3], 99);
    pool.Release(other);
    pool.Release(again);
    pool.Release(nullptr);
}

}  // namespace LayerMaskTestCases
