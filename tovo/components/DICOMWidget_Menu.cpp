// The slice view's right-button menu with its actions (implants from the library, the points of
// the nerve being drawn and of the panoramic curve) and the panoramic curve dialog.
#include "tovo/components/DICOMWidget.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/ImplantInserter.h"
#include "tovo/components/TitledInputDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/components/HistoryCommandDICOMWidget.h"
#include "tovo/implants/Implant.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QMenu>

namespace Tovo::Components {

using Tovo::Math::Point;

void DICOMWidget::CreateActions()
{
    const auto make = [this](const QString& text, void (DICOMWidget::*slot)()) {
        auto* action = new QAction(text, this);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    CreateNerveActions();
    addMaxillaImplantAction = new QAction(tr("Add maxilla implant"), this);
    connect(addMaxillaImplantAction, &QAction::triggered, this, [this] {
        selectedMarkKey = -1;
        AddImplantActionTriggered(true);
    });
    addMandibleImplantAction = new QAction(tr("Add mandible implant"), this);
    connect(addMandibleImplantAction, &QAction::triggered, this, [this] {
        selectedMarkKey = -1;
        AddImplantActionTriggered(false);
    });
    addImplantAction = new QAction(tr("Add implant"), this);
    connect(addImplantAction, &QAction::triggered, this, &DICOMWidget::AddImplantFromLibrary);
    createPanoramicViewAction =
        make(tr("Create panoramic view"), &DICOMWidget::CreatePanoramicViewActionTriggered);
    removeCurvePointAction = make(tr("Remove point"), &DICOMWidget::RemovePanoramicPointActionTriggered);
    addBeforeCurvePointAction =
        make(tr("Add point before"), &DICOMWidget::AddPointBeforePanoramicPointActionTriggered);
    addAfterCurvePointAction = make(tr("Add point after"), &DICOMWidget::AddPointAfterPanoramicPointActionTriggered);
    removeAllCurvePointsAction = make(tr("Remove all points"), &DICOMWidget::RemoveAllPanoramicPointActionTriggered);
    // A double click on a tooth icon asks for an implant of the active curve's jaw.
    connect(this, &DICOMWidget::AddImplantFromLibrary, this, [this] {
        AddImplantActionTriggered(study && study->GetLayerContainer().GetParameters().m_Curves.GetActiveIndex() == 0);
    });
}

std::unique_ptr<QMenu> DICOMWidget::ContextMenuAt(const QPoint& pos)
{
    auto menu = std::make_unique<QMenu>(this);
    const auto group = [&menu] {
        if (!menu->actions().isEmpty())
            menu->addSeparator();
    };
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    const bool locked = scene && scene->IsImplantsLocked();
    if (scene && (scene->IsImplantsTabShown() || scene->IsDrillGuideTabShown())) {
        const bool iconSelected =
            !study->GetLayerContainer().GetParameters().m_Curves.GetSelectedToothMarks().empty();
        for (QAction* action : iconSelected ? QList<QAction*>{addImplantAction}
                                            : QList<QAction*>{addMaxillaImplantAction, addMandibleImplantAction}) {
            action->setEnabled(!locked);
            menu->addAction(action);
        }
    }
    AddNerveEntries(*menu, Point(static_cast<float>(pos.x()), static_cast<float>(pos.y()), 0.0f));
    if (state.curveMode) {
        group();
        curvePointIndex = CurvePointAt(pos);
        if (curvePointIndex >= 0) {
            menu->addAction(removeCurvePointAction);
            menu->addAction(addBeforeCurvePointAction);
            menu->addAction(addAfterCurvePointAction);
        }
        menu->addAction(removeAllCurvePointsAction);
    }
    if (menu->actions().isEmpty())
        return nullptr;
    return menu;
}

// ---- The actions ----

void DICOMWidget::AddImplantActionTriggered(bool maxillary)
{
    if (!study)
        return;
    const bool onIcon = !study->GetLayerContainer().GetParameters().m_Curves.GetSelectedToothMarks().empty();
    const int dx = static_cast<int>(static_cast<float>(lastMousePos.x() - width() / 2) - state.pan.x);
    const int dy = static_cast<int>(static_cast<float>(lastMousePos.y() - height() / 2) - state.pan.y);
    const Point point =
        study->GetLayerContainer().ViewToSection(state.axisU, state.axisV, dx, dy, GetEffectiveZoom(), onIcon);
    if (!implantInserter) {
        implantInserter = new Tovo::Implants::ImplantInserter(layout ? static_cast<QWidget*>(layout) : this);
        connect(implantInserter, &Tovo::Implants::ImplantInserter::ImplantSelected, this, &DICOMWidget::ImplantSelected);
    }
    implantInserter->AddImplant(study, state.axisU, state.axisV, point, maxillary, this);
    selectedMarkKey = -1;
}

void DICOMWidget::CreatePanoramicViewActionTriggered()
{
    emit CreatePanoramicView(this);
}

void DICOMWidget::RemovePanoramicPointActionTriggered()
{
    if (study)
        study->GetLayerContainer().RemoveCurvePoint(curvePointIndex);
}

void DICOMWidget::AddPointBeforePanoramicPointActionTriggered()
{
    if (study && curvePointIndex >= 0)
        study->GetLayerContainer().InsertPointBeforePanoramicPoint(curvePointIndex);
}

void DICOMWidget::AddPointAfterPanoramicPointActionTriggered()
{
    if (study && curvePointIndex >= 0)
        study->GetLayerContainer().InsertPointAfterPanoramicPoint(curvePointIndex);
}

void DICOMWidget::RemoveAllPanoramicPointActionTriggered()
{
    if (study)
        study->GetLayerContainer().RemoveAllPanoramicPoints(nullptr);
}

// ---- The panoramic curve dialog ----

int DICOMWidget::GetPanoramicCurveChoice() const
{
    if (!state.curveMode || !study)
        return 0;
    return study->GetLayerContainer().GetParameters().m_Curves.m_nActiveCurve == 1 ? 2 : 1;
}

void DICOMWidget::ShowPanoramicCurveDialog()
{
    const QStringList items = {tr("Off"), tr("Maxilla"), tr("Mandible")};
    bool accepted = false;
    const QString chosen = TitledInputDialog::GetItem(this, tr("Set panoramic curve"), tr("Set panoramic curve"), items,
                                                      GetPanoramicCurveChoice(), false, &accepted);
    const int choice = static_cast<int>(items.indexOf(chosen));
    if (accepted && choice >= 0)
        ChoosePanoramicCurve(choice);
}

void DICOMWidget::ChoosePanoramicCurve(int choice)
{
    if (!study || choice < 0 || choice > 2)
        return;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    {
        Tovo::History::CommandsSet scope(true);
        scope.AddCommand(new Tovo::History::Components::HistoryCommandDICOMWidget(&scope, 0, this, state));
        if (choice == 0) {
            volume.SetCurveEditing(false);
            ShowCurveSection(false);
        } else {
            const int curve = choice - 1;
            if (volume.GetParameters().m_Curves.m_vecPoints[curve].empty())
                volume.InitCurveSection(curve);
            volume.SetActiveCurveFromView(curve, state.axisU, state.axisV, width(), height(), GetEffectiveZoom(),
                                          state.pan);
            volume.SetCurveEditing(true);
            ShowCurveSection(true);
        }
        scope.NotifyStudyChanged();
    }
    UpdateAndRepaint();
    NotifyLayout();
    if (choice != 0)
        emit PanoramicCurveTypeChanged();
}

} // namespace Tovo::Components
