#pragma once
// The PAR panel of the overjet: the measured overjet (scored from an overjet measurement of the
// scene) and the anterior crossbite.

#include "tovo/components/PARIndexMeasuredPanel.h"

namespace Tovo::Components {

class PARIndexOverjetWidget : public PARIndexMeasuredPanel {
    Q_OBJECT
public:
    explicit PARIndexOverjetWidget(QWidget* parent = nullptr);

    /// Checks the measured-overjet choice for 0, unchecks it otherwise.
    void SetOverjet(int value);
    void SetCrossbite(int value);
    /// 0 when the measured overjet is chosen, else -1.
    int GetOverjet() const;
    /// 0-4, or -1.
    int GetCrossbite() const;
    /// The score of an overjet of value millimetres: up to 3 mm 0, 5 mm 1, 7 mm 2, 9 mm 3, else 4.
    static int ScoreOverjet(double value);

public slots:
    void ShowOverjetButtonClicked();
    void MakeOverjetButtonClicked();

protected:
    bool IsOfKind(const Measurements::Measurement& measurement) const override;
    int Score(double value) const override { return ScoreOverjet(value); }
    void ChooseMeasured() override;

private:
    QButtonGroup* m_Measured = nullptr;
    QButtonGroup* m_Crossbite = nullptr;
};

} // namespace Tovo::Components
