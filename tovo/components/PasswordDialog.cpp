/*
 * Asks for a password in a small window-modal dialog that is accepted only when the entry passes
 * its check. The mode fixed at construction picks the check: set mode compares two fields with
 * each other, check mode compares the digest of one field with the one given to Init, which
 * therefore has to run before the button is pressed. A refused entry leaves the dialog open with
 * empty fields; after acceptance the caller reads the text through GetTextPassword.
 */
#include "tovo/components/PasswordDialog.h"

#include "tovo/math/MD5.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace Tovo::Components {

PasswordDialog::PasswordDialog(bool setMode, QWidget* parent) : QDialog(parent), setMode(setMode)
{
    setWindowTitle(tr("Password"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(350, 80);
    setMaximumSize(450, 210);
    auto* layout = new QGridLayout(this);
    passwordLineEdit = new QLineEdit(this);
    passwordLineEdit->setObjectName("passwordLineEdit");
    passwordLineEdit->setEchoMode(QLineEdit::Password);
    layout->addWidget(new QLabel(tr("Password"), this), 0, 0);
    layout->addWidget(passwordLineEdit, 0, 1);
    int row = 1;
    // In check mode repeatLineEdit stays null, so code that touches it has to test the mode or the
    // pointer first.
    if (setMode) {
        repeatLineEdit = new QLineEdit(this);
        repeatLineEdit->setObjectName("repeatLineEdit");
        repeatLineEdit->setEchoMode(QLineEdit::Password);
        layout->addWidget(new QLabel(tr("Repeat password"), this), 1, 0);
        layout->addWidget(repeatLineEdit, 1, 1);
        row = 2;
    }
    okButton = new QPushButton(' ' + tr("Ok") + ' ', this);
    okButton->setObjectName("okButton");
    layout->addWidget(okButton, row, 0, 1, 2, Qt::AlignCenter);
    connect(okButton, &QPushButton::clicked, this, &PasswordDialog::OkClickSlot);
    passwordLineEdit->setFocus(Qt::OtherFocusReason);
}

void PasswordDialog::Init(const QByteArray& md5OldPassword) { expectedDigest = md5OldPassword; }

std::string PasswordDialog::GetTextPassword() const { return passwordLineEdit->text().toStdString(); }

void PasswordDialog::OkClickSlot()
{
    const QString password = passwordLineEdit->text();
    if (setMode) {
        // The length counts UTF-16 units: "abcd" gives 4 and is refused, "abcde" gives 5 and goes
        // on to the comparison.
        if (password.size() <= 4)
            Refuse(tr("Password is too short (at least 5 characters)!"));
        else if (repeatLineEdit->text() != password)
            Refuse(tr("Passwords do not match!"));
        else
            accept();
        return;
    }
    // The digest is taken over the UTF-8 bytes, the same encoding GetTextPassword returns, and is
    // compared byte for byte, so the case of the hex digits matters.
    if (Math::MD5HexString(password.toUtf8()) == expectedDigest)
        accept();
    else
        Refuse(tr("Password is incorrect!"));
}

void PasswordDialog::Refuse(const QString& text)
{
    QMessageBox::critical(this, tr("Password"), text, QMessageBox::Ok, QMessageBox::NoButton);
    passwordLineEdit->clear();
    if (repeatLineEdit)
        repeatLineEdit->clear();
    passwordLineEdit->setFocus(Qt::OtherFocusReason);
}

} // namespace Tovo::Components
