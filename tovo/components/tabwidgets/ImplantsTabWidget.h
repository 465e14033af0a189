#pragma once
// The Implants tab: the implants of the active scene in a list with their context menu, the
// display switches, the implants library and creator dialogs, the implants lock, and the
// abutment and scan-body controls of the current implant.
#include "tovo/components/TabVisibility.h"

#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QListWidgetItem;
class QMouseEvent;
class QToolBar;

namespace Tovo::Implants {
class Implant;
class ImplantLayer;
class ImplantSettings;
class ImplantsLibrary;
} // namespace Tovo::Implants
namespace Tovo::Studies {
class Study;
}
namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Components {

class DoubleSpinBox;
class ImplantsCreatorDialog;
class ImplantsLibraryDialog;
class ListWidget;
class ScanBodiesLibraryDialog;
class Slider;
class SpinBox;

/// Keeps no planning data: every slot changes the active scene of the study SetStudy gave it
/// (one undo step each), and the scene's notifications bring SetStudy back, which brings the
/// list and the switches up to date.
class ImplantsTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    ImplantsTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
    ~ImplantsTabWidget() override;

    /// Puts the main window's object-operation actions on the tab's own tool bar (after a
    /// separator when the bar already holds actions); null actions are skipped.
    void AddToolBarActions(QAction* rotate, QAction* pan, QAction* pivot);
    /// The study the tab shows and edits (may be null); sliceViewFocused tells whether the
    /// window's layout has a focused slice view (the safety-zone switch is offered only then).
    void SetStudy(Studies::Study* study, bool sliceViewFocused);
    /// The skin's icons of the tool-bar actions.
    void UpdateIcons();
    /// The three lines of an implant's row: tooth, name with its one-based position, diameters
    /// around the length (with the leading note for the leading implant).
    static QString GetImplantText(const Implants::Implant& implant, int position);

    QSize sizeHint() const override { return QSize(150, 0); }

public slots:
    /// Locks the active scene's implants with a new password, or opens a lock in force.
    void LockImplantsActionTriggered();

private slots:
    void AddImplantActionTriggered();
    void RemoveImplantFromListActionTriggered();
    void ImportImplantToLibraryActionTriggered();
    void ChangeImplantNameFromListActionTriggered();
    void ChangeImplantColorActionTriggered();
    void ReplaceImplantFromListActionTriggered();
    void EditImplantFromListActionTriggered();
    void OpenImplantsLibraryActionTriggered();
    void ImplantsItemChanged(QListWidgetItem* item);
    void ImplantsCurrentRowChanged(int currentRow);
    void ImplantsItemDoubleClicked(QMouseEvent* event);
    void visibilityChangedSlot(bool visible);
    void ImplantsCustomContextMenuRequestedSlot(const QPoint& position);
    void ShowImplantsCheckBoxStateChangedSlot(int value);
    void ShowAbutmentsCheckBoxStateChangedSlot(int value);
    void ShowInsertsCheckBoxStateChangedSlot(int value);
    void ShowSleevesCheckBoxStateChangedSlot(int value);
    void ShowImplantsSafetyZonesCheckBoxStateChangedSlot(int value);
    void SetLeadingActionTriggered();
    void AlignToLeadingActionTriggered();
    void ImplantsLibraryDialogTriggered();
    void ImplantsCreatorDialogTriggered();
    void SetAsMaxillaryActionTriggered();
    void SetAsMandibularActionTriggered();
    void DuplicateImplantActionTriggered();
    void ToggleSelectedImplantMovementLock();
    /// Imports the scan-body library files lying in the data folder, after the disclaimer and
    /// the import options.
    void ImportScanBodies();
    void ShowScanBodyCheckBoxStateChangedSlot(int value);
    /// Opens the scan-body library to attach a scan body to the current implant.
    void AddScanBody();
    /// Takes the scan body off the current implant (one undo step).
    void RemoveScanBody();
    /// Attaches the chosen scan body's mesh to the current implant (one undo step).
    void ScanBodiesLibraryDialogAccepted();
    /// The abutment values of the current implant: tilt in tenths of a degree, rotation in
    /// degrees, gingival and crown heights in tenths of a millimetre; with addToHistory the
    /// implant's definition is first recorded as one undo step.
    void AbutmentAngleChanged(int newAngle, bool addToHistory);
    void AbutmentRotationChanged(int newAngle, bool addToHistory);
    void GingivalLengthChanged(int newLength, bool addToHistory);
    void CrownLengthChanged(int newLength, bool addToHistory);
    /// The scan body's turn about the implant axis in degrees.
    void ScanBodyRotationChanged(int newAngle, bool addToHistory);
    /// The current implant takes the library's next narrower, wider, shorter or longer model of
    /// its producer and line (one undo step); nothing when the library has none.
    void NarrowImplantActionTriggered();
    void WidenImplantActionTriggered();
    void ShortenImplantActionTriggered();
    void LengthenImplantActionTriggered();

protected:
    void changeEvent(QEvent* event) override;

private:
    void CreateContents() override;
    void CreateActions();
    void Retranslate();
    void UpdateImplantsList();
    bool ImplantItemDiffers(Implants::Implant& implant, int row) const;
    /// The active scene of the study, null without one.
    Geometry::Geometry* Scene() const;
    /// The study's scenes as the tab's show or hide leaves them: implants displayed, and the
    /// active scene's implant tools and implants-tab flag (needs a study).
    void FollowTabVisibility(bool visible);
    /// The current implant of the active scene, null without one.
    Implants::Implant* CurrentImplant() const;
    /// Sends the current implant's layer (3 sleeve, 8 insert) through the upload flow.
    void UploadImplantLayer(int layer);
    void UploadSleeveActionTriggered() { UploadImplantLayer(3); }
    void UploadInsertActionTriggered() { UploadImplantLayer(8); }
    void SetLeadingAbutmentActionTriggered();
    void AlignAbutmentToLeadingActionTriggered();
    /// Assigns the current implant to the maxilla (0) or the mandible (1) as one undo step.
    void SetCurrentImplantJaw(int mandibular);
    using LibraryNeighbour =
        const Implants::ImplantSettings* (Implants::ImplantsLibrary::*)(const Implants::ImplantSettings&) const;
    /// Gives the current implant the library model that neighbour finds for its definition.
    void ReplaceByLibraryNeighbour(LibraryNeighbour neighbour);
    /// The group that shapes the current implant's abutment, and the one that turns its scan body.
    void CreateAbutmentGroup(QWidget* parent);
    void CreateScanBodyGroup(QWidget* parent);
    /// Shows the abutment layer's values; the controls are editable only when enabled.
    void LoadAbutmentControls(const Implants::ImplantLayer& abutment, bool enabled);
    void LoadScanBodyControls(const Implants::ImplantLayer& scanBody, bool enabled);
    /// One undo step holding the current implant's definition, which then edits a copy of it.
    void RecordImplantSettings();
    /// The layer of the current implant that a value slot edits (after recording the
    /// definition when addToHistory is set); null without one.
    Implants::ImplantLayer* EditedLayer(int index, bool addToHistory);
    /// Rebuilds the edited abutment and tells the study.
    void AbutmentEdited(Implants::ImplantLayer& abutment);
    /// Crown 30 mm, gingiva 0.1 mm, radius 1 mm, the top where the sum of the heights puts it.
    static void InitDefaultAbutment(Implants::ImplantLayer& abutment);
    /// Shows the library dialog in mode (0 manage, 1 add, 2 replace).
    void OpenLibraryDialog(int mode);

    Studies::Study* m_Study = nullptr;
    QWidget* m_MainWindow = nullptr;
    QToolBar* m_ToolBar = nullptr;
    /// The main window's object operations at the end of the tool bar.
    QList<QAction*> m_WindowOperations;
    ListWidget* m_List = nullptr;
    QGroupBox* m_HiddenGroup = nullptr;
    QCheckBox* m_ShowImplants = nullptr;
    QCheckBox* m_ShowAbutments = nullptr;
    QCheckBox* m_ShowInserts = nullptr;
    QCheckBox* m_ShowSleeves = nullptr;
    QCheckBox* m_ShowSafetyZones = nullptr;
    QGroupBox* m_AbutmentGroup = nullptr;
    QCheckBox* m_GroupShowAbutments = nullptr;
    DoubleSpinBox* m_GingivalSpin = nullptr;
    Slider* m_GingivalSlider = nullptr;
    DoubleSpinBox* m_CrownSpin = nullptr;
    Slider* m_CrownSlider = nullptr;
    DoubleSpinBox* m_AngleSpin = nullptr;
    Slider* m_AngleSlider = nullptr;
    SpinBox* m_AbutmentRotationSpin = nullptr;
    Slider* m_AbutmentRotationSlider = nullptr;
    QGroupBox* m_ScanBodyGroup = nullptr;
    QCheckBox* m_ShowScanBodies = nullptr;
    SpinBox* m_ScanBodyRotationSpin = nullptr;
    Slider* m_ScanBodyRotationSlider = nullptr;
    ScanBodiesLibraryDialog* m_ScanBodiesDialog = nullptr;
    QString m_Disclaimer;
    ImplantsLibraryDialog* m_LibraryDialog = nullptr;
    ImplantsCreatorDialog* m_CreatorDialog = nullptr;
    int m_LibraryDialogMode = 0;
    bool m_Updating = false;
    std::vector<std::unique_ptr<Implants::ImplantSettings>> m_ParameterCopies;

    QAction* m_OpenLibrary = nullptr;
    QAction* m_AddImplant = nullptr;
    QAction* m_Remove = nullptr;
    QAction* m_ImportToLibrary = nullptr;
    QAction* m_ChangeName = nullptr;
    QAction* m_ChangeColor = nullptr;
    QAction* m_Replace = nullptr;
    QAction* m_Edit = nullptr;
    QAction* m_LockImplants = nullptr;
    QAction* m_SetLeading = nullptr;
    QAction* m_MakeParallel = nullptr;
    QAction* m_SetLeadingAbutment = nullptr;
    QAction* m_MakeAbutmentParallel = nullptr;
    QAction* m_SetMandibular = nullptr;
    QAction* m_SetMaxillary = nullptr;
    QAction* m_Duplicate = nullptr;
    QAction* m_UploadSleeve = nullptr;
    QAction* m_UploadInsert = nullptr;
    // From the tab's action generator (null when it does not make them).
    QAction* m_ImportScanBodies = nullptr;
    QAction* m_AddScanBody = nullptr;
    QAction* m_RemoveScanBody = nullptr;
};

} // namespace Tovo::Components
