/*
 * Collects a name and one of four measurement types. The caller presets them with the setters,
 * runs the dialog and reads the getters once it is accepted; Ok and Cancel only close it with
 * their result and leave the fields as they are. Point to point has no getter: it holds when
 * IsAngle(), IsOverjet() and IsOverbite() are all false.
 */
#include "tovo/components/MacroProgramItemDialog.h"

#include "tovo/components/PlaneComboDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Tovo::Components {

MacroProgramItemDialog::MacroProgramItemDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Macro program measurement"));
    SetFixedDialogSize(this, QSize(300, 300));
    auto* layout = new QVBoxLayout(this);

    auto* nameBox = new QGroupBox(tr("Macro measurement name"), this);
    auto* nameLayout = new QVBoxLayout(nameBox);
    m_Name = new QLineEdit(tr("Macro measurement"), nameBox);
    nameLayout->addWidget(m_Name);

    auto* typeBox = new QGroupBox(tr("Measurement type"), this);
    auto* typeLayout = new QVBoxLayout(typeBox);
    m_PointToPoint = new QRadioButton(tr("Point to point measurement"), typeBox);
    m_Angle = new QRadioButton(tr("Angle measurement"), typeBox);
    m_Overjet = new QRadioButton(tr("Overjet measurement"), typeBox);
    m_Overbite = new QRadioButton(tr("Overbite measurement"), typeBox);
    // The four buttons share typeBox as parent, which makes Qt treat them as one exclusive group:
    // checking one unchecks the others.
    for (QRadioButton* button : {m_PointToPoint, m_Angle, m_Overjet, m_Overbite})
        typeLayout->addWidget(button);
    // One button is checked from the start and can be unchecked only by choosing another, so a
    // type is chosen at all times.
    m_PointToPoint->setChecked(true);

    auto* buttons = new QWidget(this);
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    auto* ok = new QPushButton(QLatin1Char(' ') + tr("Ok") + QLatin1Char(' '), buttons);
    auto* cancel = new QPushButton(QLatin1Char(' ') + tr("Cancel") + QLatin1Char(' '), buttons);
    ok->setFixedWidth(100);
    cancel->setFixedWidth(100);
    buttonsLayout->addWidget(ok);
    buttonsLayout->addWidget(cancel);

    // The stretch factors share the height as 1 to 4 to 1; a height of 300 gives 50, 200 and 50.
    const int h = height();
    layout->addWidget(nameBox, h / 6);
    layout->addWidget(typeBox, 4 * h / 6);
    layout->addWidget(buttons, h / 6);
    connect(ok, SIGNAL(clicked()), this, SLOT(accept()));
    connect(cancel, SIGNAL(clicked()), this, SLOT(reject()));
}

void MacroProgramItemDialog::SetName(const QString& name) { m_Name->setText(name); }
QString MacroProgramItemDialog::GetName() const { return m_Name->text(); }
void MacroProgramItemDialog::SetPointToPoint() { m_PointToPoint->setChecked(true); }
void MacroProgramItemDialog::SetAngle() { m_Angle->setChecked(true); }
void MacroProgramItemDialog::SetOverjet() { m_Overjet->setChecked(true); }
void MacroProgramItemDialog::SetOverbite() { m_Overbite->setChecked(true); }
bool MacroProgramItemDialog::IsAngle() const { return m_Angle->isChecked(); }
bool MacroProgramItemDialog::IsOverjet() const { return m_Overjet->isChecked(); }
bool MacroProgramItemDialog::IsOverbite() const { return m_Overbite->isChecked(); }

} // namespace Tovo::Components
