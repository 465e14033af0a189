// MD5 throughput on 256 MiB: Tovo::Math::MD5, Qt's MD5 (MD5HexBufferQt) and the md5sum tool
// on the same bytes for comparison (its figure includes reading the file from the page cache
// and starting the process).
#include "tovo/math/MD5.h"

#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

// Widened before the shift, so the size is computed as std::size_t: 268,435,456 bytes.
constexpr std::size_t kBytes = std::size_t(256) << 20;

const std::vector<unsigned char>& Data()
{
    // Filled on the first call only. The benchmarks reach it before their timed loops, so the
    // generation is not counted and all of them hash the same bytes.
    static const std::vector<unsigned char> data = [] {
        std::vector<unsigned char> bytes(kBytes);
        std::uint32_t state = 2463534242u;
        // A xorshift generator whose low byte is kept. Its state must not start at zero, because
        // shifts and xors would leave it zero for good.
        for (unsigned char& b : bytes) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            b = static_cast<unsigned char>(state);
        }
        return bytes;
    }();
    return data;
}

void SetThroughput(benchmark::State& state)
{
    // Called after the loop, when the iteration count is final. The product needs 64 bits: eight
    // iterations already make 2^31 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}

void BM_Md5Class(benchmark::State& state)
{
    const std::vector<unsigned char>& data = Data();
    unsigned char digest[16];
    for (auto _ : state) {
        // A new object each time, so that every digest covers the data once and carries nothing
        // over from the previous iteration.
        Tovo::Math::MD5 md5;
        md5.Update(data.data(), data.size());
        md5.Final(digest);
        benchmark::DoNotOptimize(digest);
    }
    SetThroughput(state);
}
BENCHMARK(BM_Md5Class)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Md5Qt(benchmark::State& state)
{
    const std::vector<unsigned char>& data = Data();
    for (auto _ : state)
        benchmark::DoNotOptimize(Tovo::Math::MD5HexBufferQt(data.data(), data.size()));
    SetThroughput(state);
}
BENCHMARK(BM_Md5Qt)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Md5sumTool(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.bin");
    {
        // The inner scope closes the stream, which flushes its buffer, before md5sum opens the
        // file.
        std::ofstream file(path.toStdString(), std::ios::binary);
        file.write(reinterpret_cast<const char*>(Data().data()), static_cast<std::streamsize>(kBytes));
    }
    for (auto _ : state) {
        QProcess process;
        process.start("md5sum", {path});
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            state.SkipWithError("md5sum failed");
            break;
        }
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
    SetThroughput(state);
}
// Wall time is needed here, since the hashing runs in a child process whose CPU time the
// benchmark's own CPU clock does not include.
BENCHMARK(BM_Md5sumTool)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
