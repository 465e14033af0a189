#pragma once
// A yes/no question.

#include <QDialog>

class QLabel;

namespace Tovo::Components {

/// Asks one question; Yes accepts (answer 0), No rejects (answer 1, also the answer before
/// any button was pressed).
class YesNoDialog : public QDialog {
    Q_OBJECT
public:
    explicit YesNoDialog(QWidget* parent);

    /// Shows the question, sizes the dialog to it and sets the title.
    void SetMessage(const QString& title, const QString& question);
    int GetAnswer() const { return answer; }

public slots:
    void YesClickedSlot();
    void NoClickedSlot();

private:
    QLabel* label;
    int answer = 1;
};

} // namespace Tovo::Components
