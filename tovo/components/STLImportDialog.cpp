#include "tovo/components/STLImportDialog.h"

#include "tovo/applicationsettings/Settings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace Tovo::Components {

STLImportDialog::STLImportDialog(QWidget* parent) : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    setFixedSize(300, 250);
    setWindowTitle(tr("STL Import options"));
    auto* title = new QLabel(tr("Select file import options"));
    title->setStyleSheet(QStringLiteral("font: bold"));
    centreCheckBox = new QCheckBox(tr("Center 3D geometry"), this);
    centreCheckBox->setObjectName("centreCheckBox");
    centreCheckBox->setChecked(true);
    invertCheckBox = new QCheckBox(tr("Invert 3D geometry"), this);
    invertCheckBox->setObjectName("invertCheckBox");
    scaleSpinBox = new QDoubleSpinBox(this);
    scaleSpinBox->setObjectName("scaleSpinBox");
    // A scale of 0 would collapse the mesh into a point.
    scaleSpinBox->setRange(0.1, 1000.0);
    scaleSpinBox->setDecimals(1);
    scaleSpinBox->setValue(1.0);

    const auto& settings = ApplicationSettings::Settings::Instance();
    auto* rotationGroup = new QGroupBox(tr("Object rotation"), this);
    rotationGroup->setMinimumWidth(150);
    auto* rotationLayout = new QGridLayout(rotationGroup);
    const Math::VectorD& stored = settings.Import3DRotation;
    const double angles[3] = {stored.x, stored.y, stored.z};
    const char* axes[3] = {"X", "Y", "Z"};
    const char* colours[3] = {"color: rgb(255, 128, 128)", "color: rgb(255, 255, 128)", "color: rgb(128, 128, 255)"};
    for (int i = 0; i < 3; ++i) {
        auto* axis = new QLabel(QLatin1String(axes[i]));
        axis->setStyleSheet(QLatin1String(colours[i]));
        axis->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        rotationSpinBoxes[i] = new QDoubleSpinBox(rotationGroup);
        rotationSpinBoxes[i]->setObjectName(QStringLiteral("rotationSpinBox%1").arg(i));
        rotationSpinBoxes[i]->setDecimals(2);
        rotationSpinBoxes[i]->setRange(-500.0, 500.0);
        rotationSpinBoxes[i]->setSingleStep(settings.GetRotationStep());
        rotationSpinBoxes[i]->setAlignment(Qt::AlignRight);
        rotationSpinBoxes[i]->setMinimumWidth(70);
        rotationSpinBoxes[i]->setValue(angles[i]);
        rotationLayout->addWidget(axis, i, 0);
        rotationLayout->addWidget(rotationSpinBoxes[i], i, 1, 1, 3);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &STLImportDialog::OkPushButtonClickedSlot);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(title, 0, 0, 1, 2, Qt::AlignHCenter);
    layout->addWidget(centreCheckBox, 1, 0, 1, 2, Qt::AlignHCenter);
    layout->addWidget(invertCheckBox, 2, 0, 1, 2, Qt::AlignHCenter);
    layout->addWidget(new QLabel(tr("Scale:")), 3, 0, Qt::AlignRight);
    layout->addWidget(scaleSpinBox, 3, 1, Qt::AlignLeft);
    layout->addWidget(rotationGroup, 4, 0, 3, 2, Qt::AlignHCenter);
    layout->addWidget(buttons, 9, 0, 1, 2, Qt::AlignHCenter);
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
    // The rotation is kept for the next import, also after a restart.
    ApplicationSettings::Settings::Instance().Save();
    accept();
}

} // namespace Tovo::Components
