#pragma once
// The Pictures tab: patient photos and X-ray pictures.
#include "tovo/components/TabVisibility.h"

namespace Tovo::Components {

class PictureTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    PictureTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
};

} // namespace Tovo::Components
