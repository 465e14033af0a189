// Loading a 400-slice 512 x 512 16-bit series into the volume container, from the page cache and
// cold (every file's pages dropped from it first), next to dcmtk and GDCM (every file's pixel data
// read into one buffer, in this process), pydicom + numpy stacking and VTK's DICOM reader on the
// same folder; uncompressed and JPEG 2000 (dcmtk and VTK's reader do not decode JPEG 2000;
// pydicom decodes it through GDCM). The series is the one
// DicomBenchmark uses ($TMPDIR/velistra-dicom-series, written once by make_dicom_series.py). The
// Python figures include starting the interpreter and importing the modules; BM_PythonStartup
// measures that alone. The in-process figures give wall time and the CPU time of the whole
// process (the container reads with several threads). On a shared machine run the programs
// interleaved and repeated:
//   SeriesLoadBenchmark --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true
#include "benchmarks/BenchmarkApplication.h"
#include "benchmarks/DicomSeriesFolder.h"
#include "benchmarks/PageCache.h"

#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerDICOMLoader.h"

#include <QDir>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gdcmImageReader.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Tovo::Bench::SeriesDir;

// Loads the series into a new volume in each iteration: from the page cache, or with every file's
// pages dropped from it first (cold, as a series read from the disk for the first time).
void LoadSeries(benchmark::State& state, const char* kind, bool cold = false)
{
  const QDir dir(SeriesDir() + "/" + kind);
  const std::wstring first = dir.filePath("slice000.dcm").toStdWString();
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      for (const QString& name : dir.entryList({"*.dcm"}, QDir::Files))
        Tovo::Bench::DropFromCache(dir.filePath(name));
      state.ResumeTiming();
    }
    Tovo::Layers::LayerContainer volume;
    Tovo::Layers::LayerContainerDICOMLoader loader;
    loader.SetFolder(first, nullptr);
    if (!loader.Execute(&volume) || volume.GetLayerCount() != 400) {
      state.SkipWithError("loading failed");
      return;
    }
    benchmark::DoNotOptimize(volume.GetLayer(0)->GetData());
  }
  state.SetBytesProcessed(state.iterations() * 400LL * 512 * 512 * 2);
}

void BM_Container_Uncompressed(benchmark::State& state) { LoadSeries(state, "raw"); }
void BM_Container_Uncompressed_Cold(benchmark::State& state) { LoadSeries(state, "raw", true); }
void BM_Container_JPEG2000(benchmark::State& state) { LoadSeries(state, "j2k"); }

// dcmtk reading every file's pixel data into one buffer: kept from one iteration to the next
// (its pages are mapped once), or fresh in every iteration as a load into a new volume must be.
void Dcmtk_OneBuffer(benchmark::State& state, bool fresh)
{
  QDir dir(SeriesDir() + "/raw");
  const QStringList names = dir.entryList({"*.dcm"}, QDir::Files, QDir::Name);
  const size_t samples = static_cast<size_t>(names.size()) * 512 * 512;
  std::unique_ptr<Uint16[]> kept(new Uint16[samples]);
  std::fill_n(kept.get(), samples, Uint16(0));
  for (auto _ : state) {
    std::unique_ptr<Uint16[]> made(fresh ? new Uint16[samples] : nullptr);
    Uint16* buffer = fresh ? made.get() : kept.get();
    size_t at = 0;
    for (const QString& name : names) {
      DcmFileFormat file;
      const Uint16* pixels = nullptr;
      unsigned long count = 0;
      if (file.loadFile(dir.filePath(name).toLocal8Bit().constData()).bad() ||
          file.getDataset()->findAndGetUint16Array(DCM_PixelData, pixels, &count).bad()) {
        state.SkipWithError("dcmtk failed");
        return;
      }
      if (at + count > samples) {
        state.SkipWithError("dcmtk failed");
        return;
      }
      std::memcpy(buffer + at, pixels, count * 2);
      at += count;
    }
    benchmark::DoNotOptimize(buffer);
  }
  state.SetBytesProcessed(state.iterations() * 400LL * 512 * 512 * 2);
}

void BM_Dcmtk_OneBuffer_Uncompressed(benchmark::State& state) { Dcmtk_OneBuffer(state, false); }
void BM_Dcmtk_FreshBuffer_Uncompressed(benchmark::State& state) { Dcmtk_OneBuffer(state, true); }

void Gdcm_OneBuffer(benchmark::State& state, const char* kind)
{
  QDir dir(SeriesDir() + "/" + kind);
  const QStringList names = dir.entryList({"*.dcm"}, QDir::Files, QDir::Name);
  std::vector<char> buffer(static_cast<size_t>(names.size()) * 512 * 512 * 2);
  for (auto _ : state) {
    size_t at = 0;
    for (const QString& name : names) {
      gdcm::ImageReader reader;
      reader.SetFileName(dir.filePath(name).toLocal8Bit().constData());
      if (!reader.Read()) {
        state.SkipWithError("gdcm failed");
        return;
      }
      const gdcm::Image& image = reader.GetImage();
      const size_t length = image.GetBufferLength();
      if (at + length > buffer.size() || !image.GetBuffer(buffer.data() + at)) {
        state.SkipWithError("gdcm failed");
        return;
      }
      at += length;
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * 400LL * 512 * 512 * 2);
}

void BM_Gdcm_OneBuffer_Uncompressed(benchmark::State& state) { Gdcm_OneBuffer(state, "raw"); }
void BM_Gdcm_OneBuffer_JPEG2000(benchmark::State& state) { Gdcm_OneBuffer(state, "j2k"); }

void RunPython(benchmark::State& state, const QString& script, const char* kind = "raw")
{
  for (auto _ : state) {
    if (QProcess::execute("/usr/bin/python3", {"-c", script, SeriesDir() + "/" + kind}) != 0) {
      state.SkipWithError("python failed");
      return;
    }
  }
}

const char* const kPydicomStack = "import sys,os,numpy as np,pydicom\n"
                                  "d=sys.argv[1]; s=[pydicom.dcmread(os.path.join(d,f)) for f in sorted(os.listdir(d))]\n"
                                  "s.sort(key=lambda x: float(x.ImagePositionPatient[2]))\n"
                                  "v=np.stack([x.pixel_array.astype(np.float64)*float(getattr(x,'RescaleSlope',1))"
                                  "+float(getattr(x,'RescaleIntercept',0))+32768 for x in s]).clip(0,65535).astype(np.uint16)\n"
                                  "assert v.shape==(400,512,512)\n";

void BM_PydicomNumpy_Uncompressed(benchmark::State& state) { RunPython(state, kPydicomStack); }
void BM_PydicomNumpy_JPEG2000(benchmark::State& state) { RunPython(state, kPydicomStack, "j2k"); }

void BM_VtkDicomReader_Uncompressed(benchmark::State& state)
{
  RunPython(state, "import sys,vtk\n"
                   "r=vtk.vtkDICOMImageReader(); r.SetDirectoryName(sys.argv[1]); r.Update()\n"
                   "assert r.GetOutput().GetDimensions()==(512,512,400)\n");
}

void BM_PythonStartup(benchmark::State& state) { RunPython(state, "import numpy,pydicom,vtk\n"); }

} // namespace

BENCHMARK(BM_Container_Uncompressed)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Container_Uncompressed_Cold)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Dcmtk_OneBuffer_Uncompressed)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Dcmtk_FreshBuffer_Uncompressed)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Gdcm_OneBuffer_Uncompressed)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_PydicomNumpy_Uncompressed)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_VtkDicomReader_Uncompressed)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_PythonStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Container_JPEG2000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Gdcm_OneBuffer_JPEG2000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_PydicomNumpy_JPEG2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The container reads the settings store, whose secret store needs an application object.
int main(int argc, char** argv)
{
    return Tovo::Bench::RunWithApplication(argc, argv);
}
