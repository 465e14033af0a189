#pragma once
// The slice view of the DICOM layout: one section of the study's volume, spanned by two axes of
// the volume, with its zoom and pan, its plane colours and title, and the arrangement buttons
// that ask the layout for another arrangement.
#include "tovo/components/ImageWidget.h"
#include "tovo/math/Point.h"

#include <QColor>
#include <QString>

namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class BaseViewWidget;

class DICOMWidget : public ImageWidget
{
    Q_OBJECT
public:
    /// What one undo step of the view exchanges: zoom (negative: fitted to the view) and pan.
    struct ViewState {
        float zoom = -1.0f;
        Tovo::Math::Point pan;
    };

    /// A slice view without a Qt parent whose plane is spanned by the two axes; direction (+1 or
    /// -1) orients the section normal. layout may be null.
    DICOMWidget(const Tovo::Math::Point& horizontalAxis, const Tovo::Math::Point& verticalAxis, float direction,
                BaseViewWidget* layout);

    BaseViewWidget* GetLayout() const { return layout; }
    const Tovo::Math::Point& GetHorizontalAxis() const { return horizontalAxis; }
    const Tovo::Math::Point& GetVerticalAxis() const { return verticalAxis; }
    float GetDirection() const { return direction; }

    /// The lines of the two other planes, the view's own plane colour and its title.
    void SetPlaneColorsAndTitle(const QColor& first, const QColor& second, const QColor& own, const QString& title);
    void SetTitle(const QString& text);
    const QString& GetTitle() const { return title; }
    const QColor& GetOwnColor() const { return ownColor; }
    /// The full-screen, 2 x 2 and 1 x 3 buttons, and the 1 x 2 button.
    void SetLayoutButtonsShown(bool layoutButtons, bool oneByTwoButton);
    bool AreLayoutButtonsShown() const { return layoutButtonsShown; }
    /// The panoramic-curve button.
    void SetCurveButtonShown(bool shown);
    bool IsCurveButtonShown() const { return curveButtonShown; }

    void SetStudy(Tovo::Studies::Study* shown);
    Tovo::Studies::Study* GetStudy() const { return study; }
    /// The image is rebuilt at the next paint.
    void SetImageOutdated() { imageOutdated = true; }
    bool IsImageOutdated() const { return imageOutdated; }
    /// Clears the outdated flag and repaints at once.
    void Repaint();
    /// Rebuilds the image, then repaints.
    void UpdateAndRepaint();

    // ---- View state and its undo ----

    const ViewState& GetViewState() const { return viewState; }
    void SetViewState(const ViewState& state) { viewState = state; }
    /// A command capturing the view state into set; nothing without a set.
    void RecordViewStateToSet(Tovo::History::HistorySet* set);
    /// zoom = exp(ln(zoom) - delta), within 0.01 .. 1 (a fitted view starts from 1).
    void ApplyZoomDelta(const float* delta);
    /// pan += delta.
    void ApplyPanDelta(const Tovo::Math::Point* delta);
    /// Records into set when given; zoom fitted to the view, pan zero; rebuilds and repaints.
    void ResetZoomAndPan(Tovo::History::HistorySet* set);
    /// The refit after a size change: with a study the same as ResetZoomAndPan, else nothing.
    void ResetView(Tovo::History::HistorySet* set);
    /// Records into set when given and scales a set zoom by the larger of the old-to-new height
    /// and width ratios since the last adaptation, so the section keeps its extent on screen.
    void AdaptToNewSize(Tovo::History::HistorySet* set);

signals:
    void CreatePanoramicView(Tovo::Components::DICOMWidget* view);
    void SetFullScreenView(QWidget* view);
    void Set2x2View(QWidget* view);
    void Set1x3View(QWidget* view);
    void Set1x2View(QWidget* view);
    void ToothPositionSelected(int toothNumber);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Tovo::Math::Point horizontalAxis;
    Tovo::Math::Point verticalAxis;
    float direction;
    BaseViewWidget* layout;
    Tovo::Studies::Study* study = nullptr;
    QColor firstColor;
    QColor secondColor;
    QColor ownColor;
    QString title;
    bool layoutButtonsShown = false;
    bool oneByTwoButtonShown = false;
    bool curveButtonShown = false;
    bool imageOutdated = true;
    ViewState viewState;
    QSize previousSize;
};

} // namespace Tovo::Components
