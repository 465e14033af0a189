/*
 * Builds a small modal form of three spin boxes, with OK and Cancel wired to accept and reject.
 * The caller fills in starting values through the setters, runs the dialog and reads the getters.
 * Those read the spin boxes directly, so they return edited values even after Cancel, and the
 * dialog's result has to be checked first.
 */
#include "tovo/components/OptimizeDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>

#include <limits>

namespace Tovo::Components {

OptimizeDialog::OptimizeDialog(QWidget* parent) : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    setModal(true);
    setWindowTitle(tr("Optimization"));
    auto* layout = new QFormLayout(this);
    // The dialog keeps to the size its contents ask for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_FaceThreshold = new QSpinBox(this);
    m_FaceThreshold->setObjectName("faceThreshold");
    // A QSpinBox stops at 99 by default and would clamp larger face counts.
    m_FaceThreshold->setMaximum(std::numeric_limits<int>::max());
    // Both double spin boxes keep Qt's default range of 0 to 99.99 and two decimals, so a value
    // set as 0.126 is read back as 0.13.
    m_MinAngle = new QDoubleSpinBox(this);
    m_MinAngle->setObjectName("minAngle");
    m_MinTriangleEdge = new QDoubleSpinBox(this);
    m_MinTriangleEdge->setObjectName("minTriangleEdge");
    layout->addRow(tr("Face treshold:"), m_FaceThreshold);
    layout->addRow(tr("Min angle:"), m_MinAngle);
    layout->addRow(tr("Min triangle edge:"), m_MinTriangleEdge);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

void OptimizeDialog::SetFaceThreshold(int faces, int step)
{
    m_FaceThreshold->setValue(faces);
    m_FaceThreshold->setSingleStep(step);
}

void OptimizeDialog::SetMinAngle(double degrees) { m_MinAngle->setValue(degrees); }

void OptimizeDialog::SetMinTriangleEdge(double millimetres) { m_MinTriangleEdge->setValue(millimetres); }

int OptimizeDialog::GetFaceThreshold() const { return m_FaceThreshold->value(); }

double OptimizeDialog::GetMinAngle() const { return m_MinAngle->value(); }

double OptimizeDialog::GetMinTriangleEdge() const { return m_MinTriangleEdge->value(); }

} // namespace Tovo::Components
