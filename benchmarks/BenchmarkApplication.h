#pragma once
// The main of the benchmark programs whose code needs a Qt application object (the volume and
// the scenes read the settings store).

#include "tovo/utils/Log.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>

namespace Tovo::Bench {

/// Runs the benchmarks chosen on the command line under a QCoreApplication; prepare, when given,
/// runs after the arguments are read and before the first benchmark. The exit code.
inline int RunWithApplication(int argc, char** argv, const std::function<void()>& prepare = {})
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (prepare)
        prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/// The same with the log written into a temporary folder named after the program, for code
/// that logs on every call (the scene's box hierarchy). The exit code.
inline int RunWithTemporaryLog(int argc, char** argv, const char* name)
{
    QTemporaryDir logFolder;
    Utils::SetLogPrefix((logFolder.path() + "/" + name).toStdWString());
    return RunWithApplication(argc, argv);
}

} // namespace Tovo::Bench
