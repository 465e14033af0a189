// "Pick point" on the slices of the DICOM layout, in the real window on the sample study with the
// mandible's panoramic curve chosen (the axial slice then shows the curve with its tooth icons):
// with the point-to-point tool of the Measurements tab, two left clicks on a slice place the
// measurement's two points there, also on the tooth icons of the axial slice (which neither get
// selected nor move the other slices); the measurement shows on the screen, and two Undo steps
// take it away again.
#include "MainWindow.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/PanoramicCurveChoice.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ViewFrame.h"

#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/tabwidgets/MeasurementsTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace SlicePickTest {

using Tovo::Components::DICOMViewWidget;
using Tovo::Components::DICOMWidget;
using Tovo::Math::Point;

/// How many pixels of the 7 x 7 square around at differ between the two pictures.
int ChangedAround(const QImage& a, const QImage& b, const QPoint& at)
{
    int changed = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (!a.rect().contains(p) || !b.rect().contains(p))
                continue;
            const QRgb u = a.pixel(p), v = b.pixel(p);
            changed += std::abs(qRed(u) - qRed(v)) + std::abs(qGreen(u) - qGreen(v)) + std::abs(qBlue(u) - qBlue(v)) > 48;
        }
    return changed;
}

class MainWindowSlicePick : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        SetUpWithSampleJaw(window);
        if (HasFatalFailure())
            return;
        ClickToolButton(window, "DICOM view");
        dicom = qobject_cast<DICOMViewWidget*>(window.CurrentView());
        ASSERT_NE(dicom, nullptr);
        DICOMWidget* axial = dicom->GetAxialView();
        Tovo::Test::ChooseMandibleCurve(axial);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(axial->GetViewState().curveMode);
        tab = ShowMeasurementsTab(window);
        ASSERT_NE(tab, nullptr);
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }

    MainWindow window;
    DICOMViewWidget* dicom = nullptr;
    Tovo::Components::MeasurementsTabWidget* tab = nullptr;
};

TEST_F(MainWindowSlicePick, TwoLeftClicksPlaceAMeasurementWhereTheyAreOnEachSlice)
{
    Tovo::Geometry::Geometry* scene = window.GetStudy()->GetActiveGeometry();
    Tovo::Layers::LayerContainer& volume = window.GetStudy()->GetLayerContainer();
    auto* history = Tovo::History::HistoryManager::GetInstance();
    QAction* pickPoint = window.GetAction("Pick point");
    auto* pointToPoint = tab->findChild<QAction*>(QStringLiteral("measurementsPointToPoint"));
    ASSERT_TRUE(pickPoint && pointToPoint);
    /// Two places of each slice: on the axial slice the numbers of the tooth icons 46 and 36 (the
    /// icons cover the arch); on the others two places off the cross lines, over the jaw.
    using Places = std::function<std::pair<QPoint, QPoint>(DICOMWidget*)>;
    const Places onIcons = [](DICOMWidget* view) {
        const std::vector<QRectF>& numbers = view->GetToothNumberBoxes();
        EXPECT_EQ(numbers.size(), 16u);
        if (numbers.size() < 16)
            return std::make_pair(QPoint(), QPoint());
        // The icons run 38 .. 31, 41 .. 48 along the curve: 46 and 36 are the third from each end.
        return std::make_pair(numbers[13].center().toPoint(), numbers[2].center().toPoint());
    };
    const Places offTheLines = [](DICOMWidget* view) {
        return std::make_pair(QPoint(view->width() * 3 / 10, view->height() * 6 / 10),
                              QPoint(view->width() * 4 / 10, view->height() * 7 / 10));
    };
    const struct {
        const char* name;
        DICOMWidget* view;
        Places places;
    } cases[] = {
        {"axial", dicom->GetAxialView(), onIcons},
        {"coronal", dicom->GetCoronalView(), offTheLines},
        {"sagittal", dicom->GetSagittalView(), offTheLines},
    };
    const QString shots = Tovo::Test::ScreenshotFolder("screenshots/slice-pick") + '/';
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The slice focused by a middle click (a pan without a drag), then the tool and "Pick point".
        QTest::mouseClick(c.view, Qt::MiddleButton, {}, c.view->rect().center());
        ASSERT_EQ(dicom->GetFocusedImageWidget(), c.view);
        pointToPoint->trigger();
        ASSERT_EQ(scene->GetParameters().pickMode, 7);
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return pickPoint->isEnabled(); }));
        pickPoint->trigger();
        ASSERT_EQ(c.view->GetOperationMode(), 6);
        history->ClearHistory();
        const QImage before = Tovo::Test::SettledOnScreen(c.view);
        before.save(shots + c.name + "-before.png");
        const auto [a, b] = c.places(c.view);
        const Point centre = volume.GetSectionCenter(1.0f, false);

        QTest::mouseClick(c.view, Qt::LeftButton, {}, a);
        QTest::mouseClick(c.view, Qt::LeftButton, {}, b);
        ASSERT_EQ(scene->GetMeasurements().size(), 1u);
        Tovo::Measurements::Measurement* measurement = scene->GetMeasurements().front();
        EXPECT_TRUE(measurement->IsComplete());
        Tovo::Components::SliceContext frame;
        c.view->GetSliceFrame(frame);
        const QPoint clicked[] = {a, b};
        for (int i = 0; i < 2; ++i) {
            Point world;
            ASSERT_TRUE(measurement->GetWorldPoint(i, world));
            const Point shown = c.view->SceneToScreenPoint(world, frame);
            EXPECT_NEAR(shown.x, clicked[i].x(), 1.5) << "point " << i;
            EXPECT_NEAR(shown.y, clicked[i].y(), 1.5) << "point " << i;
        }
        EXPECT_EQ(volume.GetParameters().m_Curves.CountSelectedImplantMarks(), 0) << "a tooth icon got selected";
        EXPECT_LT((volume.GetSectionCenter(1.0f, false) - centre).Length(), 1e-4f) << "the other slices moved";

        // The measurement is drawn at both places.
        QImage picked;
        Tovo::Test::WaitUntil([&] {
            picked = Tovo::Test::OnScreen(c.view);
            return ChangedAround(before, picked, a) > 0 && ChangedAround(before, picked, b) > 0;
        });
        picked.save(shots + c.name + "-picked.png");
        EXPECT_GT(ChangedAround(before, picked, a), 0) << "nothing drawn at the first point";
        EXPECT_GT(ChangedAround(before, picked, b), 0) << "nothing drawn at the second point";

        // One undo step per point; the screen shows the slice as before.
        history->Undo();
        EXPECT_FALSE(measurement->IsComplete());
        history->Undo();
        EXPECT_TRUE(scene->GetMeasurements().empty() || !scene->GetMeasurements().front()->IsComplete());
        const QImage undone = Tovo::Test::OnScreenAfterChange(c.view, picked);
        undone.save(shots + c.name + "-undone.png");
        EXPECT_EQ(ChangedAround(before, undone, a), 0) << "the first point stays on the screen";
        EXPECT_EQ(ChangedAround(before, undone, b), 0) << "the second point stays on the screen";

        pickPoint->trigger();
        pointToPoint->trigger();
        EXPECT_EQ(scene->GetParameters().pickMode, 0);
        history->ClearHistory();
    }
}

} // namespace SlicePickTest
