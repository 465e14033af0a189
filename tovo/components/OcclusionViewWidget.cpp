/*
 * Lays out three 3D views of one study: a large front view on the left and the two jaws stacked on
 * the right. Study, activation, reset and language changes go to all three views, while calls with
 * a view index reach one of them through GetView. Signals from the views run the other way, to
 * slots here or in BaseViewWidget; object and view points are let through only from the front
 * view. The jaw views are told apart by the object id ranges this widget answers when they ask.
 */
#include "tovo/components/OcclusionViewWidget.h"

#include "tovo/components/GLWidget.h"
#include "tovo/components/LayoutPicture.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/utils/Log.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSizePolicy>
#include <QSplitter>

#include <memory>

namespace Tovo::Components {

namespace {

// Fixed views of the 3D views (front; bottom: seen from below; top: seen from above).
constexpr int OcclusionFrontFixedView = 0;
constexpr int OcclusionTopFixedView = 4;
constexpr int OcclusionBottomFixedView = 5;
constexpr unsigned OcclusionEveryId = 0xFFFFFFFEu;

} // namespace

OcclusionViewWidget::OcclusionViewWidget(QWidget* parent) : BaseViewWidget(parent)
{
    state.showVolume = false;
    state.showPlanes = false;
    state.show3DObjects = true;

    mainSplitter = new QSplitter(Qt::Horizontal, this);
    mainSplitter->setHandleWidth(1);
    // Has no parent yet; mainSplitter takes ownership when it is added below.
    sideSplitter = new QSplitter(Qt::Vertical);
    sideSplitter->setHandleWidth(1);

    frontView = new GLWidget(mainSplitter, this, OcclusionFrontFixedView, 0.7f, -1);
    frontView->setMinimumSize(200, 200);
    frontView->SetIconViewButtonsShown(true);
    // The upper jaw is seen from below and the lower one from above, so both views face the
    // chewing surfaces.
    upperJawView = new GLWidget(sideSplitter, this, OcclusionBottomFixedView, 1.2f, -1);
    upperJawView->setMinimumSize(200, 200);
    lowerJawView = new GLWidget(sideSplitter, this, OcclusionTopFixedView, 1.2f, -1);
    lowerJawView->setMinimumSize(200, 200);

    sideSplitter->addWidget(upperJawView);
    sideSplitter->addWidget(lowerJawView);
    mainSplitter->addWidget(frontView);
    mainSplitter->addWidget(sideSplitter);
    boxLayout = new QHBoxLayout;
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(mainSplitter);
    setLayout(boxLayout);
    // The views' minimum sizes stay out of the window's stack of layouts, so that the dock tabs
    // beside it can still be widened.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    for (GLWidget* view : {frontView, upperJawView, lowerJawView})
        connect(view, &GLWidget::FocusIn, this, &BaseViewWidget::FocusInGLWidgetSlot);
    // Gives CanPickPoint and Repaint a focused view to work with before any FocusIn has arrived.
    SetFocusedGLWidget(frontView);

    frontView->SetCuttingPolylineShown(true);
    for (GLWidget* view : {frontView, upperJawView, lowerJawView})
        view->SetExtraPickHintsShown(true);
    // The model points picked for the orientation are drawn where they are picked.
    frontView->SetOrientationPointsShown(true);
    upperJawView->SetJawFlags(true, false);
    lowerJawView->SetJawFlags(false, true);
    frontView->SetTransformInfoShown(true);
    frontView->SetLegendsShown(true);

    connect(frontView, &GLWidget::ViewPointPicked, this, &OcclusionViewWidget::FrontViewPointPicked);
    for (GLWidget* view : {frontView, upperJawView, lowerJawView}) {
        // All three views are connected here, but the slot passes on only what the front view
        // sends.
        connect(view, &GLWidget::GeometryObjectPointPicked, this, &OcclusionViewWidget::FrontObjectPointPicked);
        connect(view, &GLWidget::VolumePointPicked, this, &BaseViewWidget::VolumePointPickedSlot);
        connect(view, &GLWidget::AdditionalPointPicked, this, &BaseViewWidget::AdditionalPointPickedSlot);
        connect(view, &GLWidget::Point2DPicked, this, &BaseViewWidget::Point2DPickedSlot);
        connect(view, &GLWidget::DoubleClick, this, &OcclusionViewWidget::ViewDoubleClickSlot);
        Tovo::OpenGL::GLExtensions::Instance().AddWidget(view);
    }
}

// The indices 0, 1 and 2 are the numbers callers use in SetView and SetViewJawsVisible, so their
// order must stay. Any other index gives null, which those two ignore.
GLWidget* OcclusionViewWidget::GetView(int index) const
{
    switch (index) {
    case 0: return frontView;
    case 1: return upperJawView;
    case 2: return lowerJawView;
    default: return nullptr;
    }
}

void OcclusionViewWidget::FrontObjectPointPicked(GLWidget* view, Tovo::Math::GeometryObjectPoint point)
{
    if (view == frontView)
        GeometryObjectPointPickedSlot(view, point);
}

void OcclusionViewWidget::FrontViewPointPicked(GLWidget* view, Tovo::Math::Point origin, Tovo::Math::Vector direction)
{
    if (view == frontView)
        ViewPointPickedSlot(view, origin, direction);
}

bool OcclusionViewWidget::CanPickPoint() const
{
    return FocusedGLWidgetCanPickPoint();
}

void OcclusionViewWidget::SetStudy(Tovo::Studies::Study* shown)
{
    BaseViewWidget::SetStudy(shown);
    const int w = width();
    // The front view gets three fifths of the width. Taking the rest by subtraction keeps the sum
    // exact despite integer division: a width of 1003 splits into 602 and 401.
    mainSplitter->setSizes({w - 2 * w / 5, 2 * w / 5});
    for (GLWidget* view : {frontView, upperJawView, lowerJawView})
        view->SetStudy(shown, -1);
    const int h = height();
    // Both jaw views get the same height; the division drops the odd pixel, and the splitter fits
    // the sizes to its real height.
    sideSplitter->setSizes({h / 2, h / 2});
}

void OcclusionViewWidget::SetActive(bool active)
{
    for (GLWidget* view : {frontView, upperJawView, lowerJawView})
        view->SetActive(active);
}

// Schedules a redraw of the given views, then applies the scene's flags to the focused view, even
// if that view is not among those given. update() only queues the paint, so the flags are applied
// before the queued redraw takes place.
void OcclusionViewWidget::Repaint(std::initializer_list<GLWidget*> views)
{
    for (GLWidget* view : views)
        view->update();
    if (GLWidget* focused = GetFocusedGLWidget())
        focused->ApplySceneViewFlags();
}

void OcclusionViewWidget::RepaintGLViews()
{
    Repaint({frontView, upperJawView, lowerJawView});
}

void OcclusionViewWidget::UpdateViews()
{
    // The jaw views are left as they are; RepaintGLViews and UpdateOutline are the calls that
    // redraw all three.
    Repaint({frontView});
}

void OcclusionViewWidget::UpdateOutline()
{
    Repaint({frontView, upperJawView, lowerJawView});
}

void OcclusionViewWidget::Retranslate()
{
    for (GLWidget* view : {frontView, upperJawView, lowerJawView})
        view->Retranslate();
}

// Together with GetHighestObjectId this gives the range of object ids for the asking view. The
// lower jaw view starts at the first mandible id; the upper jaw view starts at 0 and is limited
// only at its top end; the front view is not limited by jaw. Without a study all views get the
// full range.
unsigned OcclusionViewWidget::GetLowestObjectId(GLWidget* asking) const
{
    if (study && asking == lowerJawView)
        return static_cast<unsigned>(Tovo::Geometry::GeometryObjectTypes::GetMandibleFirstObjectId());
    return 0;
}

unsigned OcclusionViewWidget::GetHighestObjectId(GLWidget* asking) const
{
    if (study && asking == upperJawView)
        return static_cast<unsigned>(Tovo::Geometry::GeometryObjectTypes::GetMaxillaLastObjectId());
    if (study && asking == lowerJawView)
        return static_cast<unsigned>(Tovo::Geometry::GeometryObjectTypes::GetMandibleLastObjectId());
    return OcclusionEveryId;
}

int OcclusionViewWidget::GetScreenShotWidth() const
{
    // The lower jaw view sits under the upper one and adds no width. The splitter handles are not
    // counted, so the picture has no gap for them.
    return upperJawView->width() + frontView->width();
}

int OcclusionViewWidget::GetScreenShotHeight() const
{
    // The front view spans the full height of the layout, so it alone gives the height.
    return frontView->height();
}

QImage* OcclusionViewWidget::ScreenShot(int width, int height)
{
    const int layoutWidth = GetScreenShotWidth(), layoutHeight = GetScreenShotHeight();
    // Places a view in the picture from its size on screen, the size of the layout and the
    // requested picture size.
    const auto rect = [&](unsigned x, unsigned y, const GLWidget* view) {
        return LayoutPicture::ViewRect(x, y, view->width(), view->height(), width, height, layoutWidth, layoutHeight);
    };
    const QRect frontRect = rect(0, 0, frontView);
    // The jaw views start where the front rectangle ends, and the lower one where the upper ends.
    // Using the widths and heights of the computed rectangles, not those on screen, puts the
    // offsets in the picture's own scale.
    const QRect upperRect = rect(static_cast<unsigned>(frontRect.width()), 0, upperJawView);
    const QRect lowerRect =
        rect(static_cast<unsigned>(frontRect.width()), static_cast<unsigned>(upperRect.height()), lowerJawView);

    std::unique_ptr<QImage> picture(LayoutPicture::Create("OcclusionViewWidget", width, height));
    if (!picture)
        return nullptr;
    {
        // The inner block ends the painter before the image is handed on, since a QImage must not
        // be given away or destroyed while a painter is still active on it. On the early return
        // the painter also goes first, then the unique_ptr frees the image.
        QPainter painter(picture.get());
        if (!painter.isActive()) {
            Utils::WriteLog("OcclusionViewWidget::ScreenShot Memory error (2)");
            return nullptr;
        }
        LayoutPicture::DrawTiledWithoutTexts(painter, frontView, frontRect);
        LayoutPicture::DrawTiledWithoutTexts(painter, upperJawView, upperRect);
        LayoutPicture::DrawTiledWithoutTexts(painter, lowerJawView, lowerRect);
    }
    // release() gives up ownership, so the unique_ptr no longer deletes the picture that Finish
    // receives.
    return LayoutPicture::Finish(picture.release());
}

void OcclusionViewWidget::SetView(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom,
                                  int viewIndex, Tovo::History::HistorySet* set)
{
    if (GLWidget* view = GetView(viewIndex))
        view->SetView(pan, angles.x, angles.y, angles.z, zoom, set);
}

void OcclusionViewWidget::ResetView(Tovo::History::HistorySet* set)
{
    // The same history set goes to each view, so one reset of the widget is gathered in one set.
    for (GLWidget* view : {frontView, upperJawView, lowerJawView})
        view->ResetView(set);
}

void OcclusionViewWidget::SetViewJawsVisible(bool maxilla, bool mandible, int viewIndex,
                                             Tovo::History::HistorySet* set)
{
    if (GLWidget* view = GetView(viewIndex))
        view->SetJawsVisible(maxilla, mandible, set);
}

bool OcclusionViewWidget::IsViewPointPickingView(GLWidget* asking) const
{
    // Only the front view's view points reach the scene.
    return asking == frontView && IsViewPointOwner(asking);
}

void OcclusionViewWidget::ViewDoubleClickSlot(GLWidget* view)
{
    emit ViewDoubleClick(view);
}

} // namespace Tovo::Components
