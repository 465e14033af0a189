// Drawing of GeometryObject with fixed-function OpenGL: the vertex buffer, the immediate-mode
// fallback, the selection colours and the current item's outline.
#include "tovo/geometry/GeometryObject.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/utils/SharedValues.h"

#include <GL/gl.h>

#include <algorithm>

namespace Tovo::Geometry {

using OpenGL::GLExtensions;
using OpenGL::VertexBuffer;

namespace {

// Colour of the current item's outline.
constexpr float OutlineColor[4] = {0.4f, 0.7f, 0.4f, 1.0f};

// glMultMatrixd multiplies the current matrix from the right, so the matrix passed last acts on
// the vertices first.
void MultiplyGlMatrix(const Math::Matrix& matrix)
{
    glMultMatrixd(matrix.m);
}

} // namespace

// The group's alpha replaces the object's own and is not multiplied with it: an object at 1.0 in a
// group at 0.5 draws at 0.5. A groupId of -1 means no group, and a group that can't be found
// leaves the object's own alpha in force.
float GeometryObject::GetDrawingAlpha() const
{
    float alpha = m_Parameters.color.a;
    if (owner && m_Parameters.groupId != -1) {
        if (const GeometryGroup* group = owner->GetGroup(m_Parameters.groupId))
            alpha = group->GetParameters()->color.a;
    }
    return alpha;
}

void GeometryObject::Draw(const Math::Matrix& a, const Math::Matrix& b, bool showSegments, bool forceColors,
                          float alphaFactor)
{
    Paint(a, b, m_RenderWithColor ? 1 : 0, showSegments, forceColors, alphaFactor);
}

// Brings texture, colours and buffer up to date, then draws from the vertex buffer or through
// DrawImmediate, whichever FillVertexBuffer's last result allows. It needs a current OpenGL
// context and leaves lighting enabled on return, whatever it was before.
void GeometryObject::Paint(const Math::Matrix& a, const Math::Matrix& b, int renderWithColor, bool showSegments,
                           bool forceColors, float alphaFactor)
{
    const GLExtensions& table = GLExtensions::Instance();
    if (!IsVisible()) {
        glPushMatrix();
        MultiplyGlMatrix(GetMatrix());
        glDisable(GL_LIGHTING);
        glBegin(GL_LINES);
        glEnd();
        glEnable(GL_LIGHTING);
        glPopMatrix();
    } else {
        if (NeedsTextureUpload() && !m_TextureImage.isNull())
            UploadTexture();
        // This has to run before the mesh test below. When the client arrays have already been
        // freed, UpdateSelectionColors can't patch them and sets m_MeshChanged instead, which
        // makes the refill happen in this same call.
        if (m_ColorsChanged)
            UpdateSelectionColors();
        if (m_MeshChanged) {
            FillVertexBuffer(renderWithColor, showSegments);
            // Without buffer objects the client arrays are what gets drawn, so they stay.
            if (!m_ColorsChanged && table.HasVertexBuffers())
                m_VertexBuffer.FreeArrays();
            m_MeshChanged = false;
            m_ColorsChanged = false;
        }

        // Vertices pass through the object's own matrix first, then a, then b, then whatever
        // matrix was current on entry. The outline is drawn before the matching pop, so it can use
        // the box in object coordinates.
        glPushMatrix();
        MultiplyGlMatrix(b);
        MultiplyGlMatrix(a);
        MultiplyGlMatrix(GetMatrix());

        // Secondary colours win over primary ones. A set counts only if it covers every vertex,
        // because DrawImmediate indexes it by corner without a check of its own. FillVertexBuffer
        // makes the same choice, so the two must be changed together.
        const Math::Color* colors = nullptr;
        if (m_SecondaryColors && m_SecondaryColorCount >= m_VertexCount)
            colors = m_SecondaryColors.get();
        else if (m_PrimaryColors && m_PrimaryColorCount >= m_VertexCount)
            colors = m_PrimaryColors.get();
        const bool textured = IsTextured();
        const bool withColors = colors || showSegments || forceColors;
        // FillVertexBuffer sets this flag from the result of Create; when it is false, the mesh is
        // sent triangle by triangle instead.
        if (m_VertexBufferInUse) {
            int use = VertexBuffer::Vertices | VertexBuffer::Normals;
            if (withColors)
                use |= VertexBuffer::Colors;
            if (textured) {
                use |= VertexBuffer::TexCoords;
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, m_TextureName);
            }
            m_VertexBuffer.OGLRender(use);
            if (textured) {
                // Texture state is global in OpenGL, so it is undone here; otherwise the outline
                // and whatever is drawn next would be textured too.
                glBindTexture(GL_TEXTURE_2D, 0);
                glDisable(GL_TEXTURE_2D);
            }
        } else {
            DrawImmediate(colors, withColors, alphaFactor);
        }

        // The current item is either an object or a group, and isObject says which kind currentId
        // refers to. For a group, each member whose item group matches draws its own box, so a
        // group of three shows three outlines.
        if (owner) {
            bool isObject = true;
            int currentId = -1;
            owner->GetCurrentItemId(isObject, currentId);
            if (isObject) {
                if (currentId == m_Id)
                    DrawBoundingBox();
            } else if (m_Parameters.groupId != -1 && owner->GetItemGroupId(this) == currentId) {
                DrawBoundingBox();
            }
        }
        glDisable(GL_LIGHTING);
        glEnable(GL_LIGHTING);
        glPopMatrix();
    }

    glDisable(GL_LIGHTING);
    glPushMatrix();
    MultiplyGlMatrix(b);
    MultiplyGlMatrix(a);
    glPointSize(3.0f);
    // The pop restores the matrix alone; the point size of 3 stays in the OpenGL state after the
    // call.
    glPopMatrix();
    glEnable(GL_LIGHTING);
}

// Sends the mesh as separate triangles from the object's own arrays. The caller sets the matrix
// and has to pass either null or a colour set with at least m_VertexCount entries. withColors may
// be true while colors is null, as with shown segments or forced colours; no colour call is made
// then and the current OpenGL colour applies.
void GeometryObject::DrawImmediate(const Math::Color* colors, bool withColors, float alphaFactor) const
{
    const GLExtensions& table = GLExtensions::Instance();
    const Vertex* vertices = m_Vertices.get();
    glBegin(GL_TRIANGLES);
    for (int f = 0; f < m_FaceCount; ++f) {
        const Face& face = m_Faces[f];
        const bool smooth = (face.flags & Face::SmoothFlag) != 0;
        if (!withColors) {
            if (smooth) {
                for (int corner : face.corners) {
                    glNormal3fv(&vertices[corner].normal.x);
                    glVertex3fv(&vertices[corner].position.x);
                }
            } else {
                // One normal is enough for a flat face, since OpenGL keeps the current normal for
                // all vertices that follow until another is set.
                glNormal3fv(&face.normal.x);
                for (int corner : face.corners)
                    glVertex3fv(&vertices[corner].position.x);
            }
            continue;
        }
        // A flat face issues no colour: it takes the colour the previous face left.
        if (smooth) {
            for (int corner : face.corners) {
                if (colors) {
                    const Math::Color& c = colors[corner];
                    table.Color(c.r, c.g, c.b, c.a * alphaFactor);
                }
                glNormal3fv(&vertices[corner].normal.x);
                // The displacement is added at draw time and the stored position stays unchanged.
                const Math::Point p = vertices[corner].position + Math::Vector(vertices[corner].displacement);
                glVertex3f(p.x, p.y, p.z);
            }
        } else {
            glNormal3fv(&face.normal.x);
            for (int corner : face.corners) {
                const Math::Point p = vertices[corner].position + Math::Vector(vertices[corner].displacement);
                glVertex3f(p.x, p.y, p.z);
            }
        }
    }
    glEnd();
}

// Expands the indexed mesh into unshared corners, because a vertex shared by a flat and a smooth
// face needs a different normal in each. Per face that takes 9 floats of positions, 9 of normals,
// and either 6 texture coordinates or 12 colour values. Later colours overwrite earlier ones:
// base, vertex colours, region note, selection.
void GeometryObject::FillVertexBuffer(int /*renderWithColor*/, bool showSegments)
{
    const GLExtensions& table = GLExtensions::Instance();
    const float alpha = GetDrawingAlpha();
    const bool textured = IsTextured();
    // A textured mesh gets texture coordinates in place of colours, so only one of the two arrays
    // is required below.
    const int flags = VertexBuffer::Vertices | VertexBuffer::Normals |
                      (textured ? VertexBuffer::TexCoords : VertexBuffer::Colors);
    // Create keeps arrays that exist whatever their size; a mesh that grew needs new ones.
    m_VertexBuffer.FreeArrays();
    m_VertexBufferInUse = m_VertexBuffer.Create(flags, static_cast<unsigned>(m_FaceCount));
    float* positions = m_VertexBuffer.GetVertices();
    float* normals = m_VertexBuffer.GetNormals();
    float* texCoords = m_VertexBuffer.GetTexCoords();
    float* colorArray = m_VertexBuffer.GetColors();
    // If Create failed, m_VertexBufferInUse is already false and Paint falls back to
    // DrawImmediate.
    if (!m_VertexBufferInUse || !positions || !normals || (textured ? !texCoords : !colorArray))
        return;

    // A grouped object takes the colour of its outermost enclosing item, whereas GetDrawingAlpha
    // reads the alpha from the group named by groupId. In nested groups the two can come from
    // different items.
    Math::Color base = m_Parameters.color;
    if (owner && m_Parameters.groupId != -1) {
        if (Moveable* outermost = owner->GetOutermostItem(this))
            base = outermost->GetParameters()->color;
    }
    const Math::Color* source = nullptr;
    if (m_SecondaryColors && m_SecondaryColorCount >= m_VertexCount)
        source = m_SecondaryColors.get();
    else if (m_PrimaryColors && m_PrimaryColorCount >= m_VertexCount)
        source = m_PrimaryColors.get();
    const float factors[3] = {table.GetRedFactor(), table.GetGreenFactor(), table.GetBlueFactor()};

    for (int f = 0; f < m_FaceCount; ++f) {
        const Face& face = m_Faces[f];
        const bool smooth = (face.flags & Face::SmoothFlag) != 0;
        for (int k = 0; k < 3; ++k) {
            const Vertex& vertex = m_Vertices[face.corners[k]];
            const Math::Point p = vertex.position + Math::Vector(vertex.displacement);
            const Math::Point& n = smooth ? vertex.normal : face.normal;
            // Corner k of face f starts at float 9f + 3k: corner 1 of face 2 begins at 21.
            float* position = positions + 9 * static_cast<size_t>(f) + 3 * k;
            float* normal = normals + 9 * static_cast<size_t>(f) + 3 * k;
            position[0] = p.x;
            position[1] = p.y;
            position[2] = p.z;
            normal[0] = n.x;
            normal[1] = n.y;
            normal[2] = n.z;
        }
        if (textured) {
            // Faces beyond the stored texture coordinates get zeros, so a short array is never
            // read past its end.
            const float* values = f < m_TextureCoordinateCount ? m_TextureCoordinates[f].values : nullptr;
            for (int k = 0; k < 6; ++k)
                texCoords[6 * static_cast<size_t>(f) + k] = values ? values[k] : 0.0f;
            continue;
        }
        float cornerColors[3][3];
        for (int k = 0; k < 3; ++k) {
            cornerColors[k][0] = base.r;
            cornerColors[k][1] = base.g;
            cornerColors[k][2] = base.b;
        }
        // Smooth faces keep one colour per corner, which OpenGL blends across the triangle.
        if (source && smooth) {
            for (int k = 0; k < 3; ++k) {
                const Math::Color& c = source[face.corners[k]];
                cornerColors[k][0] = c.r;
                cornerColors[k][1] = c.g;
                cornerColors[k][2] = c.b;
            }
        } else if (source) {
            // A flat face gets a single colour, the mean of its corners: reds of 1.0, 0.5 and 0.0
            // give 0.5 at all three.
            const Math::Color& c0 = source[face.corners[0]];
            const Math::Color& c1 = source[face.corners[1]];
            const Math::Color& c2 = source[face.corners[2]];
            const float mean[3] = {(c0.r + c1.r + c2.r) / 3.0f, (c0.g + c1.g + c2.g) / 3.0f,
                                   (c0.b + c1.b + c2.b) / 3.0f};
            for (auto& corner : cornerColors) {
                for (int channel = 0; channel < 3; ++channel)
                    corner[channel] = mean[channel];
            }
        }
        // A face painted for a region note shows the note's colour while the note is shown.
        const Notes::RegionNote* note = showSegments && owner && (face.flags & Face::SegmentFlag)
                                            ? owner->GetRegionNote(face.flags >> 8)
                                            : nullptr;
        // The note's id sits above the low eight bits of the face flags, so 0x300 shifted down
        // asks for note 3. With a null or hidden note the colours chosen above stay.
        if (note && note->IsVisible()) {
            for (auto& corner : cornerColors) {
                corner[0] = note->GetColor().r;
                corner[1] = note->GetColor().g;
                corner[2] = note->GetColor().b;
            }
        }
        // Colours have four floats per corner, so corner 1 of face 2 starts at 24 + 4 = 28. The
        // channel factors scale red, green and blue but not alpha.
        float* color = colorArray + 12 * static_cast<size_t>(f);
        for (int k = 0; k < 3; ++k) {
            for (int channel = 0; channel < 3; ++channel)
                color[4 * k + channel] = cornerColors[k][channel] * factors[channel];
            color[4 * k + 3] = alpha;
        }
    }
    // Selection is written last so that it covers vertex and note colours. It has to precede the
    // upload to be part of the same transfer.
    if (!textured) {
        const Math::Color& selection = Utils::GetSelectionColor();
        for (int f = 0; f < m_FaceCount; ++f)
            SetFaceSelectionColor(f, selection, table, alpha);
    }
    m_VertexBuffer.SetTriangleCount(m_FaceCount);
    m_VertexBuffer.Upload();
}

// Recolours the selected faces in the existing client arrays, which avoids rebuilding the whole
// buffer. It depends on those arrays still being there; Paint may have freed them after an earlier
// fill.
void GeometryObject::UpdateSelectionColors()
{
    const bool textured = IsTextured();
    if (!m_VertexBuffer.GetColors() || !m_VertexBuffer.GetNormals() || !m_VertexBuffer.GetVertices() ||
        (textured && !m_VertexBuffer.GetTexCoords())) {
        // Paint tests this flag right after the call and then refills everything, selection
        // included.
        m_MeshChanged = true;
        return;
    }
    const float alpha = GetDrawingAlpha();
    if (m_VertexBufferInUse) {
        const GLExtensions& table = GLExtensions::Instance();
        m_VertexBuffer.SetTriangleCount(m_FaceCount);
        const Math::Color& selection = Utils::GetSelectionColor();
        for (int f = 0; f < m_FaceCount; ++f)
            SetFaceSelectionColor(f, selection, table, alpha);
    }
    m_VertexBuffer.Upload();
}

// Overwrites the twelve colour floats of one face if it is selected and does nothing for other
// faces, so callers can loop over the whole mesh. The channel factors must match those in
// FillVertexBuffer, or selected faces would be scaled differently from their neighbours.
void GeometryObject::SetFaceSelectionColor(int face, const Math::Color& color, const GLExtensions& table,
                                           float alpha)
{
    float* colors = m_VertexBuffer.GetColors();
    // The buffer may hold fewer triangles than the mesh has faces after the mesh grew.
    if (!colors || face < 0 || face >= m_FaceCount || static_cast<unsigned>(face) >= m_VertexBuffer.GetCapacity() ||
        !(m_Faces[face].flags & Face::SelectedFlag))
        return;
    float* entry = colors + 12 * static_cast<size_t>(face);
    for (int k = 0; k < 3; ++k) {
        entry[4 * k] = color.r * table.GetRedFactor();
        entry[4 * k + 1] = color.g * table.GetGreenFactor();
        entry[4 * k + 2] = color.b * table.GetBlueFactor();
        entry[4 * k + 3] = alpha;
    }
}

// Expects the object's matrix to be current already, as it is inside Paint, because the corners
// are in object coordinates.
void GeometryObject::DrawBoundingBox()
{
    if (!owner || owner->IsArchesTabShown() || owner->GetStudyDisplayFlag())
        return;
    Math::Point corners[8];
    m_BoundingBox.GetCorners(corners);
    // The pairs rely on the order GetCorners delivers: 0 to 3 run round one side, 4 to 7 round the
    // opposite one, and corner i is joined to corner i + 4.
    static constexpr int Edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                         {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    // With lighting on, the outline would be shaded by the lights instead of showing its plain
    // colour.
    glDisable(GL_LIGHTING);
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    GLExtensions::Instance().Color(OutlineColor[0], OutlineColor[1], OutlineColor[2], OutlineColor[3]);
    for (const auto& edge : Edges) {
        glVertex3fv(&corners[edge[0]].x);
        glVertex3fv(&corners[edge[1]].x);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}

// Returns the largest eye-space z among the transformed box corners. OpenGL looks along negative
// z, so that is the corner nearest the viewer. The matrix stack does the multiplication, which
// requires a current context in modelview mode.
float GeometryObject::GetMaxDepth(const Math::Matrix& a, const Math::Matrix& b)
{
    glPushMatrix();
    MultiplyGlMatrix(b);
    MultiplyGlMatrix(a);
    MultiplyGlMatrix(m_Parameters.objectMatrix);
    Math::Matrix modelView;
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView.m);
    glPopMatrix();
    Math::Point corners[8];
    m_BoundingBox.GetCorners(corners);
    // Starting from a real corner matters, because points in front of the viewer have negative z:
    // depths of -5 and -3 must give -3, and a start at 0 would hide both.
    float depth = corners[0].Transform(modelView).z;
    for (const Math::Point& corner : corners)
        depth = std::max(depth, corner.Transform(modelView).z);
    return depth;
}

} // namespace Tovo::Geometry
