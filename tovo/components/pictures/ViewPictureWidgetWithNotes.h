#pragma once
// The picture viewer of the Pictures tab: the picture with its description and, for pictures of
// the study, its region notes in a list and as coloured labels over the picture that the user
// drags. The viewer changes nothing itself: each request goes out as a signal, and the owner
// hands the changed notes back with SetNotes.
#include "tovo/components/pictures/ViewPictureWidgetWithDescription.h"
#include "tovo/math/Vector.h"
#include "tovo/notes/RegionNote.h"

#include <QRect>

#include <vector>

class QAction;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;

namespace Tovo::Components {

class ViewPictureWidgetWithNotes : public ViewPictureWidgetWithDescription
{
    Q_OBJECT
signals:
    void noteChangeRequested(int index);
    void noteEnabledChangeRequested(int index);
    void addNoteRequested();
    void removeNoteRequested(int index);
    void editNoteRequested(int index);
    void resetNotePositionRequested(int index);
    /// The label of note index dragged by a vector in fractions of the shown picture.
    void noteMoved(int index, Tovo::Math::Vector moveVector);

public:
    ViewPictureWidgetWithNotes(bool notesEnabled, QWidget* parent);

    void SetImage(const QImage& picture) override;
    /// The notes shown (a copy).
    void SetNotes(const std::vector<Notes::RegionNote>& notes);

    QListWidget* GetNoteList() const { return noteList; }
    QPushButton* GetAddButton() const { return addButton; }
    QPushButton* GetRemoveButton() const { return removeButton; }
    QPushButton* GetEditButton() const { return editButton; }
    /// The label of note index in window coordinates; empty for a hidden note.
    QRect GetLabelRect(int index) const;

public slots:
    void listDoubleClickedSlot(QListWidgetItem* item);
    void itemChangedSlot(QListWidgetItem* item);
    void addNoteClickedSlot();
    void removeNoteClickedSlot();
    void editNoteClickedSlot();
    void resetNotePositionClickedSlot();
    void listIndexChanged(int row);
    void listCustomContextRequested(const QPoint& pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The label of note index in the canvas's picture coordinates (empty when hidden).
    QRect LabelInPicture(int index, QString* title, QString* text) const;
    int HitNote(const QPoint& position, bool fromLast) const;

    QListWidget* noteList = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* editButton = nullptr;
    QWidget* buttonPanel = nullptr;
    QWidget* lower = nullptr;
    QSplitter* splitter = nullptr;
    std::vector<Math::Point> positions;
    int draggedNote = -1;
    bool notesEnabled;
    QAction* addAction = nullptr;
    QAction* removeAction = nullptr;
    QAction* editAction = nullptr;
    QAction* resetAction = nullptr;
    int lastX = 0;
    int lastY = 0;
};

} // namespace Tovo::Components
