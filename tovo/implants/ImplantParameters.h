#pragma once
// The undoable state of a placed implant.

#include "tovo/geometry/MoveableParameters.h"

#include <cstdint>
#include <string>

namespace Tovo::Implants {

/// The transform block of the item followed by the implant's own fields; history snapshots copy
/// it whole.
struct ImplantParameters : Geometry::MoveableParameters {
    /// This implant is the scene's leading one.
    bool leadingImplant = false;
    /// 1 when the implant belongs to the mandible, 0 for the maxilla.
    int32_t mandibular = 0;
    /// This implant's abutment is the leading one.
    bool leadingAbutment = false;
    /// Display name.
    std::wstring name;
    /// FDI number of the replaced tooth, -1 when none.
    int32_t toothNumber = -1;
    /// The implant is selected for the implant tools.
    bool selected = false;
    /// The implant properties tool bar's abutment choice: this implant's layers follow its
    /// abutment. Kept in memory only (the study file has no field for it).
    bool abutmentSelected = false;
    /// The implant's layers are aligned to its abutment. Kept in memory only.
    bool alignedToAbutment = false;
};

} // namespace Tovo::Implants
