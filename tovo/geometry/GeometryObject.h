#pragma once
// The triangle-mesh item of a scene.
//
// The class is large, so its public part is grouped by area, each area opened by a banner that
// names the source implementing it. Areas, in order:
//   Construction, identity and lifetime ....... GeometryObject.cpp
//   Notifications ............................. GeometryObject_Notify.cpp
//   Parameter setters ......................... GeometryObject_Setters.cpp
//   Transform and manipulator ................. GeometryObject_Transform.cpp
//   Mesh upkeep, copies and digest ............ GeometryObject_Mesh.cpp
//   Meshes built from faces ................... GeometryObject_FromFaces.cpp
//   Jobs ...................................... GeometryObject_Jobs.cpp
//   Box hierarchy ............................. GeometryObject_BoundBox.cpp
//   Z-buffer solids ........................... GeometryObject_ZBuffer.cpp
//   Plane cut, clipping, optimisation, concavity GeometryObject_Optimize.cpp, _Clip.cpp, _Concavity.cpp
// The member data at the end of the class follows the same order.

#include "tovo/geometry/ClipVertex.h"
#include "tovo/geometry/ClipVertexD.h"
#include "tovo/geometry/GeometryObjectParameters.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/GridLayerMap.h"
#include "tovo/geometry/Moveable.h"
#include "tovo/geometry/Renderable.h"
#include "tovo/geometry/VertexConnections.h"
#include "tovo/geometry/WorkFace.h"
#include "tovo/history/HistoryUpdateCounter.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/ClippingPlane.h"
#include "tovo/math/MeshEdge.h"
#include "tovo/namedmatrices/NamedMatricesOwner.h"
#include "tovo/opengl/VertexBuffer.h"
#include "tovo/utils/ThreadJob.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tovo::Math {
class MD5;
}
namespace Tovo::Utils {
class Progress;
}
namespace Tovo::OpenGL {
class GLExtensions;
}

namespace Tovo::Geometry {

class ArticulatorTransform;
class CollisionTree;
class FaceChunks;
class Geometry;
class GeometryGroup;
class GeometryObjectObserver;
struct ZBuffer;

/// Triangle-mesh item of a scene (jaw model, tooth, gingiva, wafer, drill guide, imported mesh,
/// cut part or drawn nerve): the mesh arrays of Renderable and the transform of Moveable, an
/// undoable parameter block, an id that encodes what the mesh is, observers and the mesh
/// operations. Reference-counted: each holder calls Release and deletes the object when it
/// answers true.
class GeometryObject : public History::HistoryUpdateCounter,
                       public Utils::ThreadJob,
                       public Moveable,
                       public Renderable,
                       public GeometryObjectTypes,
                       public NamedMatrices::NamedMatricesOwner
{
public:
    /// Job kind: split off the part connected to a face.
    static constexpr int SeparateJob = 0;
    /// Job kind: build the mesh's export blob.
    static constexpr int StlDataJob = 1;
    /// Number of occlusion distance classes.
    static constexpr int OcclusionClassCount = 9;
    /// Per-vertex deformation weights: (weight, control id) pairs.
    using DeformationWeights = std::vector<std::vector<std::pair<float, int32_t>>>;

    // ==== Construction, identity and lifetime (GeometryObject.cpp) ====

    /// Object of the owning scene (may be null); id −1, empty mesh, reference count 1.
    GeometryObject(Geometry* owner, bool userCreated);
    /// Deletes the partner part and frees everything the object holds.
    ~GeometryObject() override;

    /// Reference count + 1.
    void AddRef();
    /// Reference count − 1; true when it reached 0 (the caller then deletes the object).
    bool Release();
    /// The reference count.
    int GetReferenceCount() const { return m_ReferenceCount; }
    /// Appends an observer; null is ignored.
    void AddObserver(GeometryObjectObserver* observer);
    /// Empties the observer list.
    void RemoveAllObservers();
    /// The observers, in notification order.
    const std::vector<GeometryObjectObserver*>& GetObservers() const { return m_Observers; }

    /// The object's id (−1 until the scene assigns one).
    int GetObjectId() const override;
    /// Sets the id (the scene's registry assigns it); no history.
    void SetObjectId(int id) { m_Id = id; }
    /// Id of the object this one was copied or cut from (−1 when none).
    int GetSourceId() const { return m_SourceId; }
    /// Sets the source id.
    void SetSourceId(int id) { m_SourceId = id; }
    /// Copy of the name.
    std::wstring GetName() const;
    /// Sets name and id; no history, no notification.
    void SetNameAndId(const std::wstring& name, int id);
    /// True when the id's kind is a tooth kind.
    bool IsTooth() override;
    /// True for ids below 0x20000.
    bool IsJawObject() const;
    /// 1 for a wafer, 2 for a drill guide, else 0.
    int GetPartKind() const override;
    /// The visible flag of the parameter block.
    bool IsVisible() override;
    /// Whether the jaw this object belongs to is shown in the owning scene.
    bool IsJawShown() const;
    /// True for a nerve drawn by the user.
    bool IsUserCreated() const { return m_UserCreated; }
    /// Marks the object as drawn by the user (the study reader restores it for drawn nerves).
    void SetUserCreated(bool userCreated) { m_UserCreated = userCreated; }
    /// Whether the user was already asked for the texture picture of the texture coordinates
    /// (a picture that could not be read leaves the coordinates and the object untextured).
    bool IsTexturePictureAsked() const { return m_TexturePictureAsked; }
    /// Notes that the user has been asked for the texture picture.
    void SetTexturePictureAsked() { m_TexturePictureAsked = true; }
    /// Whether the scene draws the object once more through what lies in front of it.
    bool IsHighlighted() const { return m_Highlighted; }
    /// Sets the see-through highlight.
    void SetHighlighted(bool highlighted) { m_Highlighted = highlighted; }
    /// The copy of the visible flag that the scene operations hiding objects in bulk take and
    /// give back. It lies outside the parameter block, so an undo of such a switch leaves it.
    bool GetSavedVisible() const { return m_SavedVisible; }
    /// Takes the copy of the visible flag.
    void SaveVisible() { m_SavedVisible = m_Parameters.visible; }
    /// The parameter block.
    GeometryObjectParameters* GetParameters() override;
    /// The parameter block.
    const GeometryObjectParameters* GetParameters() const override;
    /// Replaces the whole parameter block (history commands and study readers).
    void SetParameters(const GeometryObjectParameters& parameters);
    /// The nerve control points.
    std::vector<Math::Point>& GetNervePoints();
    /// Copies the occlusion vertex counts and areas per distance class.
    void GetOcclusionStatistics(int counts[OcclusionClassCount], float areas[OcclusionClassCount]) const;
    /// Sets all occlusion statistics to 0.
    void ResetOcclusionStatistics();
    /// Stores the occlusion statistics of one distance class (the occlusion computation).
    void SetOcclusionStatistics(int distanceClass, int count, float area);

    /// Whether the vertex buffer must be rebuilt before the next drawing.
    bool IsMeshChanged() const { return m_MeshChanged; }
    /// Sets or clears the rebuild request.
    void SetMeshChanged(bool changed) { m_MeshChanged = changed; }
    /// Whether only the colours of the vertex buffer must be refreshed.
    bool AreColorsChanged() const { return m_ColorsChanged; }
    /// Sets or clears the colour refresh request.
    void SetColorsChanged(bool changed) { m_ColorsChanged = changed; }
    /// rebuild true: full rebuild at the next paint; false: colour refresh only.
    void InvalidateRenderData(bool rebuild);
    /// Whether the drawing colours the mesh per vertex (stored with the study).
    bool GetRenderWithColor() const { return m_RenderWithColor; }
    /// Sets the per-vertex colouring flag.
    void SetRenderWithColor(bool withColor) { m_RenderWithColor = withColor; }

    /// The object this one stands for in the scene (interchange of cut parts); may be null.
    GeometryObject* GetReplacedObject() const { return m_ReplacedObject; }
    /// Links the object this one stands for (not owned).
    void SetReplacedObject(GeometryObject* object) { m_ReplacedObject = object; }
    /// The other side of a plane cut (owned); may be null.
    GeometryObject* GetPartnerPart() const { return m_PartnerPart; }
    /// Takes ownership of the other side of a plane cut, deleting a previous one.
    void SetPartnerPart(GeometryObject* part);
    /// Gives up the other side of a plane cut without deleting it: the caller owns it now.
    GeometryObject* TakePartnerPart()
    {
        GeometryObject* part = m_PartnerPart;
        m_PartnerPart = nullptr;
        return part;
    }
    /// The object this part replaced in the scene; may be null.
    GeometryObject* GetWholeObject() const { return m_WholeObject; }
    /// Sets the object this part replaced; the part holds a reference of it while linked, so the
    /// whole object lives as long as a part of it does.
    void SetWholeObject(GeometryObject* object);
    /// The section edges left by the last cut.
    std::vector<Math::MeshEdge>& GetSectionEdges() { return m_SectionEdges; }
    /// The edges the last edge check found bad.
    std::vector<Math::MeshEdge>& GetBadEdges() { return m_BadEdges; }

    // ==== Notifications (GeometryObject_Notify.cpp) ====

    /// Observers repaint (muted while a history command applies).
    void UpdateDrawing() override;
    /// Observers refresh their views (muted while a history command applies).
    void UpdateViews() override;
    /// Observers learn the shape or placement changed (muted while a history command applies).
    void UpdateGeometry() override;
    /// Observers learn the state changed (muted while a history command applies).
    void UpdateState() override;
    /// Observers learn the document changed (never muted).
    void StateModified() override;

    // ==== Parameter setters (GeometryObject_Setters.cpp) ====

    /// A parameter snapshot into set, or to the history manager when set is null.
    void RecordHistory(History::HistorySet* set) override;
    /// Sets the colour's RGB (alpha kept); nothing when the packed RGB is unchanged.
    void SetColor(const Math::Color& color, History::HistorySet* set);
    /// Replaces the name; nothing when equal.
    void SetName(const std::wstring& name, bool record);
    /// Sets the colour alpha, recording into set when one is given; no notification.
    void SetAlpha(float alpha, History::HistorySet* set);
    /// Sets the colour alpha, recording to the manager when asked; notifies.
    void SetAlpha(float alpha, bool record);
    /// Sets the moves-with-articulator flag; nothing when unchanged.
    void SetMovesWithArticulator(bool moves, History::HistorySet* set);
    /// Sets the before-treatment flag; nothing when unchanged.
    void SetBeforeTreatment(bool before, History::HistorySet* set);
    /// Sets the after-treatment flag; nothing when unchanged.
    void SetAfterTreatment(bool after, History::HistorySet* set);
    /// Replaces the deformation map and recomputes every vertex displacement.
    void SetDeformation(const std::map<int32_t, Math::Point>& deformation, History::HistorySet* set, bool record);
    /// Sets the per-vertex deformation weights (empty: none).
    void SetDeformationWeights(const DeformationWeights& weights);

    // ==== Transform and manipulator (GeometryObject_Transform.cpp) ====

    /// Object matrix × placement matrix.
    Math::Matrix GetMatrix() const override;
    /// Articulator matrix × scene matrix × GetMatrix (GetMatrix alone without an owning scene).
    Math::Matrix GetWorldMatrix() const override;
    /// Moves the active manipulator point by m and sets object matrix = m × object matrix.
    void Transform(const Math::Matrix& m, History::HistorySet* set);
    /// Moves only the active manipulator point by m.
    void TransformManipulator(const Math::Matrix& m, History::HistorySet* set);
    /// Object matrix = inverse scene matrix (identity without a scene); active point at origin.
    void ResetTransform(History::HistorySet* set);
    /// Drags the active manipulator point along the handle under the cursor.
    void MoveManipulator(const Math::Matrix& view, const Math::Point& cursor, const Math::Vector& delta, bool start);
    /// Handle vectors x (−20, 0, 0), y (0, −20, 0), z (0, 0, 20); the active point stays.
    void PlaceManipulator() override;
    /// Active point = box centre placed by GetMatrix; handles x, y, z point to −20 on their axes.
    void UpdateManipulatorAxes();
    /// No handle while the owning scene offers no manipulator mode, else the item's hit test.
    int HitTestManipulator(const Math::Matrix& view, const Math::Point& cursor, bool withRings) override;
    /// Writes the old object matrix to out and sets the object matrix to in.
    void ExchangeMatrix(Math::Matrix& out, const Math::Matrix& in) override;
    /// Writes the object matrix to out.
    void GetCurrentMatrix(Math::Matrix& out) override;

    // ==== Mesh upkeep, copies and digest (GeometryObject_Mesh.cpp) ====

    /// Recomputes the face normals and the vertex normals (smooth faces only).
    void CalculateNormals();
    /// Recomputes the object-space box of the vertices; the box's lists stay.
    void UpdateBoundingBox();
    /// The object's box corners (tag 0, empty lists).
    Math::BoundingBox GetBoundingBox() const;
    /// After vertices moved in place: clears the box hierarchy, recomputes normals and box.
    void RecalculateGeometry();
    /// Every edit of the vertices or faces in place, or swap of the arrays, ends here: the mesh
    /// generation goes up, so the drawing rebuilds and the box hierarchy is built anew at its
    /// next use.
    void MeshEdited();
    /// Replaces the mesh by a copy of source's (mirror 1: x negated, faces reversed).
    bool CopyMesh(const GeometryObject* source, int mirror);
    /// A copy of this object for the same scene (id −1, source id this id); null on failure.
    Item3D* Duplicate(DuplicationContext* context) override;
    /// Feeds visibility, articulator flag, matrix, group id, faces and vertices to the digest.
    void AddToDigest(Math::MD5& digest) const;
    /// Reverses every face (first and third corner, and texture pairs); normals recomputed.
    void ReverseFaces();
    /// Replaces the mesh by a raw buffer (u32 n, n × 3 f32, u32 m, m × 3 u32); false, with the
    /// mesh unchanged, when the buffer is short or a corner names no vertex.
    bool LoadRawMesh(const unsigned char* buffer, size_t length);

    // ==== Meshes built from faces (GeometryObject_FromFaces.cpp) ====

    /// New object of the unsplit work faces with sideCode and the work vertices they use,
    /// renumbered densely; null when no face qualifies or an array cannot be had.
    static GeometryObject* CreateObjectFromFaces(std::vector<WorkFace>& faces, std::vector<ClipVertex>& vertices,
                                                 int sideCode, const GeometryObjectParameters& parameters,
                                                 const std::vector<Math::MeshEdge>& sectionEdges, Geometry* owner,
                                                 bool keepOnlyUsedVertices);
    /// The same over double-precision work vertices (positions only).
    static GeometryObject* CreateObjectFromBooleanFaces(std::vector<WorkFace>& faces,
                                                        std::vector<ClipVertexD>& vertices, int sideCode,
                                                        const GeometryObjectParameters& parameters,
                                                        const std::vector<Math::MeshEdge>& sectionEdges,
                                                        Geometry* owner);
    /// New object (same owner) of the faces whose bit equals wanted, with only the vertices
    /// they use; null when an array cannot be had.
    GeometryObject* CreateObjectFromFaceMask(const std::vector<uint32_t>& faceBits, bool wanted) const;
    /// Replaces the mesh by the box at origin with edges u, v, w; false when arrays fail.
    bool CreateBox(const Math::Point& origin, const Math::Vector& u, const Math::Vector& v, const Math::Vector& w);
    /// Moves the vertices so that the box centre is the origin (matrices untouched).
    void CenterAtOrigin();

    // ==== Jobs (GeometryObject_Jobs.cpp) ====

    /// Stores the progress sink (may be null) and the progress text of the object's jobs.
    void SetProgress(Utils::Progress* progress, const std::wstring& text);
    /// Splits off the part connected to startFace: on true, parts receives the connected part
    /// and the rest (the caller owns both); false when the mesh is one connected part.
    bool RunSeparateJob(int startFace, std::vector<GeometryObject*>& parts, std::vector<GeometryGroup*>& groups);
    /// Builds the export blob through the progress sink (or at once) into the two locations.
    bool RunGetStlDataJob(unsigned char** data, uint32_t* size);
    /// Job body: runs the job kind last stored.
    void DoThreadJob() override;
    /// Separation job body with the arguments stored by RunSeparateJob.
    bool SeparateConnectedPart();
    /// Fills one face list per vertex (lists sized to the vertex count, pool set): every face
    /// appears in the lists of its corners. False when a list's array cannot be had.
    bool BuildVertexFaces(std::vector<VertexConnections>& lists) const;

    // ==== Box hierarchy (GeometryObject_BoundBox.cpp) ====
    // Reserved for the box hierarchy and collision tests; its members are declared here and in
    // the matching private section below.

    /// Builds the box hierarchy of the mesh in object space (the transform plays no part)
    /// unless it is built already for the mesh generation of now; the object's box is
    /// recomputed from the vertices first. The first-level boxes are split in parallel.
    void CalculateBoundBox();
    /// Splits box into a grid of about cellSize (children tagged from tag on), then each child
    /// with half the cell size and depth − 1; nothing at depth 0 or under 50 vertices or faces.
    void SplitBoundBox(Math::BoundingBox& box, float cellSize, int tag, int depth);
    /// Empties the root's child, vertex and face lists and clears the built flag, so that the
    /// next CalculateBoundBox builds the hierarchy anew (call after the vertices changed).
    void ResetBoundBox();
    /// True once CalculateBoundBox built the hierarchy, until ResetBoundBox or the next edit
    /// of the mesh.
    bool IsBoundBoxCalculated() const { return m_BoundBoxCalculated && m_BoundBoxGeneration == m_MeshGeneration; }
    /// The box hierarchy: the object's box with its child boxes and vertex and face lists.
    const Math::BoundingBox& GetBoundBox() const { return m_BoundingBox; }
    /// False when the last CalculateBoundBox met a vertex coordinate that is not a finite
    /// number: the hierarchy is then the root alone, and the collision tests refuse the object.
    bool HasFiniteBoundBox() const { return m_BoundBoxFinite; }
    /// The box hierarchy as the collision test walks it (its leaves' faces in small trees of
    /// their own), built on the first call after the hierarchy was built and kept until the
    /// mesh or the hierarchy changes; null while the hierarchy is not current. Callers on
    /// several threads at once share one build.
    std::shared_ptr<const CollisionTree> GetCollisionTree() const;

    // ==== End of box hierarchy ====

    // ==== Plane cut, clipping, optimisation and concavity (GeometryObject_Optimize.cpp,
    // GeometryObject_Clip.cpp, GeometryObject_Concavity.cpp) ====

    /// Vertices created on cut edges: key (smaller index << 32 | larger index) → work vertex.
    using EdgeSplitCache = std::unordered_map<uint64_t, int>;

    /// Thins the mesh by collapsing short edges, then flat vertices, and compacts the arrays;
    /// false, with the mesh untouched, when working memory cannot be had.
    bool OptimizeTriangles(float lengthThreshold, float angleThreshold, Utils::Progress* progress);
    /// Whether b may be merged into a (moved to target) without folding or pinching the surface.
    bool CanCollapseEdge(int a, int b, const std::vector<VertexConnections>& lists,
                         const std::vector<uint32_t>& alive, const Math::Point& target) const;
    /// Cuts the object placed by b × a × GetMatrix by the plane and appends the front and the back
    /// part (capped); false when a section outline could not be closed, leaving the parts open.
    bool CutByPlane(const Math::Matrix& a, const Math::Matrix& b, Math::ClippingPlane& plane,
                    std::vector<GeometryObject*>& output);
    /// Whether the prism may clip the object: its surface crosses the side walls only between the caps.
    bool CanClipByPrism(const Math::Matrix& sceneMatrix, const Math::Matrix& extraMatrix,
                        const std::vector<Math::Point>& polygon, const Math::Point& direction);
    /// Clips the object by the prism into the inside and the outside part (appended when they
    /// have faces); sectionsClosed (optional) receives false when a wall section stayed open.
    bool ClipByPrism(const Math::Matrix& sceneMatrix, const Math::Matrix& extraMatrix,
                     const std::vector<Math::Point>& polygon, const Math::Point& direction,
                     std::vector<GeometryObject*>& parts, bool insideVisible, int hiddenPartGroupId,
                     bool* sectionsClosed = nullptr);
    /// The part in front of the plane as a new object (null when empty), its section filled or
    /// left in the plane; sectionClosed (optional) receives false when the fill left a hole.
    GeometryObject* ClipInsideByPlane(const Math::Matrix& sceneMatrix, const Math::Matrix& extraMatrix,
                                      Math::ClippingPlane& plane, bool fillCap, bool* sectionClosed = nullptr);
    /// Index of the work vertex on edge (a, b) where the plane cuts it, created when missing.
    static int GetEdgeSplitVertex(EdgeSplitCache& cache, const Math::Plane& plane, std::vector<ClipVertex>& vertices,
                                  int a, int b);
    /// Whether edge (a, b) has a split vertex, written to vertex.
    static bool FindEdgeSplitVertex(const EdgeSplitCache& cache, int a, int b, int& vertex);
    /// True when every edge is used by exactly two faces; each bad directed edge is appended to
    /// the bad-edge list.
    bool CheckEdges(bool logEachEdge);
    /// Computes the per-vertex concavity values once; false when an array cannot be had.
    bool ShowConcavity();
    /// The concavity values (one per vertex), null until ShowConcavity succeeded.
    const double* GetConcavity() const { return m_Concavity.get(); }
    /// Numbers the undirected edges into the per-vertex triples (larger vertex, face, edge id) of
    /// the smaller vertex; the number of edge ids, or −1 when a list cannot be had.
    int BuildEdgeIds(std::vector<VertexConnections>& connections) const;
    /// Edge ids of the face's edges 0–1, 1–2 and 2–0 (zeros for a face index out of range).
    void GetFaceEdgeIds(const std::vector<VertexConnections>& connections, int face, int ids[3]) const;

    // ==== End of plane cut, clipping, optimisation and concavity ====

    // ==== Drawing and picking (GeometryObject_Draw.cpp, GeometryObject_Pick.cpp) ====

    /// Draws the mesh placed by b × a × GetMatrix with fixed-function OpenGL (vertex buffer, or
    /// immediate mode when none can be made), outlining it when it is the current item.
    void Paint(const Math::Matrix& a, const Math::Matrix& b, int renderWithColor, bool showSegments,
               bool forceColors, float alphaFactor);
    /// Paint with the object's own render-with-colour flag.
    void Draw(const Math::Matrix& a, const Math::Matrix& b, bool showSegments, bool forceColors, float alphaFactor);
    /// Rebuilds and uploads the vertex buffer from the mesh arrays (renderWithColor is not used).
    void FillVertexBuffer(int renderWithColor, bool showSegments);
    /// Paints the selected faces' colours into the buffer and uploads; asks for a full rebuild
    /// when the buffer's client arrays are gone.
    void UpdateSelectionColors();
    /// Sets the three colour entries of a selected face (flag 0x04) to colour × the table's
    /// factors with alpha; nothing for other faces.
    void SetFaceSelectionColor(int face, const Math::Color& color, const OpenGL::GLExtensions& table, float alpha);
    /// Draws the bounding box's twelve edges in green (nothing without a scene or while the
    /// scene's arches tab or study display flag is set).
    void DrawBoundingBox();
    /// Largest eye-space z of the box corners placed by b × a × object matrix.
    float GetMaxDepth(const Math::Matrix& a, const Math::Matrix& b);
    /// Nearest accepted face under (x, y) with the mesh projected by view × GetMatrix; on a hit
    /// lowers depth and fills result (point, this id, face index). False when invisible.
    bool PickFace(float x, float y, float& depth, const Math::Matrix& view, Math::GeometryObjectPoint& result,
                  const std::function<bool(const Math::Point&)>& filter);
    /// Whether the last FillVertexBuffer could create the vertex buffer.
    bool IsVertexBufferInUse() const { return m_VertexBufferInUse; }

    // ==== End of drawing and picking ====

    // ==== Mesh tools and measures (GeometryObject_Tools.cpp) ====

    /// Half the length of the face's cross product.
    float GetFaceArea(int face) const;
    /// Sum of the face areas (accumulated in double).
    float GetSurfaceArea() const;
    /// Enclosed volume: |sum of signed tetrahedra p0 · (p1 × p2) / 6|; 0 without faces.
    float GetVolume() const;
    /// Signed enclosed volume (SceneOrientation.h): negative for a closed mesh wound as the
    /// scene's meshes are.
    double GetSignedVolume() const;
    /// Replaces the mesh by the meshes of objects, each placed by its GetMatrix; false (mesh
    /// unchanged) when an array cannot be had.
    bool MergeMeshes(const std::vector<GeometryObject*>& objects);
    /// The same over the visible objects, each placed by articulator × extra × GetMatrix.
    bool MergeVisibleMeshes(const std::vector<GeometryObject*>& objects, const ArticulatorTransform& articulator,
                            const Math::Matrix& extra);
    /// Moves every vertex to the mean of the centroids of its faces, iterations times, then
    /// makes the normals and the bounding box of the moved mesh.
    void Smooth(int iterations);
    /// Joins vertices whose positions are equal within FLT_EPSILON and compacts the vertex
    /// array; false (mesh unchanged) when working memory cannot be had. Not reentrant.
    bool MergeDuplicateVertices();
    /// The invert command: reverses the faces as one undo step.
    void FlipFaces();
    /// The longest chain of border edges (running against their face's winding); false when
    /// the mesh has no border edge or a list cannot be had.
    bool GetLargestBorderLoop(std::vector<Math::MeshEdge>& edges) const;
    /// Per vertex (other vertex, face) pairs of the face edges: undirected under the smaller
    /// vertex, directed under the edge's first vertex. False when a list cannot be had.
    bool BuildEdgeConnections(std::vector<VertexConnections>& lists, bool directed) const;
    /// Per vertex each neighbouring vertex once; false when a list cannot be had.
    bool BuildVertexNeighbours(std::vector<VertexConnections>& lists) const;

    // ==== End of mesh tools and measures ====

    // ==== Drawn nerves (GeometryObject_Nerve.cpp) ====

    /// Appends a nerve point (undoable); user-created objects only.
    void AddNervePoint(const Math::Point& point);
    /// Replaces point index (recorded when record is true).
    void SetNervePoint(unsigned index, const Math::Point& point, bool record);
    /// Moves point index by delta (recorded when record is true).
    void MoveNervePoint(unsigned index, const Math::Vector& delta, bool record);
    /// 0 removes point index, 1 inserts a point before it, 2 after it (undoable).
    void EditNervePoints(unsigned index, int operation);
    /// Sets the tube's distance from the centre line (undoable).
    void SetNerveDiameter(float diameter);
    /// Rebuilds the closed tube mesh from the nerve points and diameter; user-created only.
    void BuildNerveTube();
    /// Carries a ring's side vector from the previous to the next centre-line direction.
    static void PropagateSideVector(Math::Vector& side, const Math::Vector& previous, const Math::Vector& next);

    // ==== End of drawn nerves ====

    // ==== Z-buffer solids (GeometryObject_ZBuffer.cpp) ====

    /// Trims the solid columns [start, end) of a width × height grid, sweeping until a sweep
    /// changes nothing, so that every column end is supported by its edge neighbours and no two
    /// columns touch only along an edge or a corner; an emptied cell gets mask 0 and the empty values.
    static void FilterZBufferPair(int32_t* start, int32_t* end, uint8_t* mask, int width, int height,
                                  int32_t emptyStart, int32_t emptyEnd);
    /// Depth for cell (x, y) interpolated between the column starts met along the line through
    /// the cell and the grid's centre (noneValue when an array is missing); writes the lowest end
    /// depth seen to out at the border of the filled region.
    static int EstimateZBufferGap(int x, int y, int width, int height, int limit, int noneValue,
                                  const int32_t* start, const int32_t* end, int32_t* out, const uint8_t* mask);
    /// New closed, smoothed mesh (of owner, not user-created) of the solid between the bottom and
    /// the top depths; null when the sizes differ or memory fails. Changes both buffers' depths.
    static GeometryObject* CreateObjectFromZTopAndBottomZBuffers(ZBuffer& top, ZBuffer& bottom, float sx, float sy,
                                                                 float sz, Geometry* owner);
    /// The same solid before smoothing: the voxel faces between solid and empty cells as quads.
    static GeometryObject* CreateVoxelObjectFromZBuffers(ZBuffer& top, ZBuffer& bottom, float sx, float sy,
                                                         float sz, Geometry* owner);
    /// Index of the vertex stored under corner (x, y) in layer; when missing the vertex count is
    /// stored there, the vertex (when vertices is given) placed at (x·sx, y·sy, level·sz) and the
    /// count raised.
    static int GetGridVertex(int x, int y, int level, GridLayerMap& layer, Vertex* vertices, int& vertexCount,
                             const Math::Vector& cellSize);
    /// Counting form of GetGridVertex: stores the vertex count under (x, y) when missing.
    static int RegisterGridKey(int x, int y, GridLayerMap& layer, int& vertexCount);

    // ==== End of z-buffer solids ====

private:
    // ---- Construction, identity and lifetime ----
    // Notifies every observer with the given operation unless a history command applies (muted).
    void NotifyObservers(void (GeometryObjectObserver::*operation)(), bool muted);
    // Recomputes normals, box and manipulator of a freshly built mesh.
    void FinishBuiltMesh();
    // Four floats side by side, as one vector.
    using PointLanes = float __attribute__((vector_size(16)));
    // Recomputes, through chunks made of this mesh's faces, the normals of the vertices from ..
    // to - 1 and of the faces whose first corner is one of them, from the positions of the
    // vertices their faces use. With moved, the vertices are where it says instead (a point in
    // the first three lanes, the fourth zero for a vertex no face uses), and those of from ..
    // to - 1 that faces use are moved there.
    void CalculateNormals(const FaceChunks& chunks, std::size_t from, std::size_t to,
                          const PointLanes* moved = nullptr);
    // A command of the kind with a copy of the parameter block, into set or to the manager.
    void RecordCommand(History::HistorySet* set, int kind);
    // Sets a flag of the block with a snapshot (own undo step when set is null); nothing when equal.
    void SetFlag(bool GeometryObjectParameters::*flag, bool value, History::HistorySet* set);

    int m_SourceId = -1;
    int m_Id = -1;
    int m_ReferenceCount = 1;
    GeometryObjectParameters m_Parameters;
    bool m_MeshChanged = true;
    bool m_ColorsChanged = false;
    bool m_RenderWithColor = false;
    DeformationWeights m_DeformationWeights;
    std::vector<GeometryObjectObserver*> m_Observers;
    std::vector<Math::MeshEdge> m_SectionEdges;
    std::vector<Math::MeshEdge> m_BadEdges;
    Math::BoundingBox m_BoundingBox;
    GeometryObject* m_PartnerPart = nullptr;
    GeometryObject* m_WholeObject = nullptr;
    GeometryObject* m_ReplacedObject = nullptr;
    bool m_UserCreated;
    bool m_TexturePictureAsked = false;
    bool m_Highlighted = false;
    bool m_SavedVisible = true;
    int m_OcclusionCounts[OcclusionClassCount] = {};
    float m_OcclusionAreas[OcclusionClassCount] = {};

    // ---- Jobs ----
    bool RunJob();

    Utils::Progress* m_Progress = nullptr;
    int m_JobKind = SeparateJob;
    bool m_StlDataResult = false;
    bool m_SeparateResult = false;
    int m_StartFace = 0;
    std::vector<GeometryObject*>* m_Parts = nullptr;
    std::vector<GeometryGroup*>* m_Groups = nullptr;

    // ---- Box hierarchy ----
    bool m_BoundBoxCalculated = false;
    bool m_BoundBoxFinite = true;
    // The mesh generation the hierarchy was built at.
    std::uint64_t m_BoundBoxGeneration = 0;
    // Drops the collision tree (the hierarchy is built anew or reset).
    void DropCollisionTree();
    // The collision tree of the current hierarchy once a test asked for it.
    mutable std::mutex m_CollisionTreeMutex;
    mutable std::shared_ptr<const CollisionTree> m_CollisionTree;
    // ---- End of box hierarchy ----
    // ---- Plane cut, clipping, optimisation and concavity ----
    // Faces whose normals OptimizeTriangles recomputes: normalise((p2 − p1) × (p0 − p1)).
    void RecomputeFaceNormal(Face& face) const;
    // Moves b's faces onto a (at target) after a collapse; false when a list could not grow.
    bool CollapseEdge(int a, int b, const Math::Point& target, std::vector<VertexConnections>& lists,
                      std::vector<uint32_t>& alive, std::vector<uint32_t>& touched);
    // Gives a part built from the work faces of sideCode the texture coordinates and vertex colours
    // of the mesh faces they came from (origins: mesh face of each work face, none for caps).
    void CopySourceAttributes(GeometryObject& part, const std::vector<WorkFace>& faces,
                              const std::vector<ClipVertex>& vertices, int32_t sideCode,
                              const std::vector<int>& origins) const;

    float m_CollapseMargin = 0.0f;
    std::unique_ptr<double[]> m_Concavity;
    // ---- End of plane cut, clipping, optimisation and concavity ----
    // ---- Drawing and picking ----
    // Alpha of the drawing: the colour's, or that of the group the object belongs to.
    float GetDrawingAlpha() const;
    // Immediate-mode triangles of the mesh (no vertex buffer).
    void DrawImmediate(const Math::Color* colors, bool withColors, float alphaFactor) const;

    OpenGL::VertexBuffer m_VertexBuffer;
    bool m_VertexBufferInUse = false;
    // ---- End of drawing and picking ----
    // ---- Mesh tools and measures ----
    // Replaces the mesh by the given meshes, each placed by its matrix; false (mesh unchanged)
    // when an array cannot be had.
    bool MergePlacedMeshes(const std::vector<std::pair<const GeometryObject*, Math::Matrix>>& placed);
    // ---- End of mesh tools and measures ----
    // ---- Drawn nerves ----
    // Records a control-points command (before a change) when the object is user created.
    void RecordNerveCommand();
    // Rebuilds the tube and sends the notifications of a nerve edit.
    void FinishNerveEdit();
    // ---- End of drawn nerves ----
};

} // namespace Tovo::Geometry
