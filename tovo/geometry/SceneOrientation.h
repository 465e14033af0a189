#pragma once
// The one winding of closed meshes in the scene.
//
// The scene's space is a mirror of the patient's: the volume loader negates one axis of the
// patient coordinates and the mesh importers negate x, so volume and meshes agree. A reflection
// turns a file's outward winding inward by the right-hand rule, and so every closed scene mesh
// (imported, taken from the volume, read from a model file or generated) has its right-hand
// face normals, (p1 − p0) × (p2 − p0), pointing into the body: its signed volume is negative.
// The view (a mirrored z axis, back faces culled, counter-clockwise front faces, the light at +z)
// shows that winding from outside. Code that depends on the winding (cut caps, inside tests,
// volume signs, lighting) is written for it.

#include "tovo/geometry/Face.h"
#include "tovo/geometry/Vertex.h"

namespace Tovo::Geometry {

/// Signed enclosed volume of a triangle mesh by the divergence theorem, summed in double:
/// positive when the right-hand normals point out of the body, negative for scene meshes.
double SignedVolume(const Vertex* vertices, const Face* faces, int faceCount);

/// The scene's rule: true when a closed mesh of this signed volume is wound as scene meshes
/// are (negative signed volume).
inline bool HasSceneOrientation(double signedVolume) { return signedVolume < 0.0; }

} // namespace Tovo::Geometry
