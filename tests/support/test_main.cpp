// Test entry point shared by every test executable: a QApplication exists for the
// whole run so that widgets, images and settings can be used (offscreen under CTest).
// A dialog or message box that no test prepared for fails the running test.
#include "ScopedSeam.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>

namespace {

// A test that met a dialog or box it did not prepare for is over: what it waits for
// next may never come (a loop until a window closes), so the test program ends now with
// the failure instead of sitting until CTest's time limit. A failure that a test
// expects (EXPECT_NONFATAL_FAILURE) is caught before it counts, and goes on.
void failTestAtOnce(const QString& message)
{
    ADD_FAILURE() << message.toStdString();
    if (!::testing::Test::HasFailure())
        return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "[  FAILED  ] %s.%s ended at once: %s\n", test ? test->test_suite_name() : "?",
                 test ? test->name() : "?", message.toUtf8().constData());
    std::fflush(nullptr);
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    // A dialog or message box that a test did not prepare for fails that test at once.
    plat::ScopedSeam::setFailureReporter(failTestAtOnce);
    return RUN_ALL_TESTS();
}
