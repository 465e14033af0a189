// The safety-zone size of "Application settings" reaching the implants of the open study: after
// the dialog the slice view draws the new zone and the safety-zone check tests against it. On the
// sample series (scripts/make-sample-data.sh) with two implants side by side.
#include "MainWindow.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/ShownOnScreen.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ApplicationSettingsDialog.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/tabwidgets/ImplantsTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/math/Matrix.h"
#include "tovo/studies/Study.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Tovo::Test {
namespace MainWindowSafetyZoneSettingCases {

using Tovo::ApplicationSettings::Settings;

// Two implants of radius 2 mm, their axes 6 mm apart: 2 mm of bone between them.
constexpr double BodyRadius = 2.0;
constexpr float AxisDistance = 6.0f;
constexpr double SmallZone = 0.5;  // 1 mm between the zones
constexpr double LargeZone = 2.0;  // the zones overlap by 2 mm

class MainWindowSafetyZoneSetting : public ShellSampleFixture
{
protected:
    void SetUp() override
    {
        ShellSampleFixture::SetUp();
        if (HasFatalFailure())
            return;
        kept = Settings::Instance().SafetyZoneSize;
        Settings::Instance().SafetyZoneSize = static_cast<float>(SmallZone);
        OpenSample(window);
    }
    void TearDown() override
    {
        Settings::Instance().SafetyZoneSize = kept;
        Settings::Instance().Save();
        History::HistoryManager::GetInstance()->ClearHistory();
        ShellSampleFixture::TearDown();
    }

    /// The height, in pixels, of what the view shows in the zone colour: the diameter of one
    /// zone's cut (the two implants stand side by side across the view).
    static int ZoneHeight(const QImage& shown)
    {
        const Tovo::Math::Color c = Settings::Instance().GetColor(28);
        const QColor zone = QColor::fromRgbF(c.r, c.g, c.b);
        int top = shown.height(), bottom = -1;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor p(shown.pixel(x, y));
                if (std::abs(p.red() - zone.red()) + std::abs(p.green() - zone.green()) +
                        std::abs(p.blue() - zone.blue()) <
                    60) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return bottom < top ? 0 : bottom - top + 1;
    }

    float kept = 0.0f;
    MainWindow window;
};

TEST_F(MainWindowSafetyZoneSetting, ALargerZoneIsDrawnAndCheckedAfterTheDialog)
{
    Studies::Study& study = *window.GetStudy();
    Geometry::Geometry& scene = *study.GetActiveGeometry();
    auto* tab = MainWindow::OpenedTab(window.findChild<Components::ImplantsTabWidget*>());
    ASSERT_NE(tab, nullptr);
    tab->show();
    tab->raise();
    ASSERT_TRUE(WaitUntil([&] { return scene.IsImplantsTabShown(); }));
    Implants::ImplantSettings entry;
    entry.GetLayer(0)->SetHeights({10.0});
    entry.GetLayer(0)->SetRadii({BodyRadius, BodyRadius});
    for (const float x : {-0.5f * AxisDistance, 0.5f * AxisDistance}) {
        Math::Matrix placement;
        placement.Translate(x, 0.0f, 0.0f);
        ASSERT_TRUE(scene.CreateImplant(&entry, placement));
    }
    scene.SetShowImplantsSafetyZones(true, nullptr);
    // The slices through the first implant's body, across its axis.
    scene.SetActiveImplantIndex(0, nullptr, true);
    auto* layout = window.findChild<Components::DICOMViewWidget*>();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(window.CurrentView(), layout);
    Components::DICOMWidget& axial = *layout->GetAxialView();
    ASSERT_TRUE(scene.CheckSafetyZones().empty()) << "1 mm lies between the small zones";

    QImage before;
    ASSERT_TRUE(WaitUntil([&] {
        before = ShownOnScreen(axial);
        return ZoneHeight(before) > 0;
    })) << "the zones are drawn on the axial slice";
    before.save(ScreenshotFolder("screenshots/safety-zone") + "/small.png");
    const float zoom = axial.GetViewState().zoom; // millimetres a pixel
    ASSERT_GT(zoom, 0.0f);
    EXPECT_NEAR(ZoneHeight(before), 2.0 * (BodyRadius + SmallZone) / zoom, 3.0);

    bool shown = false;
    WhenShown<Components::ApplicationSettingsDialog>(window, [&](Components::ApplicationSettingsDialog* dialog) {
        shown = true;
        dialog->findChild<Components::DoubleSpinBox*>(QStringLiteral("SafetyZoneSpinBox"))->setValue(LargeZone);
        Button(*dialog, "  Ok  ")->click();
    });
    window.GetAction("Application settings")->trigger();
    ASSERT_TRUE(shown);
    ASSERT_FLOAT_EQ(Settings::Instance().SafetyZoneSize, static_cast<float>(LargeZone));

    EXPECT_EQ(scene.CheckSafetyZones().size(), 1u) << "the check tests against the larger zones";
    QImage after;
    const double expected = 2.0 * (BodyRadius + LargeZone) / zoom;
    EXPECT_TRUE(WaitUntil([&] {
        after = ShownOnScreen(axial);
        return std::abs(ZoneHeight(after) - expected) <= 3.0;
    })) << "shown " << ZoneHeight(after) << " pixels, expected " << expected;
    after.save(ScreenshotFolder("screenshots/safety-zone") + "/large.png");
}

} // namespace MainWindowSafetyZoneSettingCases
} // namespace Tovo::Test
