#include "tovo/components/tabwidgets/WaxUpTabWidget.h"

#include "tovo/components/ToothSelectionWidget.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/layers/PanoramicCurves.h"
#include "tovo/layers/ToothMark.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"
#include "tovo/studies/Study.h"

#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

/// Size of one tooth button of the chart.
constexpr int ToothButtonWidth = 32;
constexpr int ToothButtonHeight = 27;

} // namespace

WaxUpTabWidget::WaxUpTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    setObjectName("Wax-up");
    setMinimumSize(150, 100);
    CreateContentsNowOrOnFirstUse();
}

void WaxUpTabWidget::CreateContents()
{
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(0, 0, 5, 5);
    m_Chart = new ToothSelectionWidget(contents, ToothButtonWidth, ToothButtonHeight);
    layout->addWidget(m_Chart, 0, Qt::AlignCenter);
    setWidget(contents);
    connect(m_Chart, &ToothSelectionWidget::ToothButtonClicked, this, &WaxUpTabWidget::ToothButtonClicked);
    SetStudy(nullptr);
}

void WaxUpTabWidget::SetStudy(Studies::Study* study)
{
    m_Study = study;
    m_Chart->setEnabled(study != nullptr);
}

Math::Matrix WaxUpTabWidget::ToothPlacement(const Studies::Study& study, const QString& number)
{
    Math::Matrix placement;
    const bool lower = number.startsWith(QLatin1Char('3')) || number.startsWith(QLatin1Char('4'));
    const Layers::PanoramicCurves& curves = study.GetLayerContainer().GetParameters().m_Curves;
    const Layers::ImplantMark mark = curves.FindToothMark(number.toInt());
    // A curve without a mark of this tooth would give no frame at all: the tooth then stays at
    // the identity placement, as without a curve.
    if (!curves.m_vecPoints[lower ? 1 : 0].empty() && mark.m_nKey != 0) {
        // The stock tooth runs from its crown to its root along its z: along the normal of the
        // plane the active curve was drawn in, turned towards the head (+z) whichever way that
        // view's axes ran; the lower tooth is turned over below.
        const int active = curves.GetActiveIndex();
        Math::Vector up = curves.m_AxisU[active].Cross(curves.m_AxisV[active]);
        if (up.z < 0.0f)
            up = up * -1.0f;
        Math::Matrix rotation;
        rotation.SetRotationFromAxes(mark.m_Normal, up);
        rotation.Invert();
        placement.Translate(mark.m_Point.x, mark.m_Point.y, mark.m_Point.z);
        placement.Multiply(rotation);
    }
    if (lower)
        placement.RotateX(180.0f);
    return placement;
}

void WaxUpTabWidget::ToothButtonClicked(const QString& number)
{
    if (!m_Study)
        return;
    m_Study->AddWaxUpTooth(number.toStdWString(), ToothPlacement(*m_Study, number), 0.0f, true);
}

} // namespace Tovo::Components
