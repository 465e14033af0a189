#pragma once
// The Drill guide tab: drill guides and their sleeves.
#include "tovo/components/TabVisibility.h"

namespace Tovo::Components {

class DrillGuideTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    DrillGuideTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
};

} // namespace Tovo::Components
