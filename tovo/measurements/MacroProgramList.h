#pragma once
// The measurement programs of a scene.

#include <string>
#include <vector>

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Math {
struct Matrix;
struct GeometryObjectPoint;
}

namespace Tovo::Measurements {

class MacroProgram;
class MacroProgramItem;
class Measurement;

/// The measurement programs of a scene with the current program and item indices (an index is
/// valid only below the size of its sequence, so a negative one means none). Every edit is one
/// undo step followed by the scene's StateModified, UpdateState and UpdateGeometry; choosing a
/// program or step restores the step's view and enters the program picking mode (25), whose
/// picks go to the current step's measurement. Programs are exchanged as XML files.
class MacroProgramList {
public:
    /// Step types, as the XML file and the measurements tab give them.
    enum ItemType { PointToPoint = 0, Angle = 1, Overjet = 2, Overbite = 3 };

    /// An empty program list of the owning scene (may be null).
    explicit MacroProgramList(Geometry::Geometry* owner) : m_Owner(owner) {}
    ~MacroProgramList();

    MacroProgramList(const MacroProgramList&) = delete;
    MacroProgramList& operator=(const MacroProgramList&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }

    /// Appends an empty program and makes it current.
    void AppendProgram(const std::wstring& name);
    /// Takes the current program out (the undo step keeps it); the first program becomes current.
    void RemoveCurrentProgram();
    void RenameCurrentProgram(const std::wstring& name);
    /// Makes program index current and restores the view of its first step.
    void SelectProgram(int index);
    MacroProgram* GetCurrentProgram() const;

    /// Appends a step of type with a new measurement named name, taking the present view.
    void AppendItem(const std::wstring& name, int type);
    /// Takes the current step out of the current program (the undo step keeps it).
    void RemoveCurrentItem();
    /// Makes step index of the current program current and restores its view.
    void SelectItem(int index);
    /// Renames the current step's measurement, or replaces it by a new one of another type.
    void ChangeCurrentItem(const std::wstring& name, int type);
    /// Replaces the current step's view by the present view.
    void StoreViewInCurrentItem();
    Measurement* GetCurrentItemMeasurement() const;
    int GetCurrentItemType() const;
    /// The step type of a measurement's class; 0 for any other class and for null.
    static int GetMeasurementType(const Measurement* measurement);
    /// A new measurement of a step type (point to point for an unknown one), or null.
    Measurement* CreateMeasurement(const std::wstring& name, int type) const;

    /// Forwards a picked point to the current step's measurement; false without a current step.
    bool AppendPointToCurrentItem(const Math::GeometryObjectPoint& point);
    /// The current step measurement's PickPoint; -1 without a current step.
    int PickCurrentItemPoint(float x, float y, const Math::Matrix& view, bool record);
    void SetCurrentItemPoint(int index, const Math::GeometryObjectPoint& point);
    void ClearCurrentItemPoints();
    /// Draws the measurements of the current program, the current step's as current.
    void DrawCurrentProgram() const;

    /// Writes the current program as a "Macro" XML file, through a temporary file moved over the
    /// target once complete. False (one log line, the file at path left as it was) without a
    /// current program or when the file cannot be written.
    bool ExportCurrentProgram(const std::wstring& path) const;
    /// Appends the programs of a "Macro" file or of the older "MeasurementsPrograms" file, as one
    /// undo step; the last program read becomes current with its last step.
    void Import(const std::wstring& path);

    /// The programs; the study reader and the undo commands insert and remove them directly.
    std::vector<MacroProgram*>& GetPrograms() { return m_Programs; }
    const std::vector<MacroProgram*>& GetPrograms() const { return m_Programs; }
    int& CurrentProgramIndex() { return m_CurrentProgram; }
    int& CurrentItemIndex() { return m_CurrentItem; }
    int GetCurrentProgramIndex() const { return m_CurrentProgram; }
    int GetCurrentItemIndex() const { return m_CurrentItem; }

private:
    MacroProgramItem* GetCurrentItem() const;
    // Restores the view of item and enters the program picking mode, recorded into set.
    void RestoreView(const MacroProgramItem& item, History::HistorySet* set);
    // The present view of the scene into item.
    void TakeView(MacroProgramItem& item) const;
    // StateModified, UpdateState, UpdateGeometry; without the first for a view change.
    void Notify(bool changed) const;

    Geometry::Geometry* m_Owner;
    std::vector<MacroProgram*> m_Programs;
    int m_CurrentProgram = 0;
    int m_CurrentItem = 0;
};

} // namespace Tovo::Measurements
