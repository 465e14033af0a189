#pragma once
// The Wax-up tab: a click on the tooth chart puts that tooth's stock wax-up model into the
// active scene, at the tooth's place on the panoramic curve of its jaw when there is one.
#include "tovo/components/TabVisibility.h"

namespace Tovo::Math {
struct Matrix;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class ToothSelectionWidget;

class WaxUpTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    WaxUpTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// The study (or null): the chart is enabled exactly when there is one.
    void SetStudy(Studies::Study* study);

    /// Where the tooth of this FDI number goes: its mark on its jaw's panoramic curve (the
    /// identity without a curve; lower teeth turned over), in the volume's frame.
    static Math::Matrix ToothPlacement(const Studies::Study& study, const QString& number);

public slots:
    void ToothButtonClicked(const QString& number);

private:
    void CreateContents() override;
    Studies::Study* m_Study = nullptr;
    ToothSelectionWidget* m_Chart = nullptr;
};

} // namespace Tovo::Components
