#pragma once
// The modal progress dialog shown while a worker thread runs.
#include <QProgressDialog>

namespace Tovo::Components {

/// A progress dialog the user can neither cancel, close nor drive with the keyboard; its owner
/// resets or hides it when the work ends.
class ProgressDialog : public QProgressDialog
{
    Q_OBJECT
public:
    ProgressDialog(QWidget* parent, Qt::WindowFlags flags);

public slots:
    /// Makes the dialog application-modal and shows it without waiting.
    void open() override;

protected:
    /// Swallows key presses; removes the cancel button before the dialog is shown.
    bool event(QEvent* event) override;
    /// Ignored: the user cannot close the dialog.
    void closeEvent(QCloseEvent* event) override;
};

} // namespace Tovo::Components
