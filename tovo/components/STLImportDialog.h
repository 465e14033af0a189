#pragma once
// The options of one mesh import: centring, inverting, scale and rotation.
#include "tovo/geometry/importers/ImportParameters.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;

namespace Tovo::Components {

/// Asks how a mesh file is imported; keeps what the user entered between imports.
class STLImportDialog : public QDialog
{
    Q_OBJECT
public:
    /// Centre on, invert off, scale 1, the rotation last stored in the settings.
    explicit STLImportDialog(QWidget* parent);

    /// The options of the controls, offset 0.
    Geometry::Importers::ImportParameters GetImportSettings() const;

public slots:
    /// Stores the rotation in the settings and accepts.
    void OkPushButtonClickedSlot();

private:
    QCheckBox* centreCheckBox;
    QCheckBox* invertCheckBox;
    QDoubleSpinBox* scaleSpinBox;
    QDoubleSpinBox* rotationSpinBoxes[3];
};

} // namespace Tovo::Components
