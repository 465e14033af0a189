// Closing the window (landmark picking ended, then the question about a modified study) and
// the 3D mouse.
#include "MainWindow.h"
#include "MainWindowTabs.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/SpaceMouse.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/studies/Study.h"

#include <QCloseEvent>
#include <QSettings>

using Tovo::ApplicationSettings::Settings;

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Landmark picking stops on every scene before the window may go.
    if (Tovo::Studies::Study* study = GetStudy()) {
        for (std::uint32_t i = 0; i < study->GetGeometryCount(); ++i) {
            Tovo::Geometry::Geometry* scene = study->GetGeometry(static_cast<int>(i));
            if (Tovo::Cephalometry::Cephalometry* cephalometry = scene ? scene->GetCurrentImageCephalometry() : nullptr)
                cephalometry->EndPointPicking();
        }
    }
    // The analysis' own windows go before the question, so that none stands over its box.
    if (auto* cephalometry = MadeTab(cephalometryTab))
        cephalometry->HideFloatingWindows();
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
