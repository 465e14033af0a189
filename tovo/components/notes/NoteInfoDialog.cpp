/*
 * Builds a fixed-size modal form for a date, a header, a text and one of seven colours, and reads
 * the results straight from the widgets, so no second copy of the values has to be kept in step.
 * The caller fills it through the Set methods, runs it, and uses the Get methods once it was
 * accepted. A click on a swatch passes through its own slot to Choose, which checks the radio
 * button at the same index. GetColor later searches for that checked button, so radios and
 * swatches must stay in the same order.
 */
#include "tovo/components/notes/NoteInfoDialog.h"

#include "tovo/components/ColorPickWidget.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Tovo::Components {

NoteInfoDialog::NoteInfoDialog(QWidget* parent) : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    // Equal minimum and maximum sizes keep the user from resizing the dialog.
    setMinimumSize(800, 600);
    setMaximumSize(800, 600);
    setWindowTitle(tr("Note information"));

    noteEdit = new QTextEdit(this);
    // Pasted formatting is dropped here, since the getters return plain text only.
    noteEdit->setAcceptRichText(false);
    headerEdit = new QTextEdit(this);
    headerEdit->setAcceptRichText(false);
    dateEdit = new QDateEdit(this);
    // The popup must be switched on first: without it calendarWidget() returns null and the
    // styling below would have nothing to work on.
    dateEdit->setCalendarPopup(true);
    dateEdit->calendarWidget()->setStyleSheet(QStringLiteral("QToolButton{padding:5px;width:-1px;height:-1px;};"));
    QPalette calendarPalette = dateEdit->calendarWidget()->palette();
    calendarPalette.setColor(QPalette::All, QPalette::Window, QColor(250, 250, 250));
    dateEdit->calendarWidget()->setPalette(calendarPalette);
    dateEdit->setDate(QDate::currentDate());

    auto* form = new QFormLayout;
    form->addRow(tr("Date"), dateEdit);
    form->addRow(tr("Header"), headerEdit);
    form->addRow(tr("Note"), noteEdit);

    const QColor colors[ColorCount] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0),
              QColor(255, 0, 255), QColor(0, 255, 255), QColor(255, 255, 255)};
    auto* colorRow = new QHBoxLayout;
    // Entry i must be the slot that chooses index i, because the loop connects swatch i to it.
    void (NoteInfoDialog::*const choose[ColorCount])() = {&NoteInfoDialog::Color1, &NoteInfoDialog::Color2,
                                                          &NoteInfoDialog::Color3, &NoteInfoDialog::Color4,
                                                          &NoteInfoDialog::Color5, &NoteInfoDialog::Color6,
                                                          &NoteInfoDialog::Color7};
    for (int i = 0; i < ColorCount; ++i) {
        // Radio buttons with the same parent exclude each other, so checking one clears the others
        // without a button group.
        radios[i] = new QRadioButton(this);
        radios[i]->setFixedWidth(i == 0 ? 20 : 15);
        swatches[i] = new ColorPickWidget(this, i == ColorCount - 1);
        swatches[i]->SetColor(colors[i].red(), colors[i].green(), colors[i].blue());
        colorRow->addWidget(radios[i], 0);
        colorRow->addWidget(swatches[i], 0);
        connect(swatches[i], &ColorPickWidget::clicked, this, choose[i]);
    }

    okButton = new QPushButton(QStringLiteral(" %1 ").arg(tr("Ok")), this);
    cancelButton = new QPushButton(QStringLiteral(" %1 ").arg(tr("Cancel")), this);
    okButton->setFixedWidth(100);
    cancelButton->setFixedWidth(100);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);
    connect(okButton, &QPushButton::clicked, this, &NoteInfoDialog::OkClickSlot);
    connect(cancelButton, &QPushButton::clicked, this, &NoteInfoDialog::CancelClickSlot);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(colorRow);
    column->addLayout(buttonRow);
}

void NoteInfoDialog::SetTexts(const QString& header, const QString& text)
{
    headerEdit->setPlainText(header);
    noteEdit->setPlainText(text);
}

// An impossible date such as 30 February gives an invalid QDate, which the editor ignores, leaving
// the earlier date in place.
void NoteInfoDialog::SetDate(int year, int month, int day)
{
    dateEdit->setDate(QDate(year, month, day));
}

void NoteInfoDialog::SetCustomColor(int red, int green, int blue)
{
    swatches[ColorCount - 1]->SetColor(red, green, blue);
}

QString NoteInfoDialog::GetHeader() const
{
    return headerEdit->toPlainText();
}

QString NoteInfoDialog::GetText() const
{
    return noteEdit->toPlainText();
}

int NoteInfoDialog::GetDay() const
{
    return dateEdit->date().day();
}

int NoteInfoDialog::GetMonth() const
{
    return dateEdit->date().month();
}

int NoteInfoDialog::GetYear() const
{
    return dateEdit->date().year();
}

// Reads the swatch at the time of the call, so a custom colour set after the choice is still the
// one returned. The invalid QColor lets the caller tell "nothing chosen" from black.
QColor NoteInfoDialog::GetColor() const
{
    for (int i = 0; i < ColorCount; ++i) {
        if (radios[i]->isChecked())
            return swatches[i]->GetColor();
    }
    return QColor();
}

void NoteInfoDialog::OkClickSlot()
{
    accept();
}

void NoteInfoDialog::CancelClickSlot()
{
    reject();
}

// The index is not checked: it must lie in 0 to 6, as the seven slots below guarantee.
void NoteInfoDialog::Choose(int index)
{
    radios[index]->setChecked(true);
}

// Slot names count from 1 and indexes from 0, so Color7 chooses index 6, the custom colour.
void NoteInfoDialog::Color1() { Choose(0); }
void NoteInfoDialog::Color2() { Choose(1); }
void NoteInfoDialog::Color3() { Choose(2); }
void NoteInfoDialog::Color4() { Choose(3); }
void NoteInfoDialog::Color5() { Choose(4); }
void NoteInfoDialog::Color6() { Choose(5); }
void NoteInfoDialog::Color7() { Choose(6); }

} // namespace Tovo::Components
