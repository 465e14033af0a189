/*
 * Gathers model files for a batch, with the list widget as the only store of the paths and their
 * ticks. Chosen files pass the owner's check and then AddFile, which drops duplicates; removal
 * rebuilds the list through the same function, so entries are made in one place. GetCheckedFiles
 * reads the list widget itself, so it also answers after the dialog has closed, while the object
 * lives.
 */
#include "tovo/components/TeethSegmentationBatchDialog.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Files.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

// A fixed-size button with the word padded by a blank on each side.
QPushButton* PaddedButton(const QString& word, QWidget* parent)
{
    auto* button = new QPushButton(QLatin1Char(' ') + word + QLatin1Char(' '), parent);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// A plain widget holding the buttons in a row, each centred.
QWidget* ButtonRow(QWidget* parent, std::initializer_list<QPushButton*> buttons)
{
    auto* container = new QWidget(parent);
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(0, 0, 5, 5);
    for (QPushButton* button : buttons) {
        button->setParent(container);
        row->addWidget(button, 0, Qt::AlignHCenter);
    }
    return container;
}

} // namespace

TeethSegmentationBatchDialog::TeethSegmentationBatchDialog(QWidget* parent, FileCheck check)
    : QDialog(parent), m_Check(std::move(check))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Teeth segmentation batch mode"));

    m_AddButton = PaddedButton(tr("Add files"), this);
    m_RemoveButton = PaddedButton(tr("Remove unselected files"), this);
    m_SelectButton = PaddedButton(tr("Select none"), this);
    m_ListLabel = new QLabel(QLatin1Char(' ') + tr("Added files") + QLatin1Char(' '), this);
    m_ListLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_FileList = new QListWidget(this);
    m_FileList->setFixedSize(380, 170);
    m_FileList->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Rows are sorted by path text as they are inserted, so list order is not the order of adding,
    // and rebuilding the list gives the same order again.
    m_FileList->setSortingEnabled(true);
    m_OkButton = PaddedButton(tr("Ok"), this);
    m_CancelButton = PaddedButton(tr("Cancel"), this);
    connect(m_AddButton, &QPushButton::clicked, this, &TeethSegmentationBatchDialog::AddFilesToBatchListButtonClickedSlot);
    connect(m_RemoveButton, &QPushButton::clicked, this,
            &TeethSegmentationBatchDialog::RemoveFilesFromBatchListButtonClickedSlot);
    connect(m_SelectButton, &QPushButton::clicked, this, &TeethSegmentationBatchDialog::SelectAllNoneButtonClickedSlot);
    connect(m_OkButton, &QPushButton::clicked, this, &TeethSegmentationBatchDialog::OkButtonClickedSlot);
    connect(m_CancelButton, &QPushButton::clicked, this, &TeethSegmentationBatchDialog::CancelButtonClickedSlot);

    auto* frame = new QWidget(this);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(10, 10, 10, 10);
    column->addWidget(ButtonRow(frame, {m_AddButton, m_RemoveButton, m_SelectButton}), 0, Qt::AlignCenter);
    column->addWidget(m_ListLabel, 0, Qt::AlignCenter);
    column->addWidget(m_FileList, 0, Qt::AlignCenter);
    column->addWidget(ButtonRow(frame, {m_OkButton, m_CancelButton}), 0, Qt::AlignCenter);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 5, 5);
    outer->addWidget(frame);
    // 400 x 300, grown where the buttons need more with the system's font.
    setFixedSize(QSize(400, 300).expandedTo(sizeHint()));
}

void TeethSegmentationBatchDialog::AddFilesToBatchListButtonClickedSlot()
{
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const QStringList chosen =
        QFileDialog::getOpenFileNames(this, tr("Adding files to batch mode"),
                                      QString::fromStdWString(settings.GetOpenPath()), QStringLiteral("*.t3m"),
                                      nullptr, QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty())
        return;
    // The folder comes from the first chosen path and is stored before the check runs, so it is
    // remembered even when no file is admitted.
    settings.SetOpenPath(Utils::GetFolder(chosen.front().toStdWString()));
    for (const QString& path : chosen) {
        // Without a check, each chosen file is admitted; the test comes first because calling an
        // empty std::function throws. A file already listed is checked again, since AddFile looks
        // for duplicates only afterwards.
        if (!m_Check || m_Check(path))
            AddFile(path);
    }
}

void TeethSegmentationBatchDialog::AddFile(const QString& path)
{
    // The search compares the whole path text; a path already present keeps its current tick, even
    // when that is off.
    for (int row = 0; row < m_FileList->count(); ++row) {
        if (m_FileList->item(row)->text() == path)
            return;
    }
    // Flags and tick are set before the item joins the list, which then owns it.
    auto* item = new QListWidgetItem(path);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    m_FileList->addItem(item);
}

void TeethSegmentationBatchDialog::RemoveFilesFromBatchListButtonClickedSlot()
{
    // The ticked paths are copied out first because clear() deletes the items. AddFile ticks what
    // it adds, which fits, as only ticked entries are kept: with a, b and c listed and b unticked,
    // a and c return ticked.
    QStringList kept;
    for (int row = 0; row < m_FileList->count(); ++row) {
        if (m_FileList->item(row)->checkState() == Qt::Checked)
            kept << m_FileList->item(row)->text();
    }
    m_FileList->clear();
    for (const QString& path : kept)
        AddFile(path);
}

void TeethSegmentationBatchDialog::SelectAllNoneButtonClickedSlot()
{
    // The flag decides, not the current ticks: while it is false, a click unticks the rows and the
    // button then offers to select all; the next click does the reverse. State and text both
    // depend on the old flag, so it flips last.
    const Qt::CheckState state = m_AllUnticked ? Qt::Checked : Qt::Unchecked;
    for (int row = 0; row < m_FileList->count(); ++row)
        m_FileList->item(row)->setCheckState(state);
    m_SelectButton->setText(m_AllUnticked ? tr("Select none") : tr("Select all"));
    m_AllUnticked = !m_AllUnticked;
}

void TeethSegmentationBatchDialog::OkButtonClickedSlot()
{
    accept();
}

void TeethSegmentationBatchDialog::CancelButtonClickedSlot()
{
    reject();
}

QStringList TeethSegmentationBatchDialog::GetCheckedFiles() const
{
    QStringList files;
    for (int row = 0; row < m_FileList->count(); ++row) {
        if (m_FileList->item(row)->checkState() == Qt::Checked)
            files << m_FileList->item(row)->text();
    }
    return files;
}

} // namespace Tovo::Components
