// Every command a user reaches does its work: the sample study (the CT series of
// scripts/make-sample-data.sh with its jaw scan imported as the mandible) is opened in the real
// window, every visible entry of the menus, their submenus, the tool bars and the tool buttons'
// menus is walked, and each enabled one is triggered and must show what its row says: a dialog
// (closed again), a changed study, scene or view, a written file. An enabled entry without a row
// fails, and so does a command the window lists as not built yet that is enabled; an entry with a
// row must be enabled when the walk reaches it, unless its row names a state the sample study
// does not give.
//
// A new command: add its row to kRows (one row per entry, keyed by its generator key, or by its
// text for the window's own entries such as the dock and tool bar switches).
#include "MainWindow.h"
#include "MovementActionTable.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/ProgressDialog.h"
#include "tovo/components/STLImportDialog.h"
#include "tovo/components/SuperimpositionViewWidget.h"
#include "tovo/components/TextureQualityDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/math/Point.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

using Tovo::ApplicationSettings::Settings;
using Tovo::History::HistoryManager;

/// Closes every dialog the window shows while it lives and notes each one ("class: title", and
/// the text of a message box). A file dialog takes the next queued path (cancelled without one);
/// a message box the next queued answer (without one: Ok, or its accept button, else it is
/// rejected); the texture quality question and text inputs are accepted as they stand; every
/// other dialog is rejected.
class DialogCloser
{
public:
    DialogCloser()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { CloseShown(); });
        timer.start(20);
    }
    QStringList seen;
    QStringList paths;
    std::vector<QMessageBox::StandardButton> answers;

    /// True when no dialog other than the progress dialog is shown.
    static bool NoneShown()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (Closable(widget))
                return false;
        }
        return true;
    }

private:
    static QDialog* Closable(QWidget* widget)
    {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (!dialog || !dialog->isVisible() || qobject_cast<QProgressDialog*>(dialog))
            return nullptr;
        return dialog;
    }
    void CloseShown()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            QDialog* dialog = Closable(widget);
            if (!dialog || handling.contains(dialog))
                continue;
            // Closed from the event loop, not from this timer: what the closing starts (a save,
            // the next dialog) may wait for dialogs of its own, which this timer then closes.
            handling.insert(dialog);
            QObject::connect(dialog, &QObject::destroyed, &timer, [this, dialog] { handling.remove(dialog); });
            QTimer::singleShot(0, dialog, [this, dialog] {
                Close(*dialog);
                handling.remove(dialog);
            });
            return;
        }
    }
    void Close(QDialog& dialog)
    {
        const QString note = QString::fromLatin1(dialog.metaObject()->className()) + ": " + dialog.windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            seen << note + ": " + box->text();
            Answer(*box);
        } else if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            seen << note;
            if (paths.isEmpty())
                files->reject();
            else
                Tovo::Test::AcceptPath(*files, paths.takeFirst());
        } else if (qobject_cast<Tovo::Components::TextureQualityDialog*>(&dialog) ||
                   qobject_cast<QInputDialog*>(&dialog)) {
            seen << note;
            dialog.accept();
        } else {
            seen << note;
            dialog.reject();
        }
    }
    void Answer(QMessageBox& box)
    {
        QMessageBox::StandardButton answer = QMessageBox::Ok;
        if (!answers.empty()) {
            answer = answers.front();
            answers.erase(answers.begin());
        }
        QAbstractButton* button = box.button(answer);
        for (QAbstractButton* candidate : box.buttons()) {
            if (!button && (answer == QMessageBox::Ok || answer == QMessageBox::Yes) &&
                box.buttonRole(candidate) == QMessageBox::AcceptRole)
                button = candidate;
        }
        if (button)
            button->click();
        else
            box.reject();
    }
    QSet<QDialog*> handling;
    QTimer timer;
};

/// What a row reaches: the window, the dialogs it showed, the sample files and a scratch folder.
struct Probe
{
    MainWindow& window;
    DialogCloser& dialogs;
    const QTemporaryDir& sample;
    const QTemporaryDir& scratch;
};

/// What a triggered entry must change: the observed value before and after the trigger differs.
/// prepare runs before the trigger (queued file paths and answers, the state the entry is
/// triggered from).
struct Effect
{
    const char* what;
    std::function<QString(Probe&)> observe;
    std::function<void(Probe&)> prepare = {};
};

struct Row
{
    const char* key;
    Effect effect;
    /// The state the entry waits for that the opened sample does not give; without one the entry
    /// is enabled when the walk reaches it.
    const char* waitsFor = nullptr;
};

// ---- Observations ----

/// How many dialogs of the class were shown so far (closed at once by the closer); the answers
/// go to the message boxes before it (the question about saving the study).
Effect Shows(const char* className, std::vector<QMessageBox::StandardButton> answers = {})
{
    return {"shows its dialog",
            [className](Probe& probe) {
                return QString::number(probe.dialogs.seen.filter(QString::fromLatin1(className) + ": ").size());
            },
            [answers](Probe& probe) { probe.dialogs.answers = answers; }};
}

/// How many message boxes with the title were shown so far.
Effect Says(const char* title, std::vector<QMessageBox::StandardButton> answers = {})
{
    return {"shows its message",
            [title](Probe& probe) {
                return QString::number(probe.dialogs.seen.filter("QMessageBox: " + QString::fromUtf8(title) + ": ").size());
            },
            [answers](Probe& probe) { probe.dialogs.answers = answers; }};
}

/// The class of the layout shown; another layout is shown first when the entry's is.
Effect ShowsLayout(const char* otherKey)
{
    return {"shows its layout",
            [](Probe& probe) { return QString::fromLatin1(probe.window.CurrentView()->metaObject()->className()); },
            [otherKey](Probe& probe) { probe.window.GetAction(otherKey)->trigger(); }};
}

/// A value of the current layout.
Effect Layout(const char* what, std::function<QString(const Tovo::Components::BaseViewWidget&)> value)
{
    return {what, [value](Probe& probe) { return value(*probe.window.CurrentView()); }};
}

/// The focused 3D view's camera (pan, angles and zoom), turned, moved and zoomed first so that
/// no fixed view is shown.
Effect MovesCamera()
{
    Effect effect = Layout("moves the focused 3D view's camera", [](const Tovo::Components::BaseViewWidget& layout) {
        Tovo::Math::Point pan;
        Tovo::Math::Vector angles;
        float zoom = 0;
        layout.GetFocusedViewState(pan, angles, zoom);
        return QString("%1 %2 %3 %4 %5 %6 %7")
            .arg(pan.x)
            .arg(pan.y)
            .arg(pan.z)
            .arg(angles.x)
            .arg(angles.y)
            .arg(angles.z)
            .arg(zoom);
    });
    effect.prepare = [](Probe& probe) {
        Tovo::Components::BaseViewWidget& layout = *probe.window.CurrentView();
        Tovo::Math::Point pan;
        Tovo::Math::Vector angles;
        float zoom = 0;
        layout.GetFocusedViewState(pan, angles, zoom);
        layout.SetFocusedViewState(Tovo::Math::Point(pan.x + 5, pan.y - 3, pan.z),
                                   Tovo::Math::Vector(angles.x + 20, angles.y + 30, angles.z + 40), zoom * 1.5f,
                                   nullptr);
    };
    return effect;
}

/// The effect, triggered with the volume shown (an entry before it may have hidden it).
Effect WithVolumeShown(Effect effect)
{
    effect.prepare = [](Probe& probe) {
        if (!probe.window.CurrentView()->IsVolumeShown(nullptr))
            probe.window.GetAction("Show volume")->trigger();
    };
    return effect;
}

/// The effect of an outline switch, in the DICOM layout (whose slice views draw the outlines)
/// with the 3D objects shown: the switch is off while the meshes are hidden.
Effect WithOutlinesDrawn(Effect effect)
{
    effect.prepare = [](Probe& probe) {
        if (!probe.window.CurrentView()->CanShowOutline())
            probe.window.GetAction("DICOM view")->trigger();
        if (!probe.window.CurrentView()->Are3DObjectsShown(nullptr))
            probe.window.GetAction("Show 3D objects")->trigger();
    };
    return effect;
}

/// The effect, with the meshes shown and a point-to-point measurement begun: a pick mode in which
/// the views can pick with the left button.
Effect InAPickMode(Effect effect)
{
    effect.prepare = [](Probe& probe) {
        if (!probe.window.CurrentView()->Are3DObjectsShown(nullptr))
            probe.window.GetAction("Show 3D objects")->trigger();
        if (!probe.window.CurrentView()->CanPickPoint())
            probe.window.GetAction("Point to point measurement")->trigger();
    };
    return effect;
}

/// Whether the current layout holds the keyboard focus; a dock tab's control takes it first.
Effect TakesTheFocusToTheLayout()
{
    return {"recomputes the occlusion map in the focused layout",
            [](Probe& probe) {
                return QString::number(probe.window.CurrentView()->isAncestorOf(QApplication::focusWidget()) ||
                                       QApplication::focusWidget() == probe.window.CurrentView());
            },
            [](Probe& probe) {
                if (QWidget* control = probe.window.DockTabs().front()->findChild<QWidget*>()) {
                    control->setFocusPolicy(Qt::StrongFocus);
                    control->setFocus();
                }
            }};
}

/// The undo and redo lists: a step recorded, undone or redone, or the history cleared.
Effect RecordsStep(const char* what)
{
    return {what, [](Probe&) {
                const HistoryManager* history = HistoryManager::GetInstance();
                return QString("%1 %2 %3").arg(history->CanUndo()).arg(history->CanRedo()).arg(history->GetLastCommandId());
            }};
}

/// Whether the window holds a study.
Effect ClosesStudy(std::vector<QMessageBox::StandardButton> answers)
{
    return {"gives up the study", [](Probe& probe) { return QString::number(probe.window.GetStudy() != nullptr); },
            [answers](Probe& probe) { probe.dialogs.answers = answers; }};
}

/// Whether the window is shown.
Effect ClosesWindow(std::vector<QMessageBox::StandardButton> answers)
{
    return {"closes the window", [](Probe& probe) { return QString::number(probe.window.isVisible()); },
            [answers](Probe& probe) { probe.dialogs.answers = answers; }};
}

/// The file in the scratch folder, its size when it is there; the file dialog takes its path.
Effect Writes(const char* name, std::vector<QMessageBox::StandardButton> answers = {})
{
    return {"writes its file",
            [name](Probe& probe) {
                const QFileInfo file(probe.scratch.filePath(QString::fromUtf8(name)));
                return file.exists() ? QString::number(file.size()) : QString("none");
            },
            [name, answers](Probe& probe) {
                QFile::remove(probe.scratch.filePath(QString::fromUtf8(name)));
                probe.dialogs.paths = QStringList{probe.scratch.filePath(QString::fromUtf8(name))};
                probe.dialogs.answers = answers;
            }};
}

/// Whether the container's study file is in the scratch folder's sub-folder; the folder dialog
/// takes that folder.
Effect WritesContainerInto(const char* name)
{
    const auto folder = [name](Probe& probe) { return probe.scratch.filePath(QString::fromUtf8(name)); };
    return {"writes the study container into the folder picked",
            [folder](Probe& probe) { return QString::number(QFile::exists(folder(probe) + "/study/study.t3s")); },
            [folder](Probe& probe) {
                QDir(folder(probe)).removeRecursively();
                QDir().mkpath(folder(probe));
                probe.dialogs.paths = QStringList{folder(probe)};
            }};
}

/// The number of files in the folder.
Effect WritesInto(const char* what, std::function<QString()> folder)
{
    return {what, [folder](Probe&) { return QString::number(QDir(folder()).entryList(QDir::Files).size()); }};
}

/// The skin number of the settings store.
Effect ChangesSkin()
{
    return {"changes the skin", [](Probe&) { return QString::number(Settings::Instance().Layout); }};
}

/// Whether the tool bar or dock tab with the title is shown.
Effect TogglesWindow(const char* title)
{
    return {"shows or hides its tool bar or tab", [title](Probe& probe) {
                for (QWidget* widget : probe.window.findChildren<QWidget*>()) {
                    if ((qobject_cast<QToolBar*>(widget) || qobject_cast<QDockWidget*>(widget)) &&
                        widget->windowTitle() == QString::fromUtf8(title))
                        return QString::number(widget->isVisible());
                }
                return QString("missing");
            }};
}

using ComparisonDisplay = Tovo::Geometry::Geometry::CephalometryComparisonDisplay;

/// A part of the compared cephalometry the active scene shows or not.
Effect ShowsCompared(const char* what, bool ComparisonDisplay::*flag)
{
    return {what, [flag](Probe& probe) {
                Tovo::Geometry::Geometry* scene = probe.window.GetStudy() ? probe.window.GetStudy()->GetActiveGeometry() : nullptr;
                return scene ? QString::number(scene->GetCephalometryComparisonDisplay().*flag) : QString("none");
            }};
}

/// Which dock tabs are shown and where.
Effect ArrangesTabs()
{
    return {"shows, hides or regroups the dock tabs", [](Probe& probe) {
                QStringList state;
                for (QDockWidget* tab : probe.window.DockTabs()) {
                    if (tab)
                        state << QString("%1:%2:%3")
                                     .arg(tab->isVisible())
                                     .arg(probe.window.tabifiedDockWidgets(tab).size())
                                     .arg(tab->isFloating());
                }
                return state.join(' ');
            }};
}

/// The "Reset software GUI" flag of the settings store and whether the window is shown.
Effect ResetsLook()
{
    return {"asks for a fresh look at the next start and closes", [](Probe& probe) {
                return QString("%1 %2").arg(Settings::Instance().ResetSoftwareGUI).arg(probe.window.isVisible());
            },
            [](Probe& probe) { probe.dialogs.answers = {QMessageBox::No}; }};
}

/// The scan-body library files offered for import: one is dropped into the data folder and the
/// offer is answered, the disclaimer cancelled (the file stays).
Effect OffersDroppedScanBodies()
{
    return {"offers the scan-body files of the data folder",
            [](Probe& probe) {
                return QString::number(probe.dialogs.seen.filter("QMessageBox: Scan bodies import: ").size());
            },
            [](Probe& probe) {
                const QString folder = QString::fromStdWString(Settings::Instance().GetApplicationFolder());
                QFile file(folder + "action-table.sbl");
                if (file.open(QIODevice::WriteOnly))
                    file.write("<ScanBodies/>");
                probe.dialogs.answers = {QMessageBox::Ok, QMessageBox::Cancel};
            }};
}

// ---- The rows ----

const std::vector<Row>& Rows()
{
    using B = QMessageBox::StandardButton;
    static const std::vector<Row> rows = {
        // File
        {"Open study", Shows("QFileDialog", {B::No})},
        {"Open study for comparison", Shows("QFileDialog", {B::No})},
        {"Import DICOM files", Shows("QFileDialog", {B::No})},
        {"Import XRay file", Shows("QFileDialog", {B::No})},
        {"Import maxilla 3D model file", Shows("QFileDialog")},
        {"Import mandible 3D model file", Shows("QFileDialog")},
        {"Import 3D model file", Shows("QFileDialog")},
        {"Replace model file", Shows("QFileDialog")},
        {"Lock study", Shows("Tovo::Components::LockStudyDialog")},
        {"Teeth segmentation batch", Shows("Tovo::Components::TeethSegmentationBatchDialog", {B::No})},
        // Prints (the preview is closed at once, after it painted its pages)
        {"Print view", Shows("QPrintPreviewDialog")},
        {"Print view (white background)", Shows("QPrintPreviewDialog")},
        {"Print model front view 1:1", Shows("QPrintPreviewDialog")},
        {"Print model left view 1:1", Shows("QPrintPreviewDialog")},
        {"Print model right view 1:1", Shows("QPrintPreviewDialog")},
        {"Print model top view 1:1", Shows("QPrintPreviewDialog")},
        {"Print model bottom view 1:1", Shows("QPrintPreviewDialog")},
        {"Print occlusion", Shows("QPrintPreviewDialog")},
        {"Print measurements", Shows("QPrintPreviewDialog")},
        // The sample has no panoramic curve: the reports say so before their wizards.
        {"Print report", Says("Panoramic slices report")},
        {"Print DICOM report", Says("Dicom report")},
        {"Generate PDF with six views", Shows("Tovo::Components::PatientCaseDialog")},
        // Pictures (the window's command and the Pictures tab's tool bar)
        {"Take picture", Shows("Tovo::Components::TakePictureDialog")},
        {"Add picture", Shows("QFileDialog")},
        {"Model information", Shows("Tovo::Components::ModelInfoDialog")},
        // The Objects 3D tab's tool bar
        {"objectMovementsLock", Shows("Tovo::Components::PasswordDialog")},
        {"objectGroupingLock", Shows("Tovo::Components::PasswordDialog")},
        {"Create nerve", RecordsStep("starts drawing a nerve")},
        {"Save study", Writes("saved.t3s")},
        {"Save study as", Writes("saved-as.t3s")},
        {"Create ISO file", Writes("container.iso")},
        {"Create CD", WritesContainerInto("cd")},
        {"Close study", ClosesStudy({B::No})},
        {"Export", Writes("exported.stl")},
        {"Upload as Tovo model file",
         WritesInto("writes the model into the upload folder",
                    [] { return QString::fromStdWString(Settings::Instance().GetUploadFolder()); })},
        {"Open articulator file", Shows("QFileDialog")},
        {"Import cephalometry", Shows("QFileDialog")},
        {"Export cephalometry", Shows("Tovo::Components::ExportCephalometryDialog")},
        {"Delete cephalometry", Shows("Tovo::Components::ExportCephalometryDialog")},
        {"Close application", ClosesWindow({B::No})},
        // Edit
        {"Undo", RecordsStep("undoes the last step")},
        {"Redo", RecordsStep("redoes the step undone")},
        {"Clear history", RecordsStep("clears the history")},
        {"Swap DICOMs right with left", RecordsStep("mirrors the volume as an undo step")},
        {"Swap DICOMs head with foot", RecordsStep("mirrors the volume as an undo step")},
        {"Swap DICOMs anterior with posterior", RecordsStep("mirrors the volume as an undo step")},
        // Movement and the operations tool bar
        {"Pan", Layout("chooses panning", [](auto& l) { return QString::number(l.GetFocusedOperationMode()); })},
        {"Rotate", Layout("chooses rotating", [](auto& l) { return QString::number(l.GetFocusedOperationMode()); })},
        {"Zoom", Layout("chooses zooming", [](auto& l) { return QString::number(l.GetFocusedOperationMode()); })},
        {"Pick point",
         InAPickMode(Layout("chooses picking", [](auto& l) { return QString::number(l.GetFocusedOperationMode()); }))},
        {"Pan object",
         Layout("chooses moving the object", [](auto& l) { return QString::number(l.GetFocusedOperationSubMode()); })},
        {"Rotate object",
         Layout("chooses turning the object", [](auto& l) { return QString::number(l.GetFocusedOperationSubMode()); })},
        {"Pan pivot",
         Layout("chooses moving the pivot", [](auto& l) { return QString::number(l.GetFocusedOperationSubMode()); })},
        {"Scale object",
         Layout("chooses scaling the object", [](auto& l) { return QString::number(l.GetFocusedOperationSubMode()); })},
        // View and the views tool bar
        {"DICOM view", ShowsLayout("One view")},
        {"Four views", ShowsLayout("One view")},
        {"Panoramic view", ShowsLayout("One view")},
        {"Occlusion view", ShowsLayout("One view")},
        {"Superimposition view", ShowsLayout("One view")},
        {"Two views", ShowsLayout("One view")},
        // The superimposition layout's tool bar (the point actions wait for picked points)
        {"Superimpose each part separately", RecordsStep("switches superimposing each part separately as an undo step")},
        {"Show objects 3D", RecordsStep("shows the objects in the volume view as an undo step"),
         "each part superimposed separately"},
        {"Show volume left section", RecordsStep("cuts the volume to its left half as an undo step")},
        {"Show volume front section", RecordsStep("cuts the volume to its front half as an undo step")},
        {"Show volume right section", RecordsStep("cuts the volume to its right half as an undo step")},
        {"Common transformation", {"couples the cameras of the two picking views", [](Probe& probe) {
                                       return QString::number(
                                           probe.window.findChild<Tovo::Components::SuperimpositionViewWidget*>()
                                               ->GetAction("Common transformation")
                                               ->isChecked());
                                   }}},
        {"One view", ShowsLayout("Four views")},
        {"Stereo view", Layout("turns stereo on or off", [](auto& l) { return QString::number(l.IsStereo()); })},
        {"Show outline", WithOutlinesDrawn(Layout("shows or hides the outlines",
                                                 [](auto& l) { return QString::number(l.IsOutlineShown(nullptr)); }))},
        {"Show 3D objects",
         Layout("shows or hides the 3D objects", [](auto& l) { return QString::number(l.Are3DObjectsShown(nullptr)); })},
        {"Show volume",
         Layout("shows or hides the volume", [](auto& l) { return QString::number(l.IsVolumeShown(nullptr)); })},
        {"Show good volume quality", WithVolumeShown({"draws the volume in good quality or not", [](Probe&) {
                                          return QString::number(Tovo::Layers::LayerContainer::IsGoodVolumeQuality());
                                      }})},
        {"Show MPI", WithVolumeShown({"draws the volume's maximum intensity or not", [](Probe&) {
                          return QString::number(Tovo::Layers::LayerContainer::IsMIPVolumeQuality());
                      }})},
        {"Show occlusion", RecordsStep("shows or hides the occlusion map as an undo step")},
        {"Update occlusion", TakesTheFocusToTheLayout()},
        {"Show Maxilla", Layout("shows or hides the upper jaw",
                                [](auto& l) { return QString::number(l.IsFocusedMaxillaVisible()); })},
        {"Show Mandible", Layout("shows or hides the lower jaw",
                                 [](auto& l) { return QString::number(l.IsFocusedMandibleVisible()); })},
        {"Hide bases", {"hides or shows the models' bases", [](Probe& probe) {
                            return QString::number(probe.window.GetStudy()->GetActiveGeometry()->GetHideBases());
                        }}},
        {"Show collisions", RecordsStep("shows or hides the collision map as an undo step")},
        {"Reset view", MovesCamera()},
        {"Front view", MovesCamera()},
        {"Back view", MovesCamera()},
        {"Left view", MovesCamera()},
        {"Right view", MovesCamera()},
        {"Top view", MovesCamera()},
        {"Bottom view", MovesCamera()},
        // Tools
        {"Beige", ChangesSkin()},
        {"Moon", ChangesSkin()},
        {"Application settings", Shows("Tovo::Components::ApplicationSettingsDialog")},
        {"Change language", Shows("Tovo::Components::LanguageDialog")},
        {"Keyboard shortcuts", Shows("Tovo::Components::ShortcutsDialog")},
        // Account
        {"Conversions", Shows("Tovo::Components::AccountDialog")},
        // Window
        {"Show/Hide all tabs", ArrangesTabs()},
        {"Reset software GUI", ResetsLook()},
        {"Show default tabs", ArrangesTabs()},
        {"Objects 3D", TogglesWindow("Objects 3D")},
        {"Articulator", TogglesWindow("Articulator")},
        {"Filters", TogglesWindow("Filters")},
        {"Orientation", TogglesWindow("Orientation")},
        {"Cephalometry", TogglesWindow("Cephalometry")},
        {"Implants", TogglesWindow("Implants")},
        {"Pictures", TogglesWindow("Pictures")},
        {"Wafer", TogglesWindow("Wafer")},
        {"Drill guide", TogglesWindow("Drill guide")},
        {"Surgery", TogglesWindow("Surgery")},
        {"Measurements", TogglesWindow("Measurements")},
        {"Wax-up", TogglesWindow("Wax-up")},
        {"Text", TogglesWindow("Text")},
        {"Standard", TogglesWindow("Standard")},
        {"Edit", TogglesWindow("Edit")},
        {"Views", TogglesWindow("Views")},
        {"Operations", TogglesWindow("Operations")},
        {"View operations", TogglesWindow("View operations")},
        {"Implant properties", TogglesWindow("Implant properties")},
        {"Abutment and guiding sleeve", TogglesWindow("Abutment and guiding sleeve")},
        // Implants tab
        {"openImplantsLibrary", Shows("Tovo::Components::ImplantsLibraryDialog")},
        {"addImplant", Shows("Tovo::Components::ImplantsLibraryDialog")},
        {"lockImplants", Shows("Tovo::Components::PasswordDialog")},
        {"Import scan bodies", OffersDroppedScanBodies()},
        // Implant properties tool bar (enabled with a current implant or implant marks on the curve)
        {"implantLock", RecordsStep("locks or unlocks the implant as an undo step"), "a current implant"},
        {"implantRemove", Says("Remove implant", {QMessageBox::Yes}), "a current implant"},
        {"implantSetLeading", RecordsStep("makes the implant leading as an undo step"), "a current implant"},
        {"implantSetLeadingAbutment", RecordsStep("makes the abutment leading as an undo step"), "a current implant"},
        {"alignImplantsOnCurve", RecordsStep("aligns the marked implants as an undo step"), "implant marks"},
        {"alignImplantsWithAbutmentsOnCurve", RecordsStep("aligns the marked implants and abutments as an undo step"),
         "implant marks"},
        {"alignAbutmentsOnCurve", RecordsStep("aligns the marked abutments as an undo step"), "implant marks"},
        {"uploadGuiding", Says("Confirm upload", {QMessageBox::Cancel}), "an implant in the scene"},
        // Drill guide
        {"Print drill guide report", Shows("Tovo::Components::DrillGuideDialog")},
        // Wafer (the sample has no wafer: the report says so before its dialog)
        {"Print wafer report", Says("Wafer report")},
        // Cephalometry tab
        {"createCephalometry", Shows("Tovo::Components::CephalometryWizard")},
        {"editCephalometry", Shows("Tovo::Components::CephalometryWizard")},
        {"drawSoftTissue", RecordsStep("switches soft-tissue drawing on or off as an undo step")},
        {"eraseSoftTissue", RecordsStep("switches soft-tissue erasing on or off as an undo step")},
        {"addHelpLine", RecordsStep("switches to picking help lines as an undo step")},
        {"showPoints", ShowsCompared("points", &ComparisonDisplay::points)},
        {"showLines", ShowsCompared("lines", &ComparisonDisplay::lines)},
        {"showSoftTissues", ShowsCompared("soft tissues", &ComparisonDisplay::contours)},
        {"compareValues", Says("Results", {QMessageBox::No})},
        // Measurements tab and the plane dialogs
        {"Project on plane", Shows("Tovo::Components::ProjectOnPlaneWidget")},
        {"Plane to plane measurement", Shows("Tovo::Components::PlaneToPlaneMeasurementWidget")},
        {"measurementsCustomPlane", RecordsStep("switches the pick mode")},
        {"measurementsHorizontalPlane", RecordsStep("switches the pick mode")},
        {"measurementsSagittalPlane", RecordsStep("switches the pick mode")},
        {"measurementsFrontalPlane", RecordsStep("switches the pick mode")},
        {"measurementsPointToPoint", RecordsStep("switches the pick mode")},
        {"measurementsSegment", RecordsStep("switches the pick mode")},
        {"measurementsSegmentArea", RecordsStep("switches the pick mode")},
        {"measurementsAngle", RecordsStep("switches the pick mode")},
        {"measurementsReferencePoint", RecordsStep("switches the pick mode")},
        {"measurementsPointToPlane", RecordsStep("switches the pick mode")},
        {"measurementsAddGuide", RecordsStep("switches the pick mode")},
        {"measurementsAddGuide2D", RecordsStep("switches the pick mode")},
        {"measurementsPlaneToPlane", Shows("Tovo::Components::PlaneToPlaneMeasurementWidget")},
        {"measurementsAddMacro", Shows("QInputDialog")},
        {"measurementsImportMacro", Shows("QFileDialog")},
        {"measurementsAddMacroItem", Shows("Tovo::Components::MacroProgramItemDialog")},
        // Airways tab
        {"airwaysCreateMask", RecordsStep("adds an airway with its mask")},
        // Help
        {"Help", Says("Help")},
        {"Send feedback", Shows("Tovo::Components::SendFeedbackDialog")},
        {"About", Shows("Tovo::Components::AboutDialog")},
    };
    return rows;
}

const Row* FindRow(const QString& key)
{
    for (const Row& row : Rows()) {
        if (key == QString::fromUtf8(row.key))
            return &row;
    }
    return nullptr;
}

/// The key of an entry: the generator key it was made under, else its text.
QString KeyOf(const QAction* action)
{
    return action->objectName().isEmpty() ? QString(action->text()).remove('&') : action->objectName();
}

/// Every entry of the menu and its submenus, in menu order.
void CollectMenu(const QMenu* menu, std::vector<QAction*>& entries)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu())
            CollectMenu(action->menu(), entries);
        else
            entries.push_back(action);
    }
}

/// Every entry of the menu bar, the tool bars and the tool buttons' menus, each once.
std::vector<QAction*> Entries(const MainWindow& window)
{
    std::vector<QAction*> entries;
    for (QAction* action : window.menuBar()->actions()) {
        if (action->menu())
            CollectMenu(action->menu(), entries);
    }
    for (QToolBar* toolBar : window.findChildren<QToolBar*>()) {
        // A dialog's own tool bar is that dialog's business, reached only through it.
        if (qobject_cast<QDialog*>(toolBar->window()))
            continue;
        for (QAction* action : toolBar->actions()) {
            if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action))) {
                if (button->defaultAction())
                    entries.push_back(button->defaultAction());
                if (button->menu())
                    CollectMenu(button->menu(), entries);
            } else if (!action->isSeparator() && !qobject_cast<QWidgetAction*>(action)) {
                // A value control on a bar (a combo box, a slider) is no command.
                entries.push_back(action);
            }
        }
    }
    std::vector<QAction*> unique;
    for (QAction* action : entries) {
        if (std::find(unique.begin(), unique.end(), action) == unique.end())
            unique.push_back(action);
    }
    return unique;
}

class MainWindowActionTable : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        ShellSampleFixture::SetUp();
        if (HasFatalFailure())
            return;
        Settings::Instance().LastOpenedModels.fill(std::wstring());
        Settings::Instance().SetOpenPath(scratch.path().toStdWString());
    }

    /// The sample study open in the shown window: the series with the jaw scan as the mandible.
    void OpenSample(MainWindow& window)
    {
        if (!window.isVisible()) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        if (window.GetStudy())
            return;
        window.OpenStudyAtStartup(sample->filePath("ct/s000.dcm").toStdWString());
        ImportSampleJaw(window);
        // The layouts are made on their first show: all made, their tool bars are walked too.
        window.MakeAllLayouts();
    }

    /// Fires each shown action in turn on the sample (fire) and checks that it does what its row
    /// says; a command that gives up the study or closes the window is followed by the sample
    /// opened again. An enabled action without a row fails with withoutRow.
    void ExpectEachDoesWhatItsRowSays(MainWindow& window, Probe& probe, DialogCloser& dialogs,
                                      const std::vector<QAction*>& actions, const std::function<void(QAction*)>& fire,
                                      const char* withoutRow)
    {
        for (QAction* action : actions) {
            SCOPED_TRACE(KeyOf(action).toStdString() + " " + action->shortcut().toString().toStdString());
            if (!action->isVisible())
                continue;
            const Row* row = FindRow(KeyOf(action));
            if (row && row->effect.prepare)
                row->effect.prepare(probe);
            if (!action->isEnabled()) {
                EXPECT_TRUE(!row || row->waitsFor) << "disabled where its row triggers it";
                dialogs.paths.clear();
                dialogs.answers.clear();
                continue;
            }
            if (!row) {
                ADD_FAILURE() << withoutRow;
                continue;
            }
            const QString before = row->effect.observe(probe);
            fire(action);
            if (HasFatalFailure())
                return;
            const bool changed = Tovo::Test::WaitUntil([&] { return row->effect.observe(probe) != before; }, 15000);
            EXPECT_TRUE(changed) << row->effect.what << ": still " << before.toStdString();
            ASSERT_TRUE(Tovo::Test::WaitUntil([] { return DialogCloser::NoneShown(); }));
            dialogs.paths.clear();
            dialogs.answers.clear();
            OpenSample(window);
            if (HasFatalFailure())
                return;
        }
    }
};

// With the sample study open, the commands whose work is not built are disabled, and every
// enabled entry has a row.
TEST_F(MainWindowActionTable, EveryEnabledEntryOfTheLoadedSampleHasARowAndUnbuiltCommandsAreDisabled)
{
    MainWindow window;
    window.resize(1280, 900);
    DialogCloser dialogs;
    OpenSample(window);
    for (const QByteArray& key : MainWindow::UnbuiltCommands()) {
        if (QAction* action = window.GetAction(key)) {
            EXPECT_FALSE(action->isEnabled()) << key.constData() << " is enabled but does nothing yet";
        }
    }
    for (QAction* action : Entries(window)) {
        if (action->isVisible() && action->isEnabled()) {
            EXPECT_NE(FindRow(KeyOf(action)), nullptr) << KeyOf(action).toStdString() << " is enabled without a row";
        }
    }
}

// Each enabled entry, triggered in menu order on the sample study, does what its row says. A
// command that gives up the study or closes the window is followed by the sample opened again.
TEST_F(MainWindowActionTable, EveryEnabledEntryDoesWhatItsRowSays)
{
    MainWindow window;
    window.resize(1280, 900);
    DialogCloser dialogs;
    Probe probe{window, dialogs, *sample, scratch};
    OpenSample(window);
    if (HasFatalFailure())
        return;
    ExpectEachDoesWhatItsRowSays(window, probe, dialogs, Entries(window), [](QAction* action) { action->trigger(); },
                                 "enabled without a row");
    if (HasFatalFailure())
        return;
    for (QAction* action : Entries(window))
        EXPECT_FALSE(action->isEnabled() && !Tovo::Test::IsBuilt(action->objectName().toLatin1().constData()))
            << KeyOf(action).toStdString() << " is enabled after the walk but does nothing yet";
}

// Each command that has a default keyboard shortcut, its keys pressed on the loaded sample, does
// what its row says, whether it stands in a menu or only answers its keys; no key sequence is
// given to two reachable commands.
TEST_F(MainWindowActionTable, EveryDefaultShortcutDoesWhatItsRowSays)
{
    MainWindow window;
    window.resize(1280, 900);
    DialogCloser dialogs;
    Probe probe{window, dialogs, *sample, scratch};
    OpenSample(window);
    if (HasFatalFailure())
        return;
    // The keyboard moves of the current item act on a slice view's chosen item, which the sample
    // does not give: MainWindowState.DefaultShortcutsTriggerTheirActions presses them.
    QSet<const QAction*> moves;
    for (int i = 0; i < MovementActionTable::kCount; ++i)
        moves.insert(window.MovementActions().Action(i));
    // The commands that answer keys in this window, in its menus, tool bars or on it (a dialog's
    // own commands answer in the dialog), in
    // menu order, then the others by key (so that "Redo" follows "Undo").
    std::vector<QAction*> keyed;
    std::map<QKeySequence, QString> owners;
    const auto inWindow = [](const QAction* action) {
        const QList<QWidget*> widgets = action->associatedWidgets();
        return std::any_of(widgets.begin(), widgets.end(), [](const QWidget* w) { return !qobject_cast<QDialog*>(w->window()); });
    };
    const auto take = [&](QAction* action) {
        if (action->shortcut().isEmpty() || !inWindow(action) || moves.contains(action) ||
            std::find(keyed.begin(), keyed.end(), action) != keyed.end())
            return;
        keyed.push_back(action);
        const auto [owner, fresh] = owners.emplace(action->shortcut(), KeyOf(action));
        EXPECT_TRUE(fresh) << KeyOf(action).toStdString() << " and " << owner->second.toStdString() << " share "
                           << action->shortcut().toString().toStdString();
    };
    for (QAction* action : Entries(window))
        take(action);
    QList<QAction*> others = window.findChildren<QAction*>();
    std::sort(others.begin(), others.end(), [](const QAction* a, const QAction* b) { return KeyOf(a) < KeyOf(b); });
    for (QAction* action : others)
        take(action);
    // Those in no menu or tool bar answer their keys as well.
    for (const char* unplaced : {"Print measurements", "Print model front view 1:1", "Print model left view 1:1",
                                 "Print model right view 1:1", "Print model top view 1:1", "Print model bottom view 1:1",
                                 "Print occlusion", "Update occlusion", "Teeth segmentation batch"}) {
        EXPECT_TRUE(std::any_of(keyed.begin(), keyed.end(), [unplaced](const QAction* a) { return KeyOf(a) == unplaced; }))
            << unplaced << " does not answer its keys";
    }
    const auto press = [&window](const QKeySequence& keys) {
        // The window's shortcuts answer only while it is the active window (a dialog closed
        // before may have left none active).
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_EQ(QApplication::activeWindow(), &window);
        QTest::keySequence(&window, keys);
    };
    ExpectEachDoesWhatItsRowSays(window, probe, dialogs, keyed,
                                 [&press](QAction* action) { press(action->shortcut()); },
                                 "has a shortcut without a row");
}

} // namespace
