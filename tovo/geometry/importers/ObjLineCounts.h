#pragma once
// The quick first pass of the OBJ reader: how many lines of each object it will keep.

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <vector>

class QIODevice;

namespace Tovo::Geometry::Importers {

/// Counts each object's lines of an OBJ file (the lines before the first "o" line, or from one
/// "o" line to the next) that the reading pass keeps: vertex lines (first word "v"), vertex
/// lines with colours (seven words or more) and triangles (face lines, first word "f", of three
/// corners give one, of four two, of more one). The faces of an object without a vertex count
/// none: a file of face lines alone holds no mesh, and must not get memory for one. Tells too
/// whether the file may hold a triangle at all: a face line of three corners or more after a
/// vertex line, or in an object with a vertex line (a face names vertices of its own object,
/// read before or after it). The text is looked at 64
/// characters at a time, with a bit per character for each kind that matters, so that a file of
/// millions of short lines costs no work per line that needs none.
class ObjLineCounts
{
public:
    /// The lines of one object that the reading pass keeps.
    struct Object
    {
        size_t vertices = 0;
        size_t colors = 0;
        size_t faces = 0;
    };

    /// Counts the lines of file from its current position; false at a line longer than
    /// maxLineLength (its "\n" not counted), which the reading pass would refuse.
    bool Count(QIODevice& file, qint64 maxLineLength);
    /// The objects in file order; the first holds the lines before the first "o" line.
    const std::vector<Object>& Objects() const { return m_Objects; }
    /// Whether a face line of three corners or more follows a vertex line or lies in an object
    /// with one.
    bool MayHoldFaces() const { return m_AnyFace; }

private:
    // A vertex or face line whose words are being counted: it may go on into the next 64
    // characters.
    struct OpenLine
    {
        bool open = false;
        bool face = false;
        // For a face line: a vertex line came before it in the file.
        bool afterAVertex = false;
        size_t words = 0;
    };

    // Counts the lines from at to stop, the last ending in "\n"; false at a line longer than
    // the limit.
    bool CountLines(const char* at, const char* stop);
    // Adds a vertex or face line whose words are all counted.
    void Close(const OpenLine& line);
    // Puts the current object's counts into the list.
    void EndObject();

    qint64 m_MaxLineLength = 0;
    std::vector<Object> m_Objects;
    // The current object's counts, kept apart from the list until the object ends.
    Object m_Current;
    bool m_AnyVertex = false;
    bool m_AnyFace = false;
};

} // namespace Tovo::Geometry::Importers
