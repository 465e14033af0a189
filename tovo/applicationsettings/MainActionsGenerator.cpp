/*
 * Builds the application's main set of commands as QActions that are looked up by key. Generate
 * runs the Create methods one after another; they pass their entries to the base class, which
 * makes each action on the receiver, files it and connects it to a slot there. Keys are fixed
 * English strings, while the texts go through translate at that moment, so the translator has to
 * be installed before Generate runs. The groups share nothing but the base's hash, and one of
 * them, the ISO group, depends on where the program was started from.
 */
#include "tovo/applicationsettings/MainActionsGenerator.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QKeySequence>

namespace Tovo::ApplicationSettings {

// The constructor makes no action, so GetAction returns null for a key until the Create method
// that files it has run.
MainActionsGenerator::MainActionsGenerator(QObject* receiver) : ActionsGenerator(receiver) {}

// The keys in these groups are all different, so no entry replaces another, and the order of the
// calls does not change which keys GetAction finds or how GetActions sorts them. A new key has to
// be unique across all the groups, as a repeated one would silently take the place of the earlier
// entry. A second run would make the whole set again: the hash would point to the new actions,
// while the old ones would remain on the receiver with their connections.
void MainActionsGenerator::Generate()
{
    CreateImportActions();
    CreateStudySaveActions();
    CreateJawImportActions();
    CreateModelImportActions();
    CreateIsoActions();
    CreateExportActions();
    CreateUploadActions();
    CreateOpenStudyActions();
    CreateHistoryActions();
    CreateShowActions();
    CreateViewLayoutActions();
    CreateViewOperationActions();
    CreateObjectOperationActions();
    CreateViewDirectionActions();
    CreateDicomSwapActions();
    CreateSkinActions();
    CreateModelFileActions();
    CreateDisplayActions();
    CreatePlaneActions();
    CreatePrintActions();
    CreateCephalometryActions();
    CreateReservedActions();
    CreateMoveActions();
    CreateApplicationActions();
    CreateAccountActions();
}

// Tells whether the program runs from inside a study container, judged by the folder above the
// program's own. For "/media/disc/software" the parent is "/media/disc", and the answer is true
// only if that folder holds dicoms, study, software and autorun.inf; one missing name is enough
// for false. Only the names are tested: a file and a folder count alike, and nothing is opened.
bool MainActionsGenerator::IsStartedFromContainer(const QString& programFolder)
{
    QDir parent(programFolder);
    // cdUp moves the QDir itself and fails when there is no folder above, as at the root of the
    // file system; there can then be no container around the program.
    if (!parent.cdUp())
        return false;
    for (const char* entry : {"dicoms", "study", "software", "autorun.inf"}) {
        if (!parent.exists(QString::fromLatin1(entry)))
            return false;
    }
    return true;
}

void MainActionsGenerator::CreateImportActions()
{
    // The text stands as a literal in each translate call, not in a variable, because Qt's lupdate
    // collects strings from the source by such calls. Where there is no translation, translate
    // gives back the English text.
    AddAction("Import DICOM files", QCoreApplication::translate("MainActionsGenerator", "Import DICOM files"), L"toolbar/open.png", SLOT(ImportDICOMFilesActionTriggered()));
    AddAction("Import XRay file", QCoreApplication::translate("MainActionsGenerator", "Import XRay file"), L"toolbar/open.png", SLOT(ImportXRayFileActionTriggered()));
}

// Both slots are shared with "Save model file" and "Save model file as" in CreateModelFileActions,
// so a change to either slot affects a command of each group.
void MainActionsGenerator::CreateStudySaveActions()
{
    AddAction("Save study", QCoreApplication::translate("MainActionsGenerator", "Save study"), L"toolbar/save.png", SLOT(SaveStudyActionTriggered()));
    AddAction("Save study as", QCoreApplication::translate("MainActionsGenerator", "Save study as"), L"toolbar/save.png", SLOT(SaveStudyAsActionTriggered()));
}

// One command and one slot per jaw: triggered() is connected without an argument, so the slot
// alone tells the receiver which jaw was chosen.
void MainActionsGenerator::CreateJawImportActions()
{
    AddAction("Import maxilla 3D model file", QCoreApplication::translate("MainActionsGenerator", "Import maxilla 3D model file"), SLOT(ImportMaxilla3DModelFileActionTriggered()));
    AddAction("Import mandible 3D model file", QCoreApplication::translate("MainActionsGenerator", "Import mandible 3D model file"), SLOT(ImportMandible3DModelFileActionTriggered()));
}

void MainActionsGenerator::CreateModelImportActions()
{
    AddAction("Import 3D model file", QCoreApplication::translate("MainActionsGenerator", "Import 3D model file"), SLOT(Import3DModelFileActionTriggered()));
}

// Inside a container the action is not made at all, rather than made and disabled.
// GetAction("Create ISO file") then returns null, so code that puts it in a menu has to test the
// pointer first.
void MainActionsGenerator::CreateIsoActions()
{
    // applicationDirPath is the folder of the executable, not the working directory, so the result
    // does not depend on the directory the program was launched from. It needs the
    // QCoreApplication object to exist.
    if (IsStartedFromContainer(QCoreApplication::applicationDirPath()))
        return;
    AddAction("Create ISO file", QCoreApplication::translate("MainActionsGenerator", "Create ISO file"), SLOT(CreateCompressedCDContainerActionTriggered()));
}

void MainActionsGenerator::CreateExportActions()
{
    AddAction("Export", QCoreApplication::translate("MainActionsGenerator", "Export"), SLOT(ExportActionTriggered()));
}

void MainActionsGenerator::CreateUploadActions()
{
    AddAction("Upload as Tovo model file", QCoreApplication::translate("MainActionsGenerator", "Upload as Tovo model file"), SLOT(UploadTOVOActionTriggered()));
}

void MainActionsGenerator::CreateOpenStudyActions()
{
    AddAction("Open study", QCoreApplication::translate("MainActionsGenerator", "Open study"), L"toolbar/open.png", SLOT(OpenStudyActionTriggered()));
    AddAction("Open study for comparison", QCoreApplication::translate("MainActionsGenerator", "Open study for comparison"), L"toolbar/open.png", SLOT(OpenStudyForComparisonActionTriggered()));
}

// The three actions are enabled from the start, as a new QAction is by default. Nothing here
// follows the state of the history, so greying out Undo or Redo is left to code that fetches them
// by key.
void MainActionsGenerator::CreateHistoryActions()
{
    AddAction("Undo", QCoreApplication::translate("MainActionsGenerator", "Undo"), L"toolbar/undo.png", SLOT(UndoActionTriggered()));
    AddAction("Redo", QCoreApplication::translate("MainActionsGenerator", "Redo"), L"toolbar/redo.png", SLOT(RedoActionTriggered()));
    AddAction("Clear history", QCoreApplication::translate("MainActionsGenerator", "Clear history"), SLOT(ClearHistoryActionTriggered()));
}

// The flags are the starting check marks: planes and 3D objects on, the others off. No slot runs
// for them, so the receiver's own starting state has to agree, or mark and view are out of step
// from the first click. Later the slots run on checking and unchecking alike and get no argument;
// one that needs to know which it was has to ask the action's isChecked().
void MainActionsGenerator::CreateShowActions()
{
    AddCheckableAction("Show volume", QCoreApplication::translate("MainActionsGenerator", "Show volume"), L"toolbar/volume.png", false, SLOT(ShowVolumeActionTriggered()));
    AddCheckableAction("Show outline", QCoreApplication::translate("MainActionsGenerator", "Show outline"), L"toolbar/outline.png", false, SLOT(ShowOutlineActionTriggered()));
    AddCheckableAction("Show planes", QCoreApplication::translate("MainActionsGenerator", "Show planes"), L"toolbar/planes.png", true, SLOT(ShowPlanesActionTriggered()));
    AddCheckableAction("Show MPI", QCoreApplication::translate("MainActionsGenerator", "Show MIP"), L"toolbar/mip.png", false, SLOT(ShowMIPVolumeQualityActionTriggered()));
    AddCheckableAction("Show good volume quality", QCoreApplication::translate("MainActionsGenerator", "Show good volume quality"), L"toolbar/quality.png", false, SLOT(ShowGoodVolumeQualityActionTriggered()));
    AddCheckableAction("Show 3D objects", QCoreApplication::translate("MainActionsGenerator", "Show 3D objects"), L"toolbar/model.png", true, SLOT(Show3DObjectsActionTriggered()));
    AddCheckableAction("Show occlusion", QCoreApplication::translate("MainActionsGenerator", "Show occlusion"), false, SLOT(ShowOclussionActionTriggered()));
    // Kept in a local because the base's methods take no shortcut: the returned action gets it
    // afterwards. "o" is the plain O key without a modifier, and the shortcut works only once the
    // action has been added to a widget.
    QAction* update = AddAction("Update occlusion", QCoreApplication::translate("MainActionsGenerator", "Update occlusion"), SLOT(UpdateOclussionActionTriggered()));
    update->setShortcut(QKeySequence(QStringLiteral("o")));
    AddCheckableAction("Show occlusion contact", QCoreApplication::translate("MainActionsGenerator", "Show occlusion contact"), false, SLOT(ShowOclussionOnlyContactActionTriggered()));
    AddCheckableAction("Show collisions", QCoreApplication::translate("MainActionsGenerator", "Show collisions"), L"toolbar/collision.png", false, SLOT(ShowCollisionActionTriggered()));
}

// DICOM view and Panoramic view both start checked. No QActionGroup is made here, so checking one
// layout does not by itself uncheck another; where that is wanted, the code behind the slots has
// to do it.
void MainActionsGenerator::CreateViewLayoutActions()
{
    AddCheckableAction("DICOM view", QCoreApplication::translate("MainActionsGenerator", "DICOM view"), L"toolbar/dicomview.png", true, SLOT(DicomViewActionTriggered()));
    AddCheckableAction("Panoramic view", QCoreApplication::translate("MainActionsGenerator", "Panoramic view"), L"toolbar/panoramicview.png", true, SLOT(PanoramicViewActionTriggered()));
    AddCheckableAction("Superimposition view", QCoreApplication::translate("MainActionsGenerator", "Superimposition view"), L"toolbar/superimpositionview.png", false, SLOT(SuperimpositionViewActionTriggered()));
    AddCheckableAction("One view", QCoreApplication::translate("MainActionsGenerator", "One view"), false, SLOT(OneViewActionTriggered()));
    AddCheckableAction("Four views", QCoreApplication::translate("MainActionsGenerator", "Four views"), false, SLOT(FourViewActionTriggered()));
    AddCheckableAction("Two views", QCoreApplication::translate("MainActionsGenerator", "Two views"), false, SLOT(DoubleViewActionTriggered()));
    AddCheckableAction("Occlusion view", QCoreApplication::translate("MainActionsGenerator", "Occlusion view"), false, SLOT(OcclusionViewActionTriggered()));
}

// Keys and slots use different words here: "Pan" runs the TranslateView slot and "Zoom" the
// ScaleView slot, so a search for the handler has to start from the slot name.
void MainActionsGenerator::CreateViewOperationActions()
{
    AddCheckableAction("Rotate", QCoreApplication::translate("MainActionsGenerator", "Rotate"), L"toolbar/rotateview.png", true, SLOT(RotateViewActionTriggered()));
    AddCheckableAction("Pan", QCoreApplication::translate("MainActionsGenerator", "Pan"), L"toolbar/translateview.png", false, SLOT(TranslateViewActionTriggered()));
    AddCheckableAction("Zoom", QCoreApplication::translate("MainActionsGenerator", "Zoom"), L"toolbar/scaleview.png", false, SLOT(ScaleViewActionTriggered()));
    // Two commands read "Single" and two read "All", so the text cannot serve as the key: the
    // prefixes Scale and Translate keep the four apart in the hash. Filed under "Single" alone,
    // the translate entry would replace the scale entry. The two equal texts also share one
    // translation, as their context and source text are the same.
    AddAction("Scale Single", QCoreApplication::translate("MainActionsGenerator", "Single"), SLOT(ScaleSingleViewActionTriggered()));
    AddAction("Scale All", QCoreApplication::translate("MainActionsGenerator", "All"), SLOT(ScaleAllViewsActionTriggered()));
    AddAction("Translate Single", QCoreApplication::translate("MainActionsGenerator", "Single"), SLOT(TranslateSingleViewActionTriggered()));
    AddAction("Translate All", QCoreApplication::translate("MainActionsGenerator", "All"), SLOT(TranslateAllViewsActionTriggered()));
}

// All five start unchecked, in contrast to the view operations, where Rotate is on. The word
// "object" in a key is needed: "Rotate" and "Pan" are already taken by the view operations, and
// the same key would replace them.
void MainActionsGenerator::CreateObjectOperationActions()
{
    AddCheckableAction("Rotate object", QCoreApplication::translate("MainActionsGenerator", "Rotate object"), L"toolbar/rotateobject.png", false, SLOT(RotateObjectActionTriggered()));
    AddCheckableAction("Pan object", QCoreApplication::translate("MainActionsGenerator", "Pan object"), L"toolbar/translateobject.png", false, SLOT(TranslateObjectActionTriggered()));
    AddCheckableAction("Scale object", QCoreApplication::translate("MainActionsGenerator", "Scale object"), L"toolbar/scaleobject.png", false, SLOT(ScaleObjectActionTriggered()));
    AddCheckableAction("Pan pivot", QCoreApplication::translate("MainActionsGenerator", "Pan pivot"), L"toolbar/translatepivot.png", false, SLOT(TranslatePivotActionTriggered()));
    AddCheckableAction("Pick point", QCoreApplication::translate("MainActionsGenerator", "Pick point"), L"toolbar/pickpoint.png", false, SLOT(PickPointActionTriggered()));
}

// The six directions and Reset view are plain commands: none stays checked, so the actions cannot
// tell from which side the model is seen at the moment.
void MainActionsGenerator::CreateViewDirectionActions()
{
    AddAction("Front view", QCoreApplication::translate("MainActionsGenerator", "Front view"), L"toolbar/frontview.png", SLOT(FrontViewActionTriggered()));
    AddAction("Back view", QCoreApplication::translate("MainActionsGenerator", "Back view"), L"toolbar/backview.png", SLOT(BackViewActionTriggered()));
    AddAction("Left view", QCoreApplication::translate("MainActionsGenerator", "Left view"), L"toolbar/leftview.png", SLOT(LeftViewActionTriggered()));
    AddAction("Right view", QCoreApplication::translate("MainActionsGenerator", "Right view"), L"toolbar/rightview.png", SLOT(RightViewActionTriggered()));
    AddAction("Top view", QCoreApplication::translate("MainActionsGenerator", "Top view"), L"toolbar/topview.png", SLOT(TopViewActionTriggered()));
    AddAction("Bottom view", QCoreApplication::translate("MainActionsGenerator", "Bottom view"), L"toolbar/bottomview.png", SLOT(BottomViewActionTriggered()));
    AddAction("Reset view", QCoreApplication::translate("MainActionsGenerator", "Reset view"), SLOT(ResetViewActionTriggered()));
    // Key and text differ: the key has no spaces around the slash, the text does. GetAction needs
    // "Show/Hide all tabs"; the spaced form finds nothing.
    AddAction("Show/Hide all tabs", QCoreApplication::translate("MainActionsGenerator", "Show / Hide all tabs"), L"toolbar/hidepanels.png", SLOT(HideShowActionTriggered()));
    AddAction("Help", QCoreApplication::translate("MainActionsGenerator", "Help"), SLOT(HelpActionTriggered()));
    AddAction("Send feedback", QCoreApplication::translate("MainActionsGenerator", "Send feedback"), SLOT(SendFeedbackActionTriggered()));
}

// Keys and texts use the patient's directions, while the slot names speak of pixels and layers:
// head with foot goes to top with bottom, anterior with posterior to front with back. The actions
// are not checkable, so they keep no trace of a swap already made.
void MainActionsGenerator::CreateDicomSwapActions()
{
    AddAction("Swap DICOMs right with left", QCoreApplication::translate("MainActionsGenerator", "Swap DICOMs right with left"), SLOT(SwapRightLeftDICOMPixelsActionTriggered()));
    AddAction("Swap DICOMs head with foot", QCoreApplication::translate("MainActionsGenerator", "Swap DICOMs head with foot"), SLOT(SwapTopWithBottomLayersActionTriggered()));
    AddAction("Swap DICOMs anterior with posterior", QCoreApplication::translate("MainActionsGenerator", "Swap DICOMs anterior with posterior"), SLOT(SwapFrontWithBackLayersActionTriggered()));
}

// The five skins are plain commands, so none shows as the current one. The actions with icons in
// the other groups got their file path when they were made; after a change of skin, nothing in
// this class resolves those paths again.
void MainActionsGenerator::CreateSkinActions()
{
    AddAction("Dark", QCoreApplication::translate("MainActionsGenerator", "Dark"), SLOT(SkinDarkActionTriggered()));
    AddAction("Light", QCoreApplication::translate("MainActionsGenerator", "Light"), SLOT(SkinLightActionTriggered()));
    AddAction("Beige", QCoreApplication::translate("MainActionsGenerator", "Beige"), SLOT(SkinBeigeActionTriggered()));
    AddAction("Grey", QCoreApplication::translate("MainActionsGenerator", "Grey"), SLOT(SkinGreyActionTriggered()));
    AddAction("Moon", QCoreApplication::translate("MainActionsGenerator", "Moon"), SLOT(SkinMoonActionTriggered()));
}

// Four of these entries share toolbar/open.png and two share toolbar/save.png, so the icon does
// not identify a command; the key does.
void MainActionsGenerator::CreateModelFileActions()
{
    AddAction("Open model file", QCoreApplication::translate("MainActionsGenerator", "Open model file"), L"toolbar/open.png", SLOT(LoadTOVOFileActionTriggered()));
    AddAction("Open articulator file", QCoreApplication::translate("MainActionsGenerator", "Open articulator file"), L"toolbar/open.png", SLOT(LoadArticulatorFileActionTriggered()));
    AddAction("Replace model file", QCoreApplication::translate("MainActionsGenerator", "Open model file"), L"toolbar/t3dm.png", SLOT(ReplaceTOVOFileActionTriggered()));
    AddAction("Open next model", QCoreApplication::translate("MainActionsGenerator", "Open next model"), L"toolbar/open.png", SLOT(OpenNextModelActionTriggered()));
    AddAction("Manage models", QCoreApplication::translate("MainActionsGenerator", "Manage models"), L"toolbar/open.png", SLOT(MenageModelsActionTriggered()));
    AddAction("Save model file", QCoreApplication::translate("MainActionsGenerator", "Save model file"), L"toolbar/save.png", SLOT(SaveStudyActionTriggered()));
    AddAction("Save model file as", QCoreApplication::translate("MainActionsGenerator", "Save model file as"), L"toolbar/save.png", SLOT(SaveStudyAsActionTriggered()));
    AddAction("Open model file for comparison", QCoreApplication::translate("MainActionsGenerator", "Open model file for comparison"), L"toolbar/compare.png", SLOT(LoadTOVOFileForComparisonActionTriggered()));
}

// All six start checked. "Hide bases" reads the other way round from its neighbours: its check
// mark stands for hiding, not for showing. Keys are case-sensitive: "Show Grid", with a capital G,
// is found, "Show grid" is not.
void MainActionsGenerator::CreateDisplayActions()
{
    AddCheckableAction("Show Grid", QCoreApplication::translate("MainActionsGenerator", "Show Grid"), L"toolbar/showgrid.png", true, SLOT(ShowGridActionTriggered()));
    AddCheckableAction("Hide bases", QCoreApplication::translate("MainActionsGenerator", "Hide bases"), true, SLOT(HideBasesActionTriggered()));
    AddCheckableAction("Perspective view", QCoreApplication::translate("MainActionsGenerator", "Perspective view"), true, SLOT(PerspectiveOrIsometricViewActionTriggered()));
    AddCheckableAction("Stereo view", QCoreApplication::translate("MainActionsGenerator", "Stereo view"), true, SLOT(StereoViewActionTriggered()));
    AddCheckableAction("Show Maxilla", QCoreApplication::translate("MainActionsGenerator", "Show Maxilla"), true, SLOT(UpperJawActionTriggered()));
    AddCheckableAction("Show Mandible", QCoreApplication::translate("MainActionsGenerator", "Show Mandible"), true, SLOT(LowerJawActionTriggered()));
}

// The three plane choices and the tools with a check mark can stay switched on, and all of them
// start off. The moves, the section commands and "Plane to plane measurement" are plain, so they
// run their slot once per click and keep no state in the action.
void MainActionsGenerator::CreatePlaneActions()
{
    AddCheckableAction("Horizontal plane", QCoreApplication::translate("MainActionsGenerator", "Horizontal plane"), L"toolbar/horizontalplane.png", false, SLOT(HorizontalPlaneButtonClickedSlot()));
    AddCheckableAction("Sagittal plane", QCoreApplication::translate("MainActionsGenerator", "Sagittal plane"), L"toolbar/sagittalplane.png", false, SLOT(SagittalPlaneButtonClickedSlot()));
    AddCheckableAction("Frontal plane", QCoreApplication::translate("MainActionsGenerator", "Frontal plane"), L"toolbar/frontalplane.png", false, SLOT(FrontalPlaneButtonClickedSlot()));
    // The step is part of the key, the text and the slot's name, but it is not passed to the slot:
    // moving by 1 and by 0.1 are two slots, and the amount has to be known there. Another step
    // size needs a key and a slot of its own.
    AddAction("Move current plane anteriorly (+1)", QCoreApplication::translate("MainActionsGenerator", "Move current plane anteriorly (+1)"), SLOT(MovePlaneAnteriorlyActionTriggered()));
    AddAction("Move current plane anteriorly (+0.1)", QCoreApplication::translate("MainActionsGenerator", "Move current plane anteriorly (+0.1)"), SLOT(MovePlaneAnteriorlySmallActionTriggered()));
    AddAction("Move current plane posteriorly (+1)", QCoreApplication::translate("MainActionsGenerator", "Move current plane posteriorly (+1)"), SLOT(MovePlanePosteriorlyActionTriggered()));
    AddAction("Move current plane posteriorly (+0.1)", QCoreApplication::translate("MainActionsGenerator", "Move current plane posteriorly (+0.1)"), SLOT(MovePlanePosteriorlySmallActionTriggered()));
    AddAction("Section by current plane", QCoreApplication::translate("MainActionsGenerator", "Section by current plane"), L"toolbar/planesection.png", SLOT(SectionByPlaneClickedSlot()));
    AddAction("Inverse section", QCoreApplication::translate("MainActionsGenerator", "Inverse section"), L"toolbar/planesectioninverse.png", SLOT(InverseSectionClickedSlot()));
    AddAction("Reset section", QCoreApplication::translate("MainActionsGenerator", "Reset section"), L"toolbar/planesectionreset.png", SLOT(ResetSectionClickedSlot()));
    AddCheckableAction("Point to point measurement", QCoreApplication::translate("MainActionsGenerator", "Point to point measurement"), L"toolbar/pointtopoint.png", false, SLOT(PointToPointMeasurementButtonClickedSlot()));
    AddCheckableAction("Point to plane measurement", QCoreApplication::translate("MainActionsGenerator", "Point to plane measurement"), L"toolbar/pointtoplane.png", false, SLOT(PointToPlaneMeasurementButtonClickedSlot()));
    AddCheckableAction("Angle measurement", QCoreApplication::translate("MainActionsGenerator", "Angle measurement"), L"toolbar/angle.png", false, SLOT(AngleMeasurementButtonButtonClickedSlot()));
    AddCheckableAction("Segment measurement", QCoreApplication::translate("MainActionsGenerator", "Segment measurement"), L"toolbar/segment.png", false, SLOT(SegmentMeasurementButtonButtonClickedSlot()));
    AddCheckableAction("Reference point measurement", QCoreApplication::translate("MainActionsGenerator", "Reference point measurement"), L"toolbar/referencepoint.png", false, SLOT(ReferencePointMeasurementButtonButtonClickedSlot()));
    AddAction("Plane to plane measurement", QCoreApplication::translate("MainActionsGenerator", "Plane to plane measurement"), L"toolbar/planetoplane.png", SLOT(PlaneToPlaneMeasurementButtonClickedSlot()));
    AddCheckableAction("Overjet", QCoreApplication::translate("MainActionsGenerator", "Overjet"), L"toolbar/overjet.png", false, SLOT(OverjetMeasurementButtonClickedSlot()));
    AddCheckableAction("Overbite", QCoreApplication::translate("MainActionsGenerator", "Overbite"), L"toolbar/overbite.png", false, SLOT(OverbiteMeasurementButtonClickedSlot()));
    AddAction("Project on plane", QCoreApplication::translate("MainActionsGenerator", "Project on plane"), SLOT(ProjectOnPlaneActionTriggered()));
    AddAction("Print measurements", QCoreApplication::translate("MainActionsGenerator", "Print measurements"), SLOT(PrintMeasurementsActionTriggered()));
}

// The side of a 1:1 print is fixed by the slot. There are five sides, front, left, right, top and
// bottom; the back, which CreateViewDirectionActions offers as a view, has no 1:1 print.
void MainActionsGenerator::CreatePrintActions()
{
    AddAction("Print view", QCoreApplication::translate("MainActionsGenerator", "Print view"), SLOT(PrintViewActionTriggered()));
    AddAction("Print view (white background)", QCoreApplication::translate("MainActionsGenerator", "Print view (white background)"), SLOT(PrintViewWhiteActionTriggered()));
    AddAction("Print model front view 1:1", QCoreApplication::translate("MainActionsGenerator", "Print model front view 1:1"), SLOT(Print1To1FrontActionTriggered()));
    AddAction("Print model left view 1:1", QCoreApplication::translate("MainActionsGenerator", "Print model left view 1:1"), SLOT(Print1To1LeftActionTriggered()));
    AddAction("Print model right view 1:1", QCoreApplication::translate("MainActionsGenerator", "Print model right view 1:1"), SLOT(Print1To1RightActionTriggered()));
    AddAction("Print model top view 1:1", QCoreApplication::translate("MainActionsGenerator", "Print model top view 1:1"), SLOT(Print1To1TopActionTriggered()));
    AddAction("Print model bottom view 1:1", QCoreApplication::translate("MainActionsGenerator", "Print model bottom view 1:1"), SLOT(Print1To1BottomActionTriggered()));
    AddAction("Print occlusion", QCoreApplication::translate("MainActionsGenerator", "Print occlusion"), SLOT(PrintOcclusionActionTriggered()));
    AddAction("Print report", QCoreApplication::translate("MainActionsGenerator", "Print report"), SLOT(PrintReportActionTriggered()));
    // The wafer report runs the slot named after the surgical guide, and the drill guide report
    // below has its own, so the two are easily mixed up when looking for a handler by name.
    AddAction("Print wafer report", QCoreApplication::translate("MainActionsGenerator", "Print wafer report"), SLOT(PrintSurgicalGuideActionTriggered()));
    AddAction("Print drill guide report", QCoreApplication::translate("MainActionsGenerator", "Print drill guide report"), SLOT(PrintDrillGuideActionTriggered()));
}

// The slot names end in "ActionTiggered", and the string has to match the receiver's declaration
// letter for letter. Changed on one side only, the command would still appear but do nothing.
void MainActionsGenerator::CreateCephalometryActions()
{
    AddAction("Import cephalometry", QCoreApplication::translate("MainActionsGenerator", "Import cephalometry"), SLOT(ImportCephalometryActionTiggered()));
    AddAction("Export cephalometry", QCoreApplication::translate("MainActionsGenerator", "Export cephalometry"), SLOT(ExportCephalometryActionTiggered()));
    AddAction("Delete cephalometry", QCoreApplication::translate("MainActionsGenerator", "Delete cephalometry"), SLOT(DeleteCephalometryActionTiggered()));
}

void MainActionsGenerator::CreateReservedActions() {}

// For the object and for the implant there are four moves, two turns and two slight turns: (4 + 2
// + 2) x 2 = 16 commands. Each has its own slot, which has to know the direction and the amount,
// as neither is passed on. No shortcut is set here; code that wants one can fetch the action by
// key and set it.
void MainActionsGenerator::CreateMoveActions()
{
    AddAction("Move object right", QCoreApplication::translate("MainActionsGenerator", "Move object right"), SLOT(MoveObjectRightTriggered()));
    AddAction("Move object left", QCoreApplication::translate("MainActionsGenerator", "Move object left"), SLOT(MoveObjectLeftTriggered()));
    AddAction("Move object up", QCoreApplication::translate("MainActionsGenerator", "Move object up"), SLOT(MoveObjectUpTriggered()));
    AddAction("Move object down", QCoreApplication::translate("MainActionsGenerator", "Move object down"), SLOT(MoveObjectDownTriggered()));
    AddAction("Move implant right", QCoreApplication::translate("MainActionsGenerator", "Move implant right"), SLOT(MoveImplantRightTriggered()));
    AddAction("Move implant left", QCoreApplication::translate("MainActionsGenerator", "Move implant left"), SLOT(MoveImplantLeftTriggered()));
    AddAction("Move implant up", QCoreApplication::translate("MainActionsGenerator", "Move implant up"), SLOT(MoveImplantUpTriggered()));
    AddAction("Move implant down", QCoreApplication::translate("MainActionsGenerator", "Move implant down"), SLOT(MoveImplantDownTriggered()));
    AddAction("Rotate object right", QCoreApplication::translate("MainActionsGenerator", "Rotate object right"), SLOT(RotateObjectRightTriggered()));
    AddAction("Rotate object left", QCoreApplication::translate("MainActionsGenerator", "Rotate object left"), SLOT(RotateObjectLeftTriggered()));
    AddAction("Rotate object slightly right", QCoreApplication::translate("MainActionsGenerator", "Rotate object slightly right"), SLOT(RotateObjectSlightlyRightTriggered()));
    AddAction("Rotate object slightly left", QCoreApplication::translate("MainActionsGenerator", "Rotate object slightly left"), SLOT(RotateObjectSlightlyLeftTriggered()));
    AddAction("Rotate implant right", QCoreApplication::translate("MainActionsGenerator", "Rotate implant right"), SLOT(RotateImplantRightTriggered()));
    AddAction("Rotate implant left", QCoreApplication::translate("MainActionsGenerator", "Rotate implant left"), SLOT(RotateImplantLeftTriggered()));
    AddAction("Rotate implant slightly right", QCoreApplication::translate("MainActionsGenerator", "Rotate implant slightly right"), SLOT(RotateImplantSlightlyRightTriggered()));
    AddAction("Rotate implant slightly left", QCoreApplication::translate("MainActionsGenerator", "Rotate implant slightly left"), SLOT(RotateImplantSlightlyLeftTriggered()));
}

void MainActionsGenerator::CreateApplicationActions()
{
    // Translated in the context "QObject", not in "MainActionsGenerator" like the other entries.
    // translate looks up context and text together, so under the other context a translation kept
    // for QObject would not be found and the English text would show.
    AddAction("Close application", QCoreApplication::translate("QObject", "Close application"), SLOT(ExitActionTriggered()));
    AddAction("Close study", QCoreApplication::translate("MainActionsGenerator", "Close study"), SLOT(CloseStudyActionTriggered()));
    AddAction("Superimpose models", QCoreApplication::translate("MainActionsGenerator", "Superimpose models"), L"toolbar/superimpose.png", SLOT(SuperImposeModelsActionTriggered()));
    AddAction("Cancel superimposition", QCoreApplication::translate("MainActionsGenerator", "Cancel superimposition"), L"toolbar/cancel.png", SLOT(CancelSuperImposeModelsActionTriggered()));
    AddAction("Take picture", QCoreApplication::translate("MainActionsGenerator", "Take picture"), L"toolbar/screenshot.png", SLOT(TakePictureActionTriggered()));
    AddAction("Application settings", QCoreApplication::translate("MainActionsGenerator", "Application settings"), SLOT(ApplicationSettingsActionTriggered()));
    AddAction("Keyboard shortcuts", QCoreApplication::translate("MainActionsGenerator", "Keyboard shortcuts"), SLOT(ShortcutsSettingsActionTriggered()));
    AddAction("Change language", QCoreApplication::translate("MainActionsGenerator", "Change language"), SLOT(LanguageChangingActionTriggered()));
    AddAction("Model information", QCoreApplication::translate("MainActionsGenerator", "Model information"), SLOT(ModelPropertiesActionTriggered()));
    AddAction("Lock study", QCoreApplication::translate("MainActionsGenerator", "Lock study"), SLOT(LockStudyActionTriggered()));
    AddAction("About", QCoreApplication::translate("MainActionsGenerator", "About"), SLOT(AboutActionTriggered()));
    AddAction("Version history", QCoreApplication::translate("MainActionsGenerator", "Version history"), SLOT(VersionHistoryActionTriggered()));
    // The entry speaks of default tabs, the slot of all tabs; what is shown is decided in the
    // slot, not by the key or the text.
    AddAction("Show default tabs", QCoreApplication::translate("MainActionsGenerator", "Show default tabs"), SLOT(ShowAllTabsActionTriggered()));
    AddAction("Reset software GUI", QCoreApplication::translate("MainActionsGenerator", "Reset software GUI"), SLOT(ResetSoftwareGUIActionTriggered()));
    // A slot name need not end in "Triggered"; what counts is that it takes no required argument,
    // since triggered() supplies none and Qt would refuse the connection.
    AddAction("Generate PDF with six views", QCoreApplication::translate("MainActionsGenerator", "Generate PDF with six views"), SLOT(GeneratePDFwithSixViews()));
}

// The key is "Conversions" although the method and the slot speak of an account, so
// GetAction("Account") returns null.
void MainActionsGenerator::CreateAccountActions()
{
    AddAction("Conversions", QCoreApplication::translate("MainActionsGenerator", "Conversions"), SLOT(AccountActionTriggered()));
}

} // namespace Tovo::ApplicationSettings
