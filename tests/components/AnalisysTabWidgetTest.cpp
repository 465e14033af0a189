// The model analyses tab on the sample study with a known dentition, driven as a user would:
// each page shows the values of its analysis (worked out here from the published formulas),
// hovering a result highlights the fields it is computed from, a double click declares a tooth
// absent, focusing a field starts measuring it, the PAR index page scores the contact points and
// its panels store the user's scores, the symmetry page builds its axis and tabulates the pairs,
// and the side-by-side PDF is written and opened, or its failure reported and nothing opened.
// Screenshots of every page are written for review.

#include "tests/components/AnalysisWidths.h"
#include "tests/support/FileDialogs.h"
#include "tests/components/OpenedFiles.h"
#include "tests/components/SampleStudyFixture.h"
#include "tests/support/DoubleClick.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/MeasurementEdit.h"
#include "tovo/components/PARIndexBuccalOcclusionWidget.h"
#include "tovo/components/PARIndexOverbiteWidget.h"
#include "tovo/components/PARIndexOverjetWidget.h"
#include "tovo/components/PARIndexSegmentSumWidget.h"
#include "tovo/components/TipDialog.h"
#include "tovo/components/tabwidgets/AnalisysTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/measurements/OverbiteMeasurement.h"
#include "tovo/measurements/OverjetMeasurement.h"
#include "tovo/measurements/PARIndexAnalyse.h"
#include "tovo/measurements/Symetry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace Tovo::Test {
namespace {

using Components::AnalisysTabWidget;
using Components::MeasurementEdit;

QString ShotDir()
{
    return Tovo::Test::ScreenshotFolder("tests/components/AnalysisTab-screenshots");
}

/// Runs answer on the next modal window of class T that opens.
template <class T>
void AnswerNext(std::function<void(T*)> answer)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!window)
            return;
        timer->stop();
        timer->deleteLater();
        answer(window);
    });
    timer->start(20);
}

class AnalisysTabWidgetTest : public SampleStudyFixture {
protected:
    void SetUp() override
    {
        LoadSample(Ct::File, true);
        scene = study->GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        MeasureTeeth(*scene, widths);
        History::HistoryManager::GetInstance()->ClearHistory();
        tab = std::make_unique<AnalisysTabWidget>(QStringLiteral("Analysis"), nullptr, Qt::WindowFlags());
        tab->resize(560, 1800);
        tab->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
        tab->SetStudy(study.get());
    }
    void TearDown() override
    {
        tab.reset();
        study.reset();
        History::HistoryManager::GetInstance()->ClearHistory();
    }

    /// Chooses the analysis named name in the selector as a user does, then refreshes the tab as
    /// the main window does on the scene's notification.
    void Choose(const QString& name)
    {
        auto* selector = tab->findChild<QComboBox*>(QStringLiteral("analysisSelector"));
        const int row = selector->findText(name);
        ASSERT_GE(row, 0) << name.toStdString();
        selector->setCurrentIndex(row);
        ASSERT_EQ(scene->GetParameters().currentAnalysis, scene->GetAnalyses()[static_cast<std::size_t>(row)]);
        tab->SetStudy(study.get());
    }

    /// The value shown in the result field captioned caption (the first with that caption) of the
    /// current page.
    MeasurementEdit* Result(const QString& caption) const
    {
        QFormLayout* form = nullptr;
        for (QWidget* page : tab->findChild<QWidget*>(QStringLiteral("analysisPages"))->findChildren<QWidget*>(
                 QString(), Qt::FindDirectChildrenOnly))
            if (page->isVisibleTo(tab.get()))
                form = qobject_cast<QFormLayout*>(page->layout());
        for (int row = 0; form && row < form->rowCount(); ++row) {
            auto* label = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
            if (label && label->text() == caption)
                return qobject_cast<MeasurementEdit*>(form->itemAt(row, QFormLayout::FieldRole)->widget());
        }
        return nullptr;
    }

    QString Shown(const QString& caption) const
    {
        MeasurementEdit* field = Result(caption);
        return field ? field->text() : QStringLiteral("<no field %1>").arg(caption);
    }

    /// Lays the tab out as the event loop would, then writes its picture.
    void Shot(const QString& name)
    {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(tab->grab().save(ShotDir() + QLatin1Char('/') + name + ".png"));
    }

    const std::map<int, double> widths = Dentition();
    Geometry::Geometry* scene = nullptr;
    std::unique_ptr<AnalisysTabWidget> tab;
};

QString Value(double value, int decimals = 1)
{
    return QLocale().toString(value, 'f', decimals);
}

TEST_F(AnalisysTabWidgetTest, EachPageShowsTheValuesOfItsAnalysis)
{
    const double upperIncisors = Sum(widths, {11, 12, 21, 22}), lowerIncisors = Sum(widths, {31, 32, 41, 42});
    const struct {
        const char* analysis;
        const char* caption;
        QString expected;
    } rows[] = {
        {"Bolton", "Partial index", Value(BoltonAnterior(widths))},
        {"Bolton", "Entire index", Value(BoltonOverall(widths))},
        {"Bolton", "Entire exp. index", Value(91.3)},
        {"Bolton", "Partial deviation", Value(BoltonAnterior(widths) - 77.2)},
        {"Tonn", "Measured index", Value(TonnIndex(widths))},
        {"Tonn", "Upper measured", Value(upperIncisors)},
        {"Tonn", "Lower expected", Value(74.0 * upperIncisors / 100.0)},
        // The spaces are not measured: the anterior analysis stops and shows zeros.
        {"Anterio", "Anterio ratio", Value(0.0)},
        {"Lundstrom", "Maxilla S1", Value(0.0, 2)},
        {"Pont", "Upper incisors sum", Value(upperIncisors)},
        {"Pont", "Maxilla ant. expected", Value(upperIncisors * 100.0 / 85.0)},
        {"Pont", "Maxilla post. deviation", Value(-upperIncisors * 100.0 / 65.0)},
        {"Popovich", "Lover incisors sum", Value(lowerIncisors)},
        {"Popovich", "Maxilla right expected", Value(lowerIncisors / 2.0 + 11.0)},
        {"Popovich", "Mandible left expected", Value(lowerIncisors / 2.0 + 10.0)},
        {"Korkhaus", "Maxilla expected", Value(upperIncisors * 100.0 / 85.0 * 0.5)},
        {"Korkhaus", "Mandible expected", Value(upperIncisors * 100.0 / 85.0 * 0.5 - 2.0)},
    };
    QString shot;
    for (const auto& row : rows) {
        Choose(QLatin1String(row.analysis));
        EXPECT_EQ(Shown(QLatin1String(row.caption)), row.expected) << row.analysis << " " << row.caption;
        if (shot != QLatin1String(row.analysis))
            Shot(QStringLiteral("page-") + row.analysis);
        shot = QLatin1String(row.analysis);
    }
    // Only the fields the analysis reads are shown: Korkhaus reads 11, 12, 21, 22 and the lengths.
    EXPECT_TRUE(tab->GetMeasurementField(0)->isVisibleTo(tab.get()));
    EXPECT_TRUE(tab->GetMeasurementField(53)->isVisibleTo(tab.get()));
    EXPECT_FALSE(tab->GetMeasurementField(2)->isVisibleTo(tab.get()));
    EXPECT_EQ(tab->GetMeasurementField(0)->text(), Value(widths.at(11)));
    Choose(QStringLiteral("Teeth heights"));
    EXPECT_TRUE(tab->GetMeasurementField(76)->isVisibleTo(tab.get()));
    EXPECT_FALSE(tab->GetMeasurementField(0)->isVisibleTo(tab.get()));
    Shot(QStringLiteral("page-Teeth heights"));
}

TEST_F(AnalisysTabWidgetTest, HoveringAResultHighlightsWhatItIsComputedFromUntilTheMouseLeaves)
{
    Choose(QStringLiteral("Bolton"));
    MeasurementEdit* entire = Result(QStringLiteral("Maxilla index"));
    ASSERT_NE(entire, nullptr);
    const QString highlight = AnalisysTabWidget::HighlightStyle();
    ApplicationSettings::Settings::Instance().Layout = 0;
    EXPECT_TRUE(AnalisysTabWidget::HighlightStyle().contains(QLatin1String("rgb(204, 51, 130)")));
    ApplicationSettings::Settings::Instance().Layout = 1;
    EXPECT_TRUE(AnalisysTabWidget::HighlightStyle().contains(QLatin1String("rgb(255, 125, 12)")));

    QTest::mouseMove(entire);
    EXPECT_TRUE(WaitUntil([&] { return entire->styleSheet() == AnalisysTabWidget::HighlightStyle(); }));
    // The partial maxilla index is the sum of 11-13 and 21-23.
    for (int fdi : {11, 12, 13, 21, 22, 23})
        EXPECT_EQ(tab->GetMeasurementField(WidthKind(fdi))->styleSheet(), AnalisysTabWidget::HighlightStyle()) << fdi;
    for (int fdi : {14, 31, 41})
        EXPECT_TRUE(tab->GetMeasurementField(WidthKind(fdi))->styleSheet().isEmpty()) << fdi;
    Shot(QStringLiteral("hover-bolton-maxilla-index"));

    QTest::mouseMove(tab->findChild<QComboBox*>(QStringLiteral("analysisSelector")));
    EXPECT_TRUE(WaitUntil([&] { return entire->styleSheet().isEmpty(); }));
    EXPECT_TRUE(tab->GetMeasurementField(WidthKind(11))->styleSheet().isEmpty());
    ApplicationSettings::Settings::Instance().Layout = highlight.contains(QLatin1String("204")) ? 0 : 1;
}

TEST_F(AnalisysTabWidgetTest, FocusStartsMeasuringAndADoubleClickDeclaresTheToothAbsent)
{
    Choose(QStringLiteral("Tonn"));
    MeasurementEdit* tooth = tab->GetMeasurementField(WidthKind(12));
    QTest::mouseClick(tooth, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return scene->GetParameters().pickMode == 16; }));
    EXPECT_EQ(scene->GetParameters().toothMeasurementKind, WidthKind(12));
    tab->SetStudy(study.get());
    EXPECT_EQ(tooth->styleSheet(), QStringLiteral("border-width: 2px;border-color: rgb(64, 64, 255);"));
    EXPECT_EQ(tab->findChild<QLabel*>(QStringLiteral("measuringLabel"))->text(), QStringLiteral("12"));

    const int steps = UndoSteps();
    Tovo::Test::DoubleClick(tooth);
    EXPECT_TRUE(scene->GetToothMeasurement(WidthKind(12))->IsCleared());
    EXPECT_EQ(UndoSteps(), steps + 1);
    tab->SetStudy(study.get());
    EXPECT_TRUE(tooth->styleSheet().contains(QLatin1String("rgb(192, 0, 0)")));
    // The absent tooth counts with no width in the Tonn index.
    EXPECT_EQ(Shown(QStringLiteral("Measured index")),
              Value(100.0 * Sum(widths, {31, 32, 41, 42}) / Sum(widths, {11, 21, 22})));
    Shot(QStringLiteral("tooth-12-absent"));
}

TEST_F(AnalisysTabWidgetTest, ParIndexPageScoresTheContactPoints)
{
    // Contacts 15-16 and 14-15 displaced by 0.5 and 3 mm; the others not measured score 5.
    Measure(*scene, 54, 0.5);
    Measure(*scene, 55, 3.0);
    Choose(QStringLiteral("PAR index"));
    const auto display = [this](int n) { return tab->findChild<QLabel*>(QStringLiteral("par%1").arg(n))->text(); };
    EXPECT_EQ(display(1), QStringLiteral("7")); // 0 + 2 + 5
    EXPECT_EQ(display(2), QStringLiteral("25"));
    EXPECT_EQ(display(8), QStringLiteral("-"));
    EXPECT_EQ(display(12), QString::number(7 + 25 + 15 + 15 + 25 + 15));
    Shot(QStringLiteral("page-PAR index"));
}

TEST_F(AnalisysTabWidgetTest, ParPanelsOpenFromTheScoresAndApplyTheUsersChoicesAsOneStep)
{
    Measure(*scene, 54, 0.5);
    Measure(*scene, 55, 3.0);
    // An overjet of 6 mm (PAR score 2).
    auto* overjet = new Measurements::OverjetMeasurement(scene, L"Overjet");
    overjet->SetPoint(0, Math::GeometryObjectPoint(Math::Point(0, 0, 0), -1));
    overjet->SetPoint(1, Math::GeometryObjectPoint(Math::Point(0, 0, 0), -1));
    overjet->SetPoint(2, Math::GeometryObjectPoint(Math::Point(0, 6, 0), -1));
    scene->GetMeasurements().push_back(overjet);
    ASSERT_NEAR(overjet->GetValue(), 6.0, 1e-5);
    Choose(QStringLiteral("PAR index"));
    auto* par = dynamic_cast<Measurements::PARIndexAnalyse*>(scene->GetParameters().currentAnalysis);
    ASSERT_NE(par, nullptr);
    const auto display = [this](int n) { return tab->findChild<QLabel*>(QStringLiteral("par%1").arg(n)); };
    auto* segment = tab->findChild<Components::PARIndexSegmentSumWidget*>();
    auto* buccal = tab->findChild<Components::PARIndexBuccalOcclusionWidget*>();
    auto* overjetPanel = tab->findChild<Components::PARIndexOverjetWidget*>();

    // The upper right segment lists its three contacts and their sum; the view stays.
    int steps = UndoSteps();
    QTest::mouseClick(display(1), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return segment->isVisible(); }));
    auto* rows = segment->findChild<QTableWidget*>();
    ASSERT_EQ(rows->rowCount(), 4);
    EXPECT_EQ(rows->item(0, 0)->text(), QStringLiteral("Segment (15-16)"));
    EXPECT_EQ(rows->item(0, 1)->text(), QStringLiteral("0"));
    EXPECT_EQ(rows->item(1, 1)->text(), QStringLiteral("2"));
    EXPECT_EQ(rows->item(2, 1)->text(), QStringLiteral("5"));
    EXPECT_EQ(rows->item(3, 0)->text(), QStringLiteral("Sum"));
    EXPECT_EQ(rows->item(3, 1)->text(), QStringLiteral("7"));
    EXPECT_EQ(UndoSteps(), steps);
    Shot(QStringLiteral("par-segment-panel"));

    // The right buccal occlusion turns the view to the right side (one step) and opens its
    // panel in place of the segment's, preset with nothing chosen.
    QTest::mouseClick(display(7), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return buccal->isVisible(); }));
    EXPECT_FALSE(segment->isVisible());
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(buccal->GetAnteroPosterior(), -1);
    const QList<QRadioButton*> choices = buccal->findChildren<QRadioButton*>();
    ASSERT_EQ(choices.size(), 10);
    // Half a unit, no open bite, single tooth in crossbite: 2 + 0 + 2.
    for (int index : {2, 3, 7})
        QTest::mouseClick(choices[index], Qt::LeftButton, {}, QPoint(6, choices[index]->height() / 2));
    Shot(QStringLiteral("par-buccal-panel"));
    QTest::mouseClick(buccal->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    EXPECT_FALSE(buccal->isVisible());
    EXPECT_EQ(UndoSteps(), steps + 2);
    EXPECT_EQ(par->GetEntries()[0], 2);
    EXPECT_EQ(par->GetEntries()[1], 0);
    EXPECT_EQ(par->GetEntries()[2], 2);
    EXPECT_EQ(par->GetEntries()[10], -1);
    tab->SetStudy(study.get());
    EXPECT_EQ(display(7)->text(), QStringLiteral("4"));
    EXPECT_EQ(display(11)->text(), QStringLiteral("-"));
    const int segments = 7 + 25 + 15 + 15 + 25 + 15;
    EXPECT_EQ(display(12)->text(), QString::number(segments + 4));

    // Applying the same choices again records nothing.
    steps = UndoSteps();
    QTest::mouseClick(display(7), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return buccal->isVisible(); }));
    EXPECT_EQ(buccal->GetAnteroPosterior(), 2);
    EXPECT_EQ(buccal->GetTransverse(), 2);
    QTest::mouseClick(buccal->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    EXPECT_EQ(UndoSteps(), steps + 1); // the view's turn alone

    // The overjet from the 6 mm measurement with two teeth in crossbite: 2 + 3.
    QTest::mouseClick(display(8), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return overjetPanel->isVisible(); }));
    auto* list = overjetPanel->findChild<QComboBox*>(QStringLiteral("measurementList"));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), QStringLiteral("2 - Overjet"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    const QList<QRadioButton*> crossbite = overjetPanel->findChildren<QRadioButton*>();
    QTest::mouseClick(crossbite[4], Qt::LeftButton, {}, QPoint(6, crossbite[4]->height() / 2));
    Shot(QStringLiteral("par-overjet-panel"));
    QTest::mouseClick(overjetPanel->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    EXPECT_EQ(par->GetEntries()[3], 0);
    EXPECT_EQ(par->GetEntries()[4], 3);
    EXPECT_EQ(par->GetEntries()[5], 2);
    EXPECT_FALSE(overjet->IsVisible());
    tab->SetStudy(study.get());
    EXPECT_EQ(display(8)->text(), QStringLiteral("5"));
    EXPECT_EQ(display(12)->text(), QString::number(segments + 4 + 5));

    // Two undos take the overjet scores back, then show the measurement again.
    History::HistoryManager::GetInstance()->Undo();
    History::HistoryManager::GetInstance()->Undo();
    tab->SetStudy(study.get());
    EXPECT_EQ(display(8)->text(), QStringLiteral("-"));
    EXPECT_EQ(par->GetEntries()[4], -1);
    EXPECT_TRUE(overjet->IsVisible());
}

TEST_F(AnalisysTabWidgetTest, AnOpenMeasuredParPanelLetsGoOfTheSceneWhenTheStudyCloses)
{
    const struct {
        int display;
        QWidget* panel;
    } cases[] = {{8, tab->findChild<Components::PARIndexOverjetWidget*>()},
                 {9, tab->findChild<Components::PARIndexOverbiteWidget*>()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        if (!study) {
            LoadSample(Ct::File, true);
            scene = study->GetActiveGeometry();
        }
        // One bite measurement of each kind, so that the panel lists a row before the study closes.
        auto* overjet = new Measurements::OverjetMeasurement(scene, L"Overjet");
        auto* overbite = new Measurements::OverbiteMeasurement(scene, L"Overbite");
        for (Measurements::Measurement* bite : std::initializer_list<Measurements::Measurement*>{overjet, overbite}) {
            bite->SetPoint(0, Math::GeometryObjectPoint(Math::Point(0, 0, 0), -1));
            bite->SetPoint(1, Math::GeometryObjectPoint(Math::Point(0, 0, 0), -1));
            bite->SetPoint(2, Math::GeometryObjectPoint(Math::Point(0, 3, 0), -1));
            scene->GetMeasurements().push_back(bite);
        }
        tab->SetStudy(study.get());
        Choose(QStringLiteral("PAR index"));
        QTest::mouseClick(tab->findChild<QLabel*>(QStringLiteral("par%1").arg(c.display)), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return c.panel->isVisible(); }));
        auto* list = c.panel->findChild<QComboBox*>(QStringLiteral("measurementList"));
        ASSERT_EQ(list->count(), 1);
        list->setCurrentIndex(0);

        // The main window closes the study: the tab hears of it first, then the study goes.
        tab->SetStudy(nullptr);
        study.reset();
        scene = nullptr;
        EXPECT_EQ(list->count(), 0);
        auto* show = c.panel->findChild<QPushButton*>(QStringLiteral("showButton"));
        EXPECT_FALSE(show->isEnabled());
        // Neither button nor Apply reaches the closed study's scene.
        QMetaObject::invokeMethod(show, "click");
        QTest::mouseClick(c.panel->findChild<QPushButton*>(QStringLiteral("makeButton")), Qt::LeftButton);
        QTest::mouseClick(c.panel->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
        EXPECT_FALSE(c.panel->isVisible());
    }
}

TEST_F(AnalisysTabWidgetTest, ShowingTheTabPicksTheSymmetryAgainAlsoForAComparisonStudy)
{
    Choose(QStringLiteral("Symmetry"));
    study->SetComparison(true);
    tab->hide();
    scene->GetParameters().pickMode = 0;
    const int steps = UndoSteps();
    tab->show(); // the dock widget tells its visibility as it is shown
    EXPECT_EQ(scene->GetParameters().pickMode, 17);
    EXPECT_EQ(UndoSteps(), steps);
}

// With tips on, showing the tab shows its tip and hiding the tab hides it; while the tip is
// suppressed neither happens.
TEST_F(AnalisysTabWidgetTest, ASuppressedTipIsNeitherShownNorHiddenWithTheTab)
{
    bool& showTips = ApplicationSettings::Settings::Instance().ShowTips;
    const bool savedShowTips = showTips;
    showTips = true;
    auto* tip = tab->findChild<Tovo::Components::TipDialog*>();
    ASSERT_NE(tip, nullptr);
    scene->GetParameters().pickMode = 0;
    const struct {
        bool suppressed, shownWithTheTab, keptWhenTheTabHides;
    } cases[] = {{false, true, false}, {true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suppressed);
        tab->hide();
        tip->hide();
        tab->SetTipSuppressed(c.suppressed);
        tab->show();
        EXPECT_EQ(tip->isVisible(), c.shownWithTheTab);
        // The tip lies inside the tab: whether it is open is its own state while the tab hides.
        tip->show();
        tab->hide();
        EXPECT_EQ(!tip->isHidden(), c.keptWhenTheTabHides);
    }
    tip->hide();
    tab->SetTipSuppressed(false);
    showTips = savedShowTips;
}

TEST_F(AnalisysTabWidgetTest, SymmetryPageBuildsItsAxisFromTheGridAndStartsANewOne)
{
    Choose(QStringLiteral("Symmetry"));
    EXPECT_EQ(scene->GetParameters().pickMode, 17);
    EXPECT_FALSE(tab->findChild<QWidget*>(QStringLiteral("measurementPanel"))->isVisibleTo(tab.get()));
    Measurements::Symetry& symetry = *scene->GetSymetry();
    const int steps = UndoSteps();
    QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("axisFromGrid")), Qt::LeftButton);
    const auto& axis = symetry.GetList(Measurements::Symetry::AxisList);
    ASSERT_EQ(axis.size(), 3u);
    ExpectPointNear(axis[1]->point, Math::Point(0, 10, 0));
    ExpectPointNear(axis[2]->point, Math::Point(-10, 0, 0));
    EXPECT_EQ(UndoSteps(), steps + 1);

    // The grid's axis: the symmetry plane x = 0 and, through (-10, 0, 0), the cross plane y = 0.
    // Two pairs and a fifth point on the maxilla.
    const Math::Point points[] = {{4, 5, 1}, {-3, 6, 2}, {2, 5, 0.5f}, {-2.5f, 7, 1.5f}, {1, 3, 4}};
    for (const Math::Point& p : points)
        ASSERT_TRUE(symetry.AddPoint(Math::GeometryObjectPoint(p, -1)));
    tab->SetStudy(study.get());
    auto* table = tab->findChild<QTableWidget*>(QStringLiteral("symetryTable"));
    ASSERT_EQ(table->columnCount(), 6);
    ASSERT_EQ(table->rowCount(), 3);
    const auto row = [](QTableWidget* t, int r) {
        QStringList texts;
        for (int c = 0; c < t->columnCount(); ++c)
            texts << (t->item(r, c) ? t->item(r, c)->text() : QString());
        return texts;
    };
    // Differences to the axis and across, then each point's distances to the two planes.
    EXPECT_EQ(row(table, 0), (QStringList{Value(1.0), Value(-1.0), Value(4.0), Value(5.0), Value(3.0), Value(6.0)}));
    EXPECT_EQ(row(table, 1), (QStringList{Value(-0.5), Value(-2.0), Value(2.0), Value(5.0), Value(2.5), Value(7.0)}));
    // The odd point stands alone: no partner, no differences.
    EXPECT_EQ(row(table, 2), (QStringList{QString(), QString(), Value(1.0), Value(3.0), QString(), QString()}));
    EXPECT_EQ(table->item(2, 4)->background().color(), table->item(0, 4)->background().color());
    Shot(QStringLiteral("page-Symmetry"));

    // The second table adds the heights; choosing it is one undo step and the page follows.
    auto* tabs = tab->findChild<QTabWidget*>(QStringLiteral("symetryTabs"));
    const int beforeTable = UndoSteps();
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    EXPECT_FALSE(symetry.GetSettings().firstTable);
    EXPECT_EQ(UndoSteps(), beforeTable + 1);
    tab->SetStudy(study.get());
    auto* heights = tab->findChild<QTableWidget*>(QStringLiteral("symetryHeightsTable"));
    ASSERT_EQ(heights->columnCount(), 8);
    EXPECT_EQ(row(heights, 0), (QStringList{Value(1.0), Value(-1.0), Value(4.0), Value(5.0), Value(1.0), Value(3.0),
                                            Value(6.0), Value(2.0)}));
    EXPECT_EQ(row(heights, 2), (QStringList{QString(), QString(), Value(1.0), Value(3.0), Value(4.0), QString(),
                                            QString(), QString()}));
    Shot(QStringLiteral("page-Symmetry-heights"));
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(symetry.GetSettings().firstTable);
    tab->SetStudy(study.get());
    EXPECT_EQ(tabs->currentIndex(), 0);

    QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("newAxis")), Qt::LeftButton);
    EXPECT_TRUE(axis.empty());
    EXPECT_TRUE(symetry.GetList(Measurements::Symetry::MaxillaList).empty());
    // One undo brings the axis and both pairs back in their order.
    History::HistoryManager::GetInstance()->Undo();
    ASSERT_EQ(axis.size(), 3u);
    ExpectPointNear(axis[1]->point, Math::Point(0, 10, 0));
    ASSERT_EQ(symetry.GetList(Measurements::Symetry::MaxillaList).size(), 5u);
    ExpectPointNear(symetry.GetList(Measurements::Symetry::MaxillaList)[3]->point, Math::Point(-2.5f, 7, 1.5f));
    // And the grid axis undone gives no axis back.
    for (int i = 0; i < 6; ++i)
        History::HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(axis.empty());
}

TEST_F(AnalisysTabWidgetTest, ComparisonPdfIsWrittenAndOpenedOrItsFailureReportedAndNothingOpened)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    OpenedFiles desktop;
    const QString pdf = folder.filePath(QStringLiteral("compare.pdf"));
    AnswerNext<QFileDialog>([&](QFileDialog* dialog) {
        Tovo::Test::AcceptPath(*dialog, pdf);
    });
    QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("juxtapositionButton")), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(desktop.opened, QStringList{pdf});

    // A cancelled dialog writes and opens nothing.
    AnswerNext<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("juxtapositionButton")), Qt::LeftButton);
    EXPECT_EQ(desktop.opened, QStringList{pdf});

    // A file inside a file cannot be written: the user is told why, and the export fails.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString title, text;
    AnswerNext<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    EXPECT_FALSE(tab->ExportJuxtaposition(folder.filePath(QStringLiteral("blocker/compare.pdf"))));
    EXPECT_EQ(title, QStringLiteral("Saving error"));
    EXPECT_TRUE(text.contains(QLatin1String("blocker/compare.pdf"))) << text.toStdString();
    EXPECT_EQ(desktop.opened, QStringList{pdf});
}

} // namespace
} // namespace Tovo::Test
