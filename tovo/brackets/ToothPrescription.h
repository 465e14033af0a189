#pragma once
// What a straight-wire bracket builds into the final position of a tooth.

#include <memory>

namespace Tovo::Brackets {

/// A bracket prescription: per tooth the angulation, the torque and the vertical shift of its
/// final position. The tooth is named by its code as tooth mesh ids carry it: the FDI number for
/// upper teeth, 256 + the FDI number for lower teeth. Every code answers (an unknown code gives
/// the prescription's default).
class ToothPrescription {
public:
    virtual ~ToothPrescription() = default;
    /// Rotation about the tooth frame's Y axis (degrees).
    virtual float GetAngulation(int toothCode) const = 0;
    /// Rotation about the tooth frame's X axis (degrees).
    virtual float GetTorque(int toothCode) const = 0;
    /// Shift along the tooth frame's Z axis (mm).
    virtual float GetVerticalShift(int toothCode) const = 0;
};

/// The Roth prescription.
class ToothPrescriptionRoth : public ToothPrescription {
public:
    float GetAngulation(int toothCode) const override;
    float GetTorque(int toothCode) const override;
    float GetVerticalShift(int toothCode) const override;
};

/// The prescription of the program (Roth).
std::unique_ptr<ToothPrescription> CreateToothPrescription();

} // namespace Tovo::Brackets
