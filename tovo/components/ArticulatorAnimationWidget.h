#pragma once
// The virtual articulator animation: plays one articulator movement of a scene on a timer.

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Components {

/// Steps one articulator quantity of a scene (protrusion, a rotation or the frame of the
/// jaw-motion recording) from the minimum to the maximum, one unit per timer tick, optionally
/// back again and in a loop, and can recompute the occlusion after every step. The steps leave
/// no undo records; the quantity and the rotation mode are put back when playing stops.
class ArticulatorAnimationWidget : public QDialog {
    Q_OBJECT
public:
    /// The movement types, in the order of the type box.
    enum Type : int { Protrusion = 0, RotationAroundCondyles, RotationAroundRightCondyle,
                      RotationAroundLeftCondyle, ArticulatorExamine, TypeCount };

    /// A dialog for the scene (not owned; it must outlive the dialog).
    ArticulatorAnimationWidget(QWidget* parent, Geometry::Geometry* scene);

    /// Whether the animation is playing.
    bool IsPlaying() const { return m_Playing; }

public slots:
    /// Starts playing: switches the occlusion map on when asked; nothing more when the minimum
    /// is above the maximum.
    void PlayButtonClicked();
    /// Stops playing and puts the saved quantity and rotation mode back.
    void StopButtonClicked();
    /// One step: applies the current value, then advances it.
    void TimerTimeoutSlot();
    /// Shows the unit of the movement type at this index.
    void TypeChanged(int index);

protected:
    /// Stops a running animation and puts the saved values back.
    void closeEvent(QCloseEvent* event) override;

private:
    Type CurrentType() const;
    /// Sets the quantity of the type on the scene, without undo records.
    void Apply(Type type, float value);
    /// The scene's current value of the type's quantity.
    float ValueOf(Type type) const;
    /// Stops the timer and puts the quantity and the rotation mode saved at Play back.
    void Restore();
    /// Enables the value controls (not while playing) and the Play and Stop buttons.
    void SetPlaying(bool playing);

    Geometry::Geometry* m_Scene;
    QTimer m_Timer;
    float m_Value = 0.0f;
    bool m_Increasing = true;
    /// Whether a run has set the current value (a later run with a recording goes on from it).
    bool m_ValueSet = false;
    bool m_Playing = false;
    Type m_SavedType = Protrusion;
    float m_SavedValue = 0.0f;
    int m_SavedRotationMode = 0;

    QComboBox* m_Type;
    QDoubleSpinBox* m_Minimum;
    QDoubleSpinBox* m_Maximum;
    QSpinBox* m_Interval;
    QLabel* m_MinimumUnit;
    QLabel* m_MaximumUnit;
    QCheckBox* m_PingPong;
    QCheckBox* m_Loop;
    QCheckBox* m_CalculateOcclusion;
    QPushButton* m_Play;
    QPushButton* m_Stop;
};

} // namespace Tovo::Components
