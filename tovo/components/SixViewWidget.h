#pragma once
// The layout of six 3D views of the active scene, one from each side: front, back and left in
// the top row, right, top and bottom below.
#include "tovo/components/SixCellViewWidget.h"

namespace Tovo::Components {

class SixViewWidget : public SixCellViewWidget
{
    Q_OBJECT
public:
    explicit SixViewWidget(QWidget* parent = nullptr);

public slots:
    /// Emits ViewDoubleClick, then ends the view's drag.
    void ViewDoubleClickSlot(Tovo::Components::GLWidget* view) override;
};

} // namespace Tovo::Components
