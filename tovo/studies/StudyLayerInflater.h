#pragma once
// Inflating the volume layers of a study being loaded, several at a time.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <vector>

namespace Tovo::Layers {
class Layer;
}

namespace Tovo::Studies {

/// Inflates each layer's zlib stream on a thread of its own straight into the layer's samples
/// and rescans its range, while the reader goes on through the file; the results are taken in
/// file order, a few layers behind, and the first failure is logged with its layer's log line.
class StudyLayerInflater {
public:
    StudyLayerInflater() = default;
    StudyLayerInflater(const StudyLayerInflater&) = delete;
    StudyLayerInflater& operator=(const StudyLayerInflater&) = delete;
    /// Waits for the layers still inflating.
    ~StudyLayerInflater();

    /// Starts inflating compressed into layer, whose samples (allocated, width × height of
    /// them) the stream must fill exactly; the layer must outlive Finish. False, with nothing
    /// started, once a layer has failed.
    bool Add(Layers::Layer& layer, std::vector<std::uint8_t> compressed);
    /// Waits for every layer started; false when one failed. Ready for the next load after.
    bool Finish();

private:
    // What inflating one layer gave: whether zlib read the stream, and the bytes it wrote.
    struct Result {
        bool inflated = false;
        std::size_t size = 0;
        std::size_t expected = 0;
    };

    static Result Inflate(Layers::Layer* layer, std::vector<std::uint8_t> compressed);
    // Takes the oldest result; false (logged) when that layer failed.
    bool TakeOldest();

    std::deque<std::future<Result>> m_Pending;
    bool m_Failed = false;
};

} // namespace Tovo::Studies
