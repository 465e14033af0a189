// Setting every text of the window again after a language change.
#include "MainWindow.h"

#include "MainWindowTabs.h"

#include "tovo/components/BaseViewWidget.h"

#include <QAction>
#include <QMenu>
#include <QStackedLayout>
#include <QToolBar>

namespace {

// Puts the texts of actions, menus, tabs, toolbars and view layouts into the language now in
// force. Each of the five methods covers one of these kinds and can run without the others. The
// texts are kept as untranslated literals marked for the translation tools, and tr() looks them up
// at the moment of the call, so the new translator has to be installed before these methods run.
// Actions, menus, tabs and toolbars that do not exist are passed over.
struct ActionText
{
    // Passed to GetAction to find the action. It is an identifier, not a text for the user, so it
    // must stay the same when the wording changes.
    const char* key;
    // The untranslated text, which is also the lookup key in the translation. It can differ from
    // the action's key: "Show MPI" is shown as "Show MIP", and "Scale Single" and "Translate
    // Single" both read "Single".
    const char* text;
};

// The actions whose text follows the language, with the text where it differs from the key.
constexpr ActionText kActionTexts[] = {
    {"Reset software GUI", QT_TRANSLATE_NOOP("MainWindow", "Reset software GUI")},
    {"Import cephalometry", QT_TRANSLATE_NOOP("MainWindow", "Import cephalometry")},
    {"Export cephalometry", QT_TRANSLATE_NOOP("MainWindow", "Export cephalometry")},
    {"Delete cephalometry", QT_TRANSLATE_NOOP("MainWindow", "Delete cephalometry")},
    {"Close application", QT_TRANSLATE_NOOP("MainWindow", "Close application")},
    {"Close study", QT_TRANSLATE_NOOP("MainWindow", "Close study")},
    {"Import DICOM files", QT_TRANSLATE_NOOP("MainWindow", "Import DICOM files")},
    {"Import XRay file", QT_TRANSLATE_NOOP("MainWindow", "Import XRay file")},
    {"Replace model file", QT_TRANSLATE_NOOP("MainWindow", "Open model file")},
    {"Import maxilla 3D model file", QT_TRANSLATE_NOOP("MainWindow", "Import maxilla 3D model file")},
    {"Import mandible 3D model file", QT_TRANSLATE_NOOP("MainWindow", "Import mandible 3D model file")},
    {"Import 3D model file", QT_TRANSLATE_NOOP("MainWindow", "Import 3D model file")},
    {"Open study", QT_TRANSLATE_NOOP("MainWindow", "Open study")},
    {"Open study for comparison", QT_TRANSLATE_NOOP("MainWindow", "Open study for comparison")},
    {"Save study", QT_TRANSLATE_NOOP("MainWindow", "Save study")},
    {"Save study as", QT_TRANSLATE_NOOP("MainWindow", "Save study as")},
    {"Export", QT_TRANSLATE_NOOP("MainWindow", "Export")},
    {"Upload as Tovo model file", QT_TRANSLATE_NOOP("MainWindow", "Upload as Tovo model file")},
    {"Undo", QT_TRANSLATE_NOOP("MainWindow", "Undo")},
    {"Redo", QT_TRANSLATE_NOOP("MainWindow", "Redo")},
    {"Clear history", QT_TRANSLATE_NOOP("MainWindow", "Clear history")},
    {"Show volume", QT_TRANSLATE_NOOP("MainWindow", "Show volume")},
    {"Show outline", QT_TRANSLATE_NOOP("MainWindow", "Show outline")},
    {"Show planes", QT_TRANSLATE_NOOP("MainWindow", "Show planes")},
    {"Show good volume quality", QT_TRANSLATE_NOOP("MainWindow", "Show good volume quality")},
    {"Show MPI", QT_TRANSLATE_NOOP("MainWindow", "Show MIP")},
    {"Show 3D objects", QT_TRANSLATE_NOOP("MainWindow", "Show 3D objects")},
    {"Show occlusion", QT_TRANSLATE_NOOP("MainWindow", "Show occlusion")},
    {"Update occlusion", QT_TRANSLATE_NOOP("MainWindow", "Update occlusion")},
    {"Show collisions", QT_TRANSLATE_NOOP("MainWindow", "Show collisions")},
    {"Show occlusion contact", QT_TRANSLATE_NOOP("MainWindow", "Show occlusion contact")},
    {"DICOM view", QT_TRANSLATE_NOOP("MainWindow", "DICOM view")},
    {"Panoramic view", QT_TRANSLATE_NOOP("MainWindow", "Panoramic view")},
    {"Superimposition view", QT_TRANSLATE_NOOP("MainWindow", "Superimposition view")},
    {"One view", QT_TRANSLATE_NOOP("MainWindow", "One view")},
    {"Four views", QT_TRANSLATE_NOOP("MainWindow", "Four views")},
    {"Two views", QT_TRANSLATE_NOOP("MainWindow", "Two views")},
    {"Occlusion view", QT_TRANSLATE_NOOP("MainWindow", "Occlusion view")},
    {"Rotate", QT_TRANSLATE_NOOP("MainWindow", "Rotate")},
    {"Pan", QT_TRANSLATE_NOOP("MainWindow", "Pan")},
    {"Zoom", QT_TRANSLATE_NOOP("MainWindow", "Zoom")},
    {"Rotate object", QT_TRANSLATE_NOOP("MainWindow", "Rotate object")},
    {"Pan object", QT_TRANSLATE_NOOP("MainWindow", "Pan object")},
    {"Scale object", QT_TRANSLATE_NOOP("MainWindow", "Scale object")},
    {"Pan pivot", QT_TRANSLATE_NOOP("MainWindow", "Pan pivot")},
    {"Pick point", QT_TRANSLATE_NOOP("MainWindow", "Pick point")},
    {"Front view", QT_TRANSLATE_NOOP("MainWindow", "Front view")},
    {"Back view", QT_TRANSLATE_NOOP("MainWindow", "Back view")},
    {"Left view", QT_TRANSLATE_NOOP("MainWindow", "Left view")},
    {"Right view", QT_TRANSLATE_NOOP("MainWindow", "Right view")},
    {"Top view", QT_TRANSLATE_NOOP("MainWindow", "Top view")},
    {"Bottom view", QT_TRANSLATE_NOOP("MainWindow", "Bottom view")},
    {"Reset view", QT_TRANSLATE_NOOP("MainWindow", "Reset view")},
    {"Show/Hide all tabs", QT_TRANSLATE_NOOP("MainWindow", "Show/Hide all tabs")},
    {"Show default tabs", QT_TRANSLATE_NOOP("MainWindow", "Show default tabs")},
    {"Help", QT_TRANSLATE_NOOP("MainWindow", "Help")},
    {"Send feedback", QT_TRANSLATE_NOOP("MainWindow", "Send feedback")},
    {"Swap DICOMs right with left", QT_TRANSLATE_NOOP("MainWindow", "Swap DICOMs right with left")},
    {"Swap DICOMs head with foot", QT_TRANSLATE_NOOP("MainWindow", "Swap DICOMs top with bottom")},
    {"Swap DICOMs anterior with posterior", QT_TRANSLATE_NOOP("MainWindow", "Swap DICOMs front with back")},
    {"Dark", QT_TRANSLATE_NOOP("MainWindow", "Dark")},
    {"Light", QT_TRANSLATE_NOOP("MainWindow", "Light")},
    {"Beige", QT_TRANSLATE_NOOP("MainWindow", "Beige")},
    {"Grey", QT_TRANSLATE_NOOP("MainWindow", "Grey")},
    {"Moon", QT_TRANSLATE_NOOP("MainWindow", "Moon")},
    {"Open model file", QT_TRANSLATE_NOOP("MainWindow", "Open model file")},
    {"Open articulator file", QT_TRANSLATE_NOOP("MainWindow", "Open articulator file")},
    {"Open model file for comparison", QT_TRANSLATE_NOOP("MainWindow", "Open model file for comparison")},
    {"Save model file", QT_TRANSLATE_NOOP("MainWindow", "Save model file")},
    {"Save model file as", QT_TRANSLATE_NOOP("MainWindow", "Save model file as")},
    {"Show Grid", QT_TRANSLATE_NOOP("MainWindow", "Show Grid")},
    {"Hide bases", QT_TRANSLATE_NOOP("MainWindow", "Hide bases")},
    {"Perspective view", QT_TRANSLATE_NOOP("MainWindow", "Perspective view")},
    {"Stereo view", QT_TRANSLATE_NOOP("MainWindow", "Stereo view")},
    {"Show Maxilla", QT_TRANSLATE_NOOP("MainWindow", "Show Maxilla")},
    {"Show Mandible", QT_TRANSLATE_NOOP("MainWindow", "Show Mandible")},
    {"Horizontal plane", QT_TRANSLATE_NOOP("MainWindow", "Horizontal plane")},
    {"Sagittal plane", QT_TRANSLATE_NOOP("MainWindow", "Sagittal plane")},
    {"Frontal plane", QT_TRANSLATE_NOOP("MainWindow", "Frontal plane")},
    {"Section by current plane", QT_TRANSLATE_NOOP("MainWindow", "Section by current plane")},
    {"Inverse section", QT_TRANSLATE_NOOP("MainWindow", "Inverse section")},
    {"Reset section", QT_TRANSLATE_NOOP("MainWindow", "Reset section")},
    {"Point to point measurement", QT_TRANSLATE_NOOP("MainWindow", "Point to point measurement")},
    {"Point to plane measurement", QT_TRANSLATE_NOOP("MainWindow", "Point to plane measurement")},
    {"Angle measurement", QT_TRANSLATE_NOOP("MainWindow", "Angle measurement")},
    {"Segment measurement", QT_TRANSLATE_NOOP("MainWindow", "Segment measurement")},
    {"Reference point measurement", QT_TRANSLATE_NOOP("MainWindow", "Reference point measurement")},
    {"Plane to plane measurement", QT_TRANSLATE_NOOP("MainWindow", "Plane to plane measurement")},
    {"Overjet", QT_TRANSLATE_NOOP("MainWindow", "Overjet")},
    {"Overbite", QT_TRANSLATE_NOOP("MainWindow", "Overbite")},
    {"Project on plane", QT_TRANSLATE_NOOP("MainWindow", "Project on plane")},
    {"Print measurements", QT_TRANSLATE_NOOP("MainWindow", "Print measurements")},
    {"Move current plane anteriorly (+1)", QT_TRANSLATE_NOOP("MainWindow", "Move current plane anteriorly (+1)")},
    {"Move current plane anteriorly (+0.1)", QT_TRANSLATE_NOOP("MainWindow", "Move current plane anteriorly (+0.1)")},
    {"Move current plane posteriorly (+1)", QT_TRANSLATE_NOOP("MainWindow", "Move current plane posteriorly (+1)")},
    {"Move current plane posteriorly (+0.1)", QT_TRANSLATE_NOOP("MainWindow", "Move current plane posteriorly (+0.1)")},
    {"Take picture", QT_TRANSLATE_NOOP("MainWindow", "Take picture")},
    {"Application settings", QT_TRANSLATE_NOOP("MainWindow", "Application settings")},
    {"Keyboard shortcuts", QT_TRANSLATE_NOOP("MainWindow", "Keyboard shortcuts")},
    {"Change language", QT_TRANSLATE_NOOP("MainWindow", "Change language")},
    {"Print view", QT_TRANSLATE_NOOP("MainWindow", "Print view")},
    {"Print view (white background)", QT_TRANSLATE_NOOP("MainWindow", "Print view (white background)")},
    {"Print model front view 1:1", QT_TRANSLATE_NOOP("MainWindow", "Print model front view 1:1")},
    {"Print model left view 1:1", QT_TRANSLATE_NOOP("MainWindow", "Print model left view 1:1")},
    {"Print model right view 1:1", QT_TRANSLATE_NOOP("MainWindow", "Print model right view 1:1")},
    {"Print model top view 1:1", QT_TRANSLATE_NOOP("MainWindow", "Print model top view 1:1")},
    {"Print model bottom view 1:1", QT_TRANSLATE_NOOP("MainWindow", "Print model bottom view 1:1")},
    {"Print occlusion", QT_TRANSLATE_NOOP("MainWindow", "Print occlusion")},
    {"Print report", QT_TRANSLATE_NOOP("MainWindow", "Print report")},
    {"Print DICOM report", QT_TRANSLATE_NOOP("MainWindow", "Print DICOM report")},
    {"Print wafer report", QT_TRANSLATE_NOOP("MainWindow", "Print surgical guide report")},
    {"Print drill guide report", QT_TRANSLATE_NOOP("MainWindow", "Print drill guide report")},
    {"Model information", QT_TRANSLATE_NOOP("MainWindow", "Model information")},
    {"Lock study", QT_TRANSLATE_NOOP("MainWindow", "Lock study")},
    {"About", QT_TRANSLATE_NOOP("MainWindow", "About")},
    {"Version history", QT_TRANSLATE_NOOP("MainWindow", "Version history")},
    {"Scale Single", QT_TRANSLATE_NOOP("MainWindow", "Single")},
    {"Scale All", QT_TRANSLATE_NOOP("MainWindow", "All")},
    {"Translate Single", QT_TRANSLATE_NOOP("MainWindow", "Single")},
    {"Translate All", QT_TRANSLATE_NOOP("MainWindow", "All")},
    {"Open next model", QT_TRANSLATE_NOOP("MainWindow", "Open next model")},
    {"Manage models", QT_TRANSLATE_NOOP("MainWindow", "Manage models")},
    {"Superimpose models", QT_TRANSLATE_NOOP("MainWindow", "Superimpose models")},
    {"Cancel superimposition", QT_TRANSLATE_NOOP("MainWindow", "Cancel superimposition")},
};

// Takes the null test away from the callers, so a key in the table without a matching action is
// harmless.
void SetText(QAction* action, const QString& text)
{
    if (action)
        action->setText(text);
}

} // namespace

// An action missing from the table keeps its old text after a language change, so a new action
// with a translated text needs an entry there. "Lock movement" has none: LockMovement switches
// that action's text between locking and unlocking, and a fixed entry would overwrite the current
// state.
void MainWindow::RetranslateActions()
{
    // tr() looks in the context of this class, which is why the table, standing outside the class,
    // names "MainWindow" in its entries. A different context there would leave the text
    // untranslated.
    for (const ActionText& entry : kActionTexts)
        SetText(GetAction(entry.key), tr(entry.text));
    // This action is reached through its own member, not through a key, and so is set apart from
    // the table.
    SetText(teethSegmentationBatchAction, tr("Teeth segmentation batch"));
}

void MainWindow::RetranslateMenus()
{
    // QT_TR_NOOP marks the literal for translation and returns it unchanged; the translating
    // happens in the loop. The "&" marks the letter that opens the menu with the Alt key, so a
    // translation has to carry its own "&" and should not repeat a letter within the menu bar. The
    // array is built on each call because it holds the present values of the menu pointers.
    const std::pair<QMenu*, const char*> titles[] = {
        {fileMenu, QT_TR_NOOP("&File")},       {editMenu, QT_TR_NOOP("&Edit")},
        {movementMenu, QT_TR_NOOP("&Movement")}, {viewMenu, QT_TR_NOOP("&View")},
        {currentViewMenu, QT_TR_NOOP("Current view")}, {toolsMenu, QT_TR_NOOP("&Tools")},
        {skinMenu, QT_TR_NOOP("&Skin")},        {windowMenu, QT_TR_NOOP("Window")},
        {toolbarsMenu, QT_TR_NOOP("Toolbars")}, {helpMenu, QT_TR_NOOP("&Help")},
        {accountMenu, QT_TR_NOOP("Account")}};
    for (const auto& [menu, title] : titles) {
        // A menu that has not been created is skipped, and the others still get their titles.
        if (menu)
            menu->setTitle(tr(title));
    }
}

// Works in two steps whose order matters: first the stored titles in tabTitles are translated
// again, then the docks take their texts from them. Setting the docks first would show the
// previous language.
void MainWindow::RetranslateTabTitles()
{
    // The position in this list is the tab's number, used as an index by the table of docks below.
    // A title inserted in the middle would shift the later numbers, so a new one belongs at the
    // end, with the array size raised to match. The array can be static because it holds just
    // literals, not translated texts or widget pointers.
    static const char* const kTitles[21] = {
        QT_TR_NOOP("Filters"),      QT_TR_NOOP("Objects 3D"), QT_TR_NOOP("Articulator"), QT_TR_NOOP("Orientation"),
        QT_TR_NOOP("Wafer"),        QT_TR_NOOP("Drill guide"), QT_TR_NOOP("Surgery"),    QT_TR_NOOP("Guide"),
        QT_TR_NOOP("Measurements"), QT_TR_NOOP("Pictures"),   QT_TR_NOOP("Analysis"),    QT_TR_NOOP("Teeth Segmentation"),
        QT_TR_NOOP("Notes"),        QT_TR_NOOP("Arches"),     QT_TR_NOOP("Grid"),        QT_TR_NOOP("IPA"),
        QT_TR_NOOP("Cephalometry"), QT_TR_NOOP("Implants"),   QT_TR_NOOP("RUS"),         QT_TR_NOOP("Wax-up"),
        QT_TR_NOOP("Text")};
    // The loop runs over the size of tabTitles, so that container must not have more elements than
    // kTitles has entries.
    for (std::size_t i = 0; i < tabTitles.size(); ++i)
        tabTitles[i] = tr(kTitles[i]);
    // Pairs a dock with its title number, and the order of the pairs is free: implantsTab takes
    // 17, "Implants", and surgeryTab after it takes 6, "Surgery". Numbers 10 to 15 and 18 have no
    // dock here; their titles are still refreshed in tabTitles.
    const std::pair<QDockWidget*, int> tabs[] = {
        {filtersTab, 0},  {objects3DTab, 1}, {articulatorTab, 2}, {orientationTab, 3},   {waferTab, 4},
        {drillGuideTab, 5}, {implantsTab, 17}, {surgeryTab, 6},   {picturesTab, 9},      {cephalometryTab, 16},
        {measurementsTab, 8}, {reservedTab, 7}, {waxUpTab, 19},   {textTab, 20}};
    for (const auto& [tab, entry] : tabs) {
        // A dock that has not been created has no action or title to set. Its title in tabTitles
        // is already in the new language by now.
        if (!tab)
            continue;
        // The toggle action is the dock's show and hide entry, as offered in menus. It gets the
        // same text as the title bar, so that the user finds the tab under one name in both
        // places.
        tab->toggleViewAction()->setText(tabTitles[static_cast<std::size_t>(entry)]);
        tab->setWindowTitle(tabTitles[static_cast<std::size_t>(entry)]);
    }
    // This dock has no number in kTitles, so its title is translated directly and is not stored in
    // tabTitles.
    if (airwaysTab) {
        airwaysTab->toggleViewAction()->setText(tr("Airways"));
        airwaysTab->setWindowTitle(tr("Airways"));
    }
}

void MainWindow::RetranslateToolBars()
{
    // The names are those of the toolbars as a whole. The texts of the actions are set by
    // RetranslateActions, so a new button needs its entry in that table and not here.
    const std::pair<QToolBar*, const char*> titles[] = {{standardToolBar, QT_TR_NOOP("Standard")},
                                                        {editToolBar, QT_TR_NOOP("Edit")},
                                                        {viewToolBar, QT_TR_NOOP("Views")},
                                                        {operationsToolBar, QT_TR_NOOP("Operations")},
                                                        {viewOperationsToolBar, QT_TR_NOOP("View operations")},
                                                        {implantPropertiesToolBar, QT_TR_NOOP("Implant properties")},
                                                        {implantShapeToolBar, QT_TR_NOOP("Abutment and guiding sleeve")}};
    for (const auto& [toolBar, title] : titles) {
        // The name goes to the action that shows or hides the toolbar. As with the menus, a
        // toolbar that does not exist is skipped.
        if (toolBar)
            toolBar->toggleViewAction()->setText(tr(title));
    }
}

// Goes through the pages of the stack, including those not on display, so that a layout opened
// later already has the new language. Unlike the menus and tabs, viewStack is used without a null
// test and must exist before this is called.
void MainWindow::RetranslateViewLayouts()
{
    for (int i = 0; i < viewStack->count(); ++i) {
        // The cast gives null for a page that is not a BaseViewWidget, and such a page is left as
        // it is. A layout sets its own texts again in Retranslate(), so the window need not know
        // what they are.
        if (auto* layout = qobject_cast<Tovo::Components::BaseViewWidget*>(viewStack->widget(i)))
            layout->Retranslate();
    }
}
