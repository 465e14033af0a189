// The outlines of the volume's main section and of the current cross-section, drawn in the 3D
// view where they cut the volume box.
#include "tovo/studies/Study.h"

#include "tovo/layers/SectionPlacement.h"
#include "tovo/math/Triangle.h"
#include "tovo/opengl/GLExtensions.h"

#include <vector>

namespace Tovo::Studies {

// Builds a square with sides of m_fSliceSize around the section's centre, as two triangles. On
// false the list is empty, as it is cleared first.
bool Study::GetCrossSectionSquare(std::vector<Math::Triangle>& triangles) const
{
    triangles.clear();
    const Layers::LayerContainerParameters& volume = m_Volume.GetParameters();
    const float half = volume.m_fSliceSize * 0.5f;
    Math::Point centre;
    Math::Vector u;
    Math::Vector v;
    // Here the frame comes as three points, so the in-plane directions are the differences from
    // the centre; the height is not needed for the square.
    if (volume.m_nSlicesMode != 0) {
        Math::Point first;
        Math::Point second;
        float height = 0.0f;
        if (!GetImplantSliceFrame(centre, first, second, height))
            return false;
        u = Math::Normalized(first - centre) * half;
        v = Math::Normalized(second - centre) * half;
    } else {
        std::vector<Layers::SectionPlacement> sections;
        const float offsets[2] = {0.0f, 0.0f};
        m_Volume.CreatePanoramicSlices(nullptr, 1.0f, offsets, sections, 0, true);
        // The current slice is an index into the sections just created, so it is checked against
        // their count before use.
        const int index = volume.m_nCurrentSlice;
        if (index < 0 || index >= static_cast<int>(sections.size()))
            return false;
        const Layers::SectionPlacement& section = sections[static_cast<std::size_t>(index)];
        centre = section.centre;
        u = Math::Normalized(section.axisV) * half;
        v = Math::Normalized(section.axisU) * half;
    }
    const Math::Vector back = u * -1.0f;
    const Math::Vector down = v * -1.0f;
    // The corners run round the square: with a slice size of 40, half is 20 and they lie at
    // (-20,-20), (20,-20), (20,20) and (-20,20) along u and v. Both triangles share the diagonal
    // from corner 0 to corner 2.
    const Math::Point corners[4] = {centre + back + down, centre + u + down, centre + u + v, centre + back + v};
    triangles.emplace_back(corners[0], corners[1], corners[2], 0, 1, 2);
    triangles.emplace_back(corners[2], corners[3], corners[0], 2, 3, 0);
    return true;
}

void Study::DrawSliceOutlines(bool mainSection, bool crossSection)
{
    if (mainSection)
        m_Volume.DrawSectionOutlines(false);
    std::vector<Math::Triangle> square;
    // The order of the tests matters: with the cross-section switched off, no sections are
    // created.
    if (!crossSection || !GetCrossSectionSquare(square))
        return;
    OpenGL::GLExtensions::Instance().Color(1.0f, 1.0f, 0.0f, 1.0f);
    m_Volume.DrawClippedOutline(square);
}

} // namespace Tovo::Studies
