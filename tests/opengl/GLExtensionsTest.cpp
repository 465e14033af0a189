// The GL extension table under Mesa: entry points, capability tests with entry points taken
// away, version parsing, buffer-name reuse, colour factors, repaint switching and the hand-over
// of the context to a worker thread.

#include "tests/support/LogCapture.h"
#include "tests/support/GLTestSurface.h"
#include "tovo/opengl/GLExtensions.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QThread>
#include <QWidget>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tovo::OpenGL::GLExtensions;

// Names the fake loader pretends not to have; every other name comes from the real driver.
std::vector<std::string> g_missing;
// When set, this hides every name and g_missing no longer matters. Like g_missing it outlives a
// single test, so TearDown has to reset it.
bool g_missingAll = false;

// Reads the two globals at call time, so they must be set before the table reloads. Names that are
// not hidden need a current context, because the pointer from currentContext() is used unchecked.
void* FakeResolver(const char* name)
{
    if (g_missingAll)
        return nullptr;
    for (const std::string& missing : g_missing) {
        if (missing == name)
            return nullptr;
    }
    return reinterpret_cast<void*>(QOpenGLContext::currentContext()->getProcAddress(name));
}

// The tests share one GLExtensions instance, so whatever a test changes in it must be undone in
// TearDown, or the next test starts with a wrong resolver, wrong factors or a stale context.
class GLExtensionsTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here skips both the reload and the test body, but TearDown still
        // runs.
        ASSERT_TRUE(surface.IsValid());
        GLExtensions::Instance().Reload();
    }
    void TearDown() override
    {
        GLExtensions& table = GLExtensions::Instance();
        g_missing.clear();
        g_missingAll = false;
        // The resolver is replaced before the reload; in the other order the table would be filled
        // through the fake loader once more.
        table.SetProcAddressResolver(nullptr);
        table.Reload();
        table.SetColorFactors(1.0f, 1.0f, 1.0f);
        // The surface is destroyed only after TearDown, so the table drops its context pointers
        // while they are still valid. With no context registered, the next call restores the flag
        // without reaching widgets that died with the test body.
        table.SetGLContext(nullptr, nullptr);
        table.SetUpdatesEnabled(true);
    }
    // Loads the table through the fake loader without the given names.
    GLExtensions& LoadWithout(const std::vector<std::string>& missing)
    {
        // Replaces the former list instead of adding to it, and does so before the reload that
        // consults it. The returned reference is the shared instance, so a later call changes what
        // an earlier reference shows.
        g_missing = missing;
        GLExtensions& table = GLExtensions::Instance();
        table.SetProcAddressResolver(FakeResolver);
        table.Reload();
        return table;
    }
    // OpenGL calls a name a buffer only once it has been bound, so a generated but unbound name
    // gives false. The answer is for the context that is current, which must be the fixture's own.
    bool IsBuffer(GLuint name) { return surface.Context()->functions()->glIsBuffer(name); }

    Tovo::Test::GLTestSurface surface{32};
};

TEST_F(GLExtensionsTable, MesaOffersEveryEntryPointAndNoVendorMemoryInfo)
{
    const GLExtensions& table = GLExtensions::Instance();
    ASSERT_TRUE(table.IsLoaded());
    // Relies on the entries being numbered from 0 without gaps up to EntryCount.
    for (int k = 0; k < GLExtensions::EntryCount; ++k) {
        SCOPED_TRACE(GLExtensions::GetEntryName(GLExtensions::Entry(k)));
        EXPECT_TRUE(table.HasEntryPoint(GLExtensions::Entry(k)));
    }
    EXPECT_TRUE(table.HasShaders());
    EXPECT_TRUE(table.Has3DTextures());
    EXPECT_TRUE(table.HasVertexBuffers());
    EXPECT_TRUE(table.HasActiveTexture());
    const std::string extensions = GLExtensions::GetExtensions();
    EXPECT_NE(extensions, "Unknown");
    // Compared with the driver's own extension text rather than a fixed value, so the check holds
    // whether or not the extension is offered.
    EXPECT_EQ(table.HasGpuMemoryInfo(), extensions.find("GL_NVX_gpu_memory_info") != std::string::npos);
    EXPECT_EQ(GLExtensions::GetRenderer(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    EXPECT_EQ(GLExtensions::GetVendor(), reinterpret_cast<const char*>(glGetString(GL_VENDOR)));

    // Without the memory-info extension the GPU-memory line stays silent.
    Tovo::Test::LogCapture log;
    table.LogGpuMemory();
    if (!table.HasGpuMemoryInfo()) {
        EXPECT_EQ(log.Count("GPU memory"), 0);
    }
}

TEST_F(GLExtensionsTable, MissingEntryPointsDecideTheCapabilities)
{
    struct Case {
        std::vector<std::string> missing;
        bool shaders, textures3D, vertexBuffers, activeTexture;
    };
    // Each row hides some names and lists the four expected answers. Hiding glTexImage3D turns off
    // 3D textures alone, while glUniformMatrix4fv, glTexSubImage3D and glBlendEquation turn off
    // nothing: no capability asks for them.
    const Case cases[] = {
        {{"glTexImage3D"}, true, false, true, true},
        {{"glUniformMatrix4fv"}, true, true, true, true},
        {{"glGetProgramInfoLog"}, false, true, true, true},
        {{"glDetachShader"}, false, true, true, true},
        {{"glActiveTexture"}, true, true, true, false},
        {{"glVertexAttribPointer"}, true, true, false, true},
        {{"glDeleteBuffersARB"}, true, true, false, true},
        {{"glTexSubImage3D", "glBlendEquation"}, true, true, true, true},
    };
    for (const Case& c : cases) {
        // The trace shows the first hidden name, so each row needs at least one.
        SCOPED_TRACE(c.missing.front());
        const GLExtensions& table = LoadWithout(c.missing);
        EXPECT_EQ(table.HasShaders(), c.shaders);
        EXPECT_EQ(table.Has3DTextures(), c.textures3D);
        EXPECT_EQ(table.HasVertexBuffers(), c.vertexBuffers);
        EXPECT_EQ(table.HasActiveTexture(), c.activeTexture);
    }
}

TEST_F(GLExtensionsTable, WrappersWithoutEntryPointsDoNothingAndReturnZero)
{
    // Must come before LoadWithout, whose reload calls the resolver. The empty list passed there
    // leaves this flag alone.
    g_missingAll = true;
    GLExtensions& table = LoadWithout({});
    EXPECT_FALSE(table.HasShaders());
    EXPECT_FALSE(table.HasVertexBuffers());
    EXPECT_EQ(table.CreateShader(0x8B30), 0u);
    EXPECT_EQ(table.CreateProgram(), 0u);
    // OpenGL itself answers -1 for an unknown uniform, whereas the wrapper without an entry point
    // gives 0. A result of 0 therefore does not show that the uniform exists.
    EXPECT_EQ(table.GetUniformLocation(1, "volumeTex"), 0);
    GLuint names[2] = {0, 0};
    table.GenBuffers(2, names);
    EXPECT_EQ(names[0], 0u);
    EXPECT_EQ(names[1], 0u);
    // An arbitrary start value: it must survive both queries, which shows that the wrappers leave
    // the output untouched. Callers have to initialise it themselves.
    int status = 7;
    table.GetShaderiv(1, 0x8B81, &status);
    table.GetProgramiv(1, 0x8B82, &status);
    EXPECT_EQ(status, 7);
    table.TexImage3D(0x806F, 0, GL_RGBA, 4, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    table.UseProgram(1);
    table.ActiveTexture(0x84C1);
    table.BlendEquation(0x8008);
    table.Uniform1f(0, 1.0f);
    // No program 1 was created, so a UseProgram call that reached the driver would leave an error
    // here.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(GLExtensionsVersion, ParsesMajorAndMinorBeforeAndAfterTheFirstPoint)
{
    struct Case {
        const char* text;
        int major, minor;
    };
    // A text without a point falls back to 1.0 as a whole, so "2" gives 1.0 and not 2.0. In
    // "10.25.1" both numbers have two digits and the second point ends the minor one.
    const Case cases[] = {
        {"4.6.0 Mesa 22.3.6", 4, 6}, {"2.1.2", 2, 1},  {"1.5.0 NVIDIA", 1, 5}, {"3.3 (Compatibility Profile)", 3, 3},
        {"2", 1, 0},                 {nullptr, 1, 0},  {"", 1, 0},             {"10.25.1", 10, 25},
        // Only the first 31 characters count: a point beyond them is not seen.
        {"1234567890123456789012345678901.5", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // Neither number can be -1 after parsing, so the checks also prove that the fallback
        // writes both outputs.
        int major = -1, minor = -1;
        GLExtensions::ParseVersion(c.text, major, minor);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
    }
}

TEST_F(GLExtensionsTable, SingleBufferNamesGivenBackComeAgainOldestFirst)
{
    GLExtensions& table = GLExtensions::Instance();
    const std::vector<char> bytes(4096, 1);
    GLuint x = 0, y = 0;
    table.GenBuffers(1, &x);
    table.GenBuffers(1, &y);
    ASSERT_NE(x, 0u);
    ASSERT_NE(y, 0u);
    ASSERT_NE(x, y);
    // Binding turns the bare names into real buffers. Without it IsBuffer would be false below
    // even for names that were kept.
    for (GLuint name : {x, y}) {
        table.BindBuffer(0x8892, name);
        table.BufferData(0x8892, static_cast<std::ptrdiff_t>(bytes.size()), bytes.data(), 0x88E8);
    }
    table.BindBuffer(0x8892, 0);
    table.DeleteBuffers(1, &x);
    table.DeleteBuffers(1, &y);
    // The buffers stay with the driver, ready for the next one-name requests.
    EXPECT_TRUE(IsBuffer(x));
    EXPECT_TRUE(IsBuffer(y));

    // Two names wait and three are requested: the first two requests empty the queue in the order
    // x, y, and the third has to go to the driver.
    GLuint got[3] = {0, 0, 0};
    for (GLuint& name : got)
        table.GenBuffers(1, &name);
    EXPECT_EQ(got[0], x);
    EXPECT_EQ(got[1], y);
    EXPECT_NE(got[2], 0u);
    EXPECT_NE(got[2], x);
    EXPECT_NE(got[2], y);
    EXPECT_FALSE(IsBuffer(got[2])) << "a fresh name from the driver, bound to nothing yet";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLExtensionsTable, SeveralBufferNamesAtOnceComeFromAndGoToTheDriver)
{
    // One name is given back first, so that the requests for two have something they could wrongly
    // take.
    GLExtensions& table = GLExtensions::Instance();
    GLuint kept = 0;
    table.GenBuffers(1, &kept);
    table.BindBuffer(0x8892, kept);
    table.BindBuffer(0x8892, 0);
    table.DeleteBuffers(1, &kept);

    GLuint pair[2] = {0, 0};
    table.GenBuffers(2, pair);
    for (GLuint name : pair) {
        EXPECT_NE(name, 0u);
        EXPECT_NE(name, kept) << "two names at once never come from the given-back names";
        table.BindBuffer(0x8892, name);
    }
    table.BindBuffer(0x8892, 0);
    ASSERT_TRUE(IsBuffer(pair[0]) && IsBuffer(pair[1]));
    // Deleting two names at once really deletes them. Both were buffers just before, so the false
    // answers that follow mean the driver has dropped them.
    table.DeleteBuffers(2, pair);
    EXPECT_FALSE(IsBuffer(pair[0]));
    EXPECT_FALSE(IsBuffer(pair[1]));

    GLuint again = 0;
    table.GenBuffers(1, &again);
    EXPECT_EQ(again, kept) << "the given-back name still waits";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLExtensionsTable, NamesGivenBackInAnotherContextGroupAreNotHandedOut)
{
    GLExtensions& table = GLExtensions::Instance();
    QOpenGLContext* own = surface.Context();
    // Kept because the other surface takes over as current below, and returning to this context
    // needs its surface too.
    QSurface* ownSurface = own->surface();
    // Buffers 1 to 16 exist here, so a name from another group would clash with one of them.
    GLuint live[16] = {};
    own->functions()->glGenBuffers(16, live);
    // Generating alone is not enough: only bound names count as buffers, and the clash check on
    // the foreign name depends on that.
    for (GLuint name : live)
        own->functions()->glBindBuffer(0x8892, name);
    own->functions()->glBindBuffer(0x8892, 0);

    // The first pass returns to this group while the other still lives, then again after it has
    // gone. The second pass returns only after the other group has been destroyed.
    for (bool otherGroupGone : {false, true}) {
        SCOPED_TRACE(otherGroupGone);
        GLuint foreign = 0;
        {
            Tovo::Test::GLTestSurface other{8};
            ASSERT_TRUE(other.IsValid());
            table.GenBuffers(1, &foreign);
            table.BindBuffer(0x8892, foreign);
            table.BindBuffer(0x8892, 0);
            table.DeleteBuffers(1, &foreign);
            if (!otherGroupGone) {
                ASSERT_TRUE(own->makeCurrent(ownSurface));
                GLuint got = 0;
                table.GenBuffers(1, &got);
                EXPECT_NE(got, foreign);
                EXPECT_FALSE(IsBuffer(got));
                // Makes the other context current again, so both passes leave the scope in the
                // same state.
                ASSERT_TRUE(other.Context()->makeCurrent(other.Context()->surface()));
            }
        }
        ASSERT_TRUE(own->makeCurrent(ownSurface));
        // Guards the premise: if the foreign number were unused here, handing it out would do no
        // visible harm and the test would prove little.
        ASSERT_TRUE(IsBuffer(foreign)) << "the other group's name is one of this group's buffers";
        GLuint got = 0;
        table.GenBuffers(1, &got);
        EXPECT_NE(got, foreign);
        EXPECT_FALSE(IsBuffer(got)) << "a fresh name of this group";
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLExtensionsTable, TheLoaderAlsoFetchesTheVertexArrayAndFramebufferEntryPoints)
{
    const GLExtensions& table = GLExtensions::Instance();
    const char* const names[] = {"glVertexAttribIPointer",     "glGetAttribLocation",     "glEnableVertexAttribArray",
                                 "glDisableVertexAttribArray", "glGenVertexArrays",       "glBindVertexArray",
                                 "glGenFramebuffers",          "glDeleteFramebuffers",    "glCheckFramebufferStatus",
                                 "glBindFramebuffer",          "glFramebufferTexture2D", "glDrawBuffers"};
    int found = 0;
    for (int k = 0; k < GLExtensions::EntryCount; ++k) {
        for (const char* name : names) {
            if (std::strcmp(GLExtensions::GetEntryName(GLExtensions::Entry(k)), name) == 0) {
                SCOPED_TRACE(name);
                ++found;
                // Callers that index the table by Entry rely on this order, with these names
                // behind EntryVertexAttribPointer.
                EXPECT_GT(k, GLExtensions::EntryVertexAttribPointer) << "after the table's own names";
                EXPECT_TRUE(table.HasEntryPoint(GLExtensions::Entry(k)));
            }
        }
    }
    // Counts the matches, so a name absent from the table fails here instead of being passed over
    // silently.
    EXPECT_EQ(found, static_cast<int>(std::size(names)));
    // None of them is asked for by a capability.
    GLExtensions& without = LoadWithout(std::vector<std::string>(std::begin(names), std::end(names)));
    EXPECT_TRUE(without.HasShaders());
    EXPECT_TRUE(without.HasVertexBuffers());
    EXPECT_TRUE(without.Has3DTextures());
    EXPECT_TRUE(without.HasActiveTexture());
}

TEST_F(GLExtensionsTable, ColourFactorsScaleRedGreenBlueButNotAlpha)
{
    GLExtensions& table = GLExtensions::Instance();
    table.SetColorFactors(1.0f, 0.5f, 0.0f);
    for (bool structOverload : {false, true}) {
        SCOPED_TRACE(structOverload);
        // Sets a colour that neither overload produces, so the second pass cannot succeed on what
        // the first one left behind.
        glColor4f(0.2f, 0.2f, 0.2f, 0.2f);
        if (structOverload)
            table.Color(Tovo::Math::Color(1.0f, 1.0f, 1.0f, 0.3f));
        else
            table.Color(1.0f, 1.0f, 1.0f, 0.3f);
        // With factors 1, 0.5 and 0, white at alpha 0.3 becomes (1, 0.5, 0, 0.3).
        GLfloat current[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, current);
        EXPECT_FLOAT_EQ(current[0], 1.0f);
        EXPECT_FLOAT_EQ(current[1], 0.5f);
        EXPECT_FLOAT_EQ(current[2], 0.0f);
        EXPECT_FLOAT_EQ(current[3], 0.3f);
    }
}

TEST_F(GLExtensionsTable, UpdatesReachTheWidgetsOnlyOnceAContextIsRegistered)
{
    GLExtensions& table = GLExtensions::Instance();
    QWidget first, second;
    table.AddWidget(&first);
    table.AddWidget(&second);
    {
        // A widget destroyed after registering is skipped.
        QWidget gone;
        // The widget dies at the closing brace while still registered, so the later switches must
        // pass over it without touching it.
        table.AddWidget(&gone);
    }
    // With no context registered only the table's own flag changes; both widgets keep repainting.
    table.SetUpdatesEnabled(false);
    EXPECT_FALSE(table.IsUpdatesEnabled());
    EXPECT_TRUE(first.updatesEnabled());
    EXPECT_TRUE(second.updatesEnabled());

    table.SetGLContext(surface.Context(), surface.Context()->surface());
    // The flag is already false, yet the call must still reach the widgets, so an early return on
    // an unchanged value would break this.
    table.SetUpdatesEnabled(false);
    EXPECT_FALSE(first.updatesEnabled());
    EXPECT_FALSE(second.updatesEnabled());
    table.SetUpdatesEnabled(true);
    EXPECT_TRUE(first.updatesEnabled());
    EXPECT_TRUE(second.updatesEnabled());
    EXPECT_TRUE(table.IsUpdatesEnabled());
}

TEST_F(GLExtensionsTable, ContextIsHandedToAWorkerThreadAndBack)
{
    GLExtensions& table = GLExtensions::Instance();
    QOpenGLContext* context = surface.Context();
    EXPECT_FALSE(table.MakeCurrent()) << "nothing registered";
    table.SetGLContext(context, context->surface());

    // While the main thread holds the context a worker cannot take it.
    bool stolen = true;
    // The lambda writes to a local variable by reference, so the thread must be waited for before
    // that variable is read or goes out of scope. It starts as true, so a worker that never ran
    // fails the test.
    std::unique_ptr<QThread> thief(QThread::create([&] { stolen = table.MakeCurrent(); }));
    thief->start();
    thief->wait();
    EXPECT_FALSE(stolen);
    EXPECT_EQ(QOpenGLContext::currentContext(), context);

    // A context can be current in only one thread at a time, so the main thread lets go before the
    // worker starts.
    table.DoneCurrent();
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    bool workerCurrent = false;
    GLuint texture = 0;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        workerCurrent = table.MakeCurrent() && QOpenGLContext::currentContext() == context;
        // Without a current context the OpenGL calls below must not run; the main thread reports
        // the failure through the flag.
        if (!workerCurrent)
            return;
        const GLubyte red[4] = {255, 0, 0, 255};
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
        // Waits until the upload is complete before the context changes threads.
        glFinish();
        // The worker has to release the context itself, or the main thread could not take it back
        // after the wait.
        table.DoneCurrent();
    }));
    worker->start();
    worker->wait();
    ASSERT_TRUE(workerCurrent);
    ASSERT_TRUE(table.MakeCurrent());
    EXPECT_EQ(QOpenGLContext::currentContext(), context);
    // The texture name made in the worker is still known here, and the red texel read back shows
    // that its contents came across as well.
    ASSERT_TRUE(glIsTexture(texture));
    GLubyte texel[4] = {};
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    EXPECT_EQ(texel[0], 255);
    EXPECT_EQ(texel[1], 0);
    glDeleteTextures(1, &texture);
}

} // namespace
