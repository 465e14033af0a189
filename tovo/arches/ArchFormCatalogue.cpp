/*
 * Samples five depth functions at evenly spaced x into polylines and hands the caller sole
 * ownership of the resulting forms, all lying in the plane z = 0.
 */
#include "tovo/arches/ArchFormCatalogue.h"

#include <cmath>
#include <functional>

namespace Tovo::Arches {

namespace {

constexpr int FormPointCount = 41;
// Half the width between the ends of a form (mm).
constexpr float HalfWidth = 25.0f;

// The form of name through the depth y(x) for x from -HalfWidth to HalfWidth.
std::unique_ptr<ArchForm> MakeForm(int id, const wchar_t* name, const std::function<float(float)>& depth)
{
    auto form = std::make_unique<ArchForm>();
    form->id = id;
    form->name = name;
    for (int i = 0; i < FormPointCount; ++i) {
        // The 41 points leave 40 steps of 1.25 mm: i = 0 gives -25, i = 20 gives 0 (the front) and
        // i = 40 gives 25.
        const float x = -HalfWidth + 2.0f * HalfWidth * static_cast<float>(i) / (FormPointCount - 1);
        form->points.emplace_back(x, depth(x), 0.0f);
    }
    return form;
}

} // namespace

std::vector<std::unique_ptr<ArchForm>> CreateStandardArchForms()
{
    std::vector<std::unique_ptr<ArchForm>> forms;
    forms.push_back(MakeForm(1, L"Parabolic", [](float x) { return 25.0f * (1.0f - (x / HalfWidth) * (x / HalfWidth)); }));
    forms.push_back(MakeForm(2, L"Catenary", [](float x) {
        constexpr float a = 14.0f;
        return a * (std::cosh(HalfWidth / a) - std::cosh(x / a)) * 0.6f;
    }));
    forms.push_back(MakeForm(3, L"Ovoid", [](float x) {
        // The 2 % wider divisor keeps u below 1, so the root stays real and the ends stay short of
        // vertical: at x = 25, u is about 0.98 and the depth about 0.3.
        const float u = x / (HalfWidth * 1.02f);
        return 27.0f * std::sqrt(1.0f - u * u) - 5.0f;
    }));
    // The fabs is needed because pow of a negative base with the exponent 1.3 is not a number.
    forms.push_back(MakeForm(4, L"Tapered", [](float x) { return 28.0f * (1.0f - std::pow(std::fabs(x) / HalfWidth, 1.3f)); }));
    forms.push_back(MakeForm(5, L"Square", [](float x) {
        const float u = x / HalfWidth;
        return 22.0f * (1.0f - u * u * u * u);
    }));
    return forms;
}

} // namespace Tovo::Arches
