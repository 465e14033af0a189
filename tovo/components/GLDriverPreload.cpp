#include "tovo/components/GLDriverPreload.h"

#include "tovo/utils/Log.h"

#include <QOpenGLContext>

namespace Tovo::Components {

GLDriverPreload::GLDriverPreload()
    : thread([this] {
          QOpenGLContext context;
          loaded = context.create();
      })
{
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
