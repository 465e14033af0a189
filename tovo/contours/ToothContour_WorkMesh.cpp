// Small operations on the working copy of a jaw mesh that the contour engine's steps share.
#include "tovo/contours/ToothContour.h"

#include <unordered_map>
#include <vector>

namespace Tovo::Contours {

void ToothContour::AddWorkFace(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                               int c0, int c1, int c2, bool computeNormal)
{
    Geometry::WorkFace face;
    face.corners[0] = c0;
    face.corners[1] = c1;
    face.corners[2] = c2;
    face.flags = Geometry::Face::SmoothFlag;
    faces.push_back(face);
    if (computeNormal)
        ComputeWorkFaceNormal(faces, vertices, static_cast<int>(faces.size()) - 1);
}

void ToothContour::ComputeWorkFaceNormal(std::vector<Geometry::WorkFace>& faces,
                                         std::vector<Geometry::WorkVertex>& vertices, int face)
{
    Geometry::WorkFace& f = faces[static_cast<size_t>(face)];
    const Math::VectorD& p0 = vertices[static_cast<size_t>(f.corners[0])].position;
    const Math::VectorD& p1 = vertices[static_cast<size_t>(f.corners[1])].position;
    const Math::VectorD& p2 = vertices[static_cast<size_t>(f.corners[2])].position;
    const Math::VectorD n = (p2 - p1).Cross(p0 - p1);
    Math::Vector normal(Math::Point(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)));
    if (f.flags & Geometry::Face::SmoothFlag) {
        for (int corner : f.corners) {
            Math::VectorD& vertexNormal = vertices[static_cast<size_t>(corner)].normal;
            vertexNormal += Math::VectorD(normal);
            vertexNormal.Normalize();
        }
    }
    normal.Normalize();
    f.normal = normal;
}

void ToothContour::LabelEdgeComponent(std::vector<Math::MeshEdge>& edges, int vertex, int label)
{
    std::unordered_multimap<int, size_t> byVertex;
    for (size_t e = 0; e < edges.size(); ++e) {
        byVertex.emplace(edges[e].firstVertex, e);
        byVertex.emplace(edges[e].secondVertex, e);
    }
    std::vector<int> pending(1, vertex);
    while (!pending.empty()) {
        const int current = pending.back();
        pending.pop_back();
        const auto range = byVertex.equal_range(current);
        for (auto it = range.first; it != range.second; ++it) {
            Math::MeshEdge& edge = edges[it->second];
            if (edge.data != 0)
                continue;
            edge.data = label;
            pending.push_back(edge.firstVertex == current ? edge.secondVertex : edge.firstVertex);
        }
    }
}

} // namespace Tovo::Contours
