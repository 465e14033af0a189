#pragma once
// The Pictures tab: the study's pictures and the picture files of the picture folder in one
// list, with adding, taking, naming, editing, annotating, viewing and exporting of pictures.
#include "tovo/components/TabVisibility.h"
#include "tovo/images/ExternalImageObserver.h"
#include "tovo/math/Vector.h"

#include <QPointer>

#include <map>
#include <memory>
#include <string>

class QCheckBox;
class QDialog;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolBar;

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Images {
class ExternalImage;
class ExternalImageList;
class InternalImage;
}
namespace Tovo::Notes {
class RegionNote;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class PictureListView;
class ViewPictureWidget;
class ViewPictureWidgetFloating;
class ViewPictureWidgetWithNotes;
class ViewScreenShotSource;

class PictureTabWidget : public TabVisibility, public Images::ExternalImageObserver
{
    Q_OBJECT
public:
    /// The tab-kind number of the Pictures tab.
    static constexpr int TabKind = 15;
    /// The result of the crop dialog's "Apply to new".
    static constexpr int ApplyToNew = 666;

    PictureTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
    ~PictureTabWidget() override;

    /// The open study (or null); does not refresh the list.
    void SetStudy(Studies::Study* study);
    /// Where "Take picture" takes its picture from (not owned; null: nothing is taken).
    void SetScreenShotSource(ViewScreenShotSource* source) { screenShotSource = source; }

    void SetTabVisible(bool visible) override;
    QSize sizeHint() const override;

    /// The external picture changed: the study (or the tab) rebuilds its state.
    void UpdateState() override;
    /// The pictures changed: the study tells its observers, which refresh this tab.
    void UpdatePictures() override;

    PictureListView* GetList() const { return list; }
    QLineEdit* GetFilter() const { return filter; }
    QCheckBox* GetExternalCheckBox() const { return externalCheckBox; }
    QCheckBox* GetModelFolderCheckBox() const { return modelFolderCheckBox; }
    /// The tab's action with this (untranslated) text; null when there is none.
    QAction* GetAction(const char* text) const;
    /// The context menu the list offers now (the caller owns it).
    QMenu* CreateContextMenu();
    ViewPictureWidgetWithNotes* GetNotesViewer() const { return notesViewer; }
    ViewPictureWidget* GetCalibrationViewer() const { return calibrationViewer; }
    QDialog* GetCropDialog() const { return cropDialog; }
    /// The floating window open for a picture of the list (by cell), or null.
    QWidget* GetFloatingWindow(int cell) const;

public slots:
    void UpdateImagesWhenFilterChange();
    void TakePictureActionTriggered();

private slots:
    void customContextMenuRequestedSlot(const QPoint& pos);
    void PictureInfoActionTriggered();
    void ListMouseDoubleClickedSlot();
    void CadrClickedSlot();
    void AddPictureActionTriggered();
    void RemovePictureActionTriggered();
    void ExportPictureActionTriggered();
    void CalibratePictureActionTriggered();
    void RotateLeftActionTriggered();
    void RotateRightActionTriggered();
    void MirrorHorizontalyActionTriggered();
    void MirrorVerticalyActionTriggered();
    void CalibrationDoneSlot();
    void stateChangedTriggered(int state);
    void AdjustmentClickedSlot();
    void EditClickedSlot();
    void RotateClickedSlot();
    void GenerateCephalometryPicClickedSlot();
    void SetAsCephalogramClickedSlot();
    void SetAsPersonalClickedSlot();
    void MoveUpClickedSlot();
    void MoveDownClickedSlot();
    void ExportAllPictureActionTriggered();
    void visibilityChangedSlot(bool visible);
    void ShowFloatingActionTriggered();
    void SetImageClickedSlot(int imageIndex);
    void ResetPicturePlanesClickedSlot();
    void CropAplyToNewClicked();
    void NoteEditRequested(int index);
    void NoteEnabledChangeRequested(int index);
    void AddNoteRequested();
    void RemoveNoteRequested(int index);
    void NoteMoveRequested(int index, Tovo::Math::Vector moveVector);
    void ResetNotePositionRequested(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void CreateContents() override;
    /// The picture of a list cell: a study picture or a picture file (both null for none).
    struct Picture {
        Images::InternalImage* internal = nullptr;
        Images::ExternalImage* external = nullptr;
        Picture() = default;
        Picture(Images::InternalImage* internal, Images::ExternalImage* external) : internal(internal), external(external) {}
        explicit operator bool() const { return internal || external; }
    };
    /// The picture of a cell of the list as it stands.
    Picture PictureOfCell(int cell) const;
    /// The picture of the selected cell.
    Picture Selected() const;
    /// The picture file of the latest refresh at path; null when the list has none.
    Images::ExternalImage* ExternalImageAt(const std::wstring& path) const;
    /// The scene that owns a study picture; null when the picture is no longer in the study.
    Geometry::Geometry* SceneOf(const Images::InternalImage* picture) const;
    /// The decoded picture; null when it cannot be decoded.
    static QImage* ImageOf(const Picture& picture);
    /// Sizes a shown editor dialog so that the picture fits into 80 % of the screen beside the
    /// extra room the dialog needs, and centres it.
    static void FitToScreen(QDialog& dialog, const QImage& picture, int extraWidth, int extraHeight);
    /// The active scene's pictures-changed notification (nothing without one).
    void NotifyActiveScenePictures();
    /// The viewer's picture, when it is still one of the study's pictures.
    Images::InternalImage* NotesPicture() const;
    /// Gives the viewer the notes of its picture again and marks the study changed.
    void NotesChanged();
    /// Runs the note dialog on a note; true when accepted (the note then took the values).
    bool EditNote(Notes::RegionNote& note);
    /// Closes the floating windows whose pictures are gone and shows the others' pictures as
    /// they are now.
    void UpdateFloatingWindows();
    /// The identity of a picture across refreshes (a study picture's address or a file's path).
    static std::wstring KeyOf(const Picture& picture);

    void CreateActions();
    void Retranslate();

    Studies::Study* study = nullptr;
    std::unique_ptr<Images::ExternalImageList> externalImages;
    QDialog* cropDialog = nullptr;
    QLineEdit* filter = nullptr;
    QPushButton* takePictureButton = nullptr;
    QToolBar* toolBar = nullptr;
    std::map<std::string, QAction*> actions;
    QCheckBox* externalCheckBox = nullptr;
    QCheckBox* modelFolderCheckBox = nullptr;
    ViewPictureWidget* calibrationViewer = nullptr;
    Images::InternalImage* calibrationPicture = nullptr;
    ViewPictureWidgetWithNotes* notesViewer = nullptr;
    Images::InternalImage* notesPicture = nullptr;
    QScrollArea* calibrationWindow = nullptr;
    PictureListView* list = nullptr;
    ViewScreenShotSource* screenShotSource = nullptr;
    struct Floating {
        QPointer<QWidget> window;
        QPointer<ViewPictureWidgetFloating> viewer;
    };
    std::map<std::wstring, Floating> floatingWindows;
};

} // namespace Tovo::Components
