#include "tovo/components/STLImportDialog.h"

#include "tovo/applicationsettings/Settings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tovo::Components {

STLImportDialog::STLImportDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("STL Import options"));
    centreCheckBox = new QCheckBox(tr("Center 3D geometry"), this);
    centreCheckBox->setObjectName("centreCheckBox");
    centreCheckBox->setChecked(true);
    invertCheckBox = new QCheckBox(tr("Invert 3D geometry"), this);
    invertCheckBox->setObjectName("invertCheckBox");
    scaleSpinBox = new QDoubleSpinBox(this);
    scaleSpinBox->setObjectName("scaleSpinBox");
    scaleSpinBox->setRange(0.0, 1000.0);
    scaleSpinBox->setDecimals(1);
    scaleSpinBox->setValue(1.0);

    auto* rotationGroup = new QGroupBox(tr("Object rotation"), this);
    auto* rotationLayout = new QHBoxLayout(rotationGroup);
    const Math::VectorD& stored = ApplicationSettings::Settings::Instance().Import3DRotation;
    const double angles[3] = {stored.x, stored.y, stored.z};
    for (int i = 0; i < 3; ++i) {
        rotationSpinBoxes[i] = new QDoubleSpinBox(rotationGroup);
        rotationSpinBoxes[i]->setObjectName(QStringLiteral("rotationSpinBox%1").arg(i));
        rotationSpinBoxes[i]->setRange(-500.0, 500.0);
        rotationSpinBoxes[i]->setValue(angles[i]);
        rotationLayout->addWidget(rotationSpinBoxes[i]);
    }

    auto* form = new QFormLayout;
    form->addRow(centreCheckBox);
    form->addRow(invertCheckBox);
    form->addRow(tr("Scale:"), scaleSpinBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &STLImportDialog::OkPushButtonClickedSlot);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(rotationGroup);
    layout->addWidget(buttons);
}

Geometry::Importers::ImportParameters STLImportDialog::GetImportSettings() const
{
    Geometry::Importers::ImportParameters settings;
    settings.centre = centreCheckBox->isChecked();
    settings.invert = invertCheckBox->isChecked();
    settings.scale = static_cast<float>(scaleSpinBox->value());
    for (int i = 0; i < 3; ++i)
        settings.rotation[i] = rotationSpinBoxes[i]->value();
    return settings;
}

void STLImportDialog::OkPushButtonClickedSlot()
{
    Math::VectorD& stored = ApplicationSettings::Settings::Instance().Import3DRotation;
    stored.x = rotationSpinBoxes[0]->value();
    stored.y = rotationSpinBoxes[1]->value();
    stored.z = rotationSpinBoxes[2]->value();
    accept();
}

} // namespace Tovo::Components
