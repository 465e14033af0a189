#pragma once
// The form of a study's client-account record: the client's name in two parts, two codes, the
// jaw, a date and time, and the identification composed from them.

#include "tovo/studies/ClientAccount.h"

#include <QDialog>

class QDateTimeEdit;
class QDialogButtonBox;
class QLineEdit;
class QRadioButton;

namespace Tovo::Components {

class ClientAccountDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ClientAccountDialog(QWidget* parent = nullptr);

    /// The record the form holds; the jaw is "LJ" when that button is checked, else "UJ".
    Studies::ClientAccount GetClientAccount() const;
    /// Fills the form from the record; the identification shows the text composed from the
    /// form, not the record's own.
    void SetClientAccount(const Studies::ClientAccount& record);
    /// Takes the two codes from a text "code 1,code 2" (the second empty without a comma) and
    /// clears the name.
    void SetNamesFromSource(const QString& source);
    /// Read-only: the fields cannot be edited and only Cancel is offered.
    void SetReadOnly(bool readOnly);
    /// "name1-name2, ID:<code 2><code 1>-<yyyyMMdd-HHmmss>-<jaw>", each code trimmed,
    /// upper-cased and cut to three characters, the spaces of the first name part removed.
    QString ComposedText() const;

public slots:
    /// Shows the composed text in the identification field.
    void UpdateDisplayedName();

private:
    QLineEdit* namePart1Edit;
    QLineEdit* namePart2Edit;
    QRadioButton* upperJawButton;
    QRadioButton* lowerJawButton;
    QLineEdit* code1Edit;
    QLineEdit* code2Edit;
    QLineEdit* identificationEdit;
    QDateTimeEdit* dateTimeEdit;
    QDialogButtonBox* buttons;
};

} // namespace Tovo::Components
