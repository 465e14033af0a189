/*
 * Fills a list with the definition files and hands back the path of the selected one; exporting or
 * deleting is left to the caller. Row n of the list belongs to paths[n], which holds as long as
 * UpdateList fills both together. A caller runs the dialog and reads GetSelectedPath once it has
 * been accepted.
 */
#include "tovo/components/ExportCephalometryDialog.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Files.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace Tovo::Components {

ExportCephalometryDialog::ExportCephalometryDialog(QWidget* parent, bool deleteMode) : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    setFixedSize(300, 300);
    setWindowTitle(tr("Export cephalometry"));
    list = new QListWidget(this);
    okButton = new QPushButton(deleteMode ? tr("Delete") : tr("Export"), this);
    okButton->setEnabled(false);
    cancelButton = new QPushButton(tr("Cancel"), this);
    connect(okButton, &QPushButton::clicked, this, &ExportCephalometryDialog::OkClickSlot);
    connect(cancelButton, &QPushButton::clicked, this, &ExportCephalometryDialog::CancelClickSlot);
    // The row the user chose: the list makes its first row current when it takes the focus, but
    // selects nothing until a row is clicked.
    connect(list, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = list->selectedItems();
        SelectOnClick(chosen.isEmpty() ? -1 : list->row(chosen.first()));
    });
    auto* layout = new QGridLayout(this);
    layout->addWidget(list, 0, 0, 3, 2);
    layout->addWidget(okButton, 4, 0);
    layout->addWidget(cancelButton, 4, 1);
    // Comes last because it needs the list widget to exist.
    UpdateList();
}

void ExportCephalometryDialog::UpdateList()
{
    paths.clear();
    list->clear();
    const std::wstring folder = ApplicationSettings::Settings::Instance().GetCephalometryFolder();
    std::vector<std::wstring> names;
    Utils::ListFolder(names, folder, L"*.xml", true, false);
    for (const std::wstring& name : names) {
        list->addItem(QString::fromStdWString(name));
        // Added in the same pass as the list item to keep rows and paths aligned. No separator is
        // inserted between folder and name.
        paths.push_back(folder + name);
    }
}

QString ExportCephalometryDialog::GetSelectedPath() const
{
    // Asks for the selection rather than the current row, because a row can be current without
    // having been chosen.
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    const int row = chosen.isEmpty() ? -1 : list->row(chosen.first());
    return row >= 0 && row < static_cast<int>(paths.size()) ? QString::fromStdWString(paths[static_cast<size_t>(row)])
                                                            : QString();
}

void ExportCephalometryDialog::OkClickSlot() { accept(); }

void ExportCephalometryDialog::CancelClickSlot() { reject(); }

void ExportCephalometryDialog::SelectOnClick(int row)
{
    // The selection handler passes -1 when nothing is selected, which leaves the button as it is.
    if (row >= 0)
        okButton->setEnabled(true);
}

} // namespace Tovo::Components
