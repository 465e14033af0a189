#pragma once
// What the clip-box, render-mode, ray-query, outline, section and volume drawing tests share:
// the views they look through, the picked sample, the clip box set without undo, an observer
// that counts, and a phantom volume with an empty history around each test.

#include "CountingObserver.h"
#include "VolumePhantom.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/VolumePoint.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Tovo::Test {

/// Size of the phantom of PhantomVolumeTest: with its voxels of 0.5 x 0.25 x 1 mm the volume
/// box spans x +-4, y +-1.5, z +-5 mm.
constexpr std::uint32_t kPhantomWidth = 16, kPhantomHeight = 12, kPhantomLayers = 10;

/// A rotation by aboutY degrees about y after aboutX degrees about x (R = Ry x Rx).
inline Tovo::Math::Matrix RotationYX(float aboutY, float aboutX)
{
    Tovo::Math::Matrix m;
    m.RotateY(aboutY);
    m.RotateX(aboutX);
    return m;
}

/// An orthographic view: the rotation, then a uniform scale of ndcPerMm into NDC (view z grows
/// away from the viewer).
inline Tovo::Math::Matrix ScaledView(const Tovo::Math::Matrix& rotation, double ndcPerMm)
{
    Tovo::Math::Matrix view;
    view.Scale(ndcPerMm, ndcPerMm, ndcPerMm);
    view.Multiply(rotation);
    return view;
}

/// The 16-bit sample of a picked voxel: the low byte is in sample, the high byte in flags.
inline std::uint16_t Sample16(const Tovo::Math::VolumePoint& p)
{
    return static_cast<std::uint16_t>(p.sample | (p.flags << 8));
}

/// Replaces the volume's clip box by lo .. hi without recording it, keeping the saved flag.
inline void SetClipBox(Tovo::Layers::LayerContainer& volume, const Tovo::Math::Point& lo,
                       const Tovo::Math::Point& hi)
{
    Tovo::Math::BoundingBox box(lo, hi);
    bool saved = volume.IsClipBoxSaved();
    volume.SwapClipBox(box, saved);
}

/// The phantom of kPhantomWidth x kPhantomHeight x kPhantomLayers voxels with its value range
/// scanned, the whole value range shown and the clip box around the whole volume; the
/// process-wide history is emptied before and after every test.
class PhantomVolumeTest : public testing::Test {
protected:
    void SetUp() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        MakePhantom(volume, kPhantomWidth, kPhantomHeight, kPhantomLayers);
        volume.UpdateValueRange();
        volume.InitDisplayRanges(0, 65535, 0, 65535, false);
        volume.ResetClipBox(nullptr);
    }
    void TearDown() override { Tovo::History::HistoryManager::GetInstance()->ClearHistory(); }
    Tovo::Layers::LayerContainer volume;
};

} // namespace Tovo::Test
