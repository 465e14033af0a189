// Small widget classes: read-only check box, unselectable button group, colour swatch,
// collapsible group box, shortcut capture, list view, text edit and clickable label.

#include "tests/components/WidgetEvents.h"
#include "tests/support/DoubleClick.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/CheckBox.h"
#include "tovo/components/ClickableLabel.h"
#include "tovo/components/ColorPickWidget.h"
#include "tovo/components/GroupBox.h"
#include "tovo/components/GroupButton.h"
#include "tovo/components/LineEdit.h"
#include "tovo/components/ListView.h"
#include "tovo/components/ShortcutsDialog.h"
#include "tovo/components/TextEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace SmallWidgetsTestCases {

using namespace Tovo::Components;
using namespace Tovo::Test;

TEST(CheckBox, ReadOnlyIgnoresTheMouseButNotTheSpaceKey)
{
    CheckBox box;
    box.resize(100, 20);
    box.SetReadOnly(true);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    Tovo::Test::DoubleClick(&box, QPoint(8, 10));
    EXPECT_FALSE(box.isChecked());
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_TRUE(box.isChecked());
    // The box is still checked from the space key, so the next click has to uncheck it. It lands
    // where the earlier clicks did, which shows that those were ignored and not off the target.
    box.SetReadOnly(false);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_FALSE(box.isChecked());
}

TEST(GroupButton, KeepsAtMostOneCheckedAndLetsItBeUnchecked)
{
    QPushButton a, b;
    a.setCheckable(true);
    b.setCheckable(true);
    GroupButton group;
    group.addButton(&a);
    group.addButton(&b);
    a.click();
    EXPECT_TRUE(a.isChecked());
    b.click();
    EXPECT_FALSE(a.isChecked());
    EXPECT_TRUE(b.isChecked());
    // An exclusive QButtonGroup would keep b checked on this second click; here the click leaves
    // the whole group unchecked.
    b.click();
    EXPECT_FALSE(a.isChecked());
    EXPECT_FALSE(b.isChecked());
}

TEST(ColorPickWidget, ClampsTheColourAndEmitsClickedEvenWhenNotPickable)
{
    ColorPickWidget swatch(nullptr, false);
    swatch.resize(20, 20);
    // Each channel is limited to 0 to 255 before the style sheet is built: 300 becomes 255, -5
    // becomes 0 and 128 stays. The pixel below is read from the middle of the 20 by 20 widget,
    // away from its edges.
    swatch.SetColor(300, -5, 128);
    EXPECT_EQ(swatch.styleSheet(), QStringLiteral("background-color: rgb( 255, 0, 128 )"));
    EXPECT_EQ(swatch.grab().toImage().pixelColor(10, 10), QColor(255, 0, 128));
    QSignalSpy clicked(&swatch, &ColorPickWidget::clicked);
    QTest::mouseClick(&swatch, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(GroupBox, CollapsesByTheTitleStripAndExpandsByAClickAnywhere)
{
    QWidget content;
    GroupBox box;
    box.resize(200, 100);
    box.SetContentWidget(&content);
    QSignalSpy changed(&box, &GroupBox::ColapseChanged);

    Hover(&box, QPoint(50, 50)); // below the title: no collapse
    Press(&box, QPoint(50, 50));
    EXPECT_TRUE(box.IsExpanded());
    EXPECT_EQ(changed.count(), 0);

    // The hover sheet is static and so shared by every GroupBox in the process; the last line of
    // the test empties it again for later tests.
    GroupBox::SetHoverStyleSheet(QStringLiteral("QGroupBox{border: 1px solid red;}"));
    Hover(&box, QPoint(50, 5));
    EXPECT_EQ(box.styleSheet(), GroupBox::GetHoverStyleSheet());
    EXPECT_EQ(box.cursor().shape(), Qt::PointingHandCursor);
    Press(&box, QPoint(50, 5));
    EXPECT_FALSE(box.IsExpanded());
    EXPECT_TRUE(content.isHidden());
    EXPECT_EQ(changed.count(), 1);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&box, &leave);
    EXPECT_TRUE(box.styleSheet().isEmpty());
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&box, &enter);
    // Collapsed, the whole box reacts: y 80 lies below the title, like the press at y 50 that did
    // nothing while the box was expanded.
    Press(&box, QPoint(50, 80));
    EXPECT_TRUE(box.IsExpanded());
    EXPECT_FALSE(content.isHidden());
    EXPECT_EQ(changed.count(), 2);
    GroupBox::SetHoverStyleSheet(QString());
}

TEST(LineEdit, CapturesOneKeyCombinationAsShortcutText)
{
    // The text field is what the key event itself carries. For Ctrl with a letter that is a
    // control character, 0x13 for S as the 19th letter, so the LineEdit has to name the key from
    // its code.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        QString expected;
    };
    // The rows run in order on one LineEdit, so the last one depends on the row before it: F5 is
    // ignored and "Left" stays. Shifted symbols go back to their base key as on a US layout, "!"
    // to 1 and "_" to the minus.
    const Case cases[] = {
        {Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!"), QStringLiteral("Shift+1")},
        {Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"), QStringLiteral("Ctrl+S")},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x01"),
         QStringLiteral("Shift+Ctrl+A")},
        {Qt::Key_Underscore, Qt::ShiftModifier | Qt::AltModifier, QStringLiteral("_"),
         QStringLiteral("Shift+Alt+-")},
        {Qt::Key_Left, Qt::NoModifier, QString(), QStringLiteral("Left")},
        {Qt::Key_F5, Qt::NoModifier, QString(), QStringLiteral("Left")}, // ignored: unchanged
    };
    ShortcutsDialog dialog(Tovo::ApplicationSettings::Settings::Instance(), {}, nullptr);
    LineEdit edit(&dialog);
    for (const Case& c : cases) {
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
        QApplication::sendEvent(&edit, &press);
        EXPECT_EQ(edit.text(), c.expected) << c.expected.toStdString();
    }
    EXPECT_FALSE(dialog.GetShiftCheckBox()->isChecked()); // from the Left key, the last taken
    // Without a dialog there are no modifier boxes to take part, and the same Ctrl+S press gives
    // just "S".
    LineEdit alone(nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    QApplication::sendEvent(&alone, &press);
    EXPECT_EQ(alone.text(), QStringLiteral("S"));
}

TEST(ListViewAndTextEdit, DoubleClickSignalAndSizeHints)
{
    ListView list;
    EXPECT_EQ(list.sizeHint(), QSize(200, 100));
    QSignalSpy doubleClicked(&list, &ListView::mouseDoubleClicked);
    // An item view gets its mouse events through its viewport, so the double click is sent there
    // and not to the list itself.
    Tovo::Test::DoubleClick(list.viewport());
    EXPECT_EQ(doubleClicked.count(), 1);
    TextEdit text;
    EXPECT_EQ(text.sizeHint(), QSize(150, 0));
}

TEST(ClickableLabel, MouseEventsBecomeSignalsAndDoNotReachTheParent)
{
    QWidget parent;
    ClickableLabel label(&parent);
    label.setText("https://example.org");
    // A plain QLabel with selectable text would select a word on the double click below. This
    // makes the empty selection at the end a real proof that the base class did not handle the
    // events.
    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
    label.resize(120, 20);
    QSignalSpy pressed(&label, &ClickableLabel::mousePressed);
    QSignalSpy released(&label, &ClickableLabel::mouseReleased);
    QSignalSpy doubleClicked(&label, &ClickableLabel::mouseDoubleClicked);
    QSignalSpy moved(&label, &ClickableLabel::mouseMoved);
    // The handler-named signals receive the events the public ones relay.
    QSignalSpy pressEvents(&label, &ClickableLabel::mousePressEvent);
    QSignalSpy releaseEvents(&label, &ClickableLabel::mouseReleaseEvent);
    QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(pressEvents.count(), 1);
    EXPECT_EQ(releaseEvents.count(), 1);
    Tovo::Test::DoubleClick(&label, QPoint(10, 10));
    EXPECT_EQ(doubleClicked.count(), 1);
    label.setMouseTracking(true);
    // A move with no button held, which Qt normally delivers to a widget only while mouse tracking
    // is on.
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &move);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_TRUE(label.selectedText().isEmpty()) << "the label's own mouse handling must not run";
}

TEST(ClickableLabel, HoverInAndOutAreSignalledOnceEach)
{
    ClickableLabel label;
    QSignalSpy entered(&label, &ClickableLabel::mouseEntered);
    QSignalSpy left(&label, &ClickableLabel::mouseLeft);
    // Sent straight to the label, so it need not be shown and the real cursor has no part in the
    // counts.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&label, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 1);
}

}  // namespace SmallWidgetsTestCases
