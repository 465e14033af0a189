/*
 * Gives each picture switch its one definition, off at start.
 */
#include "tovo/opengl/PictureFlags.h"

namespace Tovo::OpenGL {

bool WhiteBackground = false;
bool TransparentBackground = false;
bool OpaquePicture = false;

} // namespace Tovo::OpenGL
