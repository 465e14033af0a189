// The OpenGL driver loaded on a thread of its own ahead of the GUI thread's first context (an
// executable of its own: a process loads its driver once).
#include "tovo/components/GLDriverPreload.h"

#include <QFile>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>

namespace {

/// The shared objects mapped into this process, by path.
std::set<QByteArray> MappedLibraries()
{
    std::set<QByteArray> libraries;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return libraries;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields[5].contains(".so"))
            libraries.insert(fields[5]);
    }
    return libraries;
}

TEST(GLDriverPreload, LoadsTheDriverAheadOfTheFirstContextOfTheGuiThread)
{
    const std::set<QByteArray> before = MappedLibraries();
    ASSERT_FALSE(before.empty());
    const auto imagePlugins = [](const std::set<QByteArray>& libraries) {
        return std::count_if(libraries.begin(), libraries.end(),
                             [](const QByteArray& path) { return path.contains("/imageformats/"); });
    };
    ASSERT_EQ(imagePlugins(before), 0) << "no picture was read before";
    Tovo::Components::GLDriverPreload preload;
    // The GUI thread's image format plugins are in before the thread takes the loader.
    EXPECT_GT(imagePlugins(MappedLibraries()), 0);
    ASSERT_TRUE(preload.Wait());
    EXPECT_TRUE(preload.Wait()) << "a second wait keeps the answer";
    const std::set<QByteArray> after = MappedLibraries();
    std::set<QByteArray> added;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::inserter(added, added.end()));
    EXPECT_FALSE(added.empty()) << "the driver's libraries are mapped once the wait returns";

    // The GUI thread's own context then works on that driver.
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    ASSERT_TRUE(context.create());
    ASSERT_TRUE(context.makeCurrent(&surface));
    const auto* renderer = context.functions()->glGetString(GL_RENDERER);
    ASSERT_NE(renderer, nullptr);
    EXPECT_GT(std::strlen(reinterpret_cast<const char*>(renderer)), 0u);
    context.doneCurrent();
}

} // namespace
