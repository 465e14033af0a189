/*
 * Shows an implant in two cross-section views and keeps them, two scroll bars and the undo history
 * in step with the study's volume. A moved bar writes into the volume, and UpdateScrollbars copies
 * the volume's values back with the bars' signals blocked, so the two directions do not feed each
 * other. The bar and splitter slots remember the id of the command they last recorded and record
 * nothing more while the history's top set still has it. mainView and splitterView name places,
 * not fixed widgets, since SwapViews exchanges the pointers.
 */
#include "tovo/components/ImplantViewWidget.h"

#include "tovo/components/LayoutPicture.h"
#include "tovo/components/PanoramicSlicesWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/implants/Implant.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/math/Matrix.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>

#include <memory>

namespace Tovo::Components {

using Tovo::History::HistoryManager;
using Tovo::History::HistorySet;

ImplantViewWidget::ImplantViewWidget(QWidget* parent) : BaseViewWidget(parent)
{
    mainView = new PanoramicSlicesWidget(this);
    splitterView = new PanoramicSlicesWidget(this);
    splitter = new QSplitter(Qt::Horizontal);
    splitter->setHandleWidth(1);
    splitter->addWidget(splitterView);
    moveScrollBar = new QScrollBar(Qt::Vertical);
    rotateScrollBar = new QScrollBar(Qt::Vertical);
    boxLayout = new QHBoxLayout;
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(0);
    boxLayout->addWidget(mainView, 1);
    boxLayout->addWidget(splitter, 1);
    boxLayout->addWidget(moveScrollBar);
    boxLayout->addWidget(rotateScrollBar);
    // setLayout makes this widget the parent of the splitter and the scroll bars, which were
    // created without one, so Qt deletes them with it.
    setLayout(boxLayout);
    for (ImageWidget* view : std::initializer_list<ImageWidget*>{mainView, splitterView})
        connect(view, &ImageWidget::FocusIn, this, &BaseViewWidget::FocusInImageWidgetSlot);
    connect(moveScrollBar, &QScrollBar::valueChanged, this,
            &ImplantViewWidget::PanoramicSlicesMoveScrollBarValueChangedSlot);
    connect(rotateScrollBar, &QScrollBar::valueChanged, this,
            &ImplantViewWidget::LeftPanoramicSlicesRotateScrollBarValueChangedSlot);
    connect(splitter, &QSplitter::splitterMoved, this, &ImplantViewWidget::SplitterMovedSlot);
    SetFocusedImageWidget(mainView);
}

void ImplantViewWidget::SetSliceViewMode(int mode)
{
    for (PanoramicSlicesWidget* view : {mainView, splitterView})
        view->SetOperationMode(mode, true);
}

void ImplantViewWidget::SetStudy(Tovo::Studies::Study* shown)
{
    // The base class goes first because UpdateScrollbars below reads study, which this class does
    // not assign itself.
    BaseViewWidget::SetStudy(shown);
    for (PanoramicSlicesWidget* view : {mainView, splitterView})
        view->SetStudy(shown);
    UpdateScrollbars();
}

void ImplantViewWidget::UpdateSlicesIfStudy()
{
    for (PanoramicSlicesWidget* view : {mainView, splitterView}) {
        if (study)
            view->UpdateAndRepaint();
        else
            view->update();
    }
}

void ImplantViewWidget::UpdateSlices()
{
    UpdateSlicesIfStudy();
    UpdateScrollbars();
}

void ImplantViewWidget::UpdateOutline()
{
    UpdateSlices();
}

void ImplantViewWidget::ResetView(HistorySet* set)
{
    for (PanoramicSlicesWidget* view : {mainView, splitterView})
        view->ResetView(set);
}

// ---- Scroll bars ----

void ImplantViewWidget::UpdateScrollbars()
{
    const Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    // setRange and setValue can both emit valueChanged, whose slots would write the value back
    // into the volume and could record a command. The blockers last until the function returns.
    const QSignalBlocker moveBlocker(moveScrollBar), rotateBlocker(rotateScrollBar);
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    if (const Tovo::Implants::Implant* implant = scene->GetCurrentImplant()) {
        // The range comes before the value, since a QScrollBar clamps its value to the range it
        // has at that moment. An insert height of 4 mm and an implant height of 11.5 mm give -40
        // to 115. With no current implant the move bar stays as it was.
        moveScrollBar->setRange(static_cast<int>(implant->GetInsertOrSleeveHeight() * -10.0),
                                static_cast<int>(implant->GetImplantHeight(true) * 10.0));
        moveScrollBar->setValue(volume.GetParameters().m_nImplantSlicePosition);
    }
    // The bar ends at 36 x 5 = 180 degrees, so a larger turn is first brought down to 180 in the
    // volume. The division by 5 truncates: 137 degrees put the bar at 27, while the volume keeps
    // 137 until the bar is moved.
    if (volume.GetParameters().m_nSlicesRotation > 180)
        volume.SetSlicesRotation(180, false);
    rotateScrollBar->setRange(0, 36);
    rotateScrollBar->setValue(volume.GetParameters().m_nSlicesRotation / 5);
}

void ImplantViewWidget::PanoramicSlicesMoveScrollBarValueChangedSlot(int value)
{
    if (!study)
        return;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    // The first change of a drag records a command and keeps its id; the next ones find that id in
    // the top set and pass false. Once the top set no longer has it, a change records again. A
    // returned 0 leaves the remembered id alone.
    if (moveHistoryId != 0 && HistoryManager::GetInstance()->TopSetHasCommandId(moveHistoryId))
        volume.SetImplantSlicePosition(value, false);
    else if (const std::uint32_t id = volume.SetImplantSlicePosition(value, true))
        moveHistoryId = id;
}

void ImplantViewWidget::LeftPanoramicSlicesRotateScrollBarValueChangedSlot(int value)
{
    if (!study)
        return;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    if (rotationHistoryId != 0 && HistoryManager::GetInstance()->TopSetHasCommandId(rotationHistoryId))
        volume.SetSlicesRotation(value * 5, false);
    else if (const std::uint32_t id = volume.SetSlicesRotation(value * 5, true))
        rotationHistoryId = id;
}

// ---- Implant, splitter and swap ----

void ImplantViewWidget::ImplantSelectedSlot(Tovo::Implants::Implant* implant, bool select)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene || !implant)
        return;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    {
        // The changes below share this one scope, and the inner block ends it before UpdateSlices
        // reads the new state.
        Tovo::History::CommandsSet scope(true);
        scene->SetActiveImplantObject(implant, &scope);
        // The section's frame is the implant's without its turn about the vertical (the scene
        // shares the volume's millimetres).
        const Tovo::Math::Matrix item = scene->GetItemMatrix(implant);
        Tovo::Math::Matrix frame = item;
        frame.RotateZ(-item.GetRotationAngles().z);
        volume.SetSectionDirection(Tovo::Math::Vector(frame.GetRotationAngles()), &scope, false);
        // The item matrix takes the box's centre from the implant's own coordinates to the
        // scene's.
        volume.SetSectionCenter(implant->GetBoundingBox().GetCenter().Transform(item), true, &scope, false);
        if (select)
            volume.SelectPanoramicToothMarks(implant->GetImplantParameters().toothNumber, false, &scope);
        scope.NotifyVolumeAndSceneChanged();
    }
    UpdateSlices();
}

void ImplantViewWidget::SplitterMovedSlot(int, int)
{
    if (!study)
        return;
    HistoryManager* history = HistoryManager::GetInstance();
    std::unique_ptr<HistorySet> set;
    // set stays null while the earlier fit is still in the top set; ResetView is then called
    // without a set to record into.
    if (fitHistoryId == 0 || !history->TopSetHasCommandId(fitHistoryId))
        set = std::make_unique<HistorySet>();
    ResetView(set.get());
    // A set without commands is not pushed, and the unique_ptr frees it. The id has to be read
    // before release() empties the pointer.
    if (set && set->GetCommandCount() > 0) {
        fitHistoryId = set->GetFirstCommandId();
        history->PushSet(set.release());
        emit UpdateComponentsSignal();
    }
}

void ImplantViewWidget::SwapViews()
{
    PanoramicSlicesWidget* toSplitter = mainView;
    PanoramicSlicesWidget* toLayout = splitterView;
    // Repainting is held back during the exchange. Inserting a widget into the splitter or the
    // layout also gives it its new parent, and index 0 with stretch 1 repeats the constructor's
    // arrangement.
    setUpdatesEnabled(false);
    boxLayout->removeWidget(toSplitter);
    splitter->insertWidget(0, toSplitter);
    boxLayout->insertWidget(0, toLayout, 1);
    mainView = toLayout;
    splitterView = toSplitter;
    // Taken out of their old places they were hidden.
    toLayout->show();
    toSplitter->show();
    setUpdatesEnabled(true);
    // The exchange is a step of its own in the history, which holds nothing to reverse.
    HistoryManager::GetInstance()->PushSet(new HistorySet);
    UpdateSlices();
}

// ---- Picture ----

int ImplantViewWidget::GetScreenShotWidth() const
{
    return mainView->width() + splitterView->width();
}

int ImplantViewWidget::GetScreenShotHeight() const
{
    return mainView->height();
}

QImage* ImplantViewWidget::ScreenShot(int width, int height)
{
    const int layoutWidth = GetScreenShotWidth(), layoutHeight = GetScreenShotHeight();
    std::unique_ptr<QImage> picture(LayoutPicture::Create("ImplantViewWidget", width, height));
    if (!picture)
        return nullptr;
    {
        // The painter lives in an inner block so that it has finished with the image before Finish
        // receives it.
        QPainter painter(picture.get());
        if (!painter.isActive()) {
            Utils::WriteLog("ImplantViewWidget::ScreenShot Memory error (2)");
            return nullptr;
        }
        unsigned x = 0;
        for (PanoramicSlicesWidget* view : {mainView, splitterView}) {
            view->SetInformationTextShown(false);
            const QRect rect =
                LayoutPicture::ViewRect(x, 0, view->width(), view->height(), width, height, layoutWidth, layoutHeight);
            painter.drawPixmap(rect, view->grab());
            view->SetInformationTextShown(true);
            // x advances by the width really drawn, so rounding in the scaling leaves no gap
            // between the two pictures.
            x += static_cast<unsigned>(rect.width());
        }
    }
    return LayoutPicture::Finish(picture.release());
}

} // namespace Tovo::Components
