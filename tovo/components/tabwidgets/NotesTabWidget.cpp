#include "tovo/components/tabwidgets/NotesTabWidget.h"

#include "tovo/components/notes/NoteInfoDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryAttachementFile.h"
#include "tovo/math/Color.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolBar>
#include <QToolBox>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <memory>

namespace Tovo::Components {

namespace {

// The longest row line shown whole.
constexpr int RowLineLength = 30;
// Text lines shown in a row.
constexpr int RowLines = 6;

QColor ToQColor(const Math::Color& color)
{
    return QColor(color.Red255(), color.Green255(), color.Blue255());
}

Math::Color ToColor(const QColor& color)
{
    return Math::Color(color.redF(), color.greenF(), color.blueF(), 1.0f);
}

// The six fixed colours of the note dialog, in the order of its choices.
const QColor FixedColors[] = {QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(0, 0, 255),
                              QColor(255, 255, 0), QColor(255, 0, 255), QColor(0, 255, 255)};

} // namespace

NotesTabWidget::NotesTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    setObjectName("Notes");
    setMinimumSize(200, 200);
    QToolBar* toolBar = CreateContentsWithToolBar();
    auto* layout = static_cast<QVBoxLayout*>(widget()->layout());

    const auto makeAction = [this](const char* name, void (NotesTabWidget::*slot)()) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_AddAction = makeAction("addNote", &NotesTabWidget::AddNoteActionTriggered);
    m_ChangeAction = makeAction("changeNote", &NotesTabWidget::ChangeNoteActionTriggered);
    m_ColorAction = makeAction("changeNoteColor", &NotesTabWidget::ChangeColorActionTriggered);
    m_AddRegionAction = makeAction("addNoteRegion", &NotesTabWidget::AddRegionActionTriggered);
    m_ClearRegionAction = makeAction("clearNoteRegion", &NotesTabWidget::ClearRegionActionTriggered);
    m_RemoveAction = makeAction("removeNote", &NotesTabWidget::RemoveNoteActionTriggered);
    m_PrintSelectedAction = makeAction("printSelectedNote", &NotesTabWidget::PrintSelectedNoteActionTriggered);
    m_PrintAllAction = makeAction("printAllNotes", &NotesTabWidget::PrintAllNotesActionTriggered);
    m_SaveSelectedAction = makeAction("saveSelectedNote", &NotesTabWidget::SaveSelectedNoteActionTriggered);
    m_SaveAllAction = makeAction("saveAllNotes", &NotesTabWidget::SaveAllNotesActionTriggered);
    m_RemoveAttachmentAction = makeAction("removeAttachment", &NotesTabWidget::RemoveAttachementActionTriggered);
    m_AddAttachmentAction = makeAction("addAttachment", &NotesTabWidget::AddAtachementActionTriggered);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AddToolBarGroup(toolBar, {m_AddAction, m_ChangeAction, m_ColorAction, m_RemoveAction});
    AddToolBarGroup(toolBar, {m_AddRegionAction, m_ClearRegionAction});
    AddToolBarGroup(toolBar, {m_PrintSelectedAction, m_PrintAllAction, m_SaveSelectedAction, m_SaveAllAction});

    m_ToolBox = new QToolBox(widget());
    m_ToolBox->setObjectName("notesPages");

    auto* notesPage = new QWidget(m_ToolBox);
    auto* notesLayout = new QVBoxLayout(notesPage);
    notesLayout->setContentsMargins(ContentsMargins());
    m_ActiveSceneOnly = new QCheckBox(notesPage);
    m_ActiveSceneOnly->setObjectName("activeSceneOnly");
    m_ActiveSceneOnly->setChecked(true);
    m_NotesList = new QListWidget(notesPage);
    m_NotesList->setObjectName("notesList");
    m_NotesList->setIconSize(QSize(16, 16));
    m_NotesList->setContextMenuPolicy(Qt::CustomContextMenu);
    notesLayout->addWidget(m_ActiveSceneOnly);
    notesLayout->addWidget(m_NotesList, 1);

    auto* attachmentsPage = new QWidget(m_ToolBox);
    auto* attachmentsLayout = new QVBoxLayout(attachmentsPage);
    attachmentsLayout->setContentsMargins(ContentsMargins());
    auto* attachmentBar = new QToolBar(attachmentsPage);
    attachmentBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    attachmentBar->addAction(m_AddAttachmentAction);
    m_AttachmentsList = new QListWidget(attachmentsPage);
    m_AttachmentsList->setObjectName("attachmentsList");
    m_AttachmentsList->setContextMenuPolicy(Qt::CustomContextMenu);
    attachmentsLayout->addWidget(attachmentBar);
    attachmentsLayout->addWidget(m_AttachmentsList, 1);

    auto* filesPage = new QWidget(m_ToolBox);
    auto* filesLayout = new QVBoxLayout(filesPage);
    filesLayout->setContentsMargins(ContentsMargins());
    auto* folderButton = new QPushButton(filesPage);
    folderButton->setObjectName("chooseNotesFolder");
    m_FolderButton = folderButton;
    m_FileList = new QListWidget(filesPage);
    m_FileList->setObjectName("textFiles");
    m_FileViewer = new QTextEdit(filesPage);
    m_FileViewer->setObjectName("textFileViewer");
    m_FileViewer->setReadOnly(true);
    filesLayout->addWidget(folderButton);
    filesLayout->addWidget(m_FileList, 1);
    filesLayout->addWidget(m_FileViewer, 2);

    m_SceneText = new QTextEdit(m_ToolBox);
    m_SceneText->setObjectName("modelText");
    m_SceneText->setReadOnly(true);

    m_ToolBox->addItem(notesPage, QString());
    m_ToolBox->addItem(attachmentsPage, QString());
    m_ToolBox->addItem(filesPage, QString());
    m_ToolBox->addItem(m_SceneText, QString());
    layout->insertWidget(1, m_ToolBox, 1);
    // The tool box's pages take the whole height, none of it left to the trailing stretch.
    layout->setStretch(layout->count() - 1, 0);

    connect(this, &QDockWidget::visibilityChanged, this, &NotesTabWidget::visibilityChangedSlot);
    connect(m_NotesList, &QListWidget::itemChanged, this, &NotesTabWidget::ItemChanged);
    connect(m_NotesList, &QListWidget::itemDoubleClicked, this, &NotesTabWidget::ItemDoubleClickedSlot);
    connect(m_NotesList, &QWidget::customContextMenuRequested, this, &NotesTabWidget::customContextMenuRequestedSlot);
    connect(m_AttachmentsList, &QWidget::customContextMenuRequested, this,
            &NotesTabWidget::secondListCustomContextMenuRequestedSlot);
    connect(m_AttachmentsList, &QListWidget::itemDoubleClicked, this, &NotesTabWidget::AttachementDoubleClickedSlot);
    connect(m_FileList, &QListWidget::currentRowChanged, this, &NotesTabWidget::FileListCurrentRowChangedSlot);
    connect(m_ActiveSceneOnly, &QCheckBox::stateChanged, this, &NotesTabWidget::stateChangedTriggered);
    connect(folderButton, &QPushButton::clicked, this, &NotesTabWidget::SelectDirectoryClicked);
    Retranslate();
    SetStudy(nullptr);
}

NotesTabWidget::~NotesTabWidget() = default;

void NotesTabWidget::Retranslate()
{
    m_AddAction->setText(tr("Add note"));
    m_ChangeAction->setText(tr("Change note"));
    m_ColorAction->setText(tr("Change color"));
    m_AddRegionAction->setText(tr("Add region"));
    m_ClearRegionAction->setText(tr("Clear region"));
    m_RemoveAction->setText(tr("Remove note"));
    m_PrintSelectedAction->setText(tr("Print selected note"));
    m_PrintAllAction->setText(tr("Print all notes"));
    m_SaveSelectedAction->setText(tr("Save selected note"));
    m_SaveAllAction->setText(tr("Save all notes"));
    m_RemoveAttachmentAction->setText(tr("Remove attachement"));
    m_AddAttachmentAction->setText(tr("Add attachement"));
    m_ActiveSceneOnly->setText(tr("Only notes of the active model"));
    static_cast<QPushButton*>(m_FolderButton)->setText(tr("Choose notes directory"));
    m_ToolBox->setItemText(0, tr("Notes"));
    m_ToolBox->setItemText(1, tr("Attachements"));
    m_ToolBox->setItemText(2, tr("Text files"));
    m_ToolBox->setItemText(3, tr("Model text"));
}

std::vector<Notes::RegionNote*> NotesTabWidget::ListedNotes() const
{
    return Notes::GetRegionNotes(m_Study, m_ActiveSceneOnly->isChecked(), false);
}

Notes::RegionNote* NotesTabWidget::SelectedNote() const
{
    if (!m_Study || !m_NotesList->currentItem())
        return nullptr;
    const std::vector<Notes::RegionNote*> notes = ListedNotes();
    const int index = m_NotesList->currentItem()->data(Qt::UserRole).toInt();
    return index >= 0 && index < static_cast<int>(notes.size()) ? notes[static_cast<std::size_t>(index)] : nullptr;
}

Geometry::Geometry* NotesTabWidget::SceneOf(const Notes::RegionNote& note) const
{
    return m_ActiveSceneOnly->isChecked() ? m_Study->GetActiveGeometry() : m_Study->GetGeometry(note.GetSceneIndex());
}

QString NotesTabWidget::RowText(const Notes::RegionNote& note)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    note.GetDate(year, month, day);
    note.GetTime(hour, minute, second);
    QString row = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d ", year, month, day, hour, minute, second);
    if (note.GetText().empty())
        return row;
    const QStringList lines = QString::fromStdWString(note.GetText()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i == RowLines) {
            row += QStringLiteral("\n[...]");
            break;
        }
        if (i > 0)
            row += QLatin1Char('\n');
        row += lines[i].size() >= RowLineLength ? lines[i].left(RowLineLength) + QStringLiteral("...") : lines[i];
    }
    return row;
}

void NotesTabWidget::SetStudy(Studies::Study* study)
{
    Studies::Study* previous = m_Study;
    m_Study = study;
    Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    m_AddAttachmentAction->setEnabled(scene != nullptr);
    if (!scene) {
        m_NotesList->setEnabled(false);
        if (study) {
            m_AttachmentsList->setEnabled(false);
            m_AttachmentsList->clear();
        }
        m_FileList->clear();
        m_FileViewer->clear();
        m_SceneText->clear();
        for (QAction* action : {m_PrintSelectedAction, m_PrintAllAction, m_SaveSelectedAction, m_SaveAllAction})
            action->setEnabled(false);
        return;
    }
    m_NotesList->setEnabled(true);
    m_AttachmentsList->setEnabled(true);
    const QSignalBlocker blocker(m_NotesList);
    m_NotesList->clear();
    m_AttachmentsList->clear();
    const std::vector<Notes::RegionNote*> notes = ListedNotes();
    QPixmap icon(64, 64);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        icon.fill(Qt::black);
        QPainter(&icon).fillRect(1, 1, 62, 62, ToQColor(notes[i]->GetColor()));
        auto* row = new QListWidgetItem(QIcon(icon), RowText(*notes[i]));
        row->setData(Qt::UserRole, static_cast<int>(i));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(notes[i]->IsVisible() ? Qt::Checked : Qt::Unchecked);
        m_NotesList->addItem(row);
    }
    m_NotesList->sortItems(Qt::AscendingOrder);
    for (const Geometry::GeometryAttachementFile* attachment : scene->GetAttachementFiles())
        if (attachment)
            m_AttachmentsList->addItem(QString::fromStdWString(attachment->GetName()));
    for (QAction* action : {m_PrintSelectedAction, m_PrintAllAction, m_SaveSelectedAction, m_SaveAllAction})
        action->setEnabled(!notes.empty());
    if (study != previous) {
        ListTextFiles(QString::fromStdWString(Utils::GetFolder(study->GetStudyPath())));
        m_SceneText->setPlainText(QString::fromStdWString(scene->GetModelInfoText()));
    }
}

void NotesTabWidget::ListTextFiles(const QString& folder)
{
    m_FileList->clear();
    m_FileViewer->clear();
    if (folder.isEmpty())
        return;
    std::vector<std::wstring> names;
    Utils::ListFolder(names, folder.toStdWString(), L"*.txt", true, false);
    for (const std::wstring& name : names) {
        auto* row = new QListWidgetItem(QString::fromStdWString(name), m_FileList);
        row->setData(Qt::UserRole, QDir(folder).filePath(QString::fromStdWString(name)));
    }
    if (m_FileList->count() > 0)
        m_FileList->setCurrentRow(0);
}

void NotesTabWidget::NotifyStudy()
{
    if (!m_Study)
        return;
    m_Study->NotifyViewHook();
    m_Study->NotifyControls();
}

void NotesTabWidget::visibilityChangedSlot(bool visible)
{
    SetTabVisible(visible);
    if (m_Study)
        m_Study->SetNotesTabActive(visible);
}

void NotesTabWidget::stateChangedTriggered(int) { SetStudy(m_Study); }

void NotesTabWidget::NotesIndexChangedSlot(int index) { m_ToolBox->setCurrentIndex(index); }

void NotesTabWidget::ItemChanged(QListWidgetItem* item)
{
    if (!m_Study || !item)
        return;
    const std::vector<Notes::RegionNote*> notes = ListedNotes();
    const int index = item->data(Qt::UserRole).toInt();
    if (index >= 0 && index < static_cast<int>(notes.size()))
        notes[static_cast<std::size_t>(index)]->SetVisible(item->checkState() == Qt::Checked, true);
}

void NotesTabWidget::AddNoteActionTriggered()
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetGeometry(0) : nullptr;
    if (!scene)
        return;
    auto dialog = std::make_unique<NoteInfoDialog>(nullptr);
    dialog->setModal(true);
    dialog->setWindowFlags(dialog->windowFlags() | Qt::WindowStaysOnTopHint);
    dialog->SetTexts(QString::fromStdWString(scene->GetNote()), QString());
    if (dialog->exec() == QDialog::Accepted) {
        const QColor color = dialog->GetColor();
        const std::uint8_t key = scene->AddRegionNote(std::wstring(), 0.0f, 0.0f, 0.0f, color.isValid(),
                                                      ToColor(color).ToRGBA());
        if (Notes::RegionNote* note = scene->GetRegionNote(key); note && key != Geometry::Geometry::NoRegionNoteKey) {
            note->SetStoredText(dialog->GetText().toStdWString());
            note->SetStoredDate(dialog->GetYear(), dialog->GetMonth(), dialog->GetDay());
            note->SetTitle(dialog->GetHeader().toStdWString());
        }
        scene->SetNote(dialog->GetHeader().toStdWString());
        SetStudy(m_Study);
        const std::vector<Notes::RegionNote*> notes = ListedNotes();
        for (int row = 0; row < m_NotesList->count(); ++row) {
            const int index = m_NotesList->item(row)->data(Qt::UserRole).toInt();
            if (index >= 0 && index < static_cast<int>(notes.size()) &&
                notes[static_cast<std::size_t>(index)] == scene->GetRegionNote(key))
                m_NotesList->setCurrentRow(row);
        }
    }
    NotifyStudy();
}

void NotesTabWidget::ItemDoubleClickedSlot(QListWidgetItem*) { ChangeNoteActionTriggered(); }

void NotesTabWidget::ChangeNoteActionTriggered()
{
    Notes::RegionNote* note = SelectedNote();
    if (!note)
        return;
    auto dialog = std::make_unique<NoteInfoDialog>(nullptr);
    dialog->SetTexts(QString::fromStdWString(note->GetTitle()), QString::fromStdWString(note->GetText()));
    int year = 0, month = 0, day = 0;
    note->GetDate(year, month, day);
    dialog->SetDate(year, month, day);
    const QColor current = ToQColor(note->GetColor());
    void (NoteInfoDialog::*choices[])() = {&NoteInfoDialog::Color1, &NoteInfoDialog::Color2, &NoteInfoDialog::Color3,
                                           &NoteInfoDialog::Color4, &NoteInfoDialog::Color5, &NoteInfoDialog::Color6};
    const QColor* fixed = std::find(std::begin(FixedColors), std::end(FixedColors), current);
    if (fixed != std::end(FixedColors)) {
        (dialog.get()->*choices[fixed - std::begin(FixedColors)])();
    } else {
        dialog->SetCustomColor(current.red(), current.green(), current.blue());
        dialog->Color7();
    }
    dialog->setWindowFlags(dialog->windowFlags() | Qt::WindowStaysOnTopHint);
    if (dialog->exec() == QDialog::Accepted) {
        const QColor color = dialog->GetColor();
        const std::wstring text = dialog->GetText().toStdWString();
        if (color.isValid())
            note->SetTextDateAndColor(text, dialog->GetYear(), dialog->GetMonth(), dialog->GetDay(), ToColor(color), true);
        else
            note->SetTextAndDate(text, dialog->GetYear(), dialog->GetMonth(), dialog->GetDay(), true);
        note->SetTitle(dialog->GetHeader().toStdWString());
    }
    dialog.reset();
    NotifyStudy();
}

void NotesTabWidget::ChangeColorActionTriggered()
{
    Notes::RegionNote* note = SelectedNote();
    if (!note)
        return;
    const QColor color = QColorDialog::getColor(ToQColor(note->GetColor()), this, QString());
    if (color.isValid())
        note->SetColor(ToColor(color), true);
    m_Study->NotifyControls();
}

void NotesTabWidget::AddRegionActionTriggered()
{
    Notes::RegionNote* note = SelectedNote();
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (note && scene)
        scene->StartRegionPainting(note->GetRegionKey());
}

void NotesTabWidget::ClearRegionActionTriggered()
{
    Notes::RegionNote* note = SelectedNote();
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (note && scene)
        scene->ClearRegion(note->GetRegionKey());
}

void NotesTabWidget::RemoveNoteActionTriggered()
{
    Notes::RegionNote* note = SelectedNote();
    if (!note)
        return;
    if (Geometry::Geometry* scene = SceneOf(*note))
        scene->RemoveRegionNote(note->GetRegionKey(), m_Study);
    NotifyStudy();
}

void NotesTabWidget::RemoveAttachementActionTriggered()
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    if (QMessageBox::question(this, tr("Remove attachement"),
                              tr("Do you want remove this attachement? Operation can not be undone!"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const int row = m_AttachmentsList->currentRow();
    auto& attachments = scene->GetAttachementFiles();
    if (row < 0 || row >= static_cast<int>(attachments.size()))
        return;
    delete attachments[static_cast<std::size_t>(row)];
    attachments.erase(attachments.begin() + row);
    scene->StateModified();
    m_Study->NotifyControls();
}

void NotesTabWidget::SelectDirectoryClicked()
{
    if (!m_Study || !m_Study->GetActiveGeometry())
        return;
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Choose notes directory"), QString(),
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    ListTextFiles(folder);
    m_SceneText->setPlainText(QString::fromStdWString(m_Study->GetActiveGeometry()->GetModelInfoText()));
}

void NotesTabWidget::FileListCurrentRowChangedSlot(int row)
{
    m_FileViewer->clear();
    if (!m_Study || row < 0 || row >= m_FileList->count())
        return;
    QFile file(m_FileList->item(row)->data(Qt::UserRole).toString());
    if (!file.open(QIODevice::ReadOnly))
        return;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    m_FileViewer->setPlainText(stream.readAll());
}

void NotesTabWidget::customContextMenuRequestedSlot(const QPoint& pos)
{
    if (!m_Study || !m_Study->GetActiveGeometry())
        return;
    QMenu menu(this);
    menu.addAction(m_ChangeAction);
    menu.addAction(m_ColorAction);
    menu.addSeparator();
    menu.addAction(m_AddRegionAction);
    menu.addAction(m_ClearRegionAction);
    menu.addSeparator();
    menu.addAction(m_RemoveAction);
    menu.exec(m_NotesList->viewport()->mapToGlobal(pos));
}

void NotesTabWidget::secondListCustomContextMenuRequestedSlot(const QPoint& pos)
{
    if (m_AttachmentsList->count() == 0 || !m_AttachmentsList->currentItem())
        return;
    QMenu menu(this);
    menu.addAction(m_RemoveAttachmentAction);
    menu.exec(m_AttachmentsList->viewport()->mapToGlobal(pos));
}

} // namespace Tovo::Components
