// The keyboard shortcuts of the window's actions, from the settings store's shortcut table.
#include "MainWindow.h"

#include "tovo/applicationsettings/MainActionsGenerator.h"
#include "tovo/applicationsettings/Settings.h"

#include <QAction>
#include <QKeySequence>
#include <QSet>

namespace {

// Ties the key that GetAction looks up to an index in the settings store's shortcut table. The
// tables are read both ways, from key to index when shortcuts are applied and from index to key
// when names are asked for, so the order of entries matters wherever an index repeats.
struct ShortcutIndex
{
    const char* key;
    int index;
};

// Action key and shortcut index, in the order they are assigned. The study and model-file
// actions share indices, and both DICOM swaps take 105.
constexpr ShortcutIndex kShortcutIndices[] = {
    {"Close application", 12}, {"Close study", 8}, {"Import DICOM files", 11}, {"Open study", 0},
    {"Open study for comparison", 1}, {"Save study", 6}, {"Save study as", 7}, {"Export", 9},
    {"Save model file", 6}, {"Save model file as", 7}, {"Replace model file", 10},
    {"Import maxilla 3D model file", 111}, {"Import mandible 3D model file", 112}, {"Import 3D model file", 115},
    {"Open model file", 0}, {"Open model file for comparison", 1}, {"Model information", 13}, {"Show Grid", 47},
    {"Show Maxilla", 48}, {"Show Mandible", 49}, {"Hide bases", 50}, {"Undo", 23}, {"Redo", 24},
    {"Clear history", 25}, {"Show volume", 87}, {"Show outline", 88}, {"Show planes", 89},
    {"Show good volume quality", 90}, {"Show MPI", 108}, {"Show 3D objects", 91}, {"Save study", 6},
    {"Save study as", 7}, {"Save model file", 6}, {"Save model file as", 7}, {"Show occlusion", 97},
    {"Show collisions", 92}, {"DICOM view", 34}, {"Superimposition view", 35}, {"One view", 38},
    {"Four views", 37}, {"Two views", 113}, {"Occlusion view", 39}, {"Rotate", 28}, {"Pan", 27}, {"Zoom", 29},
    {"Rotate object", 32}, {"Pan object", 31}, {"Pan pivot", 33}, {"Pick point", 30}, {"Front view", 41},
    {"Back view", 42}, {"Left view", 43}, {"Right view", 44}, {"Top view", 45}, {"Bottom view", 46},
    {"Reset view", 40}, {"Swap DICOMs right with left", 26}, {"Swap DICOMs head with foot", 105},
    {"Swap DICOMs anterior with posterior", 105}, {"Horizontal plane", 69}, {"Sagittal plane", 70},
    {"Frontal plane", 71}, {"Section by current plane", 72}, {"Inverse section", 73}, {"Reset section", 74},
    {"Point to point measurement", 75}, {"Point to plane measurement", 76}, {"Plane to plane measurement", 78},
    {"Angle measurement", 77}, {"Segment measurement", 109}, {"Reference point measurement", 110},
    {"Overjet", 80}, {"Overbite", 79}, {"Print measurements", 81}, {"Project on plane", 94},
    {"Move current plane anteriorly (+1)", 101}, {"Move current plane anteriorly (+0.1)", 102},
    {"Move current plane posteriorly (+1)", 103}, {"Move current plane posteriorly (+0.1)", 104},
    {"Take picture", 82}, {"Application settings", 84}, {"Keyboard shortcuts", 83}, {"Change language", 98},
    {"Print view", 14}, {"Print view (white background)", 15}, {"Print model front view 1:1", 17},
    {"Print model left view 1:1", 18}, {"Print model right view 1:1", 19}, {"Print model top view 1:1", 20},
    {"Print model bottom view 1:1", 21}, {"Print occlusion", 16}};

// The window's own actions that follow the table after the generator's.
constexpr int kTeethSegmentationBatchIndex = 22;
// The last opened models count up from here, the first taking 2 and the fourth 5. Both tables
// leave 2 to 5 free; a fifth action would reach 6, which belongs to "Save study".
constexpr int kFirstLastOpenedModelIndex = 2;

constexpr ShortcutIndex kLateShortcutIndices[] = {{"About", 93}, {"Help", 95}, {"Version history", 99},
                                                  {"Show/Hide all tabs", 96}, {"Perspective view", 100},
                                                  {"Stereo view", 106}};

// A null action is passed over, so a key without an action does no harm. The text is parsed in
// Qt's portable form, such as "Ctrl+S", which does not depend on the interface language; an empty
// text clears the shortcut.
void SetShortcut(QAction* action, int index)
{
    if (action) {
        const QString text = Tovo::ApplicationSettings::Settings::Instance().GetShortcut(index);
        action->setShortcut(QKeySequence(text, QKeySequence::PortableText));
    }
}

} // namespace

// The first entry with the index wins: 6 gives the text of "Save study", not "Save model file",
// and 105 that of the head with foot swap. If that first action is null the name is empty and no
// later entry is tried.
QString MainWindow::ShortcutActionName(int id) const
{
    const auto text = [](const QAction* action) { return action ? action->text() : QString(); };
    for (const ShortcutIndex& entry : kShortcutIndices)
        if (entry.index == id)
            return text(GetAction(entry.key));
    for (const ShortcutIndex& entry : kLateShortcutIndices)
        if (entry.index == id)
            return text(GetAction(entry.key));
    if (id == kTeethSegmentationBatchIndex)
        return text(teethSegmentationBatchAction);
    // Ids found in neither table, nor equal to the batch index, are left to the movement actions.
    return movementActions.GetText(id);
}

void MainWindow::ApplyShortcuts()
{
    // Some keys stand in the table twice with the same index; the second pass just sets the same
    // shortcut again.
    for (const ShortcutIndex& entry : kShortcutIndices)
        SetShortcut(GetAction(entry.key), entry.index);
    SetShortcut(teethSegmentationBatchAction, kTeethSegmentationBatchIndex);
    for (std::size_t i = 0; i < lastOpenedModelActions.size(); ++i)
        SetShortcut(lastOpenedModelActions[i], kFirstLastOpenedModelIndex + static_cast<int>(i));
    for (const ShortcutIndex& entry : kLateShortcutIndices)
        SetShortcut(GetAction(entry.key), entry.index);
    movementActions.ApplyShortcuts();
    // Must stay last, because it compares the shortcuts assigned above.
    ReachUnplacedActionsByShortcut();
}

// Qt fires an action's shortcut only when the action belongs to a widget. Actions found in no
// menu, toolbar or other widget are therefore added to the window itself, unless their keys are
// already in use: two active actions with the same keys are ambiguous to Qt and neither is
// triggered.
void MainWindow::ReachUnplacedActionsByShortcut()
{
    const auto placed = [this](const QAction* action) {
        for (const QWidget* widget : action->associatedWidgets()) {
            // The window does not count as a place, since an earlier run of this method may have
            // put the action there.
            if (widget != this)
                return true;
        }
        return false;
    };
    QList<QAction*> unplaced;
    for (QAction* action : actions->GetActions()) {
        if (!placed(action)) {
            // Taken off before the used keys are gathered; otherwise an action added by an earlier
            // run would find its own shortcut taken and be dropped.
            removeAction(action);
            unplaced.append(action);
        }
    }
    QSet<QKeySequence> taken;
    for (const QAction* action : findChildren<QAction*>()) {
        // An action without a widget cannot fire, so its keys do not block others.
        if (!action->shortcut().isEmpty() && !action->associatedWidgets().isEmpty())
            taken.insert(action->shortcut());
    }
    for (QAction* action : unplaced) {
        const QKeySequence keys = action->shortcut();
        if (!keys.isEmpty() && taken.contains(keys))
            continue;
        // Of two unplaced actions with the same keys, the first in the list is added and the
        // second stays out. Actions without keys are added as well.
        addAction(action);
        if (!keys.isEmpty())
            taken.insert(keys);
    }
}
