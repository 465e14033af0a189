#pragma once
// The main of the benchmark programs whose code needs a Qt application object (the volume and
// the scenes read the settings store).

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <functional>

namespace Tovo::Bench {

/// Runs the benchmarks chosen on the command line under a QCoreApplication; prepare, when given,
/// runs after the arguments are read and before the first benchmark. The exit code.
inline int RunWithApplication(int argc, char** argv, const std::function<void()>& prepare = {})
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (prepare)
        prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace Tovo::Bench
