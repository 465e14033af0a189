#pragma once
// A tooth picture standing for one tooth of the dental arch, chosen by focus.

#include <QWidget>

namespace Tovo::Components {

/// Draws a crown outline with the tooth's FDI number (upper teeth with the crown at the bottom,
/// lower teeth at the top); the marked tooth is outlined in red. Takes the focus by click or tab
/// and reports it.
class ToothEdit : public QWidget {
    Q_OBJECT
public:
    /// The picture of tooth index 0-31 ((FDI quadrant - 1) x 8 + FDI number - 1).
    explicit ToothEdit(int toothIndex, QWidget* parent = nullptr);

    int GetToothIndex() const { return m_ToothIndex; }
    /// Marks the picture (the tooth being edited) or not; repaints.
    void SetMarked(bool marked);
    bool IsMarked() const { return m_Marked; }

    QSize sizeHint() const override;

signals:
    void FocusIn(ToothEdit* edit);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_ToothIndex;
    bool m_Marked = false;
};

} // namespace Tovo::Components
