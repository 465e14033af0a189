#pragma once
// The plain-text measurements report of a study's active scene: file name and time, the
// mesio-distal widths and heights of the 32 teeth, the segments and arch measurements, the
// results of the orthodontic analyses and the text of every free measurement.
#include <QString>

class QDateTime;

namespace Tovo::Studies {

class Study;

class MeasurementsReport
{
public:
    /// The report of the study's active scene at the time; empty without an active scene. Reading
    /// a tooth measurement creates it when the scene has none of that kind (the scene's rule), and
    /// every analysis is calculated afresh. Texts are translated in the main window's context.
    static QString Text(Study& study, const QDateTime& when);
};

} // namespace Tovo::Studies
