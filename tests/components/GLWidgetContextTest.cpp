// The 3D views' shared context outlives any one view: a view made after every earlier view was
// closed (a second main window) still draws the volume, shown only after the view's first frame.
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/PrinterViewWidget.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTest>

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <vector>

namespace {

using Tovo::Components::GLWidget;

/// A bone cube (12 mm, centred) in air, 24 voxels of 1 mm along each axis.
void FillBoneCube(Tovo::Layers::LayerContainer& volume)
{
    constexpr std::uint32_t n = 24;
    volume.Clear();
    volume.SetVoxelSizes(1.0f, 1.0f, 1.0f);
    for (std::uint32_t l = 0; l < n; ++l) {
        Tovo::Layers::Layer* layer = volume.AddLayer();
        ASSERT_TRUE(layer && layer->Allocate(n, n, 16));
        for (std::uint32_t r = 0; r < n; ++r)
            for (std::uint32_t c = 0; c < n; ++c) {
                const bool inside = c >= 6 && c < 18 && r >= 6 && r < 18 && l >= 6 && l < 18;
                layer->GetData()[r * n + c] = inside ? 32768 + 2000 : 32768 - 1000;
            }
        layer->UpdateMinMax();
    }
    volume.UpdateValueRange();
    volume.SetVolumeRange(volume.GetMinValue(), volume.GetMaxValue());
    std::vector<int> histogram;
    volume.CreateHistogram(histogram);
    volume.ResetClipBox(nullptr);
}

/// Whether the volume program is a program of the current context.
bool IsVolumeProgram(Tovo::Layers::LayerContainer::VolumeProgram program)
{
    return QOpenGLContext::currentContext()->functions()->glIsProgram(
               Tovo::Layers::LayerContainer::GetVolumeProgram(program)) == GL_TRUE;
}

/// A view shown without a volume, then given the study's volume: its centre pixel drawn and read
/// back; programsBeforeVolume tells whether a volume program was a program of the view's context
/// once it had painted itself without the volume, programsValid whether they are after the
/// volume's frame.
QRgb CentreOfVolumeFrame(Tovo::Studies::Study& study, bool& programsBeforeVolume, bool& programsValid)
{
    programsBeforeVolume = programsValid = false;
    Tovo::Components::PrinterViewWidget layout(false, true);
    GLWidget view(nullptr, &layout, 4, 1.0f, -1);
    view.resize(120, 120);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 0;
    view.updateGL();
    view.makeCurrent();
    using Tovo::Layers::LayerContainer;
    for (int k = 0; k < LayerContainer::ProgramCount; ++k)
        programsBeforeVolume = programsBeforeVolume || IsVolumeProgram(LayerContainer::VolumeProgram(k));
    view.SetStudy(&study, 4);
    GLWidget::CameraState camera = view.GetCameraState();
    camera.zoom = 1.0f;
    camera.rotation = GLWidget::FixedViewRotation(4, 0.0f);
    view.SetCameraState(camera);
    view.updateGL();
    view.makeCurrent();
    glReadBuffer(GL_BACK);
    unsigned char rgba[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(60, 60, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const QRgb centre = qRgb(rgba[0], rgba[1], rgba[2]);
    programsValid = !LayerContainer::AreShadersAvailable() || IsVolumeProgram(LayerContainer::ProgramNormal);
    // The volume's textures belong to the view's context group: they go while it is current.
    study.GetLayerContainer().ReleaseTextures();
    return centre;
}

TEST(GLWidgetContext, ViewMadeAfterEveryViewClosedStillDrawsTheVolume)
{
    Tovo::ApplicationSettings::Settings& settings = Tovo::ApplicationSettings::Settings::Instance();
    const Tovo::Math::Color background = settings.GetColor(0);
    settings.Colors[0] = Tovo::Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    auto drawn = [](QRgb pixel) { return qRed(pixel) + qGreen(pixel) + qBlue(pixel) > 60; };
    for (int window = 0; window < 2; ++window) {
        SCOPED_TRACE(window == 0 ? "first window" : "window made after the first one closed");
        Tovo::Studies::Study study(true);
        FillBoneCube(study.GetLayerContainer());
        bool programsBeforeVolume = true, programsValid = false;
        EXPECT_TRUE(drawn(CentreOfVolumeFrame(study, programsBeforeVolume, programsValid)));
        EXPECT_TRUE(programsValid);
        // The first window's context may share a group in which an earlier view drew a volume;
        // the later one's group is new, and a frame without a volume builds no volume program.
        if (window == 1) {
            EXPECT_FALSE(programsBeforeVolume) << "the programs are built when a volume is first drawn";
        }
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }
    settings.Colors[0] = background;
}

TEST(GLWidgetContext, LaterViewsShareTheContextOfTheOldestLiveView)
{
    auto first = std::make_unique<GLWidget>(nullptr, nullptr, 0, 1.0f, -1);
    auto second = std::make_unique<GLWidget>(nullptr, nullptr, 0, 1.0f, -1);
    for (GLWidget* view : {first.get(), second.get()}) {
        view->resize(32, 32);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    }
    ASSERT_EQ(first->context()->contextHandle()->shareGroup(), second->context()->contextHandle()->shareGroup());
    first.reset();
    GLWidget third(nullptr, nullptr, 0, 1.0f, -1);
    third.resize(32, 32);
    third.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&third));
    EXPECT_EQ(third.context()->contextHandle()->shareGroup(), second->context()->contextHandle()->shareGroup());
}

} // namespace
