// The brightness and contrast sliders of the volume filter panel on a volume whose values run
// from 1000 to 3000: the windows they set, worked out by hand, for the volume and the image
// window; the sliders set back from a window; nothing without a study; undo of a slide.
#include "tovo/components/DicomFilterWidget.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"

#include <QSignalBlocker>
#include <QSignalSpy>
#include <QSlider>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace DicomFilterWidgetTestCases {
namespace {

using Tovo::Components::DicomFilterWidget;
using Tovo::History::HistoryManager;
using Tovo::Layers::LayerContainerParameters;

class DicomFilter : public testing::Test
{
protected:
    void SetUp() override
    {
        HistoryManager::GetInstance()->ClearHistory();
        study = std::make_unique<Tovo::Studies::Study>(true);
        Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
        volume.Clear();
        volume.SetVoxelSizes(1.0f, 1.0f, 1.0f);
        for (int l = 0; l < 2; ++l) {
            Tovo::Layers::Layer* layer = volume.AddLayer();
            ASSERT_TRUE(layer && layer->Allocate(2, 1, 16));
            layer->GetData()[0] = 1000 + 500 * l;
            layer->GetData()[1] = 3000 - 500 * l;
            layer->UpdateMinMax();
        }
        volume.UpdateValueRange();
        ASSERT_EQ(volume.GetMinValue(), 1000);
        ASSERT_EQ(volume.GetMaxValue(), 3000);
        Shown() = {1200, 1600};
        ShownImage() = {1500, 2500};
        HistoryManager::GetInstance()->ClearHistory();
        panel.SetStudy(study.get());
    }
    void TearDown() override
    {
        panel.SetStudy(nullptr);
        HistoryManager::GetInstance()->ClearHistory();
    }

    struct Range {
        int low, high;
    };
    struct RangeRef {
        std::uint16_t& low;
        std::uint16_t& high;
        RangeRef& operator=(const Range& r)
        {
            low = static_cast<std::uint16_t>(r.low);
            high = static_cast<std::uint16_t>(r.high);
            return *this;
        }
        Range Get() const { return {low, high}; }
    };
    RangeRef Shown()
    {
        LayerContainerParameters& p = study->GetLayerContainer().GetParameters();
        return {p.m_nVolumeRangeLow, p.m_nVolumeRangeHigh};
    }
    RangeRef ShownImage()
    {
        LayerContainerParameters& p = study->GetLayerContainer().GetParameters();
        return {p.m_nImageRangeLow, p.m_nImageRangeHigh};
    }

    std::unique_ptr<Tovo::Studies::Study> study;
    DicomFilterWidget panel;
};

// The volume window starts at 1200..1600 (width 400); the values run 1000..3000.
TEST_F(DicomFilter, SlidersSetTheVolumeWindowFromItsWidthAndTheValueRange)
{
    struct Case {
        bool brightness;
        int slider;
        Range window;
    };
    const Case cases[] = {
        {true, 0, {3000, 3400}},  // starts at the largest value
        {true, 25, {2000, 2400}}, // -1000 + 4000 * 75 / 100
        {true, 50, {1000, 1400}}, // starts at the smallest value
        {true, 99, {0, 0}}, // start -960, stop -560: both held at the smallest 16-bit value
        {false, 0, {1200, 3200}},  // as wide as the value range
        {false, 75, {1200, 1700}}, // a quarter of it
        {false, 100, {1200, 1200}},
        {false, 33, {1200, 2540}}, // 1200 + 2000 * 67 / 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.brightness ? "brightness " : "contrast ") + std::to_string(c.slider));
        Shown() = {1200, 1600};
        QSlider* slider = c.brightness ? panel.GetBrightnessSlider() : panel.GetContrastSlider();
        {
            const QSignalBlocker away(slider);
            slider->setValue(c.slider == 100 ? 0 : 100);
        }
        slider->setValue(c.slider);
        EXPECT_EQ(Shown().Get().low, c.window.low);
        EXPECT_EQ(Shown().Get().high, c.window.high);
        EXPECT_EQ(ShownImage().Get().low, 1500) << "the image window stays";
        EXPECT_EQ(ShownImage().Get().high, 2500);
    }
}

TEST_F(DicomFilter, TheSlidersSetTheWindowsThemselvesAndSendNoRangeSignal)
{
    QSignalSpy image(&panel, &DicomFilterWidget::ImageRangeChanged);
    QSignalSpy volume(&panel, &DicomFilterWidget::VolumeRangeChanged);
    ASSERT_TRUE(image.isValid());
    ASSERT_TRUE(volume.isValid());
    for (const bool imageMode : {false, true}) {
        panel.SetRanges(1200, 1600, 1000, 3000, imageMode);
        panel.GetBrightnessSlider()->setValue(25);
        panel.GetContrastSlider()->setValue(75);
    }
    EXPECT_EQ(ShownImage().Get().low, 2000) << "the image window was slid";
    EXPECT_EQ(Shown().Get().low, 2000) << "the volume window was slid";
    EXPECT_EQ(image.count(), 0);
    EXPECT_EQ(volume.count(), 0);
}

TEST_F(DicomFilter, SettingTheRangesPlacesTheSlidersAndChoosesTheWindow)
{
    struct Case {
        int start, stop, min, max;
        int contrast, brightness;
    };
    const Case cases[] = {
        {1000, 3000, 1000, 3000, 0, 50}, // the whole range: full width, window at the smallest value
        {3000, 3400, 1000, 3000, 80, 0}, // a fifth narrower, starting at the largest value
        {2000, 2400, 1000, 3000, 80, 25},
        {0, 100, 1000, 3000, 95, 75},    // 1000 above 2 * min - max
        {500, 900, 2000, 3000, 60, 100}, // below 2 * min - max: brightness at its end
        {500, 900, 700, 700, 0, 0},    // no value range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        QSignalSpy slides(panel.GetBrightnessSlider(), &QSlider::valueChanged);
        panel.SetRanges(c.start, c.stop, c.min, c.max, false);
        EXPECT_EQ(panel.GetContrastSlider()->value(), c.contrast);
        EXPECT_EQ(panel.GetBrightnessSlider()->value(), c.brightness);
        EXPECT_EQ(Shown().Get().low, 1200) << "setting the sliders applies nothing";
        EXPECT_EQ(Shown().Get().high, 1600);
        EXPECT_EQ(slides.count(), 0);
    }

    // In image mode the sliders act on the image window (1500..2500, width 1000).
    panel.SetRanges(1500, 2500, 1000, 3000, true);
    panel.GetBrightnessSlider()->setValue(50);
    EXPECT_EQ(ShownImage().Get().low, 1000);
    EXPECT_EQ(ShownImage().Get().high, 2000);
    EXPECT_EQ(Shown().Get().low, 1200);
    EXPECT_EQ(Shown().Get().high, 1600);
}

TEST_F(DicomFilter, NothingWithoutAStudyAndASlideIsUndone)
{
    panel.SetStudy(nullptr);
    panel.GetContrastSlider()->setValue(75);
    EXPECT_EQ(Shown().Get().low, 1200);
    EXPECT_EQ(Shown().Get().high, 1600);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    panel.SetStudy(study.get());
    panel.BrightnessSliderValueChangedSlot(25, true);
    EXPECT_EQ(Shown().Get().low, 2000);
    ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Shown().Get().low, 1200);
    EXPECT_EQ(Shown().Get().high, 1600);
}

} // namespace
} // namespace DicomFilterWidgetTestCases
