#pragma once
// A picture drawn as textured tiles in the 3D view.

namespace Tovo::OpenGL {

/// A picture cut into tiles for drawing; empty until a picture is loaded into it.
class BigImage {
public:
    BigImage() = default;
    virtual ~BigImage() = default;
};

} // namespace Tovo::OpenGL
