#pragma once
// The Cephalometry tab: cephalometric analyses on pictures.
#include "tovo/components/TabVisibility.h"

namespace Tovo::Components {

class CephalometryTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    CephalometryTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
};

} // namespace Tovo::Components
