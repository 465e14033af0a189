/*
 * Builds a real main window in each test and compares what it exposes with literal expected
 * values: actions, menus, toolbars, dock tabs and title. The kActions table drives the per-action
 * test, whose rows lead to the window's actions through GetAction(). Entries() and Menu() turn a
 * menu into a list of strings, so one comparison covers both content and order. The tests share no
 * window, so actions triggered in one do not change the check states another reads. Within a test
 * the order matters, because triggering an action or opening a tab changes what later lines see.
 */
#include "MainWindow.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/TabVisibility.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Joins two QAction properties in one value: None is an action that cannot be checked, Off and On
// are checkable ones in that state. A row therefore cannot claim to be checked without being
// checkable.
enum class Check { None, Off, On };

/// One action of the edition as the window has it right after start-up.
struct ActionRow
{
    // Name handed to GetAction(), and the label shown when a row fails. It can differ from the
    // visible text: the key "Scale Single" shows "Single", and "Replace model file" shows "Open
    // model file".
    const char* key;
    // Visible text, which need not be unique, since "Single" and "All" each appear in two rows.
    // Look actions up by key, not by this.
    const char* text;
    // State right after construction. Among the seven layout actions "One view" is the one marked
    // On, which the layout test relies on as its starting point.
    Check check;
    bool enabled; ///< once its work is built: the window keeps the commands it lists as not built disabled
    // Sequences may repeat between rows: Ctrl+O belongs to both "Open study" and "Open model
    // file". Each row is compared by itself, so a repeated sequence does not make the test fail.
    const char* shortcut; ///< default sequence from the settings store's table
    // Plain signature with its parentheses, looked up by name in the window's meta object, so
    // renaming a slot means changing its row too. Two rows may share one: "Save study" and "Save
    // model file" both name SaveStudyActionTriggered().
    const char* slot;
};

// Every action the main actions generator makes in this edition, in creation order.
const ActionRow kActions[] = {
    {"Import DICOM files", "Import DICOM files", Check::None, true, "Ctrl+I", "ImportDICOMFilesActionTriggered()"},
    {"Import XRay file", "Import XRay file", Check::None, true, "", "ImportXRayFileActionTriggered()"},
    {"Save study", "Save study", Check::None, false, "Ctrl+S", "SaveStudyActionTriggered()"},
    {"Save study as", "Save study as", Check::None, false, "Ctrl+A", "SaveStudyAsActionTriggered()"},
    {"Import maxilla 3D model file", "Import maxilla 3D model file", Check::None, false, "", "ImportMaxilla3DModelFileActionTriggered()"},
    {"Import mandible 3D model file", "Import mandible 3D model file", Check::None, false, "", "ImportMandible3DModelFileActionTriggered()"},
    {"Import 3D model file", "Import 3D model file", Check::None, false, "", "Import3DModelFileActionTriggered()"},
    {"Create ISO file", "Create ISO file", Check::None, false, "", "CreateCompressedCDContainerActionTriggered()"},
    {"Create CD", "Create CD", Check::None, false, "", "CreateUncompressedCDContainerActionTriggered()"},
    {"Export", "Export", Check::None, false, "Ctrl+E", "ExportActionTriggered()"},
    {"Upload as Tovo model file", "Upload as Tovo model file", Check::None, false, "", "UploadTOVOActionTriggered()"},
    {"Open study", "Open study", Check::None, true, "Ctrl+O", "OpenStudyActionTriggered()"},
    {"Open study for comparison", "Open study for comparison", Check::None, true, "Ctrl+P", "OpenStudyForComparisonActionTriggered()"},
    {"Undo", "Undo", Check::None, false, "Ctrl+Z", "UndoActionTriggered()"},
    {"Redo", "Redo", Check::None, false, "Ctrl+X", "RedoActionTriggered()"},
    {"Clear history", "Clear history", Check::None, false, "", "ClearHistoryActionTriggered()"},
    {"Show volume", "Show volume", Check::Off, false, "", "ShowVolumeActionTriggered()"},
    {"Show outline", "Show outline", Check::Off, false, "", "ShowOutlineActionTriggered()"},
    {"Show planes", "Show planes", Check::Off, false, "", "ShowPlanesActionTriggered()"},
    {"Show MPI", "Show MIP", Check::Off, false, "", "ShowMIPVolumeQualityActionTriggered()"},
    {"Show good volume quality", "Show good volume quality", Check::Off, false, "", "ShowGoodVolumeQualityActionTriggered()"},
    {"Show 3D objects", "Show 3D objects", Check::Off, false, "", "Show3DObjectsActionTriggered()"},
    {"Show occlusion", "Show occlusion", Check::Off, false, "", "ShowOclussionActionTriggered()"},
    {"Update occlusion", "Update occlusion", Check::None, false, "O", "UpdateOclussionActionTriggered()"},
    {"Show occlusion contact", "Show occlusion contact", Check::Off, false, "", "ShowOclussionOnlyContactActionTriggered()"},
    {"Show collisions", "Show collisions", Check::Off, false, "", "ShowCollisionActionTriggered()"},
    {"DICOM view", "DICOM view", Check::Off, true, "Alt+7", "DicomViewActionTriggered()"},
    {"Panoramic view", "Panoramic view", Check::Off, true, "", "PanoramicViewActionTriggered()"},
    {"Superimposition view", "Superimposition view", Check::Off, true, "Alt+8", "SuperimpositionViewActionTriggered()"},
    {"One view", "One view", Check::On, true, "Alt+1", "OneViewActionTriggered()"},
    {"Four views", "Four views", Check::Off, true, "Alt+4", "FourViewActionTriggered()"},
    {"Two views", "Two views", Check::Off, true, "", "DoubleViewActionTriggered()"},
    {"Occlusion view", "Occlusion view", Check::Off, true, "Alt+2", "OcclusionViewActionTriggered()"},
    {"Rotate", "Rotate", Check::On, true, "R", "RotateViewActionTriggered()"},
    {"Pan", "Pan", Check::Off, true, "T", "TranslateViewActionTriggered()"},
    {"Zoom", "Zoom", Check::Off, true, "S", "ScaleViewActionTriggered()"},
    {"Scale Single", "Single", Check::None, true, "", "ScaleSingleViewActionTriggered()"},
    {"Scale All", "All", Check::None, true, "", "ScaleAllViewsActionTriggered()"},
    {"Translate Single", "Single", Check::None, true, "", "TranslateSingleViewActionTriggered()"},
    {"Translate All", "All", Check::None, true, "", "TranslateAllViewsActionTriggered()"},
    {"Rotate object", "Rotate object", Check::Off, false, "", "RotateObjectActionTriggered()"},
    {"Pan object", "Pan object", Check::Off, false, "", "TranslateObjectActionTriggered()"},
    {"Scale object", "Scale object", Check::Off, false, "", "ScaleObjectActionTriggered()"},
    {"Pan pivot", "Pan pivot", Check::Off, false, "", "TranslatePivotActionTriggered()"},
    {"Pick point", "Pick point", Check::Off, false, "P", "PickPointActionTriggered()"},
    {"Front view", "Front view", Check::None, false, "Ctrl+Alt+F", "FrontViewActionTriggered()"},
    {"Back view", "Back view", Check::None, false, "Ctrl+Alt+B", "BackViewActionTriggered()"},
    {"Left view", "Left view", Check::None, false, "Ctrl+Alt+L", "LeftViewActionTriggered()"},
    {"Right view", "Right view", Check::None, false, "Ctrl+Alt+R", "RightViewActionTriggered()"},
    {"Top view", "Top view", Check::None, false, "Ctrl+Alt+T", "TopViewActionTriggered()"},
    {"Bottom view", "Bottom view", Check::None, false, "Ctrl+Alt+V", "BottomViewActionTriggered()"},
    {"Reset view", "Reset view", Check::None, false, "Ctrl+Alt+O", "ResetViewActionTriggered()"},
    {"Show/Hide all tabs", "Show / Hide all tabs", Check::None, false, "", "HideShowActionTriggered()"},
    {"Help", "Help", Check::None, true, "Ctrl+H", "HelpActionTriggered()"},
    {"Send feedback", "Send feedback", Check::None, true, "", "SendFeedbackActionTriggered()"},
    {"Swap DICOMs right with left", "Swap DICOMs right with left", Check::None, false, "", "SwapRightLeftDICOMPixelsActionTriggered()"},
    {"Swap DICOMs head with foot", "Swap DICOMs head with foot", Check::None, false, "", "SwapTopWithBottomLayersActionTriggered()"},
    {"Swap DICOMs anterior with posterior", "Swap DICOMs anterior with posterior", Check::None, false, "", "SwapFrontWithBackLayersActionTriggered()"},
    {"Dark", "Dark", Check::None, true, "", "SkinDarkActionTriggered()"},
    {"Light", "Light", Check::None, true, "", "SkinLightActionTriggered()"},
    {"Beige", "Beige", Check::None, true, "", "SkinBeigeActionTriggered()"},
    {"Grey", "Grey", Check::None, true, "", "SkinGreyActionTriggered()"},
    {"Moon", "Moon", Check::None, true, "", "SkinMoonActionTriggered()"},
    {"Open model file", "Open model file", Check::None, true, "Ctrl+O", "LoadTOVOFileActionTriggered()"},
    {"Open articulator file", "Open articulator file", Check::None, false, "", "LoadArticulatorFileActionTriggered()"},
    {"Replace model file", "Open model file", Check::None, false, "Ctrl+R", "ReplaceTOVOFileActionTriggered()"},
    {"Open next model", "Open next model", Check::None, false, "", "OpenNextModelActionTriggered()"},
    {"Manage models", "Manage models", Check::None, false, "", "MenageModelsActionTriggered()"},
    {"Save model file", "Save model file", Check::None, false, "Ctrl+S", "SaveStudyActionTriggered()"},
    {"Save model file as", "Save model file as", Check::None, false, "Ctrl+A", "SaveStudyAsActionTriggered()"},
    {"Open model file for comparison", "Open model file for comparison", Check::None, true, "Ctrl+P", "LoadTOVOFileForComparisonActionTriggered()"},
    {"Show Grid", "Show Grid", Check::On, false, "Ctrl+Alt+G", "ShowGridActionTriggered()"},
    {"Hide bases", "Hide bases", Check::Off, false, "Ctrl+Alt+D", "HideBasesActionTriggered()"},
    {"Perspective view", "Perspective view", Check::Off, false, "", "PerspectiveOrIsometricViewActionTriggered()"},
    {"Stereo view", "Stereo view", Check::Off, false, "", "StereoViewActionTriggered()"},
    {"Show Maxilla", "Show Maxilla", Check::On, false, "Ctrl+Alt+S", "UpperJawActionTriggered()"},
    {"Show Mandible", "Show Mandible", Check::On, false, "Ctrl+Alt+Z", "LowerJawActionTriggered()"},
    {"Horizontal plane", "Horizontal plane", Check::Off, false, "", "HorizontalPlaneButtonClickedSlot()"},
    {"Sagittal plane", "Sagittal plane", Check::Off, false, "", "SagittalPlaneButtonClickedSlot()"},
    {"Frontal plane", "Frontal plane", Check::Off, false, "", "FrontalPlaneButtonClickedSlot()"},
    {"Move current plane anteriorly (+1)", "Move current plane anteriorly (+1)", Check::None, false, "Ctrl+Shift+A", "MovePlaneAnteriorlyActionTriggered()"},
    {"Move current plane anteriorly (+0.1)", "Move current plane anteriorly (+0.1)", Check::None, false, "", "MovePlaneAnteriorlySmallActionTriggered()"},
    {"Move current plane posteriorly (+1)", "Move current plane posteriorly (+1)", Check::None, false, "Ctrl+Shift+P", "MovePlanePosteriorlyActionTriggered()"},
    {"Move current plane posteriorly (+0.1)", "Move current plane posteriorly (+0.1)", Check::None, false, "", "MovePlanePosteriorlySmallActionTriggered()"},
    {"Section by current plane", "Section by current plane", Check::None, false, "", "SectionByPlaneClickedSlot()"},
    {"Inverse section", "Inverse section", Check::None, false, "", "InverseSectionClickedSlot()"},
    {"Reset section", "Reset section", Check::None, false, "", "ResetSectionClickedSlot()"},
    {"Point to point measurement", "Point to point measurement", Check::Off, false, "", "PointToPointMeasurementButtonClickedSlot()"},
    {"Point to plane measurement", "Point to plane measurement", Check::Off, false, "", "PointToPlaneMeasurementButtonClickedSlot()"},
    {"Angle measurement", "Angle measurement", Check::Off, false, "", "AngleMeasurementButtonButtonClickedSlot()"},
    {"Segment measurement", "Segment measurement", Check::Off, false, "", "SegmentMeasurementButtonButtonClickedSlot()"},
    {"Reference point measurement", "Reference point measurement", Check::Off, false, "", "ReferencePointMeasurementButtonButtonClickedSlot()"},
    {"Plane to plane measurement", "Plane to plane measurement", Check::None, false, "", "PlaneToPlaneMeasurementButtonClickedSlot()"},
    {"Overjet", "Overjet", Check::Off, false, "", "OverjetMeasurementButtonClickedSlot()"},
    {"Overbite", "Overbite", Check::Off, false, "", "OverbiteMeasurementButtonClickedSlot()"},
    {"Project on plane", "Project on plane", Check::None, false, "", "ProjectOnPlaneActionTriggered()"},
    {"Print measurements", "Print measurements", Check::None, true, "Shift+M", "PrintMeasurementsActionTriggered()"},
    {"Print view", "Print view", Check::None, true, "Shift+P", "PrintViewActionTriggered()"},
    {"Print view (white background)", "Print view (white background)", Check::None, true, "Shift+W", "PrintViewWhiteActionTriggered()"},
    {"Print model front view 1:1", "Print model front view 1:1", Check::None, true, "Shift+F", "Print1To1FrontActionTriggered()"},
    {"Print model left view 1:1", "Print model left view 1:1", Check::None, true, "Shift+L", "Print1To1LeftActionTriggered()"},
    {"Print model right view 1:1", "Print model right view 1:1", Check::None, true, "Shift+R", "Print1To1RightActionTriggered()"},
    {"Print model top view 1:1", "Print model top view 1:1", Check::None, true, "Shift+T", "Print1To1TopActionTriggered()"},
    {"Print model bottom view 1:1", "Print model bottom view 1:1", Check::None, true, "Shift+B", "Print1To1BottomActionTriggered()"},
    {"Print occlusion", "Print occlusion", Check::None, true, "Shift+O", "PrintOcclusionActionTriggered()"},
    {"Print report", "Print report", Check::None, true, "", "PrintReportActionTriggered()"},
    {"Print wafer report", "Print wafer report", Check::None, false, "", "PrintSurgicalGuideActionTriggered()"},
    {"Print drill guide report", "Print drill guide report", Check::None, false, "", "PrintDrillGuideActionTriggered()"},
    {"Print DICOM report", "Print DICOM report", Check::None, true, "", "PrintDicomReportActionTriggered()"},
    {"Import cephalometry", "Import cephalometry", Check::None, true, "", "ImportCephalometryActionTiggered()"},
    {"Export cephalometry", "Export cephalometry", Check::None, true, "", "ExportCephalometryActionTiggered()"},
    {"Delete cephalometry", "Delete cephalometry", Check::None, true, "", "DeleteCephalometryActionTiggered()"},
    {"Move object right", "Move object right", Check::None, true, "Ctrl+Right", "MoveObjectRightTriggered()"},
    {"Move object left", "Move object left", Check::None, true, "Ctrl+Left", "MoveObjectLeftTriggered()"},
    {"Move object up", "Move object up", Check::None, true, "Ctrl+Up", "MoveObjectUpTriggered()"},
    {"Move object down", "Move object down", Check::None, true, "Ctrl+Down", "MoveObjectDownTriggered()"},
    {"Move implant right", "Move implant right", Check::None, true, "Alt+Right", "MoveImplantRightTriggered()"},
    {"Move implant left", "Move implant left", Check::None, true, "Alt+Left", "MoveImplantLeftTriggered()"},
    {"Move implant up", "Move implant up", Check::None, true, "Alt+Up", "MoveImplantUpTriggered()"},
    {"Move implant down", "Move implant down", Check::None, true, "Alt+Down", "MoveImplantDownTriggered()"},
    {"Rotate object right", "Rotate object right", Check::None, true, "Shift+Up", "RotateObjectRightTriggered()"},
    {"Rotate object left", "Rotate object left", Check::None, true, "Shift+Down", "RotateObjectLeftTriggered()"},
    {"Rotate object slightly right", "Rotate object slightly right", Check::None, true, "Shift+Right", "RotateObjectSlightlyRightTriggered()"},
    {"Rotate object slightly left", "Rotate object slightly left", Check::None, true, "Shift+Left", "RotateObjectSlightlyLeftTriggered()"},
    {"Rotate implant right", "Rotate implant right", Check::None, true, "Alt+Shift+Up", "RotateImplantRightTriggered()"},
    {"Rotate implant left", "Rotate implant left", Check::None, true, "Alt+Shift+Down", "RotateImplantLeftTriggered()"},
    {"Rotate implant slightly right", "Rotate implant slightly right", Check::None, true, "Alt+Shift+Right", "RotateImplantSlightlyRightTriggered()"},
    {"Rotate implant slightly left", "Rotate implant slightly left", Check::None, true, "Alt+Shift+Left", "RotateImplantSlightlyLeftTriggered()"},
    {"Close application", "Close application", Check::None, true, "Ctrl+Q", "ExitActionTriggered()"},
    {"Close study", "Close study", Check::None, false, "Ctrl+C", "CloseStudyActionTriggered()"},
    {"Superimpose models", "Superimpose models", Check::None, false, "", "SuperImposeModelsActionTriggered()"},
    {"Cancel superimposition", "Cancel superimposition", Check::None, false, "", "CancelSuperImposeModelsActionTriggered()"},
    {"Take picture", "Take picture", Check::None, true, "", "TakePictureActionTriggered()"},
    {"Application settings", "Application settings", Check::None, true, "", "ApplicationSettingsActionTriggered()"},
    {"Keyboard shortcuts", "Keyboard shortcuts", Check::None, true, "", "ShortcutsSettingsActionTriggered()"},
    {"Change language", "Change language", Check::None, true, "", "LanguageChangingActionTriggered()"},
    {"Model information", "Model information", Check::None, false, "", "ModelPropertiesActionTriggered()"},
    {"Lock study", "Lock study", Check::None, false, "", "LockStudyActionTriggered()"},
    {"About", "About", Check::None, true, "", "AboutActionTriggered()"},
    {"Version history", "Version history", Check::None, true, "", "VersionHistoryActionTriggered()"},
    {"Show default tabs", "Show default tabs", Check::None, false, "", "ShowAllTabsActionTriggered()"},
    {"Reset software GUI", "Reset software GUI", Check::None, true, "", "ResetSoftwareGUIActionTriggered()"},
    {"Generate PDF with six views", "Generate PDF with six views", Check::None, true, "", "GeneratePDFwithSixViews()"},
    {"Conversions", "Conversions", Check::None, true, "", "AccountActionTriggered()"},
};

/// The texts of a menu's entries; "|" for a separator, "<title>" for a submenu.
QStringList Entries(const QMenu* menu)
{
    // Entries keep the order of menu->actions(), so comparing the result with a QStringList also
    // checks positions. Hidden actions are listed as well, because actions() does not filter by
    // visibility.
    QStringList entries;
    for (QAction* action : menu->actions()) {
        // The separator test comes first because a separator is itself a QAction and would
        // otherwise be listed by its text. The angle brackets keep a submenu apart from a plain
        // action of the same name, and the mnemonic mark stays in: the skin submenu reads
        // "<&Skin>".
        if (action->isSeparator())
            entries << "|";
        else if (action->menu())
            entries << "<" + action->menu()->title() + ">";
        else
            entries << action->text();
    }
    // Submenus are not descended into. To check what one holds, call this again with its own menu,
    // as the Tools and Window checks do.
    return entries;
}

// Finds a top-level menu by its exact title, ampersand included: "&File" matches, "File" does not.
// The result is null when no title matches, and Entries() needs a real menu, so pass a title that
// the menu bar holds.
QMenu* Menu(const MainWindow& window, const QString& title)
{
    // The menu bar's entries are actions that carry a menu. An entry without one is passed over,
    // as its null menu is tested before the title is read.
    for (QAction* action : window.menuBar()->actions()) {
        if (action->menu() && action->menu()->title() == title)
            return action->menu();
    }
    return nullptr;
}

using MainWindowActions = Tovo::Test::ShellFixture;

// The inner braces end the window's life before the expectation runs, so complaints raised while
// it is torn down count as well as those from its construction.
TEST_F(MainWindowActions, AWindowClosedWithItsTabsNeverOpenedLeavesNoConnectionComplaint)
{
    // The dock tabs not in front make their widgets when first shown: none of them is.
    { MainWindow window; }
    // The warnings are joined into the failure message, so a failing run shows their wording and
    // not just that the list was not empty.
    EXPECT_TRUE(ConnectionWarnings().isEmpty()) << ConnectionWarnings().join("\n").toStdString();
}

// Walks the table from top to bottom against one fresh window in which nothing has been triggered,
// since a trigger could change the check states compared here. The loop goes from table to window,
// so a new action needs its own row to be covered.
TEST_F(MainWindowActions, EveryActionHasItsTextCheckStateEnabledStateShortcutAndSlot)
{
    MainWindow window;
    // Checked before the loop, so a connection complaint from the constructor is reported even if
    // a missing action stops the test later.
    EXPECT_TRUE(ConnectionWarnings().isEmpty()) << ConnectionWarnings().join("\n").toStdString();
    for (const ActionRow& row : kActions) {
        // Adds the row's key to each failure message of this pass, so the expectations below need
        // no message of their own.
        SCOPED_TRACE(row.key);
        QAction* action = window.GetAction(row.key);
        // An assertion and not an expectation, because the lines below dereference the action. A
        // missing key ends the test here and leaves the rows after it unchecked.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(row.text));
        // Together with the next line this unfolds the Check value: None expects not checkable and
        // not checked, Off expects checkable and unchecked, On expects both. "Rotate" is On and
        // "Pan" is Off, so both must be checkable but only "Rotate" checked.
        EXPECT_EQ(action->isCheckable(), row.check != Check::None);
        EXPECT_EQ(action->isChecked(), row.check == Check::On);
        // A false in the row means disabled whatever IsBuilt() says, as for "Save study". A true,
        // as for "Open study", means enabled exactly when IsBuilt() returns true for that key, so
        // the table can stay as it is when that answer changes.
        EXPECT_EQ(action->isEnabled(), row.enabled && Tovo::Test::IsBuilt(row.key));
        // Reads the table's string as portable text, which does not depend on the platform's or
        // the language's way of writing key names.
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromUtf8(row.shortcut), QKeySequence::PortableText));
        // The window as parent means Qt deletes the actions along with it.
        EXPECT_EQ(action->parent(), &window);
        // indexOfSlot() compares against the normalized form that the meta object stores, hence
        // the normalizing call. It returns -1 for an unknown slot, so zero or more means the
        // window's class or one of its bases has it.
        EXPECT_GE(window.metaObject()->indexOfSlot(QMetaObject::normalizedSignature(row.slot)), 0);
    }
    // Keys other parts ask for that this edition does not make.
    for (const char* key : {"Implant view", "Lock implants", "Patient form", "Generate XML", "Wax-up"})
        EXPECT_EQ(window.GetAction(key), nullptr) << key;
    // Visibility has no column in the table, so this exception is checked by itself: the action is
    // checked and yet hidden. The loop above has already asserted that the key exists.
    EXPECT_FALSE(window.GetAction("Show Grid")->isVisible());
}

// Switches layout twice, so the release is seen in both directions: "One view", on at start-up,
// must let go when "Four views" is chosen, and the reverse afterwards.
TEST_F(MainWindowActions, LayoutActionsAreMutuallyExclusive)
{
    MainWindow window;
    QAction* four = window.GetAction("Four views");
    // trigger() acts like a user's click and emits triggered(), which setChecked() would not do,
    // so the slots connected to that signal run too.
    four->trigger();
    EXPECT_TRUE(four->isChecked());
    for (const char* key : {"DICOM view", "Panoramic view", "Superimposition view", "One view", "Two views", "Occlusion view"})
        EXPECT_FALSE(window.GetAction(key)->isChecked()) << key;
    // Choosing another layout is what must release "Four views". Its action is not touched again
    // before the check below.
    window.GetAction("One view")->trigger();
    EXPECT_FALSE(four->isChecked());
}

// Compares whole lists, so adding, removing or moving a menu entry in the window needs the same
// change here. The strings are visible texts and not GetAction() keys.
TEST_F(MainWindowActions, MenuBarHoldsTheEditionsMenusInOrder)
{
    MainWindow window;
    QStringList titles;
    for (QAction* action : window.menuBar()->actions())
        titles << action->text();
    // These titles, with or without an ampersand, are the exact strings the Menu() calls below
    // have to use.
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Movement", "&View", "&Tools", "Window", "Account", "&Help"}));

    // "Open model file" is the visible text of two actions in kActions, the one with that key and
    // "Replace model file". This list names the text alone.
    EXPECT_EQ(Entries(Menu(window, "&File")),
              QStringList({"Open study", "Open study for comparison", "Import DICOM files", "Import XRay file",
                           "Import maxilla 3D model file", "Import mandible 3D model file", "Import 3D model file",
                           "Open model file", "|", "Lock study", "|", "Save study", "Save study as", "Create ISO file",
                           "Create CD", "|", "Close study", "|", "Export", "|", "Upload as Tovo model file", "|",
                           "Open articulator file", "|", "Print view", "Print report", "Print DICOM report",
                           "Print view (white background)", "Print wafer report", "Print drill guide report", "|",
                           "", "", "", "", "|", "Import cephalometry", "Export cephalometry", "Delete cephalometry",
                           "|", "Close application"}));
    EXPECT_EQ(Entries(Menu(window, "&Edit")),
              QStringList({"Undo", "Redo", "Clear history", "|", "Swap DICOMs right with left",
                           "Swap DICOMs head with foot", "Swap DICOMs anterior with posterior"}));
    EXPECT_EQ(Entries(Menu(window, "&Movement")),
              QStringList({"Pan", "Rotate", "Zoom", "Pick point", "|", "Pan object", "Rotate object", "Pan pivot"}));
    // "Two views" has an action in kActions but no entry in this menu. "<Current view>" stands for
    // a submenu whose own entries are not compared here.
    EXPECT_EQ(Entries(Menu(window, "&View")),
              QStringList({"DICOM view", "Panoramic view", "Superimposition view", "Four views", "One view",
                           "Occlusion view", "|", "Stereo view", "|", "<Current view>"}));
    // Only Beige and Moon are offered, so the skin submenu holds those two.
    QMenu* tools = Menu(window, "&Tools");
    // Also establishes that the skin submenu comes first, which the next line depends on when it
    // takes front().
    EXPECT_EQ(Entries(tools), QStringList({"<&Skin>", "Application settings", "Change language", "Keyboard shortcuts"}));
    // The actions for Dark, Light and Grey still exist and have rows in kActions, so what is
    // checked here is which skins the menu offers, not which actions are made.
    EXPECT_EQ(Entries(tools->actions().front()->menu()), QStringList({"Beige", "Moon"}));
    // Lists 13 tabs against the 14 docks of the dock test, and in a different order, so neither
    // list can be derived from the other.
    QMenu* windowMenu = Menu(window, "Window");
    // The Airways tab has no entry.
    EXPECT_EQ(Entries(windowMenu),
              QStringList({"Show / Hide all tabs", "|", "<Toolbars>", "|", "Reset software GUI", "|",
                           "Show default tabs", "Objects 3D", "Articulator", "Filters", "Orientation", "Cephalometry",
                           "Implants", "Pictures", "Wafer", "Drill guide", "Surgery", "Measurements", "Wax-up", "Text"}));
    // Index 2 counts separators too: 0 is "Show / Hide all tabs", 1 is the separator, 2 is the
    // Toolbars submenu. An entry added ahead of it shifts the index.
    EXPECT_EQ(Entries(windowMenu->actions()[2]->menu()),
              QStringList({"Standard", "Edit", "Views", "Operations", "View operations", "Implant properties",
                           "Abutment and guiding sleeve"}));
    EXPECT_EQ(Entries(Menu(window, "Account")), QStringList({"Conversions"}));
    // "Version history" has an action in kActions but is not among this menu's entries.
    EXPECT_EQ(Entries(Menu(window, "&Help")), QStringList({"Help", "Send feedback", "About"}));
}

// Checks the bars' names, icon size and areas first, then follows the drop-down menus on the
// operations bar as the view changes from the one-view layout to a focused slice view.
TEST_F(MainWindowActions, ToolBarsAndTheirButtonsAreInPlace)
{
    MainWindow window;
    QStringList names;
    // Restricting the search to direct children leaves out toolbars nested inside views or docks.
    // The empty name matches bars of any name, and they come in the order of the window's child
    // list, which the name comparison below depends on.
    for (QToolBar* toolBar : window.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        names << toolBar->objectName();
        EXPECT_EQ(toolBar->iconSize(), QSize(32, 32));
        // The current implant's bars lie along the bottom.
        const bool implant = toolBar->objectName().startsWith(QLatin1String("Implant"));
        // By the prefix test, ImplantPropertiesToolbar and ImplantShapeToolbar are expected at the
        // bottom and the other five at the top. A new bar whose object name starts with "Implant"
        // would be expected at the bottom as well.
        EXPECT_EQ(window.toolBarArea(toolBar), implant ? Qt::BottomToolBarArea : Qt::TopToolBarArea);
    }
    // These are object names, not the titles seen in the Toolbars submenu. QMainWindow's
    // saveState() and restoreState() also tell bars apart by object name.
    EXPECT_EQ(names, QStringList({"StandardToolbar", "EditToolbar", "ViewToolbar", "OperationsToolbar",
                                  "ViewOperationsToolbar", "ImplantPropertiesToolbar", "ImplantShapeToolbar"}));
    QToolBar* operations = window.findChild<QToolBar*>("OperationsToolbar");
    // Searches for the buttons anew on each call, because their menus differ with the current
    // view. Each button with a menu yields one string, its text and then the entries, such as
    // "Pan:Single,All".
    const auto buttonMenus = [operations] {
        QStringList menus;
        for (QToolButton* button : operations->findChildren<QToolButton*>()) {
            // Buttons without a menu add nothing, so an empty result means that no button offers a
            // choice.
            if (button->menu())
                menus << button->defaultAction()->text() + ":" + Entries(button->menu()).join(",");
        }
        // Sorting makes the comparison independent of the order in which the buttons are found.
        menus.sort();
        return menus;
    };
    // No layout has been triggered yet, so this reads the start-up state, in which "One view" is
    // the checked layout.
    EXPECT_EQ(buttonMenus(), QStringList()) << "the one-view layout has no slice views to choose among";
    // With a slice view of the DICOM layout focused, the buttons offer one view or all.
    window.GetAction("DICOM view")->trigger();
    // The cast gives null if the trigger above did not make a DICOM view current. The assertion
    // then stops the test before the pointer is used.
    auto* dicom = qobject_cast<Tovo::Components::DICOMViewWidget*>(window.CurrentView());
    ASSERT_NE(dicom, nullptr);
    // The focus is set before StudyChanged() is called, so that the call finds the slice view
    // already focused. The button menus are read again after both steps.
    dicom->SetFocusedImageWidget(dicom->GetAxialView());
    window.StudyChanged();
    // Both menus read "Single,All" because they show visible texts. In kActions the keys behind
    // these texts are distinct, "Scale Single" and "Translate Single" for instance.
    EXPECT_EQ(buttonMenus(), QStringList({"Pan:Single,All", "Zoom:Single,All"}));
}

// The checks run from the untouched state to the opened one: the raised tab is examined first,
// then the loop opens the tabs one after another, and the shared tab bar is read last.
TEST_F(MainWindowActions, DockTabsAreTabbedOnTheLeftWithImplantsRaised)
{
    MainWindow window;
    window.show();
    // Waits until the window system has really put the window on screen, as show() alone does not
    // guarantee that. A timeout returns false and ends the test here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const std::vector<QDockWidget*>& tabs = window.DockTabs();
    // Guards the fixed indexes used below, 7, 9 and 0, which would be out of range in a shorter
    // list.
    ASSERT_EQ(tabs.size(), 14u);
    // Has to come before the loop, which opens each tab in turn. After it, having a widget would
    // no longer show that this tab had been filled at start-up.
    EXPECT_NE(tabs[7]->widget(), nullptr) << "the raised Implants tab has its widgets";
    QStringList titles;
    for (QDockWidget* tab : tabs) {
        ASSERT_NE(tab, nullptr);
        titles << tab->windowTitle();
        EXPECT_EQ(window.dockWidgetArea(tab), Qt::LeftDockWidgetArea);
        EXPECT_FALSE(tab->isFloating());
        // With this policy a right click on the tab emits customContextMenuRequested() and Qt does
        // not show a menu of its own.
        EXPECT_EQ(tab->contextMenuPolicy(), Qt::CustomContextMenu);
        EXPECT_EQ(tab->parent(), &window);
        auto* visibility = qobject_cast<Tovo::Components::TabVisibility*>(tab);
        ASSERT_NE(visibility, nullptr);
        // Compares the tab's own answer with the presence of its widget before OpenedTab() is
        // called on it. An unopened tab should give false on both sides, the raised Implants tab
        // true on both.
        EXPECT_EQ(visibility->HasContents(), tab->widget() != nullptr) << tab->windowTitle().toStdString();
        // A tab behind the others makes its widgets on its first use.
        EXPECT_NE(MainWindow::OpenedTab(visibility)->widget(), nullptr)
            << tab->windowTitle().toStdString() << ": every tab of this edition has contents";
    }
    // The order is that of DockTabs() and gives the fixed indexes their meaning: 0 is Filters, 7
    // is Implants and 9 is Pictures. Inserting a tab ahead of one of these means updating the
    // indexes too.
    EXPECT_EQ(titles, QStringList({"Filters", "Orientation", "Objects 3D", "Surgery", "Articulator", "Wafer",
                                   "Measurements", "Implants", "Drill guide", "Pictures", "Wax-up", "Text", "Airways",
                                   "Cephalometry"}));
    // The result leaves out the dock that is asked about, so 14 docks in a single tab group give
    // 13.
    EXPECT_EQ(window.tabifiedDockWidgets(tabs.front()).size(), 13);
    QTabBar* bar = Tovo::Test::DockTabBar(window, tabs.front());
    ASSERT_NE(bar, nullptr);
    // The no-study refresh at the end of the construction raises the Implants tab.
    EXPECT_EQ(bar->tabText(bar->currentIndex()), QStringLiteral("Implants"));
    // ElideNone keeps the tab titles from being shortened with dots when space runs out.
    EXPECT_EQ(bar->elideMode(), Qt::ElideNone);
    EXPECT_FALSE(bar->drawBase());
    // Pictures may only go left or right; Filters anywhere.
    EXPECT_FALSE(tabs[9]->isAreaAllowed(Qt::TopDockWidgetArea));
    // The counterpart to the check above: it shows that the limit on areas is set per tab and does
    // not hold for all docks.
    EXPECT_TRUE(tabs[0]->isAreaAllowed(Qt::TopDockWidgetArea));
}

// Matches the start of the title, so more text may follow. The prefix ends in a space, which makes
// the version match in full: a title with 2.4.0_20201 would fail.
TEST_F(MainWindowActions, TitleNamesTheProductAndItsVersion)
{
    MainWindow window;
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("Velistra 3D version 2.4.0_2020 ")))
        << window.windowTitle().toStdString();
    // The smallest size the user can shrink the window to, 800 wide by 700 high.
    EXPECT_EQ(window.minimumSize(), QSize(800, 700));
}

} // namespace
