#pragma once
// A yes/no check box of the orthodontic card that paints the question it answers red while the
// mouse pointer is over it.

#include <QCheckBox>
#include <QPointer>

namespace Tovo::Components {

class RusianCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    /// highlightTarget (not owned, may be null) is the widget painted red on hover: the label of
    /// the question.
    RusianCheckBox(QWidget* highlightTarget, QWidget* parent);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void PaintTarget(const QString& styleSheet);

    QPointer<QWidget> m_HighlightTarget;
};

} // namespace Tovo::Components
