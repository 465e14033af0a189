#pragma once
// The results of cephalometric analyses as one HTML table (a block per analysis: every function
// with its value, norm, deviation and how many deviations it lies off), the table as a picture,
// and the placement that lays a second analysis over the first by two pairs of landmarks.

#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"

#include <QImage>

#include <array>
#include <string>

namespace Tovo::Cephalometry {

class Cephalometry;

/// The six values the harmony box of a Hasund analysis shows, by the signs "SNA", "NL-NSL",
/// "SNBa", "ML-NSL", "SNB" and "NL/ML" (0 where a value is not shown).
using HasundValues = std::array<float, 6>;

/// The stars of a value that lies n whole deviations off its norm: one to four, "****(*)" from
/// five on, none for less than one or a deviation of 0.
std::wstring DeviationStars(float value, float expected, float deviation);

/// The results table of the analysis: a header row and a row per function (a header function
/// as its name in bold). Lengths show only on a calibrated picture ("-" otherwise), angles
/// always; a value that cannot be computed shows as "undefined". hasund, when given, receives
/// the Hasund values.
std::wstring ResultsTable(const Cephalometry& analysis, bool calibrated, HasundValues* hasund = nullptr);
/// One table with the blocks of both analyses (either may be null), each followed by an empty row.
/// Each block shows its lengths by the calibration of its own picture.
std::wstring ComparisonTable(const Cephalometry* analysis, bool analysisCalibrated, const Cephalometry* compared,
                             bool comparedCalibrated);
/// The table drawn as a picture of its own size.
QImage TablePicture(const std::wstring& html);

/// The placement that lays a compared analysis over another in the picture plane: its landmark
/// b1 onto a1, turned about a1 so that b2 lies towards a2. A point p is drawn at
/// matrix x p + offset.
void ComparisonPlacement(const Math::Point& a1, const Math::Point& a2, const Math::Point& b1, const Math::Point& b2,
                         Math::Matrix& matrix, Math::Point& offset);

} // namespace Tovo::Cephalometry
