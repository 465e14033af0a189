/*
 * Collects the settings for an occlusion search: which jaw object or group moves, along and around
 * which axes, and in how many steps of what size. The caller fills the choices with SetGeometry,
 * runs the dialog and, after it is accepted, reads the settings with GetParameters. Changes to a
 * check box or step count end up in UpdateState, which recomputes the number of steps and decides
 * what is enabled. Entries of the combo box and of m_Entries share their index and must be changed
 * together.
 */
#include "tovo/components/FindBestOcclustionWidget.h"

#include "tovo/components/DoubleSpinBox.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <cstdint>

namespace Tovo::Components {

namespace {

/// The colour of the x, y and z boxes, as the 3D view draws the axes.
const char* const AxisStyles[3] = {"color: rgb(128, 128, 255)", "color: rgb(192, 192, 64)",
                                   "color: rgb(255, 128, 128)"};

} // namespace

FindBestOcclustionWidget::FindBestOcclustionWidget(QWidget* parent) : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Find best occlusion tool"));
    setMinimumSize(600, 350);
    setMaximumSize(600, 550);
    auto* grid = new QGridLayout(this);

    auto* objectGroup = new QGroupBox(tr("Find best occlusion for object"), this);
    auto* objectGrid = new QGridLayout(objectGroup);
    auto* objectLabel = new QLabel(tr("Object"), objectGroup);
    objectLabel->setMaximumWidth(100);
    m_Object = new QComboBox(objectGroup);
    m_Object->setObjectName("object");
    objectGrid->addWidget(objectLabel, 0, 0);
    objectGrid->addWidget(m_Object, 0, 1);
    grid->addWidget(objectGroup, 0, 0, 1, 2);

    // One group per kind of motion: its switch, three axes, steps and step size.
    const auto makeKind = [&](const QString& title, const QString& use, const QStringList& axes,
                              const QString& stepSize, int column, QCheckBox*& useBox, QSpinBox*& steps,
                              DoubleSpinBox*& size, double start) {
        auto* group = new QGroupBox(title, this);
        auto* kindGrid = new QGridLayout(group);
        // useBox, steps and size are references to the members passed in, so this lambda is what
        // sets those pointers.
        useBox = new QCheckBox(use, group);
        useBox->setChecked(true);
        kindGrid->addWidget(useBox, 0, 0, 1, 2);
        // Signals are connected only after the initial values are set. Otherwise UpdateState would
        // run during construction, before the step label and the Calculate button exist.
        connect(useBox, &QCheckBox::stateChanged, this, &FindBestOcclustionWidget::stateChangedSlot);
        for (int axis = 0; axis < 3; ++axis) {
            // Translation takes slots 0 to 2 and rotation 3 to 5, so the z rotation is 1 * 3 + 2 =
            // 5. GetParameters and UpdateState rely on this layout.
            QCheckBox*& box = m_Axes[column * 3 + axis];
            box = new QCheckBox(axes[axis], group);
            box->setStyleSheet(QLatin1String(AxisStyles[axis]));
            // The x and z axes are ticked at first, the y axis is not.
            box->setChecked(axis != 1);
            kindGrid->addWidget(box, axis + 1, 0, 1, 2);
            connect(box, &QCheckBox::stateChanged, this, &FindBestOcclustionWidget::stateChangedSlot);
        }
        steps = new QSpinBox(group);
        steps->setRange(2, 20);
        steps->setValue(4);
        kindGrid->addWidget(new QLabel(tr("Steps"), group), 4, 0);
        kindGrid->addWidget(steps, 4, 1);
        connect(steps, qOverload<int>(&QSpinBox::valueChanged), this, &FindBestOcclustionWidget::valueChangedSlot);
        size = new DoubleSpinBox(group);
        size->setRange(0.1, 10.0);
        // The step size has no influence on the number of steps, so its changes are not connected
        // to UpdateState.
        size->SetValueNoSignal(start);
        kindGrid->addWidget(new QLabel(stepSize, group), 5, 0);
        kindGrid->addWidget(size, 5, 1);
        grid->addWidget(group, 1, column);
    };
    makeKind(tr("Translation"), tr("Use translation for calculations"),
             {tr("X-axis translation"), tr("Y-axis translation"), tr("Z-axis translation")}, tr("Step size (mm)"), 0,
             m_UseTranslation, m_TranslationSteps, m_TranslationStep, 1.0);
    makeKind(tr("Rotation"), tr("Use rotation for calculations"),
             {tr("X-axis rotation"), tr("Y-axis rotation"), tr("Z-axis rotation")}, tr("Step size (degrees)"), 1,
             m_UseRotation, m_RotationSteps, m_RotationStep, 2.0);
    m_TranslationSteps->setObjectName("translationSteps");
    m_RotationSteps->setObjectName("rotationSteps");

    m_StepCount = new QLabel(this);
    grid->addWidget(m_StepCount, 2, 0, 1, 2, Qt::AlignHCenter);
    m_Calculate = new QPushButton(tr("Calculate"), this);
    m_Calculate->setFixedWidth(100);
    grid->addWidget(m_Calculate, 3, 0, 1, 2, Qt::AlignHCenter);
    connect(m_Calculate, &QPushButton::clicked, this, &FindBestOcclustionWidget::CalculateClickSlot);
    // Brings label and button in line with the initial values: two axes of each kind at 4 steps
    // make 4 * 4 * 4 * 4 = 256. The button stays disabled, as there is no object to choose yet.
    UpdateState();
}

void FindBestOcclustionWidget::SetGeometry(Geometry::Geometry* scene)
{
    m_Object->clear();
    m_Entries.clear();
    if (scene) {
        for (Geometry::GeometryGroup* group : scene->GetGroups()) {
            // Only groups that are not inside another group are offered.
            if (!group || group->GetGroupId() != -1)
                continue;
            bool holdsJaw = false;
            for (Geometry::GeometryObject* object : scene->GetObjects())
                holdsJaw = holdsJaw || (object->IsJawObject() && scene->GetItemGroupId(object) == group->GetId());
            // A group without a jaw object has nothing to bring into occlusion.
            if (!holdsJaw)
                continue;
            m_Object->addItem(QString::fromStdWString(group->GetName()));
            // The flag tells GetParameters whether the id is that of a group (true) or of an
            // object (false).
            m_Entries.emplace_back(true, group->GetId());
        }
        for (Geometry::GeometryObject* object : scene->GetObjects()) {
            // A jaw object inside a group is not listed by itself.
            if (!object->IsJawObject() || object->GetGroupId() != -1)
                continue;
            m_Object->addItem(QString::fromStdWString(object->GetName()));
            m_Entries.emplace_back(false, object->GetObjectId());
        }
    }
    // Needed because filling the combo box does not trigger either slot, while the Calculate
    // button depends on whether it has entries.
    UpdateState();
}

Geometry::FindBestOcclusionParameters FindBestOcclustionWidget::GetParameters() const
{
    Geometry::FindBestOcclusionParameters p;
    p.translationOn = m_UseTranslation->isChecked();
    p.translateX = m_Axes[0]->isChecked();
    p.translateY = m_Axes[1]->isChecked();
    p.translateZ = m_Axes[2]->isChecked();
    p.translationSteps = m_TranslationSteps->value();
    p.translationStepSize = static_cast<float>(m_TranslationStep->value());
    p.rotationOn = m_UseRotation->isChecked();
    p.rotateX = m_Axes[3]->isChecked();
    p.rotateY = m_Axes[4]->isChecked();
    p.rotateZ = m_Axes[5]->isChecked();
    p.rotationSteps = m_RotationSteps->value();
    p.rotationStepSize = static_cast<float>(m_RotationStep->value());
    const int index = m_Object->currentIndex();
    // With nothing to choose from, currentIndex() is -1, and groupMode and movingId keep their
    // default values.
    if (index >= 0 && index < static_cast<int>(m_Entries.size())) {
        p.groupMode = m_Entries[static_cast<std::size_t>(index)].first;
        p.movingId = m_Entries[static_cast<std::size_t>(index)].second;
    }
    return p;
}

void FindBestOcclustionWidget::UpdateState()
{
    const struct {
        QCheckBox* use;
        int firstAxis;
        QSpinBox* steps;
        DoubleSpinBox* size;
    } kinds[] = {{m_UseTranslation, 0, m_TranslationSteps, m_TranslationStep},
                 {m_UseRotation, 3, m_RotationSteps, m_RotationStep}};
    // The count is a product over up to six axes; with all of them at 20 steps it reaches
    // 64,000,000.
    std::int64_t count = 0;
    bool counted = false;
    for (const auto& kind : kinds) {
        const bool on = kind.use->isChecked();
        for (int axis = 0; axis < 3; ++axis)
            m_Axes[kind.firstAxis + axis]->setEnabled(on);
        kind.steps->setEnabled(on);
        kind.size->setEnabled(on);
        // A kind that is switched off adds no factor, even if its axes remain ticked; their ticks
        // are kept for when it is switched on again.
        if (!on)
            continue;
        for (int axis = 0; axis < 3; ++axis) {
            if (!m_Axes[kind.firstAxis + axis]->isChecked())
                continue;
            // The first ticked axis sets the count and later ones multiply it, since starting from
            // 0 would keep the product at 0. Three axes at 4 steps go 4, 16, 64, and with no axis
            // ticked the count stays 0.
            count = counted ? count * kind.steps->value() : kind.steps->value();
            counted = true;
        }
    }
    m_StepCount->setText(tr("Required calculation steps: %1 ").arg(count));
    // At least one axis must be in use and at least one object or group listed.
    m_Calculate->setEnabled(count != 0 && m_Object->count() > 0);
}

void FindBestOcclustionWidget::stateChangedSlot(int)
{
    UpdateState();
}

void FindBestOcclustionWidget::valueChangedSlot(int)
{
    UpdateState();
}

void FindBestOcclustionWidget::CalculateClickSlot()
{
    // Nothing is calculated here; accepting the dialog tells the caller to start with the chosen
    // settings.
    accept();
}

} // namespace Tovo::Components
