#pragma once
// The PAR panel of the buccal occlusion of one side: antero-posterior, vertical and transverse.

#include "tovo/components/PARIndexPanel.h"

namespace Tovo::Components {

class PARIndexBuccalOcclusionWidget : public PARIndexPanel {
    Q_OBJECT
public:
    explicit PARIndexBuccalOcclusionWidget(QWidget* parent = nullptr);

    void SetAnteroPosterior(int value);
    void SetVertical(int value);
    void SetTransverse(int value);
    /// 0-2, or -1 when nothing is chosen.
    int GetAnteroPosterior() const;
    /// 0-1, or -1.
    int GetVertical() const;
    /// 0-4, or -1.
    int GetTransverse() const;

private:
    QButtonGroup* m_AnteroPosterior = nullptr;
    QButtonGroup* m_Vertical = nullptr;
    QButtonGroup* m_Transverse = nullptr;
};

} // namespace Tovo::Components
