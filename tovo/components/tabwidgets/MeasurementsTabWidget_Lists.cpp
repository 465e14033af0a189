// The Measurements tab's lists: check boxes, current rows, renaming, colours, removal, showing
// and hiding everything at once, the symmetry line and the context menus.
#include "tovo/components/tabwidgets/MeasurementsTabWidget.h"

#include "tovo/components/ListWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/GuideLine.h"
#include "tovo/measurements/GuideLine2D.h"
#include "tovo/measurements/OverbiteMeasurement.h"
#include "tovo/measurements/OverjetMeasurement.h"
#include "tovo/measurements/ReferencePointMeasurement.h"
#include "tovo/measurements/SegmentAreaMeasurement.h"
#include "tovo/measurements/SegmentMeasurement.h"

#include <QAction>
#include <QColorDialog>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMenu>

#include <new>
#include <vector>

namespace Tovo::Components {

namespace {

// The item of list that row stands for; null when the scene's list is shorter.
template <class Item>
Item* ItemOfRow(const QListWidget* list, const std::vector<Item*>& items, const QListWidgetItem* row)
{
    // QListWidget::row gives -1 for an item that is not in the list, and the size check covers a
    // list that is longer than the scene's. With five rows and three scene items, row 4 gives null
    // and the caller does nothing.
    const int index = list->row(row);
    return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)] : nullptr;
}

// Works for both guide types, which share GetColor and SetColor. Alpha is not kept: the dialog
// starts at 255 and the guide gets 1.0.
template <class Guide>
void ChangeGuideColour(QWidget* parent, Guide* guide)
{
    if (!guide)
        return;
    // The scene's colour parts run from 0 to 1 and the dialog's from 0 to 255. The cast truncates,
    // so 0.5 opens as 127, and accepting it unchanged stores 127/255, about 0.498.
    const Math::Color colour = guide->GetColor();
    const QColor chosen =
        QColorDialog::getColor(QColor(static_cast<int>(colour.r * 255), static_cast<int>(colour.g * 255),
                                      static_cast<int>(colour.b * 255), 255),
                               parent, QString());
    // getColor returns an invalid colour on Cancel, and the guide then keeps its own.
    if (chosen.isValid())
        guide->SetColor(Math::Color(static_cast<float>(chosen.redF()), static_cast<float>(chosen.greenF()),
                                    static_cast<float>(chosen.blueF()), 1.0f));
}

// Sets every row of list and every item's visible flag into set.
template <class Item>
void SetListVisible(QListWidget* list, const std::vector<Item*>& items, bool visible, History::HistorySet* set)
{
    // The list's signals must be blocked by the caller. Otherwise setCheckState would emit
    // itemChanged, and the matching ItemChanged slot would call SetVisible with no set before this
    // loop does so with one, leaving the change out of the shared undo step. The loop follows the
    // scene's items, so an item without a row still gets its flag.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (QListWidgetItem* row = list->item(static_cast<int>(i)))
            row->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
        items[i]->SetVisible(visible, set);
    }
}

} // namespace

// ---- Check boxes and current rows ----

void MeasurementsTabWidget::PlanesItemChanged(QListWidgetItem* item)
{
    // itemChanged also fires when a row's text or other data changes, not just its check box, so
    // this may set the visible flag again to what the row already shows. The null argument means
    // that the change joins no set shared with other items, unlike in SetAllVisible.
    if (Geometry::Geometry* scene = Scene())
        if (Measurements::CustomPlane* plane = ItemOfRow(m_PlanesList, scene->GetCustomPlanes(), item))
            plane->SetVisible(item->checkState() == Qt::Checked, nullptr);
}

void MeasurementsTabWidget::MeasurementsItemChanged(QListWidgetItem* item)
{
    if (Geometry::Geometry* scene = Scene())
        if (Measurements::Measurement* measurement = ItemOfRow(m_MeasurementsList, scene->GetMeasurements(), item))
            measurement->SetVisible(item->checkState() == Qt::Checked, nullptr);
}

void MeasurementsTabWidget::GuidesItemChanged(QListWidgetItem* item)
{
    if (Geometry::Geometry* scene = Scene())
        if (Measurements::GuideLine* guide = ItemOfRow(m_GuidesList, scene->GetGuideLines(), item))
            guide->SetVisible(item->checkState() == Qt::Checked, nullptr);
}

void MeasurementsTabWidget::Guides2DItemChanged(QListWidgetItem* item)
{
    if (Geometry::Geometry* scene = Scene())
        if (Measurements::GuideLine2D* guide = ItemOfRow(m_Guides2DList, scene->GetGuideLines2D(), item))
            guide->SetVisible(item->checkState() == Qt::Checked, nullptr);
}

// Passes the list's current row to the scene as its active plane. The rename, remove and
// point-to-plane actions then ask the scene for its current plane instead of reading the list.
void MeasurementsTabWidget::PlanesCurrentRowChanged(int row)
{
    // Row changes are ignored while m_Updating is set, so changes made to the list in that time do
    // not move the scene's active index. Qt passes -1 when no row is current.
    if (Geometry::Geometry* scene = Scene(); scene && !m_Updating)
        scene->SetActivePlaneIndex(row);
}

void MeasurementsTabWidget::MeasurementsCurrentRowChanged(int row)
{
    // The same guard as for the planes. The menu for measurements, the segment actions and the
    // renaming all work on the measurement made current here.
    if (Geometry::Geometry* scene = Scene(); scene && !m_Updating)
        scene->SetActiveMeasurementIndex(row);
}

// ---- Renaming and colours ----

bool MeasurementsTabWidget::AskName(const QString& title, const QString& label, QString& name)
{
    // The dialog's return value alone cannot tell Cancel from an empty text, so the flag decides.
    // On Cancel name stays as it was; an empty text that was accepted is returned as the new name
    // with true.
    bool accepted = false;
    const QString text = QInputDialog::getText(this, title, label, QLineEdit::Normal, name, &accepted);
    if (accepted)
        name = text;
    return accepted;
}

// The clicked item is ignored here and in the next three slots: each runs its menu action, which
// works on the scene's current item or the list's current row.
void MeasurementsTabWidget::MeasurementsItemDoubleClickedSlot(QListWidgetItem*) { ChangeMeasurementNameActionTriggered(); }
void MeasurementsTabWidget::PlanesItemDoubleClickedSlot(QListWidgetItem*) { ChangePlaneNameActionTriggered(); }
void MeasurementsTabWidget::GuidesItemDoubleClickedSlot(QListWidgetItem*) { ChangeGuideNameActionTriggered(); }
void MeasurementsTabWidget::Guides2DItemDoubleClickedSlot(QListWidgetItem*) { ChangeGuide2DNameActionTriggered(); }

namespace {

// Asks for item's new name and gives it to item; nothing without item or on Cancel.
template <class Item, class Ask>
void RenameItem(Item* item, Ask ask)
{
    // Callers pass on what the scene's getter returned without a check, so a null item ends here,
    // before any dialog opens.
    if (!item)
        return;
    // Names are wide strings in the scene and QString in the dialog, so they are converted both
    // ways. The ask call edits name in place, and its result decides whether the item is touched.
    QString name = QString::fromStdWString(item->GetName());
    if (ask(name))
        item->SetName(name.toStdWString());
}

} // namespace

void MeasurementsTabWidget::ChangeMeasurementNameActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        RenameItem(scene->GetCurrentMeasurement(), [this](QString& n) { return AskName(tr("Change name"), tr("New name:"), n); });
}

void MeasurementsTabWidget::ChangePlaneNameActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        RenameItem(scene->GetCurrentCustomPlane(), [this](QString& n) { return AskName(tr("Change name"), tr("New name:"), n); });
}

void MeasurementsTabWidget::ChangeGuideNameActionTriggered()
{
    // Guides have no active index set by this tab, unlike planes and measurements, so the list's
    // current row picks the guide.
    if (Geometry::Geometry* scene = Scene())
        RenameItem(scene->GetGuideLine(m_GuidesList->currentRow()),
                   [this](QString& n) { return AskName(tr("Change name"), tr("New name:"), n); });
}

void MeasurementsTabWidget::ChangeGuide2DNameActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        RenameItem(scene->GetGuideLine2D(m_Guides2DList->currentRow()),
                   [this](QString& n) { return AskName(tr("Change name"), tr("New name:"), n); });
}

void MeasurementsTabWidget::ChangeGuideColorActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        ChangeGuideColour(this, scene->GetGuideLine(m_GuidesList->currentRow()));
}

void MeasurementsTabWidget::ChangeGuide2DColorActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        ChangeGuideColour(this, scene->GetGuideLine2D(m_Guides2DList->currentRow()));
}

// ---- Removal ----

void MeasurementsTabWidget::RemoveMeasurementActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        scene->RemoveCurrentMeasurement();
}

void MeasurementsTabWidget::RemovePlaneActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        scene->RemoveCurrentPlane();
}

void MeasurementsTabWidget::RemoveGuideActionTriggered()
{
    // The row is passed as the guide's index, which holds as long as list and scene have the same
    // order.
    if (Geometry::Geometry* scene = Scene())
        scene->RemoveGuideLine(m_GuidesList->currentRow());
}

void MeasurementsTabWidget::RemoveGuide2DActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        scene->RemoveGuideLine2D(m_Guides2DList->currentRow());
}

// Which measurements go is decided by the scene; neither the list's check boxes nor its current
// row are read here.
void MeasurementsTabWidget::RemoveVisibleMeasurementActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        scene->RemoveVisibleMeasurements();
}

void MeasurementsTabWidget::RemoveVisiblePlanesActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        scene->RemoveVisiblePlanes();
}

void MeasurementsTabWidget::RemoveVisibleGuidesActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        scene->RemoveVisibleGuideLines();
}

void MeasurementsTabWidget::RemoveVisibleGuides2DActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        scene->RemoveVisibleGuideLines2D();
}

// ---- Show and hide everything ----

void MeasurementsTabWidget::SetAllVisible(bool visible, int which)
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    // Allocated before anything is blocked or switched off, so a failed allocation can return
    // without undoing anything.
    auto* set = new (std::nothrow) History::HistorySet;
    if (!set)
        return;
    // The order of this array must match the bits of which: entry i belongs to bit 1 << i. For
    // which = 4 only i = 2 passes the test, which is the planes list.
    QListWidget* lists[] = {m_GuidesList, m_Guides2DList, m_PlanesList, m_MeasurementsList};
    for (int i = 0; i < 4; ++i)
        if (which & (1 << i))
            lists[i]->blockSignals(true);
    // The former state is saved and put back, not simply switched on, so a caller that had already
    // turned notifications off keeps them off.
    const bool wasOff = scene->AreNotificationsOff();
    scene->SetNotificationsOff(true);
    if (which & 1)
        SetListVisible(m_GuidesList, scene->GetGuideLines(), visible, set);
    if (which & 2)
        SetListVisible(m_Guides2DList, scene->GetGuideLines2D(), visible, set);
    if (which & 4)
        SetListVisible(m_PlanesList, scene->GetCustomPlanes(), visible, set);
    if (which & 8)
        SetListVisible(m_MeasurementsList, scene->GetMeasurements(), visible, set);
    // A single list's change is recorded before its notifications; the change of all lists after
    // them, and showing all keeps the lists quiet until the scene has notified.
    const bool allLists = which == 15;
    if (!allLists)
        History::HistoryManager::GetInstance()->PushSet(set);
    // The events the changes posted run while the scene's notifications are still off.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    scene->SetNotificationsOff(wasOff);
    // Reverses the blocking above for the same lists. It is a lambda because it runs at one of two
    // points, depending on unblockAfter.
    const auto unblock = [&] {
        for (int i = 0; i < 4; ++i)
            if (which & (1 << i))
                lists[i]->blockSignals(false);
    };
    const bool unblockAfter = allLists && visible;
    if (!unblockAfter)
        unblock();
    scene->StateModified();
    scene->UpdateState();
    scene->UpdateGeometry();
    if (unblockAfter)
        unblock();
    if (allLists)
        History::HistoryManager::GetInstance()->PushSet(set);
}

// 15 is 1 + 2 + 4 + 8, all four lists, which also selects the later PushSet in SetAllVisible. The
// guide slots below pass a single bit and so take the other order.
void MeasurementsTabWidget::HideAllClicked() { SetAllVisible(false, 15); }
void MeasurementsTabWidget::ShowAllClicked() { SetAllVisible(true, 15); }
void MeasurementsTabWidget::HideAllGuidesClicked() { SetAllVisible(false, 1); }
void MeasurementsTabWidget::ShowAllGuidesClicked() { SetAllVisible(true, 1); }
void MeasurementsTabWidget::HideAllGuides2DClicked() { SetAllVisible(false, 2); }
void MeasurementsTabWidget::ShowAllGuides2DClicked() { SetAllVisible(true, 2); }

// ---- Segment points, symmetry line, point-to-plane measurements ----

namespace {

// SetSelectionFinished of the current measurement when it is a segment or segment-area one.
void FinishSelection(Geometry::Geometry* scene, bool finished)
{
    // dynamic_cast of a null pointer gives null, so without a scene or a current measurement both
    // casts fail and nothing happens. Other kinds of measurement are skipped in the same way.
    Measurements::Measurement* current = scene ? scene->GetCurrentMeasurement() : nullptr;
    if (auto* segment = dynamic_cast<Measurements::SegmentMeasurement*>(current))
        segment->SetSelectionFinished(finished);
    else if (auto* area = dynamic_cast<Measurements::SegmentAreaMeasurement*>(current))
        area->SetSelectionFinished(finished);
}

} // namespace

void MeasurementsTabWidget::FinishSelectionSegmentMeasurementActionTriggered() { FinishSelection(Scene(), true); }
void MeasurementsTabWidget::ContinueSelectionSegmentMeasurementActionTriggered() { FinishSelection(Scene(), false); }

// Makes the current 2D guide the symmetry line and passes it to every symmetric guide, all in one
// undo step.
void MeasurementsTabWidget::SetGuide2DAsSymmetryLineActionTriggered()
{
    Geometry::Geometry* scene = Scene();
    Measurements::GuideLine2D* line = scene ? scene->GetGuideLine2D(m_Guides2DList->currentRow()) : nullptr;
    if (!line)
        return;
    auto* set = new (std::nothrow) History::HistorySet;
    if (!set)
        return;
    // The search stops at the first marked line, which relies on at most one being marked at a
    // time. It must run before the new line is marked: if the current guide already is the
    // symmetry line, it is cleared here and set again below.
    for (Measurements::GuideLine2D* guide : scene->GetGuideLines2D()) {
        if (guide->IsSymmetryLine()) {
            guide->SetSymmetryLine(false, set);
            break;
        }
    }
    line->SetSymmetryLine(true, set);
    // Runs after the new line is marked, and uses the same set, so undoing the step covers the
    // guides as well as the change of line.
    for (Measurements::GuideLine2D* guide : scene->GetGuideLines2D())
        if (guide->IsSymmetricGuide())
            guide->MakeSymmetric(line, set);
    History::HistoryManager::GetInstance()->PushSet(set);
    scene->StateModified();
    scene->UpdateState();
    scene->UpdateGeometry();
}

// Collects the reference point measurements whose rows are checked and hands them to the scene
// with the current plane. Other kinds of measurement are left out even when checked.
void MeasurementsTabWidget::AddPlaneToReferencePointsMeasurementsActionTriggered()
{
    Geometry::Geometry* scene = Scene();
    Measurements::CustomPlane* plane = scene ? scene->GetCurrentCustomPlane() : nullptr;
    if (!plane)
        return;
    std::vector<Measurements::Measurement*> points;
    const std::vector<Measurements::Measurement*>& measurements = scene->GetMeasurements();
    for (std::size_t i = 0; i < measurements.size(); ++i) {
        // Row i stands for measurement i. item() returns null past the end of the list, so a
        // measurement without a row is skipped.
        const QListWidgetItem* row = m_MeasurementsList->item(static_cast<int>(i));
        auto* point = dynamic_cast<Measurements::ReferencePointMeasurement*>(measurements[i]);
        if (row && point && row->checkState() == Qt::Checked)
            points.push_back(point);
    }
    scene->AddMeasurementsToPlane(plane, points);
}

// ---- Context menus ----

void MeasurementsTabWidget::ExecMenu(QWidget* list, const QPoint& pos, const std::vector<QAction*>& actions)
{
    // The menu lives on the stack and exec blocks until it closes. Adding an existing action does
    // not transfer its ownership, so the tab's actions outlive the menu and can be used in the
    // next one.
    QMenu menu(this);
    for (QAction* action : actions) {
        if (action)
            menu.addAction(action);
        else
            menu.addSeparator();
    }
    menu.exec(list->mapToGlobal(pos));
}

void MeasurementsTabWidget::MeasurementsCustomContextMenuRequestedSlot(const QPoint& pos)
{
    Geometry::Geometry* scene = Scene();
    if (!scene || scene->GetMeasurements().empty())
        return;
    // The entries depend on the scene's current measurement, not on the row under pos.
    Measurements::Measurement* current = scene->GetCurrentMeasurement();
    QAction* segmentEntry = nullptr;
    // One place in the menu serves both directions: a finished selection offers to continue, an
    // unfinished one to finish. FinishSelection tests for the same two types.
    if (auto* segment = dynamic_cast<Measurements::SegmentMeasurement*>(current))
        segmentEntry = segment->IsSelectionFinished() ? m_ContinueSegment : m_FinishSegment;
    else if (auto* area = dynamic_cast<Measurements::SegmentAreaMeasurement*>(current))
        segmentEntry = area->IsSelectionFinished() ? m_ContinueSegment : m_FinishSegment;
    const bool bite = dynamic_cast<Measurements::OverbiteMeasurement*>(current) ||
                      dynamic_cast<Measurements::OverjetMeasurement*>(current);
    QAction* sectionEntry = bite ? m_ShowMeasurementSection : nullptr;
    // A missing entry leaves its place out, separators included.
    std::vector<QAction*> entries = {m_ChangeMeasurementName, m_RemoveMeasurement, nullptr};
    if (segmentEntry)
        entries.push_back(segmentEntry);
    // Added even without a segment entry, which puts two separators in a row; QMenu shows such
    // neighbours as one by default. For an overjet measurement the order is name, remove,
    // separators, section, separator, remove visible.
    entries.push_back(nullptr);
    if (sectionEntry) {
        entries.push_back(sectionEntry);
        entries.push_back(nullptr);
    }
    entries.push_back(m_RemoveVisibleMeasurements);
    ExecMenu(m_MeasurementsList, pos, entries);
}

void MeasurementsTabWidget::ShowMeasurementSectionActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        scene->ShowMeasurementSection();
}

void MeasurementsTabWidget::PlanesCustomContextMenuRequestedSlot(const QPoint& pos)
{
    Geometry::Geometry* scene = Scene();
    if (!scene || scene->GetCustomPlanes().empty())
        return;
    ExecMenu(m_PlanesList, pos,
             {m_ChangePlaneName, m_RemovePlane, m_PointToPlaneFromReferences, nullptr, m_RemoveVisiblePlanes});
}

void MeasurementsTabWidget::GuidesCustomContextMenuRequestedSlot(const QPoint& pos)
{
    Geometry::Geometry* scene = Scene();
    // The row test is needed because rename, colour and remove act on the current row, which is -1
    // when there is none.
    if (!scene || scene->GetGuideLines().empty() || m_GuidesList->currentRow() < 0)
        return;
    ExecMenu(m_GuidesList, pos,
             {m_ChangeGuideName, m_ChangeGuideColor, m_RemoveGuide, nullptr, m_ShowAllGuides, m_HideAllGuides, nullptr,
              m_RemoveVisibleGuides});
}

void MeasurementsTabWidget::Guides2DCustomContextMenuRequestedSlot(const QPoint& pos)
{
    Geometry::Geometry* scene = Scene();
    if (!scene || scene->GetGuideLines2D().empty() || m_Guides2DList->currentRow() < 0)
        return;
    const Measurements::GuideLine2D* guide = scene->GetGuideLine2D(m_Guides2DList->currentRow());
    // The entry is offered just for a plain guide: one that is already the symmetry line, or is
    // itself a symmetric guide, does not get it.
    QAction* symmetry = guide && !guide->IsSymmetricGuide() && !guide->IsSymmetryLine() ? m_SetSymmetryLine : nullptr;
    if (symmetry)
        ExecMenu(m_Guides2DList, pos,
                 {m_ChangeGuide2DName, m_ChangeGuide2DColor, m_RemoveGuide2D, nullptr, symmetry, nullptr,
                  m_ShowAllGuides2D, m_HideAllGuides2D, nullptr, m_RemoveVisibleGuides2D});
    else
        ExecMenu(m_Guides2DList, pos,
                 {m_ChangeGuide2DName, m_ChangeGuide2DColor, m_RemoveGuide2D, nullptr, nullptr, m_ShowAllGuides2D,
                  m_HideAllGuides2D, nullptr, m_RemoveVisibleGuides2D});
}

} // namespace Tovo::Components
