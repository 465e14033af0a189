#pragma once
// Shows the three password locks of a scene and creates or opens them.
#include <QByteArray>
#include <QDialog>

class QPushButton;

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Components {

class CheckBox;

/// One row per lock kind (implant movements, object movements, object grouping): whether it
/// has a password, whether it is in force in this session, and a Lock or Unlock button.
class LockStudyDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LockStudyDialog(QWidget* parent);

    /// The scene whose locks are shown (not owned) and the identity text of this run.
    void SetGeometry(Geometry::Geometry* scene, const QByteArray& identity);

public slots:
    void OkClickSlot();
    void ImplantsButtonClickSlot();
    void ObjectMovementsButtonClickSlot();
    void ObjectGroupingButtonClickSlot();

private:
    enum LockKind { ImplantsLock = 0, ObjectMovementsLock, ObjectGroupingLock, LockKindCount };
    /// Sets the boxes and buttons from the scene's lock states.
    void UpdateLockStates();
    /// Creates the lock when there is none, asks for its password when it is in force.
    void LockButtonClicked(LockKind kind);

    QByteArray identity;
    Geometry::Geometry* scene = nullptr;
    CheckBox* hasLockBoxes[LockKindCount];
    CheckBox* inForceBoxes[LockKindCount];
    QPushButton* lockButtons[LockKindCount];
    QPushButton* okButton;
};

} // namespace Tovo::Components
