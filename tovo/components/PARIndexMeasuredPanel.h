#pragma once
// The base of the PAR panels that can take their score from a measurement of the scene (overjet,
// overbite): the scene's measurements of the panel's kind listed with their scores, the measured
// score, and buttons that show the chosen measurement and start placing a new one.

#include "tovo/components/PARIndexPanel.h"

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Measurements {
class Measurement;
}

namespace Tovo::Components {

class PARIndexMeasuredPanel : public PARIndexPanel {
    Q_OBJECT
public:
    /// Binds the scene (may be null) and lists its measurements of the panel's kind, each with its
    /// score, keeping the chosen row.
    void SetGeometry(Geometry::Geometry* scene);
    /// Stores the score and shows it ("-" when negative).
    void SetMeasuredScore(int score);
    int GetMeasuredScore() const { return m_MeasuredScore; }

public slots:
    /// Takes the score of the measurement of row index (-1 does nothing).
    void FromMeasurementIndexChangedSlot(int index);

protected:
    PARIndexMeasuredPanel(const QString& title, QWidget* parent);

    /// Adds the measurement list, the score label and the Show and Make buttons to the body.
    void AddMeasurementControls(const QString& makeCaption);
    /// Whether measurement is of the panel's kind.
    virtual bool IsOfKind(const Measurements::Measurement& measurement) const = 0;
    /// The PAR score of a measured value.
    virtual int Score(double value) const = 0;
    /// Checks the choice that says the score comes from the measurement.
    virtual void ChooseMeasured() = 0;
    /// Puts the sectioned objects back and hides every measurement of the panel's kind.
    void BeforeApply() override;

    Geometry::Geometry* m_Geometry = nullptr;
    QComboBox* m_Measurements = nullptr;
    QPushButton* m_Show = nullptr;
    QPushButton* m_Make = nullptr;

private:
    std::vector<int> m_Scores;
    int m_MeasuredScore = -1;
    QLabel* m_ScoreLabel = nullptr;
};

} // namespace Tovo::Components
