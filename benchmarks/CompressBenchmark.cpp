// zlib level-1 compression of a CT-sized 16-bit volume (512^3 samples, 256 MiB) through
// Tovo::Utils::Compress, and the gzip tool at level 1 on the same bytes for comparison.
#include "tovo/utils/Compression.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSide = 512;

// A smooth density ramp over the volume with a few bits of scanner noise.
const std::vector<std::uint16_t>& Volume()
{
    // Filled once, on the first call, and shared by both benchmarks, so they compress identical
    // bytes. Both call it before their timed loop, which keeps the filling out of the figures.
    static const std::vector<std::uint16_t> volume = [] {
        std::vector<std::uint16_t> samples(static_cast<size_t>(kSide) * kSide * kSide);
        // The seed must not be zero, because the xorshift steps below would then give zero
        // forever. Being fixed, it yields the same volume in every run.
        std::uint32_t state = 2463534242u;
        size_t i = 0;
        for (int z = 0; z < kSide; ++z)
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                {
                    state ^= state << 13;
                    state ^= state >> 17;
                    state ^= state << 5;
                    // The largest value is 1000 + 1022 + 511 + 255 + 15 = 2803, so the cast to 16
                    // bits loses nothing. The mask keeps four noise bits, 0 to 15.
                    samples[i++] = static_cast<std::uint16_t>(1000 + 2 * x + y + z / 2 + (state & 15));
                }
        return samples;
    }();
    return volume;
}

size_t VolumeBytes() { return Volume().size() * sizeof(std::uint16_t); }

void BM_CompressLevel1(benchmark::State& state)
{
    const std::vector<std::uint16_t>& volume = Volume();
    std::vector<unsigned char> packed(Tovo::Utils::CompressBound(VolumeBytes()));
    size_t packedLength = 0;
    for (auto _ : state)
    {
        // The length goes in as the buffer's capacity and comes back as the packed size, so it is
        // set again for each pass; otherwise the second pass would be offered only the first one's
        // result size.
        packedLength = packed.size();
        if (!Tovo::Utils::Compress(packed.data(), &packedLength, volume.data(), VolumeBytes()))
            state.SkipWithError("Compress failed");
        benchmark::DoNotOptimize(packed.data());
    }
    // Throughput counts uncompressed bytes here and in the gzip benchmark, which makes the two
    // rates comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(VolumeBytes()));
    state.counters["compressed_MiB"] = static_cast<double>(packedLength) / (1 << 20);
    state.counters["ratio"] = static_cast<double>(VolumeBytes()) / static_cast<double>(packedLength);
}
BENCHMARK(BM_CompressLevel1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GzipToolLevel1(benchmark::State& state)
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/compress-benchmark-XXXXXX";
    if (!mkdtemp(folder))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string input = std::string(folder) + "/volume.raw";
    const std::string output = std::string(folder) + "/volume.raw.gz";
    {
        // The inner scope closes the stream, so the whole file is written out before gzip reads
        // it.
        std::ofstream file(input, std::ios::binary);
        file.write(reinterpret_cast<const char*>(Volume().data()), static_cast<std::streamsize>(VolumeBytes()));
    }
    // Fixed paths of our own making; nothing from outside reaches the command.
    const std::string command = "gzip -1 -c '" + input + "' > '" + output + "'";
    // The time covers the shell, the gzip process and its file access. With -c the input stays in
    // place for the next iteration, and the redirection overwrites the output.
    for (auto _ : state)
    {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("gzip failed");
    }
    struct stat info = {};
    if (stat(output.c_str(), &info) == 0 && info.st_size > 0)
    {
        state.counters["compressed_MiB"] = static_cast<double>(info.st_size) / (1 << 20);
        state.counters["ratio"] = static_cast<double>(VolumeBytes()) / static_cast<double>(info.st_size);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(VolumeBytes()));
    // Both files go first, since rmdir removes only an empty folder.
    std::remove(output.c_str());
    std::remove(input.c_str());
    rmdir(folder);
}
BENCHMARK(BM_GzipToolLevel1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
