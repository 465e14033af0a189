#pragma once
// The list of what each release of the program brought.

#include <QDialog>

class QTextEdit;

namespace Tovo::Components {

/// A read-only text of the release notes, newest release first.
class VersionHistoryDialog : public QDialog {
    Q_OBJECT
public:
    explicit VersionHistoryDialog(QWidget* parent);

    /// Builds the plain text of every release section and shows it.
    void FillText();

public slots:
    void OkPushButtonClickedSlot();

private:
    QTextEdit* textEdit;
};

} // namespace Tovo::Components
