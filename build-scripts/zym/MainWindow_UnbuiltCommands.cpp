// The commands whose work the window does not do yet. Their menu entries and buttons stay
// disabled through every refresh of the action states, so that none of them leads into a dead
// end; an entry leaves the list when its slot does its work.
#include "MainWindow.h"

#include <QAction>

const std::vector<QByteArray>& MainWindow::UnbuiltCommands()
{
    static const std::vector<QByteArray> keys = {
        // Model files
        "Open next model",
    };
    return keys;
}

void MainWindow::DisableUnbuiltCommands()
{
    for (const QByteArray& key : UnbuiltCommands()) {
        if (QAction* action = GetAction(key))
            action->setEnabled(false);
    }
}
