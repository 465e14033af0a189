// Reading a 400-slice 512 x 512 16-bit series with the program's DICOM reader, next to dcmtk
// and gdcm on the same files. The series (uncompressed, JPEG 2000 lossless, JPEG lossless) is
// written once by make_dicom_series.py into $TMPDIR/velistra-dicom-series and kept. The tools'
// figures include starting their process (once per run for dcmtk, which takes all files in one
// call; once per file for gdcmconv, which takes one).
#include "tovo/layers/DicomLoader.h"

#include "benchmarks/DicomSeriesFolder.h"

#include <QDir>
#include <QProcess>
#include <benchmark/benchmark.h>

namespace {

using Tovo::Bench::SeriesDir;

// Lists one kind's subfolder of the series (raw, j2k or ljpeg) in name order, with full paths. A
// missing folder gives an empty list.
QStringList Files(const char* kind)
{
  QDir dir(SeriesDir() + "/" + kind);
  QStringList files;
  for (const QString& name : dir.entryList({"*.dcm"}, QDir::Files, QDir::Name)) {
    files << dir.filePath(name);
  }
  return files;
}

void Report(benchmark::State& state, const QStringList& files)
{
  state.counters["slices"] = files.size();
  // Makes the rate slices per second: 3 iterations over 400 files count as 1200 items.
  state.SetItemsProcessed(state.iterations() * files.size());
}

void ReadSeries(benchmark::State& state, const char* kind, bool headerOnly)
{
  const QStringList files = Files(kind);
  for (auto _ : state) {
    size_t samples = 0;
    for (const QString& file : files) {
      // A fresh loader for every slice, so nothing carries over from the file before, and its
      // frames are released before the next one is read.
      Tovo::Layers::DicomLoader loader;
      if (!loader.LoadFile(file.toStdWString(), headerOnly)) {
        state.SkipWithError("a slice did not load");
        return;
      }
      for (const auto& frame : loader.m_vecFrames) {
        samples += frame.nSampleCount;
      }
    }
    benchmark::DoNotOptimize(samples);
  }
  Report(state, files);
}

// Times an outside program over the files, with the options in before placed ahead of the file
// names. Given --raw and files a and b, perFile with outputFile makes two calls, "--raw a out" and
// "--raw b out"; without perFile there is one call, "--raw a b", and outputFile has no effect.
void RunTool(benchmark::State& state, const QString& program, const QStringList& files,
             const QStringList& before, bool perFile, bool outputFile)
{
  // One output path serves all calls, each overwriting the result of the last.
  const QString out = QDir::temp().filePath("velistra-dicom-bench-out.dcm");
  for (auto _ : state) {
    const QList<QStringList> calls = perFile ? [&] {
      QList<QStringList> list;
      for (const QString& f : files) {
        list << (before + QStringList{f} + (outputFile ? QStringList{out} : QStringList{}));
      }
      return list;
    }() : QList<QStringList>{before + files};
    // The processes run strictly one after another, so their times add up.
    for (const QStringList& arguments : calls) {
      QProcess process;
      // Discarding the output keeps a tool's dump from piling up in this process's memory.
      process.setStandardOutputFile(QProcess::nullDevice());
      process.start(program, arguments);
      // The wait has no time limit. It returns false when the program could not be started, so a
      // tool that is not installed ends the benchmark with an error, as a nonzero exit code does.
      if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        state.SkipWithError("the tool failed");
        return;
      }
    }
  }
  Report(state, files);
}

void BM_OwnReader_HeaderOnly_Uncompressed(benchmark::State& s) { ReadSeries(s, "raw", true); }
void BM_OwnReader_Full_Uncompressed(benchmark::State& s) { ReadSeries(s, "raw", false); }
void BM_OwnReader_Full_JPEG2000(benchmark::State& s) { ReadSeries(s, "j2k", false); }
void BM_OwnReader_Full_JPEGLossless(benchmark::State& s) { ReadSeries(s, "ljpeg", false); }
void BM_Dcmdump_HeaderOnly_Uncompressed(benchmark::State& s)
{
  // -M leaves very long values such as the pixel data unloaded, the counterpart of headerOnly; +M
  // in the full variant loads them.
  RunTool(s, "dcmdump", Files("raw"), {"-q", "-M"}, false, false);
}
void BM_Dcmdump_Full_Uncompressed(benchmark::State& s)
{
  RunTool(s, "dcmdump", Files("raw"), {"-q", "+M"}, false, false);
}
void BM_Dcmdjpeg_Full_JPEGLossless(benchmark::State& s)
{
  RunTool(s, "dcmdjpeg", Files("ljpeg"), {}, true, true);
}
void BM_Gdcmconv_Full_Uncompressed(benchmark::State& s)
{
  RunTool(s, "gdcmconv", Files("raw"), {"--raw"}, true, true);
}
void BM_Gdcmconv_Full_JPEG2000(benchmark::State& s)
{
  RunTool(s, "gdcmconv", Files("j2k"), {"--raw"}, true, true);
}
void BM_Gdcmconv_Full_JPEGLossless(benchmark::State& s)
{
  RunTool(s, "gdcmconv", Files("ljpeg"), {"--raw"}, true, true);
}

} // namespace

// Wall time is needed for the tools, whose work is done in child processes and is missing from
// this process's own processor time. The reader uses the same clock so that the figures compare.
BENCHMARK(BM_OwnReader_HeaderOnly_Uncompressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Dcmdump_HeaderOnly_Uncompressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OwnReader_Full_Uncompressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Dcmdump_Full_Uncompressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Gdcmconv_Full_Uncompressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OwnReader_Full_JPEG2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Gdcmconv_Full_JPEG2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OwnReader_Full_JPEGLossless)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Dcmdjpeg_Full_JPEGLossless)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Gdcmconv_Full_JPEGLossless)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
