#pragma once
// The dock tab of the study's region notes: creating, changing, recolouring, showing, marking and
// removing notes, printing them or saving them as text, the active scene's attachments (added from
// a file, opened with the desktop's program for their kind) and the text files beside the study.

#include "tovo/components/TabVisibility.h"

#include <QString>

#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPrinter;
class QTemporaryDir;
class QTextEdit;
class QToolBox;

namespace Tovo::Geometry {
class Geometry;
class GeometryAttachementFile;
}
namespace Tovo::Notes {
class RegionNote;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

/// Lists the notes of the active scene or of every scene (sorted by their text, which starts with
/// the date), each row keeping the index of its note in that listing under Qt::UserRole.
class NotesTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    NotesTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
    ~NotesTabWidget() override;

    /// Shows the study (null: none) and rebuilds the lists.
    void SetStudy(Studies::Study* study);

    /// A note's row: its date and time, then up to six lines of its text ("[...]" for more), each
    /// cut to 30 characters with "..." appended.
    static QString RowText(const Notes::RegionNote& note);
    /// The printed and exported text: each listed note's date line ("2019/12/7"), a blank line and
    /// its export text; with all, every note followed by a line of 124 hyphens between blank
    /// lines, else the selected note alone. Empty without a study or a selected note.
    QString NotesText(bool all) const;

public slots:
    void visibilityChangedSlot(bool visible);
    void ItemChanged(QListWidgetItem* item);
    void customContextMenuRequestedSlot(const QPoint& pos);
    void ChangeColorActionTriggered();
    void ChangeNoteActionTriggered();
    void AddNoteActionTriggered();
    void AddRegionActionTriggered();
    void ClearRegionActionTriggered();
    void RemoveNoteActionTriggered();
    void NotesIndexChangedSlot(int index);
    void ItemDoubleClickedSlot(QListWidgetItem* item);
    void FileListCurrentRowChangedSlot(int row);
    void PrintSelectedNoteActionTriggered();
    void PrintAllNotesActionTriggered();
    void paintAllNotes(QPrinter* printer);
    void paintSelectedNote(QPrinter* printer);
    void stateChangedTriggered(int state);
    void SelectDirectoryClicked();
    /// Asks for a file and appends a copy of its bytes, under its name, to the active scene's
    /// attachments.
    void AddAtachementActionTriggered();
    /// Writes the attachment to a private folder and hands it to the desktop's program for its
    /// kind; programs and scripts are refused.
    void AttachementDoubleClickedSlot(QListWidgetItem* item);
    void RemoveAttachementActionTriggered();
    void SaveSelectedNoteActionTriggered();
    void SaveAllNotesActionTriggered();
    void secondListCustomContextMenuRequestedSlot(const QPoint& pos);

private:
    // The notes of the current listing (pointers into the scenes).
    std::vector<Notes::RegionNote*> ListedNotes() const;
    // The note of the notes list's current row; null when none.
    Notes::RegionNote* SelectedNote() const;
    // The scene the note belongs to.
    Geometry::Geometry* SceneOf(const Notes::RegionNote& note) const;
    // Lists the ".txt" files of folder in the text-file list.
    void ListTextFiles(const QString& folder);
    // Sends NotifyViewHook and NotifyControls of the study.
    void NotifyStudy();
    // Shows a print preview named name, painted by paint.
    void Preview(const QString& name, void (NotesTabWidget::*paint)(QPrinter*));
    // Paints the text, 15 units a line from (50, 50), a new page past y 1000.
    void PaintText(QPrinter* printer, const QString& text);
    // Asks for a file and writes the text as UTF-8.
    void SaveText(const QString& text);
    // Writes a copy of the attachment into a new folder of the private folder; its path, empty
    // when it could not be written.
    QString WriteAttachmentCopy(const Geometry::GeometryAttachementFile& attachment);
    // Sets the texts of the actions and controls.
    void Retranslate();

    Studies::Study* m_Study = nullptr;
    QListWidget* m_NotesList = nullptr;
    QListWidget* m_AttachmentsList = nullptr;
    QAction* m_AddAction = nullptr;
    QAction* m_ChangeAction = nullptr;
    QAction* m_ColorAction = nullptr;
    QAction* m_AddRegionAction = nullptr;
    QAction* m_ClearRegionAction = nullptr;
    QAction* m_RemoveAction = nullptr;
    QAction* m_PrintSelectedAction = nullptr;
    QAction* m_PrintAllAction = nullptr;
    QAction* m_SaveSelectedAction = nullptr;
    QAction* m_SaveAllAction = nullptr;
    QAction* m_RemoveAttachmentAction = nullptr;
    QAction* m_AddAttachmentAction = nullptr;
    QToolBox* m_ToolBox = nullptr;
    QListWidget* m_FileList = nullptr;
    QTextEdit* m_FileViewer = nullptr;
    QTextEdit* m_SceneText = nullptr;
    QCheckBox* m_ActiveSceneOnly = nullptr;
    QWidget* m_FolderButton = nullptr;
    // The owner-only folder of the attachments opened so far; removed with the tab.
    std::unique_ptr<QTemporaryDir> m_OpenedAttachments;
    int m_OpenedCount = 0;
};

} // namespace Tovo::Components
