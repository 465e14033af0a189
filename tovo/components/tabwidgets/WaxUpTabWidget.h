#pragma once
// The Wax-up tab: wax-up teeth.
#include "tovo/components/TabVisibility.h"

namespace Tovo::Components {

class WaxUpTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    WaxUpTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
};

} // namespace Tovo::Components
