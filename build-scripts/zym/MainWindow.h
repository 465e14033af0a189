#pragma once
// The program's one top-level window: the view layouts in a stack, the dock tabs, menus, tool
// bars and actions, the 3D mouse, skins and languages. It is the receiver of every action.
#include "MovementActionTable.h"
#include "tovo/components/pictures/ViewScreenShotSource.h"
#include "tovo/studies/StudyObserver.h"
#include "tovo/utils/Progress.h"

#include <QFutureWatcher>
#include <QMainWindow>
#include <QMessageBox>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QActionGroup;
class QImage;
class QPainter;
class QRect;
class QDockWidget;
class QFileDialog;
class QMenu;
class QPrinter;
class QScrollArea;
class QStackedLayout;
class QTabBar;
class QThread;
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
class DICOMWidget;
class DoubleViewWidget;
class DrillGuideTabWidget;
class FilterTabWidget;
class FourViewWidget;
class GLDriverPreload;
class GLFramebufferObject;
class GLWidget;
class ImplantPropertiesToolbar;
class ImplantsCreatorDialog;
class ImplantsTabWidget;
class MeasurementsTabWidget;
class OcclusionViewWidget;
class Objects3DTabWidget;
class OneViewWidget;
class OrientationTabWidget;
class PanoramicViewWidget;
struct PrintData;
class PictureTabWidget;
class ProgressDialog;
class STLImportDialog;
class SpaceMouse;
class SuperimpositionViewWidget;
class SurgeryTabWidget;
class TabVisibility;
class TextTabWidget;
class ViewPictureWidget;
class VirtualArticulatorTabWidget;
class WaferTabWidget;
class WaxUpTabWidget;
} // namespace Tovo::Components

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Implants {
class ImplantSettings;
}
namespace Tovo::Measurements {
class ReferencePointMeasurement;
}
namespace Tovo::Studies {
class Study;
}

class MainWindowThreadCreateCDContainer;
class MainWindowThreadLoadStudy;
class MainWindowThreadProgressJob;
class MainWindowThreadSaveStudy;

class MainWindow : public QMainWindow,
                   public Tovo::Utils::Progress,
                   public Tovo::Studies::StudyObserver,
                   public Tovo::Components::ViewScreenShotSource
{
    Q_OBJECT
signals:
    /// Progress value for the dialog; emitted by the worker thread of a run.
    void SetProgressDialogValue(int value);
    /// Progress range for the dialog; emitted by the worker thread of a run.
    void SetProgressDialogRange(int minimum, int maximum);

public:
    /// When the 3D views are made: in the constructor, which then waits for the GL driver, or
    /// once the window has painted itself for the first time, so that the program's window is
    /// built, shown and painted while the driver loads.
    enum class ViewsMade { InConstructor, AfterFirstPaint };
    explicit MainWindow(ViewsMade views = ViewsMade::InConstructor);
    ~MainWindow() override;

    // ---- Worker threads and progress (MainWindow_Workers.cpp) ----

    /// The one progress dialog, created (and connected to the progress signals) on first use.
    Tovo::Components::ProgressDialog* ConnectProgress();
    /// Runs the remembered job on a worker thread behind the progress dialog with the text as
    /// label; false when no worker could be made or no job is remembered.
    bool Execute(const std::wstring& text) override;
    /// Stores the range and shows it, then its minimum, in the progress dialog.
    void SetRange(int start, int end) override;
    /// Stores the value (refused above the maximum) and shows it in the progress dialog.
    void SetValue(int value) override;
    /// Body of the job worker: the window's remembered job, with the shared GL context current.
    static void ThreadJobRun(MainWindow* window);
    /// Stops every GL view from repainting and releases the shared GL context for the worker.
    void MoveGLContextToThread(QThread* worker);
    /// Takes the shared GL context back on the GUI thread and lets the GL views repaint.
    void MoveGLContextBack();
    /// The frame of every worker's run: progress signals connected to the dialog (blocking),
    /// the shared GL context current on the worker when takesContext, the work, the context
    /// released and the connections removed. Nothing for a null window.
    static void RunOnWorker(MainWindow* window, bool takesContext, const std::function<void()>& work);
    /// The progress dialog when it exists (null before the first ConnectProgress).
    Tovo::Components::ProgressDialog* GetProgressDialog() const { return progressDialog; }

    // ---- Studies (MainWindow_StudyFiles.cpp, MainWindow_StudyRefresh.cpp) ----

    /// The study shown; null without one.
    Tovo::Studies::Study* GetStudy() const { return currentStudy.get(); }
    /// The manuals' language codes with their language numbers: "manual" for 0 (no language
    /// chosen), then "en", "pol", "ita", "ara", "rus", "ukr", "svk", "cz", "dk", "vn", "fr", "es",
    /// "tr" and "de" for 1 to 14.
    static std::vector<std::pair<std::wstring, int>> helpLanguageCodes();
    /// True when the caller may give up the current study (asks to save a modified one).
    bool AskSaveModifiedStudy();
    /// Loads the study file at path in place of the current study; the folder is stored.
    void LoadStudyFile(const std::wstring& path);
    /// Opens the path given at start-up: a study file, or a DICOM file with its folder.
    void OpenStudyAtStartup(const std::wstring& path);
    /// Loads a recently opened study file in place of the current study.
    void OpenLastOpenedModel(const std::wstring& path);
    /// Imports the DICOM file, or every file of its folder when the user says so, as a new study.
    void ImportDicomFile(const std::wstring& path);
    /// Loads the model file into a study of its own and tells whether its teeth can still be
    /// segmented (warning with the file name when not); the current study stays as it was.
    bool OpenModelFileForSegmentation(const std::wstring& path);
    /// The X-ray picture viewer waiting for its calibration; null before the first X-ray import.
    Tovo::Components::ViewPictureWidget* XRayCalibrationViewer() const { return xrayCalibrationWidget; }
    /// Installs the study (may be null) as the current one; with deleteOld the previous study
    /// is destroyed after the undo history was cleared.
    void RefreshAfterStudyChange(Tovo::Studies::Study* study, bool deleteOld);

    // ---- Study notifications (MainWindow_StudyRefresh.cpp) ----
    void StudyChanged() override;
    void VolumeImagesChanged() override;
    void SliceImagesChanged() override;
    void View3DChanged() override;
    void SceneChanged() override;
    void ViewsChanged() override;
    void ViewHook() override;
    void ViewHookValue(int value) override;
    /// An information of the study or a scene, in a box with one OK button.
    void ShowInformation(const QString& title, const QString& text) override;
    /// The Cephalometry tab shows the help picture of the landmark to place (pointIndex 1) or
    /// hides it (0).
    void ShowCephalometryHelp(int pointIndex) override;

    // ---- Requests of the scene to the views (MainWindow_StudyRequests.cpp) ----

    /// The current layout's focused 3D view takes the camera; zoom <= 0 fits the scene. In
    /// perspective the zoom is taken 1.5 times, as the perspective view shows the scene smaller.
    void SetViewCameraFit(Tovo::Math::Point centre, Tovo::Math::Point rotation, float zoom,
                          Tovo::History::HistorySet* set) override;
    /// The focused 3D view takes the camera as it stands (rotation about z, y and x).
    void SetViewCamera(Tovo::Math::Point centre, Tovo::Math::Point rotation, float zoom,
                       Tovo::History::HistorySet* set) override;
    /// As SetViewCameraFit for the view with the index of the current layout.
    void SetViewCameraOfView(Tovo::Math::Point centre, Tovo::Math::Point rotation, float zoom, int viewIndex,
                             Tovo::History::HistorySet* set) override;
    void SetViewJawsOfView(bool maxilla, bool mandible, int viewIndex, Tovo::History::HistorySet* set) override;
    void SetViewJaws(bool maxilla, bool mandible, Tovo::History::HistorySet* set) override;
    /// The focused 3D view's camera; the outputs stay as they are without one.
    void GetViewCamera(Tovo::Math::Point* centre, Tovo::Math::Point* rotation, float* zoom) override;
    /// Texts the scene draws while a 3D view draws its frame go into that view.
    void DrawTextNormalized(float x, float y, const QString& text, int color) override;
    void DrawText(int x, int y, const QString& text, int color) override;
    /// Width of the text in the 3D views' label font; 0 without a 3D view.
    int GetTextWidth(const QString& text) override;
    /// The slice layouts (DICOM, then panoramic) centre their views on the implant the scene
    /// made current.
    void UpdateCurrentImplant(int index) override;

    /// The Pictures tab lists the pictures again.
    void PicturesChanged() override;

    // ---- Pictures of the current view (MainWindow_Pictures.cpp) ----
    int GetScreenShotWidth() const override;
    int GetScreenShotHeight() const override;
    bool SaveScreenShot(int width, int height, int quality, const QString& path) override;

    /// The action made under the generator key; null when this edition has none.
    QAction* GetAction(const QByteArray& key) const;
    /// The generator keys of the commands whose work the window does not do yet: they stay
    /// disabled through every refresh of the action states.
    static const std::vector<QByteArray>& UnbuiltCommands();
    /// The keyboard move and rotate actions.
    const MovementActionTable& MovementActions() const { return movementActions; }
    /// The dock tabs in tabbing order (null entries for tabs this edition does not build).
    const std::vector<QDockWidget*>& DockTabs() const { return dockTabs; }
    /// The dock tab with its widgets, which a tab makes on its first show or here; null for a
    /// tab this edition does not build. Every command that reaches into a tab takes it here.
    template <class Tab> static Tab* OpenedTab(Tab* tab)
    {
        if (tab)
            tab->EnsureContents();
        return tab;
    }
    /// The dock tab when its widgets are made, else null: the refreshes pass over the other
    /// tabs, which are brought up to date as they make their widgets.
    template <class Tab> static Tab* MadeTab(Tab* tab) { return tab && tab->HasContents() ? tab : nullptr; }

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
    /// The DICOM layout's request for the panoramic layout, its axial view taking the axes of the
    /// slice view that asked.
    void CreatePanoramicViewSlot(Tovo::Components::DICOMWidget* view);
    Tovo::Components::BaseViewWidget* CurrentView() const { return currentView; }
    /// Puts the layout into the current-layout record without showing it; the layout the record
    /// held until now (the undo of a recorded current layout).
    Tovo::Components::BaseViewWidget* ExchangeCurrentView(Tovo::Components::BaseViewWidget* layout)
    {
        std::swap(currentView, layout);
        return layout;
    }
    /// The view layout of this type, made hidden on its first use: only the one-view layout is
    /// made with the window.
    template <class Layout> Layout* GetLayout();
    /// Makes every view layout that is not made yet.
    void MakeAllLayouts();
    /// True when one of the tabs the Show/Hide command looks at is visible.
    bool IsAnyDockTabVisible() const;

    /// Sets every action's shortcut from the settings store's shortcut table, then puts the
    /// actions that stand in no menu or tool bar on the window so that their shortcuts fire.
    void ApplyShortcuts();
    /// The text of the action bound to the shortcut id; empty when no action has it.
    QString ShortcutActionName(int id) const;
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
    /// "Skin 4 (Default)" (an action this edition does not make): the style sheet
    /// "default.qss" of the working folder, the stored skin kept.
    bool Skin4ActionTriggered();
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
    /// A tab made its widgets: they take the study as the other tabs show it.
    void DockTabContentsCreated();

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
    /// The container's file dialog: the ISO image's file (iso), or the CD container's folder.
    void CreateCDContainerActionTriggered(bool iso);
    /// The ISO image's file or the CD folder chosen: the container is built (and packed).
    void CreateCDContainerActionTriggeredStep2();
    void ExportActionTriggered();
    void UploadTOVOActionTriggered();
    void OpenStudyActionTriggered();
    void OpenStudyForComparisonActionTriggered();
    void LoadTOVOFileActionTriggered();
    void LoadArticulatorFileActionTriggered();
    void ReplaceTOVOFileActionTriggered();
    /// The replacing model file chosen: its jaw meshes take the place of the active scene's.
    void ReplaceTOVOFileActionTriggeredStep2();
    void OpenNextModelActionTriggered();
    void LoadTOVOFileForComparisonActionTriggered();
    void CloseStudyActionTriggered();
    void OpenFileActionTriggered();
    void ImportDICOMFilesActionTriggeredStep2();
    void ImportXRayFileActionTriggeredStep2();
    void ImportXRayFileCalibrationDoneSlot();
    void Import3DModelFileActionTriggeredStep2();
    void Import3DModelFileActionTriggeredStep3();
    void ImportMandible3DModelFileActionTriggeredStep2();
    void ImportMandible3DModelFileActionTriggeredStep3();
    void ImportMaxilla3DModelFileActionTriggeredStep2();
    void ImportMaxilla3DModelFileActionTriggeredStep3();
    void SaveStudyAsActionTriggeredStep2();
    void TeethSegmentationBatchActionTriggered();
    void LastOpenedModel0ActionTriggered();
    void LastOpenedModel1ActionTriggered();
    void LastOpenedModel2ActionTriggered();
    void LastOpenedModel3ActionTriggered();

    // ---- Named objects, the reference brick and a new model (MainWindow_ModelImport.cpp) ----
    /// Step 1 of the import into the object of that name ("Lego", "Model", "Set-up"): the name
    /// is kept and the file dialog opens.
    void Import3DModelFileToNamedActionTriggered(const std::wstring& name);
    /// The file chosen: the first object of the kept name goes, the file's meshes come in under
    /// that name with its colour, as one undo step.
    void Import3DModelFileToNamedActionTriggeredStep2();
    /// Makes the reference brick current, or places a new one at the centre of the volume (turned
    /// over for an upper-jaw order) as one undo step.
    void LoadBrick3DModel();
    /// A new study holding one empty model, in place of the current one.
    void NewModelFileActionTrigered();

    // ---- Display switches of the active scene (MainWindow_SceneSwitches.cpp) ----
    /// The implants' safety zones shown or hidden, one undo step.
    void ToggleImplantSafetyZonesVisibilityActionTriggered();
    /// The drawn objects (nerves) shown when one is hidden, else hidden, one undo step.
    void ToggleNervesVisibilityTriggered();
    /// The implants, their axes, the abutment axes, the abutments and the guiding parts shown or
    /// hidden, each one undo step (the abutments and guiding parts are built when missing).
    void ImplantsActionTriggered();
    void ImplantsAxisActionTriggered();
    void AbutmentAxisActionTriggered();
    void AbutmentActionTriggered();
    void GuidingActionTriggered();
    /// Every object of exactly that name ("brick", "Lego", "Model", "Set-up") shown when hidden
    /// and hidden when shown.
    void ToggleNamedObjectsVisibility(const std::wstring& name);
    /// The set-up teeth ("Tooth:" objects) all given the opposite of the first one's visibility,
    /// one undo step.
    void VirtualSetupActionTriggered();
    /// The first object of that name ("Left nerve", "Right nerve") replaced by a new empty one of
    /// the same name, one undo step.
    void RestartNamedObject(const std::wstring& name);
    /// The wax-up tooth of the FDI number at the implant mark of that tooth, visible unless the
    /// set-up teeth are hidden.
    void AddWaxUpToothFromButton(const QString& number);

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
    /// The scene takes the focused 3D view's rotation, turned by angle degrees about its
    /// vertical, as its natural head position (one undo step).
    void SetNaturalHeadPositioningFromCurrentView(float angle);
    /// A double click on a 3D view of another layout: the one-view layout with that view's camera.
    void ViewDoubleClickSlot(Tovo::Components::GLWidget* view);
    /// A layout asks for the action states again.
    void UpdateComponentsSlot();
    void PanoramicViewActionTriggered();

    // ---- Printing and reports ----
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
    /// Page painters of the print previews; each leaves the page empty without a printer or
    /// without what it prints.
    void paintRequestedPrintView(QPrinter* printer);
    void paintRequestedPrintViewWhite(QPrinter* printer);
    void paintRequestedPrint1To1Front(QPrinter* printer);
    void paintRequestedPrint1To1Left(QPrinter* printer);
    void paintRequestedPrint1To1Right(QPrinter* printer);
    void paintRequestedPrint1To1Top(QPrinter* printer);
    void paintRequestedPrint1To1Bottom(QPrinter* printer);
    void paintRequestedPrintOcclusion(QPrinter* printer);
    void paintRequestedPrintMeasurements(QPrinter* printer);
    /// The surgical wafer protocol of the last accepted wafer dialog: a title page, the virtual
    /// surgery plan (three views and the reference-point table) and a page of three views for
    /// each jaw position (initial, intermediate for a two-jaw plan, final). The visibility changes
    /// made for its pictures are taken back.
    void paintRequestedPrintSurgicalGuide(QPrinter* printer);

public:
    // ---- Reports below their dialogs (MainWindow_Printing.cpp, MainWindow_DicomReport.cpp) ----
    /// Writes the six-view PDF of the active scene to path with the patient's and the case's
    /// fields in the order of the case dialog; false with the reason in error when it cannot.
    bool WriteSixViewPdf(const QString& path, const QStringList& patient, const QStringList& caseData, QString& error);
    /// Writes the DICOM report pages of the cross-sections chosen in choices into the report
    /// folder from the panoramic layout, shown for the while; false when they cannot be written.
    bool WriteDicomReport(const Tovo::Components::PrintData& choices);

    // ---- Report drawing (MainWindow_WaferReport.cpp, MainWindow_ReportDrawing.cpp) ----
    /// The header of a wafer protocol page from nTopPosition down: the client's name, the date
    /// and the client's reference centred right of the logo, the title under them, the logo and
    /// the icon one under the other; nTopPosition moves below the two pictures.
    void SurgicalGuideReportHeader(QPainter& painter, int dwPaperLeft, int& nTopPosition, int dwPaperHeight,
                                   int dwPaperWidth, QString sTitle, QImage imgZYMLogo, QImage imgZYMIcon);
    /// The disclaimer and the page number at the foot of a wafer protocol page; counts the page.
    void SurgicalGuideReportFooter(QPainter& painter, int dwPaperLeft, int dwPaperHeight, int dwPaperWidth,
                                   int& nCurrentPage, int nPages);

    /// A ruled table of texts in the lower part of the box (the top 3/(rows + 3) stay empty), the
    /// first row bold, every cell's text centred; the grid has the columns of the first row.
    static void DrawTable(QPainter& painter, int left, int top, int width, int height,
                          const std::vector<std::vector<std::wstring>>& rows);
    /// The picture scaled by factor times the scale that fits it into the box, centred on the box.
    static QRect GetFittedRect(int left, int top, int width, int height, int pictureWidth, int pictureHeight,
                               float factor);
    /// The first reference point of the active scene with exactly that name; null when none.
    Tovo::Measurements::ReferencePointMeasurement* GetReferencePoint(const std::wstring& name) const;
    /// Shows the active scene's groups and ungrouped objects of the chosen jaws (by the jaw flag)
    /// and positions, hides the others; recorded into set.
    void SetPositionVisibilityForAll(Tovo::History::HistorySet* set, bool showUnflaggedJaw, bool showFlaggedJaw,
                                     bool showInitial, bool showFinal);
    /// The same with a choice of positions per jaw: the items without the jaw flag by the first
    /// pair, those with it by the second.
    void SetPositionVisibilityByJaw(Tovo::History::HistorySet* set, bool showUnflaggedJaw, bool showFlaggedJaw,
                                    bool unflaggedInitial, bool unflaggedFinal, bool flaggedInitial,
                                    bool flaggedFinal);

public slots:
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
    /// Writes the active scene's measurements and model analyses as XML where the user chooses.
    void GenerateXML();
    /// Dissolves every group, or, without one, groups the visible objects other than drawn
    /// objects and the reference brick into one red group; one undo step.
    void GroupAllObjects();
    /// Locks the 3D-scan objects (or their groups) against movement, or unlocks them when the
    /// first one is locked; one undo step.
    void LockMovement();
    /// Places the scanned brick on the reference brick and the scanned model and set-up with it;
    /// one undo step. Refused while the scene holds groups.
    void FusionAndSeparationTriggered();
    /// Ends drawing a nerve: the pending pick is dropped, as one undo step.
    void FinishNerveCreationTriggered();
    /// Makes the next item of the scene's current edit tool the current one (the next bracket
    /// tooth, tooth measurement or segmentation tooth), as the 3D view's Tab key does.
    void BooleanActionTriggered();
    /// Makes the scene of the action's index (its data) the active one; not while the action
    /// states are being refreshed.
    void GeometryIndexChanged(QAction* action);
    /// Shows the set-up at its first step when the set-up step action is checked, else at its
    /// final position, with no undo step; not while the action states are being refreshed.
    void SetupStepActionTriggered();

    // ---- Dialogs and dock-tab commands ----
    void HideShowActionTriggered();
    /// Opens the manual of the current language, which the help opener picks by the language's
    /// code in helpLanguageCodes.
    void HelpActionTriggered();
    /// Opens the implant editor (one modeless dialog) on a new, empty implant definition; saved,
    /// the definition goes into the implants library.
    void ImplantEditorActionTriggered();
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
    /// The study's personal-information form; its edits are one undo step.
    void OpenPersonalDialog();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    /// The print preview of a document on a screen-resolution printer, its pages painted by paint.
    void RunPrintPreview(const QString& documentName, void (MainWindow::*paint)(QPrinter*));
    /// The current layout across the page width, vertically centred; white background on request.
    void PaintViewPage(QPrinter* printer, bool whiteBackground);
    /// The wafer protocol page of three views (left, front, right) of the scene as it is shown,
    /// drawn with the report's framebuffer, in boxes of side box from the height top.
    void PaintWaferViews(QPainter& painter, Tovo::Components::GLFramebufferObject& buffer, int pageWidth, int top,
                         int box);
    /// Whether the study has cross-sections along a panoramic curve for a report that pictures
    /// the panoramic layout; when not, the user is told what is missing in a box of the title.
    bool HasCrossSectionsToPrint(const QString& title);
    /// Runs work on the panoramic layout, shown for the while and settled; the layout shown
    /// before comes back afterwards, and neither switch is an undo step.
    void InPanoramicLayout(const std::function<void(Tovo::Components::PanoramicViewWidget*)>& work);
    /// The file name the drilling protocol's PDF is proposed under: the client account's
    /// identification, else the patient's name, either with no folder separator left in it.
    static QString ReportFileName(const Tovo::Studies::Study& study, const QString& patientName);
    /// Starts the worker (which the caller has just made) behind the progress dialog with the
    /// label and waits for it, the event loop running; movesContext hands it the GL context.
    /// False, after a log line and the memory error box, when the system could not start the
    /// thread (nothing ran).
    bool RunWorker(QThread* worker, const QString& label, bool movesContext);
    /// Runs the load worker on the study (the set goes to the loader); false when no worker
    /// could be made or started.
    bool RunLoadWorker(Tovo::Studies::Study* study, const QString& label, Tovo::History::HistorySet* set = nullptr);
    /// Step 1 of a mesh import: the file dialog in the field with the title, accepted() going
    /// to the slot; nothing without a study.
    void OpenMeshFileDialog(QFileDialog*& field, const QString& title, const char* acceptedSlot);
    /// Step 2 of a mesh import: the options dialog in the field when a file was chosen.
    void OpenMeshOptionsDialog(QFileDialog* files, Tovo::Components::STLImportDialog*& field, const char* acceptedSlot);
    /// Step 3 of a mesh import: the load of the prepared request on the worker; true when the
    /// meshes were imported, else false after the failure message.
    bool RunMeshImport(const QString& path, Tovo::History::HistorySet* set);
    /// For every object of the active scene with texture coordinates but no texture image:
    /// asks whether to choose the image, then its file dialog; no answer, or a picture that
    /// cannot be read (which the user is told), drops the coordinates.
    void CheckMissingTextures();
    /// Shows the critical box for a worker that could not be made.
    void ShowWorkerMemoryError();
    /// Loads a study file through the load worker; the new study when it loaded, else null
    /// after the failure message (title "Loading error", the given text and the file).
    /// forComparison: the volume is not read and old meshes are not prepared.
    std::unique_ptr<Tovo::Studies::Study> LoadStudyFromFile(const std::wstring& path, const QString& failure,
                                                            bool forComparison = false);
    /// Asks for a model file and loads it into a study of its own; null when none was chosen or
    /// it did not load (after the failure message).
    std::unique_ptr<Tovo::Studies::Study> ChooseAndLoadModelFile();
    /// Asks for a study file to compare (null when none is chosen) and loads it.
    std::unique_ptr<Tovo::Studies::Study> ChooseStudyForComparison();
    /// Loads the DICOM request prepared on the study; installs it with the scan description of
    /// the chosen file (after saying how many files were broken), or says why it did not load.
    void LoadDicomStudy(std::unique_ptr<Tovo::Studies::Study> study, const std::string& scanDescription);
    /// A new study without a scene; null after the failure message.
    std::unique_ptr<Tovo::Studies::Study> NewStudy();
    /// Runs the save worker on the study towards the path (the study extension appended unless
    /// present); true when the study was saved. takeAsStudyPath: the study is the file's from
    /// now on (else it keeps its own file, as for the copy in a container).
    bool SaveStudy(Tovo::Studies::Study& study, const QString& path, bool takeAsStudyPath = true);
    /// The current study as a container in the temporary folder with its ISO image written at
    /// the target (iso), or as a container in the target folder; says how it went.
    void BuildContainer(const QString& target, bool iso);
    /// "Do you want to save study ?" with Yes, No and Cancel; the answer.
    QMessageBox::StandardButton AskToSaveStudy();
    /// The file dialog in the field, made on first use with its accepted() going to the slot.
    QFileDialog* FileDialog(QFileDialog*& field, const char* acceptedSlot);
    /// The title with the current study's patient.
    void UpdateStudyTitle();
    /// No drawn base line and no shortened titles on a dock tab bar.
    static void KeepTabTitlesWhole(QTabBar* bar);
    void WireActions();
    /// Qt fires an action's shortcut only for an action on a shown widget: every generated
    /// action that stands in no menu or tool bar is put on the window, unless a reachable
    /// action already has its key sequence (the model-file twins of the study commands share
    /// their shortcuts), which would leave both keys ambiguous.
    void ReachUnplacedActionsByShortcut();
    /// Disables every command of UnbuiltCommands.
    void DisableUnbuiltCommands();
    void CreateDockTabs(Tovo::ApplicationSettings::WindowGenerator& windows);
    void CreateMenus();
    void CreateToolBars();
    /// Restores the saved geometry and dock state unless "ResetSoftwareGUI" asks for a fresh look.
    void RestoreWindowState();
    /// Starts the uploader program beside the executable, detached; a missing one is logged.
    void LaunchUploader();
    /// Stores the skin number, applies its style sheet and, when asked, its icons.
    void ChangeSkin(int layout, bool applyIcons);
    /// Moves the tab by step places inside its tabified group.
    void MoveDockTab(QDockWidget* tab, int step);
    /// Hands the movement number to the current layout.
    void KeyboardMove(int movement);
    /// Makes the 3D views once the GL driver is loaded (waiting for it), and brings the actions
    /// in step with them; nothing once they exist.
    void MakeViews();
    /// Builds the one-view layout into the stack and shows it; the others wait for their first use.
    void CreateViewLayouts();
    /// Wires a new hidden layout into the stack and gives it the study.
    void InstallLayout(Tovo::Components::BaseViewWidget* layout);
    /// The dock tabs the Show/Hide command hides and restores, in its order.
    std::vector<Tovo::Components::TabVisibility*> ShowHideTabs() const;
    /// The active scene of the current study; null without one.
    Tovo::Geometry::Geometry* ActiveScene() const;
    /// Shows the layout as an undo step of its own, then StudyChanged; nothing for a missing
    /// layout or the one shown.
    void SwitchLayout(Tovo::Components::BaseViewWidget* target);
    /// The left (2) or right (3) view of the focused 3D view, recorded; the picture's side view
    /// while the Cephalometry tab shows.
    void SetSideView(int view);
    /// The focused view's mode toggled on the current layout, then StudyChanged.
    void ToggleViewMode(int mode);
    /// The focused view's object mode toggled on the current layout, the active scene told that
    /// an object tool is in use, then StudyChanged.
    void ToggleObjectMode(int subMode);
    /// Raises the Measurements tab and toggles a pick mode of the active scene.
    void ToggleMeasurementPicking(void (Tovo::Geometry::Geometry::*toggle)());
    /// Moves the scene's current custom plane along its normal as one undo step.
    void MoveCurrentPlane(float distance);
    /// Whether the Cephalometry tab is there and shown.
    bool IsCephalometryTabShown() const;
    /// Enters (on) or leaves the cephalometry mode: entering shows the one-view layout facing the
    /// picture without the scene behind it and disables the layout, jaw, occlusion, fixed-view
    /// and rotate commands; leaving turns the view to the front with rotate on. Ignored for a
    /// comparison study and while the action states are being set.
    void UpdateCephalometryActions(bool on);
    /// Leaves the cephalometry mode without turning the view, for a study being installed.
    void EndCephalometryModeForNewStudy();
    /// The texture quality question, asked once per run while a study is open, before the
    /// volume is first shown.
    void AskTextureQualityOnce();
    /// One of the volume's three mirrors (history kinds 1 to 3) as an undo step of its own.
    void MirrorVolume(int kind);

    std::unique_ptr<Tovo::Studies::Study> currentStudy;
    /// "Patient name" and "Patient info" of the last accepted wafer dialog, and its plan type
    /// (maxilla, mandible, both jaws), which the wafer protocol prints.
    QString reportPatientName;
    QString waferPatientInfo;
    std::array<bool, 3> waferPlanTypeFlags = {false, false, true};
    /// The study a shown superimposition was built from, back on "Cancel superimposition";
    /// dropped with the shown study when another one replaces it.
    std::unique_ptr<Tovo::Studies::Study> superimposedOriginal;
    QFileDialog* openStudyDialog = nullptr;
    QFileDialog* saveStudyAsDialog = nullptr;
    QFileDialog* importDICOMDialog = nullptr;
    QFileDialog* importXRayDialog = nullptr;
    QFileDialog* cdContainerDialog = nullptr;
    QFileDialog* replaceModelFileDialog = nullptr;
    QFileDialog* importToNamedDialog = nullptr;
    /// The object name of the import into a named object, kept between its two steps.
    std::wstring importTargetObjectName;
    Tovo::Components::ViewPictureWidget* xrayCalibrationWidget = nullptr; ///< inside the scroll area
    std::unique_ptr<QScrollArea> xrayCalibrationScrollArea;               ///< parentless window
    QFileDialog* import3DModelDialog = nullptr;
    Tovo::Components::STLImportDialog* import3DModelOptionsDialog = nullptr;
    QFileDialog* importMandibleDialog = nullptr;
    Tovo::Components::STLImportDialog* importMandibleOptionsDialog = nullptr;
    QFileDialog* importMaxillaDialog = nullptr;
    Tovo::Components::STLImportDialog* importMaxillaOptionsDialog = nullptr;
    Tovo::Components::ProgressDialog* progressDialog = nullptr;
    QFutureWatcher<void>* futureWatcherB = nullptr;
    MainWindowThreadLoadStudy* loadStudyThread = nullptr;
    MainWindowThreadSaveStudy* saveStudyThread = nullptr;
    MainWindowThreadProgressJob* progressJobThread = nullptr;
    MainWindowThreadCreateCDContainer* cdContainerThread = nullptr;

    std::shared_ptr<Tovo::ApplicationSettings::MainActionsGenerator> actions;
    std::unique_ptr<Tovo::Components::SpaceMouse> spaceMouse;
    QString titleBase;
    QString groupBoxHoverStyle;
    bool geometryRestored = false;
    QByteArray restoredDockState;
    bool painted = false;
    /// Loads the GL driver on its own thread until the 3D views are made.
    std::unique_ptr<Tovo::Components::GLDriverPreload> driver;
    bool textureQualityChosen = false;
    /// The cephalometry mode is on.
    bool cephalometryActionsEnabled = false;
    /// Set while the cephalometry mode changes the action states.
    bool actionStateGuard = false;
    /// The implant editor and the definition it edits (the dialog never owns it).
    Tovo::Components::ImplantsCreatorDialog* implantEditorDialog = nullptr;
    std::unique_ptr<Tovo::Implants::ImplantSettings> implantEditorDefinition;

    QStackedLayout* viewStack = nullptr;
    Tovo::Components::DICOMViewWidget* dicomViewWidget = nullptr;
    Tovo::Components::OneViewWidget* oneViewWidget = nullptr;
    Tovo::Components::FourViewWidget* fourViewWidget = nullptr;
    Tovo::Components::PanoramicViewWidget* panoramicViewWidget = nullptr;
    Tovo::Components::OcclusionViewWidget* occlusionViewWidget = nullptr;
    Tovo::Components::DoubleViewWidget* doubleViewWidget = nullptr;
    Tovo::Components::SuperimpositionViewWidget* superimpositionViewWidget = nullptr;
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
    /// The current implant's properties: its own bar and the bar of its abutment and guiding
    /// sleeve, at the bottom, hidden until the user shows them.
    QToolBar* implantPropertiesToolBar = nullptr;
    QToolBar* implantShapeToolBar = nullptr;
    Tovo::Components::ImplantPropertiesToolbar* implantProperties = nullptr;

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
