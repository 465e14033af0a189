#pragma once
// The one-value questions (an item of a list, a line of text) in a dialog wide enough for the
// window manager to show its whole title: a question whose field is narrow would otherwise get
// a title bar that cuts its title short.

#include <QInputDialog>
#include <QLineEdit>
#include <QString>
#include <QStringList>

namespace Tovo::Components {

class TitledInputDialog : public QInputDialog
{
    Q_OBJECT
public:
    /// An input dialog with the title, shown at least TitleWidth wide.
    TitledInputDialog(const QString& title, QWidget* parent);

    /// As QInputDialog::getItem: the chosen item, or the current one when cancelled.
    static QString GetItem(QWidget* parent, const QString& title, const QString& label, const QStringList& items,
                           int current, bool editable, bool* ok);
    /// As QInputDialog::getText: the typed text, or an empty text when cancelled.
    static QString GetText(QWidget* parent, const QString& title, const QString& label, QLineEdit::EchoMode mode,
                           const QString& text, bool* ok);

    /// The least width of a window whose title bar shows the title whole: the title in the
    /// title-bar font made bold (as window managers draw it), beside the window icon, three
    /// buttons and the frame, each taken as a title bar's height.
    static int TitleWidth(const QString& title);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace Tovo::Components
