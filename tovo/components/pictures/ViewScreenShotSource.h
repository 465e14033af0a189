#pragma once
// What the Pictures tab needs of the main window to take a picture of the current view.
#include <QString>

namespace Tovo::Components {

/// The current view layout, drawn into a picture file at a chosen size.
class ViewScreenShotSource
{
public:
    virtual ~ViewScreenShotSource() = default;

    /// The layout's width in pixels (800 without a layout).
    virtual int GetScreenShotWidth() const = 0;
    /// The layout's height in pixels (600 without a layout).
    virtual int GetScreenShotHeight() const = 0;
    /// Draws the layout at width x height into a JPEG file of the quality (1 .. 100); false when
    /// nothing was written.
    virtual bool SaveScreenShot(int width, int height, int quality, const QString& path) = 0;
};

} // namespace Tovo::Components
