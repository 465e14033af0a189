// The volume on the graphics card under Mesa: the one-time probe and the volume programs, the
// three texture layouts read back against texels computed here from the samples, the texture
// job's halving retry, the refresh rule, the histogram and colour map against numpy, and the
// texture build on a worker thread that the context is handed to.

#include "tests/support/LogCapture.h"
#include "tests/support/GLTestSurface.h"
#include "tests/support/TestSupport.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/utils/WorkerProgress.h"

#include <QByteArray>
#include <QFile>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QStringList>
#include <QTemporaryDir>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#ifndef GL_TEXTURE_3D
// Some platforms' gl.h stops at OpenGL 1.1, which has no 3D textures; the guard keeps the header's
// own definition where there is one.
#define GL_TEXTURE_3D 0x806F
#endif

namespace {

using Tovo::Layers::LayerContainer;
using Tovo::OpenGL::GLExtensions;

// ---- volumes ----------------------------------------------------------------------------

using SampleFunction = std::function<std::uint16_t(std::uint32_t, std::uint32_t, std::uint32_t)>;

// Calls value once per voxel, layer by layer, then row by row, with the column running fastest.
// The numpy test relies on this order, because its callback appends every sample to a list that
// has to match the layer memory.
void FillVolume(LayerContainer& volume, std::uint32_t width, std::uint32_t height, std::uint32_t layers,
                const SampleFunction& value)
{
    // Drops any earlier layers, so a volume that is filled again holds just the new ones.
    volume.Clear();
    for (std::uint32_t l = 0; l < layers; ++l) {
        Tovo::Layers::Layer* layer = volume.AddLayer();
        // ASSERT_TRUE returns from this helper alone, not from the test that called it: the test
        // is marked failed, but its next statements still run, on a volume that is incomplete and
        // has no value range.
        ASSERT_TRUE(layer && layer->Allocate(width, height, 16));
        for (std::uint32_t r = 0; r < height; ++r)
            for (std::uint32_t c = 0; c < width; ++c)
                layer->GetData()[r * width + c] = value(c, r, l);
    }
    // The minimum and maximum can be scanned only after the last sample is written. The expected
    // texels below are scaled by them, so a stale range would shift every intensity.
    volume.UpdateValueRange();
}

// Gradients in every direction, a bright block and values from air to metal.
std::uint16_t Phantom(std::uint32_t c, std::uint32_t r, std::uint32_t l)
{
    // The block covers columns 5 to 10, rows 2 to 5 and layers 3 to 5, away from every face of the
    // 16 x 8 x 8 volume, so its steps appear in the gradients of inner voxels.
    const bool block = c >= 5 && c < 11 && r >= 2 && r < 6 && l >= 3 && l < 6;
    // Every sum stays within 16 bits: the 16 x 8 x 8 volume runs from 31768 at its first voxel to
    // 31768 + 8325 + 1477 + 4291 = 45861 at its last, and the 20 x 12 x 10 volume ends at 52963.
    // The squared column makes the slope along a row grow with c instead of staying constant.
    return static_cast<std::uint16_t>(31768 + 37 * c * c + 211 * r + 613 * l + (block ? 2500 : 0));
}

// The phantom in a 16 x 8 x 8 volume with its histogram, ready for its first textures.
void FillPhantom(LayerContainer& volume)
{
    // The volume is smaller than the limits used with it and its sides are powers of two, so one
    // texel stands for one voxel and no resampling blurs the comparison.
    FillVolume(volume, 16, 8, 8, Phantom);
    std::vector<int> histogram;
    volume.CreateHistogram(histogram);
}

// ---- mode switching through the entry-point table ---------------------------------------

std::vector<std::string> g_missing;

// Plays a card that lacks some functions: a name listed in g_missing gets a null pointer, any
// other name is looked up in the current context. It therefore needs a current context whenever a
// name that is not listed is asked for.
void* Resolver(const char* name)
{
    // The names are compared exactly, so taking away glCreateShader leaves every other shader
    // function resolvable.
    if (std::find(g_missing.begin(), g_missing.end(), name) != g_missing.end())
        return nullptr;
    return reinterpret_cast<void*>(QOpenGLContext::currentContext()->getProcAddress(name));
}

// Gives the program sources in the order in which InitOpenGL takes them: MIP, normal, low. The
// failure test replaces the entry at index 1 and expects the "Normal" log lines to change.
const char* const* BuiltInSources()
{
    // Static, so that the returned pointer stays valid after the call.
    static const char* sources[LayerContainer::ProgramCount] = {
        LayerContainer::GetVolumeProgramSource(LayerContainer::ProgramNormalMIP),
        LayerContainer::GetVolumeProgramSource(LayerContainer::ProgramNormal),
        LayerContainer::GetVolumeProgramSource(LayerContainer::ProgramLow)};
    return sources;
}

// The three texture layouts under test. ModePrograms keeps every entry point and shades in
// programs; ModeBytes3D has no shaders and puts coloured bytes in a 3D texture; ModeStack has no
// 3D textures and uses one 2D texture per slice, also without programs.
enum Mode { ModePrograms, ModeBytes3D, ModeStack };

// Gives each test its own GL surface and a way to choose the texture layout. The entry-point
// table, the probe results and the texture size limit are process-wide, so whatever UseMode
// changes has to be put back in TearDown, or the next test would start with a crippled card.
class VolumeGL : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test issues GL calls without
    // a context.
    void SetUp() override { ASSERT_TRUE(surface.IsValid()); }
    // Runs while the surface member still exists, since members are destroyed after TearDown; the
    // new probe needs that context.
    void TearDown() override
    {
        // The missing names and the resolver go first, so that the InitOpenGL call after them
        // probes the full card again.
        g_missing.clear();
        GLExtensions::Instance().SetProcAddressResolver(nullptr);
        LayerContainer::InitOpenGL(BuiltInSources());
        // Zero stands for "no limit chosen yet": it lets the next SetTextureQuality pick one.
        LayerContainer::SetTextureSizeLimit(0);
        GLExtensions::Instance().SetGLContext(nullptr, nullptr);
    }
    // Probes the card with some entry points taken away, then chooses the standard quality.
    void UseMode(Mode mode, const char* const* sources = BuiltInSources())
    {
        // A test may switch modes several times, so the names taken away for the previous mode
        // must come back first.
        g_missing.clear();
        // One missing function is enough to make the probe report that there are no shaders, while
        // 3D textures stay available.
        if (mode == ModeBytes3D)
            g_missing.push_back("glCreateShader");
        if (mode == ModeStack)
            g_missing.push_back("glTexImage3D");
        // The resolver has to be in place before InitOpenGL, because the probe decides from the
        // entry points it can find.
        GLExtensions::Instance().SetProcAddressResolver(Resolver);
        LayerContainer::InitOpenGL(sources);
        // Without this reset the limit of an earlier mode would survive, since SetTextureQuality
        // leaves a limit that is already set. Quality 1 then caps the side at 256, or at the
        // card's maximum if that is smaller. A test that wants another limit must set it after
        // UseMode.
        LayerContainer::SetTextureSizeLimit(0);
        LayerContainer::SetTextureQuality(1);
    }

    // 32 is the side of the square surface; the shading test reads the pixel in its middle.
    Tovo::Test::GLTestSurface surface{32};
};

// ---- set-up and programs ----------------------------------------------------------------

TEST_F(VolumeGL, ProbeLogsTheCardAndTheFirstVolumeBuildsTheThreePrograms)
{
    // Capturing starts before the probe, so that each of its lines can be counted exactly once.
    Tovo::Test::LogCapture log;
    LayerContainer::InitOpenGL(BuiltInSources());
    GLint max3D = 0, max2D = 0;
    // The sizes come straight from the driver, so the expected lines and getters hold on any card
    // instead of on one with fixed numbers.
    glGetIntegerv(0x8073, &max3D);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max2D);
    int major = 0, minor = 0;
    GLExtensions::GetVersion(major, minor);
    const std::string probed[] = {
        "OpenGL version " + std::to_string(major) + "." + std::to_string(minor),
        "OpenGL renderer " + GLExtensions::GetRenderer(),
        "Texture 3D is available on this hardware",
        "Max texture 3D size: " + std::to_string(max3D) + "x" + std::to_string(max3D) + "x" + std::to_string(max3D),
        "Max texture size: " + std::to_string(max2D) + "x" + std::to_string(max2D),
        "Multitexturing available",
        "Shaders available"};
    // A count of exactly 1 catches a line that is missing as well as one logged twice.
    for (const std::string& line : probed)
        EXPECT_EQ(log.Count(QString::fromStdString(line)), 1) << line;
    EXPECT_GE(major, 2);
    EXPECT_TRUE(LayerContainer::AreShadersAvailable());
    EXPECT_FALSE(LayerContainer::HasShaderFailure());
    EXPECT_EQ(LayerContainer::GetMaxTexture3DSize(), max3D);
    EXPECT_EQ(LayerContainer::GetMaxTextureSize(), max2D);
    // No program is compiled before a volume needs one.
    EXPECT_EQ(log.Count("shader compile status"), 0);
    // Zero is the name of no program, so this shows that the probe has left the compiling to the
    // first volume.
    const auto programs = {LayerContainer::ProgramNormalMIP, LayerContainer::ProgramNormal, LayerContainer::ProgramLow};
    for (auto program : programs)
        EXPECT_EQ(LayerContainer::GetVolumeProgram(program), 0u) << program;

    // The first volume's textures build the three programs, once.
    LayerContainer::SetTextureSizeLimit(0);
    LayerContainer volume;
    FillPhantom(volume);
    // Forces the build, which is also what triggers the compiling.
    volume.UpdateTextures(0, true);
    ASSERT_TRUE(volume.AreTexturesCreated());
    const std::string built[] = {"Normal MIP shader compile status: true", "Normal MIP shader link status: true",
                                 "Normal shader compile status: true",     "Normal shader link status: true",
                                 "Low shader compile status: true",        "Low shader link status: true"};
    // The texts do not overlap: "Normal shader" is not part of "Normal MIP shader", so each line
    // is counted for its own program.
    for (const std::string& line : built)
        EXPECT_EQ(log.Count(QString::fromStdString(line)), 1) << line;
    EXPECT_EQ(log.Count("errors:"), 0);
    EXPECT_TRUE(LayerContainer::AreShadersAvailable());
    QOpenGLFunctions* gl = surface.Context()->functions();
    // glIsProgram is false for the name 0, so this also proves that each program received a name.
    for (auto program : programs)
        EXPECT_TRUE(gl->glIsProgram(LayerContainer::GetVolumeProgram(program))) << program;
    // A second forced update builds the textures again. The count below covers the whole capture,
    // so it stays at 3, one compile line per program, only if no program was compiled again.
    volume.UpdateTextures(0, true);
    volume.ReleaseTextures();
    EXPECT_EQ(log.Count("shader compile status"), 3) << "the programs are built once";

    // Once the probe ran, OGLInit (the second view, the next volume) logs and changes nothing.
    LayerContainer first;
    // The log is copied after the first container exists, so the comparison covers just OGLInit
    // and the second container.
    const QString before = log.Text();
    LayerContainer::OGLInit();
    LayerContainer second;
    EXPECT_EQ(log.Text(), before);
}

// Breaks one of the three programs in two ways and checks that the volume still gets a 3D texture.
// The two cases matter because a source can pass the compiler and fail only at linking.
TEST_F(VolumeGL, ProgramThatFailsFallsBackToProcessorColouredTextures)
{
    struct Case {
        const char* label;
        const char* source;
        const char* statusLine;
    };
    // The first source has a syntax error after the plus sign. The second is valid GLSL but
    // defines no main, so it compiles and the error appears only when the program is linked.
    const Case cases[] = {
        {"compile error", "#version 110\nvoid main() { gl_FragColor = vec4(1.0) + ; }\n",
         "Normal shader compile status: false"},
        {"link error", "#version 110\nvec4 shade() { return vec4(1.0); }\n", "Normal shader link status: false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Tovo::Test::LogCapture log;
        // Only the middle program is replaced; the intact ones around it show that building goes
        // on after the failure.
        const char* sources[LayerContainer::ProgramCount] = {BuiltInSources()[0], c.source, BuiltInSources()[2]};
        UseMode(ModePrograms, sources);

        // The volume's first textures build the programs; the failure leaves it a (colour-mapped
        // byte) 3D texture.
        LayerContainer volume;
        // The histogram made here matters in this test: the fallback colours the texels on the
        // processor.
        FillPhantom(volume);
        volume.UpdateTextures(0, true);
        EXPECT_EQ(log.Count(c.statusLine), 1);
        // The low program comes after the broken one, so its success line proves that the failure
        // did not end the loop early.
        EXPECT_EQ(log.Count("Low shader link status: true"), 1);
        EXPECT_EQ(log.Count("volume programs failed"), 1);
        // A failure is reported apart from a card without shaders: in the stack mode
        // AreShadersAvailable is false too, but HasShaderFailure stays false.
        EXPECT_TRUE(LayerContainer::HasShaderFailure());
        EXPECT_FALSE(LayerContainer::AreShadersAvailable());
        EXPECT_TRUE(LayerContainer::IsUsingTexture3D());
        ASSERT_TRUE(volume.AreTexturesCreated());
        glBindTexture(GL_TEXTURE_3D, volume.GetVolumeTexture());
        GLint depth = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, 0x8071, &depth);
        // The depth equals the 8 layers of the phantom, so the fallback is a real 3D texture and
        // not a single slice.
        EXPECT_EQ(depth, 8);
        volume.ReleaseTextures();
    }
}

// The limit is the smaller of the quality's cap and what the card allows, and the first choice
// holds until the limit is set to 0 again.
TEST_F(VolumeGL, TextureQualityChoosesTheLimitOnce)
{
    UseMode(ModePrograms);
    const int max3D = LayerContainer::GetMaxTexture3DSize();
    struct Case {
        int quality;
        int cap;
    };
    // Quality 5 is outside the three known levels and gets the cap of the lowest one, 128.
    for (const Case& c : {Case{2, 512}, Case{1, 256}, Case{0, 128}, Case{5, 128}}) {
        SCOPED_TRACE(c.quality);
        // Each case must begin without a limit, otherwise it would see the one left by the case
        // before.
        LayerContainer::SetTextureSizeLimit(0);
        LayerContainer::SetTextureQuality(c.quality);
        EXPECT_EQ(int(LayerContainer::GetTextureSizeLimit()), std::min(max3D, c.cap));
        EXPECT_TRUE(LayerContainer::IsUsingTexture3D());
        // A later choice leaves the limit.
        LayerContainer::SetTextureQuality(c.quality == 0 ? 2 : 0);
        // In the first case, on a card that allows 512, the limit stays 512 although the later
        // choice of quality 0 would give 128.
        EXPECT_EQ(int(LayerContainer::GetTextureSizeLimit()), std::min(max3D, c.cap));
    }

    // Without 3D textures: a 2D stack, no programs.
    UseMode(ModeStack);
    EXPECT_FALSE(LayerContainer::HasShaderFailure());
    EXPECT_FALSE(LayerContainer::IsUsingTexture3D());
    EXPECT_FALSE(LayerContainer::AreShadersAvailable());
    // The stack is made of 2D textures, so the cap is held against the 2D maximum of the card
    // instead of the 3D one.
    EXPECT_EQ(int(LayerContainer::GetTextureSizeLimit()), std::min(LayerContainer::GetMaxTextureSize(), 256));
}

// One fragment of a volume program over a one-texel volume and a one-texel transfer function,
// read back with alpha: lighting, colour mask, window test and alpha as the programs define them.
TEST_F(VolumeGL, ProgramsShadeAWindowedLitTexel)
{
    UseMode(ModePrograms);
    // No volume is drawn here whose first textures would build the programs, so they are built by
    // hand.
    LayerContainer::BuildVolumePrograms();
    ASSERT_TRUE(LayerContainer::AreShadersAvailable());
    const GLExtensions& table = GLExtensions::Instance();
    struct Case {
        const char* label;
        LayerContainer::VolumeProgram program;
        float alpha, minValue, maxValue;
        int expected[4]; // -1: the fragment is discarded (background stays)
    };
    // Texel normal N = (0.6, 0, 0.8), light (0, 0, 1): diffuse 0.8, specular 0.28^100 = 0;
    // transfer colour (0.4, 0.6, 0.8, 1); colour mask (1, 0.5, 0).
    const Case cases[] = {
        {"normal", LayerContainer::ProgramNormal, 128 / 255.0f, 0.25f, 0.75f, {82, 61, 0, 128}},
        {"low is opaque", LayerContainer::ProgramLow, 128 / 255.0f, 0.25f, 0.75f, {82, 61, 0, 255}},
        {"mip grey", LayerContainer::ProgramNormalMIP, 128 / 255.0f, 0.25f, 0.75f, {128, 128, 128, 128}},
        {"below the window", LayerContainer::ProgramNormal, 0.2f, 0.25f, 0.75f, {-1, -1, -1, -1}},
        {"above the window", LayerContainer::ProgramLow, 0.8f, 0.25f, 0.75f, {-1, -1, -1, -1}},
        {"at the lower end", LayerContainer::ProgramNormal, 0.0f, 0.0f, 0.5f, {82, 61, 0, 0}},
        {"at the lower end, low", LayerContainer::ProgramLow, 0.0f, 0.0f, 0.5f, {82, 61, 0, 255}},
        {"at the upper end", LayerContainer::ProgramNormal, 1.0f, 0.5f, 1.0f, {82, 61, 0, 255}},
    };
    // The colour 82, 61, 0 follows from diffuse light times transfer colour times mask: red 0.8 x
    // 0.4 x 1 x 255 = 81.6, green 0.8 x 0.6 x 0.5 x 255 = 61.2, blue 0 through the mask. Both ends
    // of the window belong to it: alpha 0 with minimum 0 and alpha 1 with maximum 1 are drawn, and
    // both values are exact in 8 bits.
    GLuint textures[2] = {};
    glGenTextures(2, textures);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each normal component n is stored as (n + 1) / 2: 204 / 255 = 0.8 gives 0.6, 128 gives
        // nearly 0 and 230 gives about 0.8. Alpha carries the intensity that the window test looks
        // at.
        const GLubyte texel[4] = {204, 128, 230, GLubyte(std::lround(c.alpha * 255.0f))};
        // The bytes are the transfer colour times 255: 102 is 0.4, 153 is 0.6 and 204 is 0.8.
        const GLubyte transfer[4] = {102, 153, 204, 255};
        // The transfer function goes to unit 1 and the volume to unit 0, matching the sampler
        // uniforms below. Unit 0 is selected last, so it is the active one again for the calls
        // that follow.
        table.ActiveTexture(GL_TEXTURE0 + 1);
        glBindTexture(GL_TEXTURE_1D, textures[1]);
        glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, transfer);
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        table.ActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_3D, textures[0]);
        table.TexImage3D(GL_TEXTURE_3D, 0, GL_RGBA, 1, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        const std::uint32_t program = LayerContainer::GetVolumeProgram(c.program);
        // The Uniform calls act on the program in use, so it has to be selected before they are
        // made.
        table.UseProgram(program);
        table.Uniform1i(table.GetUniformLocation(program, "volumeTex"), 0);
        table.Uniform1i(table.GetUniformLocation(program, "transformTex"), 1);
        table.Uniform1f(table.GetUniformLocation(program, "fMinValue"), c.minValue);
        table.Uniform1f(table.GetUniformLocation(program, "fMaxValue"), c.maxValue);
        table.Uniform3f(table.GetUniformLocation(program, "lightDir"), 0.0f, 0.0f, 1.0f);
        table.Uniform3f(table.GetUniformLocation(program, "colorMask"), 1.0f, 0.5f, 0.0f);
        // The clear colour differs from every expected shade. A discarded fragment leaves it in
        // place as 51, 102, 153, which tells "discarded" from "drawn black".
        surface.Clear(0.2f, 0.4f, 0.6f);
        glBegin(GL_QUADS);
        // The texture coordinate is set once and stays current for all four corners, so every
        // fragment samples the centre of the single texel.
        glTexCoord3f(0.5f, 0.5f, 0.5f);
        glVertex2f(-1.0f, -1.0f);
        glVertex2f(1.0f, -1.0f);
        glVertex2f(1.0f, 1.0f);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
        // Returns to the fixed pipeline, so that no later drawing runs through this program by
        // accident.
        table.UseProgram(0);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

        GLubyte pixel[4] = {};
        // The middle pixel lies well inside the quad, away from its edges.
        glReadPixels(surface.Size() / 2, surface.Size() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        const int background[4] = {51, 102, 153, 255};
        for (int k = 0; k < 4; ++k) {
            const int expected = c.expected[k] < 0 ? background[k] : c.expected[k];
            // The tolerance of 3 steps absorbs the 8-bit storage of the normal: 128 / 255 is
            // slightly more than one half, so the decoded y component is not exactly 0.
            EXPECT_NEAR(pixel[k], expected, 3) << "channel " << k;
        }
    }
    glDeleteTextures(2, textures);
}

// ---- textures read back -----------------------------------------------------------------

// The texels of the programs' 3D texture computed from the samples: gradient of the windowed
// 16-bit slices (missing neighbours 0) mapped to [0, 1], intensity in alpha.
std::vector<float> ExpectedGradientTexels(const LayerContainer& volume, std::uint32_t w, std::uint32_t h,
                                          std::uint32_t n)
{
    // 64-bit values are needed because a 16-bit difference times 65535 can exceed 32 bits. The
    // range must not be empty, as hi - lo is a divisor; the phantom's gradients ensure that.
    const std::int64_t lo = volume.GetMinValue(), hi = volume.GetMaxValue();
    // A position outside the volume reads as 0, so border voxels get a gradient as if the volume
    // were surrounded by its minimum value. Inside, the integer division drops the fraction before
    // the value becomes a double.
    auto s = [&](int c, int r, int l) -> double {
        if (c < 0 || r < 0 || l < 0 || c >= int(w) || r >= int(h) || l >= int(n))
            return 0.0;
        const std::int64_t v = volume.GetLayer(l)->GetData()[r * w + c];
        return double((v - lo) * 65535 / (hi - lo));
    };
    // The texels are listed with the column fastest, then the row, then the layer, which is the
    // order in which glGetTexImage returns a 3D texture.
    std::vector<float> texels;
    for (int l = 0; l < int(n); ++l)
        for (int r = 0; r < int(h); ++r)
            for (int c = 0; c < int(w); ++c) {
                // Central differences along columns and rows; the layer component is taken the
                // other way round, previous minus next.
                double g[3] = {s(c + 1, r, l) - s(c - 1, r, l), s(c, r + 1, l) - s(c, r - 1, l),
                               s(c, r, l - 1) - s(c, r, l + 1)};
                const double length = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
                // Where all neighbours balance, the length is 0 and the gradient stays zero
                // instead of becoming a division by zero; it is then stored as 0.5 in each colour
                // channel.
                for (double& x : g)
                    x = length > 0 ? x / length : 0.0;
                // The column component is negated when it is mapped. A voxel whose values rise
                // only along the columns has g = (1, 0, 0) and gives the colour (0, 0.5, 0.5); one
                // whose values rise only towards higher layers has g = (0, 0, -1) and gives (0.5,
                // 0.5, 0).
                texels.insert(texels.end(), {float((1 - g[0]) / 2), float((1 + g[1]) / 2), float((1 + g[2]) / 2),
                                             float(s(c, r, l) / 65535.0)});
            }
    return texels;
}

// Checks both the content of the texture against the processor's own calculation and the life of
// its name over a rebuild.
TEST_F(VolumeGL, ProgramTextureHoldsGradientAndIntensityOfEveryVoxel)
{
    UseMode(ModePrograms);
    Tovo::Test::LogCapture log;
    LayerContainer volume;
    FillPhantom(volume);
    // The build is not forced: a volume without textures has to build them anyway.
    volume.UpdateTextures(0, false);
    ASSERT_TRUE(volume.AreTexturesCreated());
    EXPECT_EQ(log.Count("Creating textures 16 x 8 x 8"), 1);
    EXPECT_EQ(log.Count("Textures creates 0 in "), 1);
    ASSERT_TRUE(glIsTexture(volume.GetVolumeTexture()));

    std::vector<float> texels(16 * 8 * 8 * 4);
    glBindTexture(GL_TEXTURE_3D, volume.GetVolumeTexture());
    // Reading back as floats lets OpenGL turn the stored values into the range 0 to 1 that the
    // expected texels use.
    glGetTexImage(GL_TEXTURE_3D, 0, GL_RGBA, GL_FLOAT, texels.data());
    const std::vector<float> expected = ExpectedGradientTexels(volume, 16, 8, 8);
    ASSERT_EQ(texels.size(), expected.size());
    int wrong = 0;
    for (std::size_t k = 0; k < texels.size(); ++k) {
        // The texture keeps 8 bits per channel.
        if (std::fabs(texels[k] - expected[k]) > 1.0f / 255.0f + 1e-4f && ++wrong <= 5)
            ADD_FAILURE() << "texel " << k / 4 << " channel " << k % 4 << ": " << texels[k] << " vs " << expected[k];
    }
    // The loop counts every wrong texel but prints the first five, so a wholly wrong texture gives
    // a readable report and the full number here.
    EXPECT_EQ(wrong, 0);

    // Rebuilding replaces the texture name instead of piling up textures.
    const GLuint first = volume.GetVolumeTexture();
    volume.UpdateTextures(0, true);
    EXPECT_TRUE(glIsTexture(volume.GetVolumeTexture()));
    // OpenGL may hand out a freed name again. Only when the new name differs can the old one be
    // checked for having been deleted.
    if (volume.GetVolumeTexture() != first) {
        EXPECT_FALSE(glIsTexture(first));
    }
    volume.ReleaseTextures();
    EXPECT_FALSE(volume.AreTexturesCreated());
}

// The colour-mapped bytes of one slice image: window (lo, hi) with the samples outside it
// replaced by lo, colour from the colour-map strip over the volume's value range.
std::vector<std::uint8_t> ExpectedByteTexels(const LayerContainer& volume, const std::vector<std::uint16_t>& samples)
{
    // Two ranges take part: the window lo .. hi decides the alpha, while the colour comes from the
    // position within the volume's whole range m .. M. Moving the window therefore changes the
    // opacity of a sample and leaves its colour alone.
    const auto& params = volume.GetParameters();
    const std::int64_t lo = params.m_nVolumeRangeLow, hi = params.m_nVolumeRangeHigh;
    const std::int64_t m = volume.GetMinValue(), M = volume.GetMaxValue();
    const Tovo::Images::ImageBuffer& strip = volume.GetColorMapImage();
    const std::int64_t stripWidth = strip.GetWidth();
    std::vector<std::uint8_t> bytes;
    for (std::int64_t v : samples) {
        // A sample outside the window becomes lo and so falls into the transparent case just
        // below; samples equal to either end do too.
        if (v < lo || v > hi)
            v = lo;
        // Outside the open window a texel is transparent black.
        if (v <= lo || v >= hi) {
            bytes.insert(bytes.end(), {0, 0, 0, 0});
            continue;
        }
        // With the window 32500 .. 36000 and the range 31768 .. 45861, a sample of 34250 takes
        // entry 1024 x 2482 / 14093 = 180 of a strip 1024 wide, and alpha 1750 x 255 / 3500 = 127,
        // the fraction being dropped.
        const std::int64_t entry = std::clamp<std::int64_t>(stripWidth * (v - m) / (M - m), 0, stripWidth - 1);
        const std::uint8_t* colour = strip.GetData() + entry * 4;
        bytes.insert(bytes.end(), {colour[0], colour[1], colour[2], std::uint8_t((v - lo) * 255 / (hi - lo))});
    }
    return bytes;
}

// Reads back every slice of the two layouts that are coloured on the processor and compares byte
// for byte, which also pins down the direction in which each axis is sliced.
TEST_F(VolumeGL, ByteTexturesCarryTheColourMapAndTheWindowAlongEachAxis)
{
    struct Case {
        const char* label;
        Mode mode;
        int axis;
        std::uint32_t slices, width, height;
        bool wholeRange;
    };
    // Volume 16 columns x 8 rows x 8 layers; axis 1 slices are rows (columns x layers), axis 2
    // slices are columns (rows x layers). With the window over the whole value range the highest
    // sample takes the strip's last entry (not one past it).
    const Case cases[] = {{"3D bytes", ModeBytes3D, 0, 8, 16, 8, false},
                          {"3D bytes, whole range", ModeBytes3D, 0, 8, 16, 8, true},
                          {"stack of layers", ModeStack, 0, 8, 16, 8, false},
                          {"stack of rows", ModeStack, 1, 8, 16, 8, false},
                          {"stack of columns", ModeStack, 2, 16, 8, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UseMode(c.mode);
        LayerContainer volume;
        FillVolume(volume, 16, 8, 8, Phantom);
        // The window is set before the textures are built, because in these modes it is baked into
        // the texels.
        volume.GetParameters().m_nVolumeRangeLow = c.wholeRange ? volume.GetMinValue() : 32500;
        volume.GetParameters().m_nVolumeRangeHigh = c.wholeRange ? volume.GetMaxValue() : 36000;
        std::vector<int> histogram;
        // The colour map that the strip is made from belongs to this step; without it the expected
        // colours would have no map to come from.
        volume.CreateHistogram(histogram);
        volume.UpdateTextures(c.axis, false);
        ASSERT_TRUE(volume.AreTexturesCreated());
        EXPECT_EQ(volume.GetTextureWidth(), c.width);
        EXPECT_EQ(volume.GetTextureHeight(), c.height);
        // A 3D texture is one object, so the slice count is zero there.
        EXPECT_EQ(volume.GetSliceTextureCount(), c.mode == ModeStack ? c.slices : 0u);

        for (std::uint32_t i = 0; i < c.slices; ++i) {
            // Rebuilds the slice image from the phantom function instead of the volume. For axis
            // 1, texel (x, y) of slice i is column x, row i, layer y; for axis 2 it is column i,
            // row x, layer y.
            std::vector<std::uint16_t> samples;
            for (std::uint32_t y = 0; y < c.height; ++y)
                for (std::uint32_t x = 0; x < c.width; ++x)
                    samples.push_back(c.axis == 0   ? Phantom(x, y, i)
                                      : c.axis == 1 ? Phantom(x, i, y)
                                                    : Phantom(i, x, y));
            const std::vector<std::uint8_t> expected = ExpectedByteTexels(volume, samples);
            std::vector<std::uint8_t> texels;
            if (c.mode == ModeStack) {
                texels.resize(expected.size());
                ASSERT_TRUE(glIsTexture(volume.GetSliceTexture(i)));
                glBindTexture(GL_TEXTURE_2D, volume.GetSliceTexture(i));
                // Four bytes per texel make every row a multiple of four, so the default pack
                // alignment puts no padding between rows.
                glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
            } else {
                // OpenGL returns the whole 3D texture at once; the bytes of slice i begin at i
                // times the size of one slice.
                std::vector<std::uint8_t> all(expected.size() * c.slices);
                glBindTexture(GL_TEXTURE_3D, volume.GetVolumeTexture());
                glGetTexImage(GL_TEXTURE_3D, 0, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
                texels.assign(all.begin() + i * expected.size(), all.begin() + (i + 1) * expected.size());
            }
            // Both sides use integer arithmetic on the same strip, so no tolerance is needed.
            ASSERT_EQ(texels, expected) << "slice " << i;
        }
        // The strip's last entries are coloured too (no black last column).
        const Tovo::Images::ImageBuffer& strip = volume.GetColorMapImage();
        const std::uint8_t* last = strip.GetData() + (strip.GetWidth() - 1) * 4;
        // The default map ends in white, so the three channels of the last entry add up to 765.
        EXPECT_EQ(last[0] + last[1] + last[2], 3 * 255);
        volume.ReleaseTextures();
    }
}

// Sides are rounded up to a power of two and then held to the limit: 20 becomes 32 under a limit
// of 64 but 16 under a limit of 16, and 12 and 10 become 16 either way.
TEST_F(VolumeGL, SizesAreRoundedToPowersOfTwoAndCappedByTheLimit)
{
    struct Case {
        const char* label;
        Mode mode;
        std::uint32_t limit;
        std::uint32_t width, height, depth, stack;
    };
    // 20 x 12 x 10 samples: sections resampled to 16 x 16, 10 slices rounded up to 16 (step
    // 10 / 16) in the 3D modes, 10 textures in the stack.
    const Case cases[] = {{"programs", ModePrograms, 16, 16, 16, 16, 0},
                          {"3D bytes", ModeBytes3D, 16, 16, 16, 16, 0},
                          {"stack", ModeStack, 16, 16, 16, 16, 10},
                          {"programs, limit 64", ModePrograms, 64, 32, 16, 16, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UseMode(c.mode);
        // Must follow UseMode, which chooses a limit of its own.
        LayerContainer::SetTextureSizeLimit(c.limit);
        Tovo::Test::LogCapture log;
        LayerContainer volume;
        FillVolume(volume, 20, 12, 10, Phantom);
        volume.UpdateTextures(0, false);
        ASSERT_TRUE(volume.AreTexturesCreated());
        EXPECT_EQ(volume.GetTextureWidth(), c.width);
        EXPECT_EQ(volume.GetTextureHeight(), c.height);
        EXPECT_EQ(volume.GetTextureDepth(), c.depth);
        // The stack keeps one texture for each of the 10 layers, although its reported depth is
        // the rounded 16.
        EXPECT_EQ(volume.GetSliceTextureCount(), c.stack);
        if (c.stack == 0) {
            const std::string line = "Creating textures " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                                     " x " + std::to_string(c.depth);
            EXPECT_EQ(log.Count(QString::fromStdString(line)), 1) << line;
            glBindTexture(GL_TEXTURE_3D, volume.GetVolumeTexture());
            GLint size[3] = {};
            // Asks the card for the size as well, so the getters cannot agree with the log line
            // while the texture itself is different.
            glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_WIDTH, &size[0]);
            glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_HEIGHT, &size[1]);
            glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, 0x8071, &size[2]);
            EXPECT_EQ(size[0], int(c.width));
            EXPECT_EQ(size[1], int(c.height));
            EXPECT_EQ(size[2], int(c.depth));
        }
        volume.ReleaseTextures();
    }

    // An empty volume touches no texture and still succeeds with its log line.
    UseMode(ModePrograms);
    // A fresh capture, opened after the mode switch, so that it holds just what the empty volume
    // logs.
    Tovo::Test::LogCapture log;
    LayerContainer empty;
    // Called directly, so that the result of the build itself can be checked. Success here means
    // "nothing left to do": the flag is set while the texture name stays 0.
    EXPECT_TRUE(empty.CreateTextures());
    EXPECT_TRUE(empty.AreTexturesCreated());
    EXPECT_EQ(empty.GetVolumeTexture(), 0u);
    EXPECT_EQ(log.Count("Textures creates 0 in "), 1);
}

// ---- the texture job --------------------------------------------------------------------

// A texture builder that fails above a size and counts its calls.
class FailingBuilder : public LayerContainer
{
public:
    // Replaces the real build and makes no GL call, so the job's retry logic can run without a
    // context. It decides by the process-wide limit that the job lowers between tries.
    bool CreateTextures() override
    {
        // Recorded before the decision, so failed tries are listed too, in the order in which they
        // were made.
        tried.push_back(GetTextureSizeLimit());
        if (GetTextureSizeLimit() > succeedAt)
            return false;
        // The real build is replaced, so the built flag has to be set here; a failing try leaves
        // it untouched.
        SetTexturesCreated(true);
        return true;
    }
    // With the default of 0 every try under a positive limit fails.
    std::uint32_t succeedAt = 0;
    std::vector<std::uint32_t> tried;
};

// Follows the limits that the job tries after each failure. With 512 at the start and success at
// 128 it tries 512, 256 and 128 and stops there; if nothing succeeds, 64 is the last try.
TEST(VolumeTextureJob, FailedBuildsRetryAtHalfTheLimitDownTo64)
{
    struct Case {
        std::uint32_t start, succeedAt;
        std::vector<std::uint32_t> tried;
        bool failed;
    };
    const Case cases[] = {
        {512, 0, {512, 256, 128, 64}, true},
        {512, 128, {512, 256, 128}, false},
        {64, 0, {64}, true},
        // A limit already at or below 32 is tried once; halving it further never ends at 32.
        {32, 0, {32}, true},
        {16, 0, {16}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Tovo::Test::LogCapture log;
        // The job changes this shared limit while it retries, so each case has to set its own
        // start.
        LayerContainer::SetTextureSizeLimit(c.start);
        FailingBuilder volume;
        volume.succeedAt = c.succeedAt;
        // The job is called directly, on the test's own thread, without UpdateTextures and its
        // decision whether to build at all.
        volume.DoThreadJob();
        EXPECT_EQ(volume.tried, c.tried);
        EXPECT_EQ(volume.HasTextureBuildFailed(), c.failed);
        EXPECT_EQ(volume.AreTexturesCreated(), !c.failed) << "a failed build is not reported as built";
        // The error is logged once for the whole job and not for every failed try; a job that
        // succeeds after some failures logs none.
        EXPECT_EQ(log.Count("Error during creation of textures"), c.failed ? 1 : 0);
    }
    // This test has no fixture to restore the limit, so it is released here for the tests that
    // follow.
    LayerContainer::SetTextureSizeLimit(0);
}

// Runs a sequence of updates in each layout. Every step depends on the state the steps before it
// left, so their order is part of the test.
TEST_F(VolumeGL, TexturesAreRebuiltOnlyWhenTheirInputsChange)
{
    struct Step {
        const char* label;
        int axis;
        bool force;
        std::uint16_t low;
        bool rebuilt;
    };
    struct Case {
        const char* label;
        Mode mode;
        std::vector<Step> steps;
    };
    // The layouts differ in what is baked into the texels. Programs apply the window while
    // drawing, so moving it needs no rebuild; the byte layouts have it in their alpha. Only the
    // stack is cut along an axis, so only there does another axis count.
    const Case cases[] = {
        {"programs",
         ModePrograms,
         {{"first", 0, false, 32000, true},
          {"same again", 0, false, 32000, false},
          {"window moved (programs window it)", 0, false, 32100, false},
          {"axis asked (3D ignores it)", 2, false, 32100, false},
          {"forced", 0, true, 32100, true}}},
        {"3D bytes",
         ModeBytes3D,
         {{"first", 0, false, 32000, true},
          {"same again", 0, false, 32000, false},
          {"window moved", 0, false, 32100, true},
          {"axis asked", 1, false, 32100, false}}},
        {"stack",
         ModeStack,
         {{"first", 0, false, 32000, true},
          {"same again", 0, false, 32000, false},
          {"other axis", 1, false, 32000, true},
          {"window moved", 1, false, 32100, true},
          {"same again", 1, false, 32100, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UseMode(c.mode);
        FailingBuilder volume;
        // 1048576 is far above any limit chosen here, so the first try succeeds and a rebuild adds
        // exactly one entry to the list of tries.
        volume.succeedAt = 1u << 20;
        FillVolume(volume, 16, 8, 8, Phantom);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.label);
            volume.GetParameters().m_nVolumeRangeLow = step.low;
            // The list keeps growing over the steps, so each step is judged by the difference.
            const std::size_t before = volume.tried.size();
            volume.UpdateTextures(step.axis, step.force);
            EXPECT_EQ(volume.tried.size() - before, step.rebuilt ? 1u : 0u);
        }
        volume.ReleaseTextures();
    }
}

// A failed build leaves the volume without textures, which alone would make each later update try
// again. The failure is remembered instead, and only a forced update clears it.
TEST_F(VolumeGL, FailedBuildIsNotRetriedUntilForced)
{
    UseMode(ModePrograms);
    LayerContainer::SetTextureSizeLimit(128);
    FailingBuilder volume;
    FillVolume(volume, 16, 8, 8, Phantom);
    volume.UpdateTextures(0, false);
    // 128 fails and is halved to 64, which fails too and ends the job.
    EXPECT_EQ(volume.tried, (std::vector<std::uint32_t>{128, 64}));
    EXPECT_TRUE(volume.HasTextureBuildFailed());
    volume.UpdateTextures(0, false);
    EXPECT_EQ(volume.tried.size(), 2u);
    // The third try is the last one counted and must succeed, which it can do only at a limit of
    // 32 or less. The failed job has thus left the limit halved once more after 64.
    volume.succeedAt = 32;
    volume.UpdateTextures(0, true);
    EXPECT_EQ(volume.tried.size(), 3u);
    EXPECT_FALSE(volume.HasTextureBuildFailed());
    EXPECT_TRUE(volume.AreTexturesCreated());
    volume.ReleaseTextures();
}

// A progress that runs the job on a worker thread and hands it the registered GL context.
class GLWorker : public Tovo::Utils::WorkerProgress
{
protected:
    // A GL context can be current on only one thread at a time. The calling thread has to let go
    // of it before the worker can take it, and the worker has to release it before the caller
    // takes it back.
    void BeforeWorker() override { GLExtensions::Instance().DoneCurrent(); }
    // The result is kept for the test to check after the job, because a build without a context
    // would otherwise show up only as missing textures.
    void WorkerStarting() override { workerHadContext = GLExtensions::Instance().MakeCurrent(); }
    void WorkerFinishing() override { GLExtensions::Instance().DoneCurrent(); }
    void AfterWorker() override { GLExtensions::Instance().MakeCurrent(); }

public:
    bool workerHadContext = false;
};

TEST_F(VolumeGL, TexturesAreBuiltOnTheWorkerThatTheContextIsHandedTo)
{
    UseMode(ModePrograms);
    // MakeCurrent and DoneCurrent of the table work on the registered context, so it must be
    // registered before the worker starts. TearDown removes it again.
    GLExtensions::Instance().SetGLContext(surface.Context(), surface.Context()->surface());
    GLWorker worker;
    LayerContainer volume;
    FillVolume(volume, 16, 8, 8, Phantom);
    // With a progress set, UpdateTextures hands the job to it instead of running it on this
    // thread.
    volume.SetProgress(&worker, L"");
    volume.UpdateTextures(0, false);
    EXPECT_TRUE(worker.workerHadContext);
    EXPECT_EQ(worker.GetText(), L"Updating textures");
    // The progress counts to 8, one step for each slice of the phantom.
    EXPECT_EQ(worker.GetMaximum(), 8);
    // Proves that the context came back to this thread. The GL calls below need it, so the test
    // stops here if it did not.
    ASSERT_EQ(QOpenGLContext::currentContext(), surface.Context());
    ASSERT_TRUE(volume.AreTexturesCreated());
    ASSERT_TRUE(glIsTexture(volume.GetVolumeTexture()));
    std::vector<float> texels(16 * 8 * 8 * 4);
    glBindTexture(GL_TEXTURE_3D, volume.GetVolumeTexture());
    glGetTexImage(GL_TEXTURE_3D, 0, GL_RGBA, GL_FLOAT, texels.data());
    const std::vector<float> expected = ExpectedGradientTexels(volume, 16, 8, 8);
    // Starts at the fourth channel and moves on by whole texels, so it compares just the
    // intensity; the gradient is compared in the test that builds on one thread.
    for (std::size_t k = 3; k < texels.size(); k += 4)
        ASSERT_NEAR(texels[k], expected[k], 1.0f / 255.0f + 1e-4f) << "texel " << k / 4;
    volume.SetProgress(nullptr, L"");
    volume.ReleaseTextures();
}

// ---- histogram and colour map -----------------------------------------------------------

// Runs numpy over the raw samples: the histogram, the default colour map and the strip of
// width `strip` made from it, one line each.
std::vector<std::string> NumpyReference(const std::vector<std::uint16_t>& samples, int lo, int hi, int bins,
                                        int strip)
{
    // The folder and the sample file in it are deleted when the function returns, after the script
    // has finished.
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/samples.raw");
    QFile file(path);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Written in the machine's byte order, whereas the script reads little-endian 16-bit values,
    // so the two agree on a little-endian machine.
    file.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * 2));
    file.close();
    // The highest value falls into bin n - 1. cdiv cuts towards zero as C++ does, while Python's
    // // rounds down: -7 over 2 gives -3 instead of -4, which matters for positions below 0. The
    // sort uses the position alone and is stable. The loop writes each colour to column j and j +
    // 1, so the last column repeats the one before it.
    const char* script = R"PY(
import sys
import numpy as np
path, lo, hi, n, width = sys.argv[1], *map(int, sys.argv[2:6])
v = np.fromfile(path, dtype='<u2').astype(np.int64)
idx = v - lo if lo == hi else (n - 1) * (v - lo) // (hi - lo)
idx = idx[(idx >= 0) & (idx < n)]
print(' '.join(map(str, np.bincount(idx, minlength=n)[:n])))
def cdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q
points = []
if lo != hi:
    d = hi - lo
    skin = (1.0, 0.6666667, 10 / 255)
    grey = 128 / 255
    points = [(0,) + skin, (cdiv((32168 - lo) * n, d),) + skin, (cdiv((33468 - lo) * n, d), grey, grey, grey),
              (cdiv((35768 - lo) * n, d), 1.0, 1.0, 1.0), (n, 1.0, 1.0, 1.0)]
    points.sort(key=lambda p: p[0])
print(' '.join('%d' % p[0] for p in points))
strip = np.zeros((width, 3), dtype=np.int64)
if len(points) >= 2:
    L = points[-1][0]
    seg = 0
    for j in range(width - 1):
        b = j * L // width
        while seg + 2 < len(points) and points[seg + 1][0] < b:
            seg += 1
        p0, p1 = points[seg], points[seg + 1]
        f = (b - p0[0]) / (p1[0] - p0[0]) if p1[0] != p0[0] else 0.0
        c = [min(255, max(0, int((p0[k] + (p1[k] - p0[k]) * f) * 255))) for k in (1, 2, 3)]
        strip[j] = c
        strip[j + 1] = c
print(' '.join(map(str, strip.flatten())))
)PY";
    QByteArray out;
    const int code = Tovo::Test::RunProgram(
        Tovo::Test::SystemPython(),
        {QStringLiteral("-c"), QString::fromUtf8(script), path, QString::number(lo), QString::number(hi),
         QString::number(bins), QString::number(strip)},
        &out);
    EXPECT_EQ(code, 0);
    std::vector<std::string> lines;
    std::istringstream stream(out.toStdString());
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    // If the script fails, fewer lines arrive. Padding to three lets the caller index them without
    // going out of bounds, and the comparison with an empty line then fails.
    lines.resize(3);
    return lines;
}

// Builds the same space-separated text as the script prints, so whole lists compare as one string;
// an empty list gives an empty string, as it does there.
template <typename T, typename F>
std::string Join(const std::vector<T>& values, F field)
{
    std::string text;
    for (const T& value : values)
        text += (text.empty() ? "" : " ") + std::to_string(field(value));
    return text;
}

// Compares the C++ histogram, map and strip with an independent calculation, and then the uploaded
// texture with the strip.
TEST_F(VolumeGL, HistogramColourMapAndStripMatchNumpy)
{
    UseMode(ModePrograms);
    struct Case {
        const char* label;
        std::uint16_t base;
        int spread;
        bool scanRange;
    };
    // CT values from air to metal; a volume above -600 (colour-map positions below 0, sorted in
    // front); samples left unscanned (minimum = maximum = 0: bins by value, no colour map).
    const Case cases[] = {{"air to metal", 31768, 9000, true},
                          {"all above -600", 33000, 4000, true},
                          {"range not scanned", 0, 3000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LayerContainer volume;
        std::vector<std::uint16_t> samples;
        // The callback keeps a copy of every sample in FillVolume's calling order, so the list
        // handed to numpy is laid out like the layers one after another.
        FillVolume(volume, 16, 8, 6, [&](std::uint32_t x, std::uint32_t y, std::uint32_t l) {
            // The remainder spreads the values over base .. base + spread - 1 in the same way on
            // each run; the first case ends at 40767 at most.
            const std::uint16_t v = static_cast<std::uint16_t>(c.base + (x * 7919 + y * 104729 + l * 1299709) % c.spread);
            samples.push_back(v);
            return v;
        });
        // FillVolume always scans the range, so the unscanned case needs a second volume, filled
        // here without UpdateValueRange.
        if (!c.scanRange) {
            LayerContainer fresh;
            for (std::uint32_t l = 0; l < 6; ++l) {
                Tovo::Layers::Layer* layer = fresh.AddLayer();
                layer->Allocate(16, 8, 16);
                // 128 is the number of voxels in one layer, 16 x 8.
                std::copy(samples.begin() + l * 128, samples.begin() + (l + 1) * 128, layer->GetData());
            }
            std::vector<int> histogram;
            fresh.CreateHistogram(histogram);
            // With both ends at 0 the script takes the sample itself as the bin and drops those
            // beyond the last bin. The strip width is of no importance here, as just the first
            // line is used.
            const std::vector<std::string> reference = NumpyReference(samples, 0, 0, fresh.GetHistogramBins(), 16);
            EXPECT_EQ(Join(histogram, [](int v) { return v; }), reference[0]);
            EXPECT_TRUE(fresh.GetColorMap().empty());
            continue;
        }
        std::vector<int> histogram;
        volume.CreateHistogram(histogram);
        volume.UploadColorMapTexture();
        const Tovo::Images::ImageBuffer& strip = volume.GetColorMapImage();
        // The strip is as wide as the card's largest texture, so numpy is given the actual width.
        // The loops below rely on it, hence the fatal check.
        ASSERT_EQ(int(strip.GetWidth()), LayerContainer::GetMaxTextureSize());
        const std::vector<std::string> reference = NumpyReference(samples, volume.GetMinValue(), volume.GetMaxValue(),
                                                                  volume.GetHistogramBins(), int(strip.GetWidth()));
        EXPECT_EQ(Join(histogram, [](int v) { return v; }), reference[0]);
        EXPECT_EQ(Join(volume.GetColorMap(), [](const LayerContainer::ColorMapPoint& p) { return p.position; }),
                  reference[1]);

        // The strip, and the 1D texture read back, against numpy (one step of float rounding).
        std::istringstream expected(reference[2]);
        // Four channels per column, the same layout as the strip, so both are indexed alike.
        std::vector<std::uint8_t> texture(strip.GetWidth() * 4);
        glBindTexture(GL_TEXTURE_1D, volume.GetColorMapTexture());
        glGetTexImage(GL_TEXTURE_1D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.data());
        int wrong = 0;
        for (std::uint32_t j = 0; j < strip.GetWidth(); ++j) {
            for (int k = 0; k < 3; ++k) {
                // One number is read for every channel, whether it matches or not, so that the
                // stream stays in step with the columns.
                int value = -1;
                expected >> value;
                const int actual = strip.GetData()[j * 4 + k];
                // The strip may differ from numpy by one step, since the two round their fractions
                // differently, but the texture must hold exactly the strip's bytes.
                if ((std::abs(actual - value) > 1 || texture[j * 4 + k] != actual) && ++wrong <= 5)
                    ADD_FAILURE() << "column " << j << " channel " << k << ": " << actual << " texture "
                                  << int(texture[j * 4 + k]) << " numpy " << value;
            }
            // The script prints colours without alpha, so the opaque fourth channel is checked on
            // its own.
            if (strip.GetData()[j * 4 + 3] != 255 && ++wrong <= 5)
                ADD_FAILURE() << "column " << j << " alpha";
        }
        EXPECT_EQ(wrong, 0);
        volume.ReleaseTextures();
    }
}

// Adds points out of order and checks that each goes behind those already at its position. The red
// values serve as labels, because equal positions could not be told apart otherwise.
TEST(VolumeColorMap, PointsStaySortedAndEqualPositionsKeepTheirOrder)
{
    LayerContainer volume;
    volume.AddColorMapPoint({0.1f, 0, 0, 50});
    volume.AddColorMapPoint({0.2f, 0, 0, 10});
    volume.AddColorMapPoint({0.3f, 0, 0, 50});
    volume.AddColorMapPoint({0.4f, 0, 0, 30});
    volume.AddColorMapPoint({0.5f, 0, 0, 50});
    const auto& map = volume.GetColorMap();
    // Fatal, because the loop below indexes two arrays of five entries by the map's size.
    ASSERT_EQ(map.size(), 5u);
    const int positions[] = {10, 30, 50, 50, 50};
    // The points at 50 were added with reds 0.1, 0.3 and 0.5, and they keep that order although 10
    // and 30 were put in front of them in between.
    const float reds[] = {0.2f, 0.4f, 0.1f, 0.3f, 0.5f};
    for (std::size_t k = 0; k < map.size(); ++k) {
        EXPECT_EQ(map[k].position, positions[k]);
        EXPECT_FLOAT_EQ(map[k].r, reds[k]);
    }
}

} // namespace
