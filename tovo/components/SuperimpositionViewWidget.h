#pragma once
// The layout in which the user lays a jaw model onto the patient's volume (or, in a comparison
// study, one study's objects onto the other's) by picking corresponding points: an upper view
// of the model and, under a tool bar, a lower view of the volume on the left, a large result
// view of the whole scene on the right. The result view shows the model where the picked pairs
// would put it; "Superimpose" moves it there for good.
#include "tovo/components/BaseViewWidget.h"

#include <array>
#include <initializer_list>

class QAction;
class QHBoxLayout;
class QSplitter;
class QToolBar;

namespace Tovo::Components {

class SuperimpositionViewWidget : public BaseViewWidget
{
    Q_OBJECT
public:
    explicit SuperimpositionViewWidget(QWidget* parent = nullptr);

    /// Enables and checks the tool-bar actions from the active scene's points and flags (the main
    /// window calls it whenever it refreshes its components).
    void UpdateActions();
    /// The checked state of "Show objects 3D" (whether the lower view draws the objects), set
    /// without undo.
    bool AreLowerViewObjectsShown() const;
    void SetLowerViewObjectsShown(bool shown);

    bool CanManipulateObjects() const override { return false; }
    bool CanManipulateImplants() const override { return false; }
    bool CanDragCephalometryPoints() const override { return false; }
    bool CanPickPoint() const override;
    void SetSliceViewMode(int) override {}
    /// With "Common transformation" checked, the partner of the upper or lower view follows the
    /// camera change and records its camera into the same undo step.
    void OnGLZoomed(const float* delta, GLWidget* source) override;
    void OnGLPanned(const Tovo::Math::Point* delta, GLWidget* source) override;
    void OnGLRotated(const Tovo::Math::Matrix* rotationStep, GLWidget* source) override;
    void OnGLViewSet(int fixedView, GLWidget* source) override;
    void OnGLViewRecorded(Tovo::History::HistorySet* set, GLWidget* source) override;
    void OnGLViewRecordedWithId(Tovo::History::HistorySet* set, GLWidget* source) override;
    bool IsGLViewUndoCurrent(GLWidget* source) const override;
    bool IsGLWidgetLocked(GLWidget*) const override { return false; }
    void SetStudy(Tovo::Studies::Study* shown) override;
    void SetActive(bool active) override;
    /// The upper and result views; the lower view too in a comparison study.
    void RepaintGLViews() override;
    /// The lower and result views.
    void UpdateViews() override;
    void UpdateSlices() override {}
    void UpdateSlicesIfStudy() override {}
    void UpdateOutline() override;
    void Retranslate() override;
    /// The show-volume switch, except for the upper view, which never draws the volume.
    bool IsVolumeShown(GLWidget* asking) const override;
    bool ArePlanesShown(GLWidget*) const override { return false; }
    /// The upper view always draws its objects; the lower view only with "Show objects 3D".
    bool Are3DObjectsShown(GLWidget* asking) const override;
    unsigned GetLowestObjectId(GLWidget* asking) const override;
    unsigned GetHighestObjectId(GLWidget* asking) const override;
    bool CanShowPlanes() const override { return false; }
    bool CanShowOutline() const override { return false; }
    QImage* ScreenShot(int width, int height) override;
    /// Result view width + upper view width.
    int GetScreenShotWidth() const override;
    /// Result view height.
    int GetScreenShotHeight() const override;
    /// The view of index 0-2 (upper, lower, result); other indexes: nothing.
    void SetView(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom, int viewIndex,
                 Tovo::History::HistorySet* set) override;
    void ResetView(Tovo::History::HistorySet* set) override;
    void SetViewJawsVisible(bool maxilla, bool mandible, int viewIndex, Tovo::History::HistorySet* set) override;
    bool IsViewPointPickingView(GLWidget*) const override { return false; }

    /// The views in index order: upper, lower, result.
    GLWidget* GetView(int index) const;
    QToolBar* GetToolBar() const { return toolBar; }
    /// The tool-bar actions by their untranslated texts ("Superimpose", "Clear points", ...); null
    /// for another text.
    QAction* GetAction(const char* text) const;

signals:
    void ViewDoubleClick(Tovo::Components::GLWidget* view);

public slots:
    void GeometryObjectPointPickedSlot(Tovo::Components::GLWidget* view, Tovo::Math::GeometryObjectPoint point);
    void VolumePointPickedSlot(Tovo::Components::GLWidget* view, Tovo::Math::VolumePoint point);
    void FinishGeometryObjectPointPickedSlot(Tovo::Components::GLWidget* view);
    void FinishVolumePointPickedSlot(Tovo::Components::GLWidget* view);
    void SuperimposeActionTriggered();
    void ClearPointsActionTriggered();
    void ClearLastPointUpActionTriggered();
    void ClearLastPointDownActionTriggered();
    /// The upper view's points of the cutting polyline: this layout takes none.
    void ViewPointPickedSlot(Tovo::Components::GLWidget* view, Tovo::Math::Point origin, Tovo::Math::Vector direction);
    void SingleModeActionTriggered();
    /// Nothing to do at the toggle: the camera hooks read the action's checked state.
    void SetCommonTransformationActionTriggered();
    void ShowObjects3DActionTriggered();
    /// Cut the drawn volume to its left, right or front half; the checked half again shows the
    /// whole volume. One undo step each.
    void ShowVolumeLeftSectionActionTriggered();
    void ShowVolumeRightSectionActionTriggered();
    void ShowVolumeFrontSectionActionTriggered();
    void ViewDoubleClickSlot(Tovo::Components::GLWidget* view);

private:
    struct ToolAction {
        const char* text;
        const char* icon;
        bool checkable;
        void (SuperimpositionViewWidget::*slot)();
    };

    /// The tool-bar actions in the order of their texts.
    std::array<QAction*, 10> Actions() const;
    /// The action of the table entry, with its icon of the skin.
    QAction* MakeAction(const ToolAction& entry);
    void CreateToolBar();
    /// The other picking view of the upper or lower view while "Common transformation" is
    /// checked; null otherwise.
    GLWidget* CoupledPartner(const GLWidget* source) const;
    /// Whether the study compares two studies (false without a study).
    bool IsComparison() const;
    /// Superimpose-separately with "Show objects 3D": the picking views draw every object.
    bool IsSeparateModeWithObjects() const;
    void Repaint(std::initializer_list<GLWidget*> views);
    /// Sets the volume's render mode to mode, or back to the whole volume when mode is the one
    /// shown, as one undo step.
    void ToggleVolumeSection(int mode);

    QSplitter* mainSplitter;
    QSplitter* leftSplitter;
    GLWidget* upperView;
    GLWidget* lowerView;
    GLWidget* resultView;
    QHBoxLayout* boxLayout;
    QAction* superimposeAction;
    QAction* clearPointsAction;
    QAction* clearLastPointUpAction;
    QAction* clearLastPointDownAction;
    QAction* singleModeAction;
    QAction* commonTransformationAction;
    QAction* showObjects3DAction;
    QAction* showLeftSectionAction;
    QAction* showFrontSectionAction;
    QAction* showRightSectionAction;
    QToolBar* toolBar;
};

} // namespace Tovo::Components
