#pragma once
// Hands a study's notifications on to a tab at once, as the main window does.

#include "tovo/studies/StudyObserver.h"

#include <functional>

namespace Tovo::Test {

/// Calls refresh on the study's control and scene notifications. A study keeps its observers to
/// its end: a test keeps one relay for all its cases (static) and clears refresh when it ends.
struct TabRelay : Studies::StudyObserver {
    std::function<void()> refresh;
    void Relay() const
    {
        if (refresh)
            refresh();
    }
    void StudyChanged() override { Relay(); }
    void VolumeImagesChanged() override {}
    void SliceImagesChanged() override {}
    void View3DChanged() override {}
    void SceneChanged() override { Relay(); }
    void ViewsChanged() override {}
    void ViewHook() override {}
};

} // namespace Tovo::Test
