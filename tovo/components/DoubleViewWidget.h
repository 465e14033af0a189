#pragma once
// The layout of two 3D views of the active scene side by side: the front view on the left and
// an oblique overview on the right.
#include "tovo/components/BaseViewWidget.h"

class QHBoxLayout;
class QSplitter;

namespace Tovo::Components {

class DoubleViewWidget : public BaseViewWidget
{
    Q_OBJECT
public:
    explicit DoubleViewWidget(QWidget* parent = nullptr);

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
    bool CanShowPlanes() const override { return false; }
    QImage* ScreenShot(int width, int height) override;
    /// Left view width + right view width.
    int GetScreenShotWidth() const override;
    /// Left view height.
    int GetScreenShotHeight() const override;
    /// The view of index 0-1 (left, right); other indexes: nothing.
    void SetView(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom, int viewIndex,
                 Tovo::History::HistorySet* set) override;
    void ResetView(Tovo::History::HistorySet* set) override;
    void SetViewJawsVisible(bool maxilla, bool mandible, int viewIndex, Tovo::History::HistorySet* set) override;
    bool IsViewPointPickingView(GLWidget* asking) const override;

    /// The views in index order: left, right.
    GLWidget* GetView(int index) const;

signals:
    void ViewDoubleClick(Tovo::Components::GLWidget* view);

public slots:
    /// Emits ViewDoubleClick, then ends the view's drag.
    void ViewDoubleClickSlot(Tovo::Components::GLWidget* view);

private:
    /// Repaints both views; the focused one hands its jaw and grid flags to the scene.
    void RepaintAll();

    QSplitter* splitter;
    GLWidget* leftView;
    GLWidget* rightView;
    QHBoxLayout* boxLayout;
};

} // namespace Tovo::Components
