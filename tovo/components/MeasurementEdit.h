#pragma once
// A single-line field of the model analyses tab that shows one tooth measurement or one result,
// and reports focus, double clicks and the mouse resting on it.

#include <QLineEdit>

namespace Tovo::Components {

class MeasurementEdit : public QLineEdit {
    Q_OBJECT
public:
    /// A field of the tooth-measurement kind (or a result computed from the measurements).
    MeasurementEdit(const QString& caption, int kind, QWidget* parent = nullptr);

    /// The name of what the field shows, for the measuring label.
    const QString& GetCaption() const { return m_Caption; }
    /// The tooth-measurement kind the field shows; for a result, the kind it belongs to (-1).
    int GetKind() const { return m_Kind; }

signals:
    void FocusIn(MeasurementEdit* field);
    void FocusOut(MeasurementEdit* field);
    void DoubleClick(MeasurementEdit* field);
    void HoverEnter(MeasurementEdit* field);
    void HoverLeave(MeasurementEdit* field);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_Caption;
    int m_Kind;
};

} // namespace Tovo::Components
