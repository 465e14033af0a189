#pragma once
// The Orientation tab: the patient's orientation in the scene.
#include "tovo/components/TabVisibility.h"

namespace Tovo::Components {

class OrientationTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    OrientationTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

signals:
    /// Asks the main window to take the natural head position from the current view.
    void SetNaturalHeadPositioningFromCurrentView();
};

} // namespace Tovo::Components
