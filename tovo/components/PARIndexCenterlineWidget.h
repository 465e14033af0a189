#pragma once
// The PAR panel of the centreline: how far the lower centreline lies off the upper one.

#include "tovo/components/PARIndexPanel.h"

namespace Tovo::Components {

class PARIndexCenterlineWidget : public PARIndexPanel {
    Q_OBJECT
public:
    explicit PARIndexCenterlineWidget(QWidget* parent = nullptr);

    void SetCenterline(int value);
    /// 0-2, or -1 when nothing is chosen.
    int GetCenterline() const;

private:
    QButtonGroup* m_Centerline = nullptr;
};

} // namespace Tovo::Components
