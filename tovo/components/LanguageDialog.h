#pragma once
// The dialog that chooses the interface language.

#include <QDialog>

class QListWidget;
class QPushButton;

namespace Tovo::Components {

/// Lists the fourteen languages and stores the choice in the settings value "Language"; the
/// translators are chosen from that value by the callers.
class LanguageDialog : public QDialog {
    Q_OBJECT
public:
    explicit LanguageDialog(QWidget* parent);

public slots:
    void ApplyPushButtonClickedSlot();
    void CancelPushButtonClickedSlot();

private:
    QListWidget* listWidget;
    QPushButton* applyPushButton;
    QPushButton* cancelPushButton;
};

} // namespace Tovo::Components
