#pragma once
// The dialog that asks for the two reference planes of a plane-to-plane measurement.
#include <QDialog>

class QComboBox;
class QPushButton;

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Components {

class PlaneToPlaneMeasurementWidget : public QDialog
{
    Q_OBJECT
public:
    explicit PlaneToPlaneMeasurementWidget(QWidget* parent);

    /// Lists the scene's planes (none without a scene) in both combos; the first shows plane 0,
    /// the second plane 1.
    void SetGeometry(Geometry::Geometry* scene);
    int GetFirstPlaneIndex() const;
    int GetSecondPlaneIndex() const;

public slots:
    void OkClickSlot();
    /// OK is enabled exactly when the two planes differ.
    void planeCurrentIndexChangedSlot(int index);

private:
    QPushButton* m_Ok = nullptr;
    QComboBox* m_First = nullptr;
    QComboBox* m_Second = nullptr;
};

} // namespace Tovo::Components
