// The DICOM layout under Mesa with an asymmetric phantom: three fitted slices whose pixels are
// the volume's own section images, their information layer, and a picture of each slice view
// kept in the build folder for looking at.
#include "tests/layers/VolumePhantom.h"
#include "tests/support/WaitUntil.h"

#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Tovo::Components::DICOMViewWidget;
using Tovo::Components::DICOMWidget;

QString SlicePictureFolder()
{
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/test-pictures");
    QDir().mkpath(folder);
    return folder;
}

TEST(DICOMLayoutPicture, ThreeFittedSlicesShowTheVolumeWithTheirInformationLayer)
{
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    Tovo::Studies::Study study(true);
    Tovo::Layers::LayerContainer& volume = study.GetLayerContainer();
    const std::uint32_t W = 60, H = 50, N = 40;
    Tovo::Test::MakePhantom(volume, W, H, N, 0.5f, 0.5f, 0.5f);
    // Values growing along every axis (the phantom's own would wrap past 15 layers).
    for (std::uint32_t l = 0; l < N; ++l)
        for (std::uint32_t r = 0; r < H; ++r)
            for (std::uint32_t c = 0; c < W; ++c)
                volume.GetLayer(l)->GetData()[r * W + c] = static_cast<std::uint16_t>(2000 + 300 * c + 200 * r + 500 * l);
    // A bright block in the +x, +y, +z octant that every slice cuts.
    for (std::uint32_t l = 5; l < 15; ++l)
        for (std::uint32_t r = 30; r < 42; ++r)
            for (std::uint32_t c = 6; c < 20; ++c)
                volume.GetLayer(l)->GetData()[r * W + c] = 65000;
    volume.GetParameters().m_nImageRangeLow = 0;
    volume.GetParameters().m_nImageRangeHigh = 65535;
    Tovo::Layers::SectionParameters& section = volume.GetParameters().GetSection(false);
    section.m_Center = Tovo::Math::Point((W / 2.0f - 13.0f) * 0.5f, (36.0f - H / 2.0f) * 0.5f, (N / 2.0f - 10.0f) * 0.5f);
    section.SetThickness(Tovo::Math::Vector(3.0f, 0.2f, 2.0f));

    DICOMViewWidget layout;
    layout.resize(1000, 800);
    layout.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout));
    layout.SetStudy(&study);
    layout.FocusInImageWidgetSlot(layout.GetAxialView());
    // Each view is fitted and has drawn its slice at its laid-out size.
    ASSERT_TRUE(Tovo::Test::WaitUntil([&layout] {
        for (const DICOMWidget* view : {layout.GetCoronalView(), layout.GetAxialView(), layout.GetSagittalView()}) {
            if (view->GetViewState().zoom <= 0.0f || !view->GetSliceImage() ||
                view->GetSliceImage()->size() != view->size())
                return false;
        }
        return true;
    }));

    for (DICOMWidget* view : {layout.GetCoronalView(), layout.GetAxialView(), layout.GetSagittalView()}) {
        SCOPED_TRACE(view->GetViewName().toStdString());
        ASSERT_GT(view->GetViewState().zoom, 0.0f) << "fitted";
        EXPECT_EQ(view->GetCrossGeometry().line1State, 2);
        EXPECT_EQ(view->GetCrossGeometry().line2State, 2);

        // The cached slice is the volume's section image at the view's zoom.
        Tovo::Images::ImageBuffer expected;
        ASSERT_TRUE(expected.Create(static_cast<std::uint32_t>(view->width()), static_cast<std::uint32_t>(view->height())));
        view->RenderSliceInto(expected);
        QImage expectedImage(view->width(), view->height(), QImage::Format_ARGB32);
        ASSERT_TRUE(expected.CopyToQImage(expectedImage));
        ASSERT_NE(view->GetSliceImage(), nullptr);
        EXPECT_TRUE(*view->GetSliceImage() == expectedImage);

        const QImage shot = view->grab().toImage();
        ASSERT_TRUE(shot.save(SlicePictureFolder() + "/dicom-" + view->GetViewName().section(' ', 0, 0).toLower() +
                              ".png"));
        // The title on the view's colour, the cross line in its colour at its end.
        EXPECT_EQ(shot.pixelColor(11, 10).rgb() & 0xffffff, view->GetViewColor().rgb() & 0xffffff);
    }
    const std::unique_ptr<QImage> picture(layout.ScreenShot(1000, 800));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->save(SlicePictureFolder() + "/dicom-layout.png"));
    layout.SetStudy(nullptr);
}

} // namespace
