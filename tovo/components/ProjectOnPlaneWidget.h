#pragma once
// The dialog that chooses the planes on which a scene projects its measurements, its maxilla
// teeth measurements and its mandible teeth measurements, and applies the choice on OK.
#include <QDialog>

class QComboBox;
class QPushButton;

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Components {

class ProjectOnPlaneWidget : public QDialog
{
    Q_OBJECT
public:
    explicit ProjectOnPlaneWidget(QWidget* parent);

    /// Lists "none" and the scene's planes in the three combos, each showing the plane that
    /// carries its flag (the last such plane; "none" when no plane does).
    void SetGeometry(Geometry::Geometry* scene);

public slots:
    /// With a scene, gives it the three chosen planes (one undo step when anything changes);
    /// accepts in any case.
    void OkClickSlot();

private:
    Geometry::Geometry* m_Scene = nullptr;
    QPushButton* m_Ok = nullptr;
    QComboBox* m_Measurements = nullptr;
    QComboBox* m_MaxillaTeeth = nullptr;
    QComboBox* m_MandibleTeeth = nullptr;
};

} // namespace Tovo::Components
