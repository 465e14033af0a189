/*
 * Plays an articulator movement on the scene, one timer tick at a time. Play stores the scene's
 * rotation mode and the current value of the chosen quantity, then starts m_Timer; a tick hands
 * m_Value to Apply and moves it on by Step between the two value boxes. Stop, the end of a run
 * without a loop and closing the dialog all lead to Restore, which writes the stored pair back.
 * m_Playing tells whether there is something to restore, so both values must be stored before the
 * first tick changes the scene.
 */
#include "tovo/components/ArticulatorAnimationWidget.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <initializer_list>

namespace Tovo::Components {

namespace {

// Articulator rotation modes of the scene.
constexpr int AroundLeftCondyle = 1;
// These are not the values of enum Type, where the right condyle is 2 as well but the left one is
// 3, so the two numberings must not be exchanged.
constexpr int AroundRightCondyle = 2;
// One step of every movement: a millimetre, a degree or a frame.
constexpr float Step = 1.0f;

} // namespace

ArticulatorAnimationWidget::ArticulatorAnimationWidget(QWidget* parent, Geometry::Geometry* scene)
    : QDialog(parent)
    , m_Scene(scene)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Virtual articulator animation"));
    setFixedSize(300, 230);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setAlignment(Qt::AlignCenter);

    m_Type = new QComboBox(this);
    m_Type->setObjectName(QStringLiteral("type"));
    // The entries must keep the order of enum Type, because CurrentType casts the index: entry 2,
    // the right condyle, becomes RotationAroundRightCondyle.
    m_Type->addItems({tr("Protrusion"), tr("Rotation around condyles"), tr("Rotation around right condyle"),
                      tr("Rotation around left condyle"), tr("Articulator examine")});
    layout->addWidget(new QLabel(tr("Type"), this), 0, 0);
    layout->addWidget(m_Type, 0, 1, 1, 2);

    const auto valueBox = [this](const char* name, double start) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(-20.0, 20.0);
        box->setValue(start);
        return box;
    };
    m_Minimum = valueBox("minimum", 0.0);
    m_Maximum = valueBox("maximum", 20.0);
    m_MinimumUnit = new QLabel(this);
    m_MaximumUnit = new QLabel(this);
    layout->addWidget(new QLabel(tr("Minimum value"), this), 1, 0);
    layout->addWidget(m_Minimum, 1, 1);
    layout->addWidget(m_MinimumUnit, 1, 2);
    layout->addWidget(new QLabel(tr("Maximum value"), this), 2, 0);
    layout->addWidget(m_Maximum, 2, 1);
    layout->addWidget(m_MaximumUnit, 2, 2);

    m_Interval = new QSpinBox(this);
    m_Interval->setObjectName(QStringLiteral("interval"));
    // With an interval of 0 the timer fires whenever the event loop has no other events to handle.
    m_Interval->setRange(0, 1000);
    m_Interval->setValue(100);
    layout->addWidget(new QLabel(tr("Interval"), this), 3, 0);
    layout->addWidget(m_Interval, 3, 1);
    layout->addWidget(new QLabel(tr("ms"), this), 3, 2);

    const auto checkBox = [this, layout](const QString& text, const char* name, bool checked, int row) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QLatin1String(name));
        box->setChecked(checked);
        layout->addWidget(box, row, 1, 1, 3);
        return box;
    };
    m_PingPong = checkBox(tr("Ping - pong"), "pingPong", true, 4);
    m_Loop = checkBox(tr("Loop"), "loop", true, 5);
    m_CalculateOcclusion = checkBox(tr("Calculate oclusion"), "calculateOcclusion", false, 6);

    const auto button = [this, layout](const QString& text, int column) {
        auto* pushButton = new QPushButton(text, this);
        pushButton->setFixedWidth(100);
        layout->addWidget(pushButton, 7, column);
        return pushButton;
    };
    m_Play = button(tr("Play"), 0);
    m_Stop = button(tr("Stop"), 1);
    m_Stop->setEnabled(false);
    QPushButton* cancel = button(tr("Cancel"), 2);

    connect(m_Type, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ArticulatorAnimationWidget::TypeChanged);
    connect(m_Play, &QPushButton::clicked, this, &ArticulatorAnimationWidget::PlayButtonClicked);
    connect(m_Stop, &QPushButton::clicked, this, &ArticulatorAnimationWidget::StopButtonClicked);
    connect(cancel, &QPushButton::clicked, this, &ArticulatorAnimationWidget::close);
    connect(&m_Timer, &QTimer::timeout, this, &ArticulatorAnimationWidget::TimerTimeoutSlot);
    // The type box took its first entry before its signal was connected, when the unit labels did
    // not exist yet, so the first unit has to be shown by this direct call.
    TypeChanged(m_Type->currentIndex());
}

// An index outside the enum, such as the -1 of a box without a selection, falls back to
// Protrusion, so TypeCount is not returned.
ArticulatorAnimationWidget::Type ArticulatorAnimationWidget::CurrentType() const
{
    const int index = m_Type->currentIndex();
    return index >= 0 && index < TypeCount ? static_cast<Type>(index) : Protrusion;
}

void ArticulatorAnimationWidget::PlayButtonClicked()
{
    if (m_CalculateOcclusion->isChecked())
        m_Scene->CalculateOcclusionMap(true, nullptr);
    // Equal bounds pass this test; the run then stays on that one value and each tick counts as
    // reaching an end.
    if (m_Minimum->value() > m_Maximum->value())
        return;
    // With a recording a run goes on from where the previous one ended; the first starts at the
    // minimum.
    if (!m_Scene->GetZebris() || !m_ValueSet)
        m_Value = static_cast<float>(m_Minimum->value());
    m_ValueSet = true;
    // Read before the timer starts, since Apply switches the rotation mode for the two
    // single-condyle types.
    m_SavedRotationMode = m_Scene->GetParameters().articulatorRotationMode;
    m_SavedType = CurrentType();
    m_SavedValue = ValueOf(m_SavedType);
    m_Increasing = true;
    m_Timer.start(m_Interval->value());
    SetPlaying(true);
}

void ArticulatorAnimationWidget::StopButtonClicked()
{
    // Read first because SetPlaying clears the flag. A call while nothing plays therefore leaves
    // the scene's values alone.
    const bool playing = m_Playing;
    SetPlaying(false);
    if (playing)
        Restore();
    m_Timer.stop();
}

void ArticulatorAnimationWidget::TimerTimeoutSlot()
{
    const bool occlusion = m_CalculateOcclusion->isChecked();
    // The timer rests during the occlusion calculation and starts again after it, so a full
    // interval lies between the end of one calculation and the next step, however long the
    // calculation takes.
    if (occlusion)
        m_Timer.stop();
    Apply(CurrentType(), m_Value);

    const float minimum = static_cast<float>(m_Minimum->value());
    const float maximum = static_cast<float>(m_Maximum->value());
    bool atEnd = false;
    // Going up and down in a loop from 0 to 2.5, the ticks apply 0, 1, 2, 2.5, 1.5, 0.5, 0, 1: a
    // step past a bound is cut to the bound, and the direction turns there.
    if (m_Increasing) {
        m_Value += Step;
        if (m_Value >= maximum) {
            m_Value = maximum;
            if (m_PingPong->isChecked())
                m_Increasing = false;
            else
                m_Value = minimum;
            atEnd = true;
        }
    } else {
        m_Value -= Step;
        if (m_Value <= minimum) {
            m_Value = minimum;
            if (m_PingPong->isChecked())
                m_Increasing = true;
            atEnd = true;
        }
    }
    const bool stopped = atEnd && !m_Loop->isChecked();
    if (stopped)
        StopButtonClicked();

    if (occlusion) {
        // After a stop the scene already holds the restored values here, so the recalculation
        // works on them and not on the last step.
        m_Scene->RecalculateOcclusionIfShown();
        // Starting the timer after a stop would set the ended run going again.
        if (!stopped)
            m_Timer.start(m_Interval->value());
    }
}

void ArticulatorAnimationWidget::TypeChanged(int index)
{
    QString unit;
    switch (index) {
    case Protrusion:
        unit = tr("mm");
        break;
    case RotationAroundCondyles:
    case RotationAroundRightCondyle:
    case RotationAroundLeftCondyle:
        unit = tr("degrees");
        break;
    // The frames of the examine type have no unit, so both labels are emptied.
    default:
        break;
    }
    m_MinimumUnit->setText(unit);
    m_MaximumUnit->setText(unit);
}

// The Cancel button comes here too, since it is connected to close.
void ArticulatorAnimationWidget::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_Timer.stop();
    if (m_Playing) {
        m_Playing = false;
        Restore();
    }
}

void ArticulatorAnimationWidget::Apply(Type type, float value)
{
    switch (type) {
    case Protrusion:
        m_Scene->SetCondylesProtrusion(value, false);
        break;
    case RotationAroundCondyles:
        m_Scene->SetRotationAngle(value, false);
        break;
    case RotationAroundRightCondyle:
        // The mode goes to the scene before the angle on each tick, and Restore relies on being
        // able to set it back afterwards.
        m_Scene->UpdateArticulatorRotationMode(AroundRightCondyle, nullptr, false);
        m_Scene->SetRotationAngleOfRightCondyle(value, false);
        break;
    case RotationAroundLeftCondyle:
        m_Scene->UpdateArticulatorRotationMode(AroundLeftCondyle, nullptr, false);
        m_Scene->SetRotationAngleOfLeftCondyle(value, false);
        break;
    case ArticulatorExamine:
    case TypeCount:
        // The cast cuts the fraction off, so 2.5 shows frame 2. TypeCount is listed just to
        // complete the switch.
        m_Scene->SetArticulatorExamine(static_cast<int>(value), false);
        break;
    }
}

float ArticulatorAnimationWidget::ValueOf(Type type) const
{
    switch (type) {
    case Protrusion:
        return m_Scene->GetBothCondylesProtrusion();
    case RotationAroundCondyles:
        return m_Scene->GetArticulatorRotationAngle();
    case RotationAroundRightCondyle:
        return m_Scene->GetRightCondyleRotationAngle();
    case RotationAroundLeftCondyle:
        return m_Scene->GetLeftCondyleRotationAngle();
    case ArticulatorExamine:
    case TypeCount:
        break;
    }
    // The frame index travels as a float so that one saved value serves all types; Apply turns it
    // back into an int.
    return static_cast<float>(m_Scene->GetArticulatorSampleIndex());
}

void ArticulatorAnimationWidget::Restore()
{
    // The saved value belongs to the type played, whatever the type box shows now.
    Apply(m_SavedType, m_SavedValue);
    // This must come after Apply, which sets a rotation mode of its own for the single-condyle
    // types and would overwrite the saved one.
    m_Scene->UpdateArticulatorRotationMode(m_SavedRotationMode, nullptr, false);
}

void ArticulatorAnimationWidget::SetPlaying(bool playing)
{
    m_Playing = playing;
    m_Play->setEnabled(!playing);
    m_Stop->setEnabled(playing);
    // Locking these controls keeps the bounds and options the user set fixed during a run. The
    // list type is spelled out because the pointers have different classes.
    for (QWidget* control : std::initializer_list<QWidget*>{m_Minimum, m_Maximum, m_Interval, m_PingPong, m_Loop,
                                                            m_CalculateOcclusion})
        control->setEnabled(!playing);
}

} // namespace Tovo::Components
