#pragma once
// The printed surgery report of a cephalometric analysis: the cephalometry picture across the
// page with an axis cross, the soft-tissue contours drawn over it where they were moved to, each
// with its letter, and under it a line per contour with its turn and shift.

class QImage;
class QPrinter;

namespace Tovo::Cephalometry {
class Cephalometry;
}

namespace Tovo::Components {

class CephalometrySurgeryReport {
public:
    /// Paints the report of analysis over picture on one page of printer; a null picture leaves
    /// the page empty. False, with one log line, when the printer cannot be painted on.
    static bool Paint(QPrinter& printer, const QImage& picture, const Cephalometry::Cephalometry& analysis);
};

} // namespace Tovo::Components
