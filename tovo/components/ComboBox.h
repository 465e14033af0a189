#pragma once
// A combo box that reports every index change with the history flag.

#include <QComboBox>

namespace Tovo::Components {

/// Reports every index change (also by code) through currentIndexChanged(int, bool); the flag
/// is true for the first report after the box gained the focus (focus returning from its own
/// drop-down list does not count).
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

signals:
    void currentIndexChanged(int index, bool bAddHistory);

public slots:
    void currentIndexChangedSlot(int index);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    bool bAddHistory = false;
};

} // namespace Tovo::Components
