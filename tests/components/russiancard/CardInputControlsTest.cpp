// The card's input controls played as a user: the spin box reports committed values only, with
// the first report of each focus period marked; the wheel scrolls the page instead of the value;
// the group box clears and re-enables what it holds; the check box paints its question red.

#include "tests/components/WidgetEvents.h"
#include "tests/components/russiancard/CardWidgetsSupport.h"
#include "tovo/components/russiancard/RusianCheckBox.h"
#include "tovo/components/russiancard/RussianDoubleSpinBox.h"
#include "tovo/components/russiancard/RussianGroupBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace CardInputControlsTestCases {

using Tovo::Components::RusianCheckBox;
using Tovo::Components::RussianDoubleSpinBox;
using Tovo::Components::RussianGroupBox;

/// A window with a length box and a plain line edit to move the focus to.
struct SpinPage {
    QWidget window;
    RussianDoubleSpinBox* box = new RussianDoubleSpinBox(false, &window);
    QLineEdit* other = new QLineEdit(&window);
    QSignalSpy reports{box, qOverload<double, bool>(&RussianDoubleSpinBox::valueChanged)};

    SpinPage()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        box->setLocale(QLocale::c());
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(Tovo::Test::WaitUntil([&] { return box->hasFocus(); }));
    }
    std::vector<std::pair<double, bool>> Reports() const
    {
        std::vector<std::pair<double, bool>> values;
        for (const auto& report : reports)
            values.emplace_back(report[0].toDouble(), report[1].toBool());
        return values;
    }
};

using Reports = std::vector<std::pair<double, bool>>;

TEST(RussianDoubleSpinBox, EveryArrowKeyStepIsReportedAndOnlyTheFirstOpensAnUndoStep)
{
    SpinPage page;
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(page.box, Qt::Key_Up);
    EXPECT_EQ(page.Reports(), (Reports{{1.0, true}, {2.0, false}, {3.0, false}}));
    // A new focus period opens a new undo step.
    page.other->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return page.other->hasFocus(); }));
    page.box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return page.box->hasFocus(); }));
    QTest::keyClick(page.box, Qt::Key_Down);
    EXPECT_EQ(page.Reports().back(), std::make_pair(2.0, true));
}

TEST(RussianDoubleSpinBox, ATypedValueIsReportedOnceWhenTheEditIsFinished)
{
    struct Case {
        const char* name;
        bool returnKey; // else the user clicks into the other field
    };
    for (const Case& c : {Case{"Return", true}, Case{"focus moved away", false}}) {
        SCOPED_TRACE(c.name);
        SpinPage page;
        page.box->selectAll();
        QTest::keyClicks(page.box, QStringLiteral("12.5"));
        EXPECT_TRUE(page.Reports().empty()); // nothing while typing
        if (c.returnKey)
            QTest::keyClick(page.box, Qt::Key_Return);
        QTest::mouseClick(page.other, Qt::LeftButton);
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return page.other->hasFocus(); }));
        EXPECT_EQ(page.Reports(), (Reports{{12.5, true}}));
        EXPECT_DOUBLE_EQ(page.box->value(), 12.5);
    }
}

TEST(RussianDoubleSpinBox, AValueSetByThePageIsShownAndNeverReported)
{
    SpinPage page;
    QTest::keyPress(page.box, Qt::Key_Up); // held down: one step reported
    ASSERT_EQ(page.Reports(), (Reports{{1.0, true}}));
    page.box->SetValueNoSignal(30.0);
    EXPECT_EQ(page.box->text(), QStringLiteral("30.0"));
    QTest::keyRelease(page.box, Qt::Key_Up);
    EXPECT_EQ(page.reports.size(), 1);
    // Values the box cannot show are rounded and held in range as the box shows them.
    page.box->SetValueNoSignal(30.04);
    page.box->SetValueNoSignal(-7.0);
    EXPECT_EQ(page.box->text(), QStringLiteral("0.0"));
    QTest::keyClick(page.box, Qt::Key_Up);
    EXPECT_EQ(page.Reports().back(), std::make_pair(1.0, false));
}

TEST(RussianDoubleSpinBox, TheWheelIsLeftToThePageAroundTheBox)
{
    // The window system delivers a wheel turn to the box's text field, then to each parent that
    // left it ignored: neither the field nor the box takes it, so the page around scrolls. (An
    // event made here is delivered to its receiver only; each step is sent by hand.)
    QScrollArea area;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* box = new RussianDoubleSpinBox(true, content);
    box->SetValueNoSignal(10.0);
    layout->addWidget(box);
    layout->addSpacing(2000);
    area.setWidget(content);
    area.resize(200, 200);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    box->setFocus();
    QSignalSpy reports(box, qOverload<double, bool>(&RussianDoubleSpinBox::valueChanged));
    auto* field = box->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    for (QWidget* receiver : std::initializer_list<QWidget*>{field, box}) {
        const QPoint at = receiver->rect().center();
        QWheelEvent wheel(at, receiver->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(receiver, &wheel);
        EXPECT_FALSE(wheel.isAccepted()) << receiver->metaObject()->className();
    }
    EXPECT_DOUBLE_EQ(box->value(), 10.0);
    EXPECT_EQ(reports.size(), 0);
    // A plain spin box takes the wheel: the card's box differs from it.
    QDoubleSpinBox plain(content);
    plain.setFocus();
    QWheelEvent wheel(QPointF(5, 5), plain.mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&plain, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
}

TEST(RussianDoubleSpinBox, AngleAndLengthBoxesHoldTheirRanges)
{
    struct Case {
        bool angle;
        double typed;
        double held;
    };
    for (const Case& c : {Case{true, 360.0, 360.0}, Case{true, 1000.0, 360.0}, Case{true, -1000.0, -360.0},
                          Case{true, -12.34, -12.3}, Case{false, 400.0, 400.0}, Case{false, 500.0, 400.0},
                          Case{false, -5.0, 0.0}}) {
        RussianDoubleSpinBox box(c.angle, nullptr);
        box.setValue(c.typed);
        EXPECT_DOUBLE_EQ(box.value(), c.held) << c.angle << ' ' << c.typed;
        EXPECT_EQ(box.decimals(), 1);
        EXPECT_EQ(box.focusPolicy(), Qt::StrongFocus);
    }
}

/// A checkable group holding one control of each kind and a nested checkable group with more.
struct GroupPage {
    QWidget window;
    RussianGroupBox* outer = new RussianGroupBox(QStringLiteral("Outer"), &window);
    QCheckBox* check = new QCheckBox(QStringLiteral("yes"), outer);
    QLineEdit* line = new QLineEdit(QStringLiteral("note"), outer);
    QSpinBox* spin = new QSpinBox(outer);
    QTextEdit* text = new QTextEdit(QStringLiteral("long text"), outer);
    QComboBox* combo = new QComboBox(outer);
    RussianDoubleSpinBox* length = new RussianDoubleSpinBox(false, outer);
    RussianGroupBox* inner = new RussianGroupBox(outer);
    QCheckBox* innerCheck = new QCheckBox(QStringLiteral("inner"), inner);
    QLineEdit* innerLine = new QLineEdit(QStringLiteral("inner note"), inner);

    GroupPage()
    {
        outer->setCheckable(true);
        inner->setCheckable(true);
        auto* layout = new QVBoxLayout(outer);
        for (QWidget* widget : std::initializer_list<QWidget*>{check, line, spin, text, combo, length, inner})
            layout->addWidget(widget);
        auto* innerLayout = new QVBoxLayout(inner);
        innerLayout->addWidget(innerCheck);
        innerLayout->addWidget(innerLine);
        (new QVBoxLayout(&window))->addWidget(outer);
        check->setChecked(true);
        innerCheck->setChecked(true);
        spin->setValue(5);
        combo->addItems({QStringLiteral("-"), QStringLiteral("a"), QStringLiteral("b")});
        combo->setCurrentIndex(2);
        length->SetValueNoSignal(12.5);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void ExpectCleared() const
    {
        EXPECT_FALSE(check->isChecked());
        EXPECT_TRUE(line->text().isEmpty());
        EXPECT_EQ(spin->value(), 0);
        EXPECT_EQ(spin->text(), QStringLiteral("0"));
        EXPECT_TRUE(text->toPlainText().isEmpty());
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_EQ(combo->currentText(), QStringLiteral("-"));
        EXPECT_FALSE(inner->isChecked());
        EXPECT_FALSE(innerCheck->isChecked());
        EXPECT_TRUE(innerLine->text().isEmpty());
        // A double spin box keeps its value, and shows it.
        EXPECT_DOUBLE_EQ(length->value(), 12.5);
        EXPECT_EQ(length->text(), QStringLiteral("12.5"));
    }
};

TEST(RussianGroupBox, UncheckingByTheUserClearsEverythingInsideAndCheckingEnablesIt)
{
    GroupPage page;
    QSignalSpy innerClicks(page.inner, &QGroupBox::clicked);
    page.outer->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page.outer, Qt::Key_Space); // the title's check box
    ASSERT_FALSE(page.outer->isChecked());
    page.ExpectCleared();
    EXPECT_EQ(innerClicks.size(), 0);
    EXPECT_FALSE(page.check->isEnabled()); // the base class disables the direct children

    // A box the page had disabled itself is enabled again.
    page.innerCheck->setEnabled(false);
    QTest::keyClick(page.outer, Qt::Key_Space);
    ASSERT_TRUE(page.outer->isChecked());
    for (QWidget* widget : std::initializer_list<QWidget*>{page.check, page.line, page.spin, page.text, page.combo,
                                                           page.inner, page.innerCheck, page.innerLine})
        EXPECT_TRUE(widget->isEnabled()) << widget->metaObject()->className();
    Tovo::Test::Screenshot(&page.window, QStringLiteral("groupbox"));
}

TEST(RussianGroupBox, CheckingFromCodeActsLikeAClick)
{
    GroupPage page;
    QSignalSpy clicks(page.outer, &QGroupBox::clicked);
    page.outer->SetCheckedAndApply(false);
    EXPECT_FALSE(page.outer->isChecked());
    page.ExpectCleared();
    page.innerLine->setEnabled(false);
    page.outer->SetCheckedAndApply(true);
    EXPECT_TRUE(page.innerLine->isEnabled());
    EXPECT_EQ(clicks.size(), 0);
}

TEST(RusianCheckBox, HoveringPaintsTheQuestionRed)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* question = new QLabel(QStringLiteral("Question?"), &window);
    question->setStyleSheet(QStringLiteral("color: blue;"));
    auto* box = new RusianCheckBox(question, &window);
    layout->addWidget(question);
    layout->addWidget(box);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString before = box->styleSheet();

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(box, &enter);
    EXPECT_EQ(question->styleSheet(), QStringLiteral("background-color: red;"));
    EXPECT_TRUE(Tovo::Test::IsRed(question->grab().toImage().pixelColor(1, 1)));
    Tovo::Test::Screenshot(&window, QStringLiteral("checkbox_hover"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box, &leave);
    EXPECT_EQ(question->styleSheet(), QStringLiteral("background-color: none;"));
    EXPECT_FALSE(Tovo::Test::IsRed(question->grab().toImage().pixelColor(1, 1)));
    EXPECT_EQ(box->styleSheet(), before);
    // Checking is the plain check box's.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    EXPECT_TRUE(box->isChecked());
}

} // namespace CardInputControlsTestCases
