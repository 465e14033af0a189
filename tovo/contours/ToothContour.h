#pragma once
// The contour of one tooth on the jaw model.

#include "tovo/contours/ToothContourClipState.h"
#include "tovo/geometry/WorkFace.h"
#include "tovo/geometry/WorkVertex.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/PlaneD.h"
#include "tovo/math/MeshEdge.h"
#include "tovo/math/VectorD.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tovo::Geometry {
class Geometry;
class GeometryObject;
}

namespace Tovo::History {
class HistorySet;
}

namespace Tovo::Brackets {
class BracketTooth;
}

namespace Tovo::Geometry {
class VertexConnections;
}

namespace Tovo::Contours {

class GeometryObjectHelperData;

/// A tooth contour of a scene, kept under its tooth index; the scene owns it.
class ToothContour {
public:
    /// An empty tooth contour of the owning scene (may be null).
    explicit ToothContour(Geometry::Geometry* owner) : m_Owner(owner) {}
    virtual ~ToothContour() = default;

    ToothContour(const ToothContour&) = delete;
    ToothContour& operator=(const ToothContour&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }
    /// A new contour of the same scene with this one's points, name, closed flag, cone tilt,
    /// neighbours, clip states, construction points, contact-zone ends, contact edges, contact
    /// edge and separation planes (the contact point left at zero); null when it cannot be
    /// allocated.
    std::unique_ptr<ToothContour> Copy() const;

    /// The contour's points: object coordinates, the mesh object and the face under each.
    std::vector<Math::GeometryObjectPoint>& GetPoints() { return m_Points; }
    const std::vector<Math::GeometryObjectPoint>& GetPoints() const { return m_Points; }

    /// The contour's name.
    const std::wstring& GetName() const { return m_Name; }
    /// Names the contour "Tooth:" (translated) and the FDI number of the tooth index (0-31:
    /// (quadrant - 1) x 8 + number - 1); "Object" for any other index.
    void SetNameByToothIndex(int toothIndex);

    /// Whether the contour is closed and complete.
    bool IsFinished() const { return m_Finished; }
    /// Sets the finished flag.
    void SetFinished(bool finished) { m_Finished = finished; }

    /// The first point whose place on screen (the point placed by its mesh's world matrix in
    /// the owning scene, then by view) lies within 0.01 of (x, y), the x distance scaled by
    /// aspect (the view's width over its height), that no shown mesh hides (nothing under its
    /// place nearer than itself) and whose face turns its outer side to the viewer; points on
    /// hidden meshes or without a face of their mesh are not picked. -1 when none does or there
    /// is no owner.
    int PickPoint(float x, float y, float aspect, const Math::Matrix& view) const;
    /// Moves the point at index to point during a drag; the count points on each side of it
    /// (at most all others) follow over the surface, neighbour g by the share 1 - g / (count + 1)
    /// of the move. The drag's first move records the points as they were (its own undo step), so
    /// one drag is one step. Then StateModified, UpdateDrawing, UpdateState. The result of the
    /// last neighbour's move: false with no neighbour to move or an index outside the list.
    bool DragPoint(int index, unsigned count, const Math::GeometryObjectPoint& point);
    /// Records into set the point at index and the count points on each side of it (at most all
    /// others; the ones before first) as they are, then UpdateDrawing. Nothing without a set.
    void RecordMovedPoints(int index, int count, History::HistorySet* set);
    /// Walks point over the surface of its mesh toward target for the straight distance to it,
    /// in the plane through the point, the target and the point's face normal: its position and
    /// face become where the walk ends. True and the point unchanged when the owner has no such
    /// mesh; false and the point unchanged when the target is the point, the point has no face,
    /// or the walk meets a mesh border or a face it cannot cross.
    bool MovePointOnSurface(Math::GeometryObjectPoint& point, const Math::VectorD& target) const;
    /// Starts a point drag with its record in set: the point at index and the count points on
    /// each side of it as they are (as the drag's first move would record them); the drag's moves
    /// then record nothing more. Nothing without a set or for an index outside the list.
    void BeginPointDrag(int index, unsigned count, History::HistorySet* set);
    /// Ends a point drag: the next DragPoint starts a new undo step.
    void EndPointDrag() { m_DragRecorded = false; }
    /// Appends the point. Recorded, it is an undo step (into the set, which is then pushed, or
    /// its own) followed by StateModified, UpdateState and UpdateDrawing; unrecorded, nothing
    /// else happens.
    void AppendPoint(const Math::GeometryObjectPoint& point, bool record, History::HistorySet* set);
    /// Records the point at index as added: into the set, which is then pushed, or as its own
    /// undo step; then UpdateDrawing.
    void RecordPointAdded(int index, History::HistorySet* set);
    /// Records the point at index as removed, as its own undo step; then UpdateDrawing.
    void RecordPointRemoved(int index);
    /// Removes the point at index as its own undo step (an index outside the list removes
    /// nothing); in either case StateModified, UpdateDrawing and UpdateState follow.
    void RemovePoint(int index);
    /// Removes every point and opens the contour. With a set, the sections put back, the closed
    /// flag and every point (the last first) are recorded into it, which the caller pushes;
    /// without one the clearing cannot be undone. No notification.
    void RemoveAllPoints(History::HistorySet* set);
    /// Splits the longer of the two edges at the point at index (the contour taken as closed;
    /// the edge to the next point on a tie): a copy of the point walked over its mesh toward the
    /// edge's midpoint (MovePointOnSurface) goes between the edge's ends as its own undo step.
    /// Then StateModified, UpdateDrawing, UpdateState. False (nothing inserted) for an index
    /// outside the list, a contour of fewer than two points, no mesh for the point, or a walk
    /// that cannot reach the midpoint.
    bool InsertMidPoint(int index);
    /// Draws the contour of tooth index t: a small lit sphere at each point and the closed loop
    /// through them, each point placed by its own mesh's world matrix; the scene's current tooth
    /// in the settings' contour colours (19 points, 20 open line, 21 closed line) and line widths
    /// (thickness 20 open, 21 closed), other teeth in blue. Leaves lighting off.
    void Paint(int t) const;
    /// The mean of the points (object coordinates); the zero point when there are none.
    Math::Point GetCenter() const;
    /// Tilt of the root-cone preview in degrees (1 until set).
    int GetConeRotation() const { return m_ConeRotation; }
    /// Sets the tilt of the root-cone preview.
    void SetConeRotation(int degrees) { m_ConeRotation = degrees; }
    /// Draws the root tip of the cone tooth index t will receive: a translucent cone (settings
    /// colour 22, alpha 0.5, both faces) past the deepest contour point along the cone axis of
    /// its bracket tooth, sized by the crown's widths; placed by the world matrix of the first
    /// point's mesh. Nothing without points, without a bracket tooth for t (or with its two
    /// cone-axis points at one place) or for a crown narrower than 0.2 either way. Leaves lighting on and depth testing off.
    void PaintCone(int t) const;
    /// Draws the root-cone axis of tooth index t (the cone-axis points of its bracket tooth, placed
    /// by the world matrix of the first point's mesh) in settings colour 22, dimmed where hidden;
    /// nothing without points or without a bracket tooth for t. Leaves lighting off.
    void PaintConeAxis(int t) const;

    // ==== Shortest contour paths (ToothContour_Paths.cpp) ====

    /// Appends the cheapest path over the mesh of data from the corner of from's face nearest to
    /// from to the corner of to's face nearest to to: first inside data's search region, over the
    /// whole mesh when the region does not join them. False when neither search finds a path or
    /// a point has no face.
    static bool FindPathBetweenPoints(std::vector<Math::GeometryObjectPoint>& output, GeometryObjectHelperData* data,
                                      const Math::GeometryObjectPoint& from, const Math::GeometryObjectPoint& to);
    /// Appends the cheapest path from vertex start to vertex end through the vertices that data's
    /// region allows (the start excluded, the end included; each point on a face of its vertex).
    /// An edge costs its length times the concavity weight of the vertex it leads to. False (the
    /// output unchanged) when the region does not join them or start equals end.
    static bool FindPathInRegion(std::vector<Math::GeometryObjectPoint>& output, GeometryObjectHelperData* data,
                                 int start, int end);
    /// The same search over every vertex of the mesh (the region is reset to the whole mesh).
    static bool FindPathOnAllModel(std::vector<Math::GeometryObjectPoint>& output, GeometryObjectHelperData* data,
                                   int start, int end);
    /// Removes the points that lie on no face (index -1); a list left with fewer than two points
    /// is emptied.
    static void DropUnplacedPoints(std::vector<Math::GeometryObjectPoint>& points);

    // ==== Placing points on the tooth region (ToothContour_Placement.cpp) ====

    /// Re-spaces the list along its length (the closing segment taken as the way on): of the
    /// targets every 0.2 or a little more from the first point, the first, the first more than
    /// 0.8 beyond it and then each first one at least 0.5 beyond the last kept; the new points
    /// carry the first point's object id and no face. A list of 4 points or fewer is emptied.
    static void ResamplePoints(std::vector<Math::GeometryObjectPoint>& points);
    /// Replaces the list by the points PlacePointOnRegion can place on the region's faces (the
    /// direction the region's mean face normal), in order; a list of fewer than two is emptied.
    void ProjectPointsOntoRegion(const std::vector<int>& region, std::vector<Math::GeometryObjectPoint>& points) const;
    /// Point index of the list placed on a region face of the list's first point's mesh: the
    /// nearest hit of the line along direction inside a face whose first corner lies within 2 of
    /// the point, when nearer than 0.6; otherwise a random spot of the face of the nearest corner
    /// within 1 (0.2 to 0.7 of the way toward its other corners; the draws repeat within one
    /// second); otherwise the point with face -1. The point unchanged without such a mesh.
    Math::GeometryObjectPoint PlacePointOnRegion(const std::vector<int>& region,
                                                 const std::vector<Math::GeometryObjectPoint>& points, int index,
                                                 const Math::VectorD& direction) const;
    /// Adds the mean normal of the region's faces (of the mesh of the list's first point) to
    /// normal and normalises it; nothing without that mesh or with an empty region.
    void AverageFaceNormal(const std::vector<int>& region, const std::vector<Math::GeometryObjectPoint>& points,
                           Math::VectorD& normal) const;

    // ==== Smoothing and the cone axis (ToothContour_Smooth.cpp) ====

    /// Two passes of 0.3 x the point + 0.35 x each neighbour over the closed list; a point that
    /// would rise or sink by 0.1 or more keeps its height; every point takes the first point's
    /// object id. A list of fewer than two points is emptied.
    static void SmoothPoints(std::vector<Math::GeometryObjectPoint>& points);
    /// The same with GetSmoothingWeights around the points nearest to the third and fourth anchor.
    static void SmoothPointsAnchored(std::vector<Math::GeometryObjectPoint>& points,
                                     const std::vector<Math::GeometryObjectPoint>& anchors);
    /// Weights of the point itself, its previous and its next neighbour on a closed list of count
    /// points with the two anchor indices: an anchor holds itself (0.9) and draws the smoothing of
    /// the points within 7 of it toward its side.
    static std::array<float, 3> GetSmoothingWeights(int count, int index, const std::array<int, 2>& anchors);
    /// Two passes moving each point over the surface toward 0.2 x itself + 0.4 x each neighbour
    /// when its neighbours' faces face alike (normals' dot product at least 0.4); points beside a
    /// neighbour without a face stay. Nothing without the first point's mesh.
    void SmoothOnSurface(std::vector<Math::GeometryObjectPoint>& points) const;
    /// The same with the anchored weights.
    void SmoothOnSurfaceAnchored(std::vector<Math::GeometryObjectPoint>& points,
                                 const std::vector<Math::GeometryObjectPoint>& anchors) const;
    /// Sets the tooth's root-cone axis from the contour: without a computed bracket axis, along
    /// the mean inward face normal under the points through their centre, extended; with one,
    /// from its measurement points (M1 and (M0 + M2) / 2 for incisors and canines, (M1 + M2) / 2
    /// and (M0 + M3) / 2 for the others). False without tooth, points or the first point's mesh.
    bool PlaceConeAxis(Brackets::BracketTooth* tooth) const;

    // ==== Working-mesh helpers (ToothContour_WorkMesh.cpp) ====

    /// Appends a face with the corners, the smooth flag and every other field zero; with
    /// computeNormal its normal is computed at once.
    static void AddWorkFace(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices, int c0,
                            int c1, int c2, bool computeNormal);
    /// Sets the face's unit normal (p2 - p1) x (p0 - p1); a smooth face also adds the unnormalised
    /// normal to its corners' normals, renormalising them. A degenerate face gets a zero normal.
    static void ComputeWorkFaceNormal(std::vector<Geometry::WorkFace>& faces,
                                      std::vector<Geometry::WorkVertex>& vertices, int face);
    /// Gives label to every edge with data 0 that the vertex reaches through edges sharing
    /// vertices (labelled edges are not crossed); any chain length, no recursion.
    static void LabelEdgeComponent(std::vector<Math::MeshEdge>& edges, int vertex, int label);
    /// Whether point lies behind the plane parallel to plane through the foot of reference on
    /// it, moved by one against the plane's normal, by more than 0.05.
    static bool IsBelowShiftedPlane(const Math::VectorD& point, const Math::PlaneD& plane,
                                    const Math::VectorD& reference);
    /// Whether point lies in front of the wall that stands on the edge along its edge plane's
    /// normal (the side the chain's surface lies on; on the wall counts as in front).
    static bool IsInFrontOfEdgeWall(const std::vector<Geometry::WorkVertex>& vertices, const Math::MeshEdge& edge,
                                    const Math::PlaneD& edgePlane, const Math::VectorD& point);
    /// Whether p lies behind the wall through the edge's first vertex and q along the edge
    /// plane's normal.
    static bool IsBehindPointWall(const std::vector<Geometry::WorkVertex>& vertices, const Math::VectorD& q,
                                  const Math::VectorD& p, const Math::MeshEdge& edge, const Math::PlaneD& edgePlane);
    /// Whether the segment from q to r passes through the wall of a chain edge other than edge n
    /// (the wall along the edge plane's normal, between the planes across the edge at its ends).
    static bool SegmentCrossesEdgeWalls(const std::vector<Geometry::WorkVertex>& vertices,
                                        const std::vector<Math::MeshEdge>& chain,
                                        const std::vector<Math::PlaneD>& edgePlanes,
                                        const std::vector<Math::VectorD>& directions, const Math::VectorD& q,
                                        const Math::VectorD& r, size_t n);

    // ==== Faces around a tooth (ToothContour_Select.cpp) ====

    /// The faces of the working mesh (ascending) whose three corners lie inside the sphere around
    /// the tooth: twice the spread of its four measurement points around their mean, or without
    /// them three times the spread of the contour's points. Removed faces (split) flag no corner
    /// but are selected when others flagged all theirs; the vertex flags hold the inside marks.
    /// With keepPoints the selected faces' corners go to the plane points. Nothing without owner.
    void SelectFacesAroundTooth(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                std::vector<int>& selected, const Brackets::BracketTooth* tooth, bool keepPoints);
    /// The faces of the mesh of the first point (ascending) whose three corners lie inside the
    /// sphere of twice the points' spread around their mean. Nothing without points, owner or mesh.
    void SelectObjectFacesAroundPoints(std::vector<int>& selected, const std::vector<Math::GeometryObjectPoint>& points,
                                       bool keepPoints);
    /// The same around the contour's own points.
    void SelectObjectFacesAroundContour(std::vector<int>& selected, bool keepPoints);

    // ==== Preparing the clipping (ToothContour_ClipPrepare.cpp) ====

    /// Reverses the walk of the points (the first stays first) when it turns with the cone axis
    /// of tooth toothIndex; the moved points are recorded into set. Nothing without points,
    /// owner or that tooth.
    void OrientContour(int toothIndex, History::HistorySet* set);
    /// Puts each point on the working face it lies over among those with a corner within 3 of
    /// it (the face of the nearest such corner); a point over none is removed, recorded into set.
    void SnapPointsToWorkMesh(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                              History::HistorySet* set);
    /// Sets the contact edge to the corners of the selected faces nearest to the two ends of the
    /// contact zone; answers the selection's size.
    int FindContactEdge(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                        const std::vector<int>& selected);
    /// Removes (split flag) the selected jaw faces in the gap to the right neighbour: within 2 of
    /// an end of the contact zone and across it, 0.4 past its ends, along the cone axis of tooth
    /// toothIndex. With keepPoints the corners of every removed selected face go to the plane
    /// points. Nothing without points or that tooth; answers the selection's size.
    int RemoveContactFaces(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                           const std::vector<int>& selected, int toothIndex, bool keepPoints);

    // ==== Clipping a tooth out of the jaw (ToothContour_Clip.cpp) ====

    /// Cuts the working mesh along the closed contour: one clip state per point, each cutting
    /// the faces near its segment with a plane through the segment, tilted around it until the
    /// cut joins the neighbours' cuts. The new faces join selected (the faces around the tooth).
    /// False, with the cuts made so far kept, without points, without the first point's mesh or
    /// its concavity, or when a segment finds no plane; the clip states stay as built.
    bool ClipToothByToothContour(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                 std::vector<int>& selected);

    // ==== The gum after clipping (ToothContour_ClipGum.cpp) ====

    /// Moves vertex a to the middle of edge (a, b) and b's faces onto a, unless that folds one
    /// of their live faces (split flag set) over or joins the surface at more than the edge's
    /// faces (it would stop being manifold); lists hold each vertex's faces.
    static bool CollapseEdge(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                             std::vector<Geometry::VertexConnections>& lists, int a, int b);
    /// Drops every edge-connected piece of minimum faces or fewer.
    static void KeepLargeComponents(std::vector<Geometry::WorkFace>& faces,
                                    std::vector<Geometry::WorkVertex>& vertices, unsigned minimum);
    /// Collapses, passes times, the edges shorter than limit and the edges of needle faces
    /// (an angle within 5 degrees of 0 or 180) of the smooth faces away from faces that are not
    /// smooth; the collapsed faces get their split flag for the caller to remove.
    static void CollapseShortAndNeedleEdges(std::vector<Geometry::WorkFace>& faces,
                                            std::vector<Geometry::WorkVertex>& vertices, float limit, int passes);
    /// Smooths the surface made from firstNewFace on and levels rings around it: each vertex
    /// moves toward its neighbours' mean, by at most its ring's share of the axis limits per
    /// iteration; vertices of faces beside faces that are not smooth stay.
    static void SmoothFilledSurface(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                    unsigned firstNewFace, unsigned levels, float limitX, float limitY, float limitZ,
                                    int iterations);

    // ==== Separating a clipped tooth (ToothContour_Separate.cpp) ====

    /// Label of the faces cut off the jaw that belong neither to the jaw nor to a tooth.
    static constexpr uint8_t CutOffLabel = 0xFF;
    /// Splits the jaw's faces (label 0) along the cut edges of the clip states: the biggest piece
    /// of more than 100 faces stays jaw, the next biggest becomes the tooth (its faces get the
    /// tooth code as label and side code), every other piece gets CutOffLabel. Faces labelled
    /// before take no part. False, with the faces unchanged and one log line, without clip states
    /// or when the cut leaves fewer than two such pieces.
    bool FindClipedTeeth(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                         int toothCode);

    // ==== Closing the holes in the jaw (ToothContour_Holes.cpp) ====

    /// The border loop of the jaw's faces (label 0) through key as a chain, each edge against
    /// its face's direction; with keepPoints its edges' ends go to the plane points. False when
    /// no border edge touches key.
    bool FindBorderLoopThrough(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                               std::vector<Math::MeshEdge>& edges, int key, bool keepPoints);
    /// Closes the part of the hole at the contact edge: the shorter arc of the border loop
    /// through its first vertex between its two vertices, bridged straight. Nothing without a
    /// contact edge or a loop through it.
    void CloseContactHole(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices);
    /// Fills every border chain of the jaw's faces that is still open; false when the edge
    /// table cannot be had.
    static bool CloseAllHoles(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices);
    /// With a != b keeps the shorter arc of the loop from a to b (the arc from a to b on a tie)
    /// and closes it by a straight row of four new vertices; then fills the loop. False for an
    /// empty loop, an a on no edge start or an empty arc.
    static bool CloseHoleBetween(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                 std::vector<Math::MeshEdge>& edges, int a, int b);
    /// Fills the loop with four rings of new vertices, each ring halving the edges and moving
    /// 0.1, 0.3, 0.3, 0.2 of the way to the centre across and 0, 0.6, 0.25, 0.1 in height, then a
    /// fan to a new vertex at the centre; the rings stop once three edges are left. New faces are
    /// wound as the loop's faces. Where the rings of a closed loop fold over its border seen from
    /// +z (a loop that narrows, as the joined holes of teeth in contact, or has notches), the loop
    /// is split along the inner chord shortest against the arc it cuts off, by a straight row of
    /// new vertices, and each part filled the same way around its own centre.
    static bool FillLoopByRings(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                std::vector<Math::MeshEdge> edges, const Math::VectorD& centre);

    // ==== Neighbours and the contact zone (ToothContour_Contact.cpp) ====

    /// Sets the right and left neighbours of this contour, kept by the owner under toothIndex,
    /// from the owner's contours: "right" is toward tooth 18 in the upper jaw and toward 48 in
    /// the lower. A side whose next tooth has no contour keeps its value; one whose next contour
    /// has no points takes the tooth after it when the two contours come close, else -1.
    void FindNeighbours(int toothIndex);
    /// Whether the owner's contours of a and b come closer than 5 at every third point of each;
    /// false when either is missing or b has no points.
    bool AreContoursClose(int a, int b) const;
    /// Finds the contact with the right neighbour's contour: the contact point is the own point
    /// nearest to it; the ends of the zone are the midpoints of the last pairs closer than 2
    /// walking half the contour forward and backward from there. Values nothing qualifies for
    /// stay. Nothing without points, right neighbour or its contour.
    void FindContactZone();
    /// Tooth index of the neighbour toward the patient's right; -1 for none.
    int GetRightNeighbour() const { return m_RightNeighbour; }
    /// Tooth index of the neighbour toward the patient's left; -1 for none.
    int GetLeftNeighbour() const { return m_LeftNeighbour; }
    /// The own contour point nearest to the right neighbour's contour.
    const Math::VectorD& GetContactPoint() const { return m_ContactPoint; }
    /// The forward end of the contact zone with the right neighbour.
    const Math::VectorD& GetContactStart() const { return m_ContactStart; }
    /// The backward end of the contact zone with the right neighbour.
    const Math::VectorD& GetContactEnd() const { return m_ContactEnd; }
    /// The chain of border edges of the clipped crown toward the right neighbour (vertex indices
    /// of the crown mesh).
    std::vector<Math::MeshEdge>& GetRightContactEdges() { return m_RightContactEdges; }
    /// The same toward the left neighbour.
    std::vector<Math::MeshEdge>& GetLeftContactEdges() { return m_LeftContactEdges; }
    /// Sets the plane that separates this crown from its right neighbour's, and the neighbour's
    /// left plane to the same: through the middles of the two chains' facing ends and the middle
    /// of the crowns' tips (the lowest first vertex of each chain on an upper crown, the highest
    /// on a lower one). When that plane leans more than 45 degrees from the line between the
    /// crowns' centres (vertex means), as on a level border whose tips lie on or near the line
    /// through its ends, the plane holds that line and faces the neighbour as squarely as the line
    /// lets it, or, when no such plane leans less, stands square to the line between the centres
    /// through the three points' mean. With keepPoints the three points go to the plane points.
    /// Nothing without the right neighbour's contour, either crown's vertices or either chain, or
    /// for a chain edge past its crown's vertices.
    void CreateNeighbourPlane(const Geometry::GeometryObject* neighbourCrown, const Geometry::GeometryObject* ownCrown,
                              bool keepPoints);
    /// The plane between this crown and its right neighbour's, once made.
    const std::optional<Math::PlaneD>& GetRightPlane() const { return m_RightPlane; }
    /// The plane between this crown and its left neighbour's, once made.
    const std::optional<Math::PlaneD>& GetLeftPlane() const { return m_LeftPlane; }

    /// Whether the contact chain of the side (0 right, 1 left; any other: false) bows out far
    /// enough to need a side wall: a chain of at least 10 edges with the first vertex of an edge
    /// after the first more than 0.8 from the plane through the chain's ends and the centre
    /// (projected onto the plane across the chain's ends).
    bool NeedsSideWall(const std::vector<Geometry::WorkVertex>& vertices, const Math::VectorD& centre, int side) const;

    // ==== Contact stretches of a clipped crown (ToothContour_ContactEdges.cpp) ====

    /// Sets the right contact edges to the shorter arc of the crown's longest border loop between
    /// the edges nearest to the ends of the contact zone, or empties them for an arc of fewer than
    /// 10 edges. Nothing without a right neighbour, with zone ends closer than 0.2, or without a
    /// loop.
    void FindRightContactEdges(const Geometry::GeometryObject& crown);
    /// The same toward the left neighbour, from the ends of the zone that neighbour's contour
    /// found toward this tooth; an arc of any length is kept.
    void FindLeftContactEdges(const Geometry::GeometryObject& crown);
    /// Drops the clip states, the contact edges, the contact edge and both separation planes;
    /// the points, name, neighbours and closed flag stay.
    void ClearClipData();

    // ==== The crown's open border (ToothContour_Border.cpp) ====

    /// The longest border loop of the faces with label 0 as a chain, each edge running against
    /// its face and starting where the one before ends; with debug its edges' ends go to the
    /// plane points. False when there is no border.
    bool FindLongestBorderLoop(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                               std::vector<Math::MeshEdge>& chain, bool debug);
    /// Fills the concave corners of the longest border loop, one at a time until none is left:
    /// a corner no wider than the cosine limit whose far end lies behind the wall along the near
    /// edge gets a triangle, a row of triangles for a gap over 0.5, or two triangles to a lifted
    /// apex where one would fold. New faces join the face list.
    void CloseBorderNotches(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                            std::vector<int>& faceList, float cosineLimit);
    /// Grows layers rings of faces from the longest border loop, each ring 0.2 out of the surface
    /// and turning toward the root axis of tooth; the first ring takes stride border edges per
    /// new vertex, the later ones one. The faces at the border and the new faces join the face
    /// list. False without a border, a tooth or the border's edge planes.
    bool GenerateAdditionalLayer(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                 std::vector<int>& faceList, const Brackets::BracketTooth* tooth, int stride,
                                 int layers);
    /// Per chain edge the area-weighted surface normal at it, smoothed with its neighbours' (the
    /// edge plane through its first vertex) and the direction across the chain in the surface;
    /// with keepPoints each first vertex and that vertex minus its direction go to the plane
    /// points. False for a chain of fewer than two edges or an edge without faces.
    bool BuildEdgePlanes(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                         const std::vector<Math::MeshEdge>& chain, std::vector<Math::VectorD>& directions,
                         std::vector<Math::PlaneD>& planes, bool keepPoints);

    // ==== Walls on the crown's sides (ToothContour_SideWall.cpp) ====

    /// Closes the open side of the crown toward a neighbour (0 right, 1 left) with a wall grown
    /// row by row from the contact chain toward the separation plane; the new faces join the face
    /// list. True when the side needs no wall or the rows ended (complete or not); false for
    /// another side, without the side's separation plane, or once the front has no edge planes.
    bool FillToothSide(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                       std::vector<int>& faceList, const Math::VectorD& centre, int side);
    /// Fills the sharp corners (no wider than the cosine limit, turning away from the surface) of
    /// the front one at a time, each by a triangle, two triangles to a new vertex, or a fan to a
    /// row of new vertices, keeping the directions and edge planes in step with the front.
    static bool CloseFrontCorners(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                  std::vector<int>& faceList, std::vector<Math::MeshEdge>& front,
                                  std::vector<Math::VectorD>& directions, std::vector<Math::PlaneD>& edgePlanes,
                                  const Math::PlaneD& q, const Math::PlaneD& r, const Math::PlaneD& s,
                                  double angleLimit, double rowFactor);
    /// Moves the front by one row of new vertices toward q; vertices that would leave the wall's
    /// room stop (link 1) and take no faces. A front of fewer than 5 edges is emptied (false).
    /// True when the wall is complete: half the front's vertices or more stopped, or fewer than
    /// 6 edges are left.
    static bool AdvanceFrontRow(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                std::vector<int>& faceList, std::vector<Math::MeshEdge>& front,
                                const std::vector<Math::VectorD>& directions,
                                const std::vector<Math::PlaneD>& edgePlanes, const Math::PlaneD& q,
                                const Math::PlaneD& r, const Math::PlaneD& s, const Math::VectorD& centre,
                                double rowFactor);
    /// The next wall position from position along direction (StepAlongSide), kept 0.02 from r
    /// and then 0.08 from s.
    static Math::VectorD PlaceSideVertex(const Math::PlaneD& q, const Math::PlaneD& r, const Math::PlaneD& s,
                                         double halfChord, const Math::VectorD& position,
                                         const Math::VectorD& direction, double rowFactor);
    /// Bridges the front from vertex from to vertex to by new vertices every step or less along
    /// the straight line, each joined to apex by a face; the bridge's edges go to newFront.
    static void FanGapToApex(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                             std::vector<int>& faceList, std::vector<Math::MeshEdge>& newFront, int from, int to,
                             int apex, double step);
    /// The next point of a side from p: 0.15 along -direction (turned back where it would run
    /// away from the limit planes l1 and l2, then handed back turned), placed on the plane across
    /// the way to target a step share nearer to it. The share shrinks near l1 for a limit over 1.
    static Math::VectorD StepAlongSide(const Math::PlaneD& target, const Math::PlaneD& l2, const Math::PlaneD& l1,
                                       double limit, const Math::VectorD& p, Math::VectorD& direction, double step);
    /// The candidate, or p moved minimum toward the plane when p lies more than 0.5 from the
    /// plane, the candidate on p's side and their feet on the plane closer than minimum.
    static Math::VectorD KeepDistanceFromPlane(const Math::PlaneD& plane, const Math::VectorD& p,
                                               const Math::VectorD& candidate, double minimum);

    // ==== Cleaning the crown's border (ToothContour_CrownCleanup.cpp) ====

    /// Collapses the border edges shorter than limit into their middles, pass after pass, unless
    /// that folds a face beside them; the collapsed faces leave the mesh.
    void CollapseShortBorderEdges(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                  float limit);
    /// Removes the faces at border edges within 0.5 of the border whose outward normal turns more
    /// than 10 degrees from that of the two rings around, until none does, then the faces of
    /// vertices left on one face. False without a border.
    bool ToothShapeValidation(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices);
    /// Adds the faces at the contact edges of the side (0 right, 1 left; else nothing) to the
    /// face list, which ends sorted without repeats.
    void CollectContactFaces(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                             std::vector<int>& faceList, int side) const;
    /// Moves the corners of the listed faces iterations times to the mean of their neighbours,
    /// at most stepLimit along each axis per time.
    static void SmoothFaceListVertices(std::vector<Geometry::WorkFace>& faces,
                                       std::vector<Geometry::WorkVertex>& vertices, const std::vector<int>& faceList,
                                       float stepLimit, int iterations);

    // ==== Root cones (ToothContour_Cone.cpp) ====

    /// Radius of the root cone per unit of the crown's two widths, by tooth index: 0.13 upper
    /// central incisors, 0.1625 first premolars, 0.175 second premolars and molars up to the
    /// second, 0.115 the others.
    static float ConeRadiusFactor(int toothIndex);
    /// The chord that the plane through c with normal n cuts out of the points: from the first
    /// crossing to the last over the segments of the open list; zero without two crossings.
    static Math::Vector ContourChord(const std::vector<Math::GeometryObjectPoint>& points, const Math::Point& c,
                                     const Math::Vector& n);
    /// Adds the tip of the root below the crown's longest border loop: a closed cylinder of
    /// height 1 on the root axis of tooth, the crown's cone size plus the border's depth below
    /// its centre, its radius the crown's widths times ConeRadiusFactor. coneEdges becomes the
    /// cylinder's top ring. False without a tooth or a border.
    bool CreateRootCone(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                        std::vector<Math::MeshEdge>& coneEdges, const Brackets::BracketTooth* tooth, int toothIndex);
    /// Closes the crown with its root: the tip of CreateRootCone, then a band of four rings from
    /// the crown's border toward the tip's top ring (each vertex to the point at the same share
    /// of the ring's length) and a strip that joins the last ring to it. False without a border
    /// or a cone, or with one of fewer than two edges.
    bool MergeToothAndCone(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                           const Brackets::BracketTooth* tooth, int toothIndex);

    /// One clip record per point, as the clipping left them.
    std::vector<ToothContourClipState>& GetClipStates() { return m_ClipStates; }
    /// Construction points some computations append on request.
    const std::vector<Math::VectorD>& GetPlanePoints() const { return m_PlanePoints; }
    /// The jaw vertices nearest the two ends of the contact zone with the right neighbour.
    const std::optional<Math::MeshEdge>& GetContactEdge() const { return m_ContactEdge; }
    /// Sets or clears the contact edge.
    void SetContactEdge(const std::optional<Math::MeshEdge>& edge) { m_ContactEdge = edge; }

private:
    // Two surface-smoothing passes with the given weights of (point, previous, next).
    void SmoothListOnSurface(std::vector<Math::GeometryObjectPoint>& points,
                             const std::function<std::array<float, 3>(int)>& weights) const;
    static bool SearchPath(std::vector<Math::GeometryObjectPoint>& output, GeometryObjectHelperData& data, int start,
                           int end);

    /// The bracket tooth of index t and the world matrix of the first point's mesh; null (and
    /// the matrix untouched) without an owner, without points or without that bracket tooth.
    const Brackets::BracketTooth* PlacedConeTooth(int t, Math::Matrix& matrix) const;

    Geometry::Geometry* m_Owner;
    std::vector<Math::GeometryObjectPoint> m_Points;
    std::wstring m_Name;
    bool m_Finished = false;
    int m_ConeRotation = 1;
    // The current point drag has recorded its undo step.
    bool m_DragRecorded = false;
    /// The neighbours on each side a drag moves: count, at most all other points.
    int DragSpan(unsigned count) const;
    std::vector<ToothContourClipState> m_ClipStates;
    std::vector<Math::VectorD> m_PlanePoints;
    std::optional<Math::MeshEdge> m_ContactEdge;
    int m_RightNeighbour = -1;
    int m_LeftNeighbour = -1;
    Math::VectorD m_ContactStart;
    Math::VectorD m_ContactEnd;
    Math::VectorD m_ContactPoint;
    std::vector<Math::MeshEdge> m_RightContactEdges;
    std::vector<Math::MeshEdge> m_LeftContactEdges;
    std::optional<Math::PlaneD> m_RightPlane;
    std::optional<Math::PlaneD> m_LeftPlane;
};

} // namespace Tovo::Contours
