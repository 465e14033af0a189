// Dialog and dock-tab commands.
#include "MainWindow.h"

#include "MainWindowTabs.h"

#include "tovo/components/AboutDialog.h"
#include "tovo/components/ImplantsCreatorDialog.h"
#include "tovo/components/LockStudyDialog.h"
#include "tovo/components/MenageModelWidget.h"
#include "tovo/components/ModelInfoDialog.h"
#include "tovo/components/TabVisibility.h"
#include "tovo/components/VersionHistoryDialog.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <QDir>
#include <QMessageBox>
#include <QTabBar>

void MainWindow::AboutActionTriggered()
{
    Tovo::Components::AboutDialog dialog(this);
    dialog.exec();
}

void MainWindow::ShowAllTabsActionTriggered()
{
    // Painting is held back until the whole group is built, so the steps between do not show; it
    // must be turned on again at the end.
    setUpdatesEnabled(false);
    QDockWidget* previous = nullptr;
    QDockWidget* first = nullptr;
    for (QDockWidget* tab : dockTabs) {
        if (!tab)
            continue;
        tab->setVisible(true);
        // Each tab is laid over the one before it, which chains them into one group: for A, B, C
        // the calls are (A, B) and then (B, C). Empty places are skipped and do not break the
        // chain.
        if (previous) {
            tabifyDockWidget(previous, tab);
            tab->setFloating(false);
        } else {
            first = tab;
        }
        previous = tab;
    }
    // The group opens on its first tab, whichever tab was added last.
    if (first)
        first->raise();
    setUpdatesEnabled(true);
}

void MainWindow::HideShowActionTriggered()
{
    // Read once before the loop, since the loop changes what it reports. If a tab is shown, all
    // are hidden; only when none is shown are all brought up.
    const bool anyShown = IsAnyDockTabVisible();
    setUpdatesEnabled(false);
    for (Tovo::Components::TabVisibility* tab : ShowHideTabs())
        tab->ShowHideTab(!anyShown);
    setUpdatesEnabled(true);
}

std::vector<Tovo::Components::TabVisibility*> MainWindow::ShowHideTabs() const
{
    std::vector<Tovo::Components::TabVisibility*> tabs;
    for (QDockWidget* tab : std::initializer_list<QDockWidget*>{
             objects3DTab, measurementsTab, articulatorTab, picturesTab, filtersTab, surgeryTab, orientationTab, waferTab,
             drillGuideTab, cephalometryTab, implantsTab, waxUpTab, textTab}) {
        // qobject_cast gives null for a tab that does not exist as well as for one without
        // TabVisibility, so the callers get no null entries.
        if (auto* visibility = qobject_cast<Tovo::Components::TabVisibility*>(tab))
            tabs.push_back(visibility);
    }
    return tabs;
}

void MainWindow::DockTabContentsCreated()
{
    StudyChanged();
    PicturesChanged();
}

void MainWindow::MoveDockTabUp(QDockWidget* tab)
{
    MoveDockTab(tab, -1);
}

void MainWindow::MoveDockTabDown(QDockWidget* tab)
{
    MoveDockTab(tab, 1);
}

// Moves the tab by step places within its tabbed group, -1 towards the start and 1 towards the
// end. At either end of the group nothing happens.
void MainWindow::MoveDockTab(QDockWidget* tab, int step)
{
    // tabifiedDockWidgets() leaves out the tab asked about, hence the 1 added; a tab that stands
    // alone gives 0 + 1 = 1 and has nowhere to go.
    const int groupSize = tabifiedDockWidgets(tab).size() + 1;
    if (groupSize == 1)
        return;
    // The group in its tab order, as the window's tab bar for it shows it (each tab carries
    // its dock widget; bars the window no longer uses may still hold old tabs).
    QList<QDockWidget*> order;
    for (const QTabBar* bar : findChildren<QTabBar*>()) {
        QList<QDockWidget*> members;
        // The addresses are only compared while searching, as an old bar's entries may no longer
        // point to living widgets. A tab without such data gives a null entry.
        for (int i = 0; i < bar->count(); ++i)
            members.append(reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>()));
        // Both tests are needed: the tab may still be listed in an old bar of another size, and
        // another group may have the same size.
        if (members.size() == groupSize && members.contains(tab)) {
            order = members;
            break;
        }
    }
    // When no bar matched, order is empty and indexOf() gives -1, which the test below catches. In
    // A, B, C, moving B by 1 gives at = 1 and to = 2; moving C by 1 gives to = 3, which is out of
    // range.
    const int at = order.indexOf(tab);
    const int to = at + step;
    if (at < 0 || to < 0 || to >= order.size())
        return;
    setUpdatesEnabled(false);
    order.swapItemsAt(at, to);
    // Laying each tab over its predecessor again rebuilds the bar in the new order: A, C, B comes
    // from (A, C) and then (C, B).
    for (int i = 0; i + 1 < order.size(); ++i)
        tabifyDockWidget(order[i], order[i + 1]);
    // Rebuilding the group can bring another tab to the front, so the moved one is raised again.
    tab->raise();
    setUpdatesEnabled(true);
}

std::vector<std::pair<std::wstring, int>> MainWindow::helpLanguageCodes()
{
    return {{L"manual", 0}, {L"en", 1},  {L"pol", 2}, {L"ita", 3}, {L"ara", 4},
            {L"rus", 5},    {L"ukr", 6}, {L"svk", 7}, {L"cz", 8},  {L"dk", 9},
            {L"vn", 10},    {L"fr", 11}, {L"es", 12}, {L"tr", 13}, {L"de", 14}};
}

void MainWindow::HelpActionTriggered()
{
    // The settings store logs why; the user learns that the help did not open.
    const Tovo::ApplicationSettings::Settings& settings = Tovo::ApplicationSettings::Settings::Instance();
    // The same table serves the opening and the message, so the path shown is worked out from the
    // codes that were tried.
    const Tovo::ApplicationSettings::Settings::HelpLanguageCodes codes = helpLanguageCodes();
    if (!settings.OpenHelpFile(codes))
        QMessageBox::warning(
            this, tr("Help"),
            tr("The help file %1 could not be opened.")
                .arg(QDir::toNativeSeparators(QString::fromStdWString(settings.GetHelpFilePath(codes)))));
}

void MainWindow::VersionHistoryActionTriggered()
{
    Tovo::Components::VersionHistoryDialog dialog(this);
    // The text goes in first, because exec() returns only once the dialog is closed.
    dialog.FillText();
    dialog.exec();
}

void MainWindow::LockStudyActionTriggered()
{
    Tovo::Components::LockStudyDialog dialog(this);
    // The locks bind every user alike: this edition has no identity that could open them.
    if (Tovo::Studies::Study* study = currentStudy.get())
        dialog.SetGeometry(study->GetActiveGeometry(), QByteArray());
    dialog.exec();
    // The refresh runs however the dialog was closed, since its result is not looked at.
    StudyChanged();
    ViewsChanged();
}

void MainWindow::ResetSoftwareGUIActionTriggered()
{
    // A cancelled question leaves before the reset is set, so the window and its settings stay as
    // they are.
    if (!AskSaveModifiedStudy())
        return;
    // The next start shows the window as on a first start.
    Tovo::ApplicationSettings::Settings::Instance().ResetSoftwareGUI = true;
    // The study is let go before close(), because closeEvent() asks about a modified study again
    // and the user has already answered.
    RefreshAfterStudyChange(nullptr, true);
    close();
}

void MainWindow::MenageModelsActionTriggered()
{
    Tovo::Components::MenageModelWidget dialog(currentStudy.get(), this);
    dialog.setModal(true);
    dialog.exec();
    if (Tovo::Studies::Study* study = currentStudy.get()) {
        study->UpdateDrawing();
        study->UpdateGeometry();
        study->NotifyGeometry();
        // A removed or moved model may have been the shown one: the views take the model now
        // at the active place.
        study->SetActiveGeometry(study->GetActiveGeometryIndex());
    }
}

void MainWindow::ModelPropertiesActionTriggered()
{
    Tovo::Components::ModelInfoDialog dialog(this);
    // Without a study the dialog still opens, just with no geometry set.
    if (currentStudy)
        dialog.SetGeometry(currentStudy->GetActiveGeometry());
    dialog.exec();
}

void MainWindow::ImplantEditorActionTriggered()
{
    if (!currentStudy)
        return;
    auto definition = std::make_unique<Tovo::Implants::ImplantSettings>();
    // The dialog is made once and reused. The connection belongs inside this block: made at every
    // opening, it would add a saved implant once for each time the editor had been opened.
    if (!implantEditorDialog) {
        implantEditorDialog = new Tovo::Components::ImplantsCreatorDialog(this, Tovo::Implants::ImplantsLibrary::Instance());
        implantEditorDialog->setModal(false);
        connect(implantEditorDialog, &QDialog::accepted, this, [this] {
            const Tovo::Implants::ImplantSettings* saved = implantEditorDialog->GetParameters();
            if (saved && !Tovo::Implants::ImplantsLibrary::Instance().AddImplant(*saved))
                Tovo::Utils::WriteLog("MainWindow::ImplantEditorActionTriggered: the implant was not added to the library");
        });
    }
    // The dialog lets go of the definition it edited before that one goes.
    implantEditorDialog->SetParameters(definition.get());
    // Moving the pointer does not move the object, so the address just given to the dialog stays
    // valid; the previous definition is freed here.
    implantEditorDefinition = std::move(definition);
    // open() returns at once, which is why the definition is kept in a member and not in a local
    // that would end with this method.
    implantEditorDialog->open();
}
