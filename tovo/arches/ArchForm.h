#pragma once
// One selectable arch form.

#include "tovo/math/Point.h"

#include <string>
#include <utility>
#include <vector>

namespace Tovo::Arches {

class Arch;

/// One selectable arch form: a polyline in arch space that an arch places and draws through its
/// two drawing operations, in this order: the marks of the last clipping, then the line.
class ArchForm {
public:
    ArchForm() = default;
    ArchForm(int formId, std::wstring formName, std::vector<Math::Point> formPoints)
        : id(formId), name(std::move(formName)), points(std::move(formPoints))
    {
    }
    virtual ~ArchForm() = default;

    /// A cross of half size size (mm) along the jaw's axes on each of the two points of the last
    /// clipping, in the current colour and line width; nothing before a clipping.
    virtual void DrawClippingMarks(const Arch& arch, float size) const;
    /// The form's points through the arch's matrix as one line, in the current colour and width.
    virtual void DrawLine(const Arch& arch) const;

    int id = 0;
    std::wstring name;
    std::vector<Math::Point> points;
    /// The two points (in the jaw's space) given to the last begin or end clipping at a point;
    /// empty before one.
    std::vector<Math::Point> clippingPoints;
};

} // namespace Tovo::Arches
