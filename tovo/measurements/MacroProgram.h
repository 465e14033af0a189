#pragma once
// A named, ordered list of measurement steps.

#include <string>
#include <vector>

namespace Tovo::Measurements {

class MacroProgramItem;
class MacroProgramList;

/// A measurement program: a name and its steps in order (owned).
class MacroProgram {
public:
    MacroProgram(MacroProgramList* list, const std::wstring& name);
    ~MacroProgram();

    MacroProgram(const MacroProgram&) = delete;
    MacroProgram& operator=(const MacroProgram&) = delete;

    MacroProgramList* GetList() const { return m_List; }
    std::wstring GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }
    /// The steps; the list and the study reader insert and remove them directly.
    std::vector<MacroProgramItem*>& GetItems() { return m_Items; }
    const std::vector<MacroProgramItem*>& GetItems() const { return m_Items; }

private:
    MacroProgramList* m_List;
    std::vector<MacroProgramItem*> m_Items;
    std::wstring m_Name;
};

} // namespace Tovo::Measurements
