// The PAR index panels as a user plays them: choices preset from the analysis's items (values
// outside a group leave it empty), the one exclusive group of the overbite panel, the overjet and
// overbite measurements of a scene listed with their PAR scores (the published bands: overjet
// 0-3, 3.1-5, 5.1-7, 7.1-9 and over 9 mm score 0 to 4; an open bite up to 1, 2, 3 and over 3 mm
// scores 1 to 4), Apply hiding every measurement of its kind and Cancel changing nothing.

#include "tovo/components/PARIndexBuccalOcclusionWidget.h"
#include "tovo/components/PARIndexCenterlineWidget.h"
#include "tovo/components/PARIndexOverbiteWidget.h"
#include "tovo/components/PARIndexOverjetWidget.h"
#include "tovo/components/PARIndexSegmentSumWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/measurements/OverbiteMeasurement.h"
#include "tovo/measurements/OverjetMeasurement.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace Tovo::Test {
namespace {

using namespace Components;

/// The radio buttons of a panel in the order they are shown.
QList<QRadioButton*> Buttons(QWidget& panel)
{
    return panel.findChildren<QRadioButton*>();
}

/// An overjet or overbite measurement of scene whose incisal edges lie value apart along normal.
template <class Kind>
Kind* AddBiteMeasurement(Geometry::Geometry& scene, const wchar_t* name, float value, const Math::Point& normal)
{
    auto* measurement = new Kind(&scene, name);
    measurement->SetPoint(0, Math::GeometryObjectPoint(Math::Point(0, 0, 0), -1));
    measurement->SetPoint(1, Math::GeometryObjectPoint(Math::Point(0, 0, 0), -1));
    measurement->SetPoint(2, Math::GeometryObjectPoint(Math::Point(normal.x * value, normal.y * value, normal.z * value), -1));
    scene.GetMeasurements().push_back(measurement);
    EXPECT_NEAR(measurement->GetValue(), value, 1e-5) << value;
    return measurement;
}

QString Click(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    return button->objectName();
}

class PARIndexPanelsTest : public ::testing::Test {
protected:
    void SetUp() override { History::HistoryManager::GetInstance()->ClearHistory(); }
    void TearDown() override { History::HistoryManager::GetInstance()->ClearHistory(); }
};

TEST_F(PARIndexPanelsTest, PresetChoicesCheckOneButtonAndValuesOutsideTheGroupCheckNone)
{
    PARIndexBuccalOcclusionWidget buccal;
    PARIndexCenterlineWidget centerline;
    const struct {
        int value;
        int expected;
    } cases[] = {{0, 0}, {2, 2}, {-1, -1}, {3, -1}, {1, 1}};
    for (const auto& c : cases) {
        buccal.SetAnteroPosterior(c.value);
        centerline.SetCenterline(c.value);
        EXPECT_EQ(buccal.GetAnteroPosterior(), c.expected) << c.value;
        EXPECT_EQ(centerline.GetCenterline(), c.expected) << c.value;
    }
    // Vertical has two categories, transverse five.
    buccal.SetVertical(2);
    buccal.SetTransverse(4);
    EXPECT_EQ(buccal.GetVertical(), -1);
    EXPECT_EQ(buccal.GetTransverse(), 4);
    // A user's click replaces the preset one within its group only.
    buccal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&buccal));
    const QList<QRadioButton*> buttons = Buttons(buccal);
    ASSERT_EQ(buttons.size(), 3 + 2 + 5);
    QTest::mouseClick(buttons[3], Qt::LeftButton, {}, QPoint(6, buttons[3]->height() / 2));
    QTest::mouseClick(buttons[6], Qt::LeftButton, {}, QPoint(6, buttons[6]->height() / 2));
    EXPECT_EQ(buccal.GetAnteroPosterior(), 1);
    EXPECT_EQ(buccal.GetVertical(), 0);
    EXPECT_EQ(buccal.GetTransverse(), 1);
}

TEST_F(PARIndexPanelsTest, OverbitePanelChoosesOneOfOpenBiteAndTheFourOverbites)
{
    PARIndexOverbiteWidget overbite;
    const struct {
        int openBite, overbite, expectedOpenBite, expectedOverbite;
    } cases[] = {
        {0, -1, 0, -1}, {1, -1, 1, -1}, {-1, 3, -1, 3}, {1, 2, -1, 2}, {-1, -1, -1, -1}, {-1, 4, -1, -1}};
    for (const auto& c : cases) {
        overbite.SetChoice(c.openBite, c.overbite);
        EXPECT_EQ(overbite.GetOpenBite(), c.expectedOpenBite) << c.openBite << " " << c.overbite;
        EXPECT_EQ(overbite.GetOverbite(), c.expectedOverbite) << c.openBite << " " << c.overbite;
    }
    overbite.SetMeasuredScore(-1);
    EXPECT_EQ(overbite.GetMeasuredScore(), -1);
    EXPECT_EQ(overbite.findChild<QLabel*>(QStringLiteral("scoreLabel"))->text(), QStringLiteral("-"));
}

TEST_F(PARIndexPanelsTest, MeasurementsAreListedWithTheirScoresAndTakingOneChoosesTheMeasuredScore)
{
    Geometry::Geometry scene;
    // Bounds belong to the lower score.
    for (float value : {2.5f, 3.0f, 6.0f, 12.0f})
        AddBiteMeasurement<Measurements::OverjetMeasurement>(scene, L"Overjet", value, Math::Point(0, 1, 0));
    AddBiteMeasurement<Measurements::OverbiteMeasurement>(scene, L"Open bite", 0.4f, Math::Point(0, 0, 1));
    AddBiteMeasurement<Measurements::OverbiteMeasurement>(scene, L"Deep", 3.5f, Math::Point(0, 0, 1));

    PARIndexOverjetWidget overjet;
    overjet.SetOverjet(-1);
    overjet.SetCrossbite(2);
    overjet.SetMeasuredScore(-1);
    overjet.SetGeometry(&scene);
    auto* list = overjet.findChild<QComboBox*>(QStringLiteral("measurementList"));
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->itemText(i);
    EXPECT_EQ(rows, (QStringList{"0 - Overjet", "0 - Overjet", "2 - Overjet", "4 - Overjet"}));
    EXPECT_EQ(overjet.GetOverjet(), -1);

    // Choosing the 6 mm row as a user takes its score and checks the measured overjet.
    overjet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overjet));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex(), 2);
    EXPECT_EQ(overjet.GetMeasuredScore(), 2);
    EXPECT_EQ(overjet.GetOverjet(), 0);
    EXPECT_EQ(overjet.GetCrossbite(), 2);
    EXPECT_TRUE(overjet.findChild<QPushButton*>(QStringLiteral("showButton"))->isEnabled());

    PARIndexOverbiteWidget overbite;
    overbite.SetChoice(-1, 1);
    overbite.SetGeometry(&scene);
    list = overbite.findChild<QComboBox*>(QStringLiteral("measurementList"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("1 - Open bite"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("4 - Deep"));
    overbite.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overbite));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(overbite.GetMeasuredScore(), 4);
    EXPECT_EQ(overbite.GetOpenBite(), 1);
    EXPECT_EQ(overbite.GetOverbite(), -1);

    // A value that compares with nothing gets the highest score.
    EXPECT_EQ(PARIndexOverjetWidget::ScoreOverjet(std::numeric_limits<double>::quiet_NaN()), 4);
    EXPECT_EQ(PARIndexOverbiteWidget::ScoreOpenBite(std::numeric_limits<double>::quiet_NaN()), 4);

    // A scene without such measurements leaves the list empty and Show disabled.
    Geometry::Geometry empty;
    overjet.SetGeometry(&empty);
    EXPECT_EQ(overjet.findChild<QComboBox*>(QStringLiteral("measurementList"))->count(), 0);
    EXPECT_FALSE(overjet.findChild<QPushButton*>(QStringLiteral("showButton"))->isEnabled());
}

TEST_F(PARIndexPanelsTest, ApplyHidesEveryMeasurementOfItsKindAndEmitsCancelChangesNothing)
{
    Geometry::Geometry scene;
    auto* first = AddBiteMeasurement<Measurements::OverjetMeasurement>(scene, L"A", 2.0f, Math::Point(0, 1, 0));
    auto* second = AddBiteMeasurement<Measurements::OverjetMeasurement>(scene, L"B", 4.0f, Math::Point(0, 1, 0));
    auto* bite = AddBiteMeasurement<Measurements::OverbiteMeasurement>(scene, L"C", 2.0f, Math::Point(0, 0, 1));
    ASSERT_TRUE(first->IsVisible() && second->IsVisible() && bite->IsVisible());

    PARIndexOverjetWidget overjet;
    overjet.SetOverjet(-1);
    overjet.SetCrossbite(-1);
    overjet.SetGeometry(&scene);
    QSignalSpy applied(&overjet, &PARIndexPanel::applyChanges);
    overjet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overjet));
    Click(overjet.findChild<QPushButton*>(QStringLiteral("cancelButton")));
    EXPECT_EQ(applied.count(), 0);
    EXPECT_FALSE(overjet.isVisible());
    EXPECT_TRUE(first->IsVisible());

    overjet.show();
    // Nothing is chosen: Apply still reports, and hides both overjets (one undo step each) but
    // not the overbite.
    Click(overjet.findChild<QPushButton*>(QStringLiteral("applyButton")));
    EXPECT_EQ(applied.count(), 1);
    EXPECT_FALSE(overjet.isVisible());
    EXPECT_FALSE(first->IsVisible());
    EXPECT_FALSE(second->IsVisible());
    EXPECT_TRUE(bite->IsVisible());
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(second->IsVisible());
    EXPECT_FALSE(first->IsVisible());

    // Without a scene, Show and Make do nothing and Apply only reports.
    PARIndexOverbiteWidget overbite;
    QSignalSpy overbiteApplied(&overbite, &PARIndexPanel::applyChanges);
    overbite.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overbite));
    Click(overbite.findChild<QPushButton*>(QStringLiteral("makeButton")));
    Click(overbite.findChild<QPushButton*>(QStringLiteral("applyButton")));
    EXPECT_EQ(overbiteApplied.count(), 1);
    EXPECT_TRUE(bite->IsVisible());
    // The steps refer to the scene's measurements: they go before the scene.
    History::HistoryManager::GetInstance()->ClearHistory();
}

TEST_F(PARIndexPanelsTest, SegmentTableListsTheRowsItWasGiven)
{
    PARIndexSegmentSumWidget segment;
    segment.AddRow(QStringLiteral("stale"), QStringLiteral("9"));
    segment.Clear();
    segment.AddRow(QStringLiteral("Segment (15-16)"), QStringLiteral("0"));
    segment.AddRow(QStringLiteral("Sum"), QStringLiteral("5"));
    auto* table = segment.findChild<QTableWidget*>(QStringLiteral("segmentTable"));
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Segment (15-16)"));
    EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("5"));
    EXPECT_EQ(table->item(1, 1)->background().color(), QColor(106, 115, 145));
    EXPECT_EQ(table->rowHeight(1), 24);
}

} // namespace
} // namespace Tovo::Test
