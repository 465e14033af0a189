#pragma once
// The dock tab in which the user segments the teeth of the active scene's jaws step by step:
// points around each tooth, the contours drawn from them and checked, the root cones; the
// scene's contour view (0-8) chooses the step panel shown. Every change is made by the scene's
// segmentation operations, each user action one undo step.
#include "tovo/components/TabVisibility.h"

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QWidget;

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class MeasurementEdit;
class TipDialog;

class ContourTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    static constexpr int ToothCount = 32;
    static constexpr int StepCount = 7;
    static constexpr int NoTooth = 99999;

    ContourTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// Binds the study (null allowed) and refreshes the page from its active scene.
    void SetStudy(Studies::Study* study);
    void ClearChoiceAsked() { m_ChoiceAsked = false; }
    bool IsChoiceAsked() const { return m_ChoiceAsked; }
    int GetContourEditSpan() const;
    /// Asks how to segment (once per showing, only before the first step and for a scene not
    /// segmented yet) and starts the chosen way, recorded into set (its own undo step without
    /// one).
    void RunSegmentationChoice(Studies::Study* study, History::HistorySet* set);
    /// The cone tip, when the scene's teeth are clipped (stage 4).
    void ShowConeTip();
    /// The contour edit span and the second int, as the span's undo step keeps them.
    std::pair<int, int>& GetTabState() { return m_TabState; }
    /// Puts the span back into the spin box and the scene after an undo.
    void ApplyContourEditSpan();

    MeasurementEdit* GetToothEdit(int tooth) const { return m_ToothEdits[static_cast<std::size_t>(tooth)]; }
    QWidget* GetStepPanel(int view) const;
    QLabel* GetStepLabel(int step) const { return m_StepLabels[static_cast<std::size_t>(step - 1)]; }
    TipDialog* GetTip() const { return m_Tip; }
    /// The tool actions of the 3D view, in the toolbar's order.
    enum ToolAction {
        ShowBracketsAction,
        ShowGingivaToolAction,
        ShowArchesAction,
        ShowBracketsOnWiresAction,
        ShowOnlySelectedToothAction,
        ShowToothContoursAction,
        AutoUpdateOcclusionAction,
        SecondPivotPointAction,
        ToolActionCount
    };
    QAction* GetToolAction(ToolAction which) const { return m_ToolActions[static_cast<std::size_t>(which)]; }

public slots:
    void PreviousClickedSlot();
    void NextStep();
    void CancelClickedSlot();
    void FindContoursButtonClickedSlot();
    void AddPointToContourButtonClickedSlot();
    void RemovePointFromContourClickedSlot();
    void CanceLastActionClickedSlot();
    void CreateContourButtonClickedSlot();
    void RemoveContourButtonClickedSlot();
    void AcceptAllContoursButtonClickedSlot();
    void EditFocusInSlot(MeasurementEdit* pEdit);
    void valueChangedSpinBoxSlot(int value, bool bAddHistory);
    void valueChangedConeRotationSlot(int value, bool bAddHistory);
    void valueChangedConeSpinBoxSlot(int value, bool bAddHistory);
    void visibilityChangedSlot(bool visible);

    // The set-up page.
    void SetupStepSliderValueChangedSlot(int value, bool bAddHistory);
    void SetupStepSliderReleasedSlot();
    void CalculateRequiredStepsButtonClickedSlot();
    void PreviousRequiredStepsButtonClickedSlot();
    void NextRequiredStepsButtonClickedSlot();
    void CalculateTeethDistancesButtonClickedSlot();
    void CopyFromBracketsButtonClickedSlot();
    void CopyFromArchButtonClickedSlot();
    void CopyFrom3DArchButtonClickedSlot();
    void StripContactButtonClickedSlot();
    void ToothPositionFromClickedSlot();
    void SimulateSoftTissueMovement(int state);
    void valueRequiredMaxDistanseSpinBoxSlot(double value, bool bAddHistory);
    void valueRequiredMaxRotationSpinBoxSlot(double value, bool bAddHistory);
    void ShowCurvesSlot(int state);
    void ShowCurvesInGlobalScopeSlot(int state);
    void CurrentRowChanged(int currentRow, bool initial);
    void InitialMatrixListContextMenuRequestedSlot(const QPoint& point);
    void FinalMatrixListContextMenuRequestedSlot(const QPoint& point);
    void RemoveInitialMatrixActionTriggered();
    void RemoveFinalMatrixActionTriggered();
    void RenameInitialMatrixActionTriggered();
    void RenameFinalMatrixActionTriggered();
    void CopyInitialMatrixActionTriggered();
    void CopyFinalMatrixActionTriggered();
    // The tool actions of the 3D view.
    void ShowBracketsActionTriggered();
    void ShowGingivaAction();
    void ShowArchesActionTriggered();
    void ShowBracketsOnWiresActionTriggered();
    void ShowOnlySelectedToothActionTriggered();
    void ShowToothContoursActionTriggered();
    void AutomaticallyUpdateOcclusionActionTriggered();
    void UseSecondPivotPointActionTriggered();

private:
    // The study's active scene; null without a study or scene.
    Geometry::Geometry* Scene() const;
    // Builds the step panels with their buttons, the tooth controls and the edit controls.
    QWidget* BuildToothControls(QWidget* parent);
    QWidget* BuildStepPanels(QWidget* parent);
    QWidget* BuildEditControls(QWidget* parent);
    void RefreshSegmentationPage();
    // The tooth controls of one jaw: reset (empty style, disabled) or enabled.
    void ResetTeeth(int first, int last);
    void ColourPickingTeeth(const Geometry::Geometry& scene, int first, int last);
    void MarkContourTeeth(const Geometry::Geometry& scene, int first, int last);
    void MarkConeTeeth(const Geometry::Geometry& scene, int first, int last);
    void SetStepIndicator(int step, bool visible);
    void ShowStepPanel(int view);
    void ShowTip(const QString& text);
    // Clips the teeth with their cones; tells which teeth failed.
    void FinishSegmentation(Geometry::Geometry& scene);
    // Pushes the set as one undo step (a set without commands is dropped), refreshes, notifies.
    void Finish(History::HistorySet* set, bool refresh);
    // Enters a contour point pick mode (the sections put back) as one undo step.
    void EnterContourPickMode(int mode);
    // The set-up page: its containers, its refresh and the layout lists.
    QWidget* BuildSetupPage(QWidget* parent);
    QListWidget* BuildMatrixList(QWidget* parent, bool initial);
    void RefreshSetupPage();
    void FillStatistics(Geometry::Geometry& scene);
    // One row per contact of neighbouring teeth: both teeth's names and the gap; data = the
    // contact's first tooth object id. Strip is enabled while a contact is listed.
    void FillContacts(Geometry::Geometry& scene);
    // Applies change to the active scene, then refreshes the page and tells the study.
    void ChangeSetup(const std::function<void(Geometry::Geometry&)>& change);
    void FillMatrixList(QListWidget* list, const Geometry::Geometry& scene, std::uint32_t currentId);
    void ShowMatrixMenu(QListWidget* list, bool initial, const QPoint& point);
    // The id of the list's current row; false without one.
    static bool CurrentMatrixId(const QListWidget* list, std::uint32_t& id);
    void RemoveMatrix(QListWidget* list);
    // Asks for a name (title, preset with the row's text) and renames or copies the row's matrix.
    void NameMatrix(QListWidget* list, bool copy);
    // The toolbar of the 3D view's actions; the pages choose which are shown.
    QWidget* BuildToolActions(QWidget* parent);
    // Shows only the actions of the segmentation page, or those of the set-up page checked and
    // enabled from the scene (null: all hidden).
    void ShowSegmentationActions();
    void RefreshSetupActions(Geometry::Geometry* scene);
    // Applies the action's checked state to the scene, then refreshes and notifies.
    void ApplyToolAction(ToolAction which, const std::function<void(Geometry::Geometry&, bool)>& apply);
    // Whether the scene has a contour for any tooth first..last.
    static bool HasContours(const Geometry::Geometry& scene, int first, int last);

    Studies::Study* m_Study = nullptr;
    bool m_Updating = false;
    bool m_SpanRunning = false;
    bool m_ChoiceAsked = false;
    int m_LastView = 0;
    int m_SelectedTooth = NoTooth;
    std::pair<int, int> m_TabState{0, 0};

    QWidget* m_SegmentationContainer = nullptr;
    std::array<MeasurementEdit*, ToothCount> m_ToothEdits{};
    std::array<QWidget*, StepCount> m_Panels{};
    std::array<QPushButton*, StepCount> m_PreviousButtons{};
    std::array<QPushButton*, StepCount> m_NextButtons{};
    std::array<QLabel*, StepCount> m_StepLabels{};
    QWidget* m_StepIndicator = nullptr;
    QWidget* m_ContourControls = nullptr;
    QSpinBox* m_SpanSpinBox = nullptr;
    QWidget* m_PointPicking = nullptr;
    QPushButton* m_CreateContourButton = nullptr;
    QWidget* m_ConeControls = nullptr;
    QSpinBox* m_ConeRotationSpinBox = nullptr;
    QSpinBox* m_ConeSizeSpinBox = nullptr;
    QLabel* m_StatusLabel = nullptr;
    QWidget* m_TipAnchor = nullptr;

    std::array<QWidget*, 3> m_SetupContainers{};
    QSlider* m_StepSlider = nullptr;
    std::array<QLineEdit*, 6> m_StatisticFields{};
    QRadioButton* m_PositionFromSetupButton = nullptr;
    QRadioButton* m_PositionFromScanButton = nullptr;
    QCheckBox* m_SoftTissueBox = nullptr;
    QDoubleSpinBox* m_MaxDistanceSpinBox = nullptr;
    QDoubleSpinBox* m_MaxRotationSpinBox = nullptr;
    QComboBox* m_ContactBox = nullptr;
    QDoubleSpinBox* m_StripAmountSpinBox = nullptr;
    QPushButton* m_StripButton = nullptr;
    QPushButton* m_CopyFrom3DArchButton = nullptr;
    QCheckBox* m_ShowCurvesBox = nullptr;
    QCheckBox* m_CurvesGlobalBox = nullptr;
    QListWidget* m_InitialList = nullptr;
    QListWidget* m_FinalList = nullptr;
    QLabel* m_SelectedToothLabel = nullptr;
    TipDialog* m_Tip = nullptr;
    std::array<QAction*, ToolActionCount> m_ToolActions{};
};

} // namespace Tovo::Components
