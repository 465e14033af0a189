// Closing the window (after the question about a modified study) and the 3D mouse.
#include "MainWindow.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/SpaceMouse.h"

#include <QCloseEvent>
#include <QSettings>

using Tovo::ApplicationSettings::Settings;

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A modified study is saved or given up first; a cancelled question keeps the window open
    // and writes nothing.
    if (!AskSaveModifiedStudy()) {
        event->ignore();
        return;
    }
    RefreshAfterStudyChange(nullptr, true);
    QSettings store(PlatformSettingsScope(), QString::fromStdWString(Settings::GetCompanyName()),
                    QString::fromStdWString(Settings::GetApplicationName()));
    store.setValue(QStringLiteral("geometry"), saveGeometry());
    store.setValue(QStringLiteral("state"), saveState(0));
    event->accept();
}

void MainWindow::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void MainWindow::SetupSpaceMouse(std::unique_ptr<Tovo::Components::SpaceMouse> device)
{
    spaceMouse = std::move(device);
    if (spaceMouse)
        connect(spaceMouse.get(), &Tovo::Components::SpaceMouse::Motion, this, &MainWindow::SpaceMouseMotionSlot);
}

void MainWindow::SpaceMouseMotionSlot(int tx, int ty, int tz, int rx, int ry, int rz)
{
    if (currentView)
        currentView->Apply3DMouseMotion(Tovo::Components::SpaceMouse::ToViewMotion({tx, ty, tz, rx, ry, rz}));
}
