// The contour tab's tool actions of the 3D view: brackets, gingiva, arches, teeth on the wires,
// the selected tooth alone, the tooth contours alone, the followed occlusion and the second
// pivot point. The segmentation page offers only the contours; the set-up page the others.
#include "tovo/components/tabwidgets/ContourTabWidget.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QToolBar>

#include <functional>

namespace Tovo::Components {

// Builds one checkable action per ToolAction value and keeps it in m_ToolActions at that value's
// index, where GetToolAction looks it up. The actions are children of the tab; the bar just lists
// them. Visibility and checked state are left to ShowSegmentationActions and RefreshSetupActions.
QWidget* ContourTabWidget::BuildToolActions(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("contourToolActions"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    struct Entry {
        const char* text;
        void (ContourTabWidget::*slot)();
    };
    // The rows must stand in the order of the ToolAction enum, since the loop below stores row i
    // at index i. Row 5, "Show tooth contours", becomes m_ToolActions[5], which is
    // ShowToothContoursAction; a row moved on its own would give an action the wrong slot and
    // text. QT_TR_NOOP marks the texts for translation, and tr() translates them in the loop.
    const Entry entries[ToolActionCount] = {
        {QT_TR_NOOP("Show brackets"), &ContourTabWidget::ShowBracketsActionTriggered},
        {QT_TR_NOOP("Show gingiva"), &ContourTabWidget::ShowGingivaAction},
        {QT_TR_NOOP("Show arches"), &ContourTabWidget::ShowArchesActionTriggered},
        {QT_TR_NOOP("Show brackets on wires"), &ContourTabWidget::ShowBracketsOnWiresActionTriggered},
        {QT_TR_NOOP("Show only selected tooth"), &ContourTabWidget::ShowOnlySelectedToothActionTriggered},
        {QT_TR_NOOP("Show tooth contours"), &ContourTabWidget::ShowToothContoursActionTriggered},
        {QT_TR_NOOP("Automatically update occlusion"), &ContourTabWidget::AutomaticallyUpdateOcclusionActionTriggered},
        {QT_TR_NOOP("Use second pivot point"), &ContourTabWidget::UseSecondPivotPointActionTriggered},
    };
    for (int i = 0; i < ToolActionCount; ++i) {
        auto* action = new QAction(tr(entries[i].text), this);
        action->setCheckable(true);
        // triggered is emitted for a user's click but not for setChecked, so a refresh can set the
        // check marks without running the slots.
        connect(action, &QAction::triggered, this, entries[i].slot);
        bar->addAction(action);
        m_ToolActions[static_cast<std::size_t>(i)] = action;
    }
    return bar;
}

void ContourTabWidget::ShowSegmentationActions()
{
    for (int i = 0; i < ToolActionCount; ++i)
        m_ToolActions[static_cast<std::size_t>(i)]->setVisible(i == ShowToothContoursAction);
}

// Takes the check marks and enabled states from the scene. It can also change the scene: with the
// teeth on the wires, brackets and arches are switched on if they are hidden.
void ContourTabWidget::RefreshSetupActions(Geometry::Geometry* scene)
{
    // A null scene makes the condition false for each action, so the whole set is hidden before
    // the early return.
    for (int i = 0; i < ToolActionCount; ++i)
        m_ToolActions[static_cast<std::size_t>(i)]->setVisible(scene && i != ShowToothContoursAction);
    if (!scene)
        return;
    // A reference, so the set calls further down read the parameters as they are after
    // SetShowBrackets and SetShowArches have run.
    Geometry::GeometryParameters& p = scene->GetParameters();
    const bool wires = p.teethOnWiresShown;
    if (wires) {
        // Each setter is called just when its part is hidden, so a repeated refresh does not
        // switch on again what is already shown.
        if (!p.showBrackets)
            scene->SetShowBrackets(true);
        if (!p.showArches)
            scene->SetShowArches(true);
    }
    const Geometry::GeometryObject* current = scene->GetCurrentGeometryObject();
    // A current object need not be a tooth. "Show only selected tooth" is enabled for a tooth
    // alone, and its check mark is carried over from the action itself, not read from the scene.
    const bool tooth = current && Geometry::Geometry::GetToothIndexOfObjectId(static_cast<unsigned>(
                                      current->GetObjectId())) != Geometry::Geometry::NoToothIndex;
    const auto set = [this](ToolAction which, bool checked, bool enabled) {
        QAction* action = GetToolAction(which);
        action->setChecked(checked);
        action->setEnabled(enabled);
    };
    set(ShowBracketsAction, p.showBrackets, !wires);
    set(ShowGingivaToolAction, scene->IsGingivaShown(), true);
    set(ShowArchesAction, p.showArches, !wires);
    set(ShowBracketsOnWiresAction, wires, true);
    set(ShowOnlySelectedToothAction, GetToolAction(ShowOnlySelectedToothAction)->isChecked() && tooth, tooth);
    set(AutoUpdateOcclusionAction, p.autoUpdateOcclusion, true);
    set(SecondPivotPointAction, scene->IsSecondPivotPointUsed(), !wires);
}

// Common path of the tool slots. Qt has already toggled the action when triggered arrives, so
// isChecked() is the new state to apply. The scene is changed first, then the page is refreshed
// from it, then the study is told.
void ContourTabWidget::ApplyToolAction(ToolAction which, const std::function<void(Geometry::Geometry&, bool)>& apply)
{
    // A scene implies a bound study, so m_Study needs no check of its own further down.
    Geometry::Geometry* scene = Scene();
    if (!scene || m_Updating)
        return;
    apply(*scene, GetToolAction(which)->isChecked());
    SetStudy(m_Study);
    m_Study->StateModified();
}

void ContourTabWidget::ShowBracketsActionTriggered()
{
    ApplyToolAction(ShowBracketsAction, [this](Geometry::Geometry& scene, bool on) {
        scene.SetShowBrackets(on, true, nullptr);
        // RefreshSetupActions keeps this action's own check mark, so it has to be cleared here,
        // before ApplyToolAction refreshes the page.
        GetToolAction(ShowOnlySelectedToothAction)->setChecked(false);
        scene.UpdateState();
        scene.UpdateGeometry();
    });
}

void ContourTabWidget::ShowGingivaAction()
{
    ApplyToolAction(ShowGingivaToolAction, [](Geometry::Geometry& scene, bool on) { scene.SetShowGingiva(on, true); });
}

void ContourTabWidget::ShowArchesActionTriggered()
{
    ApplyToolAction(ShowArchesAction, [](Geometry::Geometry& scene, bool on) {
        scene.SetShowArches(on);
        scene.UpdateState();
        scene.UpdateGeometry();
    });
}

// Switching on also shows arches and brackets, whose actions stay disabled while the teeth are on
// the wires. Switching off leaves both shown and lets the user hide them again.
void ContourTabWidget::ShowBracketsOnWiresActionTriggered()
{
    ApplyToolAction(ShowBracketsOnWiresAction, [](Geometry::Geometry& scene, bool on) {
        scene.SetTeethOnWires(on, nullptr);
        if (on) {
            scene.SetShowArches(true);
            scene.SetShowBrackets(true);
        }
        scene.UpdateState();
        scene.UpdateDrawing();
    });
}

void ContourTabWidget::ShowOnlySelectedToothActionTriggered()
{
    ApplyToolAction(ShowOnlySelectedToothAction,
                    [](Geometry::Geometry& scene, bool on) { scene.UseOnlySelectedTooth(on, true, nullptr); });
}

// Serves the one action that the segmentation page offers.
void ContourTabWidget::ShowToothContoursActionTriggered()
{
    ApplyToolAction(ShowToothContoursAction, [](Geometry::Geometry& scene, bool on) { scene.UseOnlyToothContours(on); });
}

void ContourTabWidget::AutomaticallyUpdateOcclusionActionTriggered()
{
    ApplyToolAction(AutoUpdateOcclusionAction, [](Geometry::Geometry& scene, bool on) { scene.SetAutoUpdateOcclusion(on); });
}

// The action is disabled while the teeth are on the wires, so the user reaches this slot only
// without them.
void ContourTabWidget::UseSecondPivotPointActionTriggered()
{
    ApplyToolAction(SecondPivotPointAction, [](Geometry::Geometry& scene, bool on) { scene.ToggleSecondPivotPoint(on); });
}

} // namespace Tovo::Components
