#pragma once
// A volume observer that counts each notification the volume tests read.

#include "tovo/layers/LayerContainerObserver.h"

namespace Tovo::Test {

/// Counts the control, volume-image, slice-image, 3D-view and modified notifications; the
/// geometry and view-hook ones are ignored.
struct CountingObserver : Tovo::Layers::LayerContainerObserver {
    int controls = 0, images = 0, slices = 0, view3d = 0, modified = 0;
    void NotifyControls() override { ++controls; }
    void NotifyVolumeImages() override { ++images; }
    void NotifySliceImages() override { ++slices; }
    void Notify3DView() override { ++view3d; }
    void NotifyModified() override { ++modified; }
    void NotifyGeometry() override {}
    void NotifyViewHook() override {}
    void NotifyViewHookValue(int) override {}
};

} // namespace Tovo::Test
