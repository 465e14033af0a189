#pragma once
// The window in which the user chooses an implant model of the implants library and maintains
// the library.

#include <QDialog>

#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QItemSelection;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QStandardItemModel;
class QToolBar;
class QTreeView;

namespace Tovo::ApplicationSettings {
class ImplantsLibraryActionsGenerator;
}

namespace Tovo::Implants {
class ImplantSettings;
class ImplantsLibrary;
} // namespace Tovo::Implants

namespace Tovo::Components {

class ImplantsCreatorDialog;
class ImplantsLibrarySortFilterProxyModel;

/// The implants library as a flat table, one row per definition (producer, line, model, sizes,
/// colour and which layers it has), with a free-text search and producer and line filters. In
/// pick mode "Use implant" or a double-click chooses the selected row and accepts; in manage mode
/// only "Ok" is shown, the dialog ends rejected and a double-click edits the row. The tool bar
/// creates, edits and removes definitions and imports and exports library files; library files
/// dropped into the data folders are offered for import whenever the dialog is set up.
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
    /// rebuilds the table, forgets the chosen implant, focuses the search and offers dropped
    /// library files.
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
    /// Takes the reference (may be null) as the filter record, replacing the current one, and
    /// turns the ordering by closeness to the target diameter and length on; both reach the
    /// table at the next RefreshImplantsList.
    void SetFilter(Implants::ImplantSettings* reference, float targetDiameter, float targetLength);
    /// Rebuilds the table and the filter combo boxes from the library; no row stays selected.
    void RefreshImplantsList();
    /// Sets every text again.
    void Retranslate();

public slots:
    /// Unchecks "Add wax-up" and clears the search, then shows the dialog window-modal.
    void open() override;
    /// Unchecks "Add wax-up" and clears the search, then runs the dialog modally.
    int exec() override;
    /// "Use implant", "Edit implant" and "Remove implant" are enabled exactly when one row is
    /// selected.
    void ListSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    /// Filters by the chosen producer (none for "All producers") and lists its lines.
    void ProducerFilterChanged(int index);
    /// Filters by the chosen line (none for "All lines").
    void LineFilterChanged(int index);
    /// With exactly one row selected: its library position becomes the chosen one and the
    /// dialog is accepted; otherwise nothing happens.
    void UseImplantClickSlot();
    /// After a question, removes the selected definition from the library.
    void RemoveImplantActionTriggered();
    /// Opens the creator on a new default definition.
    void CreateNewImplantActionTriggered();
    /// Opens the creator on a copy of the selected definition.
    void EditImplantActionTriggered();
    /// Shows the rows in which some cell matches the text (a case-insensitive expression).
    void SearchLineEditChanged(const QString& text);
    /// Imports a library file chosen by the user in the mode chosen in the options dialog.
    void ImportLibraryActionTriggered();
    /// Exports the marked definitions or the whole library into a file chosen by the user.
    void ExportLibraryActionTriggered();
    /// In manage mode edits the selected row, in pick mode chooses it.
    void ImplantsListDoubleClicked(const QModelIndex& index);
    /// The creator was accepted: its definition becomes a new library entry or replaces the
    /// edited one.
    void ImplantsCreatorDialogTriggered();

private:
    // The library position of the single selected row; -1 unless exactly one row is selected.
    int SelectedPosition() const;
    // Creates the creator dialog on first need.
    ImplantsCreatorDialog* CreatorDialog();
    // Hands the definition to the creator as the only edit copy and opens it.
    void OpenCreator(std::unique_ptr<Implants::ImplantSettings> definition, bool creatingNew);
    // Offers the library files dropped into the data folders for import.
    void ImportDroppedImplants();
    // Enables the action when the generator made it.
    static void EnableAction(QAction* action, bool enabled);

    Implants::ImplantsLibrary& m_Library;
    QGroupBox* m_SearchGroup = nullptr;
    QGroupBox* m_LibraryGroup = nullptr;
    QGroupBox* m_WaxUpGroup = nullptr;
    QTreeView* m_View = nullptr;
    QPushButton* m_UseButton = nullptr;
    QPushButton* m_CancelButton = nullptr;
    QPushButton* m_OkButton = nullptr;
    QStandardItemModel* m_Model = nullptr;
    ImplantsLibrarySortFilterProxyModel* m_Proxy = nullptr;
    QToolBar* m_ToolBar = nullptr;
    QLineEdit* m_SearchEdit = nullptr;
    QCheckBox* m_WaxUpCheckBox = nullptr;
    QComboBox* m_ProducerCombo = nullptr;
    QComboBox* m_LineCombo = nullptr;
    std::unique_ptr<ApplicationSettings::ImplantsLibraryActionsGenerator> m_Actions;
    QAction* m_CreateAction = nullptr;
    QAction* m_EditAction = nullptr;
    QAction* m_RemoveAction = nullptr;
    QAction* m_ImportAction = nullptr;
    QAction* m_ExportAction = nullptr;
    int m_ChosenPosition = 0;
    std::unique_ptr<Implants::ImplantSettings> m_Filter;
    bool m_ReferenceSort = false;
    ImplantsCreatorDialog* m_CreatorDialog = nullptr;
    bool m_CreatingNew = false;
    std::vector<std::unique_ptr<Implants::ImplantSettings>> m_EditCopies;
    bool m_ManageMode = false;
    bool m_WaxUpOptionVisible = false;
    bool m_Maxillary = false;
    float m_TargetDiameter = 0.0f;
    float m_TargetLength = 0.0f;
};

} // namespace Tovo::Components
