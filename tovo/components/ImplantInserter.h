#pragma once
// Places implants of the implants library into the active scene of a study, at a clicked point
// or on the selected tooth marks of the active panoramic curve.

#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"

#include <QObject>

class QWidget;

namespace Tovo::Components {
class ImplantsLibraryDialog;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Implants {

class Implant;
class ImplantsLibrary;

/// Made by a slice view, which owns it and the library dialog it shows. Every call of AddImplant
/// is one modal choice of an implant model and at most one undo step.
class ImplantInserter : public QObject
{
    Q_OBJECT
public:
    /// Millimetres added along the implant axis to the body offset at a clicked point.
    static constexpr double AxialLift = 0.2;
    /// The same on a tooth mark.
    static constexpr double MarkLift = 0.1;

    /// An inserter of the view over the process-wide library, with its dialog in pick mode.
    explicit ImplantInserter(QWidget* parentView);
    /// The same over the given library (which must outlive the inserter).
    ImplantInserter(QWidget* parentView, ImplantsLibrary& library);

    /// The library dialog (owned by the view).
    Components::ImplantsLibraryDialog* GetLibraryDialog() const { return m_Dialog; }

public slots:
    /// Lets the user choose a library implant and places it into the study's active scene: one
    /// implant per selected tooth mark of the active panoramic curve, on the mark's tooth and
    /// along its direction (an implant already on that tooth replaced after a question), or,
    /// without selected marks, one at point; maxillary turns it for the upper jaw. Message boxes
    /// take parent. The vectors are not used: a mark placement takes the curve's own axes.
    void AddImplant(Tovo::Studies::Study* study, const Tovo::Math::Vector& rightVector,
                    const Tovo::Math::Vector& downVector, const Tovo::Math::Point& point, bool maxillary,
                    QWidget* parent);

signals:
    /// A placement on exactly one selected tooth mark placed implant.
    void ImplantSelected(Tovo::Implants::Implant* implant, bool selectToothOnCurve, bool moved);
    /// Declared for the views' connections; not sent.
    void LibarayDialogAccepted();

private:
    ImplantsLibrary& m_Library;
    Components::ImplantsLibraryDialog* m_Dialog;
};

} // namespace Tovo::Implants
