#pragma once
// A line edit that captures one key combination as shortcut text.

#include <QLineEdit>

namespace Tovo::Components {

class ShortcutsDialog;

/// Each accepted key press replaces the text by the modifier prefix and the key's portable
/// name; the owner's Shift, Ctrl and Alt check boxes follow the pressed modifiers.
class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEdit(ShortcutsDialog* owner);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ShortcutsDialog* owner;
};

} // namespace Tovo::Components
