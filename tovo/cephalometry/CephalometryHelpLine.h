#pragma once
// A help line of a cephalometric analysis: a named segment drawn on the picture for orientation,
// along which soft-tissue contours may be moved.

#include "tovo/math/Point.h"

#include <string>

namespace Tovo::Cephalometry {

class Cephalometry;

/// Two end points in scene coordinates, each given or not, and a name. Every help line made
/// takes the next number of one process-wide count for its name ("Line 1", "Line 2", ...).
class CephalometryHelpLine {
public:
    explicit CephalometryHelpLine(Cephalometry* owner);

    Cephalometry* GetOwner() const { return owner; }
    const std::wstring& GetName() const { return name; }
    void SetName(const std::wstring& value) { name = value; }

    /// End point 0 or 1 and whether it was given; index 1 stands for any index but 0.
    const Math::Point& GetEnd(int index) const { return index == 0 ? first : second; }
    bool IsEndSet(int index) const { return index == 0 ? firstSet : secondSet; }
    void SetEnd(int index, const Math::Point& p, bool set);
    /// Whether both end points were given.
    bool IsComplete() const { return firstSet && secondSet; }

    /// GL in the current matrices: with lighting off the segment when both ends are set, with
    /// lighting on a sphere of radius 0.5 at every set end; green when current, else blue.
    void Draw(bool current) const;

private:
    bool firstSet = false;
    bool secondSet = false;
    Math::Point first;
    Math::Point second;
    std::wstring name;
    Cephalometry* owner;
};

} // namespace Tovo::Cephalometry
