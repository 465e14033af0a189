// The value controls report user changes with the history flag: first report after a focus-in
// true, later ones false; the spin boxes never report values set by code.

#include "tests/components/WidgetEvents.h"
#include "tovo/components/ComboBox.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/Slider.h"
#include "tovo/components/SpinBox.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using Tovo::Test::GiveFocus;

namespace {

// One emission of a control's two-argument valueChanged signal.
struct Report {
    double value;
    bool addHistory;
};

template <typename Spy>
std::vector<Report> Reports(const Spy& spy)
{
    std::vector<Report> reports;
    // The arguments arrive as variants in signal order, value first and flag second.
    for (const QList<QVariant>& arguments : spy)
        reports.push_back({arguments[0].toDouble(), arguments[1].toBool()});
    return reports;
}

} // namespace

TEST(DoubleSpinBox, KeySteppingReportsEveryStepOnlyTheFirstWithHistory)
{
    Tovo::Components::DoubleSpinBox box;
    box.setRange(0.0, 100.0);
    box.setSingleStep(0.5);
    box.SetValueNoSignal(10.0);
    // qOverload picks the signal with the history flag, as the Qt base class has a valueChanged of
    // its own with one argument.
    QSignalSpy spy(&box, qOverload<double, bool>(&Tovo::Components::DoubleSpinBox::valueChanged));
    GiveFocus(&box);
    QTest::keyClick(&box, Qt::Key_Up);
    QTest::keyClick(&box, Qt::Key_Up);
    // A page step is ten single steps: 11.0 - 10 * 0.5 = 6.0. It belongs to the same burst as the
    // arrow keys, so its flag is false.
    QTest::keyClick(&box, Qt::Key_PageDown);
    const auto reports = Reports(spy);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_DOUBLE_EQ(reports[0].value, 10.5);
    EXPECT_TRUE(reports[0].addHistory);
    EXPECT_DOUBLE_EQ(reports[1].value, 11.0);
    EXPECT_FALSE(reports[1].addHistory);
    EXPECT_DOUBLE_EQ(reports[2].value, 6.0);
    EXPECT_FALSE(reports[2].addHistory);

    GiveFocus(&box); // a new burst asks for a new history entry
    // Steps from 6.0 to 5.5; the fourth report carries the flag again.
    QTest::keyClick(&box, Qt::Key_Down);
    ASSERT_EQ(spy.count(), 4);
    EXPECT_TRUE(spy.last()[1].toBool());
}

TEST(DoubleSpinBox, TypedValueIsReportedOnceWhenTheEditIsFinished)
{
    Tovo::Components::DoubleSpinBox box;
    box.setRange(0.0, 100.0);
    box.setDecimals(2);
    QSignalSpy spy(&box, qOverload<double, bool>(&Tovo::Components::DoubleSpinBox::valueChanged));
    GiveFocus(&box);
    // With the old text selected, the typed digits replace it instead of being inserted into it.
    box.findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(&box, QStringLiteral("42.5"));
    EXPECT_EQ(spy.count(), 0);
    QTest::keyClick(&box, Qt::Key_Return);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy[0][0].toDouble(), 42.5);
    EXPECT_TRUE(spy[0][1].toBool());
}

TEST(DoubleSpinBox, CodeValuesAndTinyChangesAreNeverReported)
{
    Tovo::Components::DoubleSpinBox box;
    box.setRange(0.0, 100.0);
    // Six decimals keep 20.000004 distinct; with the default two it would be rounded to 20.00 and
    // the threshold would not be tested.
    box.setDecimals(6);
    QSignalSpy spy(&box, qOverload<double, bool>(&Tovo::Components::DoubleSpinBox::valueChanged));
    GiveFocus(&box);
    box.SetValueNoSignal(20.0);
    // The signal is emitted by hand to end an edit without any typing. Focus came while the box
    // held 0, so the silence here shows that SetValueNoSignal also moves the value that later
    // edits are compared with.
    emit box.editingFinished();
    box.setValue(20.000004); // below the report threshold
    emit box.editingFinished();
    EXPECT_EQ(spy.count(), 0);
    box.setValue(20.5);
    EXPECT_EQ(spy.count(), 0) << "a value set by code is not a user change";
}

TEST(DoubleSpinBox, ValidatorsStopStepsTowardsRefusedValues)
{
    Tovo::Components::DoubleSpinBox box;
    box.setRange(0.0, 100.0);
    box.setSingleStep(1.0);
    box.SetValueNoSignal(5.0);
    // The validator allows values up to 5, which is where the box stands, so each upward step is
    // refused.
    box.AddValidator([](double v) { return v <= 5.0; });
    EXPECT_EQ(box.AcceptsValue(5.0), QValidator::Acceptable);
    EXPECT_EQ(box.AcceptsValue(6.0), QValidator::Invalid);
    GiveFocus(&box);
    QTest::keyClick(&box, Qt::Key_Up);
    // A page step would lead to 15. A refused step leaves the value alone and is not shortened to
    // the nearest accepted one.
    QTest::keyClick(&box, Qt::Key_PageUp);
    box.stepUp();
    EXPECT_DOUBLE_EQ(box.value(), 5.0);
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(box.value(), 4.0);
    // Steps made by code pass the same check as the keys: stepUp was refused at 5, while stepDown
    // goes from 4 to 3.
    box.stepDown();
    EXPECT_DOUBLE_EQ(box.value(), 3.0);

    QString text = QStringLiteral("7");
    int pos = 1;
    // A refused number is Intermediate while it is being typed, although AcceptsValue calls such
    // values Invalid. Qt blocks a keystroke that gives Invalid text, so the user could not type
    // through a refused value on the way to an accepted one.
    EXPECT_EQ(box.validate(text, pos), QValidator::Intermediate);
    text = QStringLiteral("2");
    EXPECT_EQ(box.validate(text, pos), QValidator::Acceptable);
    // From here the text handed to validate includes the suffix, which has to be removed before
    // the number is read.
    box.setSuffix(QStringLiteral(" mm"));
    text = QStringLiteral("2.00 mm");
    pos = 4;
    EXPECT_EQ(box.validate(text, pos), QValidator::Acceptable) << "the unit is not part of the number";
    text = QStringLiteral("7.00 mm");
    EXPECT_EQ(box.validate(text, pos), QValidator::Intermediate);
}

TEST(DoubleSpinBox, ClickOnTheUpArrowStepsUnlessRefused)
{
    Tovo::Components::DoubleSpinBox box;
    box.setRange(0.0, 100.0);
    box.resize(120, 30);
    box.show();
    // The style option is filled in by hand to ask the style where it draws the up arrow; the box
    // has to be sized first for the rectangle to be usable.
    QStyleOptionSpinBox option;
    option.initFrom(&box);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect up = box.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, &box);
    // An empty rectangle would send the click elsewhere and make the checks below meaningless.
    ASSERT_FALSE(up.isEmpty());
    QSignalSpy spy(&box, qOverload<double, bool>(&Tovo::Components::DoubleSpinBox::valueChanged));
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, up.center());
    EXPECT_DOUBLE_EQ(box.value(), 1.0);
    ASSERT_EQ(spy.count(), 1);

    // The next step would give 2.0, which is not below 1.5, so the second click has to leave the
    // box at 1.0.
    box.AddValidator([](double v) { return v < 1.5; });
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, up.center());
    EXPECT_DOUBLE_EQ(box.value(), 1.0);
}

TEST(SpinBox, ReportsSteppingAndFinishedEditsButNotCodeValues)
{
    Tovo::Components::SpinBox box;
    box.setRange(0, 100);
    QSignalSpy spy(&box, qOverload<int, bool>(&Tovo::Components::SpinBox::valueChanged));
    box.setValue(7); // by code, without focus: never reported
    EXPECT_EQ(spy.count(), 0);
    GiveFocus(&box); // takes 7 as the last reported value
    emit box.editingFinished();
    // The value still equals the one taken at focus-in, so finishing the edit has nothing to
    // report.
    EXPECT_EQ(spy.count(), 0);
    QTest::keyClick(&box, Qt::Key_Up);
    QTest::keyClick(&box, Qt::Key_Up);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].toInt(), 8);
    EXPECT_TRUE(spy[0][1].toBool());
    EXPECT_EQ(spy[1][0].toInt(), 9);
    EXPECT_FALSE(spy[1][1].toBool());

    box.findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(&box, QStringLiteral("33"));
    EXPECT_EQ(spy.count(), 2) << "typing reports nothing until the edit is finished";
    // Enter on the number pad ends the edit just as Return does.
    QTest::keyClick(&box, Qt::Key_Enter);
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[2][0].toInt(), 33);
}

TEST(SliderAndComboBox, ReportEveryChangeWithHistoryOnlyFirstAfterFocus)
{
    Tovo::Components::Slider slider(Qt::Horizontal);
    slider.setRange(0, 10);
    QSignalSpy sliderSpy(&slider, qOverload<int, bool>(&Tovo::Components::Slider::valueChanged));
    // Unlike the spin boxes, the slider reports values set by code too. No focus has come yet, so
    // this report carries no history flag.
    slider.setValue(3);
    GiveFocus(&slider);
    slider.setValue(4);
    slider.setValue(5);
    ASSERT_EQ(sliderSpy.count(), 3);
    EXPECT_FALSE(sliderSpy[0][1].toBool());
    EXPECT_TRUE(sliderSpy[1][1].toBool());
    EXPECT_FALSE(sliderSpy[2][1].toBool());

    Tovo::Components::ComboBox combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // The spy starts after the items are added, because the first item put into an empty combo box
    // becomes current and changes the index.
    QSignalSpy comboSpy(&combo, qOverload<int, bool>(&Tovo::Components::ComboBox::currentIndexChanged));
    GiveFocus(&combo, Qt::MouseFocusReason);
    combo.setCurrentIndex(1);
    // The change to index 1 has used up the flag; if this focus-in renewed it, the change to index
    // 2 would be reported with true.
    GiveFocus(&combo, Qt::PopupFocusReason); // back from its own list: no new entry
    combo.setCurrentIndex(2);
    ASSERT_EQ(comboSpy.count(), 2);
    EXPECT_EQ(comboSpy[0][0].toInt(), 1);
    EXPECT_TRUE(comboSpy[0][1].toBool());
    EXPECT_EQ(comboSpy[1][0].toInt(), 2);
    EXPECT_FALSE(comboSpy[1][1].toBool());
}
