/*
 * Arranges four GLWidget views in nested splitters and passes the calls made on the layout on to
 * them. The constructor builds the views, wires their focus, pick and double-click signals and
 * gives the focus to the overview. Later calls either run over the four views or reach a single
 * one through GetView's index. The repaint entry points end in RepaintAll, and ScreenShot joins
 * the views' own pictures into one image whose cells follow the grid on screen.
 */
#include "tovo/components/FourViewWidget.h"

#include "tovo/components/GLWidget.h"
#include "tovo/components/LayoutPicture.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/utils/Log.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSplitter>

#include <memory>

namespace Tovo::Components {

// The splitters, views and layout made here end up with a Qt parent, so they go with this widget
// and the class needs no destructor of its own.
FourViewWidget::FourViewWidget(QWidget* parent) : BaseViewWidget(parent)
{
    state.showVolume = false;
    state.showPlanes = false;
    state.show3DObjects = true;

    outerSplitter = new QSplitter(this);
    leftColumn = new QSplitter(Qt::Vertical, outerSplitter);
    rightColumn = new QSplitter(Qt::Vertical, outerSplitter);
    leftColumn->setHandleWidth(1);
    rightColumn->setHandleWidth(1);

    // Each call appends below what its column already holds, so the order of the four calls fixes
    // the grid: left above front, right above overview. ScreenShot lays out its cells by the same
    // order and has to change along with it. The zoom of 0.7 also gives each view a reset zoom of
    // 0.175, a quarter of it.
    const auto makeView = [this](QSplitter* column, int fixedView) {
        auto* view = new GLWidget(column, this, fixedView, 0.7f, -1);
        view->setMinimumSize(200, 200);
        column->addWidget(view);
        return view;
    };
    leftView = makeView(leftColumn, 2);
    frontView = makeView(leftColumn, 0);
    rightView = makeView(rightColumn, 3);
    overview = makeView(rightColumn, 6);

    outerSplitter->addWidget(leftColumn);
    outerSplitter->addWidget(rightColumn);
    outerSplitter->setHandleWidth(1);
    boxLayout = new QHBoxLayout;
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(outerSplitter);
    setLayout(boxLayout);

    for (GLWidget* view : {leftView, rightView, frontView, overview}) {
        view->SetCuttingPolylineShown(true);
        view->SetExtraPickHintsShown(true);
        view->SetOrientationPointsShown(true);
    }
    overview->SetTransformInfoShown(true);
    overview->SetLegendsShown(true);

    for (GLWidget* view : {leftView, rightView, frontView, overview}) {
        connect(view, &GLWidget::FocusIn, this, &BaseViewWidget::FocusInGLWidgetSlot);
        ConnectPickSignals(view);
        connect(view, &GLWidget::DoubleClick, this, &FourViewWidget::ViewDoubleClickSlot);
        Tovo::OpenGL::GLExtensions::Instance().AddWidget(view);
    }
    // Picking and repainting ask for the focused view, so one is chosen before the user has
    // clicked anywhere.
    SetFocusedGLWidget(overview);
}

// The index is neither the order of construction nor the fixed view number given to makeView: the
// front view is index 2 here but was made with view number 0. An index outside 0 to 3 gives null,
// which SetView and SetViewJawsVisible take as nothing to do.
GLWidget* FourViewWidget::GetView(int index) const
{
    switch (index) {
    case 0: return leftView;
    case 1: return rightView;
    case 2: return frontView;
    case 3: return overview;
    default: return nullptr;
    }
}

bool FourViewWidget::CanPickPoint() const
{
    return FocusedGLWidgetCanPickPoint();
}

void FourViewWidget::SetStudy(Tovo::Studies::Study* shown)
{
    BaseViewWidget::SetStudy(shown);
    // Runs on each call, so handles the user has dragged return to the middle. The second size is
    // the remainder, which keeps the sum exact: a width of 801 gives 400 and 401.
    const int w = width(), h = height();
    outerSplitter->setSizes({w * 2 / 4, w - w * 2 / 4});
    leftColumn->setSizes({h * 2 / 4, h - h * 2 / 4});
    rightColumn->setSizes({h * 2 / 4, h - h * 2 / 4});
    for (GLWidget* view : {leftView, rightView, frontView, overview})
        view->SetStudy(shown, -1);
}

void FourViewWidget::SetActive(bool active)
{
    for (GLWidget* view : {leftView, rightView, frontView, overview})
        view->SetActive(active);
}

void FourViewWidget::RepaintAll()
{
    for (GLWidget* view : {leftView, rightView, frontView, overview})
        view->update();
    // The updates above are only queued, so the focused view's flags reach the scene before those
    // paints run.
    if (GLWidget* focused = GetFocusedGLWidget())
        focused->ApplySceneViewFlags();
}

void FourViewWidget::RepaintGLViews()
{
    RepaintAll();
}

void FourViewWidget::UpdateViews()
{
    RepaintAll();
}

void FourViewWidget::UpdateOutline()
{
    RepaintAll();
}

void FourViewWidget::Retranslate()
{
    for (GLWidget* view : {leftView, rightView, frontView, overview})
        view->Retranslate();
}

bool FourViewWidget::CanShowPlanes() const
{
    return false;
}

// Counts the views alone, without the one-pixel handle between the columns: two views of 400 give
// 800.
int FourViewWidget::GetScreenShotWidth() const
{
    return leftView->width() + rightView->width();
}

int FourViewWidget::GetScreenShotHeight() const
{
    return frontView->height() + leftView->height();
}

QImage* FourViewWidget::ScreenShot(int width, int height)
{
    const int layoutWidth = GetScreenShotWidth(), layoutHeight = GetScreenShotHeight();
    const auto rect = [&](unsigned x, unsigned y, const GLWidget* view) {
        return LayoutPicture::ViewRect(x, y, view->width(), view->height(), width, height, layoutWidth, layoutHeight);
    };
    // The offsets of the later cells come from rectangles already computed for this picture size,
    // not from the widgets' own sizes.
    const QRect leftRect = rect(0, 0, leftView);
    const QRect rightRect = rect(static_cast<unsigned>(leftRect.width()), 0, rightView);
    const QRect frontRect = rect(0, static_cast<unsigned>(leftRect.height()), frontView);
    const QRect overviewRect =
        rect(static_cast<unsigned>(frontRect.width()), static_cast<unsigned>(rightRect.height()), overview);

    // Held here so that an early return frees the image; release hands it on at the end.
    std::unique_ptr<QImage> picture(LayoutPicture::Create("FourViewWidget", width, height));
    if (!picture)
        return nullptr;
    {
        // The inner block destroys the painter before Finish takes the image, since painting must
        // have ended by then.
        QPainter painter(picture.get());
        if (!painter.isActive()) {
            Utils::WriteLog("FourViewWidget::ScreenShot Memory error (2)");
            return nullptr;
        }
        LayoutPicture::DrawTiled(painter, leftView, leftRect);
        LayoutPicture::DrawTiled(painter, rightView, rightRect);
        LayoutPicture::DrawTiled(painter, frontView, frontRect);
        LayoutPicture::DrawTiled(painter, overview, overviewRect);
    }
    return LayoutPicture::Finish(picture.release());
}

void FourViewWidget::SetView(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom,
                             int viewIndex, Tovo::History::HistorySet* set)
{
    if (GLWidget* view = GetView(viewIndex))
        view->SetView(pan, angles.x, angles.y, angles.z, zoom, set);
}

void FourViewWidget::ResetView(Tovo::History::HistorySet* set)
{
    for (GLWidget* view : {leftView, rightView, frontView, overview})
        view->ResetView(set);
}

void FourViewWidget::SetViewJawsVisible(bool maxilla, bool mandible, int viewIndex, Tovo::History::HistorySet* set)
{
    if (GLWidget* view = GetView(viewIndex))
        view->SetJawsVisible(maxilla, mandible, set);
}

bool FourViewWidget::IsViewPointPickingView(GLWidget* asking) const
{
    return IsViewPointOwner(asking);
}

// Directly connected receivers run inside the emit, while the view's mouse interaction is still
// open; it is ended after they return.
void FourViewWidget::ViewDoubleClickSlot(GLWidget* view)
{
    emit ViewDoubleClick(view);
    EndMouseInteraction(view);
}

} // namespace Tovo::Components
