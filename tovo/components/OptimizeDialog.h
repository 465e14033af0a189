#pragma once
// The three settings of a mesh optimisation: the smallest connected part that survives, the
// smallest triangle angle and the smallest triangle edge.
#include <QDialog>

class QDoubleSpinBox;
class QSpinBox;

namespace Tovo::Components {

class OptimizeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OptimizeDialog(QWidget* parent);

    /// Faces a connected part needs to be kept (the spin box steps by step).
    void SetFaceThreshold(int faces, int step);
    void SetMinAngle(double degrees);
    void SetMinTriangleEdge(double millimetres);
    int GetFaceThreshold() const;
    double GetMinAngle() const;
    double GetMinTriangleEdge() const;

private:
    QSpinBox* m_FaceThreshold = nullptr;
    QDoubleSpinBox* m_MinTriangleEdge = nullptr;
    QDoubleSpinBox* m_MinAngle = nullptr;
};

} // namespace Tovo::Components
