/*
 * Lets the user assign a projection plane, or none, to three kinds of measurements. SetGeometry
 * keeps the scene pointer and fills the combos with "none" in row 0 and the planes after it, so
 * row r stands for plane r - 1. OkClickSlot turns the rows back into plane indices, so the scene
 * must still exist and its plane order be unchanged by then.
 */
#include "tovo/components/ProjectOnPlaneWidget.h"

#include "tovo/components/PlaneComboDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/CustomPlane.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {
const QSize ProjectOnPlaneSize(350, 250);
}

ProjectOnPlaneWidget::ProjectOnPlaneWidget(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Project on plane"));
    auto* layout = new QVBoxLayout(this);
    m_Measurements = AddPlaneComboBox(this, layout, tr("Project measurements on plane"));
    m_MaxillaTeeth = AddPlaneComboBox(this, layout, tr("Project maxilla teeth measurements on plane"));
    m_MandibleTeeth = AddPlaneComboBox(this, layout, tr("Project mandible teeth measurements on plane"));
    m_Ok = AddCentredOkButton(this, layout, tr("OK"));
    SetFixedDialogSize(this, ProjectOnPlaneSize);
    connect(m_Ok, SIGNAL(clicked()), this, SLOT(OkClickSlot()));
}

void ProjectOnPlaneWidget::SetGeometry(Geometry::Geometry* scene)
{
    m_Scene = scene;
    QComboBox* combos[3] = {m_Measurements, m_MaxillaTeeth, m_MandibleTeeth};
    for (QComboBox* combo : combos) {
        combo->clear();
        // Being the first item of an empty combo, "none" becomes the current row and stays so
        // unless a flagged plane is found below.
        combo->addItem(tr("none"));
    }
    // Must keep the order of combos: kinds[c] is the flag that selects the row shown in combos[c].
    const Measurements::CustomPlane::ProjectionKind kinds[3] = {
        Measurements::CustomPlane::FreeMeasurements, Measurements::CustomPlane::MaxillaTeethMeasurements,
        Measurements::CustomPlane::MandibleTeethMeasurements};
    const std::vector<Measurements::CustomPlane*> planes = scene ? scene->GetCustomPlanes() : std::vector<Measurements::CustomPlane*>();
    for (std::size_t k = 0; k < planes.size(); ++k) {
        for (int c = 0; c < 3; ++c) {
            combos[c]->addItem(QString::fromStdWString(planes[k]->GetName()));
            // Row 0 is taken by "none", so plane k sits in row k + 1: plane 2 is row 3.
            if (planes[k]->IsProjectionPlane(kinds[c]))
                combos[c]->setCurrentIndex(static_cast<int>(k) + 1);
        }
    }
    SetFixedDialogSize(this, ProjectOnPlaneSize); // the longest plane name may need more room
}

void ProjectOnPlaneWidget::OkClickSlot()
{
    // Undoes the row offset: row 3 gives plane 2, and "none" gives -1.
    if (m_Scene)
        m_Scene->SetProjectionPlanes(m_Measurements->currentIndex() - 1, m_MaxillaTeeth->currentIndex() - 1,
                                     m_MandibleTeeth->currentIndex() - 1);
    accept();
}

} // namespace Tovo::Components
