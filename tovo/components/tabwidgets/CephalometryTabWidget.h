#pragma once
// The Cephalometry tab: a cephalometric analysis on a lateral X-ray picture of the active scene.
// The user picks and calibrates the picture, starts an analysis from a definition file, steps
// through its landmarks (placed by clicks in the views), tunes how the picture is shown, draws
// soft-tissue contours and help lines, sees the results, compares two analyses and prints the
// surgery report.
#include "tovo/components/TabVisibility.h"

#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSlider;
class QToolBox;

namespace Tovo::Cephalometry {
class Cephalometry;
enum class DefinitionStatus;
}
namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Images {
class ExternalImageList;
class InternalImage;
} // namespace Tovo::Images
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class CustomPictureWidget;
class GroupBox;
class ListWidget;
class PictureListView;
class ViewPictureWidget;

/// Keeps no analysis: the cephalometry picture, the analysis on it, the pick mode, the picture
/// adjustments and the comparison live in the active scene, and every refresh (SetStudy)
/// rebuilds the widgets from them.
class CephalometryTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    CephalometryTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
    ~CephalometryTabWidget() override;

    /// The study (or null) after every change: enables the controls, lists the definition files
    /// and, on the landmark page, the landmarks of the analysis.
    void SetStudy(Studies::Study* study);
    /// Shows (for the current landmark of the analysis, while the setting and the tab allow it)
    /// or hides the help picture window.
    void ShowHelpPicture(bool show);
    /// Hides the help picture, results and calibration windows.
    void HideFloatingWindows();

    /// The pages of the tool box.
    enum Page { BasePage = 0, LandmarkPage = 1, ComparePage = 2, SurgeryPage = 3 };

    QToolBox* GetToolBox() const { return m_ToolBox; }
    QComboBox* GetDefinitions() const { return m_Definitions; }
    QPushButton* GetStartButton() const { return m_Start; }
    QPushButton* GetNextButton() const { return m_Next; }
    QPushButton* GetPreviousButton() const { return m_Previous; }
    QPushButton* GetRestartButton() const { return m_Restart; }
    QPushButton* GetResultsButton() const { return m_Results; }
    QPushButton* GetResetAdjustmentsButton() const { return m_ResetAdjustments; }
    QPushButton* GetCompareButton() const { return m_Compare; }
    QListWidget* GetPointsList() const { return m_Points; }
    ListWidget* GetHelpLinesList() const { return m_HelpLines; }
    QCheckBox* GetNamesBox() const { return m_ShowNames; }
    QCheckBox* GetHelpPictureBox() const { return m_ShowHelp; }
    QCheckBox* GetMoveAlongLineBox() const { return m_MoveAlongLine; }
    GroupBox* GetAdjustmentsBox() const { return m_Adjustments; }
    QSlider* GetGammaSlider() const { return m_Gamma; }
    QSlider* GetBrightnessSlider() const { return m_Brightness; }
    QSlider* GetContrastSlider() const { return m_Contrast; }
    PictureListView* GetFirstPictureList() const { return m_CompareTo; }
    PictureListView* GetSecondPictureList() const { return m_CompareWith; }
    QAction* GetDrawSoftTissueAction() const { return m_DrawSoftTissue; }
    QAction* GetEraseSoftTissueAction() const { return m_EraseSoftTissue; }
    QAction* GetHelpLineAction() const { return m_AddHelpLine; }
    QAction* GetCreateAction() const { return m_Create; }
    QAction* GetEditAction() const { return m_Edit; }
    QAction* GetShowPointsAction() const { return m_ShowPoints; }
    QAction* GetShowLinesAction() const { return m_ShowLines; }
    QAction* GetShowSoftTissuesAction() const { return m_ShowSoftTissues; }
    QAction* GetCompareValuesAction() const { return m_CompareValues; }
    QAction* GetPrintReportAction() const { return m_PrintReport; }
    QAction* GetRenameHelpLineAction() const { return m_RenameHelpLine; }
    QAction* GetRemoveHelpLineAction() const { return m_RemoveHelpLine; }
    /// The floating windows (null while absent).
    CustomPictureWidget* GetHelpPictureWindow() const { return m_HelpPicture; }
    CustomPictureWidget* GetResultsWindow() const { return m_ResultsPicture; }
    ViewPictureWidget* GetCalibrationViewer() const { return m_CalibrationViewer; }
    QScrollArea* GetCalibrationWindow() const { return m_CalibrationWindow; }

public slots:
    void PointSelectClickedSlot();
    void CalibratePictureActionTriggered();
    void CalibrationDoneSlot();
    void CreateCephalometryClickedSlot();
    void EditCephalometryClickedSlot();
    void StartCephalometryClickedSlot();
    void CephalometriesIndexChange(int index);
    void CephalometryWidgetCurrentChanged(int page);
    void NextStepClickedSlot();
    void PrevStepClickedSlot();
    void FinshCephalometryClickedSlot();
    void ShowCephalometryNamesChangedSlot(int state);
    void ValueSliderChanged(int value);
    void SliderRelased();
    void ResetAdjustmentsClickedSLot();
    void ShowHelpPictureChangedSlot(int state);
    void ResetAllClickedSlot();
    void DrawSoftTisueActionTriggered();
    void EraseSoftTisueActionTriggered();
    void CompareActionTriggered();
    void ShowPointsActionTriggered();
    void ShowLinesActionTriggered();
    void ShowSoftTisuesActionTriggered();
    void CompareValuesActionTriggered();
    void RenameHelpLineActionTriggered();
    void RemoveHelpLineActionTriggered();
    void CepehalometryHelpLineActionClickedSlot();
    void LinesListRowChangedSlot(int row);
    void customContextMenuRequestedLinesListSlot(const QPoint& position);
    void CephalometryMoveAlongLine(int state);
    void PrintSurgeryReportActionClickedSlot();
    void paintRequestedPrintSurgeryReport(QPrinter* printer);
    void TryFocusMainWindow();
    void visibilityChangedSlot(bool visible);

protected:
    void changeEvent(QEvent* event) override;

private:
    void CreateContents() override;
    /// Pick modes the tab's tools switch the scene to.
    static constexpr int NoPickMode = 0;
    static constexpr int HelpLinePickMode = 33;
    static constexpr int DrawSoftTissuePickMode = 34;
    static constexpr int EraseSoftTissuePickMode = 35;

    QAction* MakeAction(const char* name, const char* icon, bool checkable, void (CephalometryTabWidget::*slot)());
    QWidget* MakePage(QWidget* parent);
    void BuildBasePage();
    void BuildLandmarkPage();
    void BuildComparePage();
    void BuildSurgeryPage();
    void Retranslate();
    /// Enables or disables everything that needs an active scene.
    void EnableSceneControls(bool enabled);
    /// The definition files of the cephalometry folder into the combo box and the paths.
    void RebuildDefinitions();
    /// One row per landmark to place and "Finish"; colours, scrolling and the step buttons.
    void RebuildPoints(const Cephalometry::Cephalometry& analysis);
    void RebuildHelpLines(const Cephalometry::Cephalometry* analysis);

    /// The active scene; null without study or scene.
    Geometry::Geometry* Scene() const;
    /// The analysis of the active scene's cephalometry picture; null when there is none.
    Cephalometry::Cephalometry* Analysis() const;
    /// The active scene's cephalometry picture; null when none is chosen.
    Images::InternalImage* CephalometryPicture() const;
    void NotifyControls() const;
    void Redraw() const;
    /// The history set a step records into; null (with a log line) without memory.
    static History::HistorySet* NewSet();

    /// Lets the user choose the scene's cephalometry picture, recorded into set.
    void ChoosePicture(Geometry::Geometry& scene, History::HistorySet* set);
    /// A new analysis of the scene from the chosen definition, started at its first landmark and
    /// attached to the cephalometry picture (recorded into set), when the file reads as valid;
    /// what reading the file gave.
    Cephalometry::DefinitionStatus CreateAnalysis(Geometry::Geometry& scene, Images::InternalImage& picture,
                                                  History::HistorySet* set);
    /// Tells why a definition gives nothing: a file that cannot be opened (in a box of its own,
    /// without parent) or one that reads as invalid (over parent).
    static void ReportUnusableDefinition(Cephalometry::DefinitionStatus status, QWidget* parent);
    /// The step slots: one recorded step of the analysis, then the pick mode of landmarks.
    void Step(bool forward);
    /// Sets the scene's picture adjustments from the sliders.
    void ApplySliders(bool record);
    /// Flips the scene's comparison display flag of the points (0), lines (1) or contours (2).
    void ToggleComparisonFlag(int which);
    /// A new viewer in a new floating window (replacing the former ones) showing picture, in
    /// calibration mode when asked.
    void OpenViewerWindow(const QImage& picture, bool calibration);
    /// Asks whether to keep a results picture among the scene's pictures, and under which name
    /// (its own undo step).
    void OfferResultsPicture(const QImage& results);
    /// Deletes the help picture window and shows it again for the landmark to place.
    void RestartHelpPicture();
    /// Runs the definition editor, loaded from the file at path unless it is empty, and writes
    /// the definition when the user finishes; the definition list follows.
    void RunDefinitionEditor(const QString& title, const std::wstring& path);

    Studies::Study* m_Study = nullptr;
    bool m_Refreshing = false;
    std::vector<std::wstring> m_DefinitionPaths;
    std::wstring m_ChosenDefinition;
    ViewPictureWidget* m_CalibrationViewer = nullptr;
    QScrollArea* m_CalibrationWindow = nullptr;
    CustomPictureWidget* m_HelpPicture = nullptr;
    CustomPictureWidget* m_ResultsPicture = nullptr;

    QAction* m_Create = nullptr;
    QAction* m_Edit = nullptr;
    QAction* m_DrawSoftTissue = nullptr;
    QAction* m_EraseSoftTissue = nullptr;
    QAction* m_CompareAction = nullptr;
    QAction* m_ShowPoints = nullptr;
    QAction* m_ShowLines = nullptr;
    QAction* m_ShowSoftTissues = nullptr;
    QAction* m_CompareValues = nullptr;
    QAction* m_AddHelpLine = nullptr;
    QAction* m_PrintReport = nullptr;
    QAction* m_RenameHelpLine = nullptr;
    QAction* m_RemoveHelpLine = nullptr;

    QToolBox* m_ToolBox = nullptr;
    QWidget* m_Pages[4] = {};
    QComboBox* m_Definitions = nullptr;
    QPushButton* m_Start = nullptr;
    QCheckBox* m_ShowNames = nullptr;
    QCheckBox* m_ShowHelp = nullptr;
    GroupBox* m_Adjustments = nullptr;
    QLabel* m_GammaLabel = nullptr;
    QLabel* m_BrightnessLabel = nullptr;
    QLabel* m_ContrastLabel = nullptr;
    QPushButton* m_ResetAdjustments = nullptr;
    QSlider* m_Gamma = nullptr;
    QSlider* m_Brightness = nullptr;
    QSlider* m_Contrast = nullptr;
    QListWidget* m_Points = nullptr;
    QPushButton* m_Previous = nullptr;
    QPushButton* m_Next = nullptr;
    QPushButton* m_Restart = nullptr;
    QPushButton* m_Results = nullptr;
    QLabel* m_CompareToLabel = nullptr;
    QLabel* m_CompareWithLabel = nullptr;
    PictureListView* m_CompareTo = nullptr;
    PictureListView* m_CompareWith = nullptr;
    QPushButton* m_Compare = nullptr;
    QCheckBox* m_MoveAlongLine = nullptr;
    ListWidget* m_HelpLines = nullptr;
    /// The external picture lists the two picture lists are given (no external pictures).
    std::unique_ptr<Images::ExternalImageList> m_CompareToExternal;
    std::unique_ptr<Images::ExternalImageList> m_CompareWithExternal;
};

} // namespace Tovo::Components
