#pragma once
// The Measurements tab: the active scene's reference planes, measurements, 3D and 2D guide
// lines and measurement programs, with the actions that switch the scene's measurement pick
// modes. The tab keeps nothing of the scene: every refresh rebuilds its lists from the scene,
// row i of a list standing for item i of the scene's list, and every edit goes through the
// scene or its items, which record the undo steps.
#include "tovo/components/TabVisibility.h"

#include <vector>

class QAction;
class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolBar;
class QToolBox;
class QVBoxLayout;

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class ListWidget;
class MeasurementsWizard;

class MeasurementsTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    MeasurementsTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// Refreshes lists and action states from the study's active scene (null: empties them).
    void SetStudy(Studies::Study* study);
    /// Stores the flag and tells the study whether measurement hints show (also when another
    /// tab is in front while "Keep visibility in other tabs" is checked).
    void SetTabVisible(bool visible) override;
    /// Reloads the icons that follow the skin.
    void UpdateIcons();
    void Retranslate();
    QSize sizeHint() const override { return QSize(150, 0); }

    // The lists, for the window's tests.
    ListWidget* GetPlanesList() const { return m_PlanesList; }
    ListWidget* GetMeasurementsList() const { return m_MeasurementsList; }
    ListWidget* GetGuidesList() const { return m_GuidesList; }
    ListWidget* GetGuides2DList() const { return m_Guides2DList; }
    QListWidget* GetMacroProgramList() const { return m_MacroProgramList; }
    QListWidget* GetMacroItemList() const { return m_MacroItemList; }
    QToolBox* GetToolBox() const { return m_ToolBox; }

public slots:
    // Lists and their menus.
    void PlanesItemChanged(QListWidgetItem* item);
    void PlanesCurrentRowChanged(int row);
    void MeasurementsItemChanged(QListWidgetItem* item);
    void MeasurementsCurrentRowChanged(int row);
    void MeasurementsCustomContextMenuRequestedSlot(const QPoint& pos);
    void PlanesCustomContextMenuRequestedSlot(const QPoint& pos);
    void MeasurementsItemDoubleClickedSlot(QListWidgetItem* item);
    void PlanesItemDoubleClickedSlot(QListWidgetItem* item);
    void RemoveMeasurementActionTriggered();
    void ContinueSelectionSegmentMeasurementActionTriggered();
    void FinishSelectionSegmentMeasurementActionTriggered();
    /// Cuts the scene sideways through the current overbite or overjet measurement.
    void ShowMeasurementSectionActionTriggered();
    void ChangeMeasurementNameActionTriggered();
    void RemoveVisibleMeasurementActionTriggered();
    void RemoveVisiblePlanesActionTriggered();
    void RemovePlaneActionTriggered();
    void ChangePlaneNameActionTriggered();
    void AddPlaneToReferencePointsMeasurementsActionTriggered();
    void visibilityChangedSlot(bool visible);
    // Creation actions.
    void SagittalPlaneButtonClickedSlot();
    void FrontalPlaneButtonClickedSlot();
    void CustomPlaneButtonClickedSlot();
    void HorizontalPlaneButtonClickedSlot();
    void PointToPointMeasurementButtonClickedSlot();
    void ReferencePointMeasurementButtonClickedSlot();
    void SegmentMeasurementButtonClickedSlot();
    void SegmentAreaMeasurementButtonClickedSlot();
    void PointToPlaneMeasurementButtonClickedSlot();
    void PlaneToPlaneMeasurementButtonClickedSlot();
    void AngleMeasurementButtonButtonClickedSlot();
    void OverjetMeasurementButtonClickedSlot();
    void OverbiteMeasurementButtonClickedSlot();
    void SectionByPlaneClickedSlot();
    void InverseSectionClickedSlot();
    void ResetSectionClickedSlot();
    void MeasurementsIndexChangedSlot(int index);
    // Guides.
    void AddGuideClickedSlot();
    /// Picking of 2D guide points in the 3D views on or off (one undo step).
    void AddGuide2DClickedSlot();
    /// Picking of symmetric 2D guide points on or off (one undo step).
    void AddSymmetricalLineClicked();
    void RemoveGuideActionTriggered();
    void RemoveVisibleGuidesActionTriggered();
    void ChangeGuideNameActionTriggered();
    void ChangeGuideColorActionTriggered();
    void GuidesItemChanged(QListWidgetItem* item);
    void GuidesCustomContextMenuRequestedSlot(const QPoint& pos);
    void GuidesItemDoubleClickedSlot(QListWidgetItem* item);
    void RemoveGuide2DActionTriggered();
    void RemoveVisibleGuides2DActionTriggered();
    void ChangeGuide2DNameActionTriggered();
    void SetGuide2DAsSymmetryLineActionTriggered();
    void ChangeGuide2DColorActionTriggered();
    void Guides2DItemChanged(QListWidgetItem* item);
    void Guides2DCustomContextMenuRequestedSlot(const QPoint& pos);
    void Guides2DItemDoubleClickedSlot(QListWidgetItem* item);
    // Measurement programs.
    void AddMacroProgramActionTriggered();
    void ImportMacroProgramActionTriggered();
    void AddMacroProgramItemActionTriggered();
    void MacroProgramCurrentRowChanged(int row);
    void MacroProgramContextMenuRequestedSlot(const QPoint& pos);
    void RemoveMacroProgramActionTriggered();
    void ExportMacroProgramActionTriggered();
    void MacroProgramItemCurrentRowChanged(int row);
    void MacroProgramItemContextMenuRequestedSlot(const QPoint& pos);
    void RemoveMacroProgramItemActionTriggered();
    void MacroItemsListChanged(QListWidgetItem* item);
    void MeasurementsWidgetCurrentChanged(int index);
    void UpdateMacroProgramItemPositionActionTriggered();
    void UpdateMacroProgramItemNameAndTypeActionTriggered();
    void ClearMacroProgramItemMeasurementPointsActionTriggered();
    void ChangeMacroProgramNameActionTriggered();
    void DoMacroProgramItemActionTriggered();
    void GridPlaneButtonClickedSlot();
    void ShowBracketsActionTriggered();
    // Show and hide.
    void ShowAllGuidesClicked();
    void HideAllGuidesClicked();
    void ShowAllGuides2DClicked();
    void HideAllGuides2DClicked();
    void HideAllClicked();
    void ShowAllClicked();
    void KeepVisibilityChanged(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void CreateContents() override;
    /// Tells the study whether measurement picks (and, on the programs page, program picks) are
    /// taken: while the tab shows, or always with "Keep visibility in other tabs".
    void ApplyTabActive();
    /// The study's active scene, or null.
    Geometry::Geometry* Scene() const;
    /// A child action with its slot; icon is a file of the skin folder (none when empty).
    QAction* NewAction(const char* slot, const char* icon = nullptr, bool checkable = false);
    /// A page of the tool box: a widget with the tab's margins and spacing.
    QWidget* AddPage(QVBoxLayout*& layout);
    /// A list of a page (custom menu, expanding), added with stretch 5000.
    ListWidget* AddList(QVBoxLayout* layout, const char* changed, const char* menu, const char* rename);
    void RefreshActions(Geometry::Geometry* scene);
    void RefreshLists(Geometry::Geometry* scene);
    void RefreshMacroLists(Geometry::Geometry* scene);
    /// Hides or shows every item of the lists named by which (bits: 1 guides, 2 2D guides,
    /// 4 planes, 8 measurements) as one undo step.
    void SetAllVisible(bool visible, int which);
    /// A menu of the actions (null: separator) at pos of list.
    void ExecMenu(QWidget* list, const QPoint& pos, const std::vector<QAction*>& actions);
    /// Asks for a new name starting from name; false on Cancel.
    bool AskName(const QString& title, const QString& label, QString& name);

    QToolBox* m_ToolBox = nullptr;
    ListWidget* m_GuidesList = nullptr;
    ListWidget* m_Guides2DList = nullptr;
    ListWidget* m_PlanesList = nullptr;
    ListWidget* m_MeasurementsList = nullptr;
    QListWidget* m_MacroProgramList = nullptr;
    QListWidget* m_MacroItemList = nullptr;
    MeasurementsWizard* m_Templates = nullptr;
    Studies::Study* m_Study = nullptr;
    QCheckBox* m_KeepVisibilityBox = nullptr;
    QPushButton* m_HideAllButton = nullptr;
    QPushButton* m_ShowAllButton = nullptr;

    // Menu actions.
    QAction* m_RemoveMeasurement = nullptr;
    QAction* m_RemoveVisibleMeasurements = nullptr;
    QAction* m_FinishSegment = nullptr;
    QAction* m_ShowMeasurementSection = nullptr;
    QAction* m_ContinueSegment = nullptr;
    QAction* m_ChangeMeasurementName = nullptr;
    QAction* m_RemovePlane = nullptr;
    QAction* m_RemoveVisiblePlanes = nullptr;
    QAction* m_ChangePlaneName = nullptr;
    QAction* m_PointToPlaneFromReferences = nullptr;
    QAction* m_RemoveGuide = nullptr;
    QAction* m_RemoveVisibleGuides = nullptr;
    QAction* m_ChangeGuideName = nullptr;
    QAction* m_ChangeGuideColor = nullptr;
    QAction* m_ShowAllGuides = nullptr;
    QAction* m_HideAllGuides = nullptr;
    QAction* m_RemoveGuide2D = nullptr;
    QAction* m_RemoveVisibleGuides2D = nullptr;
    QAction* m_ChangeGuide2DName = nullptr;
    QAction* m_ChangeGuide2DColor = nullptr;
    QAction* m_SetSymmetryLine = nullptr;
    QAction* m_ShowAllGuides2D = nullptr;
    QAction* m_HideAllGuides2D = nullptr;
    // Tool-bar actions.
    QAction* m_CustomPlane = nullptr;
    QAction* m_HorizontalPlane = nullptr;
    QAction* m_SagittalPlane = nullptr;
    QAction* m_FrontalPlane = nullptr;
    QAction* m_PointToPoint = nullptr;
    QAction* m_Segment = nullptr;
    QAction* m_SegmentArea = nullptr;
    QAction* m_PointToPlane = nullptr;
    QAction* m_AddGuide = nullptr;
    QAction* m_AddGuide2D = nullptr;
    QAction* m_AddSymmetricalLine = nullptr;
    QAction* m_Angle = nullptr;
    QAction* m_PlaneToPlane = nullptr;
    QAction* m_ReferencePoint = nullptr;
    // Actions on no page of the tab: the window's menus offer the same scene operations.
    QAction* m_Overjet = nullptr;
    QAction* m_Overbite = nullptr;
    QAction* m_SectionByPlane = nullptr;
    QAction* m_InverseSection = nullptr;
    QAction* m_ResetSection = nullptr;
    QAction* m_GridPlanes = nullptr;
    QAction* m_ShowBrackets = nullptr;
    // Measurement programs.
    QAction* m_AddMacro = nullptr;
    QAction* m_ImportMacro = nullptr;
    QAction* m_AddMacroItem = nullptr;
    QAction* m_RemoveMacro = nullptr;
    QAction* m_ExportMacro = nullptr;
    QAction* m_ChangeMacroName = nullptr;
    QAction* m_RemoveMacroItem = nullptr;
    QAction* m_UpdateMacroItemPosition = nullptr;
    QAction* m_ChangeMacroItem = nullptr;
    QAction* m_ClearMacroItemPoints = nullptr;
    QAction* m_DoMacroItem = nullptr;

    QToolBar* m_PlanesToolBar = nullptr;
    bool m_Updating = false;
    bool m_KeepVisibility = false;
};

} // namespace Tovo::Components
