// One step of a measurement program.

#include "tovo/measurements/MacroProgramItem.h"

#include "tovo/measurements/Measurement.h"

namespace Tovo::Measurements {

MacroProgramItem::MacroProgramItem(MacroProgram* program, Measurement* measurement)
    : m_Program(program), m_Measurement(measurement)
{
}

MacroProgramItem::~MacroProgramItem()
{
    delete m_Measurement;
}

} // namespace Tovo::Measurements
