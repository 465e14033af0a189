#pragma once
// The Text tab: 3D text on objects.
#include "tovo/components/TabVisibility.h"

namespace Tovo::Components {

class TextTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    TextTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
};

} // namespace Tovo::Components
