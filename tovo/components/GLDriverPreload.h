#pragma once
// Loads the OpenGL driver on a thread of its own while the caller goes on building widgets.
// The first context made on a display loads and sets up the driver, which with a software
// rasteriser takes longer than building the rest of the main window; made here, it no longer
// holds up the first 3D view's constructor on the GUI thread.
#include <thread>

namespace Tovo::Components {

class GLDriverPreload
{
public:
    /// Loads the image format plugins, then starts the thread, which makes one context and lets
    /// it go again. Until Wait returns, the caller makes no GL context and no native window that
    /// could hold one (the platform sets its GL support up on the first of them, unguarded);
    /// with Qt::AA_ForceRasterWidgets, top-level widgets are raster windows and may be shown.
    GLDriverPreload();
    /// Waits for the thread.
    ~GLDriverPreload();
    GLDriverPreload(const GLDriverPreload&) = delete;
    GLDriverPreload& operator=(const GLDriverPreload&) = delete;

    /// Waits until the driver is loaded (or the platform said it has no GL); true when the
    /// thread made its context.
    bool Wait();

private:
    /// Set by the thread: declared first, so that it is set up before the thread starts.
    bool loaded = false;
    std::thread thread;
};

} // namespace Tovo::Components
