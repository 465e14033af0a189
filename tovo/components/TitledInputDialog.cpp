#include "tovo/components/TitledInputDialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

namespace Tovo::Components {

namespace {

/// The window icon, three title-bar buttons and the frame.
constexpr int TitleBarParts = 5;

} // namespace

TitledInputDialog::TitledInputDialog(const QString& title, QWidget* parent) : QInputDialog(parent)
{
    setWindowTitle(title);
}

void TitledInputDialog::showEvent(QShowEvent* event)
{
    // The dialog's layout fixes its least size to its fields' when it is shown, so the width for
    // the title is given here, once that size is set and before the window is mapped.
    const int least = TitleWidth(windowTitle());
    if (width() < least)
        resize(least, height());
    QInputDialog::showEvent(event);
}

QString TitledInputDialog::GetItem(QWidget* parent, const QString& title, const QString& label,
                                   const QStringList& items, int current, bool editable, bool* ok)
{
    const QString shown = items.value(current);
    TitledInputDialog dialog(title, parent);
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    dialog.setTextValue(shown);
    dialog.setComboBoxEditable(editable);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    return accepted ? dialog.textValue() : shown;
}

QString TitledInputDialog::GetText(QWidget* parent, const QString& title, const QString& label,
                                   QLineEdit::EchoMode mode, const QString& text, bool* ok)
{
    TitledInputDialog dialog(title, parent);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setTextEchoMode(mode);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    return accepted ? dialog.textValue() : QString();
}

int TitledInputDialog::TitleWidth(const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int bar = std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight),
                             QFontMetrics(font).height());
    return QFontMetrics(font).horizontalAdvance(title) + TitleBarParts * bar;
}

} // namespace Tovo::Components
