#pragma once
// The dialog that asks for the name and the measurement type of one item of a measurement
// macro program.
#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace Tovo::Components {

class MacroProgramItemDialog : public QDialog
{
    Q_OBJECT
public:
    /// "Macro measurement", point to point.
    explicit MacroProgramItemDialog(QWidget* parent);

    void SetName(const QString& name);
    QString GetName() const;
    void SetPointToPoint();
    void SetAngle();
    void SetOverjet();
    void SetOverbite();
    bool IsAngle() const;
    bool IsOverjet() const;
    bool IsOverbite() const;

private:
    QLineEdit* m_Name = nullptr;
    QRadioButton* m_PointToPoint = nullptr;
    QRadioButton* m_Angle = nullptr;
    QRadioButton* m_Overjet = nullptr;
    QRadioButton* m_Overbite = nullptr;
};

} // namespace Tovo::Components
