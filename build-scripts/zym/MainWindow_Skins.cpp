// Skins and languages changed while the program runs.
#include "MainWindow.h"

#include "LanguageTable.h"
#include "SkinTable.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/GroupBox.h"
#include "tovo/components/LanguageDialog.h"
#include "tovo/components/MakeIcon.h"
#include "tovo/components/tabwidgets/ImplantsTabWidget.h"
#include "tovo/components/tabwidgets/MeasurementsTabWidget.h"
#include "tovo/components/tabwidgets/Objects3DTabWidget.h"

#include <QAction>
#include <QApplication>
#include <QIcon>

using Tovo::ApplicationSettings::Settings;

// The path is asked from the settings store at the time of the call, so the store must already
// hold the new layout when icons are renewed.
void MainWindow::SetActionIcon(QAction* action, const QString& fileName)
{
    if (action)
        action->setIcon(Tovo::Components::MakeIcon(QString::fromStdWString(Settings::Instance().GetLayoutPath(fileName.toStdWString()))));
}

// Renews what a style sheet does not reach: the icons of the listed actions, those drawn by the
// tabs, and the group-box hover style. Each tab is tested first, so one that MadeTab gives no
// widget for is passed over.
void MainWindow::ApplySkin()
{
    static const std::pair<const char*, const char*> kIcons[] = {
        {"Four views", "toolbar/fourview.png"},       {"Two views", "toolbar/two_views.png"},
        {"Show Mandible", "toolbar/lowerjaw.png"},    {"Show Maxilla", "toolbar/upperjaw.png"},
        {"One view", "toolbar/oneview.png"},          {"Occlusion view", "toolbar/occlusionview.png"},
        {"Show occlusion", "toolbar/occlusion.png"},  {"Reset view", "toolbar/resetview.png"},
        {"Show Grid", "toolbar/showgrid.png"},        {"Hide bases", "toolbar/hidebases.png"},
        {"Perspective view", "toolbar/perspective.png"}, {"Stereo view", "toolbar/stereo.png"}};
    for (const auto& [key, file] : kIcons)
        SetActionIcon(GetAction(key), QString::fromLatin1(file));
    if (auto* objects = MadeTab(objects3DTab))
        objects->UpdateLockIcons();
    if (auto* measurements = MadeTab(measurementsTab))
        measurements->UpdateIcons();
    if (auto* implants = MadeTab(implantsTab))
        implants->UpdateIcons();
    // A style sheet without the group-box block keeps the previous hover style.
    const QString hoverStyle = SkinTable::GroupBoxHoverStyle(SkinTable::ReadStyleSheet(Settings::Instance().Layout));
    if (!hoverStyle.isEmpty()) {
        groupBoxHoverStyle = hoverStyle;
        Tovo::Components::GroupBox::SetHoverStyleSheet(groupBoxHoverStyle);
    }
}

// SetLayout has to come before ApplySkin, which reads both the icon paths and the hover style from
// the store. With applyIcons false, the icons and the hover style stay as they were.
void MainWindow::ChangeSkin(int layout, bool applyIcons)
{
    // The store keeps only the skins this edition offers; the look is the chosen skin's all the
    // same (its icons are those of the skin the store kept).
    Settings::Instance().SetLayout(layout);
    // Takes the requested number, not the one read back from the store, so the two may differ when
    // the store does not keep the choice.
    SkinTable::ApplyStyleSheet(layout);
    if (applyIcons)
        ApplySkin();
}

// Neither SetLayout nor ApplySkin runs, so only the application's style sheet changes here.
bool MainWindow::Skin4ActionTriggered()
{
    // The default look's style sheet lies in the working folder; the store keeps its skin.
    qApp->setStyleSheet(SkinTable::ReadStyleSheetFile(QStringLiteral("default.qss")));
    return false;
}

bool MainWindow::SkinDarkActionTriggered()
{
    ChangeSkin(0, true);
    return false;
}

bool MainWindow::SkinLightActionTriggered()
{
    ChangeSkin(1, true);
    return false;
}

// Unlike the dark and light skins, this one changes the style sheet and the stored layout but does
// not renew the icons. The moon and grey skins do the same.
bool MainWindow::SkinBeigeActionTriggered()
{
    ChangeSkin(2, false);
    return false;
}

bool MainWindow::SkinMoonActionTriggered()
{
    ChangeSkin(3, false);
    return false;
}

bool MainWindow::SkinGreyActionTriggered()
{
    ChangeSkin(4, false);
    return false;
}

void MainWindow::LanguageChangingActionTriggered()
{
    Tovo::Components::LanguageDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        ApplyLanguage();
}

// The old language is removed and the new one installed before any text is renewed; retranslating
// earlier would fetch the old texts again. Actions, menus, toolbars, tabs, view layouts and the
// title then follow, since texts already set on them do not change by themselves.
void MainWindow::ApplyLanguage()
{
    Settings& settings = Settings::Instance();
    LanguageTable::Remove(settings);
    LanguageTable::Install(settings);
    RetranslateActions();
    RetranslateMenus();
    RetranslateToolBars();
    RetranslateTabTitles();
    RetranslateViewLayouts();
    BuildTitle();
}
