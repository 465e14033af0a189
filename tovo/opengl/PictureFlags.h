#pragma once
// Process-wide switches of the pictures the 3D views and the off-screen renderer produce for
// prints, exports and screenshots. The printing code sets them before a picture and clears them
// afterwards; all are off at start.

namespace Tovo::OpenGL {

/// While a tiled rendering runs, the views clear to white and pictures start from white of alpha 0.
extern bool WhiteBackground;
/// The views and the off-screen renderer clear with alpha 0 instead of 1.
extern bool TransparentBackground;
/// Pictures keep no alpha: window tiles are read without it, off-screen pixels get alpha 255.
extern bool OpaquePicture;

} // namespace Tovo::OpenGL
