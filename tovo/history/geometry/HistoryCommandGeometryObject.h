#pragma once
// Undo of mesh edits: parameter blocks, removal and addition, baked transforms, face flags.

#include "tovo/history/HistoryCommand.h"
#include "tovo/math/Matrix.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovo::Geometry {
class Geometry;
class GeometryObject;
struct GeometryObjectParameters;
}

namespace Tovo::History::Geometry {

/// One edit of a mesh object of a scene; the kind chosen at construction says what it restores.
/// Removal and addition are one command whose kind flips at every Swap; a removed object is owned
/// by the command while the removal is in effect.
class HistoryCommandGeometryObject : public HistoryCommand {
public:
    /// What a command captures and restores.
    enum Kind : int {
        Parameters = 0,      ///< the object's parameter block
        Removed = 1,         ///< the object was taken out of the scene (owned here meanwhile)
        Added = 2,           ///< the object was put into the scene
        BakedTransform = 3,  ///< a matrix was applied to the vertices
        Replaced = 4,        ///< the object was interchanged with the object it links
        FaceFlags = 5,       ///< face flag words changed
        SectionRemoved = 6,  ///< a whole object replaced by section parts (held by the parts meanwhile)
        SectionAdded = 7,    ///< a whole object put back in place of its section parts
        ControlPoints = 8,   ///< the control points of a generated mesh changed
        JawMotion = 9,       ///< the scene's jaw-motion recording was replaced
        FlippedFaces = 10,   ///< the faces were reversed
        Deformation = 11     ///< the deformation map changed
    };

    /// Command of a kind on object (scene may be null) with a copy of parameters (null: the
    /// defaults). Kinds Removed and SectionRemoved remove the object's observers at once.
    HistoryCommandGeometryObject(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                                 Tovo::Geometry::GeometryObject* object,
                                 const Tovo::Geometry::GeometryObjectParameters* parameters);
    /// Baked-transform command (kind 3) keeping the matrix applied to the vertices.
    HistoryCommandGeometryObject(HistorySet* owner, Tovo::Geometry::Geometry* scene,
                                 Tovo::Geometry::GeometryObject* object,
                                 const Tovo::Geometry::GeometryObjectParameters* parameters,
                                 const Tovo::Math::Matrix& matrix);
    /// Pointer command (kind 9) keeping the scene's old jaw-motion recording.
    HistoryCommandGeometryObject(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene, void* pointer);
    ~HistoryCommandGeometryObject() override;

    /// Raises the scene's counter, or the object's for the kinds that edit it alone.
    void BeginUpdate() override;
    /// Exchanges the captured state with the live one (see Kind).
    void Swap() override;
    /// Lowers the counter raised by BeginUpdate and notifies once.
    void EndUpdate() override;
    /// A removal still in effect drops its reference of the object (deleting it when last).
    void Release() override;

    /// Records a face's current flag word before the caller changes it (kind 5).
    void RecordFaceFlags(int faceIndex);

    /// The current kind (flips for the add and remove kinds).
    int GetKind() const { return kind; }
    /// The object the command edits (may be null).
    Tovo::Geometry::GeometryObject* GetObject() const { return object; }

private:
    struct FaceFlag {
        int faceIndex;
        std::uint16_t flags;
    };

    // Exchanges the object's parameter block with the captured one.
    void SwapParameters();
    // Puts the object back into the scene's list, observed by the scene.
    void PutBack();
    // Takes the object out of the scene's list and removes its observers.
    void TakeOut();
    // Swaps the object with the object it links in the scene's list.
    void SwapReplacement();
    // Whether the kind edits the object alone (its own counter without a scene).
    bool EditsObjectOnly() const;

    Tovo::Geometry::Geometry* scene;
    Tovo::Geometry::GeometryObject* object;
    void* pointer = nullptr;
    int kind;
    std::unique_ptr<Tovo::Geometry::GeometryObjectParameters> parameters;
    Tovo::Math::Matrix matrix;
    std::vector<FaceFlag> faceFlags;
};

} // namespace Tovo::History::Geometry
