// Region notes painted on the meshes: creating a note, entering its painting mode and the brush
// that marks the faces around a picked point, one undo step per stroke.
#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/RegionNoteMark.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/history/notes/HistoryCommandRegionNote.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/NamedColors.h"

#include <new>

namespace Tovo::Geometry {

using History::Geometry::HistoryCommandGeometryObject;

namespace {

/// Pick mode of the region-note brush.
constexpr int RegionPaintPickMode = 22;
/// Mouse-action code of an open paint stroke.
constexpr int RegionStrokeMouseAction = 8;
/// A face is painted when one of its corners lies closer than this to the brush point (mm).
constexpr float RegionBrushRadius = 1.5f;

} // namespace

// ----------------------------------------------------------------------------------------------
std::uint8_t Geometry::AddRegionNote(const std::wstring& title, float x, float y, float z, bool useColor,
                                     std::uint32_t rgba)
{
    // The key is looked for before anything is allocated, so a full note map ends the call with
    // nothing to release.
    std::uint8_t key = 0;
    if (!GetFreeRegionNoteKey(key))
        return NoRegionNoteKey;
    auto* note = new (std::nothrow) Notes::RegionNote(this);
    auto* set = new (std::nothrow) History::HistorySet();
    if (!note || !set) {
        Utils::WriteLog("Geometry::AddRegionNote memory error");
        delete note;
        delete set;
        return NoRegionNoteKey;
    }
    // The parameters are recorded before ClearPicks and the assignments below touch them; recorded
    // later, the set would hold the new pick mode and region instead of the old ones.
    RecordParameters(set, set);
    ClearPicks();
    m_Parameters.pickMode = RegionPaintPickMode;

    // Starting from the note's own colour keeps its alpha when another note's colour is borrowed,
    // since that branch overwrites r, g and b only.
    Math::Color color = note->GetColor();
    if (useColor) {
        color.SetRGBA(rgba);
    } else if (!m_RegionNotes.empty()) {
        // rbegin gives the note with the greatest key, which need not be the newest: with keys 0,
        // 1 and 2 and note 1 removed, the next note gets key 1 and copies its colour from note 2.
        // The new note must not be in the map yet, or it could be found here as its own source.
        const Math::Color& last = m_RegionNotes.rbegin()->second->GetColor();
        color.r = last.r;
        color.g = last.g;
        color.b = last.b;
    } else {
        std::wstring name;
        color.SetRGB(static_cast<std::uint32_t>(Utils::NextNamedColor(name)));
    }
    note->SetStoredColor(color);
    note->SetTitle(title);
    note->SetStoredPosition(Math::Point(x, y, z));
    m_RegionNotes[key] = note;
    m_Parameters.currentRegionId = key;

    set->AddCommand(new History::Notes::HistoryCommandRegionNote(set, History::Notes::HistoryCommandRegionNote::Added,
                                                                 this, note, key));
    History::HistoryManager::GetInstance()->PushSet(set);
    StateModified();
    UpdateGeometry();
    UpdateState();
    return key;
}

// ----------------------------------------------------------------------------------------------
void Geometry::StartRegionPainting(std::uint8_t key)
{
    // Entering the mode for an existing note forms an undo set of its own. The set is allocated
    // first, so on failure the scene keeps its present mode.
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set) {
        Utils::WriteLog("Geometry::StartRegionPainting memory error");
        return;
    }
    RecordParameters(set, set);
    ClearPicks();
    m_Parameters.pickMode = RegionPaintPickMode;
    m_Parameters.currentRegionId = key;
    History::HistoryManager::GetInstance()->PushSet(set);
    StateModified();
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::PaintRegionFaces(const Math::GeometryObjectPoint& point)
{
    // Handles one brush point. The first call of a stroke opens the set in m_RegionStroke and
    // later calls add to it until EndRegionStroke pushes it. A hidden note refuses paint. True
    // means that the object was found and its undo command is ready, even if no face lay within
    // reach.
    const std::uint8_t key = m_Parameters.currentRegionId;
    const auto found = m_RegionNotes.find(key);
    if (found != m_RegionNotes.end() && !found->second->IsVisible())
        return false;
    GeometryObject* object = GetGeometryObject(point.objectId);
    if (!object)
        return false;

    if (!m_RegionStroke.set) {
        m_RegionStroke.set = new (std::nothrow) History::HistorySet();
        if (!m_RegionStroke.set) {
            Utils::WriteLog("Geometry::PaintRegionFaces memory error (1)");
            return false;
        }
        m_MouseActionCode = RegionStrokeMouseAction;
    }
    // operator[] creates a null entry for an object the stroke has not touched yet, and the
    // reference lets the new command be stored straight into it. One command per object serves the
    // whole stroke.
    HistoryCommandGeometryObject*& command = m_RegionStroke.commands[object];
    if (!command) {
        command = new (std::nothrow) HistoryCommandGeometryObject(
            m_RegionStroke.set, HistoryCommandGeometryObject::FaceFlags, this, object, object->GetParameters());
        if (!command) {
            // Takes out the null entry made above. The reference dangles from here on, so command
            // must not be used again before returning.
            m_RegionStroke.commands.erase(object);
            Utils::WriteLog("Geometry::PaintRegionFaces memory error (2)");
            return false;
        }
        m_RegionStroke.set->AddCommand(command);
    }

    const Vertex* vertices = object->GetVertices();
    Face* faces = object->GetFaces();
    // The limit is 1.5 * 1.5 = 2.25: a corner offset by (1, 1, 0) gives 2 and counts, one at (1.5,
    // 0, 0) gives 2.25 and does not. Vertex positions are used untransformed, so the point must be
    // in the mesh's own coordinates.
    const float limit = RegionBrushRadius * RegionBrushRadius;
    for (int f = 0; f < object->GetFaceCount(); ++f) {
        Face& face = faces[f];
        bool near = false;
        for (int corner : face.corners) {
            const Math::Vector offset = vertices[corner].position - point.point;
            if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z < limit) {
                near = true;
                break;
            }
        }
        if (!near || IsMarkedForNote(face, key))
            continue;
        // The flags have to be recorded before the mark changes them, or undo would have no
        // earlier state to return to.
        command->RecordFaceFlags(f);
        MarkForNote(face, key);
    }
    object->SetMeshChanged(true);
    UpdateGeometry();
    return true;
}

// ----------------------------------------------------------------------------------------------
void Geometry::EndRegionStroke()
{
    // The action code is reset even when no stroke is open. An open set goes to the history as a
    // whole, and then the pointer and the command map are emptied without deleting anything; left
    // filled, they would make the next stroke write into a set already pushed.
    m_MouseActionCode = 0;
    if (!m_RegionStroke.set)
        return;
    History::HistoryManager::GetInstance()->PushSet(m_RegionStroke.set);
    m_RegionStroke.set = nullptr;
    m_RegionStroke.commands.clear();
    UpdateState();
}

} // namespace Tovo::Geometry
