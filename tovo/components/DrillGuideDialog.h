#pragma once
// Collects what the printed drill-guide report needs: the patient's name and a note, the
// confirmation that a panoramic curve exists, and the implants the report lists.

#include <QDialog>

#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace Tovo::Implants {
class Implant;
}

namespace Tovo::Components {

class ListWidget;

/// One checkable list item per implant of the scene, in the list of the implant's jaw ("Maxilla
/// implants" ticked at first, "Mandible implants" not), each holding the implant's index under
/// Qt::UserRole; a ticked implant is pictured as one of the upper jaw. "Print" stays disabled
/// until the user confirms that a panoramic curve has been created.
class DrillGuideDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DrillGuideDialog(QWidget* parent);

    /// Lists the implants in scene order, each under its jaw.
    void FillImplants(const std::vector<Implants::Implant*>& implants);
    /// The item text of the implant at index: tooth, name, index from 1, and its first
    /// diameter, height and last diameter, e.g. "Tooth: 36 A (1) (4.00 × 10.00 × 3.50)".
    static QString GetImplantItemText(const Implants::Implant& implant, int index);
    /// The scene indices of the fully ticked implants of both lists, in scene order.
    void GetCheckedImplantIndices(std::vector<unsigned>& indices) const;
    void SetPatientName(const QString& name);
    QString GetPatientName() const;
    QString GetPatientInfo() const;

public slots:
    void PrintPushButtonClickSlot();
    void PanoramicCurveCreatedSlot(int state);

private:
    QLineEdit* m_PatientName = nullptr;
    QLineEdit* m_PatientInfo = nullptr;
    QCheckBox* m_PanoramicCreated = nullptr;
    ListWidget* m_MaxillaImplants = nullptr;
    ListWidget* m_MandibleImplants = nullptr;
    QPushButton* m_Print = nullptr;
};

} // namespace Tovo::Components
