#pragma once
// The position panel of the brackets tab: turns and moves the edited bracket by set steps.

#include <QWidget>

class QDoubleSpinBox;
class QPushButton;

namespace Tovo::Components {

/// Two steps (degrees to turn, millimetres to move) and six buttons; each button sends its step
/// with the sign of its direction.
class BracketPositionHelper : public QWidget {
    Q_OBJECT
public:
    explicit BracketPositionHelper(QWidget* parent = nullptr);

    QDoubleSpinBox* GetRotationStepBox() const { return m_RotationStep; }
    QDoubleSpinBox* GetMoveStepBox() const { return m_MoveStep; }

signals:
    void Rotate(float value);
    void MoveUpDown(float value);
    void MoveLeftRight(float value);

public slots:
    void RotateCWClickedSlot();
    void RotateCCWClickedSlot();
    void MoveUp();
    void MoveDown();
    void MoveLeft();
    void MoveRight();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    float RotationStep() const;
    float MoveStep() const;

    QDoubleSpinBox* m_RotationStep = nullptr;
    QDoubleSpinBox* m_MoveStep = nullptr;
    QPushButton* m_Buttons[6] = {};
};

} // namespace Tovo::Components
