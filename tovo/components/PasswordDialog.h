#pragma once
// Asks for a new lock password twice, or for the password of an existing lock once.
#include <QByteArray>
#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

namespace Tovo::Components {

/// In set mode it accepts two equal passwords of at least five characters; in check mode only
/// the password whose digest it was given. The password is never kept beyond the line edit.
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    PasswordDialog(bool setMode, QWidget* parent);

public slots:
    /// The digest (upper-case MD5 hex) the password must have in check mode.
    void Init(const QByteArray& md5OldPassword);
    /// The entered password, UTF-8.
    std::string GetTextPassword() const;
    /// Accepts a valid entry; otherwise says why and clears the fields.
    void OkClickSlot();

private:
    /// Shows the critical box with the text and clears the fields.
    void Refuse(const QString& text);

    bool setMode;
    QByteArray expectedDigest;
    QLineEdit* passwordLineEdit;
    QLineEdit* repeatLineEdit = nullptr;
    QPushButton* okButton;
};

} // namespace Tovo::Components
