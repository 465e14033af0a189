/*
 * Shows the active scene in two GL views divided by a splitter and carries out the layout calls of
 * BaseViewWidget on them. Study, activation, repaint, language and reset calls go to both views;
 * calls with a view index reach one of them through GetView. Focus signals run back from the views
 * to the base class, whose focused view decides which flags RepaintAll applies. ScreenShot draws
 * both views into one picture of the asked size.
 */
#include "tovo/components/DoubleViewWidget.h"

#include "tovo/components/GLWidget.h"
#include "tovo/components/LayoutPicture.h"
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

constexpr int TwoViewFrontFixedView = 0;
constexpr int TwoViewOverviewFixedView = 6;

} // namespace

DoubleViewWidget::DoubleViewWidget(QWidget* parent) : BaseViewWidget(parent)
{
    state.showVolume = false;
    state.showPlanes = false;
    state.show3DObjects = true;

    // The splitter is made before the views, which take it as their first constructor argument;
    // the order of addWidget then puts the left view first.
    splitter = new QSplitter(this);
    splitter->setHandleWidth(1);
    leftView = new GLWidget(splitter, this, TwoViewFrontFixedView, 0.7f, -1);
    rightView = new GLWidget(splitter, this, TwoViewOverviewFixedView, 0.7f, -1);
    for (GLWidget* view : {leftView, rightView}) {
        view->setMinimumSize(200, 200);
        splitter->addWidget(view);
    }
    boxLayout = new QHBoxLayout;
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(splitter);
    setLayout(boxLayout);
    // The views' minimum sizes stay out of the window's stack of layouts, so that the dock tabs
    // beside it can still be widened.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    for (GLWidget* view : {leftView, rightView}) {
        view->SetCuttingPolylineShown(true);
        view->SetExtraPickHintsShown(true);
    }
    rightView->SetTransformInfoShown(true);
    rightView->SetLegendsShown(true);

    for (GLWidget* view : {leftView, rightView}) {
        connect(view, &GLWidget::FocusIn, this, &BaseViewWidget::FocusInGLWidgetSlot);
        ConnectPickSignals(view);
        connect(view, &GLWidget::DoubleClick, this, &DoubleViewWidget::ViewDoubleClickSlot);
        Tovo::OpenGL::GLExtensions::Instance().AddWidget(view);
    }
    SetFocusedGLWidget(rightView);
}

GLWidget* DoubleViewWidget::GetView(int index) const
{
    // SetView and SetViewJawsVisible rely on the null for other indexes: they then leave both
    // views and the history set alone.
    switch (index) {
    case 0: return leftView;
    case 1: return rightView;
    default: return nullptr;
    }
}

bool DoubleViewWidget::CanPickPoint() const
{
    return FocusedGLWidgetCanPickPoint();
}

void DoubleViewWidget::SetStudy(Tovo::Studies::Study* shown)
{
    BaseViewWidget::SetStudy(shown);
    // Puts the divider back in the middle whenever a study is set, wherever the user had dragged
    // it. The right side takes the odd pixel: 801 gives 400 and 401.
    splitter->setSizes({width() / 2, width() - width() / 2});
    for (GLWidget* view : {leftView, rightView})
        view->SetStudy(shown, -1);
}

void DoubleViewWidget::SetActive(bool active)
{
    for (GLWidget* view : {leftView, rightView})
        view->SetActive(active);
}

void DoubleViewWidget::RepaintAll()
{
    // update() only schedules the painting, so the flags applied below are in place before the
    // views draw.
    for (GLWidget* view : {leftView, rightView})
        view->update();
    if (GLWidget* focused = GetFocusedGLWidget())
        focused->ApplySceneViewFlags();
}

void DoubleViewWidget::RepaintGLViews()
{
    RepaintAll();
}

void DoubleViewWidget::UpdateViews()
{
    RepaintAll();
}

void DoubleViewWidget::UpdateOutline()
{
    RepaintAll();
}

void DoubleViewWidget::Retranslate()
{
    for (GLWidget* view : {leftView, rightView})
        view->Retranslate();
}

int DoubleViewWidget::GetScreenShotWidth() const
{
    // The splitter's handle is not counted, as the picture holds just the two views.
    return leftView->width() + rightView->width();
}

int DoubleViewWidget::GetScreenShotHeight() const
{
    // A horizontal splitter gives its children the same height, so the left view stands for both.
    return leftView->height();
}

QImage* DoubleViewWidget::ScreenShot(int width, int height)
{
    const int layoutWidth = GetScreenShotWidth(), layoutHeight = GetScreenShotHeight();
    const auto rect = [&](unsigned x, const GLWidget* view) {
        return LayoutPicture::ViewRect(x, 0, view->width(), view->height(), width, height, layoutWidth, layoutHeight);
    };
    const QRect leftRect = rect(0, leftView);
    // Starts at the width computed for the left rectangle in the picture, not at leftView's width
    // on the screen.
    const QRect rightRect = rect(static_cast<unsigned>(leftRect.width()), rightView);

    std::unique_ptr<QImage> picture(LayoutPicture::Create("DoubleViewWidget", width, height));
    if (!picture)
        return nullptr;
    {
        // The painter has a block of its own because it must end before the image is handed on; on
        // the early return it is likewise destroyed before the image.
        QPainter painter(picture.get());
        if (!painter.isActive()) {
            Utils::WriteLog("DoubleViewWidget::ScreenShot Memory error (2)");
            return nullptr;
        }
        LayoutPicture::DrawTiled(painter, leftView, leftRect);
        LayoutPicture::DrawTiled(painter, rightView, rightRect);
    }
    // Ownership is given up only here, so the earlier returns free the picture.
    return LayoutPicture::Finish(picture.release());
}

void DoubleViewWidget::SetView(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom,
                               int viewIndex, Tovo::History::HistorySet* set)
{
    if (GLWidget* view = GetView(viewIndex))
        view->SetView(pan, angles.x, angles.y, angles.z, zoom, set);
}

void DoubleViewWidget::ResetView(Tovo::History::HistorySet* set)
{
    for (GLWidget* view : {leftView, rightView})
        view->ResetView(set);
}

void DoubleViewWidget::SetViewJawsVisible(bool maxilla, bool mandible, int viewIndex, Tovo::History::HistorySet* set)
{
    if (GLWidget* view = GetView(viewIndex))
        view->SetJawsVisible(maxilla, mandible, set);
}

bool DoubleViewWidget::IsViewPointPickingView(GLWidget* asking) const
{
    return IsViewPointOwner(asking);
}

void DoubleViewWidget::ViewDoubleClickSlot(GLWidget* view)
{
    // Directly connected slots run inside the emit, so the view must still exist when they return.
    emit ViewDoubleClick(view);
    EndMouseInteraction(view);
}

} // namespace Tovo::Components
