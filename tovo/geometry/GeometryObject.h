#pragma once
#include "tovo/geometry/Renderable.h"
#include "tovo/geometry/VertexConnections.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/utils/ThreadJob.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tovo::Utils {
class Progress;
}

namespace Tovo::Geometry {

class Geometry;
class GeometryGroup;

/// Triangle-mesh item of a scene. Holds the mesh arrays, its ids and the object's own jobs.
class GeometryObject : public Utils::ThreadJob, public Renderable
{
public:
    /// Job kind: split off the part connected to a face.
    static constexpr int SeparateJob = 0;
    /// Job kind: build the mesh's export blob.
    static constexpr int StlDataJob = 1;

    /// Object of the owning scene (may be null); ids −1, empty mesh.
    GeometryObject(Geometry* owner, bool userCreated);
    ~GeometryObject() override;

    /// The owning scene (null when there is none).
    Geometry* GetOwner() const { return m_Owner; }
    /// The object's id (−1 until the scene assigns one).
    int GetObjectId() const { return m_Id; }
    /// Id of the object this one was copied or cut from (−1 when none).
    int GetSourceId() const { return m_SourceId; }
    /// True for a nerve drawn by the user.
    bool IsUserCreated() const { return m_UserCreated; }

    /// Recomputes the face normals and the vertex normals (smooth faces only).
    void CalculateNormals();
    /// Recomputes the object-space box of the vertices; the box's lists stay.
    void UpdateBoundingBox();
    /// The object's box corners (tag 0, empty lists).
    Math::BoundingBox GetBoundingBox() const;

    /// Fills one face list per vertex (lists sized to the vertex count, pool set): every face
    /// appears in the lists of its corners. False when a list's array cannot be had.
    bool BuildVertexFaces(std::vector<VertexConnections>& lists) const;
    /// New object (same owner) of the faces whose bit in the face bit set equals wanted, with
    /// only the vertices they use; null when an array cannot be had.
    GeometryObject* CreateObjectFromFaceMask(const std::vector<uint32_t>& faceBits, bool wanted) const;

    /// Stores the progress sink (may be null) and the progress text of the object's jobs.
    void SetProgress(Utils::Progress* progress, const std::wstring& text);
    /// Splits off the part connected to startFace: on true, parts receives the connected part
    /// and the rest (the caller owns both); false when the mesh is one connected part.
    bool RunSeparateJob(int startFace, std::vector<GeometryObject*>& parts, std::vector<GeometryGroup*>& groups);
    /// Job body: runs the job kind last stored.
    void DoThreadJob() override;
    /// Separation job body with the arguments stored by RunSeparateJob.
    bool SeparateConnectedPart();

private:
    bool RunJob();

    int m_SourceId = -1;
    int m_Id = -1;
    Geometry* m_Owner;
    Math::BoundingBox m_BoundingBox;
    Utils::Progress* m_Progress = nullptr;
    int m_JobKind = SeparateJob;
    bool m_SeparateResult = false;
    int m_StartFace = 0;
    std::vector<GeometryObject*>* m_Parts = nullptr;
    std::vector<GeometryGroup*>* m_Groups = nullptr;
    bool m_UserCreated;
};

} // namespace Tovo::Geometry
