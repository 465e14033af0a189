#include "tovo/components/GLDriverPreload.h"

#include "tovo/utils/Log.h"

#include <QImageReader>
#include <QOpenGLContext>

namespace Tovo::Components {

GLDriverPreload::GLDriverPreload()
{
    // The thread holds the program loader through the driver's whole load, and every plugin the
    // GUI thread loads meanwhile waits for it: the image format plugins, which the icons and the
    // style's pictures of a window being built ask for, are loaded first.
    QImageReader::supportedImageFormats();
    thread = std::thread([this] {
        QOpenGLContext context;
        loaded = context.create();
    });
}

GLDriverPreload::~GLDriverPreload()
{
    Wait();
}

bool GLDriverPreload::Wait()
{
    if (thread.joinable()) {
        thread.join();
        if (!loaded)
            Tovo::Utils::WriteLog("Start-up: no OpenGL context could be made ahead of the 3D views");
    }
    return loaded;
}

} // namespace Tovo::Components
