#pragma once
// Builds the main window's tool bars from the actions of the main actions generator.
#include <QByteArray>
#include <QList>
#include <memory>

class QMainWindow;
class QToolBar;
class QToolButton;
class QWidget;

namespace Tovo::ApplicationSettings {

class MainActionsGenerator;

class ToolBarGenerator
{
public:
    ToolBarGenerator(QMainWindow* mainWindow, std::shared_ptr<MainActionsGenerator> actions);
    virtual ~ToolBarGenerator();

    /// "Open study"; "Save study". Each builder returns null when its bar ended up empty.
    virtual QToolBar* CreateStandardToolBar();
    /// "Undo", "Redo".
    virtual QToolBar* CreateEditToolBar();
    /// The layout actions, the occlusion group (with the flag) and the display actions.
    virtual QToolBar* CreateViewToolBar(bool occlusion, bool superimposition);
    /// "Rotate", the pan and zoom tool buttons (made on buttonParent, returned through the two
    /// out-parameters, null when their action is missing) and "Pick point".
    virtual QToolBar* CreateOperationsToolBar(QToolButton** panButton, QToolButton** zoomButton, QWidget* buttonParent);
    /// "Reset view"; "Show/Hide all tabs".
    virtual QToolBar* CreateViewOperationsToolBar();
    /// Creates nothing in this edition.
    virtual QToolBar* CreateSpareToolBar();

protected:
    /// A group of the actions found under the keys, after a separator when the bar holds actions.
    void AddActionGroup(QToolBar* toolBar, const QList<QByteArray>& keys) const;
    /// The actions found under the keys, without a separator.
    void AddActions(QToolBar* toolBar, const QList<QByteArray>& keys) const;
    /// The bar, or null after deleting it when it holds no action.
    static QToolBar* DropIfEmpty(QToolBar* toolBar);

private:
    /// A new bar on the main window with the translated title and object name, 32 x 32 icons.
    QToolBar* NewToolBar(const char* objectName, const char* title) const;
    /// The tool button of the key's action, put on the bar; null when the action is missing.
    QToolButton* AddToolButton(QToolBar* toolBar, const QByteArray& key, QWidget* buttonParent) const;

    QMainWindow* m_MainWindow;
    std::shared_ptr<MainActionsGenerator> m_Actions;
};

} // namespace Tovo::ApplicationSettings
