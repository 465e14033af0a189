#pragma once
// The Articulator tab: the virtual articulator and jaw motion.
#include "tovo/components/TabVisibility.h"

namespace Tovo::Components {

class VirtualArticulatorTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    VirtualArticulatorTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
};

} // namespace Tovo::Components
