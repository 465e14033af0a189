#pragma once
// A small floating window of seven check boxes, A1, A2, B, C, D1, D2 and E, choosing the bracket
// measurement a scene keeps for the drawing of its bracket teeth: the first checked box in that
// order wins.

#include <QWidget>

#include <array>

class QCheckBox;

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Components {

class BracketMeasurementChoiceWindow : public QWidget {
    Q_OBJECT
public:
    /// The scene whose choice the boxes set (not owned; may be null).
    void SetGeometry(Geometry::Geometry* scene) { m_Geometry = scene; }

public slots:
    // Each box's state change; the state itself is not used.
    void A2Clicked(int nState);
    void A1Clicked(int nState);
    void CClicked(int nState);
    void BClicked(int nState);
    void D1Clicked(int nState);
    void D2Clicked(int nState);
    void EClicked(int nState);

protected:
    BracketMeasurementChoiceWindow(const QString& title, QWidget* parent);

private:
    /// Stores the first checked box in the order A1, A2, B, C, D1, D2, E as 1-7, 0 for none.
    void StoreChoice();

    /// In the order A1, A2, B, C, D1, D2, E.
    std::array<QCheckBox*, 7> m_Boxes{};
    Geometry::Geometry* m_Geometry = nullptr;
};

} // namespace Tovo::Components
