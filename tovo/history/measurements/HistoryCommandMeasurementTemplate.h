#pragma once
// Undo of the edits of the measurement templates window: its template files and their entries,
// the template chosen, and the measurements a template run added to the scene.

#include "tovo/components/MeasurementsWizard.h"
#include "tovo/history/HistoryCommand.h"

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Measurements {
class Measurement;
}

namespace Tovo::History::Measurements {

/// One edit of the templates window. Every Swap turns the edit around (a deletion into its undo
/// and back, an addition into a removal and back, an exchange into the same exchange) and does
/// nothing while the window has no study or the study no active scene.
class HistoryCommandMeasurementTemplate : public HistoryCommand {
public:
    enum Kind {
        TemplateRestored = 0, ///< a deleted template's file was put back
        TemplateDeleted = 1,  ///< a template's file was moved to its ".del" name
        TemplateRenamed = 2,
        EntryAdded = 3,
        EntryRemoved = 4,
        EntryChanged = 5,
        EntriesExchanged = 6,
        TemplateChosen = 7,
        RunMeasurementAdded = 8,  ///< a template run added a measurement to the scene (undo takes
                                  ///< out that measurement, not whichever is last)
        RunMeasurementRemoved = 9 ///< the command holds the run's measurement
    };

    /// Kinds 0-5, 7 and 8: copies the template-list entry (0-2), the template entry (3-5) or the
    /// active scene's measurement (8) at index when it is in range; kind 7 keeps the index only.
    HistoryCommandMeasurementTemplate(HistorySet* owner, Components::MeasurementsWizard* wizard, int index,
                                      Kind kind);
    /// Kind 6: entries index and secondIndex were exchanged.
    HistoryCommandMeasurementTemplate(HistorySet* owner, Components::MeasurementsWizard* wizard, int index,
                                      int secondIndex);
    ~HistoryCommandMeasurementTemplate() override { Release(); }

    /// Switches the window's recording off and raises the active scene's counter.
    void BeginUpdate() override;
    void Swap() override;
    /// Switches the window's recording on again, lowers the scene's counter and notifies.
    void EndUpdate() override;
    /// A template still deleted loses its ".del" file for good; a run's measurement still held
    /// is freed.
    void Release() override;

    Kind GetKind() const { return kind; }
    int GetIndex() const { return index; }
    int GetSecondIndex() const { return secondIndex; }

private:
    // The active scene of the window's study; null without one.
    Tovo::Geometry::Geometry* Scene() const;
    // The point list shows the entries again; the loaded template's file is written.
    void EntriesChanged();
    // The combo box shows the template list again, with the template at index chosen.
    void RefillCombo(int index);

    Components::MeasurementsWizard* wizard;
    Kind kind;
    int index;
    int secondIndex = -1;
    Components::MeasurementTemplateFile entry;
    Components::MeasurementTemplateEntry item;
    Tovo::Measurements::Measurement* measurement = nullptr;
};

} // namespace Tovo::History::Measurements
