#pragma once
// The Wafer tab: proposes the plane of a surgical wafer between the jaws of the active scene,
// sets how far the wafer reaches toward each jaw and builds the wafer object.
#include "tovo/components/TabVisibility.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace Tovo::Studies {
class Study;
}
namespace Tovo::Utils {
class Progress;
}

namespace Tovo::Components {

class DoubleSpinBox;

/// Keeps no wafer data: the plane, its frame and the two heights live in the active scene's
/// parameters, and every change is the scene's own undo step. SetStudy is the only refresh.
class WaferTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    WaferTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// The study (or null): loads the active scene's heights and enables the controls by
    /// whether the scene has a wafer plane.
    void SetStudy(Studies::Study* study);

    QPushButton* GetShowButton() const { return m_Show; }
    QPushButton* GetCreateButton() const { return m_Create; }
    QPushButton* GetCancelButton() const { return m_Cancel; }
    DoubleSpinBox* GetMaxillaHeight() const { return m_MaxillaHeight; }
    DoubleSpinBox* GetMandibleHeight() const { return m_MandibleHeight; }

public slots:
    void MaxillaHeightValueChangedSlot(double value, bool record);
    void MandibleHeightValueChangedSlot(double value, bool record);
    void ShowWaferClickSlot();
    void CreateWaferClickSlot();
    void CancelWaferClickSlot();
    void visibilityChangedSlot(bool visible);

protected:
    void changeEvent(QEvent* event) override;

private:
    void CreateContents() override;
    void Retranslate();
    /// Hands both heights to the active scene.
    void SendHeights();

    Studies::Study* m_Study = nullptr;
    Utils::Progress* m_Progress = nullptr;
    QPushButton* m_Show = nullptr;
    QPushButton* m_Create = nullptr;
    QPushButton* m_Cancel = nullptr;
    QGroupBox* m_HeightGroup = nullptr;
    QLabel* m_MaxillaLabel = nullptr;
    QLabel* m_MandibleLabel = nullptr;
    DoubleSpinBox* m_MaxillaHeight = nullptr;
    DoubleSpinBox* m_MandibleHeight = nullptr;
};

} // namespace Tovo::Components
