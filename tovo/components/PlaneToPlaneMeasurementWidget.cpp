/*
 * Lets the user pick two different custom planes of a scene and reports them as indices.
 * SetGeometry fills both combos in the order of the scene's plane list, so a combo's row is the
 * plane's index there. A change in either combo re-evaluates whether OK is enabled, and the caller
 * reads the two indices once the dialog is accepted.
 */
#include "tovo/components/PlaneToPlaneMeasurementWidget.h"

#include "tovo/components/PlaneComboDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/CustomPlane.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {
const QSize PlaneToPlaneSize(300, 200);
}

PlaneToPlaneMeasurementWidget::PlaneToPlaneMeasurementWidget(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Plane to plane measurement"));
    auto* layout = new QVBoxLayout(this);
    m_First = AddPlaneComboBox(this, layout, tr("First plane"));
    m_Second = AddPlaneComboBox(this, layout, tr("Second plane"));
    m_Ok = AddCentredOkButton(this, layout, tr("OK"));
    SetFixedDialogSize(this, PlaneToPlaneSize);
    connect(m_First, SIGNAL(currentIndexChanged(int)), this, SLOT(planeCurrentIndexChangedSlot(int)));
    connect(m_Second, SIGNAL(currentIndexChanged(int)), this, SLOT(planeCurrentIndexChangedSlot(int)));
    connect(m_Ok, SIGNAL(clicked()), this, SLOT(OkClickSlot()));
}

void PlaneToPlaneMeasurementWidget::SetGeometry(Geometry::Geometry* scene)
{
    // Clearing first lets the dialog be filled again for another scene without leaving old rows
    // behind.
    m_First->clear();
    m_Second->clear();
    if (scene) {
        for (const Measurements::CustomPlane* plane : scene->GetCustomPlanes()) {
            m_First->addItem(QString::fromStdWString(plane->GetName()));
            m_Second->addItem(QString::fromStdWString(plane->GetName()));
        }
    }
    // Qt selects row 0 when an item enters an empty combo, so both combos show plane 0 at this
    // point. With two or more planes, moving the second to row 1 gives a differing pair, and the
    // change signal enables OK again.
    m_First->setCurrentIndex(0);
    m_Second->setCurrentIndex(1);
    SetFixedDialogSize(this, PlaneToPlaneSize); // the longest plane name may need more room
}

int PlaneToPlaneMeasurementWidget::GetFirstPlaneIndex() const { return m_First->currentIndex(); }
int PlaneToPlaneMeasurementWidget::GetSecondPlaneIndex() const { return m_Second->currentIndex(); }

void PlaneToPlaneMeasurementWidget::OkClickSlot() { accept(); }

void PlaneToPlaneMeasurementWidget::planeCurrentIndexChangedSlot(int)
{
    m_Ok->setEnabled(m_First->currentIndex() != m_Second->currentIndex());
}

} // namespace Tovo::Components
