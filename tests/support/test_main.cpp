// Test entry point shared by every test executable: a QApplication exists for the
// whole run so that widgets, images and settings can be used (offscreen under CTest).
// A dialog or message box that no test prepared for fails the running test.
#include "ScopedSeam.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    // A dialog or message box that a test did not prepare for fails that test at once.
    plat::ScopedSeam::setFailureReporter([](const QString& message) { ADD_FAILURE() << message.toStdString(); });
    return RUN_ALL_TESTS();
}
