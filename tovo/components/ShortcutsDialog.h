#pragma once
// The keyboard shortcut editor (its modifier check boxes so far).

#include <QDialog>

class QCheckBox;

namespace Tovo::Components {

/// The dialog that assigns keyboard shortcuts to the main window's actions. The key field
/// (LineEdit) drives its "Alt", "Ctrl" and "Shift" check boxes.
class ShortcutsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ShortcutsDialog(QWidget* parent);

    QCheckBox* GetAltCheckBox() const { return altCheckBox; }
    QCheckBox* GetCtrlCheckBox() const { return ctrlCheckBox; }
    QCheckBox* GetShiftCheckBox() const { return shiftCheckBox; }

private:
    QCheckBox* altCheckBox;
    QCheckBox* ctrlCheckBox;
    QCheckBox* shiftCheckBox;
};

} // namespace Tovo::Components
