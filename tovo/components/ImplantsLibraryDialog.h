#pragma once
// The window in which the user chooses an implant model of the implants library.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QItemSelection;
class QModelIndex;
class QPushButton;
class QStandardItemModel;
class QTreeView;

namespace Tovo::Implants {
class ImplantsLibrary;
}

namespace Tovo::Components {

/// The implants library as a flat table, one row per definition (producer, line, model, sizes,
/// colour and which layers it has). In pick mode "Use implant" or a double-click chooses the
/// selected row and accepts; in manage mode only "Ok" is shown and the dialog ends rejected.
class ImplantsLibraryDialog : public QDialog
{
    Q_OBJECT
public:
    /// Columns of the table.
    enum Column { MarkColumn, ProducerColumn, LineColumn, ModelColumn, LengthColumn, TopColumn, BottomColumn,
                  ColorColumn, ImplantColumn, InsertColumn, AbutmentColumn, ColumnCount };

    /// The dialog over the process-wide library; showOk shows "Ok" (manage mode) from the start.
    ImplantsLibraryDialog(QWidget* parent, bool showOk);
    /// The dialog over the given library (which must outlive it).
    ImplantsLibraryDialog(QWidget* parent, bool showOk, Implants::ImplantsLibrary& library);
    ~ImplantsLibraryDialog() override;

    /// Stores the mode ("Ok" shown in manage mode, "Use implant" and "Cancel" in pick mode),
    /// rebuilds the table and forgets the chosen implant.
    void SetManageMode(bool manage);
    /// Shows or hides the "Wax-up" group.
    void SetWaxUpOptionVisible(bool visible);
    /// Whether the "Wax-up" group is shown.
    bool IsWaxUpOptionVisible() const { return m_WaxUpOptionVisible; }
    /// Whether "Add wax-up" is checked.
    bool IsAddWaxUpChecked() const;
    /// The jaw the owner places the chosen implant in (kept for the owner only).
    void SetMaxillary(bool maxillary) { m_Maxillary = maxillary; }
    bool IsMaxillary() const { return m_Maxillary; }
    /// The library position of the implant chosen with "Use implant" (0 when none).
    int GetSelectedIndex() const { return m_ChosenPosition; }
    /// The table view.
    QTreeView* GetImplantsView() const { return m_View; }
    /// Rebuilds the table from the library; no row stays selected.
    void RefreshImplantsList();

public slots:
    /// Unchecks "Add wax-up", then shows the dialog window-modal.
    void open() override;
    /// Unchecks "Add wax-up", then runs the dialog modally.
    int exec() override;
    /// "Use implant" is enabled exactly when one row is selected.
    void ListSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    /// With exactly one row selected: its library position becomes the chosen one and the
    /// dialog is accepted; otherwise nothing happens.
    void UseImplantClickSlot();
    /// In pick mode chooses the selected row as "Use implant" does.
    void ImplantsListDoubleClicked(const QModelIndex& index);

private:
    void Retranslate();

    Implants::ImplantsLibrary& m_Library;
    QGroupBox* m_LibraryGroup = nullptr;
    QGroupBox* m_WaxUpGroup = nullptr;
    QTreeView* m_View = nullptr;
    QPushButton* m_UseButton = nullptr;
    QPushButton* m_CancelButton = nullptr;
    QPushButton* m_OkButton = nullptr;
    QStandardItemModel* m_Model = nullptr;
    QCheckBox* m_WaxUpCheckBox = nullptr;
    int m_ChosenPosition = 0;
    bool m_ManageMode = false;
    bool m_WaxUpOptionVisible = false;
    bool m_Maxillary = false;
};

} // namespace Tovo::Components
