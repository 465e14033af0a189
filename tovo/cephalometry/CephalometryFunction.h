#pragma once
// A measured value of a cephalometric analysis.

#include <string>

namespace Tovo::Cephalometry {

/// What to measure (task 1-8) on which landmarks or lines (arg1-arg4), with its norm (expected
/// value and standard deviation), which the analysis only hands on to the results.
struct CephalometryFunction {
    int id = 0;
    std::wstring name;
    std::wstring sign;
    int task = 1;
    float expected = 0.0f;
    float deviation = 0.0f;
    int arg1 = 0;
    int arg2 = 0;
    int arg3 = 0;
    bool angle = false;
    int arg4 = 0;
    /// False when arg4 is not known: a study keeps no ARG4, and no definition file of the
    /// analysis gave it on load. A measurement that uses arg4 then has no value.
    bool arg4Known = true;
};

} // namespace Tovo::Cephalometry
