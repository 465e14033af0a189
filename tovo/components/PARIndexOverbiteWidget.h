#pragma once
// The PAR panel of the overbite: an open bite (none, or scored from an overbite measurement of
// the scene) or one of the four overbite categories, all in one exclusive choice.

#include "tovo/components/PARIndexMeasuredPanel.h"

namespace Tovo::Components {

class PARIndexOverbiteWidget : public PARIndexMeasuredPanel {
    Q_OBJECT
public:
    explicit PARIndexOverbiteWidget(QWidget* parent = nullptr);

    /// Open bite 0 or 1 checks that open-bite button; an overbite of 0-3 then checks that
    /// overbite button instead; both negative check nothing.
    void SetChoice(int openBite, int overbite);
    /// 0 (no open bite), 1 (open bite scored from the measurement), or -1.
    int GetOpenBite() const;
    /// 0-3, or -1.
    int GetOverbite() const;
    /// The score of an open bite of value millimetres: up to 1 mm 1, 2 mm 2, 3 mm 3, else 4.
    static int ScoreOpenBite(double value);

public slots:
    void ShowOverbiteButtonClicked();
    void MakeOverbiteButtonClicked();

protected:
    bool IsOfKind(const Measurements::Measurement& measurement) const override;
    int Score(double value) const override { return ScoreOpenBite(value); }
    void ChooseMeasured() override;

private:
    static constexpr int OpenBiteButtons = 2;
    /// Open-bite buttons 0 and 1, then overbite buttons 0-3.
    QButtonGroup* m_Choice = nullptr;
};

} // namespace Tovo::Components
