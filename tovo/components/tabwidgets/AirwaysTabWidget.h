#pragma once
// The Airways tab: airway analysis of the volume.
#include "tovo/components/TabVisibility.h"

namespace Tovo::Components {

class AirwaysTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    AirwaysTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
};

} // namespace Tovo::Components
