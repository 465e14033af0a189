/*
 * Keeps two parallel lists, the colour stops and the area belonging to each, and draws a line on
 * the bar at each stop. An index means the same stop in both lists, so the setters that replace a
 * list fit the number of values to the number of stops. While recording is on, a setter pushes its
 * undo step before it touches the data.
 */
#include "tovo/components/AirwayAreaGradientWidget.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/components/HistoryCommandAirwayAreaGradientWidget.h"
#include "tovo/studies/Study.h"

#include <QPainter>

#include <algorithm>

namespace Tovo::Components {

using History::Components::HistoryCommandAirwayAreaGradientWidget;

void AirwayAreaGradientWidget::Record(bool colours, bool values)
{
    // Both commands go into one set, so colours and values changed together are undone in a single
    // step.
    auto* set = new History::HistorySet;
    if (colours)
        set->AddCommand(new HistoryCommandAirwayAreaGradientWidget(set, HistoryCommandAirwayAreaGradientWidget::ColourStops, this));
    if (values)
        set->AddCommand(new HistoryCommandAirwayAreaGradientWidget(set, HistoryCommandAirwayAreaGradientWidget::Values, this));
    History::HistoryManager::GetInstance()->PushSet(set);
}

void AirwayAreaGradientWidget::Tell() const
{
    if (m_Observer)
        m_Observer->NotifyControls();
}

void AirwayAreaGradientWidget::SetStops(const std::vector<GradientStop>& newStops)
{
    if (m_RecordHistory) {
        Record(true, true);
        Tell();
    }
    stops = newStops;
    // Added stops get the value 0 and surplus values fall off the end; nothing is sorted here.
    m_Values.resize(stops.size(), 0);
}

void AirwayAreaGradientWidget::SetValues(const std::vector<int>& values)
{
    if (m_RecordHistory) {
        Record(false, true);
        Tell();
    }
    m_Values = values;
    std::sort(m_Values.begin(), m_Values.end());
    // With four stops, {30, 10} is sorted to {10, 30} and filled up to {10, 30, 31, 32}. With two
    // stops, {50, 10, 30} becomes {10, 30}: the cut after the sort drops the largest.
    while (m_Values.size() < stops.size())
        m_Values.push_back(m_Values.empty() ? 0 : m_Values.back() + 1);
    m_Values.resize(stops.size());
    update();
}

void AirwayAreaGradientWidget::SetGradient(const std::vector<GradientStop>& newStops, const std::vector<int>& values)
{
    const bool record = m_RecordHistory;
    if (record)
        Record(true, true);
    // Recording is off during the two calls, or each would push an undo step of its own besides
    // the joint one. The stops go first because SetValues takes its length from them.
    m_RecordHistory = false;
    SetStops(newStops);
    SetValues(values);
    m_RecordHistory = record;
    Tell();
}

void AirwayAreaGradientWidget::SetStopColor(int index, const Math::Color& colour)
{
    if (m_RecordHistory) {
        Record(true, false);
        Tell();
    }
    if (index >= 0 && index < static_cast<int>(stops.size())) {
        GradientStop& stop = stops[static_cast<std::size_t>(index)];
        stop.red = colour.r;
        stop.green = colour.g;
        stop.blue = colour.b;
    }
    update();
}

void AirwayAreaGradientWidget::SetStopValue(int index, int value)
{
    if (m_RecordHistory) {
        Record(false, true);
        Tell();
    }
    // Left unsorted on purpose of the index: a sort could move the area to another stop's colour.
    if (index >= 0 && index < static_cast<int>(m_Values.size()))
        m_Values[static_cast<std::size_t>(index)] = value;
    update();
}

Math::Color AirwayAreaGradientWidget::GetStopColor(int index) const
{
    if (index < 0 || index >= static_cast<int>(stops.size()))
        return Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
    const GradientStop& stop = stops[static_cast<std::size_t>(index)];
    return Math::Color(stop.red, stop.green, stop.blue, 1.0f);
}

int AirwayAreaGradientWidget::GetStopValue(int index) const
{
    return index >= 0 && index < static_cast<int>(m_Values.size()) ? m_Values[static_cast<std::size_t>(index)] : -1;
}

std::vector<ApplicationSettings::Settings::GradientStop> AirwayAreaGradientWidget::GetStops() const
{
    std::vector<ApplicationSettings::Settings::GradientStop> result;
    // The undo commands get both lists by reference, so their lengths are not taken to be equal
    // here.
    const std::size_t count = std::min(stops.size(), m_Values.size());
    for (std::size_t i = 0; i < count; ++i)
        result.push_back({m_Values[i], GetStopColor(static_cast<int>(i))});
    return result;
}

void AirwayAreaGradientWidget::paintEvent(QPaintEvent* event)
{
    // The base class paints the bar first, so the lines lie on top of it.
    GradientWidget::paintEvent(event);
    if (stops.size() < 2)
        return;
    const float first = static_cast<float>(stops.front().position);
    const float span = static_cast<float>(stops.back().position) - first;
    QPainter painter(this);
    painter.setPen(Qt::white);
    for (const GradientStop& stop : stops) {
        // Positions are scaled from the first stop to the last. With stops at 0, 50 and 200 on a
        // bar 401 wide, the middle line is at 50 / 200 * 400 = 100. Stops that all share one
        // position give a span of 0 and are drawn at the left edge, without a division.
        const int x = span > 0.0f ? static_cast<int>((static_cast<float>(stop.position) - first) / span * (width() - 1)) : 0;
        painter.drawLine(x, 0, x, height() - 1);
    }
}

} // namespace Tovo::Components
