#pragma once
// A jaw-motion recording read from the recorder's text export.

#include "tovo/math/Point.h"
#include "tovo/zebris/ZebrisFrame.h"

#include <array>
#include <istream>
#include <string>
#include <vector>

namespace Tovo::Zebris {

/// One jaw-motion recording: the eight header texts, sixteen reference points and the examine
/// records (each an ordered list of frames; a record's position is its examine type), with the
/// reader of the recorder's text file and the transform into articulator space.
///
/// Reference points: 0 "Left", 1 "Right", 2 "Static" (replaced by the transform with the
/// transformed points 7, 6, 8), 3 and 4 (the transformed points 11 and 12), 5 "Infraorbital",
/// 6-8 the calibration points K1-K3, 9-10 calibration values 19-24, 11 "17", 12 "27", 13 point 37,
/// 14 point 47, 15 the incisal point.
class Zebris {
public:
    /// The header texts, in file order.
    enum Text : int { Person = 0, Sex, Born, Code, HomePhone, Record, Application, Creation, TextCount };
    /// Number of reference points.
    static constexpr int PointCount = 16;
    /// Frames of one examine record.
    using Frames = std::vector<ZebrisFrame>;

    /// The empty recording: empty texts, zero points, no examine records.
    Zebris();

    /// Reads the recording file at path (see Read), then transforms it (TranslateSpace); false,
    /// with one log line, when the file cannot be opened or Read fails.
    bool LoadFile(const std::wstring& path);
    /// Replaces this recording by the one read from stream (header when the first token is
    /// "Person", then data rows; the end of the stream ends it in any state); header texts are
    /// decoded with codec. Does not transform. False, with one log line, on a read error of the
    /// stream or when the recording holds no frame (an empty file, a file of zeros).
    bool Read(std::istream& stream, const char* codec);
    /// Moves the reference points 0-4 and every frame point into articulator space, from the
    /// calibration points 6-8; always true.
    bool TranslateSpace();

    /// The header text of the given kind (Text); empty for an index out of range.
    const std::wstring& GetText(int index) const;
    /// Sets the header text of the given kind; ignored out of range.
    void SetText(int index, const std::wstring& text);
    /// The reference point at index 0-15; the origin out of range.
    Math::Point GetPoint(int index) const;
    /// Sets the reference point at index 0-15; ignored out of range.
    void SetPoint(int index, const Math::Point& point);
    /// The examine records, in examine-type order.
    const std::vector<Frames>& GetRecordings() const { return m_Recordings; }
    /// The examine records, for filling (the study file's reader).
    std::vector<Frames>& GetRecordings() { return m_Recordings; }
    /// Whether the "Static" point has been stored by the last read.
    bool IsStaticPointStored() const { return m_StaticStored; }

private:
    bool m_StaticStored = false;
    std::array<std::wstring, TextCount> m_Texts;
    std::array<Math::Point, PointCount> m_Points;
    std::vector<Frames> m_Recordings;
};

} // namespace Tovo::Zebris
