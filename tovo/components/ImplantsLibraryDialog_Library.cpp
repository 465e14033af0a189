// The library actions of the implants library dialog: creating, editing and removing definitions,
// importing and exporting library files, and taking in the library files dropped into the data
// folders.
#include "tovo/components/ImplantsLibraryDialog.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ImplantsCreatorDialog.h"
#include "tovo/components/ImportImplantsLibraryDialog.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/utils/Files.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStandardItemModel>

namespace Tovo::Components {

namespace {

// The library's import mode for the choice of the options dialog.
int ImportMode(const ImportImplantsLibraryDialog& options)
{
    // The two append choices are tested in turn and replacing is what remains, so 0 comes back
    // when neither is checked; "skip existing" gives 1 and "overwrite existing" gives 2.
    return options.IsAppendOverwriteChecked() ? 2 : options.IsAppendSkipChecked() ? 1 : 0;
}

// Takes plain counts instead of reading the library, so one import and the totals of several files
// share the same text. The markers are filled in call order: 3, 1 and 0 report three imported, one
// skipped and none overwritten.
QString ImportSummary(int imported, int skipped, int overwritten)
{
    return ImplantsLibraryDialog::tr("Imported %1 implants. Skiped %2 implants. Overwritten %3 implants.")
        .arg(imported)
        .arg(skipped)
        .arg(overwritten);
}

} // namespace

// ----------------------------------------------------------------------------------------------
ImplantsCreatorDialog* ImplantsLibraryDialog::CreatorDialog()
{
    // The creator is built on first use, reused afterwards and owned by this dialog as its Qt
    // parent. The connection belongs inside this branch: made on every call, it would run the
    // accept handler several times for one accept.
    if (!m_CreatorDialog) {
        m_CreatorDialog = new ImplantsCreatorDialog(this, m_Library);
        m_CreatorDialog->setWindowModality(Qt::NonModal);
        connect(m_CreatorDialog, &QDialog::accepted, this, &ImplantsLibraryDialog::ImplantsCreatorDialogTriggered);
    }
    return m_CreatorDialog;
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::OpenCreator(std::unique_ptr<Implants::ImplantSettings> definition, bool creatingNew)
{
    ImplantsCreatorDialog* creator = CreatorDialog();
    // m_EditCopies owns the record while the creator works on a raw pointer to it, so the record
    // has to stay here until the accept handler has read the result.
    m_EditCopies.clear();
    m_EditCopies.push_back(std::move(definition));
    // open() returns at once, so the accept handler runs later and learns from this flag whether
    // to add or to replace.
    m_CreatingNew = creatingNew;
    creator->SetParameters(m_EditCopies.back().get());
    creator->open();
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::CreateNewImplantActionTriggered()
{
    OpenCreator(std::make_unique<Implants::ImplantSettings>(), true);
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::EditImplantActionTriggered()
{
    // Without a selection the position is negative and the library is not asked; a null record
    // ends the action in the same way.
    const int position = SelectedPosition();
    const Implants::ImplantSettings* stored = position >= 0 ? m_Library.GetImplant(position) : nullptr;
    if (!stored)
        return;
    // The creator gets a copy, so the stored definition stays as it is until the accept handler
    // writes the result back. Cancelling the creator therefore changes nothing in the library.
    auto copy = std::make_unique<Implants::ImplantSettings>();
    copy->CopyFrom(*stored);
    OpenCreator(std::move(copy), false);
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::ImplantsCreatorDialogTriggered()
{
    // Runs when the creator is accepted. A missing creator or a null record skips the library
    // update but still reaches the cleanup below.
    if (const Implants::ImplantSettings* edited = m_CreatorDialog ? m_CreatorDialog->GetParameters() : nullptr) {
        if (m_CreatingNew) {
            m_Library.AddImplant(*edited);
            // Opening stores no position, so the replacement goes to the implant selected at the
            // time of accepting; with no selection nothing is replaced.
            RefreshImplantsList();
        } else if (const int position = SelectedPosition(); position >= 0) {
            m_Library.ReplaceImplant(position, *edited);
            RefreshImplantsList();
        }
    }
    // The creator lets go of its pointer before the copies are destroyed; in the opposite order it
    // would briefly point to a freed record.
    if (m_CreatorDialog)
        m_CreatorDialog->SetParameters(nullptr);
    m_EditCopies.clear();
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::RemoveImplantActionTriggered()
{
    // Only an explicit Yes goes on: No, Cancel and closing the box all leave the library alone.
    if (QMessageBox::question(this, tr("Remove implant"), tr("Are you sure to remove selected implant ?"),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton) !=
        QMessageBox::Yes)
        return;
    const int position = SelectedPosition();
    if (position < 0)
        return;
    m_Library.RemoveImplant(position);
    RefreshImplantsList();
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::ImportLibraryActionTriggered()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Import library"), QString(),
                                                      tr("Implants library (*.il);;Implants library (*.xml)"));
    // An empty path means the file dialog was cancelled, so the options are not asked for.
    if (path.isEmpty())
        return;
    ImportImplantsLibraryDialog options(this);
    if (options.exec() != QDialog::Accepted)
        return;
    // The counters are read straight after the import they describe, before another import can
    // change them. On failure neither the summary nor the list refresh happens.
    if (m_Library.ImportLibrary(path.toStdWString(), ImportMode(options), true)) {
        QMessageBox::information(this, tr("Import finished succesfully"),
                                 ImportSummary(m_Library.GetImportedCount(), m_Library.GetSkippedCount(),
                                               m_Library.GetOverwrittenCount()),
                                 QMessageBox::Ok);
        RefreshImplantsList();
    } else {
        QMessageBox::critical(this, tr("Import error"), tr("Error during importing library"), QMessageBox::Ok);
    }
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::ExportLibraryActionTriggered()
{
    // Marks count on every row, also on those the search or the filters hide.
    std::vector<bool> marked(static_cast<size_t>(std::max(m_Library.GetCount(), m_Model->rowCount())), false);
    // The flags above are indexed by library position, not by table row. Taking the larger count
    // leaves room for both: with 5 implants and 3 rows there are 5 flags, for positions 0 to 4.
    int markedCount = 0;
    for (int row = 0; row < m_Model->rowCount(); ++row) {
        if (m_Model->item(row, MarkColumn)->checkState() != Qt::Checked)
            continue;
        // The producer cell carries the row's library position, which need not equal the row
        // number: a marked row 0 holding position 7 sets flag 7. Positions outside the flags are
        // passed over and not counted.
        const int position = m_Model->item(row, ProducerColumn)->data(Qt::UserRole).toInt();
        if (position >= 0 && position < static_cast<int>(marked.size())) {
            marked[static_cast<size_t>(position)] = true;
            ++markedCount;
        }
    }
    // With no marks there is nothing to choose between, so the question is left out and the whole
    // library is exported.
    bool onlyMarked = false;
    if (markedCount > 0) {
        const auto answer = QMessageBox::question(
            this, tr("Export implants library"), tr("Export only selected implants [Yes] or export all implants [No] ?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton);
        // Cancel, or closing the box, ends the export before a file name is asked for.
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            return;
        onlyMarked = answer == QMessageBox::Yes;
    }
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const QString path = QFileDialog::getSaveFileName(this, tr("Export implants library"),
                                                      QString::fromStdWString(settings.GetOpenPath()),
                                                      tr("Implants library (*.il)"));
    if (path.isEmpty())
        return;
    // The folder is remembered before writing, so the next export starts there even if this one
    // fails.
    settings.SetOpenPath(Utils::GetFolder(path.toStdWString()));
    const bool exported = onlyMarked ? m_Library.ExportImplants(path.toStdWString(), marked)
                                     : m_Library.ExportLibrary(path.toStdWString());
    // Success says nothing; a file that was not written must not pass for one that was.
    if (!exported)
        QMessageBox::critical(this, tr("Export error"), tr("Error during exporting library") + "\n" + path,
                              QMessageBox::Ok);
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::ImportDroppedImplants()
{
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    std::vector<std::wstring> folders{settings.GetApplicationFolder()};
    // When both settings name the same folder it is listed once. Listed twice, each file would be
    // imported, deleted and then tried again at a path that is gone.
    if (settings.GetUserApplicationFolder() != folders.front())
        folders.push_back(settings.GetUserApplicationFolder());
    std::vector<std::wstring> files;
    for (const std::wstring& folder : folders) {
        std::vector<std::wstring> names;
        Utils::ListFolder(names, folder, L"*.kpx", true, false);
        for (const std::wstring& name : names)
            files.push_back(folder + name);
    }
    // With no files the method ends silently, without messages or a list refresh.
    if (files.empty())
        return;
    QMessageBox::information(this, tr("Implant import"), tr("Found %1 implants ready to import").arg(files.size()),
                             QMessageBox::Ok);
    ImportImplantsLibraryDialog options(this);
    // The options are asked once and apply to every file found. Cancelling imports and deletes
    // nothing, so the same files are found at the next call.
    if (options.exec() == QDialog::Accepted) {
        int imported = 0;
        int skipped = 0;
        int overwritten = 0;
        for (const std::wstring& file : files) {
            if (m_Library.ImportLibrary(file, ImportMode(options), true)) {
                // Counts are added up file by file for a single summary: files bringing 3 and 4
                // implants are reported as 7.
                imported += m_Library.GetImportedCount();
                skipped += m_Library.GetSkippedCount();
                overwritten += m_Library.GetOverwrittenCount();
                // A file is deleted only after its import succeeded, which keeps it from being
                // offered again. One that fails stays in its folder, and the loop goes on with the
                // next.
                Utils::DeleteFile(file);
            } else {
                QMessageBox::critical(this, tr("Import error"), tr("Error during importing library"), QMessageBox::Ok);
            }
        }
        QMessageBox::information(this, tr("Import finished succesfully"), ImportSummary(imported, skipped, overwritten),
                                 QMessageBox::Ok);
    }
    RefreshImplantsList();
}

} // namespace Tovo::Components
