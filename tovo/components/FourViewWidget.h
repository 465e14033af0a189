#pragma once
// The layout of four 3D views of the active scene in a 2 x 2 grid: left, right, front and an
// oblique overview.
#include "tovo/components/BaseViewWidget.h"

class QHBoxLayout;
class QSplitter;

namespace Tovo::Components {

class FourViewWidget : public BaseViewWidget
{
    Q_OBJECT
public:
    explicit FourViewWidget(QWidget* parent = nullptr);

    /// Whether the pick-point view mode may be chosen: the focused view's answer.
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
    QImage* ScreenShot(int width, int height) override;
    /// Left view width + right view width.
    int GetScreenShotWidth() const override;
    /// Front view height + left view height.
    int GetScreenShotHeight() const override;
    /// The view of index 0-3 (left, right, front, overview); other indexes: nothing.
    void SetView(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom, int viewIndex,
                 Tovo::History::HistorySet* set) override;
    void ResetView(Tovo::History::HistorySet* set) override;
    void SetViewJawsVisible(bool maxilla, bool mandible, int viewIndex, Tovo::History::HistorySet* set) override;
    bool IsViewPointPickingView(GLWidget* asking) const override;

    /// The views in index order: left, right, front, overview.
    GLWidget* GetView(int index) const;
    QSplitter* GetOuterSplitter() const { return outerSplitter; }
    QSplitter* GetLeftColumn() const { return leftColumn; }
    QSplitter* GetRightColumn() const { return rightColumn; }

signals:
    void ViewDoubleClick(Tovo::Components::GLWidget* view);

public slots:
    /// Emits ViewDoubleClick, then ends the view's drag.
    void ViewDoubleClickSlot(Tovo::Components::GLWidget* view);

private:
    /// Repaints the four views; the focused one hands its jaw flags to its scene.
    void RepaintAll();

    QSplitter* outerSplitter;
    QSplitter* leftColumn;
    QSplitter* rightColumn;
    GLWidget* leftView;
    GLWidget* rightView;
    GLWidget* frontView;
    GLWidget* overview;
    QHBoxLayout* boxLayout;
};

} // namespace Tovo::Components
