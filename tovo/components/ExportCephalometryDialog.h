#pragma once
// Picks one of the cephalometry definition files of the cephalometry folder, to export or to
// delete it.
#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace Tovo::Components {

class ExportCephalometryDialog : public QDialog
{
    Q_OBJECT
public:
    /// Lists the definition files; the accept button reads "Delete" in delete mode, else "Export".
    ExportCephalometryDialog(QWidget* parent, bool deleteMode);

    /// The full path of the chosen file; empty when no row is chosen.
    QString GetSelectedPath() const;

public slots:
    void OkClickSlot();
    void CancelClickSlot();
    /// Enables the accept button once a row is chosen.
    void SelectOnClick(int row);

private:
    /// Lists the "*.xml" files of the cephalometry folder by file name.
    void UpdateList();

    std::vector<std::wstring> paths;
    QListWidget* list = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

} // namespace Tovo::Components
