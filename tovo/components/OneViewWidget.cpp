/*
 * Fills the whole layout with one GLWidget and hands it the study, repaint requests, camera
 * changes and jaw flags that reach the layout. The study goes to the base class first and then to
 * the view, and the scene is looked up from it afresh whenever a method needs it. Picks come back
 * from the view as signals wired in the constructor. Screenshots are drawn from the same view,
 * with its decorations off for the time of the drawing.
 */
#include "tovo/components/OneViewWidget.h"

#include "tovo/components/GLWidget.h"
#include "tovo/components/LayoutPicture.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <QHBoxLayout>
#include <QPainter>

#include <memory>

namespace Tovo::Components {

OneViewWidget::OneViewWidget(QWidget* parent) : BaseViewWidget(parent)
{
    // This layout starts with meshes only: neither the volume nor the planes are drawn, and
    // CanShowPlanes refuses the planes as well.
    state.showVolume = false;
    state.showPlanes = false;
    state.show3DObjects = true;

    view = new GLWidget(this, this, 0, 0.6f, -1);
    view->setMinimumSize(200, 200);
    // Given this as parent, the box layout becomes the widget's own layout, and with zero margins
    // the view covers the full area.
    boxLayout = new QHBoxLayout(this);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(view);

    view->SetCuttingPolylineShown(true);
    view->SetOrientationPointsShown(true);
    view->SetExtraPickHintsShown(true);
    view->SetTransformInfoShown(true);
    view->SetLegendsShown(true);
    view->SetIconViewButtonsShown(true);

    connect(view, &GLWidget::FocusIn, this, &BaseViewWidget::FocusInGLWidgetSlot);
    ConnectPickSignals(view);
    connect(view, &GLWidget::FinishGeometryObjectPointPicked, this,
            &OneViewWidget::FinishGeometryObjectPointPickedSlot);
    // The single view has the focus from the start, so CanPickPoint, which asks about the focused
    // view, need not wait for a click.
    SetFocusedGLWidget(view);
    Tovo::OpenGL::GLExtensions::Instance().AddWidget(view);
}

void OneViewWidget::CopyViewFrom(const GLWidget* source, Tovo::History::HistorySet* set)
{
    view->CopyViewState(*source, set);
}

void OneViewWidget::FinishGeometryObjectPointPickedSlot(GLWidget* /*picking*/)
{
    // Without a study, or with a study that has no active geometry, the release of a pick is
    // ignored.
    if (Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr)
        scene->CommitFaceSelection();
}

bool OneViewWidget::CanDragCephalometryPoints() const
{
    return true;
}

bool OneViewWidget::CanPickPoint() const
{
    return FocusedGLWidgetCanPickPoint();
}

void OneViewWidget::SetStudy(Tovo::Studies::Study* shown)
{
    BaseViewWidget::SetStudy(shown);
    view->SetStudy(shown, -1);
}

void OneViewWidget::SetActive(bool active)
{
    view->SetActive(active);
}

void OneViewWidget::RepaintGLViews()
{
    // update() only queues a paint event, so several calls in a row before the event loop runs
    // lead to one repaint.
    view->update();
}

void OneViewWidget::UpdateViews()
{
    view->update();
}

void OneViewWidget::UpdateOutline()
{
    view->update();
}

void OneViewWidget::Retranslate()
{
    view->Retranslate();
}

bool OneViewWidget::CanShowPlanes() const
{
    return false;
}

bool OneViewWidget::CanShowOutline() const
{
    // A missing study or scene answers false, so the outline is tied to a scene that exists and
    // has its cephalometry tab open.
    const Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    return scene && scene->IsCephalometryTabActive();
}

int OneViewWidget::GetScreenShotWidth() const
{
    return view->width();
}

int OneViewWidget::GetScreenShotHeight() const
{
    return view->height();
}

QImage* OneViewWidget::ScreenShot(int width, int height)
{
    const QRect rect = LayoutPicture::ViewRect(0, 0, view->width(), view->height(), width, height,
                                               GetScreenShotWidth(), GetScreenShotHeight());
    // The unique_ptr frees the picture on the early return below; release() gives it up when it is
    // passed to Finish.
    std::unique_ptr<QImage> picture(LayoutPicture::Create("OneViewWidget", width, height));
    if (!picture)
        return nullptr;
    {
        // The inner block destroys the painter before Finish gets the picture, as a QImage should
        // not be handed on while a painter is still active on it.
        QPainter painter(picture.get());
        if (!painter.isActive()) {
            Utils::WriteLog("OneViewWidget::ScreenShot Memory error (2)");
            return nullptr;
        }
        // The previous setting is remembered and put back after drawing, so a view whose
        // decorations were already off stays that way.
        const bool decorations = view->AreDecorationsShown();
        view->SetDecorationsShown(false);
        LayoutPicture::DrawTiled(painter, view, rect);
        view->SetDecorationsShown(decorations);
        view->update();
    }
    return LayoutPicture::Finish(picture.release());
}

void OneViewWidget::SetView(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom,
                            int viewIndex, Tovo::History::HistorySet* set)
{
    // There is one view here, so a request for index 1 or 2, which a layout of several views could
    // serve, is dropped without touching the camera.
    if (viewIndex == 0)
        view->SetView(pan, angles.x, angles.y, angles.z, zoom, set);
}

void OneViewWidget::ResetView(Tovo::History::HistorySet* set)
{
    view->ResetView(set);
}

void OneViewWidget::SetViewJawsVisible(bool maxilla, bool mandible, int viewIndex, Tovo::History::HistorySet* set)
{
    if (viewIndex == 0)
        view->SetJawsVisible(maxilla, mandible, set);
}

bool OneViewWidget::IsViewPointPickingView(GLWidget* asking) const
{
    return IsViewPointOwner(asking);
}

} // namespace Tovo::Components
