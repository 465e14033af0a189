#pragma once
// The "Wafer Guide" dialog of the surgical wafer protocol: the patient's name and information,
// the plan type, and which scene groups and objects belong to the lower jaw and which are the
// objects before and after the treatment.
#include <QDialog>

#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Components {

class ListWidget;

/// Shows and collects the choices only; StoreFlags writes the three flags into the scene.
class SurgicalGuideDialog : public QDialog
{
    Q_OBJECT
public:
    /// The item data role that carries a group's or an object's id.
    static constexpr int IdRole = Qt::UserRole;
    /// The item data role that tells a group (true) from an object: their ids may coincide.
    static constexpr int GroupRole = Qt::UserRole + 1;

    explicit SurgicalGuideDialog(QWidget* parent);

    /// One checkable item per group and per ungrouped object in each list, checked by the
    /// item's lower-jaw, before-treatment and after-treatment flags.
    void FillObjectLists(const Geometry::Geometry& scene);
    /// The ids whose items are checked, in list order (the vector is cleared first).
    void GetLowerJawObjects(std::vector<unsigned>& ids) const;
    void GetBeforeTreatmentObjects(std::vector<unsigned>& ids) const;
    void GetAfterTreatmentObjects(std::vector<unsigned>& ids) const;
    QString GetPatientName() const;
    QString GetPatientInfo() const;
    bool IsMaxillaSelected() const;
    bool IsMandibleSelected() const;
    bool IsBothSelected() const;
    /// Sets every listed group's and object's three flags from its check boxes, as one undo
    /// step (none when nothing changes).
    void StoreFlags(Geometry::Geometry& scene) const;

    QLineEdit* GetNameEdit() const { return m_Name; }
    QLineEdit* GetInfoEdit() const { return m_Info; }
    ListWidget* GetLowerJawList() const { return m_Lists[0]; }
    ListWidget* GetBeforeList() const { return m_Lists[1]; }
    ListWidget* GetAfterList() const { return m_Lists[2]; }
    QPushButton* GetPrintButton() const { return m_Print; }
    QPushButton* GetCancelButton() const { return m_Cancel; }

public slots:
    void PrintPushButtonClickSlot();

private:
    static void CheckedIds(const QListWidget* list, std::vector<unsigned>& ids);

    QLineEdit* m_Name = nullptr;
    QLineEdit* m_Info = nullptr;
    QRadioButton* m_Maxilla = nullptr;
    QRadioButton* m_Mandible = nullptr;
    QRadioButton* m_Both = nullptr;
    /// Lower jaw, before treatment, after treatment.
    ListWidget* m_Lists[3] = {};
    QPushButton* m_Cancel = nullptr;
    QPushButton* m_Print = nullptr;
};

} // namespace Tovo::Components
