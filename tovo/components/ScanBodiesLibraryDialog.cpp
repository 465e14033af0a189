#include "tovo/components/ScanBodiesLibraryDialog.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ImportScanBodiesDialog.h"
#include "tovo/implants/ScanBodiesLibrary.h"
#include "tovo/utils/Files.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace Tovo::Components {

ScanBodiesLibraryDialog::ScanBodiesLibraryDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Scan bodies library"));
    setMinimumSize(950, 600);
    setMaximumSize(1100, 700);

    m_Model = new QStandardItemModel(0, ColumnCount, this);
    m_Model->setHorizontalHeaderLabels({QString(), tr("Supplier"), tr("Type"), tr("Name"), tr("Description")});
    m_Proxy = new QSortFilterProxyModel(this);
    m_Proxy->setSourceModel(m_Model);
    m_Proxy->setDynamicSortFilter(true);
    m_Proxy->setFilterKeyColumn(-1);

    auto* searchGroup = new QGroupBox(tr("Search"), this);
    auto* searchLayout = new QVBoxLayout(searchGroup);
    m_SearchEdit = new QLineEdit(searchGroup);
    searchLayout->addWidget(m_SearchEdit);

    auto* listGroup = new QGroupBox(tr("Scan bodies library"), this);
    auto* listLayout = new QVBoxLayout(listGroup);
    m_View = new QTreeView(listGroup);
    m_View->setModel(m_Proxy);
    m_View->setRootIsDecorated(false);
    m_View->setSortingEnabled(true);
    m_View->sortByColumn(SupplierColumn, Qt::AscendingOrder);
    m_View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_View->setColumnWidth(MarkColumn, 30);
    listLayout->addWidget(m_View);

    m_UseButton = new QPushButton(tr("Use Scan body"), this);
    m_UseButton->setEnabled(false);
    m_UseButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_UseButton, 0, Qt::AlignCenter);
    buttons->addWidget(cancel, 0, Qt::AlignCenter);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(searchGroup);
    layout->addWidget(listGroup);
    layout->addLayout(buttons);

    connect(m_UseButton, &QPushButton::clicked, this, &ScanBodiesLibraryDialog::UseScanBodyClickSlot);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_View->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ScanBodiesLibraryDialog::ListSelectionChanged);
    connect(m_View, &QTreeView::doubleClicked, this, &ScanBodiesLibraryDialog::ScanBodiesListDoubleClicked);
    connect(m_SearchEdit, &QLineEdit::textChanged, this, &ScanBodiesLibraryDialog::SearchLineEditChanged);

    FillScanBodiesList();
    m_ChosenPosition = 0;
    m_SearchEdit->setFocus();
    ImportDroppedScanBodies();
}

void ScanBodiesLibraryDialog::FillScanBodiesList()
{
    m_Model->removeRows(0, m_Model->rowCount());
    const std::vector<Implants::ScanBody> entries = Implants::ScanBodiesLibrary::Instance().GetScanBodies();
    for (int position = 0; position < static_cast<int>(entries.size()); ++position) {
        const Implants::ScanBody& entry = entries[static_cast<size_t>(position)];
        auto* mark = new QStandardItem;
        mark->setCheckable(true);
        mark->setCheckState(Qt::Unchecked);
        auto* supplier = new QStandardItem(QString::fromStdWString(entry.supplier));
        supplier->setData(position, Qt::UserRole);
        m_Model->insertRow(0, {mark, supplier, new QStandardItem(QString::fromStdWString(entry.type)),
                               new QStandardItem(QString::fromStdWString(entry.name)),
                               new QStandardItem(QString::fromStdWString(entry.description))});
    }
    m_UseButton->setEnabled(false);
}

void ScanBodiesLibraryDialog::ListSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    m_UseButton->setEnabled(m_View->selectionModel()->selectedRows().size() == 1);
}

void ScanBodiesLibraryDialog::UseScanBodyClickSlot()
{
    m_ChosenPosition = 0;
    const QModelIndexList rows = m_View->selectionModel()->selectedRows(SupplierColumn);
    if (rows.size() != 1)
        return;
    m_ChosenPosition = rows.front().data(Qt::UserRole).toInt();
    accept();
}

void ScanBodiesLibraryDialog::SearchLineEditChanged(const QString& text)
{
    m_Proxy->setFilterRegExp(QRegExp(text, Qt::CaseInsensitive, QRegExp::RegExp));
}

void ScanBodiesLibraryDialog::ScanBodiesListDoubleClicked(const QModelIndex&)
{
    UseScanBodyClickSlot();
}

void ScanBodiesLibraryDialog::ImportDroppedScanBodies()
{
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    std::vector<std::wstring> folders{settings.GetApplicationFolder()};
    if (settings.GetUserApplicationFolder() != folders.front())
        folders.push_back(settings.GetUserApplicationFolder());
    std::vector<std::wstring> files;
    for (const std::wstring& folder : folders) {
        std::vector<std::wstring> names;
        Utils::ListFolder(names, folder, L"*.sbl", true, false);
        for (const std::wstring& name : names)
            files.push_back(folder + name);
    }
    if (files.empty())
        return;
    QMessageBox::information(this, tr("Scan bodies import"),
                             tr("Found %1 scan bodies ready to import").arg(files.size()), QMessageBox::Ok);
    ImportScanBodiesDialog options(this);
    if (options.exec() == QDialog::Accepted)
        ImportFiles(this, files, options.GetImportMode(), tr("Error during importing library"),
                    tr("Imported %1 scan bodies.\nSkiped %2 scan bodies.\nOverwritten %3 scan bodies."));
    FillScanBodiesList();
}

void ScanBodiesLibraryDialog::ImportFiles(QWidget* parent, const std::vector<std::wstring>& files, int mode,
                                          const QString& failureText, const QString& summaryText)
{
    Implants::ScanBodiesLibrary& library = Implants::ScanBodiesLibrary::Instance();
    int imported = 0;
    int skipped = 0;
    int overwritten = 0;
    for (const std::wstring& file : files) {
        if (library.ImportLibrary(file, mode, true)) {
            imported += library.GetImportedCount();
            skipped += library.GetSkippedCount();
            overwritten += library.GetOverwrittenCount();
            Utils::DeleteFile(file);
        } else {
            QMessageBox::critical(parent, tr("Import error"), failureText, QMessageBox::Ok);
        }
    }
    QMessageBox::information(parent, tr("Import finished succesfully"),
                             summaryText.arg(imported).arg(skipped).arg(overwritten), QMessageBox::Ok);
}

} // namespace Tovo::Components
