#pragma once
// The window in which the user chooses a scan body of the scan-body library.

#include <QDialog>

#include <string>
#include <vector>

class QItemSelection;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTreeView;

namespace Tovo::Components {

/// The scan-body library as a table (supplier, type, name, description) with a free-text search;
/// "Use Scan body" or a double-click chooses the selected row and accepts. Scan-body library
/// files dropped into the data folders are offered for import when the dialog is made.
class ScanBodiesLibraryDialog : public QDialog
{
    Q_OBJECT
public:
    /// Columns of the table.
    enum Column { MarkColumn, SupplierColumn, TypeColumn, NameColumn, DescriptionColumn, ColumnCount };

    /// Builds the dialog over the process-wide scan-body library and imports dropped files.
    explicit ScanBodiesLibraryDialog(QWidget* parent);

    /// Rebuilds the table from the library; no row stays selected.
    void FillScanBodiesList();
    /// The library position of the scan body chosen with "Use Scan body" (0 when none).
    int GetSelectedIndex() const { return m_ChosenPosition; }
    /// The table view.
    QTreeView* GetScanBodiesView() const { return m_View; }

    /// Imports the scan-body library files by mode into the process-wide library, deleting each
    /// file that was imported and reporting each that failed with failureText (the file stays),
    /// then shows the summed counts in summaryText (%1 imported, %2 skipped, %3 overwritten).
    static void ImportFiles(QWidget* parent, const std::vector<std::wstring>& files, int mode,
                            const QString& failureText, const QString& summaryText);

private slots:
    /// "Use Scan body" is enabled exactly when one row is selected.
    void ListSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    /// With exactly one row selected: its library position becomes the chosen one and the dialog
    /// is accepted; otherwise nothing happens.
    void UseScanBodyClickSlot();
    /// Shows the rows in which some cell matches the text (a case-insensitive expression).
    void SearchLineEditChanged(const QString& text);
    void ScanBodiesListDoubleClicked(const QModelIndex& index);

private:
    /// Offers the "*.sbl" files of the data folders for import.
    void ImportDroppedScanBodies();

    QStandardItemModel* m_Model = nullptr;
    QSortFilterProxyModel* m_Proxy = nullptr;
    QTreeView* m_View = nullptr;
    QPushButton* m_UseButton = nullptr;
    QLineEdit* m_SearchEdit = nullptr;
    int m_ChosenPosition = 0;
};

} // namespace Tovo::Components
