#include "tovo/components/DICOMViewWidget.h"

#include "tovo/components/Axis.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/LayoutPicture.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/components/HistoryCommandDICOMViewWidget.h"
#include "tovo/implants/Implant.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSplitter>

#include <algorithm>
#include <cmath>

#include <memory>
#include <vector>

namespace Tovo::Components {

using Tovo::History::HistoryManager;
using Tovo::History::HistorySet;
using Tovo::Math::Point;
using Tovo::Math::Vector;

DICOMViewWidget::DICOMViewWidget(QWidget* parent) : BaseViewWidget(parent)
{
    leftColumn = new QSplitter(Qt::Vertical);
    leftColumn->setHandleWidth(1);
    rightColumn = new QSplitter(Qt::Vertical);
    rightColumn->setHandleWidth(1);
    outerSplitter = new QSplitter(Qt::Horizontal);
    outerSplitter->addWidget(leftColumn);
    outerSplitter->addWidget(rightColumn);
    outerSplitter->setHandleWidth(1);

    // The views' axes are volume millimetre directions, where x runs to the patient's right, y to
    // the back and z to the head. The slices are shown as radiologists read them: axial from the
    // feet with the front up, coronal from the front with the head up (the patient's right on
    // the screen's left in both), sagittal with the head up and the front on the left. Each view's
    // normal (axisU x axisV) points against the volume axis it looks along, hence the turn sign
    // -1 of all three: a drag turns the cross lines with the mouse.
    coronalView = new DICOMWidget(Vector(-1, 0, 0), Vector(0, 0, -1), -1.0f, this);
    leftColumn->addWidget(coronalView);
    coronalView->SetLayoutIconsShown(true, false);
    axialView = new DICOMWidget(Vector(-1, 0, 0), Vector(0, 1, 0), -1.0f, this);
    leftColumn->addWidget(axialView);
    axialView->SetLayoutIconsShown(true, false);
    axialView->SetCurveButtonShown(true);
    sagittalView = new DICOMWidget(Vector(0, 1, 0), Vector(0, 0, -1), -1.0f, this);
    rightColumn->addWidget(sagittalView);
    sagittalView->SetLayoutIconsShown(true, false);

    ApplyAppearance();

    glView = new GLWidget(this, this, 0, 0.7f, -1);
    glView->setMinimumSize(200, 200);
    rightColumn->addWidget(glView);
    glView->SetLayoutButtonsShown(true);

    boxLayout = new QHBoxLayout;
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(outerSplitter);
    setLayout(boxLayout);

    glView->SetCuttingPolylineShown(true);
    glView->SetOrientationPointsShown(true);
    glView->SetExtraPickHintsShown(true);
    glView->SetLegendsShown(true);

    for (DICOMWidget* view : {coronalView, axialView, sagittalView})
        connect(view, &ImageWidget::FocusIn, this, &BaseViewWidget::FocusInImageWidgetSlot);
    connect(glView, &GLWidget::FocusIn, this, &BaseViewWidget::FocusInGLWidgetSlot);
    ConnectPickSignals(glView);
    // An implant clicked in the 3D view turns the slices onto it, as one chosen on a slice does.
    connect(glView, &GLWidget::ImplantSelected, this, &DICOMViewWidget::ImplantSelectedSlot);
    SetFocusedGLWidget(glView);
    connect(glView, &GLWidget::DoubleClick, this, &DICOMViewWidget::ViewDoubleClickSlot);
    Tovo::OpenGL::GLExtensions::Instance().AddWidget(glView);

    for (DICOMWidget* view : {coronalView, axialView, sagittalView})
        connect(view, &DICOMWidget::CreatePanoramicView, this, &DICOMViewWidget::CreatePanoramicViewSlot);
    for (QSplitter* splitter : {outerSplitter, leftColumn, rightColumn})
        connect(splitter, &QSplitter::splitterMoved, this, &DICOMViewWidget::SplitterMovedSlot);
    for (DICOMWidget* view : {coronalView, axialView, sagittalView}) {
        connect(view, &DICOMWidget::ImplantSelected, this, &DICOMViewWidget::ImplantSelectedSlot);
        connect(view, &DICOMWidget::ToothPositionSelected, this, &DICOMViewWidget::ToothPositionSelectedSlot);
        connect(view, &DICOMWidget::SetFullScreenView, this, &DICOMViewWidget::SetFullScreenViewSlot);
        connect(view, &DICOMWidget::Set2x2View, this, &DICOMViewWidget::Set2x2ViewSlot);
        connect(view, &DICOMWidget::Set1x3View, this, &DICOMViewWidget::Set1x3ViewSlot);
    }
    connect(glView, &GLWidget::SetFullScreenView, this, &DICOMViewWidget::SetFullScreenViewSlot);
    connect(glView, &GLWidget::Set2x2View, this, &DICOMViewWidget::Set2x2ViewSlot);
    connect(glView, &GLWidget::Set1x3View, this, &DICOMViewWidget::Set1x3ViewSlot);
}

void DICOMViewWidget::ApplyAppearance()
{
    // Each cross line has the colour of the slice it traces.
    const QColor red(255, 64, 64), yellow(255, 255, 64), blue(64, 64, 255);
    coronalView->SetAppearance(red, yellow, blue, Axis::Coronal().GetLabel());
    axialView->SetAppearance(red, blue, yellow, Axis::Axial().GetLabel());
    sagittalView->SetAppearance(blue, yellow, red, Axis::Sagittal().GetLabel());
}

QWidget* DICOMViewWidget::ViewAt(int index) const
{
    QWidget* const views[] = {coronalView, axialView, sagittalView, glView};
    return views[index];
}

// ---- Arrangement ----

DICOMViewWidget::~DICOMViewWidget()
{
    // Views and splitters left out of the current arrangement have no parent.
    std::vector<QWidget*> detached;
    for (QWidget* widget : std::initializer_list<QWidget*>{outerSplitter, leftColumn, rightColumn, coronalView,
                                                           axialView, sagittalView, glView})
        if (!widget->parentWidget())
            detached.push_back(widget);
    for (QWidget* widget : detached)
        delete widget;
}

void DICOMViewWidget::SetLayoutMode(int mode, QWidget* newMainView, QWidget* focus, bool record)
{
    // The large arrangements need their large view.
    if ((mode == OnePlusThree || mode == FullScreen) && !newMainView)
        return;
    auto set = std::make_unique<HistorySet>();
    set->AddCommand(new Tovo::History::Components::HistoryCommandDICOMViewWidget(
        set.get(), 0, this, mainView, layoutMode, GetFocusedImageWidget()));
    setUpdatesEnabled(false);

    for (QWidget* widget : std::initializer_list<QWidget*>{outerSplitter, leftColumn, rightColumn, coronalView,
                                                           axialView, sagittalView, glView})
        widget->setParent(nullptr);
    if (mode == FullScreen) {
        boxLayout->addWidget(newMainView);
    } else if (mode == Grid) {
        outerSplitter->addWidget(leftColumn);
        outerSplitter->addWidget(rightColumn);
        leftColumn->addWidget(coronalView);
        leftColumn->addWidget(axialView);
        rightColumn->addWidget(sagittalView);
        rightColumn->addWidget(glView);
        boxLayout->addWidget(outerSplitter);
    } else if (mode == OnePlusThree) {
        std::vector<QWidget*> others;
        for (int i = 0; i < 4; ++i)
            if (ViewAt(i) != newMainView)
                others.push_back(ViewAt(i));
        outerSplitter->addWidget(newMainView);
        outerSplitter->addWidget(rightColumn);
        rightColumn->addWidget(others[0]);
        rightColumn->addWidget(leftColumn);
        leftColumn->addWidget(others[1]);
        leftColumn->addWidget(others[2]);
        boxLayout->addWidget(outerSplitter);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{outerSplitter, leftColumn, rightColumn, coronalView,
                                                           axialView, sagittalView, glView})
        if (widget->parentWidget())
            widget->show();

    layoutMode = mode;
    mainView = newMainView;
    SetSplitterSizes();

    if (auto* slice = qobject_cast<ImageWidget*>(focus))
        SetFocusedImageWidgetRecorded(slice, set.get());
    else
        SetFocusedGLWidgetRecorded(qobject_cast<GLWidget*>(focus), set.get());
    for (DICOMWidget* view : {sagittalView, coronalView, axialView})
        view->AdaptToResize(set.get());

    if (record) {
        HistoryManager::GetInstance()->PushSet(set.release());
        emit UpdateComponentsSignal();
    }
    setUpdatesEnabled(true);
}

void DICOMViewWidget::SetSplitterSizes()
{
    const int w = width(), h = height();
    if (layoutMode == Grid) {
        outerSplitter->setSizes({w / 2, w / 2});
        rightColumn->setSizes({h / 2, h / 2});
        leftColumn->setSizes({h / 2, h / 2});
    } else if (layoutMode == OnePlusThree) {
        outerSplitter->setSizes({w * 3 / 4, w / 4});
        rightColumn->setSizes({h / 3, h * 2 / 3});
        leftColumn->setSizes({h / 3, h / 3});
    }
}

void DICOMViewWidget::Refit()
{
    HistoryManager& history = *HistoryManager::GetInstance();
    std::unique_ptr<HistorySet> set;
    // A refit right after the previous one (nothing recorded between) adds to its step.
    const bool continuing = lastSizeStep != 0 && !history.CanRedo() && history.GetLastCommandId() == lastSizeStep;
    if (!continuing)
        set = std::make_unique<HistorySet>();
    for (DICOMWidget* view : {coronalView, sagittalView, axialView})
        if (view->GetStudy())
            view->ResetZoom(set.get());
    if (set && set->GetCommandCount() > 0) {
        lastSizeStep = set->GetFirstCommandId();
        history.PushSet(set.release());
        emit UpdateComponentsSignal();
    }
}

void DICOMViewWidget::SplitterMovedSlot(int, int)
{
    Refit();
}

void DICOMViewWidget::resizeEvent(QResizeEvent* event)
{
    Refit();
    BaseViewWidget::resizeEvent(event);
}

void DICOMViewWidget::SetFullScreenViewSlot(QWidget* view)
{
    SetLayoutMode(FullScreen, view, view, true);
}

void DICOMViewWidget::Set2x2ViewSlot(QWidget* view)
{
    SetLayoutMode(Grid, view, view, true);
}

void DICOMViewWidget::Set1x3ViewSlot(QWidget* view)
{
    SetLayoutMode(OnePlusThree, view, view, true);
}

void DICOMViewWidget::ViewDoubleClickSlot(GLWidget* view)
{
    emit ViewDoubleClick(view);
}

void DICOMViewWidget::CreatePanoramicViewSlot(DICOMWidget* view)
{
    emit CreatePanoramicView(view);
}

// ---- Questions and hooks ----

bool DICOMViewWidget::CanPickPoint() const
{
    if (GetFocusedGLWidget())
        return FocusedGLWidgetCanPickPoint();
    // The slice views pick measurement and airway points, and mask points while the mask is painted.
    const Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene)
        return false;
    return scene->IsMeasurementPickMode() || scene->IsAirwayPickMode() ||
           study->GetLayerContainer().GetMaskEditMode() != 0;
}

void DICOMViewWidget::SetSliceViewMode(int mode)
{
    for (DICOMWidget* view : {coronalView, sagittalView, axialView})
        view->SetOperationMode(mode, true);
}

void DICOMViewWidget::OnSliceZoomed(const float* delta, ImageWidget*)
{
    for (DICOMWidget* view : {sagittalView, coronalView, axialView})
        view->ZoomBy(*delta);
    for (DICOMWidget* view : {sagittalView, coronalView, axialView})
        view->UpdateAndRepaint();
}

void DICOMViewWidget::OnSlicePanned(const Point* delta, ImageWidget*)
{
    for (DICOMWidget* view : {sagittalView, coronalView, axialView})
        view->PanBy(Tovo::Math::Vector(delta->x, delta->y, delta->z));
    for (DICOMWidget* view : {sagittalView, coronalView, axialView})
        view->UpdateAndRepaint();
}

void DICOMViewWidget::OnSliceViewRecorded(HistorySet* set, ImageWidget*)
{
    for (DICOMWidget* view : {sagittalView, coronalView, axialView})
        view->RecordViewStateInto(set);
}

void DICOMViewWidget::RememberSliceCenters()
{
    for (DICOMWidget* view : {sagittalView, coronalView, axialView})
        view->StoreReferenceCentre();
}

void DICOMViewWidget::KeepSliceCenters(bool record, HistorySet* set)
{
    for (DICOMWidget* view : {sagittalView, coronalView, axialView})
        view->RecentreOnReference(record, set);
}

bool DICOMViewWidget::IsViewPointPickingView(GLWidget* asking) const
{
    return IsViewPointOwner(asking);
}

// ---- Implants, tooth positions and the panoramic curve ----

void DICOMViewWidget::CenterOnImplant(int index)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene || index < 0 || index >= static_cast<int>(scene->GetImplants().size()))
        return;
    ImplantSelectedSlot(scene->GetImplants()[static_cast<std::size_t>(index)], false, false);
}

void DICOMViewWidget::ImplantSelectedSlot(Tovo::Implants::Implant* implant, bool selectToothOnCurve, bool moved)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene || !implant)
        return;
    const std::vector<Tovo::Implants::Implant*>& implants = scene->GetImplants();
    if (std::find(implants.begin(), implants.end(), implant) == implants.end())
        return;
    {
        Tovo::History::CommandsSet scope(true);
        scene->SetActiveImplantObject(implant, &scope);
        AimSectionAtImplant(*scene, *implant, selectToothOnCurve, &scope);
        for (DICOMWidget* view : {coronalView, axialView, sagittalView})
            view->CenterOnImplant(implant, !moved);
        scope.NotifyVolumeChanged();
        scope.NotifyStudyChanged();
    }
}

void DICOMViewWidget::AimSectionAtImplant(const Tovo::Geometry::Geometry& scene, const Tovo::Implants::Implant& implant,
                                          bool selectToothOnCurve, Tovo::History::HistorySet* set)
{
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    // The section's frame is the implant's (the scene shares the volume's millimetres): the
    // axial slice across its axis, the other two along it. The frame is turned over when the
    // implant's platform faces the feet (an upper implant), so that the head stays up on the
    // slices whichever jaw the implant is marked for; the jaw decides for a level implant.
    const Tovo::Math::Matrix item = scene.GetItemMatrix(&implant);
    Tovo::Math::Matrix frame = item;
    const Vector platform(Point(0.0f, 0.0f, 1.0f).Transform(item), Point().Transform(item));
    if (platform.z < 0.0f || (platform.z == 0.0f && implant.GetImplantParameters().mandibular == 0))
        frame.RotateX(180.0f);
    // Of the four quarter turns about the implant's axis, the one that leaves the frame's x axis
    // nearest the volume's: each slice view then shows the plane its title, colour and cube name
    // (the coronal one stays across the front-back direction), whichever way the implant's own
    // frame is turned about its axis.
    Tovo::Math::Matrix best = frame;
    float bestAlongX = -2.0f;
    for (int quarter = 0; quarter < 4; ++quarter) {
        Tovo::Math::Matrix turned = frame;
        turned.RotateZ(90.0f * static_cast<float>(quarter));
        const Vector x =
            Tovo::Math::Normalized(Vector(Point(1.0f, 0.0f, 0.0f).Transform(turned), Point().Transform(turned)));
        if (x.x > bestAlongX + 1e-4f) {
            bestAlongX = x.x;
            best = turned;
        }
    }
    frame = best;
    volume.SetSectionDirection(Vector(frame.GetRotationAngles()), set, false);
    if (selectToothOnCurve)
        volume.SelectPanoramicToothMarks(implant.GetImplantParameters().toothNumber, false, set);
    CentreSectionOnImplant(scene, implant, set);
}

void DICOMViewWidget::CentreSectionOnImplant(const Tovo::Geometry::Geometry& scene,
                                             const Tovo::Implants::Implant& implant, Tovo::History::HistorySet* set)
{
    const Point body = implant.GetBoundingBox().GetCenter().Transform(scene.GetItemMatrix(&implant));
    study->GetLayerContainer().SetSectionCenter(body, true, set, false);
}

void DICOMViewWidget::ToothPositionSelectedSlot(int toothNumber)
{
    if (!study)
        return;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    const Tovo::Layers::LayerContainerParameters& p = volume.GetParameters();
    const Tovo::Layers::ToothMark mark = p.m_Curves.FindToothMark(toothNumber);
    {
        Tovo::History::CommandsSet scope(true);
        // The coronal slice across the curve at the mark: its horizontal axis along the mark's
        // normal, its vertical one towards the head.
        Tovo::Math::Matrix rotation;
        rotation.SetRotationFromAxes(mark.m_Normal, axialView->GetAxisV().Cross(axialView->GetAxisU()));
        rotation.Invert();
        Tovo::Math::Matrix frame;
        frame.SetIdentity();
        frame.Translate(mark.m_Point.x, mark.m_Point.y, mark.m_Point.z);
        frame.Multiply(rotation);
        frame.RotateZ(-90.0f);
        volume.SetSectionDirection(Vector(frame.GetRotationAngles()), &scope, false);
        volume.SetSectionCenter(mark.m_Point, true, &scope, false);
        if (p.m_fSliceStep > 0.0f)
            volume.SetCurrentPanoramicSlice(static_cast<int>(mark.m_fPosition / p.m_fSliceStep), true);
        // The coronal and sagittal views bring the new section centre to their middle.
        for (DICOMWidget* view : {coronalView, sagittalView}) {
            view->RecordViewStateInto(&scope);
            const Point centre = view->GetViewCentre();
            view->PanBy(Vector(-centre.x, -centre.y, 0.0f));
        }
        scope.NotifyVolumeChanged();
    }
}

void DICOMViewWidget::StartPanoramicCurve(int jaw)
{
    if (!study || (jaw != 0 && jaw != 1))
        return;
    axialView->ChoosePanoramicCurve(jaw + 1);
}

void DICOMViewWidget::StopPanoramicCurve()
{
    if (study)
        axialView->ChoosePanoramicCurve(0);
}

bool DICOMViewWidget::IsPanoramicCurveEdited() const
{
    return axialView->GetViewState().curveMode;
}

// ---- Study and refreshing ----

void DICOMViewWidget::SetStudy(Tovo::Studies::Study* shown)
{
    BaseViewWidget::SetStudy(shown);
    SetSplitterSizes();
    glView->SetStudy(shown, -1);
    for (DICOMWidget* view : {sagittalView, coronalView, axialView}) {
        view->SuspendPainting();
        view->SetStudy(shown);
    }
    {
        // Showing a new study is not undoable.
        Tovo::History::CommandsSet set(true);
        for (DICOMWidget* view : {sagittalView, coronalView, axialView})
            view->ResetZoom(&set);
        PositionOnNewStudy(&set);
        HistoryManager::GetInstance()->DiscardCurrentSet();
    }
    UpdateSlices();
    UpdateSlices();
    for (DICOMWidget* view : {sagittalView, coronalView, axialView})
        view->ResumePainting();
}

void DICOMViewWidget::PositionOnNewStudy(Tovo::History::CommandsSet* set)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    const auto hasPoints = [&volume](int curve) {
        return !volume.GetParameters().m_Curves.m_vecPoints[curve].empty();
    };
    // The first jaw whose curve has points.
    int jaw = hasPoints(0) ? 0 : hasPoints(1) ? 1 : -1;
    if (Tovo::Implants::Implant* implant = scene->GetCurrentImplant()) {
        // The slices pass through the current implant, turned as the study was saved (along the
        // implant or not); the coronal and sagittal ones bring it to their middle.
        CentreSectionOnImplant(*scene, *implant, set);
        for (DICOMWidget* view : {coronalView, sagittalView})
            view->CenterOnImplant(implant, true);
        set->NotifyVolumeChanged();
        set->NotifyStudyChanged();
        // An implant on a tooth goes with its jaw's curve (teeth 11-28 are the maxilla's, 31-48
        // the mandible's); one on no tooth leaves the choice to the curves.
        if (const int tooth = implant->GetImplantParameters().toothNumber; tooth >= 0) {
            const int curve = tooth < 30 ? 0 : 1;
            jaw = hasPoints(curve) ? curve : -1;
            volume.SelectPanoramicToothMarks(tooth, false, set);
        }
    }
    if (jaw < 0)
        return;
    // The curve of the jaw is edited on the axial slice, its cross lines making way for it; the
    // 3D view looks onto the jaw's occlusal side with the outline in place of the volume. The
    // coronal and sagittal slices keep their title, cube, ruler and cross lines: they are what
    // tells the sides apart.
    axialView->ChoosePanoramicCurve(jaw + 1);
    glView->SetFixedView(jaw == 0 ? 5 : 4, false);
    ApplyShowVolume(false, set);
    ApplyShowOutline(true, set);
}

void DICOMViewWidget::SetActive(bool active)
{
    glView->SetActive(active);
}

void DICOMViewWidget::RepaintGLViews()
{
    glView->update();
}

void DICOMViewWidget::UpdateViews()
{
    glView->update();
}

void DICOMViewWidget::UpdateSlices()
{
    if (!study) {
        for (DICOMWidget* view : {coronalView, axialView, sagittalView})
            view->update();
        return;
    }
    for (DICOMWidget* view : {coronalView, axialView, sagittalView})
        view->UpdateAndRepaint();
    if (state.showPlanes)
        glView->update();
}

void DICOMViewWidget::UpdateSlicesIfStudy()
{
    for (DICOMWidget* view : {coronalView, axialView, sagittalView}) {
        if (study)
            view->UpdateAndRepaint();
        else
            view->update();
    }
}

void DICOMViewWidget::UpdateOutline()
{
    if (!state.showPlanes)
        glView->update();
    UpdateSlices();
}

void DICOMViewWidget::Retranslate()
{
    glView->Retranslate();
    Axis::RetranslateAll();
    ApplyAppearance();
}

void DICOMViewWidget::SetView(const Point& pan, const Tovo::Math::Vector& angles, float zoom, int viewIndex,
                              HistorySet* set)
{
    if (viewIndex == 0)
        glView->SetView(pan, angles.x, angles.y, angles.z, zoom, set);
}

void DICOMViewWidget::SetViewJawsVisible(bool maxilla, bool mandible, int viewIndex, HistorySet* set)
{
    if (viewIndex == 0)
        glView->SetJawsVisible(maxilla, mandible, set);
}

void DICOMViewWidget::ResetView(HistorySet* set)
{
    SetSplitterSizes();
    if (study)
        study->GetLayerContainer().ResetSection(set, false);
    glView->ResetView(set);
    for (DICOMWidget* view : {axialView, coronalView, sagittalView})
        if (view->GetStudy())
            view->ResetZoom(set);
}

// ---- Picture ----

int DICOMViewWidget::GetScreenShotWidth() const
{
    if (layoutMode == OnePlusThree) {
        const QWidget* beside = mainView == coronalView ? static_cast<QWidget*>(axialView) : coronalView;
        return mainView->width() + beside->width();
    }
    return sagittalView->width() + coronalView->width();
}

int DICOMViewWidget::GetScreenShotHeight() const
{
    if (layoutMode == OnePlusThree)
        return mainView->height();
    return axialView->height() + coronalView->height();
}

QImage* DICOMViewWidget::ScreenShot(int width, int height)
{
    const int layoutWidth = GetScreenShotWidth(), layoutHeight = GetScreenShotHeight();
    std::unique_ptr<QImage> picture(LayoutPicture::Create("DICOMViewWidget", width, height));
    if (!picture)
        return nullptr;
    QPainter painter(picture.get());
    if (!painter.isActive()) {
        Utils::WriteLog("DICOMViewWidget::ScreenShot Memory error (2)");
        return nullptr;
    }
    for (DICOMWidget* view : {coronalView, axialView, sagittalView})
        view->SetInformationTextShown(false);
    glView->SetDecorationsShown(false);
    glView->update();

    const auto rect = [&](unsigned x, unsigned y, const QWidget* view) {
        return LayoutPicture::ViewRect(x, y, view->width(), view->height(), width, height, layoutWidth, layoutHeight);
    };
    QRect glRect;
    const auto draw = [&](QWidget* view, const QRect& target) {
        if (view == glView)
            glRect = target;
        else
            painter.drawPixmap(target, view->grab());
    };
    if (layoutMode == OnePlusThree) {
        const QRect main = rect(0, 0, mainView);
        draw(mainView, main);
        unsigned y = 0;
        for (int i = 0; i < 4; ++i) {
            if (ViewAt(i) == mainView)
                continue;
            const QRect target = rect(static_cast<unsigned>(main.width()), y, ViewAt(i));
            draw(ViewAt(i), target);
            y += static_cast<unsigned>(target.height());
        }
    } else {
        const QRect coronal = rect(0, 0, coronalView);
        draw(coronalView, coronal);
        const QRect sagittal = rect(static_cast<unsigned>(coronal.width()), 0, sagittalView);
        draw(sagittalView, sagittal);
        const QRect axial = rect(0, static_cast<unsigned>(coronal.height()), axialView);
        draw(axialView, axial);
        draw(glView, rect(static_cast<unsigned>(axial.width()), static_cast<unsigned>(sagittal.height()), glView));
    }
    if (!glRect.isNull())
        LayoutPicture::DrawTiled(painter, glView, glRect);
    painter.end();

    for (DICOMWidget* view : {coronalView, axialView, sagittalView})
        view->SetInformationTextShown(true);
    glView->SetDecorationsShown(true);
    glView->update();
    return LayoutPicture::Finish(picture.release());
}

} // namespace Tovo::Components
