#pragma once
// A study observer that counts each notification it is sent, for tests that check how often a
// change tells the views.

#include "tovo/studies/StudyObserver.h"

namespace Tovo::Test {

class CountingStudyObserver : public Studies::StudyObserver {
public:
    void StudyChanged() override { ++study; }
    void VolumeImagesChanged() override { ++volumeImages; }
    void SliceImagesChanged() override { ++sliceImages; }
    void View3DChanged() override { ++view3D; }
    void SceneChanged() override { ++scene; }
    void ViewsChanged() override { ++views; }
    void ViewHook() override { ++viewHooks; }
    void PicturesChanged() override { ++pictures; }

    int study = 0;
    int volumeImages = 0;
    int sliceImages = 0;
    int view3D = 0;
    int scene = 0;
    int views = 0;
    int viewHooks = 0;
    int pictures = 0;
};

} // namespace Tovo::Test
