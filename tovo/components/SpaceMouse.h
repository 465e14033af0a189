#pragma once
// The 3D mouse: a device connection that reports the device's six motion values and its
// buttons. Open gives the spacenavd connection when the daemon answers, else a device that
// never reports anything.
#include <QObject>
#include <array>
#include <memory>

namespace Tovo::Components {

class SpaceMouse : public QObject
{
    Q_OBJECT
public:
    /// The six raw values: translation x, y, z, then rotation x, y, z.
    using RawMotion = std::array<int, 6>;
    /// The six values a 3D view takes: TX, TY, -TZ, -RX, -RY, -RZ, each times 0.0005.
    using ViewMotion = std::array<float, 6>;

    /// The spacenavd connection when it can be made; otherwise the null device.
    static std::unique_ptr<SpaceMouse> Open();

    /// Whether a device is connected and may report motion.
    virtual bool IsOpen() const = 0;

    static ViewMotion ToViewMotion(const RawMotion& raw);

signals:
    /// One motion report of the device (the raw values).
    void Motion(int tx, int ty, int tz, int rx, int ry, int rz);
    /// A button of the device was pressed (true) or released (false).
    void Button(int button, bool pressed);
};

/// The device of a machine without a 3D mouse: never open, never reports.
class NullSpaceMouse : public SpaceMouse
{
    Q_OBJECT
public:
    bool IsOpen() const override { return false; }
};

} // namespace Tovo::Components
