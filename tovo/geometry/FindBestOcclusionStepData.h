#pragma once
// One trial pose of the best-occlusion search and its score, owned by one worker at a time.

#include "tovo/math/Matrix.h"
#include "tovo/math/Point4.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Tovo::Geometry {

struct FindBestOcclusionStepData {
    /// Set last by the worker once score is valid.
    bool done = false;
    /// Sum over the moving vertices: 1.2 without contact, 4.8 deeper than 0.1 mm inside the other
    /// jaw, the distance otherwise. Lower is better.
    float score = 0.0f;
    /// Angles about X, Y, Z in degrees.
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    /// Translation along X, Y, Z in millimetres.
    float translation[3] = {0.0f, 0.0f, 0.0f};
    /// The candidate transform in scene space.
    Math::Matrix pose;
    /// Per moving mesh, per vertex: moved world position and distance.
    std::vector<std::vector<Math::Point4>> distances;
    /// Moving mesh id -> index of its array in distances.
    std::map<std::int32_t, int> meshIndex;
    std::int32_t movingId = 0;
    bool groupMode = false;
    /// Position of the pose in the search grid, the unmoved pose first; of two equal scores the
    /// earlier pose is kept, so the result does not depend on which worker finished first.
    int gridIndex = -1;
};

} // namespace Tovo::Geometry
