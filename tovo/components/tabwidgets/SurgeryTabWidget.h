#pragma once
// The Surgery tab: jaw segments moved for the surgery plan.
#include "tovo/components/TabVisibility.h"

namespace Tovo::Components {

class SurgeryTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    SurgeryTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
};

} // namespace Tovo::Components
