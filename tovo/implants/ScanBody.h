#pragma once
// One entry of the scan-body library.

#include <string>

namespace Tovo::Implants {

/// A scan body: four describing texts and the name of its mesh entry in the library file. Two
/// entries are the same scan body when the four texts are equal; the file name takes no part.
struct ScanBody {
    std::wstring supplier;
    std::wstring type;
    std::wstring name;
    std::wstring description;
    std::wstring fileName;

    /// Whether both describe the same scan body.
    bool IsSameAs(const ScanBody& other) const
    {
        return supplier == other.supplier && type == other.type && name == other.name &&
               description == other.description;
    }
};

} // namespace Tovo::Implants
