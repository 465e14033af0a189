#include "tovo/components/ProjectOnPlaneWidget.h"

#include "tovo/components/PlaneComboDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/CustomPlane.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tovo::Components {

ProjectOnPlaneWidget::ProjectOnPlaneWidget(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Project on plane"));
    auto* layout = new QVBoxLayout(this);
    m_Measurements = AddPlaneComboBox(this, layout, tr("Project measurements on plane"));
    m_MaxillaTeeth = AddPlaneComboBox(this, layout, tr("Project maxilla teeth measurements on plane"));
    m_MandibleTeeth = AddPlaneComboBox(this, layout, tr("Project mandible teeth measurements on plane"));
    m_Ok = AddCentredOkButton(this, layout, tr("OK"));
    SetFixedDialogSize(this, QSize(350, 250));
    connect(m_Ok, SIGNAL(clicked()), this, SLOT(OkClickSlot()));
}

void ProjectOnPlaneWidget::SetGeometry(Geometry::Geometry* scene)
{
    m_Scene = scene;
    QComboBox* combos[3] = {m_Measurements, m_MaxillaTeeth, m_MandibleTeeth};
    for (QComboBox* combo : combos) {
        combo->clear();
        combo->addItem(tr("none"));
    }
    if (!scene)
        return;
    const Measurements::CustomPlane::ProjectionKind kinds[3] = {
        Measurements::CustomPlane::FreeMeasurements, Measurements::CustomPlane::MaxillaTeethMeasurements,
        Measurements::CustomPlane::MandibleTeethMeasurements};
    int k = 1;
    for (const Measurements::CustomPlane* plane : scene->GetCustomPlanes()) {
        for (int c = 0; c < 3; ++c) {
            combos[c]->addItem(QString::fromStdWString(plane->GetName()));
            if (plane->IsProjectionPlane(kinds[c]))
                combos[c]->setCurrentIndex(k);
        }
        ++k;
    }
}

void ProjectOnPlaneWidget::OkClickSlot()
{
    if (m_Scene)
        m_Scene->SetProjectionPlanes(m_Measurements->currentIndex() - 1, m_MaxillaTeeth->currentIndex() - 1,
                                     m_MandibleTeeth->currentIndex() - 1);
    accept();
}

} // namespace Tovo::Components
