#pragma once
// One step of a measurement program: a measurement and the 3D view it is taken in.

#include "tovo/math/Point.h"

namespace Tovo::Measurements {

class MacroProgram;
class Measurement;

/// The view of a program step: the 3D view's camera translation, rotation angles (degrees about
/// x, y, z) and zoom, and which jaws it shows.
struct MacroProgramView {
    Math::Point translation;
    Math::Point rotation;
    float scale = 1.0f;
    bool maxillaShown = true;
    bool mandibleShown = true;
};

/// One step of a measurement program. It owns its measurement (point to point, angle, overjet
/// or overbite; never in the scene's measurement list); its type follows from that class.
class MacroProgramItem {
public:
    /// A step of program taking measurement (owned), with the neutral view and both jaws shown.
    MacroProgramItem(MacroProgram* program, Measurement* measurement);
    ~MacroProgramItem();

    MacroProgramItem(const MacroProgramItem&) = delete;
    MacroProgramItem& operator=(const MacroProgramItem&) = delete;

    MacroProgram* GetProgram() const { return m_Program; }
    MacroProgramView& GetView() { return m_View; }
    const MacroProgramView& GetView() const { return m_View; }
    Measurement* GetMeasurement() const { return m_Measurement; }
    /// The measurement slot; the undo of a type change exchanges it (ownership goes with it).
    Measurement*& MeasurementSlot() { return m_Measurement; }

private:
    MacroProgram* m_Program;
    MacroProgramView m_View;
    Measurement* m_Measurement;
};

} // namespace Tovo::Measurements
