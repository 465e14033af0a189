// The volume's histogram (4096 bins over the value range) of a 512 x 512 x 400 volume, against
// numpy computing the same bins (integer bin formula and bincount) on the same samples.
// Both report processor time: ours of this process, numpy's as measured inside python.

#include "benchmarks/BenchmarkApplication.h"
#include "benchmarks/BenchmarkVolume.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using Tovo::Bench::kHeight, Tovo::Bench::kLayers, Tovo::Bench::kWidth;

Tovo::Layers::LayerContainer& Volume()
{
    static Tovo::Layers::LayerContainer volume;
    if (volume.GetLayerCount() == 0) {
        Tovo::Bench::AddVolumeLayers(volume, Tovo::Bench::NoiseSamples(18));
        // The range has to be updated after the last layer is added, because the histogram's bins
        // are spread over it.
        volume.UpdateValueRange();
    }
    return volume;
}

void BM_CreateHistogram(benchmark::State& state)
{
    Tovo::Layers::LayerContainer& volume = Volume();
    // Declared outside the loop so that later iterations can reuse its storage.
    std::vector<int> histogram;
    for (auto _ : state) {
        volume.CreateHistogram(histogram);
        benchmark::DoNotOptimize(histogram.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * kLayers);
}
BENCHMARK(BM_CreateHistogram)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_NumpyHistogram(benchmark::State& state)
{
    Tovo::Layers::LayerContainer& volume = Volume();
    // The folder and the file in it are deleted when the function returns, so it has to outlive
    // every python process started below.
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/volume.raw");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the samples");
        return;
    }
    // The layers follow one another without a header, 524,288 bytes each, which lets numpy read
    // the file as one flat array of 16-bit samples.
    for (std::uint32_t l = 0; l < kLayers; ++l)
        file.write(reinterpret_cast<const char*>(volume.GetLayer(l)->GetData()), qint64(kWidth) * kHeight * 2);
    // Closing flushes the buffered samples, so python finds the file complete.
    file.close();
    // The clock starts after the file is read and the minimum and maximum are found, so neither is
    // counted. The samples are widened to 64 bits before the multiplication: with a range of 0 to
    // 65535, the value 32768 gives 4095 * 32768 // 65535 = bin 2047, and 65535 gives the last bin,
    // 4095.
    const QString script = QStringLiteral(
        "import sys, time\n"
        "import numpy as np\n"
        "v = np.fromfile(sys.argv[1], dtype='<u2')\n"
        "lo, hi, n = int(v.min()), int(v.max()), 4096\n"
        "t = time.process_time()\n"
        "idx = (n - 1) * (v.astype(np.int64) - lo) // (hi - lo)\n"
        "h = np.bincount(idx, minlength=n)\n"
        "print(time.process_time() - t)\n");
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
        // The wait is limited to ten minutes and also returns false when python cannot be started.
        if (!python.waitForFinished(600000) || python.exitCode() != 0) {
            state.SkipWithError("python3 with numpy failed");
            return;
        }
        // The script prints seconds, the unit SetIterationTime expects, so starting the
        // interpreter and importing numpy stay out of the result.
        state.SetIterationTime(python.readAllStandardOutput().trimmed().toDouble());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * kLayers);
}
BENCHMARK(BM_NumpyHistogram)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return Tovo::Bench::RunWithApplication(argc, argv);
}
