#pragma once
// The layout for judging how the jaws meet: a large front view of the whole scene beside the
// maxilla seen from below and the mandible seen from above, so that both occlusal surfaces are
// seen face on. The volume is never drawn here.
#include "tovo/components/BaseViewWidget.h"

#include <initializer_list>

class QHBoxLayout;
class QSplitter;

namespace Tovo::Components {

class OcclusionViewWidget : public BaseViewWidget
{
    Q_OBJECT
public:
    explicit OcclusionViewWidget(QWidget* parent = nullptr);

    bool CanPickPoint() const override;
    void SetSliceViewMode(int) override {}
    bool IsGLWidgetLocked(GLWidget*) const override { return false; }
    void SetStudy(Tovo::Studies::Study* shown) override;
    void SetActive(bool active) override;
    void RepaintGLViews() override;
    /// Repaints the front view only; the focused view hands its jaw flags to the scene.
    void UpdateViews() override;
    void UpdateSlices() override {}
    void UpdateSlicesIfStudy() override {}
    void UpdateOutline() override;
    void Retranslate() override;
    bool IsVolumeShown(GLWidget*) const override { return false; }
    /// With a study: the maxilla ids for the upper-jaw view, the mandible ids for the lower-jaw
    /// view; every id otherwise.
    unsigned GetLowestObjectId(GLWidget* asking) const override;
    unsigned GetHighestObjectId(GLWidget* asking) const override;
    bool CanShowVolume() const override { return false; }
    bool CanShowPlanes() const override { return false; }
    QImage* ScreenShot(int width, int height) override;
    /// Upper-jaw view width + front view width.
    int GetScreenShotWidth() const override;
    /// Front view height.
    int GetScreenShotHeight() const override;
    /// The view of index 0-2 (front, upper jaw, lower jaw); other indexes: nothing.
    void SetView(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom, int viewIndex,
                 Tovo::History::HistorySet* set) override;
    void ResetView(Tovo::History::HistorySet* set) override;
    void SetViewJawsVisible(bool maxilla, bool mandible, int viewIndex, Tovo::History::HistorySet* set) override;
    /// With a study, for the front view: the only view whose view points are taken.
    bool IsViewPointPickingView(GLWidget* asking) const override;

    /// The views in index order: front, upper jaw, lower jaw.
    GLWidget* GetView(int index) const;
    QSplitter* GetMainSplitter() const { return mainSplitter; }
    QSplitter* GetSideSplitter() const { return sideSplitter; }

signals:
    void ViewDoubleClick(Tovo::Components::GLWidget* view);

public slots:
    /// Emits ViewDoubleClick.
    void ViewDoubleClickSlot(Tovo::Components::GLWidget* view);

private:
    /// Object points and cutting-polyline points are taken from the front view only.
    void FrontObjectPointPicked(GLWidget* view, Tovo::Math::GeometryObjectPoint point);
    void FrontViewPointPicked(GLWidget* view, Tovo::Math::Point origin, Tovo::Math::Vector direction);
    /// Repaints the views; the focused one hands its jaw and grid flags to the scene.
    void Repaint(std::initializer_list<GLWidget*> views);

    QSplitter* mainSplitter;
    QSplitter* sideSplitter;
    GLWidget* frontView;
    GLWidget* upperJawView;
    GLWidget* lowerJawView;
    QHBoxLayout* boxLayout;
};

} // namespace Tovo::Components
