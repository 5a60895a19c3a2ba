/*
 * Reruns the current gtest test in a new copy of the test program, filtered to that single test
 * and given the caller's environment and an optional address-space bound, then judges the child by
 * its exit and its merged output. In_Child only checks the mark variable, so a test body can
 * branch between the child's work and the parent's call to Run_In_Child. Sanitized is fixed at
 * compile time and switches the memory bound off.
 */
#include "ChildRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/resource.h>

namespace testsupport {

namespace {

// Sanitizers reserve far more address space than they use: no bound there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

} // namespace

bool In_Child(const char* Mark)
{
    return qEnvironmentVariableIsSet(Mark);
}

void Run_In_Child(const QProcessEnvironment& Environment, int Milliseconds, qint64 Memory_Bytes)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessEnvironment(Environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    if (Memory_Bytes > 0 && !Sanitized)
        child.setChildProcessModifier([Memory_Bytes] {
            const rlimit limit{rlim_t(Memory_Bytes), rlim_t(Memory_Bytes)};
            setrlimit(RLIMIT_AS, &limit);
        });
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    const bool ended = child.waitForFinished(Milliseconds);
    if (!ended) {
        child.kill();
        child.waitForFinished(5000);
    }
    const QByteArray output = child.readAll();
    ASSERT_TRUE(ended) << "the child did not end within " << Milliseconds << " ms:\n" << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // It ran this very test, and the test passed there.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
}

} // namespace testsupport
