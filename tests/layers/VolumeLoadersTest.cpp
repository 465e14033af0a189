// The X-ray slab loader and the volume resizer (against a numpy trilinear reference).
#include "tests/support/TestSupport.h"
#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerResizer.h"
#include "tovo/layers/LayerContainerXRayLoader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

using Tovo::Layers::Layer;
using Tovo::Layers::LayerContainer;

// Each picture row becomes one layer, each picture column one layer row, and the value is repeated
// across all 80 samples of that row. The 3 x 2 picture therefore gives two layers of 80 x 3.
TEST(XRaySlab, PictureBecomesAnEightySampleSlab)
{
  // 3 x 2 picture: every pixel's blue byte differs, so the layout of rows and columns shows.
  Tovo::Images::ImageBuffer picture;
  ASSERT_TRUE(picture.Create(3, 2));
  // Indexed as [picture row][picture column]. Both ends of the byte range, 0 and 255, are present
  // so that the minimum and maximum checks at the end cover the full output range.
  const uint8_t blue[2][3] = {{0, 10, 255}, {20, 30, 40}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // Pixels take four bytes and rows follow each other without padding, so the pixel at x = 1,
      // y = 1 starts at byte 16.
      uint8_t* p = picture.GetData() + (y * 3 + x) * 4;
      p[0] = blue[y][x];
      p[1] = p[2] = 99;  // only the blue byte counts
    }
  }
  LayerContainer container;
  Tovo::Layers::LayerContainerXRayLoader loader;
  loader.SetPicture(picture);
  ASSERT_TRUE(loader.Execute(&container));
  // Must stop the test on a mismatch, because the loop below dereferences layers 0 and 1.
  ASSERT_EQ(container.GetLayerCount(), 2u);
  float vx = 0, vy = 0, vz = 0;
  container.GetVoxelSizes(0, vx, vy, vz);
  EXPECT_EQ(vx, 0.25f);
  EXPECT_EQ(vy, 0.25f);
  EXPECT_EQ(vz, 0.25f);
  for (uint32_t i = 0; i < 2; ++i) {
    const Layer* layer = container.GetLayer(i);
    ASSERT_EQ(layer->GetWidth(), 80u);
    ASSERT_EQ(layer->GetHeight(), 3u);
    for (uint32_t j = 0; j < 3; ++j) {
      for (uint32_t k = 0; k < 80; ++k) {
        uint16_t v = 0;
        ASSERT_TRUE(layer->GetValue(k, j, v));
        // Columns run backwards along the layer's rows: layer 0, row 0 comes from picture column
        // 2, whose blue is 255, giving 32828 + 5 * 255 = 34103.
        ASSERT_EQ(v, 32828 + 5 * blue[i][2 - j]) << i << " " << j << " " << k;
      }
    }
  }
  EXPECT_EQ(container.GetMinValue(), 32828);
  EXPECT_EQ(container.GetMaxValue(), 34103);

  // An empty picture leaves the previous volume alone.
  Tovo::Layers::LayerContainerXRayLoader empty;
  EXPECT_FALSE(empty.Execute(&container));
  EXPECT_EQ(container.GetLayerCount(), 2u);
}

// A w x h x n volume of random samples, written to a raw file for the reference.
void FillRandom(LayerContainer& container, uint32_t w, uint32_t h, uint32_t n, QFile& raw)
{
  // The fixed seed restarts the same sequence on every call, so a failing case can be reproduced.
  std::mt19937 random(11);
  for (uint32_t l = 0; l < n; ++l) {
    Layer* layer = container.AddLayer();
    ASSERT_TRUE(layer->Allocate(w, h, 16));
    for (size_t i = 0; i < layer->GetSampleCount(); ++i) {
      // The modulus keeps each value below 65536, so the cast to 16 bits loses nothing.
      layer->GetData()[i] = static_cast<uint16_t>(random() % 60000);
    }
    // Layers are appended in order at two bytes per sample, which is the (n, h, w) order the
    // script reshapes to.
    raw.write(reinterpret_cast<const char*>(layer->GetData()), static_cast<qint64>(layer->GetSampleCount() * 2));
  }
  // The file stays open in the caller while another process reads it by name, so buffered samples
  // must reach it first.
  raw.flush();
}

TEST(VolumeResizer, MatchesNumpyTrilinearResampling)
{
  // The cases shrink every axis, enlarge every axis, and mix a halved, an unchanged and a 3 to 2
  // axis.
  const struct {
    uint32_t w, h, n, nw, nh, nn;
  } cases[] = {{17, 13, 9, 8, 6, 4}, {10, 7, 5, 23, 16, 11}, {12, 12, 3, 6, 12, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.n << " -> " << c.nw << "x" << c.nh << "x" << c.nn);
    // Declared before the file, so the file is closed before the directory is removed at the end
    // of each case.
    QTemporaryDir dir;
    QFile raw(dir.filePath("in.raw"));
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    LayerContainer container;
    FillRandom(container, c.w, c.h, c.n, raw);
    // Output sample (i, j, k) samples the source at (i w/nw, j h/nh, k n/nn) trilinearly, the
    // upper neighbour clamped to the last index.
    const QString script = QStringLiteral(
        "import numpy as np,sys\n"
        "w,h,n,nw,nh,nn=map(int,sys.argv[2:8])\n"
        "v=np.fromfile(sys.argv[1],'<u2').reshape(n,h,w).astype(np.float64)\n"
        "def axis(new,old):\n"
        "  s=np.arange(new)*(old/new); i0=np.floor(s).astype(int); f=s-i0\n"
        "  i1=np.minimum(i0+1,old-1); f=np.where(i0+1>=old,0.0,f); return i0,i1,f\n"
        "x0,x1,fx=axis(nw,w); y0,y1,fy=axis(nh,h); z0,z1,fz=axis(nn,n)\n"
        "def at(z,y,x): return v[z][:,y][:,:,x]\n"
        "fx=fx[None,None,:]; fy=fy[None,:,None]; fz=fz[:,None,None]\n"
        "o=(at(z0,y0,x0)*(1-fx)*(1-fy)*(1-fz)+at(z0,y0,x1)*fx*(1-fy)*(1-fz)+at(z0,y1,x0)*(1-fx)*fy*(1-fz)"
        "+at(z0,y1,x1)*fx*fy*(1-fz)+at(z1,y0,x0)*(1-fx)*(1-fy)*fz+at(z1,y0,x1)*fx*(1-fy)*fz"
        "+at(z1,y1,x0)*(1-fx)*fy*fz+at(z1,y1,x1)*fx*fy*fz)\n"
        "sys.stdout.buffer.write(o.astype('<f8').tobytes())\n");
    QByteArray out;
    // With -c, Python puts the file name in argv[1] and the six sizes in argv[2] to argv[7], so
    // their order here must match the script's unpacking.
    ASSERT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(),
                                     {"-c", script, raw.fileName(), QString::number(c.w), QString::number(c.h),
                                      QString::number(c.n), QString::number(c.nw), QString::number(c.nh),
                                      QString::number(c.nn)},
                                     &out),
              0);
    // Eight bytes per double: the first case needs 8 * 6 * 4 * 8 = 1536. A short output would make
    // the indexing below run past the buffer.
    ASSERT_EQ(static_cast<size_t>(out.size()), static_cast<size_t>(c.nw) * c.nh * c.nn * 8);
    // Points into out, which must stay alive and unmodified while the layers are compared.
    const double* reference = reinterpret_cast<const double*>(out.constData());

    Tovo::Layers::LayerContainerResizer resizer;
    // One Setup serves all output layers; Resample then fills the same caller-allocated layer for
    // each k.
    resizer.Setup(&container, c.nw, c.nh, c.nn);
    Layer layer;
    ASSERT_TRUE(layer.Allocate(c.nw, c.nh, 16));
    for (uint32_t k = 0; k < c.nn; ++k) {
      ASSERT_TRUE(resizer.Resample(k, layer));
      for (size_t i = 0; i < layer.GetSampleCount(); ++i) {
        // Truncated sums of 32-bit floats: at most one grey level below the exact value.
        const double exact = reference[k * layer.GetSampleCount() + i];
        // For an exact 1234.7 the accepted range is 1233.6 to 1234.8, so the truncated 1234 passes
        // and a rounded 1235 fails.
        ASSERT_LE(layer.GetData()[i], exact + 0.1) << "layer " << k << " sample " << i;
        ASSERT_GE(layer.GetData()[i], exact - 1.1) << "layer " << k << " sample " << i;
      }
    }
  }
}

TEST(VolumeResizer, HalvingTakesEverySecondSampleAndThreeLayersBlendToTwo)
{
  LayerContainer container;
  for (uint16_t l = 0; l < 3; ++l) {
    Layer* layer = container.AddLayer();
    ASSERT_TRUE(layer->Allocate(8, 4, 16));
    for (size_t i = 0; i < layer->GetSampleCount(); ++i) {
      // The thousands give the layer and the remainder, at most 31, gives the position within it.
      layer->GetData()[i] = static_cast<uint16_t>(1000 * l + i);
    }
  }
  Tovo::Layers::LayerContainerResizer resizer;
  resizer.Setup(&container, 4, 2, 2);
  Layer out;
  ASSERT_TRUE(out.Allocate(4, 2, 16));
  ASSERT_TRUE(resizer.Resample(0, out));
  for (uint32_t y = 0; y < 2; ++y) {
    for (uint32_t x = 0; x < 4; ++x) {
      // Output (x, y) falls exactly on source column 2x, row 2y, at index 2y * 8 + 2x, so nothing
      // is blended: (3, 1) reads 22.
      EXPECT_EQ(out.GetData()[y * 4 + x], 2 * x + 16 * y);
    }
  }
  ASSERT_TRUE(resizer.Resample(1, out));  // t = 1.5: mean of layers 1 and 2
  // Sample 0 is 1000 in layer 1 and 2000 in layer 2.
  EXPECT_EQ(out.GetData()[0], 1500);
  // Without set-up there is nothing to resample.
  Tovo::Layers::LayerContainerResizer unset;
  // The output layer already has a size that worked above, so the refusal comes from the missing
  // Setup.
  EXPECT_FALSE(unset.Resample(0, out));
}

} // namespace
