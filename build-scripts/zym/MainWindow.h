#pragma once
// The program's one top-level window: the view layouts in a stack, the dock tabs, menus, tool
// bars and actions, the 3D mouse, skins and languages. It is the receiver of every action.
#include "MovementActionTable.h"

#include <QMainWindow>
#include <QSettings>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QActionGroup;
class QDockWidget;
class QMenu;
class QStackedLayout;
class QTabBar;
class QToolBar;
class QToolButton;

namespace Tovo::ApplicationSettings {
class MainActionsGenerator;
class WindowGenerator;
} // namespace Tovo::ApplicationSettings

namespace Tovo::Components {
class AirwaysTabWidget;
class BaseViewWidget;
class CephalometryTabWidget;
class DICOMViewWidget;
class DrillGuideTabWidget;
class FilterTabWidget;
class FourViewWidget;
class ImplantsTabWidget;
class MeasurementsTabWidget;
class Objects3DTabWidget;
class OneViewWidget;
class OrientationTabWidget;
class PictureTabWidget;
class SpaceMouse;
class SurgeryTabWidget;
class TabVisibility;
class TextTabWidget;
class VirtualArticulatorTabWidget;
class WaferTabWidget;
class WaxUpTabWidget;
} // namespace Tovo::Components

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    /// The action made under the generator key; null when this edition has none.
    QAction* GetAction(const QByteArray& key) const;
    /// The keyboard move and rotate actions.
    const MovementActionTable& MovementActions() const { return movementActions; }
    /// The dock tabs in tabbing order (null entries for tabs this edition does not build).
    const std::vector<QDockWidget*>& DockTabs() const { return dockTabs; }

    /// Shows the window as it was left, or maximised when nothing was saved.
    void Show();

    /// True when the program runs from a study container it wrote (CD or ISO).
    static bool IsStartedFromContainer();
    /// Where the window geometry and dock state are kept: the per-user store when the data
    /// folder is the user's own, else the machine-wide one.
    static QSettings::Scope PlatformSettingsScope();

    /// Replaces the 3D mouse; its motion then reaches the current layout.
    void SetupSpaceMouse(std::unique_ptr<Tovo::Components::SpaceMouse> device);
    /// Shows the layout (null: none) and tells every stacked layout whether it is the shown one.
    void SetCurrentView(Tovo::Components::BaseViewWidget* view);
    Tovo::Components::BaseViewWidget* CurrentView() const { return currentView; }
    /// True when one of the tabs the Show/Hide command looks at is visible.
    bool IsAnyDockTabVisible() const;

    /// Sets every action's shortcut from the settings store's shortcut table.
    void ApplyShortcuts();
    /// Gives the layout actions their skin icons and takes the group boxes' hover style from
    /// the skin's style sheet.
    void ApplySkin();
    /// The collapsible group boxes' hover style of the current skin (empty when it has none).
    const QString& GroupBoxHoverStyle() const { return groupBoxHoverStyle; }
    /// Installs the translators of the stored language and sets every text of the window again.
    void ApplyLanguage();
    /// The icon of the file name in the current skin's icon folder; nothing for a null action.
    static void SetActionIcon(QAction* action, const QString& fileName);

    void RetranslateActions();
    void RetranslateMenus();
    void RetranslateTabTitles();
    void RetranslateToolBars();
    void RetranslateViewLayouts();
    /// Builds the title without a study and shows it.
    void BuildTitle();

public slots:
    // ---- Skins and language ----
    bool SkinDarkActionTriggered();
    bool SkinLightActionTriggered();
    bool SkinBeigeActionTriggered();
    bool SkinGreyActionTriggered();
    bool SkinMoonActionTriggered();
    void LanguageChangingActionTriggered();

    // ---- Keyboard movement of the selected object or implant ----
    void MoveObjectRightTriggered();
    void MoveObjectLeftTriggered();
    void MoveObjectUpTriggered();
    void MoveObjectDownTriggered();
    void MoveImplantRightTriggered();
    void MoveImplantLeftTriggered();
    void MoveImplantUpTriggered();
    void MoveImplantDownTriggered();
    void RotateObjectRightTriggered();
    void RotateObjectLeftTriggered();
    void RotateObjectSlightlyRightTriggered();
    void RotateObjectSlightlyLeftTriggered();
    void RotateImplantRightTriggered();
    void RotateImplantLeftTriggered();
    void RotateImplantSlightlyRightTriggered();
    void RotateImplantSlightlyLeftTriggered();

    // ---- Dock tabs ----
    void MoveDockTabUp(QDockWidget* tab);
    void MoveDockTabDown(QDockWidget* tab);

    // ---- 3D mouse ----
    /// One motion report of the 3D mouse (raw device values).
    void SpaceMouseMotionSlot(int tx, int ty, int tz, int rx, int ry, int rz);

    // ---- Studies: opening, importing, saving, containers, exports ----
    void ImportDICOMFilesActionTriggered();
    void ImportXRayFileActionTriggered();
    void SaveStudyActionTriggered();
    void SaveStudyAsActionTriggered();
    void ImportMaxilla3DModelFileActionTriggered();
    void ImportMandible3DModelFileActionTriggered();
    void Import3DModelFileActionTriggered();
    void CreateCompressedCDContainerActionTriggered();
    void CreateUncompressedCDContainerActionTriggered();
    void ExportActionTriggered();
    void UploadTOVOActionTriggered();
    void OpenStudyActionTriggered();
    void OpenStudyForComparisonActionTriggered();
    void LoadTOVOFileActionTriggered();
    void LoadArticulatorFileActionTriggered();
    void ReplaceTOVOFileActionTriggered();
    void OpenNextModelActionTriggered();
    void LoadTOVOFileForComparisonActionTriggered();
    void CloseStudyActionTriggered();
    void TeethSegmentationBatchActionTriggered();
    void LastOpenedModel0ActionTriggered();
    void LastOpenedModel1ActionTriggered();
    void LastOpenedModel2ActionTriggered();
    void LastOpenedModel3ActionTriggered();

    // ---- Views, camera, display and tools ----
    void ShowVolumeActionTriggered();
    void ShowOutlineActionTriggered();
    void ShowPlanesActionTriggered();
    void ShowMIPVolumeQualityActionTriggered();
    void ShowGoodVolumeQualityActionTriggered();
    void Show3DObjectsActionTriggered();
    void ShowOclussionActionTriggered();
    void UpdateOclussionActionTriggered();
    void ShowOclussionOnlyContactActionTriggered();
    void ShowCollisionActionTriggered();
    void DicomViewActionTriggered();
    void SuperimpositionViewActionTriggered();
    void OneViewActionTriggered();
    void FourViewActionTriggered();
    void DoubleViewActionTriggered();
    void OcclusionViewActionTriggered();
    void RotateViewActionTriggered();
    void TranslateViewActionTriggered();
    void ScaleViewActionTriggered();
    void ScaleSingleViewActionTriggered();
    void ScaleAllViewsActionTriggered();
    void TranslateSingleViewActionTriggered();
    void TranslateAllViewsActionTriggered();
    void RotateObjectActionTriggered();
    void TranslateObjectActionTriggered();
    void ScaleObjectActionTriggered();
    void TranslatePivotActionTriggered();
    void PickPointActionTriggered();
    void FrontViewActionTriggered();
    void BackViewActionTriggered();
    void LeftViewActionTriggered();
    void RightViewActionTriggered();
    void TopViewActionTriggered();
    void BottomViewActionTriggered();
    void ResetViewActionTriggered();
    void ShowGridActionTriggered();
    void HideBasesActionTriggered();
    void PerspectiveOrIsometricViewActionTriggered();
    void StereoViewActionTriggered();
    void UpperJawActionTriggered();
    void LowerJawActionTriggered();
    void HorizontalPlaneButtonClickedSlot();
    void SagittalPlaneButtonClickedSlot();
    void FrontalPlaneButtonClickedSlot();
    void MovePlaneAnteriorlyActionTriggered();
    void MovePlaneAnteriorlySmallActionTriggered();
    void MovePlanePosteriorlyActionTriggered();
    void MovePlanePosteriorlySmallActionTriggered();
    void SectionByPlaneClickedSlot();
    void InverseSectionClickedSlot();
    void ResetSectionClickedSlot();
    void PointToPointMeasurementButtonClickedSlot();
    void PointToPlaneMeasurementButtonClickedSlot();
    void AngleMeasurementButtonButtonClickedSlot();
    void SegmentMeasurementButtonButtonClickedSlot();
    void ReferencePointMeasurementButtonButtonClickedSlot();
    void PlaneToPlaneMeasurementButtonClickedSlot();
    void OverjetMeasurementButtonClickedSlot();
    void OverbiteMeasurementButtonClickedSlot();
    void ProjectOnPlaneActionTriggered();
    void FocusChangedSlot(QWidget* old, QWidget* now);
    void ImageRangeChangedSlot(unsigned short start, unsigned short end);
    void VolumeRangeChangedSlot(unsigned short start, unsigned short end);
    void SetNaturalHeadPositioningFromCurrentView();

    // ---- Printing and reports ----
    void PanoramicViewActionTriggered();
    void PrintMeasurementsActionTriggered();
    void PrintViewActionTriggered();
    void PrintViewWhiteActionTriggered();
    void Print1To1FrontActionTriggered();
    void Print1To1LeftActionTriggered();
    void Print1To1RightActionTriggered();
    void Print1To1TopActionTriggered();
    void Print1To1BottomActionTriggered();
    void PrintOcclusionActionTriggered();
    void PrintReportActionTriggered();
    void PrintSurgicalGuideActionTriggered();
    void PrintDrillGuideActionTriggered();
    void PrintDicomReportActionTriggered();
    void GeneratePDFwithSixViews();

    // ---- Window commands ----
    void UndoActionTriggered();
    void RedoActionTriggered();
    void ClearHistoryActionTriggered();
    void SwapRightLeftDICOMPixelsActionTriggered();
    void SwapTopWithBottomLayersActionTriggered();
    void SwapFrontWithBackLayersActionTriggered();
    void ExitActionTriggered();
    void SuperImposeModelsActionTriggered();
    void CancelSuperImposeModelsActionTriggered();
    void TakePictureActionTriggered();

    // ---- Dialogs and dock-tab commands ----
    void HideShowActionTriggered();
    void HelpActionTriggered();
    void SendFeedbackActionTriggered();
    void MenageModelsActionTriggered();
    void ImportCephalometryActionTiggered();
    void ExportCephalometryActionTiggered();
    void DeleteCephalometryActionTiggered();
    void ApplicationSettingsActionTriggered();
    void ShortcutsSettingsActionTriggered();
    void ModelPropertiesActionTriggered();
    void LockStudyActionTriggered();
    void AboutActionTriggered();
    void VersionHistoryActionTriggered();
    void ShowAllTabsActionTriggered();
    void ResetSoftwareGUIActionTriggered();
    void AccountActionTriggered();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    /// No drawn base line and no shortened titles on a dock tab bar.
    static void KeepTabTitlesWhole(QTabBar* bar);
    void WireActions();
    void CreateDockTabs(Tovo::ApplicationSettings::WindowGenerator& windows);
    void CreateMenus();
    void CreateToolBars();
    /// Restores the saved geometry and dock state unless "ResetSoftwareGUI" asks for a fresh look.
    void RestoreWindowState();
    /// Starts the uploader program beside the executable; a missing one is not started.
    void LaunchUploader();
    /// Stores the skin number, applies its style sheet and, when asked, its icons.
    void ChangeSkin(int layout, bool applyIcons);
    /// Moves the tab by step places inside its tabified group.
    void MoveDockTab(QDockWidget* tab, int step);
    /// Hands the movement number to the current layout.
    void KeyboardMove(int movement);
    /// Builds the view layouts into the stack, the one-view layout shown.
    void CreateViewLayouts();
    /// The dock tabs the Show/Hide command hides and restores, in its order.
    std::vector<Tovo::Components::TabVisibility*> ShowHideTabs() const;

    std::shared_ptr<Tovo::ApplicationSettings::MainActionsGenerator> actions;
    std::unique_ptr<Tovo::Components::SpaceMouse> spaceMouse;
    QString titleBase;
    QString groupBoxHoverStyle;
    bool geometryRestored = false;

    QStackedLayout* viewStack = nullptr;
    Tovo::Components::DICOMViewWidget* dicomViewWidget = nullptr;
    Tovo::Components::OneViewWidget* oneViewWidget = nullptr;
    Tovo::Components::FourViewWidget* fourViewWidget = nullptr;
    Tovo::Components::BaseViewWidget* currentView = nullptr;

    QMenu* fileMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* movementMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* currentViewMenu = nullptr;
    QMenu* windowMenu = nullptr;
    QMenu* toolbarsMenu = nullptr;
    QMenu* toolsMenu = nullptr;
    QMenu* skinMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QMenu* accountMenu = nullptr;

    QActionGroup* layoutActionGroup = nullptr;
    QMenu* scaleMenu = nullptr;     ///< parentless; owned
    QMenu* translateMenu = nullptr; ///< parentless; owned
    QToolButton* translateToolButton = nullptr;
    QToolButton* scaleToolButton = nullptr;
    QAction* teethSegmentationBatchAction = nullptr;
    std::array<QAction*, 4> lastOpenedModelActions{};
    MovementActionTable movementActions;

    QToolBar* standardToolBar = nullptr;
    QToolBar* editToolBar = nullptr;
    QToolBar* viewToolBar = nullptr;
    QToolBar* operationsToolBar = nullptr;
    QToolBar* viewOperationsToolBar = nullptr;

    Tovo::Components::FilterTabWidget* filtersTab = nullptr;
    Tovo::Components::Objects3DTabWidget* objects3DTab = nullptr;
    Tovo::Components::VirtualArticulatorTabWidget* articulatorTab = nullptr;
    Tovo::Components::OrientationTabWidget* orientationTab = nullptr;
    Tovo::Components::WaferTabWidget* waferTab = nullptr;
    Tovo::Components::DrillGuideTabWidget* drillGuideTab = nullptr;
    Tovo::Components::SurgeryTabWidget* surgeryTab = nullptr;
    QDockWidget* reservedTab = nullptr;
    Tovo::Components::MeasurementsTabWidget* measurementsTab = nullptr;
    Tovo::Components::PictureTabWidget* picturesTab = nullptr;
    Tovo::Components::CephalometryTabWidget* cephalometryTab = nullptr;
    Tovo::Components::ImplantsTabWidget* implantsTab = nullptr;
    Tovo::Components::WaxUpTabWidget* waxUpTab = nullptr;
    Tovo::Components::TextTabWidget* textTab = nullptr;
    Tovo::Components::AirwaysTabWidget* airwaysTab = nullptr;
    std::vector<QDockWidget*> dockTabs;
    std::array<QString, 21> tabTitles;
};
