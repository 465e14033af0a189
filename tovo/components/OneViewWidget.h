#pragma once
// The layout of one 3D view filling the layout: shown at start-up, after a double click on a
// view of another layout and while the cephalometry tab is open.
#include "tovo/components/BaseViewWidget.h"

class QHBoxLayout;

namespace Tovo::Components {

class OneViewWidget : public BaseViewWidget
{
    Q_OBJECT
public:
    explicit OneViewWidget(QWidget* parent = nullptr);

    /// The view takes over the camera of source, recorded into set (or as its own step).
    void CopyViewFrom(const GLWidget* source, Tovo::History::HistorySet* set);
    GLWidget* GetView() const { return view; }

    bool CanDragCephalometryPoints() const override;
    /// Whether the pick-point view mode may be chosen: the view's answer when it has the focus.
    bool CanPickPoint() const override;
    void SetSliceViewMode(int) override {}
    void SetStudy(Tovo::Studies::Study* shown) override;
    void SetActive(bool active) override;
    void RepaintGLViews() override;
    void UpdateViews() override;
    void UpdateSlices() override {}
    void UpdateSlicesIfStudy() override {}
    void UpdateOutline() override;
    void Retranslate() override;
    bool CanShowPlanes() const override;
    /// While the active scene has the cephalometry tab open.
    bool CanShowOutline() const override;
    QImage* ScreenShot(int width, int height) override;
    int GetScreenShotWidth() const override;
    int GetScreenShotHeight() const override;
    /// Index 0: the view; other indexes: nothing.
    void SetView(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom, int viewIndex,
                 Tovo::History::HistorySet* set) override;
    void ResetView(Tovo::History::HistorySet* set) override;
    void SetViewJawsVisible(bool maxilla, bool mandible, int viewIndex, Tovo::History::HistorySet* set) override;
    bool IsViewPointPickingView(GLWidget* asking) const override;

public slots:
    /// The release after a pick on the meshes: with a study, the active scene ends its face
    /// brush's stroke (one undo step) while the brush is on.
    void FinishGeometryObjectPointPickedSlot(Tovo::Components::GLWidget* picking);

private:
    GLWidget* view;
    QHBoxLayout* boxLayout;
};

} // namespace Tovo::Components
