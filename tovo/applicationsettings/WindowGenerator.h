#pragma once
// Creates the dock tab windows of the main window, one operation per tab; the main window
// decides where they are docked.
#include <memory>

class QDockWidget;
class QMainWindow;

namespace Tovo::ApplicationSettings {

class MainActionsGenerator;

class WindowGenerator
{
public:
    /// Every tab gets the main window as parent.
    explicit WindowGenerator(QMainWindow* mainWindow);
    virtual ~WindowGenerator();

    /// Slot 0: "Objects 3D".
    virtual QDockWidget* CreateObjects3DWindow(std::shared_ptr<MainActionsGenerator> actions);
    /// Slot 1: "Filters".
    virtual QDockWidget* CreateFiltersWindow();
    /// Slot 2: "Articulator".
    virtual QDockWidget* CreateArticulatorWindow();
    /// Slot 3: "Orientation".
    virtual QDockWidget* CreateOrientationWindow();
    /// Slot 4: "Wafer".
    virtual QDockWidget* CreateWaferWindow();
    /// Slot 5: "Drill guide".
    virtual QDockWidget* CreateDrillGuideWindow();
    /// Slot 6: "Surgery".
    virtual QDockWidget* CreateSurgeryWindow();
    /// Slot 7: "Measurements".
    virtual QDockWidget* CreateMeasurementsWindow();
    /// Slot 8: "Implants".
    virtual QDockWidget* CreateImplantsWindow(std::shared_ptr<MainActionsGenerator> actions);
    /// Slot 9: "Wax-up".
    virtual QDockWidget* CreateWaxUpWindow();
    /// Slot 10: "Text".
    virtual QDockWidget* CreateTextWindow();
    /// Slot 11: no window in this edition.
    virtual QDockWidget* CreateSpareWindow();
    /// Slot 12: "Pictures".
    virtual QDockWidget* CreatePicturesWindow();
    /// Slot 13: "Cephalometry".
    virtual QDockWidget* CreateCephalometryWindow();
    /// Slot 14: "Airways".
    virtual QDockWidget* CreateAirwaysWindow();

private:
    QMainWindow* m_MainWindow;
};

} // namespace Tovo::ApplicationSettings
