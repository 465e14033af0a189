/*
 * Exchanges one of the gradient bar's two records with a captured one, then EndUpdate carries the
 * result to the settings, the study and the screen. The record not chosen by the kind stays empty
 * and unused.
 */
#include "tovo/history/components/HistoryCommandAirwayAreaGradientWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/AirwayAreaGradientWidget.h"
#include "tovo/studies/Study.h"

namespace Tovo::History::Components {

HistoryCommandAirwayAreaGradientWidget::HistoryCommandAirwayAreaGradientWidget(
    HistorySet* owner, int kind, Tovo::Components::AirwayAreaGradientWidget* widget)
    : HistoryCommand(owner), kind(kind), widget(widget)
{
    if (!widget)
        return;
    // The same test on kind appears in Swap, so the record captured is the one exchanged; any kind
    // other than ColourStops means the values.
    if (kind == ColourStops)
        colourStops = widget->ColourStops();
    else
        values = widget->Values();
}

void HistoryCommandAirwayAreaGradientWidget::Swap()
{
    if (!widget)
        return;
    if (kind == ColourStops)
        std::swap(colourStops, widget->ColourStops());
    else
        std::swap(values, widget->Values());
}

void HistoryCommandAirwayAreaGradientWidget::EndUpdate()
{
    if (!widget)
        return;
    // Reads the stops after Swap, so the settings receive the restored gradient.
    ApplicationSettings::Settings::Instance().SetAirwayGradient(widget->GetStops());
    if (Studies::Study* study = widget->GetObserver())
        study->NotifyControls();
    widget->update();
}

} // namespace Tovo::History::Components
