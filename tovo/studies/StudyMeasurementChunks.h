#pragma once
// The point measurement chunks that other chunks nest (the steps of a measurement program).

#include <cstdint>
#include <memory>

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Measurements {
class Measurement;
}

namespace Tovo::Studies {

class StudyChunkReader;
class StudyChunkWriter;

/// Reads the payload of a point-to-point (0x410, older 0x400), angle (0x420, older 0x401),
/// overjet (0x460) or overbite (0x470) chunk into a new measurement of scene; a missing label
/// anchor becomes the midpoint. Null (after one log line) when the payload does not read, and for
/// another id.
std::unique_ptr<Measurements::Measurement> ReadPointMeasurementChunk(StudyChunkReader& chunk, Geometry::Geometry* scene,
                                                                     std::uint32_t id);
/// Writes measurement as its chunk (the distance and angle kinds with their label anchor when
/// labelAnchor is set); the id written, or 0 (nothing written) for another kind.
std::uint32_t WritePointMeasurementChunk(StudyChunkWriter& out, const Measurements::Measurement& measurement,
                                         bool labelAnchor);

} // namespace Tovo::Studies
