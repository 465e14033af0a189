// A named, ordered list of measurement steps.

#include "tovo/measurements/MacroProgram.h"

#include "tovo/measurements/MacroProgramItem.h"

namespace Tovo::Measurements {

MacroProgram::MacroProgram(MacroProgramList* list, const std::wstring& name) : m_List(list), m_Name(name) {}

MacroProgram::~MacroProgram()
{
    for (MacroProgramItem* item : m_Items)
        delete item;
}

} // namespace Tovo::Measurements
