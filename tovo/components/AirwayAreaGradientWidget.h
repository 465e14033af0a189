#pragma once
// The colour bar of the airway area gradient: the colour stops and, beside them, the area
// (mm^2) each stop stands for. Changes are recorded as undo steps once recording is on.
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/GradientWidget.h"

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class AirwayAreaGradientWidget : public GradientWidget
{
    Q_OBJECT
public:
    AirwayAreaGradientWidget() = default;

    /// Copies the stops (recorded first when recording is on); the values follow the count.
    void SetStops(const std::vector<GradientStop>& stops) override;
    /// Sorted copy of the values, made as long as the stops (each missing one the last + 1, the
    /// first 0), recorded first when recording is on; repaints.
    virtual void SetValues(const std::vector<int>& values);
    /// Stops and values together as one undo step.
    virtual void SetGradient(const std::vector<GradientStop>& stops, const std::vector<int>& values);
    /// The colour of stop index (its position kept); recorded; repaints.
    void SetStopColor(int index, const Math::Color& colour);
    /// The area of stop index (no new sort); recorded; repaints.
    void SetStopValue(int index, int value);
    /// The stop's colour with alpha 1; white out of range.
    Math::Color GetStopColor(int index) const;
    /// The stop's area; -1 out of range.
    int GetStopValue(int index) const;
    /// The gradient as the settings keep it: one entry per stop that has an area.
    std::vector<ApplicationSettings::Settings::GradientStop> GetStops() const;

    void SetRecordHistory(bool record) { m_RecordHistory = record; }
    /// The study told of each recorded change (may be null).
    void SetObserver(Studies::Study* observer) { m_Observer = observer; }
    Studies::Study* GetObserver() const { return m_Observer; }

    // The two records the undo commands exchange.
    std::vector<GradientStop>& ColourStops() { return stops; }
    std::vector<int>& Values() { return m_Values; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Pushes one undo step with the colour-stop record and/or the value record.
    void Record(bool colours, bool values);
    /// The study's controls-changed notification.
    void Tell() const;

    std::vector<int> m_Values;
    bool m_RecordHistory = false;
    Studies::Study* m_Observer = nullptr;
};

} // namespace Tovo::Components
