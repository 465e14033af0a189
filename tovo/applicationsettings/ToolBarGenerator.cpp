/*
 * Assembles the main window's tool bars by looking actions up by key and putting those that exist
 * on a new bar. Each working builder follows the same path: NewToolBar creates the bar on the main
 * window, the Add helpers fill it, and DropIfEmpty deletes it again if nothing was found. A
 * missing action therefore only shortens a bar, and callers must be ready for a null result. The
 * keys are matched as written and are not translated, unlike the titles and object names.
 */
#include "tovo/applicationsettings/ToolBarGenerator.h"

#include "tovo/applicationsettings/MainActionsGenerator.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

namespace Tovo::ApplicationSettings {

// The window is kept as a plain pointer and must outlive the generator, while the actions are
// shared.
ToolBarGenerator::ToolBarGenerator(QMainWindow* mainWindow, std::shared_ptr<MainActionsGenerator> actions)
    : m_MainWindow(mainWindow), m_Actions(std::move(actions))
{
}

ToolBarGenerator::~ToolBarGenerator() = default;

QToolBar* ToolBarGenerator::NewToolBar(const char* objectName, const char* title) const
{
    // The object name follows the translation too, as the saved window state always had it.
    QToolBar* toolBar = m_MainWindow->addToolBar(QCoreApplication::translate("ToolBarGenerator", title));
    // The window owns the bar from here on, so the builders hand out a pointer that the caller
    // need not delete.
    if (toolBar) {
        toolBar->setIconSize(QSize(32, 32));
        toolBar->setObjectName(QCoreApplication::translate("ToolBarGenerator", objectName));
    }
    return toolBar;
}

void ToolBarGenerator::AddActionGroup(QToolBar* toolBar, const QList<QByteArray>& keys) const
{
    if (!toolBar || keys.isEmpty())
        return;
    // The actions are collected before the bar is touched, so a group without any found action
    // leaves no stray separator. With "Open study" present and "Save study" missing, the standard
    // bar holds one action and no separator.
    QList<QAction*> found;
    for (const QByteArray& key : keys) {
        if (QAction* action = m_Actions->GetAction(key))
            found.append(action);
    }
    if (found.isEmpty())
        return;
    if (!toolBar->actions().isEmpty())
        toolBar->addSeparator();
    toolBar->addActions(found);
}

void ToolBarGenerator::AddActions(QToolBar* toolBar, const QList<QByteArray>& keys) const
{
    if (!toolBar)
        return;
    for (const QByteArray& key : keys) {
        if (QAction* action = m_Actions->GetAction(key))
            toolBar->addAction(action);
    }
}

// Must come last in a builder, since it judges the bar by what has been added so far. Widgets
// count too, because addWidget puts an action for them on the bar.
QToolBar* ToolBarGenerator::DropIfEmpty(QToolBar* toolBar)
{
    if (toolBar && toolBar->actions().isEmpty()) {
        delete toolBar;
        return nullptr;
    }
    return toolBar;
}

// The button is created even without a bar; it then simply stays with buttonParent. With a bar,
// addWidget reparents it, so it is destroyed together with the bar.
QToolButton* ToolBarGenerator::AddToolButton(QToolBar* toolBar, const QByteArray& key, QWidget* buttonParent) const
{
    QAction* action = m_Actions->GetAction(key);
    if (!action)
        return nullptr;
    auto* button = new QToolButton(buttonParent);
    // Makes the button take its text, icon and state from the action and trigger it when clicked.
    button->setDefaultAction(action);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    if (toolBar)
        toolBar->addWidget(button);
    return button;
}

QToolBar* ToolBarGenerator::CreateStandardToolBar()
{
    QToolBar* toolBar = NewToolBar(QT_TRANSLATE_NOOP("ToolBarGenerator", "StandardToolbar"),
                                   QT_TRANSLATE_NOOP("ToolBarGenerator", "Standard"));
    AddActionGroup(toolBar, {"Open study"});
    AddActionGroup(toolBar, {"Save study"});
    return DropIfEmpty(toolBar);
}

QToolBar* ToolBarGenerator::CreateEditToolBar()
{
    QToolBar* toolBar = NewToolBar(QT_TRANSLATE_NOOP("ToolBarGenerator", "EditToolbar"),
                                   QT_TRANSLATE_NOOP("ToolBarGenerator", "Edit"));
    AddActionGroup(toolBar, {"Undo", "Redo"});
    return DropIfEmpty(toolBar);
}

// The flags decide which keys are asked for, and the lookup still decides what appears. With
// superimposition the first group asks for six keys, without it for five.
QToolBar* ToolBarGenerator::CreateViewToolBar(bool occlusion, bool superimposition)
{
    QToolBar* toolBar = NewToolBar(QT_TRANSLATE_NOOP("ToolBarGenerator", "ViewToolbar"),
                                   QT_TRANSLATE_NOOP("ToolBarGenerator", "Views"));
    QList<QByteArray> layouts = {"DICOM view", "Panoramic view"};
    if (superimposition)
        layouts.append("Superimposition view");
    layouts.append({"One view", "Implant view", "Lock implants"});
    AddActionGroup(toolBar, layouts);
    if (occlusion)
        AddActionGroup(toolBar, {"Occlusion view", "Show occlusion", "Show collisions"});
    AddActionGroup(toolBar,
                   {"Show outline", "Show 3D objects", "Show volume", "Show good volume quality", "Show MPI"});
    return DropIfEmpty(toolBar);
}

// Both out-parameters are written unconditionally, so neither may be null. The returned buttons
// cannot dangle through DropIfEmpty: a button on the bar keeps it from being empty.
QToolBar* ToolBarGenerator::CreateOperationsToolBar(QToolButton** panButton, QToolButton** zoomButton,
                                                    QWidget* buttonParent)
{
    QToolBar* toolBar = NewToolBar(QT_TRANSLATE_NOOP("ToolBarGenerator", "OperationsToolbar"),
                                   QT_TRANSLATE_NOOP("ToolBarGenerator", "Operations"));
    AddActionGroup(toolBar, {"Rotate"});
    *panButton = AddToolButton(toolBar, "Pan", buttonParent);
    *zoomButton = AddToolButton(toolBar, "Zoom", buttonParent);
    // No separator is wanted here, so the point picker continues the run of "Rotate", pan and
    // zoom.
    AddActions(toolBar, {"Pick point"});
    return DropIfEmpty(toolBar);
}

QToolBar* ToolBarGenerator::CreateViewOperationsToolBar()
{
    QToolBar* toolBar = NewToolBar(QT_TRANSLATE_NOOP("ToolBarGenerator", "ViewOperationsToolbar"),
                                   QT_TRANSLATE_NOOP("ToolBarGenerator", "View operations"));
    AddActionGroup(toolBar, {"Reset view"});
    AddActions(toolBar, {"Show/Hide all tabs"});
    return DropIfEmpty(toolBar);
}

QToolBar* ToolBarGenerator::CreateSpareToolBar()
{
    return nullptr;
}

} // namespace Tovo::ApplicationSettings
