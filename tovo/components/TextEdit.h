#pragma once
// A text edit with a narrow size hint.

#include <QTextEdit>

namespace Tovo::Components {

/// Reports a size hint of 150 x 0 so that layouts give it only the room left over.
class TextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TextEdit(QWidget* parent = nullptr);

    QSize sizeHint() const override;

signals:
    void mouseDoubleClicked();
};

} // namespace Tovo::Components
