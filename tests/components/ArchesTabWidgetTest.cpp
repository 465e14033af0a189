// The Arches tab as a user drives it on the sample study with its jaw scan: choosing an arch
// form gives the arch its form (it then hit-tests under the cursor), typed and stepped values
// reach the arch through the tab's axis mapping with one undo step per edit, a refresh shows the
// stored values again, and undo puts everything back.
#include "tests/components/SampleStudyFixture.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/ShownOnScreen.h"
#include "tests/support/WaitUntil.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/tabwidgets/ArchesTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/RusianCardData.h"
#include "tovo/studies/Study.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBox>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace {

using Tovo::Components::ArchesTabWidget;
using Tovo::Components::DoubleSpinBox;
using Tovo::History::HistoryManager;
using Tovo::Test::UndoSteps;
using Tovo::Test::WaitUntil;

QString ScreenshotFolder()
{
    return Tovo::Test::ScreenshotFolder("tests/components/ArchesTabWidgetTest-screenshots");
}

class ArchesTab : public Tovo::Test::SampleStudyFixture {
protected:
    void SetUp() override
    {
        LoadSample(Ct::File, true);
        scene = study->GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        tab = std::make_unique<ArchesTabWidget>(QStringLiteral("Arches"), nullptr, Qt::WindowFlags());
        tab->resize(300, 760);
        tab->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
        tab->SetStudy(study.get());
    }
    void TearDown() override
    {
        tab.reset();
        HistoryManager::GetInstance()->ClearHistory();
    }
    // Types text into a box as a user does: focus, select all, type, Enter.
    static void Type(DoubleSpinBox* box, const QString& text)
    {
        box->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return box->hasFocus(); }));
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    Tovo::Geometry::Geometry* scene = nullptr;
    std::unique_ptr<ArchesTabWidget> tab;
};

// The tab's show-brackets box is its own switch: the measurements tab's and the set-up's stay as
// they are. Clicked twice, the box and its setting end as they began.
TEST_F(ArchesTab, ShowBracketsIsTheTabsOwnSwitch)
{
    auto* box = tab->findChild<QCheckBox*>(QStringLiteral("showBrackets"));
    ASSERT_NE(box, nullptr);
    scene->SetBracketsShownInMeasurementsTab(true);
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        box->click();
        EXPECT_EQ(scene->AreBracketsShownInArchesTab(), box->isChecked());
        EXPECT_TRUE(scene->AreBracketsShownInMeasurementsTab());
        EXPECT_FALSE(scene->AreBracketsShown());
    }
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(ArchesTab, FormsPlacementAndBoltonReachTheArchOneUndoStepEachAndComeBackOnRefresh)
{
    Tovo::Arches::Arch& arch = *scene->GetMandibleArch();
    const ArchesTabWidget::JawControls& lower = tab->GetMandibleControls();
    // Filling the controls changed nothing and recorded nothing.
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(arch.GetParameters().form, nullptr);
    ASSERT_EQ(lower.form->count(), 5);
    EXPECT_EQ(lower.form->currentIndex(), -1);
    EXPECT_EQ(lower.form->itemText(1), "Catenary");

    tab->GetJawToolBox()->setCurrentIndex(1);
    lower.form->setCurrentIndex(1);
    ASSERT_NE(arch.GetParameters().form, nullptr);
    EXPECT_EQ(arch.GetParameters().form->id, 2);
    EXPECT_EQ(UndoSteps(), 1);

    // Position X is the arch's x turned the other way, position Z its y turned the other way.
    Type(lower.positionX, "5");
    EXPECT_FLOAT_EQ(arch.GetParameters().position.x, -5.0f);
    Type(lower.positionZ, "7");
    EXPECT_FLOAT_EQ(arch.GetParameters().position.y, -7.0f);
    Type(lower.rotationY, "12");
    EXPECT_FLOAT_EQ(arch.GetParameters().rotation.z, -12.0f);
    EXPECT_EQ(UndoSteps(), 4);

    // The Bolton display set to the mode it has records nothing; another mode one step.
    lower.showBolton->click();
    EXPECT_TRUE(arch.GetParameters().showBolton);
    // The window refreshes the tab after each change: the display buttons come on.
    tab->SetStudy(study.get());
    EXPECT_TRUE(lower.boltonMeasurements->isEnabled());
    lower.boltonNumbers->click();
    EXPECT_EQ(UndoSteps(), 5);
    lower.boltonMeasurements->click();
    EXPECT_EQ(arch.GetParameters().boltonMode, 1);
    EXPECT_EQ(UndoSteps(), 6);

    // A refresh shows the stored values through the same mapping and changes nothing.
    tab->SetStudy(study.get());
    EXPECT_DOUBLE_EQ(lower.positionX->value(), 5.0);
    EXPECT_DOUBLE_EQ(lower.positionZ->value(), 7.0);
    EXPECT_DOUBLE_EQ(lower.rotationY->value(), 12.0);
    EXPECT_EQ(lower.form->currentText(), "Catenary");
    EXPECT_GT(lower.length->text().toDouble(), 50.0);
    EXPECT_EQ(UndoSteps(), 6);
    EXPECT_TRUE(tab->grab().save(ScreenshotFolder() + QStringLiteral("/mandible-arch.png")));

    // The arch with its form now answers a hit test on a point of its form.
    Tovo::Math::Matrix view;
    view.Scale(0.01, 0.01, 0.01);
    Tovo::Math::Matrix placed = view;
    placed.Multiply(arch.GetMatrix());
    const Tovo::Math::Point onForm = arch.GetParameters().form->points[20].Transform(placed);
    EXPECT_EQ(arch.HitTest(onForm.x, onForm.y, view), Tovo::Arches::Arch::WholeArch);
    EXPECT_EQ(arch.HitTest(onForm.x + 0.2f, onForm.y + 0.2f, view), -1);

    // Undo takes the edits back one by one, the form last.
    HistoryManager* history = HistoryManager::GetInstance();
    for (int i = 0; i < 6; ++i)
        history->Undo();
    EXPECT_EQ(arch.GetParameters().form, nullptr);
    EXPECT_FLOAT_EQ(arch.GetParameters().position.x, 0.0f);
    EXPECT_FALSE(arch.GetParameters().showBolton);
    tab->SetStudy(study.get());
    EXPECT_EQ(lower.form->currentIndex(), -1);
    EXPECT_DOUBLE_EQ(lower.positionX->value(), 0.0);
}

TEST_F(ArchesTab, AHiddenJawDisablesItsControlsAndTheClippingKeepsWithinHalfTheForm)
{
    scene->SetJawsVisible(true, false);
    scene->GetMaxillaArch()->SetArchForm(1, nullptr);
    HistoryManager::GetInstance()->ClearHistory();
    tab->SetStudy(study.get());
    const ArchesTabWidget::JawControls& lower = tab->GetMandibleControls();
    const ArchesTabWidget::JawControls& upper = tab->GetMaxillaControls();
    EXPECT_FALSE(lower.positionX->isEnabled());
    EXPECT_FALSE(lower.width66->isEnabled());
    EXPECT_TRUE(upper.positionX->isEnabled());
    EXPECT_FALSE(upper.boltonNumbers->isEnabled()) << "Bolton is not shown";
    EXPECT_EQ(upper.form->currentText(), "Parabolic");

    // The clipping boxes hold at most half of the form's length.
    EXPECT_NEAR(upper.beginClipping->maximum(), scene->GetMaxillaArch()->GetCurveLength() * 0.5, 0.01);
    EXPECT_TRUE(tab->grab().save(ScreenshotFolder() + QStringLiteral("/mandible-hidden.png")));
}

TEST_F(ArchesTab, AFormChangeTakesTheTeethOffTheWiresInTheSameUndoStep)
{
    scene->SetTeethOnWires(true, nullptr);
    ASSERT_TRUE(scene->GetParameters().teethOnWiresShown);
    HistoryManager::GetInstance()->ClearHistory();
    tab->SetStudy(study.get());
    const ArchesTabWidget::JawControls& lower = tab->GetMandibleControls();
    lower.form->setCurrentIndex(1);
    tab->SetStudy(study.get());
    ASSERT_NE(scene->GetMandibleArch()->GetParameters().form, nullptr);
    EXPECT_EQ(scene->GetMandibleArch()->GetParameters().form->id, lower.form->itemData(1).toInt());
    EXPECT_FALSE(scene->GetParameters().teethOnWiresShown);
    EXPECT_EQ(UndoSteps(), 1);

    HistoryManager::GetInstance()->Undo();
    tab->SetStudy(study.get());
    EXPECT_EQ(scene->GetMandibleArch()->GetParameters().form, nullptr);
    EXPECT_TRUE(scene->GetParameters().teethOnWiresShown);
    EXPECT_EQ(lower.form->currentIndex(), -1);
}

TEST_F(ArchesTab, WidthBoxesShowAndSetTheScenesFlagsAndFollowTheJawsVisibility)
{
    const ArchesTabWidget::JawControls& upper = tab->GetMaxillaControls();
    const ArchesTabWidget::JawControls& lower = tab->GetMandibleControls();
    Tovo::Geometry::GeometryParameters& p = scene->GetParameters();
    struct Box {
        const char* name;
        QCheckBox* box;
        bool Tovo::Geometry::GeometryParameters::*flag;
    };
    const Box boxes[] = {{"upper 3-3", upper.width33Box, &Tovo::Geometry::GeometryParameters::showMaxillaWidth33},
                         {"upper 6-6", upper.width66Box, &Tovo::Geometry::GeometryParameters::showMaxillaWidth66},
                         {"lower 3-3", lower.width33Box, &Tovo::Geometry::GeometryParameters::showMandibleWidth33},
                         {"lower 6-6", lower.width66Box, &Tovo::Geometry::GeometryParameters::showMandibleWidth66}};
    // A new scene shows all four widths; the boxes say so and can be used.
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        EXPECT_TRUE(p.*b.flag);
        EXPECT_TRUE(b.box->isChecked());
        EXPECT_TRUE(b.box->isEnabled());
    }
    tab->GetJawToolBox()->setCurrentIndex(0);
    ASSERT_TRUE(WaitUntil([&] { return upper.width33Box->isVisible(); }));
    // The page scrolls inside the tool box: its foot with the width boxes is brought into view.
    auto* scroll = qobject_cast<QScrollArea*>(upper.page->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    scroll->ensureWidgetVisible(upper.width33Box);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Tovo::Test::ShownOnScreen(*tab).save(ScreenshotFolder() + QStringLiteral("/maxilla-width-boxes.png")));
    // Each box switches its own flag only, and records no undo step (choosing the jaw's page
    // makes its arch current, which does).
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        tab->GetJawToolBox()->setCurrentWidget(b.box->parentWidget());
        ASSERT_TRUE(WaitUntil([&] { return b.box->isVisible(); }));
        const int steps = UndoSteps();
        // On the box's indicator: a box wider than its text takes no click on the empty part.
        QStyleOptionButton option;
        option.initFrom(b.box);
        const QRect indicator = b.box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, b.box);
        QTest::mouseClick(b.box, Qt::LeftButton, Qt::NoModifier, indicator.center());
        EXPECT_FALSE(p.*b.flag);
        for (const Box* later = &b + 1; later != std::end(boxes); ++later)
            EXPECT_TRUE(p.*later->flag) << later->name;
        EXPECT_EQ(UndoSteps(), steps);
        tab->SetStudy(study.get());
        EXPECT_FALSE(b.box->isChecked());
    }
    for (const Box& b : boxes)
        EXPECT_FALSE(p.*b.flag) << b.name;
    // Filling the controls from the scene changes no flag.
    p.showMandibleWidth66 = true;
    tab->SetStudy(study.get());
    EXPECT_TRUE(lower.width66Box->isChecked());
    EXPECT_FALSE(p.showMaxillaWidth33);

    // A hidden jaw disables its boxes.
    scene->SetJawsVisible(true, false);
    tab->SetStudy(study.get());
    EXPECT_TRUE(upper.width33Box->isEnabled());
    EXPECT_FALSE(lower.width33Box->isEnabled());
    EXPECT_FALSE(lower.width66Box->isEnabled());
}

TEST_F(ArchesTab, AFormChosenInTheTabMarksTheStudyModified)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    study->SetSavePath(folder.filePath(QStringLiteral("arches.t3s")).toStdWString(), nullptr, true);
    ASSERT_TRUE(study->SaveStudyFile());
    ASSERT_FALSE(study->IsModified());
    tab->SetStudy(study.get());

    const ArchesTabWidget::JawControls& lower = tab->GetMandibleControls();
    tab->GetJawToolBox()->setCurrentIndex(1);
    lower.form->setCurrentIndex(1);
    ASSERT_NE(scene->GetMandibleArch()->GetParameters().form, nullptr);
    EXPECT_TRUE(study->IsModified());
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(ArchesTab, CopyToCardWritesBothClippedArchLengthsIntoTheCard)
{
    auto* copy = tab->findChild<QPushButton*>("copyToCard");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isEnabled()) << "the scene has no card record";

    scene->SetRusianCardData(new Tovo::Studies::RusianCardData());
    tab->SetStudy(study.get());
    ASSERT_TRUE(copy->isEnabled());
    const ArchesTabWidget::JawControls& lower = tab->GetMandibleControls();
    const ArchesTabWidget::JawControls& upper = tab->GetMaxillaControls();
    upper.form->setCurrentIndex(0);
    lower.form->setCurrentIndex(1);
    tab->SetStudy(study.get());
    Type(lower.beginClipping, "5");
    Type(lower.endClipping, "3");
    tab->SetStudy(study.get());
    ASSERT_FLOAT_EQ(scene->GetMandibleArch()->GetParameters().beginClipping, 5.0f);
    ASSERT_FLOAT_EQ(scene->GetMandibleArch()->GetParameters().endClipping, 3.0f);
    const int steps = UndoSteps();

    QTest::mouseClick(copy, Qt::LeftButton);
    const Tovo::Studies::RusianCardData& card = *scene->GetRusianCardData();
    // The card holds the lengths the tab shows: the form's length less both clippings.
    EXPECT_NEAR(card.ArchSizes[11], scene->GetMandibleArch()->GetCurveLength() - 8.0f, 1e-3f);
    EXPECT_NEAR(card.ArchSizes[11], lower.length->text().toFloat(), 0.01f);
    EXPECT_NEAR(card.ArchSizes[0], scene->GetMaxillaArch()->GetCurveLength(), 1e-3f);
    EXPECT_GT(card.ArchSizes[0], 0.0f);
    for (std::size_t i = 1; i < 11; ++i)
        EXPECT_EQ(card.ArchSizes[i], 0.0f) << i;
    EXPECT_EQ(UndoSteps(), steps) << "the copy is no undo step";
}

} // namespace
