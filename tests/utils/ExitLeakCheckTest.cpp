// The leak check that ends every test process: it must finish on its own (no crash of the
// checker), see through the thread-local blocks of loaded libraries, and still report a leak.
// Each case runs the probe executable, a test main of its own, on one of the probe's cases.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct ExitCase {
    const char* probeCase;
    bool leakReported;
    const char* expectedText; ///< in the probe's error output

    friend void PrintTo(const ExitCase& exitCase, std::ostream* out) { *out << exitCase.probeCase; }
};

class ExitLeakCheck : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitLeakCheck, EndsWithTheLeakCheckVerdict)
{
#ifndef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "built without AddressSanitizer: no leak check at exit";
#endif
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The probe runs its one case whole, whatever shard this process is.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    // No quarantine: a freed block is the next one of its size handed out, which the probe's
    // first case needs to place a thread-local block.
    const QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       options + (options.isEmpty() ? "" : ":") +
                           QStringLiteral("quarantine_size_mb=0:thread_local_quarantine_size_kb=0"));

    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(VELISTRA_EXIT_PROBE),
                {QStringLiteral("--gtest_filter=ExitProbe.") + QString::fromLatin1(GetParam().probeCase)});
    ASSERT_TRUE(probe.waitForFinished(120000)) << "the probe did not end";
    const std::string output = probe.readAllStandardOutput().toStdString();
    const std::string errors = probe.readAllStandardError().toStdString();

    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    EXPECT_EQ(errors.find("LeakSanitizer has encountered a fatal error"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("ERROR: LeakSanitizer: detected memory leaks") != std::string::npos,
              GetParam().leakReported)
        << errors;
    EXPECT_NE(errors.find(GetParam().expectedText), std::string::npos) << errors;
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode() != 0, GetParam().leakReported);
}

INSTANTIATE_TEST_SUITE_P(
    Probe, ExitLeakCheck,
    testing::Values(
        // Reachable through the block only: no leak, and the check ends without a fault.
        ExitCase{"KeepsAnAllocationOnlyInALoadedLibrarysThreadLocalBlock", false, ""},
        // Reachable from nowhere: reported, with its size.
        ExitCase{"DropsAnAllocation", true, "Direct leak of 3000 byte(s) in 1 object(s)"}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.probeCase); });

} // namespace
