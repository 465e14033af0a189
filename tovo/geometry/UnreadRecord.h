#pragma once
// A record of a study file that could not be read into its scene, kept as it was stored.

#include <cstdint>
#include <vector>

namespace Tovo::Geometry {

/// A chunk of the study file that the scene could not take in (a damaged picture, picture note,
/// attached file or cephalometry record): its id and its payload byte for byte. The scene keeps
/// it so that the next save writes it back unchanged instead of losing it.
struct UnreadRecord {
    std::uint32_t id = 0;
    std::vector<std::uint8_t> payload;
};

} // namespace Tovo::Geometry
