#include "tovo/components/ClientAccountDialog.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace Tovo::Components {

namespace {

QString Code(const QLineEdit* edit)
{
    return edit->text().trimmed().toUpper().left(3);
}

QLineEdit* Field(const QString& objectName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    return edit;
}

} // namespace

ClientAccountDialog::ClientAccountDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Client account"));
    namePart1Edit = Field(QStringLiteral("NamePart1Edit"));
    namePart2Edit = Field(QStringLiteral("NamePart2Edit"));
    upperJawButton = new QRadioButton(tr("UJ"));
    lowerJawButton = new QRadioButton(tr("LJ"));
    upperJawButton->setChecked(true);
    code1Edit = Field(QStringLiteral("Code1Edit"));
    code2Edit = Field(QStringLiteral("Code2Edit"));
    identificationEdit = Field(QStringLiteral("IdentificationEdit"));
    // Wide enough for a usual name with its codes, date and jaw.
    const QString usual = QStringLiteral("Firstname-Surname, ID:ABCDEF-20240101-120000-UJ");
    identificationEdit->setMinimumWidth(identificationEdit->fontMetrics().horizontalAdvance(usual) + 16);
    dateTimeEdit = new QDateTimeEdit(QDateTime::currentDateTime());
    dateTimeEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    dateTimeEdit->setCalendarPopup(true);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    for (QLineEdit* edit : {namePart1Edit, namePart2Edit, code1Edit, code2Edit})
        connect(edit, &QLineEdit::textChanged, this, &ClientAccountDialog::UpdateDisplayedName);
    connect(lowerJawButton, &QRadioButton::toggled, this, &ClientAccountDialog::UpdateDisplayedName);
    connect(dateTimeEdit, &QDateTimeEdit::dateTimeChanged, this, &ClientAccountDialog::UpdateDisplayedName);

    auto* jaw = new QHBoxLayout;
    jaw->addWidget(upperJawButton);
    jaw->addWidget(lowerJawButton);
    jaw->addStretch(1);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Name:"), namePart1Edit);
    form->addRow(tr("Surname:"), namePart2Edit);
    form->addRow(tr("Jaw:"), jaw);
    form->addRow(tr("First code:"), code1Edit);
    form->addRow(tr("Second code:"), code2Edit);
    form->addRow(tr("Date:"), dateTimeEdit);
    form->addRow(tr("Identification:"), identificationEdit);
    form->addRow(buttons);
    UpdateDisplayedName();
}

QString ClientAccountDialog::ComposedText() const
{
    const QString name = namePart1Edit->text().simplified().remove(QLatin1Char(' ')) + QLatin1Char('-') +
        namePart2Edit->text();
    return QStringLiteral("%1, ID:%2-%3-%4")
        .arg(name, Code(code2Edit) + Code(code1Edit),
             dateTimeEdit->dateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")),
             lowerJawButton->isChecked() ? QStringLiteral("LJ") : QStringLiteral("UJ"));
}

void ClientAccountDialog::UpdateDisplayedName()
{
    identificationEdit->setText(ComposedText());
}

Studies::ClientAccount ClientAccountDialog::GetClientAccount() const
{
    Studies::ClientAccount record;
    record.namePart1 = namePart1Edit->text().toStdWString();
    record.namePart2 = namePart2Edit->text().toStdWString();
    record.jaw = lowerJawButton->isChecked() ? L"LJ" : L"UJ";
    record.code1 = code1Edit->text().toStdWString();
    record.code2 = code2Edit->text().toStdWString();
    record.displayName = identificationEdit->text().toStdWString();
    const QDateTime when = dateTimeEdit->dateTime();
    record.year = static_cast<std::uint32_t>(when.date().year());
    record.month = static_cast<std::uint32_t>(when.date().month());
    record.day = static_cast<std::uint32_t>(when.date().day());
    record.hour = static_cast<std::uint32_t>(when.time().hour());
    record.minute = static_cast<std::uint32_t>(when.time().minute());
    record.second = static_cast<std::uint32_t>(when.time().second());
    return record;
}

void ClientAccountDialog::SetClientAccount(const Studies::ClientAccount& record)
{
    namePart1Edit->setText(QString::fromStdWString(record.namePart1));
    namePart2Edit->setText(QString::fromStdWString(record.namePart2));
    code1Edit->setText(QString::fromStdWString(record.code1));
    code2Edit->setText(QString::fromStdWString(record.code2));
    dateTimeEdit->setDateTime(QDateTime(
        QDate(static_cast<int>(record.year), static_cast<int>(record.month), static_cast<int>(record.day)),
        QTime(static_cast<int>(record.hour), static_cast<int>(record.minute), static_cast<int>(record.second))));
    (record.jaw == L"LJ" ? lowerJawButton : upperJawButton)->setChecked(true);
    UpdateDisplayedName();
}

void ClientAccountDialog::SetNamesFromSource(const QString& source)
{
    namePart1Edit->clear();
    namePart2Edit->clear();
    const int comma = source.indexOf(QLatin1Char(','));
    code1Edit->setText(comma < 0 ? source : source.left(comma));
    code2Edit->setText(comma < 0 ? QString() : source.mid(comma + 1));
}

void ClientAccountDialog::SetReadOnly(bool readOnly)
{
    buttons->setStandardButtons(readOnly ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    for (QLineEdit* edit : {namePart1Edit, namePart2Edit, code1Edit, code2Edit, identificationEdit})
        edit->setReadOnly(readOnly);
    dateTimeEdit->setReadOnly(readOnly);
    upperJawButton->setEnabled(!readOnly);
    lowerJawButton->setEnabled(!readOnly);
}

} // namespace Tovo::Components
